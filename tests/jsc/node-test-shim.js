// `test` of node:test for the JavaScriptCore shell: tests are collected as the
// test modules load and run one after another by `runCollectedTests`.
const collected = [];

export function test(name, fn) {
  collected.push({ name, fn });
}

/** Runs every collected test; resolves with the names that passed and the failures. */
export async function runCollectedTests() {
  const passed = [];
  const failed = [];
  for (const { name, fn } of collected) {
    try {
      await fn();
      passed.push(name);
    } catch (error) {
      failed.push({ name, message: String(error?.message ?? error).slice(0, 2000) });
    }
  }
  return { passed, failed };
}
