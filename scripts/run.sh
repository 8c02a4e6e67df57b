#!/usr/bin/env bash
# Installs, builds and starts the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$here/scripts/build.sh"
exec "$build_dir/bin/kelu" "$@"
