#!/usr/bin/env bash
# Installs, builds and starts the program.
#
# Without a production API domain (KELU_API_DOMAIN in the environment or set in the build's
# cache to anything but the placeholder), the program is built for the local demo tenant, which
# this script starts beside it and stops when the program ends (on another free port when 8443
# is taken). With one, the program is built for that domain and started alone. Only what the
# program needs is built (the program, its plug-in, the demo tenant); scripts/test.sh builds all.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

placeholder="kelu.app"
domain="${KELU_API_DOMAIN:-}"
if [ -z "$domain" ] && [ -f "$build_dir/CMakeCache.txt" ]; then
  cached="$(sed -n 's/^KELU_API_DOMAIN:[A-Z]*=//p' "$build_dir/CMakeCache.txt")"
  if [ -n "$cached" ] && [ "$cached" != "$placeholder" ]; then domain="$cached"; fi
fi

bash "$here/scripts/install-deps.sh"
build_only() {
  cmake --build "$build_dir" --parallel "$jobs" --target "$@" | grep -vE '^\[[0-9]+/[0-9]+\] ' ||
    [ "${PIPESTATUS[0]}" -eq 0 ]
}
if [ -n "$domain" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELU_DEMO_TENANT=OFF -DKELU_API_DOMAIN="$domain" >/dev/null
  build_only kelu lintel_plugin
  exec "$build_dir/bin/kelu" "$@"
fi

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELU_DEMO_TENANT=ON >/dev/null
build_only kelu lintel_plugin kelu_demo_tenant

ca_file="$(sed -n 's/^KELU_DEMO_TENANT_CA_FILE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")"
ca_file="${ca_file:-$build_dir/demo-tenant/ca.pem}"
rm -f "$ca_file" "$(dirname "$ca_file")/origin"
"$build_dir/bin/kelu_demo_tenant" --any-port &
tenant_pid=$!
trap 'kill "$tenant_pid" 2>/dev/null || true' EXIT
# The tenant writes its root certificate once it listens; the program must trust that one.
for _ in $(seq 1 300); do
  [ -s "$ca_file" ] && break
  if ! kill -0 "$tenant_pid" 2>/dev/null; then
    echo "run.sh: the demo tenant did not start (is another one still running?)" >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$ca_file" ] || { echo "run.sh: the demo tenant wrote no certificate" >&2; exit 1; }
"$build_dir/bin/kelu" "$@"
