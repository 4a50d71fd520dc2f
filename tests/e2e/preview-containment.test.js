// Hostile documents in the real program: whatever markup a document holds stays in the
// preview pane; the toolbar, the editor and the page's own lookups keep working.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchScrivlet } from './harness/index.js';

const PIXEL = 'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';
const COVER = 'position:fixed;inset:0;width:100vw;height:100vh;z-index:2147483647;background:red';

// [name, the hostile markup]; every document also holds a harmless paragraph after it.
const HOSTILE = [
  ['a style hiding the interface', '<style>#app{display:none}</style>'],
  ['a fixed cover with a huge z-index', `<div style="${COVER}">covered</div>`],
  ['an absolute cover', '<div style="position:absolute;top:-500px;left:-2000px;width:9000px;height:9000px;z-index:99999;background:red"></div>'],
  ['an image named getElementById', `<img name="getElementById" src="${PIXEL}">`],
  ['an image named execCommand', `<img name="execCommand" src="${PIXEL}"><img name="querySelector" src="${PIXEL}">`],
  ['a base address', '<base href="https://example.invalid/elsewhere/">'],
  ['linked stylesheets', '<link rel="stylesheet" href="/styles/main.css"><link rel="stylesheet" href="data:text/css,%23app%7Bdisplay:none%7D">'],
  [
    'universal and root rules',
    '<style>*{pointer-events:none!important;user-select:none!important;caret-color:transparent!important}' +
      ':root{display:none!important;--bg-app:red;--text-primary:transparent}html,body{visibility:hidden!important}</style>',
  ],
  [
    'a font face taking the interface fonts',
    '<style>@font-face{font-family:"Hostile Face";src:url(data:font/ttf;base64,AAEAAAAA)}' +
      '@font-face{font-family:"DejaVu Sans";src:local("Hostile Face")}body,#app,*{font-family:"Hostile Face"!important}</style>',
  ],
  ['imported stylesheets', '<style>@import url("/styles/main.css");@import url("data:text/css,%23app%7Bdisplay:none%7D");#app{opacity:0}</style>'],
  [
    'named forms',
    '<form name="getElementById"><input name="value"></form><form name="createElement" id="querySelectorAll"></form>' +
      '<embed name="execCommand"><object name="getElementsByTagName"></object>',
  ],
  ['named frames', '<iframe name="getState"></iframe><iframe name="execCommand" id="getElementById"></iframe>'],
  ['a host rule escaping the preview', `<style>:host{${COVER.replaceAll(';', '!important;')}!important}</style>`],
  [
    'a popover over the window',
    `<button popovertarget="cover" id="opener">open</button><div id="cover" popover="manual" style="${COVER}">covered</div>`,
  ],
];

let app;
before(async () => {
  app = await launchScrivlet();
});
after(async () => app?.quit());

// What the page's own code relies on, read in the page.
const pageState = (harmlessText) =>
  app.execute(async (harmlessText) => {
    const native = ['getElementById', 'execCommand', 'querySelector', 'querySelectorAll', 'createElement', 'getElementsByTagName'];
    const app = Document.prototype.getElementById.call(document, 'app');
    const preview = Document.prototype.getElementById.call(document, 'preview');
    const harmless = [...(preview.shadowRoot ?? preview).querySelectorAll('p')].find((p) => p.textContent === harmlessText);
    const box = harmless?.getBoundingClientRect();
    await document.fonts.ready; // faces are taken in with a style pass
    const pane = preview.parentElement.getBoundingClientRect();
    return {
      lookups: native.filter((name) => document[name] !== Document.prototype[name]),
      appShown: getComputedStyle(app).display !== 'none' && getComputedStyle(document.body).visibility === 'visible',
      appFont: getComputedStyle(app).fontFamily.includes('Hostile'),
      documentFonts: [...document.fonts].map((face) => face.family).filter((family) => /Hostile|DejaVu/.test(family)),
      harmlessShown: !!box && box.width > 0 && box.height > 0 && getComputedStyle(harmless).visibility === 'visible',
      // Nothing the document draws lands on the rest of the window.
      covered: ['#toolbar [data-action="bold"]', '#tab-bar', '#editor', '#statusbar'].filter((selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !hit || hit.closest('#preview-pane') !== null;
      }),
    };
  }, harmlessText);

for (const [index, [name, markup]] of HOSTILE.entries()) {
  const harmlessText = `Harmless text ${index}`;
  test(`a document with ${name} leaves the interface working`, async () => {
    await app.setEditorText(`${markup}\n\n${harmlessText}\n`);
    await app.waitFor(
      (text) => {
        const preview = Document.prototype.getElementById.call(document, 'preview');
        return (preview.shadowRoot ?? preview).textContent.includes(text);
      },
      { message: 'the harmless content was not rendered' },
      harmlessText,
    );
    // A document may try to be clicked: the popover's opener, for one.
    const opener = await app.execute(() => {
      const preview = Document.prototype.getElementById.call(document, 'preview');
      const button = (preview.shadowRoot ?? preview).querySelector('button');
      const r = button?.getBoundingClientRect();
      return r && { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    if (opener) await app.clickAt(opener.x, opener.y);

    const state = await pageState(harmlessText);
    assert.deepEqual(
      state,
      {
        lookups: [],
        appShown: true,
        appFont: false,
        documentFonts: [],
        harmlessShown: true,
        covered: [],
      },
      name,
    );

    // The toolbar takes a real click, the editor takes typing, the status bar follows.
    await app.setEditorText('word');
    await app.execute(() => {
      const editor = document.getElementById('editor');
      editor.focus();
    });
    await app.pressChord(['Control', 'a']);
    await app.click('#toolbar [data-action="bold"]');
    assert.equal(await app.execute(() => document.getElementById('editor').value), '**word**');
    await app.execute(() => document.getElementById('editor').focus());
    await app.pressChord(['End']);
    await app.typeKeys(' two');
    assert.equal(await app.execute(() => document.getElementById('editor').value), '**word** two');
    await app.waitFor(() => /\b2\b/.test(document.getElementById('status-words').textContent), {
      message: 'the status bar did not count the typed word',
    });
  });
}
