// The engine finds and loads a font face the first time text needs it: 8 to 36 ms
// for each of the preview's faces in WebKitGTK (a heading with bold in it, a
// paragraph's bold and italics, code, a table's header), all of it in the first
// render that uses them. After start-up, while the page is idle, each sample
// below is laid out once, out of sight, in a task of its own.

const SAMPLES = [
  '<h1>Aa <b>Bb</b> <em>Cc</em> <code>Dd</code></h1>',
  '<h2>Aa <strong>Bb</strong> <em>Cc</em></h2><h3>Aa <b>Bb</b></h3>',
  '<h4>Aa <b>Bb</b></h4><h5>Aa</h5><h6>Aa</h6>',
  '<p>Aa <strong>Bb</strong> <em>Cc</em> <strong><em>Dd</em></strong> <code>Ee</code> <a href="#x">Ff</a></p>',
  '<pre><code>Aa <b>Bb</b> <i>Cc</i></code></pre>',
  '<table><thead><tr><th>Aa</th></tr></thead><tbody><tr><td>Bb</td></tr></tbody></table>',
  '<p><kbd>Aa</kbd> <sub>Bb</sub><sup>Cc</sup> <del>Dd</del></p>',
];

/** Lays out each sample in `root` (the preview's tree, with its styles), as the class `className` styles it, one a task. */
export function warmTextFaces(root, className) {
  const box = document.createElement('div');
  box.className = className;
  box.setAttribute('aria-hidden', 'true');
  box.style.cssText = 'position: absolute; visibility: hidden; width: 40em; height: 0; overflow: hidden; contain: strict';
  const warm = (index) => {
    if (index >= SAMPLES.length) return;
    box.innerHTML = SAMPLES[index];
    root.append(box);
    for (const element of box.querySelectorAll('*')) element.getBoundingClientRect();
    box.remove();
    setTimeout(warm, 0, index + 1);
  };
  warm(0);
}
