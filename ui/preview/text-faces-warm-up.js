// The engine finds and loads a font face the first time text needs it: 8 to 53 ms
// for each of the preview's faces in WebKitGTK (a heading with bold in it, a
// paragraph's strong and emphasis, code, a table's header), all of it in the first
// render that uses them. After start-up, while the page is idle, each sample
// below is laid out once, out of sight, in a task of its own: in a tree of its own
// styled as the preview, so that the preview's own tree only ever holds the document.

const SAMPLES = [
  '<h1>Aa <b>Bb</b> <em>Cc</em> <code>Dd</code></h1>',
  '<h2>Aa <strong>Bb</strong> <em>Cc</em></h2><h3>Aa <b>Bb</b></h3>',
  '<h4>Aa <b>Bb</b></h4><h5>Aa</h5><h6>Aa</h6>',
  '<p>Aa <strong>Bb</strong> <em>Cc</em> <strong><em>Dd</em></strong> <code>Ee</code> <a href="#x">Ff</a></p>',
  '<pre><code>Aa <b>Bb</b> <i>Cc</i></code></pre>',
  '<table><thead><tr><th>Aa</th></tr></thead><tbody><tr><td>Bb</td></tr></tbody></table>',
  '<p><kbd>Aa</kbd> <sub>Bb</sub><sup>Cc</sup> <del>Dd</del></p>',
];

/** Lays out each sample as `preview` (an element whose shadow tree holds `content`) would, one a task. */
export function warmTextFaces(preview, content) {
  const host = document.createElement('div');
  host.setAttribute('aria-hidden', 'true');
  host.style.cssText = 'position: fixed; visibility: hidden; width: 40em; height: 0; overflow: hidden; contain: strict';
  const { fontFamily, fontSize, lineHeight } = getComputedStyle(preview);
  Object.assign(host.style, { fontFamily, fontSize, lineHeight });
  const tree = host.attachShadow({ mode: 'open' });
  tree.adoptedStyleSheets = preview.shadowRoot.adoptedStyleSheets;
  const box = document.createElement('div');
  box.className = content.className;
  tree.append(box);
  const warm = (index) => {
    if (index >= SAMPLES.length) return;
    box.innerHTML = SAMPLES[index];
    document.body.append(host);
    for (const element of box.querySelectorAll('*')) element.getBoundingClientRect();
    host.remove();
    setTimeout(warm, 0, index + 1);
  };
  warm(0);
}
