import { test } from 'node:test';
import assert from 'node:assert/strict';
import { listContinuation } from '../../ui/editor/list-continuation.js';

const END = 'end of list';
const DEFAULT = 'plain line break';

function outcome(line) {
  const decision = listContinuation(line);
  if (decision === null) return DEFAULT;
  return decision.endList ? END : decision.insert;
}

test('Enter continues, ends or leaves alone the item before the caret', () => {
  const cases = [
    ['- item', '\n- '],
    ['  * item', '\n  * '],
    ['+ item', '\n+ '],
    ['\t- tabbed', '\n\t- '],
    [' \t* mixed indent', '\n \t* '],
    ['-\titem', '\n- '],
    ['- [ ] todo', '\n- [ ] '],
    ['- [x] done', '\n- [ ] '],
    ['    - [x] nested', '\n    - [ ] '],
    ['- [X] x', '\n- '],
    ['* [ ] ', '\n* '],
    ['1. one', '\n2. '],
    ['9. nine', '\n10. '],
    ['007. x', '\n8. '],
    ['   12.\tx', '\n   13. '],
    ['123456789012345678901234. big', '\n123456789012345678901235. '],
    ['- ', END],
    ['  - ', END],
    ['* ', END],
    ['3. ', END],
    ['  10.  ', END],
    ['- [ ] ', END],
    ['- [x] ', END],
    ['  - [ ]  ', END],
    ['-item', DEFAULT],
    ['> - a', DEFAULT],
    ['', DEFAULT],
    ['plain text', DEFAULT],
    ['1.5 litres', DEFAULT],
    ['1) item', DEFAULT],
    ['#. x', DEFAULT],
    ['-', DEFAULT],
    ['1.', DEFAULT],
  ];
  for (const [line, expected] of cases) assert.equal(outcome(line), expected, JSON.stringify(line));
});
