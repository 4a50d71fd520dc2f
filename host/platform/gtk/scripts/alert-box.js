// The page's alert shows the host's message box.
(() => {
  'use strict';
  const showMessage = (message) => {
    window.scrivletHost.call('showMessage', { message: String(message ?? '') }).catch((error) => {
      console.error('alert failed:', error);
    });
  };
  Object.defineProperty(window, 'alert', { value: showMessage, writable: true, configurable: true });
})();
