import { launchScrivlet } from '../tests/e2e/harness/index.js';
import { loadEditorText } from '../tests/browser/editor-cases.js';
import { mixedDocument } from './corpus.mjs';

const size = Number(process.env.SIZE ?? 1e6);
const app = await launchScrivlet();
try {
  await app.waitFor(() => document.getElementById('preview'), { timeout: 15000 });
  console.log('worker check', await app.execute(`return new Promise((ok) => {
    try { const w = new Worker(new URL('/assets/' + arguments[0], location.href), { type: 'module' });
      w.onerror = (e) => ok('onerror ' + e.message); w.onmessage = (e) => { ok('message ' + JSON.stringify(e.data).slice(0, 80)); w.terminate(); };
      w.postMessage({ id: 99, text: '# hi' }); setTimeout(() => ok('no answer in 5s'), 5000);
    } catch (e) { ok('throws ' + e); } });`, process.env.WORKER));
  console.log('location', await app.execute(() => location.href));
  await app.execute(`window.__loaded = false; (${loadEditorText})(arguments[0]).then(() => { window.__loaded = true; });`, mixedDocument(size, { rich: process.env.RICH !== "0" }));
  await app.waitFor(() => window.__loaded, { timeout: 300_000, interval: 200 });
  await app.execute(() => {
    const log = [];
    const t0 = performance.now();
    const mark = (what) => log.push([(performance.now() - t0).toFixed(0), what]);
    window.__log = log;
    const wrap = (obj, name, label) => {
      const orig = obj[name];
      obj[name] = function (...a) { const s = performance.now(); try { return orig.apply(this, a); } finally { log.push([(s - t0).toFixed(0), `${label} ${(performance.now() - s).toFixed(0)} ms`]); } };
    };
    const wrapSetter = (proto, prop, label) => {
      const d = Object.getOwnPropertyDescriptor(proto, prop);
      Object.defineProperty(proto, prop, { ...d, set(v) { const s = performance.now(); d.set.call(this, v); log.push([(s - t0).toFixed(0), `${label} ${this.id || this.tagName} ${(performance.now() - s).toFixed(0)} ms len ${String(v).length}`]); } });
    };
    wrapSetter(Element.prototype, 'innerHTML', 'innerHTML');
    wrap(Range.prototype, 'createContextualFragment', 'createContextualFragment');
    wrap(Range.prototype, 'deleteContents', 'deleteContents');
    wrap(Range.prototype, 'insertNode', 'insertNode');
    wrap(Element.prototype, 'replaceChildren', 'replaceChildren');
    wrap(Element.prototype, 'querySelectorAll', 'querySelectorAll');
    wrap(Worker.prototype, 'postMessage', 'worker.postMessage');
    const origPost = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (...a) {
      if (!this.__probed) { this.__probed = true; this.addEventListener('message', () => mark('worker message handled (after onmessage+microtasks)')); }
      return origPost.apply(this, a);
    };
    const editor = document.getElementById('editor');
    editor.addEventListener('keydown', () => mark('keydown'), true);
    editor.addEventListener('input', () => mark('input start'), true);
    editor.addEventListener('input', () => mark('input end'));
    window.addEventListener('preview-updated', () => mark('preview-updated start'), true);
    window.addEventListener('preview-updated', () => { mark('preview-updated end'); requestAnimationFrame(() => { mark('rAF'); setTimeout(() => mark('after paint'), 0); }); });
    let tick = performance.now();
    window.__ticker = setInterval(() => { const now = performance.now(); if (now - tick > 60) log.push([(tick - t0).toFixed(0), `STALL ${(now - tick).toFixed(0)} ms`]); tick = now; }, 10);
    editor.focus();
    editor.setSelectionRange(editor.value.length, editor.value.length);
    mark('armed');
  });
  await app.typeKeys('x');
  await new Promise((r) => setTimeout(r, Number(process.env.WAIT ?? 30000)));
  const log = await app.execute(() => window.__log);
  for (const [t, what] of log) console.log(String(t).padStart(7), what);
} finally {
  await app.quit();
}
