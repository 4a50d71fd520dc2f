// Runs in the host's own script world of the top page: frames and document content never see the
// message handler. Passes page requests to the host and its answers back, without parsing them.
(() => {
  'use strict';
  const host = window.webkit.messageHandlers.scrivletBridge;
  const answer = (id, text) =>
    document.dispatchEvent(new CustomEvent('scrivlet-bridge-reply', { detail: `${id} ${text}` }));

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
