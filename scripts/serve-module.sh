#!/usr/bin/env bash
# Serves an installed module with lighttpd on 127.0.0.1 the way the run
# command does; the run command (scripts/run-demo.sh) and the served tests
# (tests/served/) both start the server through this script:
#
#   scripts/serve-module.sh <sandbox runner> <install prefix> <plx dir> <state dir> <port>
#
# The server runs in the sandbox runner's private mount namespace: <plx dir>
# is mounted at /plx, a fresh tmpfs at /tmp and a small /dev with four serial
# ports, so the CGIs find their files at their fixed paths while the host's
# own /plx, /tmp and /dev stay untouched. The state dir gets lighttpd.conf and
# log/ (error.log, the runner's report). The script becomes the runner:
# SIGTERM or SIGINT to it stops the server.
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "usage: serve-module.sh <sandbox runner> <install prefix> <plx dir> <state dir> <port>" >&2
  exit 2
fi
runner=$1 www=$2 plx=$3 state=$4 port=$5
case $port in ''|*[!0-9]*) echo "serve-module: bad port '$port'" >&2; exit 2 ;; esac
for d in "$www" "$plx" "$state"; do
  case $d in /*) ;; *) echo "serve-module: '$d' is not an absolute path" >&2; exit 2 ;; esac
done
[ -x "$runner" ] || { echo "serve-module: no sandbox runner at $runner" >&2; exit 2; }
[ -d "$www/Kordal" ] || { echo "serve-module: no module installed below $www" >&2; exit 2; }
[ -d "$plx" ] || { echo "serve-module: no configuration directory $plx" >&2; exit 2; }

# lighttpd gives the CGIs a fresh environment: sanitizer settings given to
# this script (a sanitizer build's tests) are passed on to them.
modules='"mod_access", "mod_cgi"'
setenv=""
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  value=${!name-}
  [ -n "$value" ] || continue
  case $value in *[!A-Za-z0-9_=:./,+-]*) echo "serve-module: ignoring $name: unexpected characters" >&2; continue ;; esac
  setenv+="\"$name\" => \"$value\", "
done
if [ -n "$setenv" ]; then
  modules+=', "mod_setenv"'
  setenv="setenv.add-environment = ( ${setenv})"
fi

mkdir -p "$state/log"
cat >"$state/lighttpd.conf" <<CONF
server.modules = ($modules)
server.document-root = "$www"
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
$setenv
CONF

exec "$runner" --timeout-ms 0 --keep "$www" --keep "$state" \
  --bind /plx="$plx" --bind /run/kordal-demo="$state/log" \
  --device ttyS0 --device ttyS1 --device ttyS2 --device ttyS3 \
  --report "$state/log/runner.report" \
  -- /usr/sbin/lighttpd -D -f "$state/lighttpd.conf"
