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

cat >"$demo/lighttpd.conf" <<CONF
server.modules = ("mod_access", "mod_cgi")
server.document-root = "$demo/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "/run/kordal-demo/error.log"
server.upload-dirs = ("/tmp")
index-file.names = ("tree.cgi", "index.html")
cgi.assign = (".cgi" => "")
mimetype.assign = (
  ".html" => "text/html; charset=utf-8",
  ".css" => "text/css",
  ".js" => "text/javascript",
  ".png" => "image/png",
  ".gif" => "image/gif",
)
# Only the CGIs are served: no libraries or tools.
\$HTTP["url"] =~ "^/(tools|Kordal/lib)/" { url.access-deny = ("") }
url.access-deny = ("~", ".so")
CONF

"$demo/bin/kordal-sandbox" --timeout-ms 0 --keep "$root" \
  --bind /plx="$demo/plx" --bind /run/kordal-demo="$demo/log" \
  --device ttyS0 --device ttyS1 --device ttyS2 --device ttyS3 \
  --report "$demo/log/runner.report" \
  -- /usr/sbin/lighttpd -D -f "$demo/lighttpd.conf" &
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
else
  echo "run-demo: the tree CGI is not built yet; serving what is built: http://127.0.0.1:$port/Kordal/"
fi
echo "run-demo: press Ctrl-C to stop"
wait "$server" || true
echo "run-demo: the server exited; see $demo/log/error.log" >&2
exit 1
