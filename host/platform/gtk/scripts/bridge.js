// The page's side of the host bridge, run before the page's own scripts. Requests travel as DOM
// events to the relay in the host's own script world, the only place that can reach the host.
(() => {
  'use strict';
  if (window.scrivletHost) return;
  const pending = new Map();
  const listeners = new Map();
  const textReceivers = new Map();
  let nextId = 1;

  document.addEventListener('scrivlet-bridge-reply', (event) => {
    const detail = String(event.detail);
    const space = detail.indexOf(' ');
    const id = Number(detail.slice(0, space));
    const waiting = pending.get(id);
    if (!waiting) return;
    pending.delete(id);
    const answer = JSON.parse(detail.slice(space + 1));
    if (answer.ok) waiting.resolve(answer.value);
    else waiting.reject(new Error(answer.error));
  });

  // A file's text arrives in parts, before the reply, under the id the page chose for it.
  document.addEventListener('scrivlet-bridge-text', (event) => {
    textReceivers.get(String(event.lastEventId))?.(String(event.data));
  });

  document.addEventListener('scrivlet-host-event', (event) => {
    const { name, payload } = JSON.parse(String(event.detail));
    for (const handler of [...(listeners.get(name) ?? [])]) {
      try {
        handler({ event: name, payload });
      } catch (error) {
        console.error(`Host event handler for "${name}" failed:`, error);
      }
    }
  });

  /** Sends one request; resolves with the host's answer or rejects with its error. */
  function call(op, args = {}) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      const message = `${id} ${JSON.stringify({ op, args })}`;
      document.dispatchEvent(new CustomEvent('scrivlet-bridge-request', { detail: message }));
    });
  }

  /** Calls `handler` with { event, payload } for every host event `name`; returns the unsubscribe. */
  function on(name, handler) {
    if (typeof handler !== 'function') throw new TypeError('a host event handler must be a function');
    if (!listeners.has(name)) {
      listeners.set(name, new Set());
      // The host holds back events nobody listens for yet (a file named at launch).
      call('listen', { event: String(name) }).catch((error) => console.error('listen failed:', error));
    }
    listeners.get(name).add(handler);
    return () => listeners.get(name)?.delete(handler);
  }

  /** Hands each part of the text sent under `id` to `onPart`, in order; returns the stop. */
  function receiveText(id, onPart) {
    textReceivers.set(String(id), onPart);
    return () => textReceivers.delete(String(id));
  }

  Object.defineProperty(window, 'scrivletHost', {
    value: Object.freeze({ call, on, receiveText }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
