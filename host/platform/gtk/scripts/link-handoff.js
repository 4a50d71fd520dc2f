// Links meant for a new window (target "_blank") with a web, mail or telephone address go to the
// system's browser instead of replacing the interface.
(() => {
  'use strict';
  const EXTERNAL = /^(https?:\/\/|mailto:|tel:)/i;
  const install = () => {
    document.body?.addEventListener('click', (event) => {
      if (event.defaultPrevented) return;
      const link = event.target instanceof Element ? event.target.closest('a') : null;
      const address = typeof link?.href === 'string' ? link.href : '';
      if (!link || !address || !EXTERNAL.test(address) || link.target !== '_blank') return;
      event.preventDefault();
      window.scrivletHost.call('openInSystemBrowser', { url: address }).catch((error) => {
        console.error('openInSystemBrowser failed:', error);
      });
    });
  };
  if (document.readyState === 'loading') {
    document.addEventListener('readystatechange', install, { once: true });
  } else {
    install();
  }
})();
