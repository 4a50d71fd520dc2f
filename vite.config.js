import { defineConfig } from 'vite';

// The host embeds whatever lands in build/ui, so the output must be
// self-contained: no inline scripts (the page's CSP forbids them) and
// module preload polyfills off.
export default defineConfig({
  root: 'ui',
  base: '/',
  publicDir: 'public',
  build: {
    outDir: '../build/ui',
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    target: 'es2022',
  },
  worker: { format: 'es' },
});
