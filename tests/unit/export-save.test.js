import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { toExportBytes } from '../../ui/export/save-export.js';
import { failureText } from '../../ui/core/failure-text.js';

describe('toExportBytes', () => {
  test('byte arrays come back as they are', async () => {
    const bytes = new Uint8Array([1, 2, 3]);
    assert.equal(await toExportBytes(bytes), bytes);
  });

  const cases = [
    ['a buffer is viewed', new Uint8Array([0, 255, 7]).buffer, [0, 255, 7]],
    ['a blob is read whole', new Blob([new Uint8Array([9, 8]), 'é']), [9, 8, 0xc3, 0xa9]],
    ['text is UTF-8', 'añ😀', [0x61, 0xc3, 0xb1, 0xf0, 0x9f, 0x98, 0x80]],
    ['the empty text is no bytes', '', []],
  ];
  for (const [what, content, expected] of cases) {
    test(what, async () => {
      const bytes = await toExportBytes(content);
      assert.ok(bytes instanceof Uint8Array);
      assert.deepEqual([...bytes], expected);
    });
  }

  for (const content of [null, undefined, 42, { length: 1 }, [1, 2]]) {
    test(`${JSON.stringify(content)} is refused`, async () => {
      await assert.rejects(toExportBytes(content), { message: 'Unsupported export content type' });
    });
  }
});

describe('failureText', () => {
  const cases = [
    ['an error gives its message', new Error('disk full'), 'disk full'],
    ['an empty message stays empty', new Error(''), ''],
    ['a plain text is itself', 'no space', 'no space'],
    ['an object without a message is itself', { code: 5 }, '[object Object]'],
    ['nothing at all', undefined, 'undefined'],
  ];
  for (const [what, failure, text] of cases) {
    test(what, () => assert.equal(failureText(failure), text));
  }
});
