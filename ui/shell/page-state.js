// The display preferences applied to the page: theme, view mode, contents
// sidebar, editor toggles and the language button's code.

export function applyTheme(theme) {
  document.documentElement.setAttribute('data-theme', theme);
}

export function applyViewMode(mode) {
  const workspace = document.getElementById('workspace');
  if (workspace) workspace.className = `view-${mode}`;
  for (const button of document.querySelectorAll('.view-btn')) {
    button.classList.toggle('active', button.dataset.action === `view-${mode}`);
  }
}

export function applyTocVisibility(show) {
  document.getElementById('toc-sidebar')?.classList.toggle('hidden', !show);
}

/** Gutter and wrapping as the state says, with their toolbar buttons marked. */
export function applyEditorToggles({ showLineNumbers, wordWrap }) {
  document.getElementById('editor-wrap')?.classList.toggle('no-line-numbers', !showLineNumbers);
  document.getElementById('editor')?.classList.toggle('no-wrap', !wordWrap);
  document.querySelector('[data-action="toggle-line-numbers"]')?.classList.toggle('active', Boolean(showLineNumbers));
  document.querySelector('[data-action="toggle-word-wrap"]')?.classList.toggle('active', Boolean(wordWrap));
}

/** The language button shows the locale code in capitals. */
export function showLocaleCode(locale) {
  const button = document.getElementById('language-toggle');
  if (button) button.textContent = (locale || 'es').toUpperCase();
}
