#!/usr/bin/env bash
# Packs the installed module of one build into one archive:
#   scripts/package.sh <build dir> [output dir]
# writes <output dir (default: the build dir)>/kordal-module-<arch>.tar.gz,
# <arch> being the Debian name of the build's target (amd64, armhf, ...).
# The archive holds the installed tree (programs stripped): Kordal/ (the
# Webmin module with module.info, its CGIs and Kordal/lib/), plugins/,
# console/ and tools/. Unpacked into Webmin's root directory it runs as it
# is; the programs find the libraries through RPATHs relative to themselves.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build dir> [output dir]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
out=$(mkdir -p "${2:-$build}" && cd "${2:-$build}" && pwd)

cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$cxx" ] || { echo "package: $build is not a configured build" >&2; exit 1; }
triplet=$("$cxx" -dumpmachine)
case "$triplet" in
  x86_64-*) arch=amd64 ;;
  arm-*gnueabihf) arch=armhf ;;
  aarch64-*) arch=arm64 ;;
  *) arch=${triplet%%-*} ;;
esac

root="$build/package-root"
archive="$out/kordal-module-$arch.tar.gz"
rm -rf "$root"
mkdir -p "$root"
cmake --install "$build" --prefix "$root" --strip >/dev/null
tmp="$archive.tmp"
tar -C "$root" --sort=name --owner=0 --group=0 --numeric-owner -czf "$tmp" .
mv -f "$tmp" "$archive"
rm -rf "$root"
echo "$archive"
