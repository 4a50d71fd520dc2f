#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine; cheap when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config clang-format libgtest-dev
  libwebkit2gtk-4.1-dev libgtk-3-dev libbrotli-dev
  xvfb xauth x11-utils webkit2gtk-driver chromium xdotool imagemagick python3 poppler-utils
  fonts-dejavu-core fonts-noto-color-emoji
)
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
