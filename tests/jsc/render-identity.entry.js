// Converts each text of a JSON file (the first argument) twice in the
// JavaScriptCore shell: with the program's converter and with the same converter
// on the plain rule tables. Prints [program, plain] pairs as JSON.
import { Tokenizer } from 'marked';
import { markdownConverter, renderMarkdown } from '../../ui/render/markdown.js';

function attempt(convert) {
  try {
    return convert();
  } catch (error) {
    return `threw: ${error.message}`;
  }
}

const texts = JSON.parse(readFile(globalThis.arguments[0]));
const pairs = texts.map((text) => [
  attempt(() => renderMarkdown(text)),
  attempt(() => markdownConverter.parse(text, { tokenizer: new Tokenizer() })),
]);
print(JSON.stringify(pairs));
