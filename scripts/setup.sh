#!/usr/bin/env bash
# Installs what building and running Scrivlet need on a Debian 12 machine; with --test, also what
# the test suites need. Cheap when all is there.
#   scripts/setup.sh          build and run
#   scripts/setup.sh --test   build, run and test
set -euo pipefail
cd "$(dirname "$0")/.."

# Compiler, build tools, the libraries the host links, and a colour emoji font for the preview.
APT_PACKAGES=(
  build-essential cmake pkg-config
  libwebkit2gtk-4.1-dev libgtk-3-dev libbrotli-dev
  fonts-noto-color-emoji
)
# The test suites: unit-test framework, virtual display and X tools, the WebDriver, a headless
# browser, PDF tools, fixed fonts, desktop-file validators, the desktop's file opener, formatting,
# and the JavaScript shell of the web view's engine.
TEST_PACKAGES=(
  libgtest-dev clang-format
  xvfb xauth x11-utils xdotool webkit2gtk-driver chromium imagemagick python3 poppler-utils
  fonts-dejavu-core
  desktop-file-utils appstream xdg-utils libglib2.0-bin shared-mime-info
  libjavascriptcoregtk-4.0-bin
)
case "${1:-}" in
  --test) APT_PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--test]" >&2; exit 2 ;;
esac
# The machine image brings Node.js 20 and npm; only a bare system falls back to Debian's.
command -v npm >/dev/null || APT_PACKAGES+=(nodejs npm)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
