// The display preferences applied to the page: theme, view mode, contents
// sidebar and the language button's code.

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

/** The language button shows the locale code in capitals. */
export function showLocaleCode(locale) {
  const button = document.getElementById('language-toggle');
  if (button) button.textContent = (locale || 'es').toUpperCase();
}
