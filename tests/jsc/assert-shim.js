// The part of node:assert/strict the render tests use, for the JavaScriptCore shell.
class AssertionError extends Error {}

function show(value) {
  return typeof value === 'string' ? JSON.stringify(value) : String(value);
}

function fail(message, fallback) {
  throw new AssertionError(message ?? fallback);
}

function isDeepEqual(a, b) {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b) || Object.getPrototypeOf(a) !== Object.getPrototypeOf(b)) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.hasOwn(b, key) && isDeepEqual(a[key], b[key]));
}

function matchesExpectation(error, expected) {
  if (expected === undefined) return true;
  if (expected instanceof RegExp) return expected.test(String(error?.message ?? error));
  if (typeof expected === 'function') return error instanceof expected || expected(error) === true;
  return Object.entries(expected).every(([key, value]) =>
    value instanceof RegExp ? value.test(error?.[key]) : isDeepEqual(error?.[key], value),
  );
}

const assert = {
  ok(value, message) {
    if (!value) fail(message, `expected a truthy value, got ${show(value)}`);
  },
  equal(actual, expected, message) {
    if (!Object.is(actual, expected)) fail(message, `${show(actual)} !== ${show(expected)}`);
  },
  notEqual(actual, expected, message) {
    if (Object.is(actual, expected)) fail(message, `${show(actual)} === ${show(expected)}`);
  },
  deepEqual(actual, expected, message) {
    if (!isDeepEqual(actual, expected)) fail(message, `${JSON.stringify(actual)} differs from ${JSON.stringify(expected)}`);
  },
  match(text, pattern, message) {
    if (!pattern.test(text)) fail(message, `${show(text)} does not match ${pattern}`);
  },
  doesNotMatch(text, pattern, message) {
    if (pattern.test(text)) fail(message, `${show(text)} matches ${pattern}`);
  },
  throws(fn, expected, message) {
    try {
      fn();
    } catch (error) {
      if (!matchesExpectation(error, expected)) fail(message, `unexpected error: ${error?.message ?? error}`);
      return;
    }
    fail(message, 'expected an error');
  },
};

export default assert;
