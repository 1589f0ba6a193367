#!/usr/bin/env bash
# The run command: builds the module, installs it into out/demo/www with a
# small demo configuration in out/demo/plx, and serves it with lighttpd on
# 127.0.0.1 (port: first argument or PORT, default 8080). The server runs in
# a private mount namespace in which the demo data is mounted at /plx and a
# fresh tmpfs at /tmp, so the CGIs find their files at their fixed paths and
# the host's own /plx and /tmp stay untouched. Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
port=${1:-${PORT:-8080}}
case $port in ''|*[!0-9]*) echo "run-demo: bad port '$port'" >&2; exit 1 ;; esac

if [ "$(id -u)" -ne 0 ]; then
  echo "run-demo: run as root (the server runs in a private mount namespace)" >&2
  exit 1
fi
scripts/install-deps.sh

demo=$root/out/demo
build=$root/build-demo
jobs=$(nproc)

echo "run-demo: building"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORDAL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
rm -rf "$demo"
mkdir -p "$demo/bin" "$demo/log"
cmake --install "$build" --prefix "$demo/www" >/dev/null
# The namespace runner of the test suite starts the server.
g++ -std=c++17 -O2 -o "$demo/bin/kordal-sandbox" tests/sandbox/runner/*.cpp

# Demo configuration: UTF-8 in the repository, CP866 on the controller.
(cd demo && find plx -type d) | while read -r d; do mkdir -p "$demo/$d"; done
(cd demo && find plx -type f) | while read -r f; do
  if [[ $f == *.ini ]]; then
    iconv -f UTF-8 -t CP866 "demo/$f" >"$demo/$f"
  else
    cp "demo/$f" "$demo/$f"
  fi
done

scripts/serve-module.sh "$demo/bin/kordal-sandbox" "$demo/www" "$demo/plx" "$demo" "$port" &
server=$!

stop() {
  trap - INT TERM
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  echo
  echo "run-demo: stopped"
  exit 0
}
trap stop INT TERM

url="http://127.0.0.1:$port/Kordal/tree.cgi"
for _ in $(seq 1 100); do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run-demo: the server did not start" >&2
    cat "$demo/log/error.log" 2>/dev/null >&2 || true
    exit 1
  fi
  if curl -s -o /dev/null "http://127.0.0.1:$port/"; then
    break
  fi
  sleep 0.1
done

echo "run-demo: serving $demo/www with the demo data of $demo/plx"
if [ -x "$demo/www/Kordal/tree.cgi" ]; then
  echo "run-demo: open $url"
  # One page of each kind: the first link of each kind that the tree holds.
  echo "run-demo: pages of each kind:"
  tree=$(curl -s "$url" || true)
  for kind in Quorvel/Quorvel.cgi chanel/serials.cgi chanel/eth.cgi chanel/chanel.cgi driver/Driver.cgi \
              USO/USO.cgi Attach/Attach.cgi Trend/Trend.cgi; do
    href=$(grep -o "href=\"\./$kind[^\"]*\"" <<<"$tree" | head -n 1 | sed 's/^href="\.\///; s/"$//' || true)
    if [ -n "$href" ]; then
      echo "  http://127.0.0.1:$port/Kordal/$href"
    fi
  done
  if [ -x "$demo/www/plugins/csd.cgi" ]; then
    echo "  http://127.0.0.1:$port/plugins/csd.cgi?mode=load&section=ttyS1_add (the CSD dialog, shown without its holder page)"
  fi
else
  echo "run-demo: the tree CGI is not built yet; serving what is built: http://127.0.0.1:$port/Kordal/"
fi
echo "run-demo: press Ctrl-C to stop"
wait "$server" || true
echo "run-demo: the server exited; see $demo/log/error.log" >&2
exit 1
