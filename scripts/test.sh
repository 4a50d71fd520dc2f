#!/usr/bin/env bash
# Set-up, build and every test suite; any failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
scripts/build.sh

failed=()
run() {
  local name=$1
  shift
  echo "=== $name"
  if ! "$@"; then failed+=("$name"); fi
}

run "host unit tests" ctest --test-dir build/host --output-on-failure --no-tests=error
run "interface unit tests" node --test tests/unit/
run "page tests in headless Chromium" node --test --test-concurrency=1 tests/browser/
run "program tests under Xvfb" node --test --test-concurrency=1 tests/e2e/
run "Debian package" node --test tests/package/

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
