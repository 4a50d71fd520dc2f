import { Lexer, Marked, Parser } from 'marked';
import { escapeAll, escapeText } from './converter-escape.js';
import { highlightCode } from './highlight.js';
import { HeadingSlugger } from './heading-slugger.js';
import { headingIdText } from './heading-text.js';
import { footnoteExtension, footnoteIds } from './footnotes.js';
import { alertExtension } from './alerts.js';
import { emojiExtension } from './emoji.js';
import { definitionListExtension } from './definition-list.js';
import { linearTokenizer } from './linear-rules.js';

const CODE_CLASS_PREFIX = 'hljs language-';

/** The first run of non-blank characters of a fence's info string; '' for none. */
function languageWord(info) {
  return (info ?? '').trim().match(/^\S*/)[0];
}

// Highlighting happens in the token walk; the renderer only wraps the result.
function codeBlockRule() {
  return {
    walkTokens(token) {
      if (token.type !== 'code') return;
      const html = highlightCode(token.text, languageWord(token.lang));
      if (html !== token.text) {
        token.text = html;
        token.escaped = true;
      }
    },
    renderer: {
      code({ text, lang, escaped }) {
        const word = languageWord(lang);
        const classAttribute = word ? ` class="${CODE_CLASS_PREFIX}${escapeText(word)}"` : '';
        const body = (escaped ? text : escapeAll(text)).replace(/\n$/, '');
        return `<pre><code${classAttribute}>${body}\n</code></pre>`;
      },
    },
  };
}

function headingRule(slugger) {
  return {
    hooks: {
      preprocess(markdown) {
        slugger.reset();
        return markdown.replace(/\r\n?/g, '\n');
      },
      processAllTokens(tokens) {
        // Footnote links must land on their footnotes, not on a heading of the same name.
        slugger.reserve(footnoteIds());
        return tokens;
      },
    },
    renderer: {
      heading({ tokens, depth }) {
        // Ids hold only letters, marks, digits, "_" and "-": nothing to escape.
        const id = slugger.slug(headingIdText(this.parser, tokens));
        return `<h${depth} id="${id}">${this.parser.parseInline(tokens)}</h${depth}>\n`;
      },
    },
  };
}

// Tokens of our inline rules as the plain text their markup shows.
const PLAIN_TEXT_OF = {
  emoji: ({ emoji }) => emoji,
  footnoteRef: ({ id }) => id,
};

function plainTextTokens(tokens) {
  return tokens.map((token) => {
    const text = PLAIN_TEXT_OF[token.type]?.(token);
    if (text !== undefined) return { type: 'text', raw: token.raw, text };
    return token.tokens ? { ...token, tokens: plainTextTokens(token.tokens) } : token;
  });
}

// An image's alternative text is plain text: our rules' tokens give their text, not their markup.
function imageRule() {
  return {
    renderer: {
      image(token) {
        if (token.tokens) token.tokens = plainTextTokens(token.tokens);
        return false;
      },
    },
  };
}

// The last whole conversion: its top-level tokens (the footnote section's slot
// first, the section itself last once it holds notes), each one's HTML, and the
// reference definitions it read. A count tells conversions apart, so a caller
// can tell whether the converter's per-document state is still that of its text.
let lastTokens = [];
let lastBlocks = [];
let lastLinks = null;
let conversionCount = 0;

/** Calls `visit` with a token and every token inside it, each once. */
export function visitTokens(token, visit) {
  const seen = new Set();
  const walk = (value) => {
    if (value === null || typeof value !== 'object' || seen.has(value)) return;
    seen.add(value);
    if (typeof value.type === 'string') visit(value);
    for (const inner of Object.values(value)) walk(inner);
  };
  walk(token);
}

function renderEach(tokens, options) {
  const parser = new Parser(options);
  return tokens.map((token) => parser.parse([token]));
}

// Renders the top-level blocks one by one (the same HTML, joined), so the
// preview can replace only the blocks that changed.
function blockRecordRule() {
  return {
    hooks: {
      preprocess(markdown) {
        conversionCount++;
        return markdown;
      },
      provideParser(blockType) {
        if (!blockType) return false;
        return (tokens, options) => {
          lastTokens = tokens;
          lastLinks = tokens.links;
          lastBlocks = renderEach(tokens, options);
          return lastBlocks.join('');
        };
      },
    },
  };
}

const slugger = new HeadingSlugger();

// The order matters: block and inline rules installed later are tried first,
// and token-walk steps installed later run first.
export const markdownConverter = new Marked(codeBlockRule(), imageRule());
// Before any rule is installed, so every rule runs on the linear tables.
markdownConverter.setOptions({ tokenizer: linearTokenizer() });
markdownConverter.use(blockRecordRule());
markdownConverter.use(headingRule(slugger));
// Footnotes (definitions, references, section, placement walk).
markdownConverter.use(footnoteExtension());
// Alerts (quotation walk and box renderer).
markdownConverter.use(alertExtension());
markdownConverter.setOptions({ gfm: true, breaks: true, pedantic: false, async: false, silent: false });
// Emoji shortcodes (inline) and definition lists (block), in one step.
markdownConverter.use({
  extensions: [...emojiExtension().extensions, ...definitionListExtension().extensions],
});

/** Converts a whole Markdown document to an HTML fragment; throws the converter's error. */
export function renderMarkdown(markdown) {
  return markdownConverter.parse(markdown);
}

/**
 * Converts a whole document as renderMarkdown does, giving its top-level tokens,
 * the HTML of each (joined, they are renderMarkdown's result), the reference
 * definitions read, and the count that names this conversion.
 */
export function renderMarkdownBlocks(markdown) {
  renderMarkdown(markdown);
  const converted = { tokens: lastTokens, blocks: lastBlocks, links: lastLinks, conversion: conversionCount };
  // The caller keeps what it needs of the tokens; the converter lets go of them.
  lastTokens = [];
  lastBlocks = [];
  markdownConverter.defaults.tokenizer.lexer = null;
  return converted;
}

/** The count of the last whole conversion: while it is unchanged, the converter still holds that document's notes. */
export function lastConversionCount() {
  return conversionCount;
}

/** Reads top-level blocks of a piece of the document converted last, knowing its reference definitions. */
export function lexBlocks(markdown, links) {
  const lexer = new Lexer(markdownConverter.defaults);
  Object.assign(lexer.tokens.links, links);
  const tokens = lexer.lex(markdown);
  markdownConverter.walkTokens(tokens, markdownConverter.defaults.walkTokens);
  return tokens;
}

/** The HTML of each token, rendered as the whole conversion would. */
export function renderBlocks(tokens) {
  return renderEach(tokens, markdownConverter.defaults);
}

/** Hands out heading ids from the start again, as a whole conversion does before rendering. */
export function restartHeadingIds() {
  slugger.reset();
  slugger.reserve(footnoteIds());
}
