// Generated Markdown for the render benchmarks and the output-identity tests:
// mixed documents of any size and pathological inputs. Plain module without
// imports, so it runs in Node and in the JavaScriptCore shell alike.

const KB = 1024;

// A small deterministic generator, so every run measures the same documents.
function randomSource(seed) {
  let state = seed;
  return (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    // The high bits: the low bits of this generator repeat with short periods.
    return Math.floor((state / 2147483648) * n);
  };
}

const WORDS = 'the quick brown fox jumps over lazy dog render preview editor markdown table list quote code value'.split(' ');
const SHORTCODES = ['smile', 'rocket', 'tada', '+1', 'warning', 'nosuchname', 'Heart', 'fire'];
const ALERT_KINDS = ['NOTE', 'TIP', 'IMPORTANT', 'WARNING', 'CAUTION', 'note'];
const CODE_SAMPLES = {
  js: 'function add(a, b) {\n  // sum two numbers\n  return a + b > 10 ? `big ${a}` : "small";\n}\nconst list = [1, 2, 3].map((n) => n * 2);\n',
  python: 'def greet(name: str) -> str:\n    """Say hello."""\n    return f"Hello, {name}!"\n\nfor i in range(3):\n    print(greet(str(i)))\n',
  css: '.card > h2:hover {\n  color: #ff0066;\n  margin: 0 auto;\n  font: 600 1rem/1.4 "Inter", sans-serif;\n}\n',
  json: '{\n  "name": "scrivlet",\n  "version": "0.1.0",\n  "tags": ["editor", "markdown"],\n  "ok": true\n}\n',
  bash: 'for f in *.md; do\n  echo "converting $f"\n  wc -l "$f" | awk \'{print $1}\'\ndone\n',
  sql: 'SELECT id, name FROM users\nWHERE created_at > NOW() - INTERVAL 7 DAY\nORDER BY name LIMIT 10;\n',
  go: 'package main\n\nimport "fmt"\n\nfunc main() {\n\tfor i := 0; i < 3; i++ {\n\t\tfmt.Println(i)\n\t}\n}\n',
  rust: 'fn main() {\n    let v: Vec<i32> = (1..4).collect();\n    println!("{:?}", v);\n}\n',
  unknownlang: 'some <plain> text & more\n',
};

function words(random, count) {
  return Array.from({ length: count }, () => WORDS[random(WORDS.length)]).join(' ');
}

function inlineText(random) {
  const pieces = [
    words(random, 6),
    `*${words(random, 2)}*`,
    `**${words(random, 2)}**`,
    `\`${words(random, 1)}\``,
    `[${words(random, 2)}](https://example.com/${random(1000)})`,
    `~~${words(random, 1)}~~`,
    words(random, 8),
  ];
  return pieces.join(' ');
}

// Constructs the extension rules and the less common built-in blocks read.
function richInlineText(random) {
  const pieces = [
    words(random, 3),
    `:${SHORTCODES[random(SHORTCODES.length)]}:`,
    `![${words(random, 1)} :smile:](img/${random(50)}.png "title")`,
    `<kbd>${words(random, 1)}</kbd>`,
    `[ref ${words(random, 1)}][r${random(5)}]`,
    `<https://example.org/${random(100)}>`,
    `www.example.net/${words(random, 1)}`,
    `[nested [brackets]](</a b> 'quoted')`,
    `\\*not em\\* &amp; &copy; _${words(random, 1)}_`,
  ];
  return pieces.join(' ');
}

const BLOCKS = [
  (r) => `${'#'.repeat(1 + r(4))} ${words(r, 3 + r(4))}\n`,
  (r) => `${inlineText(r)}\n${inlineText(r)}\n`,
  (r) => `${inlineText(r)}\n`,
  (r) => Array.from({ length: 3 + r(4) }, () => `- ${inlineText(r)}\n`).join(''),
  (r) => Array.from({ length: 3 }, (_, i) => `${i + 1}. ${words(r, 5)}\n   - [${r(2) ? 'x' : ' '}] ${words(r, 3)}\n`).join(''),
  (r) =>
    `| ${words(r, 1)} | ${words(r, 1)} | ${words(r, 1)} |\n|:--|:-:|--:|\n` +
    Array.from({ length: 4 }, () => `| ${words(r, 2)} | *${words(r, 1)}* | ${r(1000)} |\n`).join(''),
  (r) => `> ${inlineText(r)}\n> ${words(r, 6)}\n`,
];

// Blocks of the extensions and the rarer built-in forms, with footnotes numbered per document.
function richBlock(r, state) {
  const note = () => {
    state.footnotes++;
    return `[^n${state.footnotes}]`;
  };
  const kinds = [
    () => `${words(r, 4)}${note()} ${richInlineText(r)}\n${words(r, 3)}${note()}\n`,
    () => `[^n${state.footnotes}]: ${words(r, 5)}\n    ${words(r, 4)}\n\n    - ${words(r, 2)}\n`,
    () => `> [!${ALERT_KINDS[r(ALERT_KINDS.length)]}]\n> ${richInlineText(r)}\n> ${words(r, 4)}\n`,
    () => `${words(r, 2)}\n: ${words(r, 5)} :tada:\n: ${words(r, 3)}\n${words(r, 1)}\n: ${words(r, 2)}\n`,
    () => `${words(r, 4)}\n${words(r, 3)}\n${r(2) ? '===' : '---'}\n`,
    () => `<div class="note">\n${words(r, 6)}\n</div>\n`,
    () => `${'*'.repeat(3)}\n`,
    () => `[r${r(5)}]: https://example.com/ref "Ref"\n`,
    () => `> ${words(r, 3)}\n> > ${words(r, 3)}\n> > - ${words(r, 2)}\n`,
    () => `- ${words(r, 3)}\n\n  ${words(r, 4)}\n\n  \`\`\`js\n  let x = ${r(9)};\n  \`\`\`\n- ${words(r, 2)}\n`,
    () => `    indented code ${words(r, 2)}\n    more <b>code</b>\n`,
    () => `Setext with *em*\n---\n`,
  ];
  return kinds[r(kinds.length)]();
}

/**
 * A mixed document of about `size` characters, about 14% of it fenced code.
 * With `rich`, a quarter of the blocks use the extension rules and rarer forms.
 */
export function mixedDocument(size, { seed = 1, rich = false } = {}) {
  const random = randomSource(seed);
  const languages = Object.keys(CODE_SAMPLES);
  const state = { footnotes: 0 };
  const parts = [];
  let length = 0;
  let codeLength = 0;
  while (length < size) {
    let block;
    if (codeLength < length * 0.14) {
      const language = languages[random(languages.length)];
      block = `\`\`\`${language}\n${CODE_SAMPLES[language].repeat(1 + random(2))}\`\`\`\n`;
      codeLength += block.length;
    } else if (rich && random(4) === 0) {
      block = richBlock(random, state);
    } else {
      block = BLOCKS[random(BLOCKS.length)](random);
    }
    parts.push(block, '\n');
    length += block.length + 1;
  }
  return parts.join('');
}

export const SIZES = [
  ['10 KB', 10 * KB],
  ['100 KB', 100 * KB],
  ['1 MB', 1024 * KB],
  ['5 MB', 5 * 1024 * KB],
];

// Each entry builds one input. Inputs for the extension rules go at the end.
export const PATHOLOGICAL_CASES = [
  { name: '10,000-deep quotations', build: () => `${'>'.repeat(10_000)} x\n` },
  { name: '10,000-deep lists', build: () => `${'- '.repeat(10_000)}x\n` },
  { name: 'strong emphasis 20,000 deep', build: () => `${'**'.repeat(20_000)}x${'**'.repeat(20_000)}\n` },
  { name: '50,000 "["', build: () => `${'['.repeat(50_000)}a\n` },
  { name: '100,000 "*"', build: () => `${'*'.repeat(100_000)}\n` },
  { name: '50,000 "a*"', build: () => 'a*'.repeat(50_000) },
  { name: '100,000 "_"', build: () => `${'_'.repeat(100_000)}\n` },
  { name: '100,000 backticks', build: () => `${'`'.repeat(100_000)}\n` },
  {
    name: 'backtick runs of every length',
    build: () => Array.from({ length: 5_000 }, (_, i) => '`'.repeat((i % 100) + 1)).join(' '),
  },
  { name: 'a 1 MB line', build: () => 'word *em* '.repeat(100_000) },
  { name: 'unclosed "<!--"', build: () => `<!--\n${'text line\n'.repeat(50_000)}` },
  { name: 'a 1 MB heading line with tags', build: () => `# ${'a <b>c</b> '.repeat(90_000)}\n` },
  { name: 'a heading of 200,000 "<a"', build: () => `# ${'<a'.repeat(200_000)}\n` },
  { name: '100,000 equal headings', build: () => '# Same\n'.repeat(100_000) },
  { name: 'a 1 MB code block', build: () => `\`\`\`js\n${'let x = "a<b>" + f(1);\n'.repeat(45_000)}\`\`\`\n` },
  { name: '20,000 lines, no blank line', build: () => 'text line\n# heading\n- item\n'.repeat(7_000) },
  { name: '20,000 links "[a](b"', build: () => '[a](b '.repeat(20_000) },
  { name: '100,000 colons', build: () => `${':'.repeat(100_000)}\n` },
  { name: '20,000 shortcodes', build: () => ':smile:x'.repeat(20_000) },
  { name: '20,000 "[^" without definitions', build: () => '[^'.repeat(20_000) },
  {
    name: '20,000 "[^" and a 1,000-char label',
    build: () => `${'[^'.repeat(20_000)}\n\n[^${'x'.repeat(1_000)}]: d\n`,
  },
  {
    name: '10,000 footnotes',
    build: () => Array.from({ length: 10_000 }, (_, i) => `[^${i}]: body\nref[^${i}]\n\n`).join(''),
  },
  { name: '10,000 definition lines, no term', build: () => ': definition\n'.repeat(10_000) },
  {
    name: '500-deep alerts, a marker on each',
    build: () =>
      Array.from({ length: 501 }, (_, i) => `${'>'.repeat(Math.min(i + 1, 500))} ${i < 500 ? '[!NOTE]' : 'deep'}`).join('\n'),
  },
  { name: '1,000-deep quotations, alert inside', build: () => `${'>'.repeat(1_000)} [!WARNING]\n${'>'.repeat(1_000)} deep\n` },
];
