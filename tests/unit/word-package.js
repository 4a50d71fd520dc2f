// Reads Word packages the way other programs do: a ZIP reader of its own, an
// XML parser and a MIME parser, none of them the code that wrote the package.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import vm from 'node:vm';
import yauzl from 'yauzl';
import { DOMParser } from '@xmldom/xmldom';
import { simpleParser } from 'mailparser';

const require = createRequire(import.meta.url);
const PACKAGER = resolve(import.meta.dirname, '../../ui/vendor/html-docx.js');

/** Evaluates the packager script as the page does, with JSZip as a global. */
export function loadWordPackager(globals = { JSZip: require('jszip'), Blob, TextEncoder }) {
  const context = vm.createContext({ ...globals });
  vm.runInContext(readFileSync(PACKAGER, 'utf8'), context, { filename: PACKAGER });
  return context.WordPackager;
}

/** The archive's entries in directory order: name, compression method and bytes. */
export function readZip(bytes) {
  return new Promise((done, fail) => {
    yauzl.fromBuffer(Buffer.from(bytes), { lazyEntries: true }, (openError, zip) => {
      if (openError) return fail(openError);
      const entries = [];
      zip.on('error', fail);
      zip.on('end', () => done(entries));
      zip.on('entry', (entry) => {
        const record = { name: entry.fileName, method: entry.compressionMethod, bytes: Buffer.alloc(0) };
        entries.push(record);
        if (entry.fileName.endsWith('/')) return zip.readEntry();
        zip.openReadStream(entry, (streamError, stream) => {
          if (streamError) return fail(streamError);
          const chunks = [];
          stream.on('data', (chunk) => chunks.push(chunk));
          stream.on('end', () => {
            record.bytes = Buffer.concat(chunks);
            zip.readEntry();
          });
        });
      });
      zip.readEntry();
    });
  });
}

/** A parsed XML document; any parser error or warning fails. */
export function parseXml(text) {
  const problems = [];
  const report = (level, message) => problems.push(`${level}: ${message}`);
  const doc = new DOMParser({ onError: report }).parseFromString(text, 'application/xml');
  if (problems.length) throw new Error(problems.join('\n'));
  return doc;
}

/** The MIME multipart part, parsed: { html, parts: [{ type, location, encoding, content }] }. */
export async function parseMht(bytes) {
  const mail = await simpleParser(Buffer.from(bytes), { skipImageLinks: true, keepCidLinks: true });
  return {
    html: mail.html,
    parts: mail.attachments.map((part) => ({
      type: part.contentType,
      location: part.headers.get('content-location'),
      encoding: part.headers.get('content-transfer-encoding'),
      content: part.content,
    })),
  };
}
