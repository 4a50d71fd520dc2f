// One virtual X display per test process, 1600x1000, on a display number that Xvfb picks itself
// (-displayfd), so test processes running side by side never share or clash.
import { spawnWithLifeline } from './lifeline.js';

export const SCREEN = { width: 1600, height: 1000 };

let display;

/** @returns {Promise<string>} the DISPLAY value, e.g. ":3" */
export function sharedDisplay() {
  display ??= startXvfb();
  return display;
}

async function startXvfb() {
  const xvfb = spawnWithLifeline(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe'] },
  );
  const number = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not report a display within 15 s')), 15000);
    const pipe = xvfb.child.stdio[3];
    pipe.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        pipe.destroy();
        resolve(text.trim());
      }
    });
    xvfb.exited.then((code) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb ended before reporting a display (status ${code})`));
    });
  });
  return `:${number}`;
}
