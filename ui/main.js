import { initPreview } from './render/preview.js';
import { initToc } from './render/toc.js';

function start() {
  initPreview();
  initToc();
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
