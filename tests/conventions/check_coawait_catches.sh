#!/usr/bin/env bash
# The co_await check still finds what it exists for: it parses a file holding a closure made
# inside a co_await expression, with the flags of one of the build's own test files, and must
# report that closure by its line.
#   check_coawait_catches.sh <source root> <build folder>
set -euo pipefail
root="$1"
build="$2"
fixture="$root/tests/conventions/coawait_fixture/closure_in_await.cpp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A compile line of the build's own (a test file that sees QCoro's and Qt's headers), moved onto
# the fixture.
python3 - "$build/compile_commands.json" "$fixture" "$work/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
for entry in entries:
    # A test file, or a group of a test program's files (the build compiles those in groups).
    test_file = entry['file'].endswith('_test.cpp') and '/groups/' not in entry['file']
    test_group = '/tests/groups/' in entry['file'] and '/kelu_test_support/' not in entry['file']
    if '/tests/' in entry['file'] and (test_file or test_group) and 'qcoro6' in entry['command']:
        entry['command'] = entry['command'].replace(entry['file'], sys.argv[2])
        entry['file'] = sys.argv[2]
        json.dump([entry], open(sys.argv[3], 'w'))
        break
else:
    sys.exit('no test file in the compile commands')
PY
status=0
KELU_COAWAIT_CACHE="$work/verdicts" bash "$root/scripts/check-coawait-temporaries.sh" "$work" "$fixture" \
  > "$work/out" 2>&1 || status=$?
cat "$work/out"
line="$(grep -n 'co_await runLater(\[text\]' "$fixture" | cut -d: -f1)"
if [[ "$status" -ne 1 ]] || ! grep -q "closure_in_await.cpp:$line: temporary" "$work/out"; then
  echo "the check did not report the closure on line $line (exit $status)" >&2
  exit 1
fi
