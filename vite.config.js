import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { defineConfig } from 'vite';

const require = createRequire(import.meta.url);

// Plain scripts that the page loads with script elements of their own: the Word
// packager and the ZIP library it packs with. They are copied as they are, not
// bundled.
const CLASSIC_SCRIPTS = {
  'vendor/jszip.min.js': require.resolve('jszip/dist/jszip.min.js'),
  'vendor/html-docx.js': new URL('./ui/vendor/html-docx.js', import.meta.url).pathname,
};

function classicScripts() {
  return {
    name: 'scrivlet-classic-scripts',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const file = CLASSIC_SCRIPTS[req.url.split('?')[0].slice(1)];
        if (!file) return next();
        res.setHeader('Content-Type', 'text/javascript; charset=utf-8');
        res.end(readFileSync(file));
      });
    },
    generateBundle() {
      for (const [fileName, file] of Object.entries(CLASSIC_SCRIPTS)) {
        this.emitFile({ type: 'asset', fileName, source: readFileSync(file) });
      }
    },
  };
}

// The host embeds whatever lands in build/ui, so the output must be
// self-contained: no inline scripts (the page's CSP forbids them) and
// module preload polyfills off.
export default defineConfig({
  root: 'ui',
  base: '/',
  publicDir: 'public',
  plugins: [classicScripts()],
  build: {
    outDir: '../build/ui',
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    target: 'es2022',
    rolldownOptions: {
      // The parser library under the editor's commands declares no side effects of its own, so it
      // would be bundled whole although nothing of it runs: every start parses what is bundled.
      treeshake: { moduleSideEffects: [{ test: /[\\/]node_modules[\\/]@lezer[\\/]/, sideEffects: false }] },
    },
  },
  worker: { format: 'es' },
});
