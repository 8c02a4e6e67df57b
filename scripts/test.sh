#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$here/scripts/build.sh"
# g++ 12 miscompiles some temporaries inside co_await expressions; the check finds them.
if command -v clang-query-14 >/dev/null 2>&1 || command -v clang-query >/dev/null 2>&1; then
  bash "$here/scripts/check-coawait-temporaries.sh" "$build_dir"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
# Twice as many tests as cores: many of them wait on sockets and timers (the LAN links' heartbeats,
# the hub's limits) and use little of a core meanwhile.
ctest --output-on-failure --parallel "$((jobs * 2))" --timeout 300 "$@"
