// The converter's unit tables, run in the JavaScriptCore shell; prints the results as JSON.
import { runCollectedTests } from './node-test-shim.js';
import '../unit/markdown.test.js';
import '../unit/extensions-alerts.test.js';
import '../unit/extensions-definition-list.test.js';
import '../unit/extensions-emoji.test.js';
import '../unit/extensions-footnotes.test.js';

print(JSON.stringify(await runCollectedTests()));
