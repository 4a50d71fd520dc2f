// What a click on a link in the preview does, and images beside the document. Nothing in a
// document may take the page elsewhere: every link is handled here.
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { elementsIn } from '../core/elements-in.js';
import { HostBridge, documentImageUrl, isHostAvailable } from '../bridge/host-bridge.js';
import { getActiveTab } from './tabs.js';
import { isMarkdownPath, isRelativeAddress, resolveAgainstDocument } from './document-paths.js';

const EXTERNAL = /^(https?:\/\/|mailto:|tel:)/i;

function scrollToFragment(content, fragment, scrollTo) {
  let id = fragment;
  try {
    id = decodeURIComponent(fragment);
  } catch {
    // Taken as written.
  }
  const target = id === '' ? null : content.querySelector(`[id="${CSS.escape(id)}"], [name="${CSS.escape(id)}"]`);
  if (target) scrollTo(target);
  else if (id === '' || id === 'top') content.getRootNode().host.scrollTop = 0; // the scrolling preview
}

function followLink(content, href, { openPath, scrollTo }) {
  if (href.startsWith('#')) {
    scrollToFragment(content, href.slice(1), scrollTo);
    return;
  }
  if (EXTERNAL.test(href)) {
    HostBridge.openInSystemBrowser(href).catch((failure) => {
      console.error('openInSystemBrowser failed:', failure);
      showToast(translate('links.failed', { href, error: failure?.message ?? String(failure) }), 'error');
    });
    return;
  }
  const documentPath = getActiveTab()?.filePath ?? null;
  const target = resolveAgainstDocument(documentPath, href);
  if (target && isMarkdownPath(target) && isHostAvailable()) {
    openPath(target);
    return;
  }
  const key = isRelativeAddress(href) && !documentPath ? 'links.needsFolder' : 'links.unsupported';
  showToast(translate(key, { href }), 'info');
}

/**
 * Links in the preview: fragments scroll it, web links go to the browser, Markdown files open.
 * `content` is the element holding the rendered document, inside the preview's own tree;
 * `openPath(path)` opens a file in a tab, `scrollTo(element)` brings an element of the
 * document to the top of the preview.
 */
export function wirePreviewLinks(content, actions) {
  if (!content) return;
  // Inside the document's tree, where the click's target is the link itself.
  content.addEventListener('click', (event) => {
    const link = event.target.closest?.('a[href]');
    if (!link || !content.contains(link)) return;
    event.preventDefault();
    followLink(content, link.getAttribute('href').trim(), actions);
  });
  // Images named relative to the document come from its folder, served read-only by the host.
  window.addEventListener('preview-updated', ({ detail }) => showDocumentImages(content, detail?.inserted));
}

/** Points the images of the preview (or of the given top-level nodes only) named relative to the document at its folder. */
export function showDocumentImages(content, nodes = null) {
  const documentPath = getActiveTab()?.filePath ?? null;
  if (!isHostAvailable() || !documentPath) return;
  for (const image of elementsIn(nodes, 'img[src]', content)) {
    const path = resolveAgainstDocument(documentPath, image.getAttribute('src'));
    if (path) image.src = new URL(documentImageUrl(path), location.href).href;
  }
}
