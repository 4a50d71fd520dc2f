// Files dropped on the window open in tabs; the overlay shows while files are dragged over it.
const carriesFiles = (event) => {
  const types = [...(event.dataTransfer?.types ?? [])];
  return types.includes('Files') || types.includes('application/x-moz-file');
};

/** `openFile(file)` receives the first dropped file. */
export function wireDragAndDrop(openFile) {
  const overlay = document.getElementById('drag-overlay');
  let depth = 0;
  const reset = () => {
    depth = 0;
    overlay?.classList.remove('visible');
  };
  document.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event)) return;
    depth += 1;
    if (depth === 1) overlay?.classList.add('visible');
  });
  document.addEventListener('dragleave', (event) => {
    if (!carriesFiles(event)) return;
    depth = Math.max(0, depth - 1);
    if (depth === 0) overlay?.classList.remove('visible');
  });
  document.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    reset();
    const file = event.dataTransfer.files?.[0];
    if (file) openFile(file);
  });
  window.addEventListener('blur', reset);
}
