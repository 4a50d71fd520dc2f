// One font size for editor, gutter and preview.

export function applyFontSize(size) {
  const root = document.documentElement.style;
  root.setProperty('--editor-font-size', `${size}px`);
  root.setProperty('--preview-font-size', `${size}px`);
  const display = document.getElementById('font-size-display');
  if (display) display.textContent = String(size);
  // The editor measures its rows itself; it cannot see a custom property change.
  document.getElementById('editor')?.refreshLayout?.();
}
