import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadWordPackager, parseMht, parseXml, readZip } from './word-package.js';
import { WORD_MIME_TYPE, wordExportHtml } from '../../ui/export/word-html.js';
import { getState, setState } from '../../ui/core/store.js';

const ENTRY_ORDER = [
  '[Content_Types].xml',
  '_rels/',
  '_rels/.rels',
  'word/',
  'word/document.xml',
  'word/afchunk.mht',
  'word/_rels/',
  'word/_rels/document.xml.rels',
];
const EXPORT_OPTIONS = { orientation: 'portrait', margins: { top: 1440, right: 1440, bottom: 1440, left: 1440 } };
const OOXML = 'http://schemas.openxmlformats.org/';
const W_NS = `${OOXML}wordprocessingml/2006/main`;
const R_NS = `${OOXML}officeDocument/2006/relationships`;
// A 1×1 PNG.
const PNG_BASE64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

let WordPackager;
before(() => {
  WordPackager = loadWordPackager();
});

async function pack(html, options = EXPORT_OPTIONS) {
  const blob = await WordPackager.asBlob(html, options);
  const entries = await readZip(new Uint8Array(await blob.arrayBuffer()));
  const byName = Object.fromEntries(entries.map((entry) => [entry.name, entry]));
  return { blob, entries, text: (name) => byName[name].bytes.toString('utf8'), bytes: (name) => byName[name].bytes };
}

const attributes = (element) => Object.fromEntries([...element.attributes].map((a) => [a.name, a.value]));

describe('the Word package', () => {
  test('is a blob of the Word type with exactly eight stored entries in order', async () => {
    const { blob, entries } = await pack('<p>x</p>');
    assert.equal(blob.type, WORD_MIME_TYPE);
    assert.deepEqual(entries.map((e) => e.name), ENTRY_ORDER);
    assert.deepEqual(entries.map((e) => e.method), ENTRY_ORDER.map(() => 0), 'every entry stored');
  });

  test('fixed parts: content types and relationships', async () => {
    const { text } = await pack('<p>x</p>');
    for (const name of ['[Content_Types].xml', '_rels/.rels', 'word/_rels/document.xml.rels']) {
      assert.ok(text(name).startsWith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'), name);
    }
    const types = parseXml(text('[Content_Types].xml')).documentElement;
    assert.equal(types.namespaceURI, `${OOXML}package/2006/content-types`);
    assert.deepEqual(
      [...types.childNodes].filter((n) => n.nodeType === 1).map((n) => [n.localName, attributes(n)]),
      [
        ['Default', { Extension: 'rels', ContentType: 'application/vnd.openxmlformats-package.relationships+xml' }],
        ['Override', { PartName: '/word/document.xml', ContentType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml' }],
        ['Override', { PartName: '/word/afchunk.mht', ContentType: 'message/rfc822' }],
      ],
    );
    const relationship = (name) => {
      const root = parseXml(text(name)).documentElement;
      assert.equal(root.namespaceURI, `${OOXML}package/2006/relationships`);
      const rels = root.getElementsByTagName('Relationship');
      assert.equal(rels.length, 1);
      return attributes(rels[0]);
    };
    assert.deepEqual(relationship('_rels/.rels'), {
      Type: `${R_NS}/officeDocument`, Target: '/word/document.xml', Id: 'R09c83fafc067488e',
    });
    assert.deepEqual(relationship('word/_rels/document.xml.rels'), {
      Type: `${R_NS}/aFChunk`, Target: '/word/afchunk.mht', Id: 'htmlChunk',
    });
  });

  test('the main document holds the chunk reference, US Letter portrait and one-inch margins', async () => {
    const { text } = await pack('<h1>Anything</h1>');
    const doc = parseXml(text('word/document.xml'));
    const root = doc.documentElement;
    assert.equal(root.namespaceURI, W_NS);
    assert.equal(root.localName, 'document');
    const prefixes = [...root.attributes].filter((a) => a.name.startsWith('xmlns:')).map((a) => a.name.slice(6));
    assert.deepEqual(prefixes, [
      'w', 'm', 'r', 'wp', 'a', 'ns6', 'c', 'ns8', 'dgm', 'pic', 'ns11', 'dsp', 'ns13', 'o', 'v', 'w10',
      'ns17', 'odx', 'odc', 'odq', 'odi', 'odgm', 'ns24', 'ns25', 'ns26',
    ]);
    const body = doc.getElementsByTagNameNS(W_NS, 'body')[0];
    const [chunk, section] = [...body.childNodes].filter((n) => n.nodeType === 1);
    assert.equal(chunk.localName, 'altChunk');
    assert.equal(chunk.getAttributeNS(R_NS, 'id'), 'htmlChunk');
    assert.equal(section.localName, 'sectPr');
    const size = section.getElementsByTagNameNS(W_NS, 'pgSz')[0];
    assert.deepEqual(['w', 'h', 'orient'].map((n) => size.getAttributeNS(W_NS, n)), ['12240', '15840', 'portrait']);
    const margins = section.getElementsByTagNameNS(W_NS, 'pgMar')[0];
    assert.deepEqual(
      ['top', 'right', 'bottom', 'left', 'header', 'footer', 'gutter'].map((n) => margins.getAttributeNS(W_NS, n)),
      ['1440', '1440', '1440', '1440', '720', '720', '0'],
    );
  });

  test('margins given are merged over the defaults', async () => {
    const { text } = await pack('<p>x</p>', { orientation: 'landscape', margins: { left: 720, gutter: 360 } });
    const xml = text('word/document.xml');
    assert.match(xml, /<w:pgSz w:w="15840" w:h="12240" w:orient="landscape"\/>/);
    assert.match(xml, /<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="720" w:header="720" w:footer="720" w:gutter="360"\/>/);
  });

  test('the HTML comes back whole from the MIME part, with every "=" written as "=3D"', async () => {
    const html = '<p class="a" data-x="1=2">é ü 😀 a==b</p>\n<a href="x?y=z">link</a>\n';
    const { text, bytes } = await pack(html);
    const mht = text('word/afchunk.mht');
    assert.ok(mht.startsWith([
      'MIME-Version: 1.0',
      'Content-Type: multipart/related;',
      '    type="text/html";',
      '    boundary="----=mhtDocumentPart"',
      '',
      '',
      '------=mhtDocumentPart',
      'Content-Type: text/html;',
      '    charset="utf-8"',
      'Content-Transfer-Encoding: quoted-printable',
      'Content-Location: file:///C:/fake/document.html',
      '',
      '',
    ].join('\n')));
    assert.ok(mht.includes('<p class=3D"a" data-x=3D"1=3D2">é ü 😀 a=3D=3Db</p>'));
    assert.ok(mht.endsWith(`${html.replaceAll('=', '=3D')}\n\n\n\n------=mhtDocumentPart--\n`), 'four line feeds without images');
    const parsed = await parseMht(bytes('word/afchunk.mht'));
    assert.equal(parsed.html, `${html}\n\n\n`, 'of the four line feeds, the last belongs to the boundary');
    assert.deepEqual(parsed.parts, []);
  });

  test('embedded images become parts of their own; other addresses stay', async () => {
    const html =
      `<p><img src="data:image/png;base64,${PNG_BASE64}" alt="dot"> ` +
      '<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" alt="g"> ' +
      '<img src="data:image/svg+xml;base64,PHN2Zy8+" alt="s"> <img src="pic.png" alt="file"></p>\n';
    const { text, bytes } = await pack(html);
    const mht = text('word/afchunk.mht');
    assert.ok(mht.includes('<img src=3D"file:///C:/fake/image0.png" alt=3D"dot">'));
    assert.ok(mht.includes('<img src=3D"file:///C:/fake/image1.gif" alt=3D"g">'));
    assert.ok(mht.includes('<img src=3D"data:image/svg+xml;base64,PHN2Zy8+" alt=3D"s">'), 'a "+" in the type is left alone');
    assert.ok(mht.includes(`Content-Location: file:///C:/fake/image0.png\n\n${PNG_BASE64}\n`), 'the data keeps its own "="');
    const parsed = await parseMht(bytes('word/afchunk.mht'));
    assert.equal(
      parsed.html,
      html
        .replace(/"data:image\/png[^"]*"/, '"file:///C:/fake/image0.png"')
        .replace(/"data:image\/gif[^"]*"/, '"file:///C:/fake/image1.gif"') + '\n',
    );
    assert.deepEqual(
      parsed.parts.map(({ type, location, encoding }) => ({ type, location, encoding })),
      [
        { type: 'image/png', location: 'file:///C:/fake/image0.png', encoding: 'base64' },
        { type: 'image/gif', location: 'file:///C:/fake/image1.gif', encoding: 'base64' },
      ],
    );
    assert.deepEqual(parsed.parts[0].content, Buffer.from(PNG_BASE64, 'base64'));
  });

  test('without the ZIP library the packager fails with a clear message', async () => {
    const bare = loadWordPackager({ Blob, TextEncoder });
    await assert.rejects(bare.asBlob('<p>x</p>', EXPORT_OPTIONS), /JSZip is not loaded/);
  });
});

describe('the Word-flavoured HTML', () => {
  test('is exactly the fixed frame around the converted document, with no final line feed', () => {
    const html = wordExportHtml('# Report\n\nText');
    const lines = html.split('\n');
    assert.deepEqual(lines.slice(0, 5), [
      '<!DOCTYPE html>',
      '<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:w="urn:schemas-microsoft-com:office:word" xmlns="http://www.w3.org/TR/REC-html40">',
      '<head>',
      '<meta charset="UTF-8">',
      '<title>Report</title>',
    ]);
    assert.ok(html.endsWith('</style>\n</head>\n<body>\n<h1 id="report">Report</h1>\n<p>Text</p>\n\n</body>\n</html>'));
    assert.doesNotMatch(html, /viewport|lang=/);
  });

  test('the title falls back to the name, then to "Documento"', () => {
    const name = getState().fileName;
    try {
      setState({ fileName: '.md' });
      assert.match(wordExportHtml('no heading'), /<title>Documento<\/title>/);
      setState({ fileName: '' });
      assert.match(wordExportHtml('no heading'), /<title>Documento<\/title>/);
      setState({ fileName: 'Sin título' });
      assert.match(wordExportHtml('no heading'), /<title>Sin título<\/title>/);
      assert.match(wordExportHtml('# A & <B>'), /<title>A &amp; &lt;B&gt;<\/title>/);
    } finally {
      setState({ fileName: name });
    }
  });

  test('a Markdown image with a base64 PNG ends up as an image part of the package', async () => {
    const html = wordExportHtml(`# Pic\n\n![dot](data:image/png;base64,${PNG_BASE64})`);
    const { bytes } = await pack(html);
    const parsed = await parseMht(bytes('word/afchunk.mht'));
    assert.match(parsed.html, /<img src="file:\/\/\/C:\/fake\/image0\.png" alt="dot">/);
    assert.equal(parsed.parts.length, 1);
    assert.equal(parsed.parts[0].location, 'file:///C:/fake/image0.png');
    assert.deepEqual(parsed.parts[0].content, Buffer.from(PNG_BASE64, 'base64'));
  });
});
