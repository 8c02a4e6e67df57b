#!/usr/bin/env bash
# Finds the shapes that g++ 12 miscompiles in coroutines: a closure or a braced aggregate with a
# destructor made as a temporary in a full-expression that also holds a co_await (the object is
# copied bit for bit and both copies are destroyed: a double free), and an aggregate variable
# initialised from a braced list holding a co_await. Each must become a named local before the
# co_await. The same goes for a conditional (?:) whose branch makes such a temporary (a QString
# made in a branch, or copied there because the other branch is a prvalue). Also lists the parameters, of functions called inside a co_await, whose default
# argument is such an aggregate: harmless while every member's default is empty (a null QString,
# an empty optional), a double free as soon as one is not.
# And a co_return of an object that outlives the coroutine (a member, a variable reached through a
# reference, a lambda's capture, a static): a task's promise takes any non-const lvalue by
# forwarding reference and moves from it, so the object is left empty for its next reader. Copy
# it into a local first (`QImage kept = _image; co_return kept;`).
#
# Uses clang-query (Debian: clang-tools-14) over a configured build's compile_commands.json; a
# file the build compiles in a group of its area is parsed with its group, as one unit. A unit is
# parsed again only when it, a file or header it includes, its flags or the query changed since a
# run that parsed it cleanly (scripts/coawait_verdicts.py keeps the verdicts in
# ~/.cache/kelu-coawait, shared by every clone).
#   scripts/check-coawait-temporaries.sh [build-dir] [files...]
# Exits 1 when a temporary, an aggregate, a conditional or a moved-out co_return is found.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

build="${1:-$build_dir}"
shift || true
query_tool="$(command -v clang-query-14 || command -v clang-query || true)"
if [[ -z "$query_tool" ]]; then
  echo "clang-query is missing: apt-get install clang-tools-14" >&2
  exit 2
fi
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "no compile_commands.json in $build: configure it first" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The build's commands are g++'s: clang gets them without the g++-only flags, the sanitizers and
# the precompiled header (whose source is included instead).
python3 - "$build/compile_commands.json" "$work/compile_commands.json" "$here/src/pch.h" \
  "$work/units" <<'EOF'
import json, os, re, sys
entries = []
units = []
# A grouped area's unit is parsed as the build compiles it: once for the files it includes, which
# share the unit's flags and headers. Each of its files maps to the unit (WORK/units).
for entry in json.load(open(sys.argv[1])):
    entries.append(entry)
    unit = os.path.normpath(os.path.join(entry['directory'], entry['file']))
    if not re.search(r'/groups/[^/]+/group_\d+\.cpp$', unit):
        continue
    for line in open(unit):
        found = re.match(r'#include "(.+)"', line)
        if found:
            units.append('%s %s\n' % (os.path.normpath(os.path.join(os.path.dirname(unit),
                                                                    found.group(1))), unit))
for entry in entries:
    command = entry['command']
    command = re.sub(r'-include \S*cmake_pch\.hxx', '-include ' + sys.argv[3], command)
    command = re.sub(r'(-fcoroutines|-Winvalid-pch|-fsanitize=\S+)', '', command)
    entry['command'] = re.sub(r'^\S+', 'clang++', command, count=1) + ' -Wno-everything'
json.dump(entries, open(sys.argv[2], 'w'))
open(sys.argv[4], 'w').writelines(units)
EOF

# Each matcher first leaves out the system headers (Qt, QCoro, the standard library), whose nodes
# are most of a unit and hold none of the project's code.
cat > "$work/query" <<'EOF'
set output diag
set bind-root false
match exprWithCleanups(unless(isExpansionInSystemHeader()), forFunction(functionDecl().bind("fn")), hasDescendant(coawaitExpr(forFunction(functionDecl(equalsBoundNode("fn"))))), hasDescendant(cxxBindTemporaryExpr(forFunction(functionDecl(equalsBoundNode("fn"))), unless(hasAncestor(parmVarDecl())), anyOf(has(lambdaExpr()), has(initListExpr()), has(cxxFunctionalCastExpr(has(initListExpr()))))).bind("temporary")))
match varDecl(unless(isExpansionInSystemHeader()), hasParent(declStmt(forFunction(functionDecl().bind("fn")))), hasInitializer(anyOf(initListExpr(hasDescendant(coawaitExpr(forFunction(functionDecl(equalsBoundNode("fn")))))), exprWithCleanups(has(initListExpr(hasDescendant(coawaitExpr(forFunction(functionDecl(equalsBoundNode("fn"))))))))))).bind("aggregate")
match exprWithCleanups(unless(isExpansionInSystemHeader()), forFunction(functionDecl().bind("fn")), hasDescendant(coawaitExpr(forFunction(functionDecl(equalsBoundNode("fn"))))), hasDescendant(conditionalOperator(forFunction(functionDecl(equalsBoundNode("fn"))), anyOf(hasTrueExpression(ignoringImpCasts(cxxBindTemporaryExpr())), hasFalseExpression(ignoringImpCasts(cxxBindTemporaryExpr())), hasTrueExpression(cxxFunctionalCastExpr(has(cxxBindTemporaryExpr()))), hasFalseExpression(cxxFunctionalCastExpr(has(cxxBindTemporaryExpr()))))).bind("conditional")))
match callExpr(unless(isExpansionInSystemHeader()), hasAncestor(coawaitExpr()), hasAnyArgument(cxxDefaultArgExpr()), callee(functionDecl(hasAnyParameter(parmVarDecl(hasDefaultArgument(), hasInitializer(anyOf(cxxBindTemporaryExpr(anyOf(has(initListExpr()), has(lambdaExpr()))), hasDescendant(cxxBindTemporaryExpr(anyOf(has(initListExpr()), has(lambdaExpr()))))))).bind("default-argument")))))
match coreturnStmt(unless(isExpansionInSystemHeader()), hasDescendant(cxxMemberCallExpr(callee(cxxMethodDecl(hasName("return_value"), hasParameter(0, parmVarDecl(hasType(lValueReferenceType()), unless(hasType(references(isConstQualified())))))))))).bind("moved-out")
EOF

cd "$here"
if [[ $# -gt 0 ]]; then
  printf '%s\n' "$@" > "$work/sources"
else
  # The check's own test's fixture holds a finding on purpose.
  grep -rlE '\bco_(await|return)\b' src lintel tests --include='*.cpp' --exclude-dir=coawait_fixture \
    > "$work/sources" || true
fi
# A file the build compiles inside a group is checked as its group's unit, each unit once.
python3 - "$work/units" "$work/sources" "$work/files" <<'EOF'
import os, sys
unit_of = dict(line.split() for line in open(sys.argv[1]) if line.strip())
seen, out = set(), []
for name in open(sys.argv[2]).read().split():
    target = unit_of.get(os.path.abspath(name), name)
    if target not in seen:
        seen.add(target)
        out.append(target + '\n')
open(sys.argv[3], 'w').writelines(out)
EOF
# Verdicts of files that did not change since a clean run are kept outside the clone.
python3 "$here/scripts/coawait_verdicts.py" plan "$build" "$work/compile_commands.json" \
  "$work/query" "$query_tool" "$work/files" "$work"
# shellcheck disable=SC2016
xargs -r -P "$jobs" -L1 sh -c '"$0" -p "$1" -f "$1/query" "$3" > "$1/outs/$2" 2>&1' \
  "$query_tool" "$work" < "$work/todo" || true
python3 "$here/scripts/coawait_verdicts.py" store "$work"
cat "$work/cached.out" "$work"/outs/*.out > "$work/out" 2>/dev/null || true
if grep -qE '^Error while processing' "$work/out"; then
  grep -E 'error:|^Error while processing' "$work/out" | sort -u >&2
  exit 2
fi

found=0
while read -r location kind; do
  file="$(realpath -m "${location%%:*}")"
  rest="${location#*:}"
  line="${rest%%:*}"
  text="$(sed -n "${line}p" "$file" | sed 's/^ *//' | cut -c1-120)"
  echo "${file#"$here"/}:$line: $kind: $text"
  [[ "$kind" == default-argument ]] || found=1
done < <(grep -E 'note: "(temporary|aggregate|conditional|default-argument|moved-out)" binds here' "$work/out" |
         sed -E 's/^([^ ]+):[0-9]+: note: "([a-z-]+)" binds here/\1 \2/' | sort -u)
exit "$found"
