#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and run the module.
# Quiet and idempotent: apt is only used when a package is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake pkg-config
  libgtest-dev googletest
  libpcre2-dev zlib1g-dev
  libc-bin          # iconv for CP866
  util-linux        # unshare, ipcmk, ipcs
  lighttpd curl     # the demo server and its check
  # the served tests (tests/served/): HTML5 parser, headless browser and its
  # DevTools client, a font with Cyrillic for the screenshots
  python3 python3-html5lib python3-lxml python3-websocket chromium fonts-dejavu-core
  nodejs            # runs the CSD dialog's script in its tests (tests/csd/)
  clang libclang-rt-14-dev   # libFuzzer targets
  # the armhf cross build and its tests under emulation (scripts/test-armhf.sh)
  g++-arm-linux-gnueabihf qemu-user
  libstdc++6:armhf libpcre2-dev:armhf zlib1g-dev:armhf libgtest-dev:armhf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: root or sudo needed to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  "${sudo[@]}" dpkg --add-architecture armhf
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
