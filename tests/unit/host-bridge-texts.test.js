// The page's side of texts sent to the host: edits of the host's copies, the whole text when the
// host refuses an edit, and calls on one document or recovery copy kept in order. A fake host
// stands in for the real one, which the real-program tests cover.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HostBridge } from '../../ui/bridge/host-bridge.js';

// A host that keeps copies as the real one does, refuses edits of copies it no longer has, and
// answers each call when the test says so.
function fakeHost() {
  const copies = new Map();
  const files = new Map();
  const log = [];
  const waiting = [];
  let nextCopy = 1;
  const keep = (text) => {
    copies.set(nextCopy, text);
    return nextCopy++;
  };
  const whole = (args) => {
    if (args.base === undefined) return args.text;
    const base = copies.get(args.base);
    if (base === undefined || base.length !== args.baseLength) throw new Error('the edit does not apply: the host no longer holds the text it changes');
    return base.slice(0, args.keepStart) + args.text + base.slice(base.length - args.keepEnd);
  };
  const answer = (op, args) => {
    if (op === 'writeTextToPath') {
      const text = whole(args);
      files.set(args.path, text);
      return { stamp: { size: text.length }, copy: keep(text) };
    }
    if (op === 'keepRecoveryCopy') {
      const text = whole(args);
      files.set(`recovery:${args.id}`, text);
      return { copy: keep(text) };
    }
    if (op === 'dropRecoveryCopy') files.delete(`recovery:${args.id}`);
    return null;
  };
  return {
    files,
    log,
    forget: () => copies.clear(),
    // Each call waits until release(); the log says what reached the host, in order.
    call: (op, args) =>
      new Promise((resolve, reject) => {
        waiting.push(() => {
          log.push([op, args.base === undefined ? 'whole' : 'edit']);
          try {
            resolve(answer(op, args));
          } catch (failure) {
            reject(failure);
          }
        });
      }),
    async release() {
      for (let i = 0; i < 50; i++) {
        while (waiting.length) waiting.shift()();
        await new Promise((next) => setTimeout(next, 0));
      }
    },
  };
}

test('a save sends an edit of what the host last wrote, and the whole text when the host refused it', async () => {
  const host = fakeHost();
  globalThis.scrivletHost = host;
  const path = '/docs/a.md';
  const saved = (text) => {
    const done = HostBridge.writeTextToPath(path, text);
    host.release();
    return done;
  };
  await saved('hello world');
  await saved('hello brave world');
  assert.equal(host.files.get(path), 'hello brave world');
  host.forget();
  await saved('hello brave new world');
  assert.equal(host.files.get(path), 'hello brave new world');
  assert.deepEqual(host.log, [
    ['writeTextToPath', 'whole'],
    ['writeTextToPath', 'edit'],
    ['writeTextToPath', 'edit'],
    ['writeTextToPath', 'whole'],
  ]);
  delete globalThis.scrivletHost;
});

test('a recovery copy dropped while it is being kept, its edit refused, stays dropped', async () => {
  const host = fakeHost();
  globalThis.scrivletHost = host;
  const first = HostBridge.keepRecoveryCopy({ id: 't1', path: null, name: 'a', text: 'draft' });
  await host.release();
  await first;
  host.forget();
  // The edit will be refused and the text sent whole; the drop asked meanwhile comes after it.
  const kept = HostBridge.keepRecoveryCopy({ id: 't1', path: null, name: 'a', text: 'draft two' });
  const dropped = HostBridge.dropRecoveryCopy('t1');
  await host.release();
  await Promise.all([kept, dropped]);
  assert.equal(host.files.has('recovery:t1'), false);
  assert.deepEqual(host.log.slice(1), [
    ['keepRecoveryCopy', 'edit'],
    ['keepRecoveryCopy', 'whole'],
    ['dropRecoveryCopy', 'whole'],
  ]);
  delete globalThis.scrivletHost;
});

// A host that sends a file's text in the parts given, the ones marked lost never reaching the
// page, then answers with the number of parts it sent, as the real one does.
function readingHost(parts, lost = new Set()) {
  const receivers = new Map();
  return {
    receiveText(id, onPart) {
      receivers.set(id, onPart);
      return () => receivers.delete(id);
    },
    async call(op, { textId }) {
      assert.equal(op, 'readTextFromPath');
      parts.forEach((part, index) => {
        if (lost.has(index)) return;
        // An event listener's error stays in the listener, as with the page's events.
        try {
          receivers.get(textId)?.(part);
        } catch {}
      });
      return { stamp: { size: parts.join('').length }, copy: 1, parts: parts.length };
    },
  };
}

test('a read text is whole only when every part the host sent was taken in', async (t) => {
  t.after(() => delete globalThis.scrivletHost);
  for (const { name, lost, failingPart, error } of [
    { name: 'all parts arrive' },
    { name: 'a part is lost on the way', lost: new Set([1]), error: "readTextFromPath: 2 of the text's 3 parts arrived" },
    { name: 'a part is not taken in', failingPart: 'b', error: "readTextFromPath: 2 of the text's 3 parts arrived" },
  ]) {
    globalThis.scrivletHost = readingHost(['a', 'b', 'c'], lost);
    const seen = [];
    const onPart = (part) => {
      if (part === failingPart) throw new Error('no room');
      seen.push(part);
    };
    const read = HostBridge.readDocument('/docs/read.md', { onPart });
    if (error) await assert.rejects(read, { message: error }, name);
    else assert.deepEqual(await read, { text: 'abc', stamp: { size: 3 } }, name);
  }
});
