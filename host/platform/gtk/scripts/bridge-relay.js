// Runs in the host's own script world of the top page: frames and document content never see the
// message handler. Passes page requests to the host and its answers back, without parsing them.
(() => {
  'use strict';
  const host = window.webkit.messageHandlers.scrivletBridge;
  const answer = (id, text) =>
    document.dispatchEvent(new CustomEvent('scrivlet-bridge-reply', { detail: `${id} ${text}` }));

  // A document's refresh or base address inserted into the page would replace the interface or
  // redirect its links. Watched from here, where document content cannot stop the watch. The
  // engine schedules a refresh as soon as it is inserted, so its target is also kept here: the host
  // asks about every navigation to an empty document, and refuses the ones found.
  const HOSTILE = 'meta[http-equiv], base';
  const refreshTargets = new Set();
  globalThis.scrivletTakeRefresh = (url) => refreshTargets.delete(url);
  const refreshTarget = (content) => {
    const match = /^[\s\d.]*[;,]?\s*(?:url\s*=\s*)?(['"]?)(.*?)\1\s*$/is.exec(content ?? '');
    try {
      return new URL(match?.[2] || location.href, location.href).href;
    } catch {
      return null;
    }
  };
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (!(node instanceof Element)) continue;
        const found = node.matches(HOSTILE) ? [node] : node.querySelectorAll(HOSTILE);
        for (const element of found) {
          if (element.localName === 'meta' && /^\s*refresh\s*$/i.test(element.httpEquiv)) {
            const url = refreshTarget(element.content);
            if (url) refreshTargets.add(url);
          }
          element.remove();
        }
      }
    }
  }).observe(document, { childList: true, subtree: true });

  document.addEventListener('scrivlet-bridge-request', (event) => {
    const detail = String(event.detail);
    const space = detail.indexOf(' ');
    const id = detail.slice(0, space);
    if (space < 1 || !/^\d+$/.test(id)) return;
    host.postMessage(detail.slice(space + 1)).then(
      (reply) => answer(id, reply),
      (error) => answer(id, JSON.stringify({ ok: false, error: String(error?.message ?? error) })),
    );
  });
})();
