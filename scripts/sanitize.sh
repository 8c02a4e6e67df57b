#!/usr/bin/env bash
# Builds the tree with the address and undefined-behaviour sanitizers in build-asan/ (through the
# shared compiler cache) and runs the test suite there.
#   bash scripts/sanitize.sh                  # every test program
#   bash scripts/sanitize.sh kelu_core_tests kelu_data_tests  # build and run only these programs
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$here/scripts/install-deps.sh"
asan_dir="$here/build-asan"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# Warnings do not fail this build: the instrumentation changes what g++ 12's optimiser sees, and
# its -Wrestrict and -Wstringop-* checks then report copies inside the standard library that
# cannot happen (the normal build keeps warnings as errors).
if [ ! -f "$asan_dir/build.ninja" ]; then
  cmake -S "$here" -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELU_WARNINGS_AS_ERRORS=OFF -DKELU_BENCHMARKS=OFF -DKELU_TEST_TIMEOUT_SCALE=5 \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$asan_dir" --parallel "${KELU_SANITIZE_JOBS:-4}" "${targets[@]}" | grep -vE '^\[[0-9]+/[0-9]+\] ' ||
  [ "${PIPESTATUS[0]}" -eq 0 ]

# One option a line in the files; comments dropped.
options() { grep -vE '^\s*(#|$)' "$1" | paste -sd: -; }
export ASAN_OPTIONS="$(options "$here/scripts/sanitize/asan.options")"
export UBSAN_OPTIONS="$(options "$here/scripts/sanitize/ubsan.options")"
export QT_QPA_PLATFORM=offscreen
if [ "$#" -gt 0 ]; then
  # Named programs run directly, one after the other.
  for t in "$@"; do (cd "$asan_dir" && "tests/$t"); done
  exit 0
fi
cd "$asan_dir" && ctest --output-on-failure --parallel "${KELU_SANITIZE_JOBS:-4}" --timeout 900
