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

[ -f "$build/CMakeCache.txt" ] || { echo "package: $build is not a configured build" >&2; exit 1; }
root="$build/package-root"
rm -rf "$root"
mkdir -p "$root"
cmake --install "$build" --prefix "$root" --strip >/dev/null

# The archive is named by the machine its programs are built for (the ELF
# header's e_machine).
machine=$(od -An -tu2 -j18 -N2 "$root/Kordal/lib/libTolvan.so" | tr -d ' ')
case "$machine" in
  62) arch=amd64 ;;
  40) arch=armhf ;;
  183) arch=arm64 ;;
  3) arch=i386 ;;
  *) echo "package: unknown machine $machine" >&2; exit 1 ;;
esac

archive="$out/kordal-module-$arch.tar.gz"
tmp="$archive.tmp"
# The top directories by name, so that unpacking leaves the target directory
# itself (its owner and mode) alone.
find "$root" -mindepth 1 -maxdepth 1 -printf '%P\n' | sort |
  tar -C "$root" --sort=name --owner=0 --group=0 --numeric-owner -czf "$tmp" -T -
mv -f "$tmp" "$archive"
rm -rf "$root"
echo "$archive"
