// Runs interface code in the JavaScriptCore shell (`jsc`), the engine of the
// program's web view: bundles an entry module with its imports into one file,
// then runs it as a module with arguments.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

export const JSC = process.env.JSC ?? '/usr/bin/jsc';
const ROOT = fileURLToPath(new URL('../..', import.meta.url));

// The unit tests' own imports, answered by small stand-ins that run in the shell.
const TEST_ALIASES = {
  'node:test': fileURLToPath(new URL('./node-test-shim.js', import.meta.url)),
  'node:assert/strict': fileURLToPath(new URL('./assert-shim.js', import.meta.url)),
};

/** Bundles `entry` (a file URL) into one module; returns its path and a function that removes it. */
export async function bundleForJsc(entry) {
  const outDir = await mkdtemp(join(tmpdir(), 'scrivlet-jsc-'));
  await build({
    configFile: false,
    root: ROOT,
    logLevel: 'silent',
    resolve: { alias: TEST_ALIASES },
    build: {
      outDir,
      emptyOutDir: false,
      minify: false,
      lib: { entry: fileURLToPath(entry), formats: ['es'], fileName: () => 'bundle.mjs' },
    },
  });
  return { path: join(outDir, 'bundle.mjs'), remove: () => rm(outDir, { recursive: true, force: true }) };
}

/**
 * Runs a bundled module in the shell. Resolves with its output, exit code and
 * wall time; past `timeoutMs` the shell is stopped and `timedOut` is true.
 */
export function runJsc(bundlePath, args = [], { timeoutMs = Infinity } = {}) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const child = spawn(JSC, ['-m', bundlePath, '--', ...args.map(String)], { stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    let timedOut = false;
    child.stdout.setEncoding('utf8').on('data', (chunk) => (stdout += chunk));
    child.stderr.setEncoding('utf8').on('data', (chunk) => (stderr += chunk));
    const timer = Number.isFinite(timeoutMs)
      ? setTimeout(() => {
          timedOut = true;
          child.kill('SIGKILL');
        }, timeoutMs)
      : undefined;
    child.on('error', reject);
    child.on('close', (code) => {
      clearTimeout(timer);
      resolve({ stdout, stderr, code, timedOut, ms: performance.now() - started });
    });
  });
}

/** Bundles and runs `entry` once; throws with the shell's output when it fails. */
export async function runInJsc(entry, args = [], options = {}) {
  const bundle = await bundleForJsc(entry);
  try {
    const result = await runJsc(bundle.path, args, options);
    if (result.code !== 0 || result.timedOut) {
      throw new Error(`jsc ${result.timedOut ? 'timed out' : `exited with ${result.code}`}: ${result.stdout}${result.stderr}`.slice(0, 4000));
    }
    return result.stdout;
  } finally {
    await bundle.remove();
  }
}
