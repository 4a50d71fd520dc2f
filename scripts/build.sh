#!/usr/bin/env bash
# Builds the interface, then the host that embeds it.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vite build --logLevel warn
cmake -S host -B build/host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/host -j2
