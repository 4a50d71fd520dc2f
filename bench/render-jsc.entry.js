// The render benchmark's measurements in the JavaScriptCore shell: arguments
// "document <size> <iterations>", "keystrokes <size> <middle|end>"
// or "case <index>"; prints JSON.
import { renderMarkdown } from '../ui/render/markdown.js';
import { mixedDocument, PATHOLOGICAL_CASES } from './corpus.mjs';
import { keystrokePlaces, timeKeystrokes } from './keystroke-conversion.mjs';

const [kind, first, second] = globalThis.arguments;

function timeOnce(text) {
  const start = preciseTime();
  renderMarkdown(text);
  return (preciseTime() - start) * 1000;
}

if (kind === 'document') {
  const text = mixedDocument(Number(first), { rich: true });
  timeOnce(text);
  const wall = Array.from({ length: Number(second) }, () => timeOnce(text));
  print(JSON.stringify({ wall }));
} else if (kind === 'keystrokes') {
  const text = mixedDocument(Number(first), { rich: true });
  const places = keystrokePlaces(text)[second];
  print(JSON.stringify(timeKeystrokes(text, places, () => preciseTime() * 1000)));
} else {
  const text = PATHOLOGICAL_CASES[Number(first)].build();
  try {
    print(JSON.stringify({ ms: timeOnce(text) }));
  } catch (error) {
    print(JSON.stringify({ error: String(error.message).split('\n')[0] }));
  }
}
