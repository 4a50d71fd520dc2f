// The draggable bar between editor and preview. The split is not stored: every
// start shows the panes at their layout defaults.

export const MIN_RATIO = 0.2;
export const MAX_RATIO = 0.8;

/**
 * The editor's share of the width left beside the contents sidebar, measured from the
 * sidebar's right edge and limited to 0.2..0.8; null when there is no width to share.
 */
export function dividerRatio({ pointerX, workspaceLeft, workspaceWidth, sidebarWidth, dividerWidth }) {
  const available = workspaceWidth - sidebarWidth - dividerWidth;
  if (!(available > 0)) return null;
  const ratio = (pointerX - workspaceLeft - sidebarWidth) / available;
  return Math.min(MAX_RATIO, Math.max(MIN_RATIO, ratio));
}

export function wireDivider() {
  const divider = document.getElementById('divider');
  const workspace = document.getElementById('workspace');
  const sidebar = document.getElementById('toc-sidebar');
  const editorPane = document.getElementById('editor-pane');
  const previewPane = document.getElementById('preview-pane');
  if (!divider || !workspace || !editorPane || !previewPane) return;
  let dragging = false;

  const setDragging = (on) => {
    dragging = on;
    divider.classList.toggle('dragging', on);
    document.body.style.cursor = on ? 'col-resize' : '';
    document.body.style.userSelect = on ? 'none' : '';
  };

  divider.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    setDragging(true);
  });

  document.addEventListener('mousemove', (event) => {
    if (!dragging) return;
    // A release outside the window sends no mouseup here.
    if ((event.buttons & 1) === 0) {
      setDragging(false);
      return;
    }
    const box = workspace.getBoundingClientRect();
    const ratio = dividerRatio({
      pointerX: event.clientX,
      workspaceLeft: box.left,
      workspaceWidth: box.width,
      sidebarWidth: !sidebar || sidebar.classList.contains('hidden') ? 0 : sidebar.getBoundingClientRect().width,
      dividerWidth: divider.getBoundingClientRect().width,
    });
    if (ratio === null) return;
    editorPane.style.flexGrow = String(ratio);
    previewPane.style.flexGrow = String(1 - ratio);
  });

  document.addEventListener('mouseup', () => {
    if (dragging) setDragging(false);
  });
}
