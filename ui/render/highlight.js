import hljs from 'highlight.js/lib/core';
import bash from 'highlight.js/lib/languages/bash';
import cpp from 'highlight.js/lib/languages/cpp';
import csharp from 'highlight.js/lib/languages/csharp';
import css from 'highlight.js/lib/languages/css';
import diff from 'highlight.js/lib/languages/diff';
import dockerfile from 'highlight.js/lib/languages/dockerfile';
import go from 'highlight.js/lib/languages/go';
import java from 'highlight.js/lib/languages/java';
import javascript from 'highlight.js/lib/languages/javascript';
import json from 'highlight.js/lib/languages/json';
import markdown from 'highlight.js/lib/languages/markdown';
import php from 'highlight.js/lib/languages/php';
import plaintext from 'highlight.js/lib/languages/plaintext';
import python from 'highlight.js/lib/languages/python';
import ruby from 'highlight.js/lib/languages/ruby';
import rust from 'highlight.js/lib/languages/rust';
import sql from 'highlight.js/lib/languages/sql';
import typescript from 'highlight.js/lib/languages/typescript';
import xml from 'highlight.js/lib/languages/xml';
import yaml from 'highlight.js/lib/languages/yaml';
import { escapeHtml } from '../core/escape-html.js';

// Every grammar is registered before any highlighting, because grammars embed
// each other by name (xml: css and javascript; dockerfile: bash; markdown: xml).
const GRAMMARS = [
  [['javascript', 'js'], javascript],
  [['typescript', 'ts'], typescript],
  [['python', 'py'], python],
  [['css'], css],
  [['html', 'xml'], xml],
  [['json'], json],
  [['bash', 'shell', 'sh'], bash],
  [['sql'], sql],
  [['java'], java],
  [['csharp', 'cs'], csharp],
  [['cpp', 'c'], cpp],
  [['go'], go],
  [['rust', 'rs'], rust],
  [['php'], php],
  [['ruby', 'rb'], ruby],
  [['yaml', 'yml'], yaml],
  [['markdown', 'md'], markdown],
  [['diff'], diff],
  [['dockerfile'], dockerfile],
  [['plaintext', 'text'], plaintext],
];

for (const [names, grammar] of GRAMMARS) {
  for (const name of names) hljs.registerLanguage(name, grammar);
}

/** True when `word` names a registered grammar or one of its aliases, in any case. */
export function isKnownLanguage(word) {
  return Boolean(word) && hljs.getLanguage(word) !== undefined;
}

/**
 * Highlights one code block with the grammar its language word names, or as plain
 * text. Returns HTML; if the highlighter fails, the escaped raw text.
 */
export function highlightCode(code, languageWord) {
  const language = isKnownLanguage(languageWord) ? languageWord.toLowerCase() : 'plaintext';
  try {
    return hljs.highlight(code, { language, ignoreIllegals: true }).value;
  } catch {
    return escapeHtml(code);
  }
}
