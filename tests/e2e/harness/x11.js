// The program's native window as the X server sees it, through the standard X utilities.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

const run = promisify(execFile);
const CLOSE_SCRIPT = fileURLToPath(new URL('./x11-close-window.py', import.meta.url));

async function x(display, command, args) {
  const { stdout } = await run(command, args, { env: { ...process.env, DISPLAY: display }, timeout: 10000 });
  return stdout;
}

function parseGeometry(xwininfo) {
  const field = (name) => Number(xwininfo.match(new RegExp(`${name}:\\s+(-?\\d+)`))?.[1]);
  return {
    x: field('Absolute upper-left X'),
    y: field('Absolute upper-left Y'),
    width: field('Width'),
    height: field('Height'),
    viewable: /Map State:\s+IsViewable/.test(xwininfo),
  };
}

/**
 * The visible top-level window of a process: { id, title, x, y, width, height }, or null.
 * GTK also creates an unmapped client-leader window; the mapped one is the real window.
 */
export async function findNativeWindow(display, pid) {
  let ids;
  try {
    ids = (await x(display, 'xdotool', ['search', '--pid', String(pid)])).split('\n').filter(Boolean);
  } catch {
    return null; // xdotool exits 1 when nothing matches
  }
  for (const id of ids) {
    const geometry = parseGeometry(await x(display, 'xwininfo', ['-id', id]));
    if (!geometry.viewable) continue;
    const props = await x(display, 'xprop', ['-id', id, '_NET_WM_NAME', 'WM_NAME', 'WM_CLASS']);
    const title = props.match(/_NET_WM_NAME\(UTF8_STRING\) = "(.*)"/)?.[1] ?? props.match(/WM_NAME\(\w+\) = "(.*)"/)?.[1];
    const wmClass = props.match(/WM_CLASS\(STRING\) = (.*)/)?.[1];
    return { id: Number(id), title, wmClass, ...geometry };
  }
  return null;
}

/** The raw xprop output for one property of a window. */
export async function windowProperty(display, windowId, name) {
  return x(display, 'xprop', ['-id', String(windowId), name]);
}

/** Sends the window manager's close request (WM_DELETE_WINDOW) to a window. */
export async function closeNativeWindow(display, windowId) {
  await x(display, 'python3', [CLOSE_SCRIPT, String(windowId)]);
}

/** Runs an xdotool command on the display (real X input events: keys, wheel clicks). */
export async function xdotool(display, args) {
  return x(display, 'xdotool', args);
}

/** Saves one window's pixels as PNG. */
export async function screenshotWindow(display, windowId, pngPath) {
  await x(display, 'import', ['-window', String(windowId), pngPath]);
}

/** Saves the whole screen as PNG (what a user would see, decorations of other windows included). */
export async function screenshotScreen(display, pngPath) {
  await x(display, 'import', ['-window', 'root', pngPath]);
}
