// The render benchmark's measurements in the JavaScriptCore shell: arguments
// "document <size> <iterations>" or "case <index>"; prints JSON.
import { renderMarkdown } from '../ui/render/markdown.js';
import { mixedDocument, PATHOLOGICAL_CASES } from './corpus.mjs';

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
} else {
  const text = PATHOLOGICAL_CASES[Number(first)].build();
  try {
    print(JSON.stringify({ ms: timeOnce(text) }));
  } catch (error) {
    print(JSON.stringify({ error: String(error.message).split('\n')[0] }));
  }
}
