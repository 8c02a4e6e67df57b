#!/usr/bin/env python3
"""Packs an area's files into translation units whose files share no name of their own.

A file keeps its helpers and fixtures in an unnamed namespace (or makes them static), and files of
one area pick the same names freely (`Case`, `openDb`, `Fixture`). A unit that includes two such files would see both. This reads the names each
file declares at the top of an unnamed namespace or as a static, and puts each file, in name order,
into the first unit that has room and none of its names (first fit), so a program needs few units
and no file is renamed. A file that leaves a macro defined keeps its name to itself; one that defines it before an include
(a switch for a header) gets a unit of its own.

Files that hold a co_await or co_return are packed apart from the others: the co_await check
(scripts/check-coawait-temporaries.sh) parses every unit that holds one such file, and parsing is
its whole cost, so units mixing the two would have it parse the others too.

  group_sources.py OUT_DIR GROUP_SIZE FILE...
      writes OUT_DIR/group_<n>.cpp (each including its files by a path relative to OUT_DIR) and
      prints the units' paths, one a line

The reading is plain tokens, not a parser: a name it misses shows as a redefinition naming both
files, which a rename (or the source property KELU_ALONE) mends.
"""
import os
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|\S')
USES = '*using-directive'
KINDS = {'struct', 'class', 'enum', 'union'}
NOT_NAMES = {'const', 'constexpr', 'static', 'inline', 'auto', 'void', 'int', 'bool', 'unsigned',
             'template', 'typename', 'return', 'operator'}


def tokens(text):
    text = re.sub(r'//[^\n]*|/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', '""', text)
    text = re.sub(r'^\s*#[^\n]*(\\\n[^\n]*)*', ' ', text, flags=re.M)
    return TOKEN.findall(text)


def declared_name(statement, private):
    """The name a namespace-scope statement declares, if the file keeps it to itself."""
    s = statement
    if s and s[0] == 'template':
        depth = 0
        for index, token in enumerate(s):
            depth += (token == '<') - (token == '>')
            if token == '>' and depth == 0:
                s = s[index + 1:]
                break
    if not s:
        return None
    private = private or 'static' in s[:3]
    if s[0] == 'Q_DECLARE_METATYPE':
        return 'metatype ' + ''.join(s[2:-2])
    if re.match(r'^[A-Z][A-Z0-9_]+$', s[0]):
        # GoogleTest's macros name their classes after the suite and case, unique per program;
        # a matcher is named by its first argument.
        return s[2] if s[0].startswith('MATCHER') and len(s) > 2 else None
    if s[:2] == ['using', 'namespace']:
        # A using-directive reaches every file after it in the unit (and the headers they include):
        # one such file a unit, and last (see main()). The program's own namespace and the
        # literal operators' namespaces are used freely.
        used = ''.join(s[2:-1])
        return None if used in ('kelu', '::kelu') or used.endswith('literals') else USES
    if s[0] == 'using':
        # A file-scope alias may be declared again as the same type; another file's alias of that
        # name to another type clashes (see clashes()).
        return s[1] + '=' + ''.join(s[3:]) if len(s) > 2 and s[2] == '=' else None
    if s[0] in KINDS:
        at = 2 if s[0] == 'enum' and len(s) > 1 and s[1] in ('class', 'struct') else 1
        # A class defined in a named namespace clashes as well (one unit sees both definitions).
        if (private or s[-1] == '{') and at < len(s) and re.match(r'[A-Za-z_]', s[at]):
            return s[at]
        return None
    if not private:
        return None
    depth, last = 0, None
    for token in s:
        if token == '<':
            depth += 1
        elif token == '>':
            depth -= 1
        elif depth <= 0 and token in ('(', '=', '{', ';', '['):
            break
        elif depth <= 0 and re.match(r'[A-Za-z_]\w*$', token):
            last = token
    return last if last not in NOT_NAMES else None


def own_names(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        toks = tokens(f.read())
    names, scopes, statement = set(), [], []

    def at_namespace_scope():
        return all(scope != 'body' for scope in scopes)

    def take(statement):
        name = declared_name(statement, 'unnamed' in scopes)
        if name:
            names.add(name)

    index = 0
    while index < len(toks):
        token = toks[index]
        index += 1
        if not at_namespace_scope():
            if token == '{':
                scopes.append('body')
            elif token == '}':
                scopes.pop()
                statement = []
            continue
        if token == 'namespace':
            end = index
            while end < len(toks) and toks[end] not in ('{', ';', '='):
                end += 1
            if end < len(toks) and toks[end] == '{':
                scopes.append('named' if end > index else 'unnamed')
                statement, index = [], end + 1
                continue
        if token == '{':
            take(statement + ['{'])
            statement = []
            scopes.append('body')
        elif token == ';':
            take(statement + [';'])
            statement = []
        elif token == '}':
            if scopes:
                scopes.pop()
            statement = []
        else:
            statement.append(token)
    return names


def macros(path):
    """The macros the file defines and leaves defined, and whether one of them comes before an
    include (a switch for a header, which would come too late for a header an earlier file of the
    unit included, and would reach the files after it)."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    undefined = set(re.findall(r'^\s*#\s*undef\s+(\w+)', text, flags=re.M))
    kept, switch = set(), False
    for line in re.findall(r'^\s*#\s*(define\s+\w+|include\b)', text, flags=re.M):
        if line.startswith('include'):
            switch = switch or bool(kept)
        else:
            name = line.split()[1]
            if name not in undefined:
                kept.add(name)
    return kept, switch


def awaits(path):
    """Whether the file holds a co_await or co_return outside its comments."""
    with open(path, encoding='utf-8', errors='replace') as f:
        return any(token in ('co_await', 'co_return') for token in tokens(f.read()))


def clashes(names, taken):
    """Whether a file's names clash with those a unit holds: the same name, or an alias of the
    same name to another type."""
    if any('=' not in name for name in names & taken):
        return True
    aliases = {name.split('=', 1)[0]: name for name in taken if '=' in name}
    return any('=' in name and aliases.get(name.split('=', 1)[0], name) != name for name in names)


def pack(files, size):
    units = []
    for path in files:
        kept, switch = macros(path)
        if switch:
            units.append([[path], {'*'}])
            continue
        # A macro left defined is a name of the file's own as well (an X-macro list of fields).
        names = own_names(path) | {'#' + name for name in kept}
        for unit in units:
            if '*' in unit[1]:
                continue
            if len(unit[0]) < size and not clashes(names, unit[1]):
                unit[0].append(path)
                unit[1].update(names)
                break
        else:
            units.append([[path], set(names)])
    return units


def main():
    out_dir, size, args = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    files = sorted(args)
    os.makedirs(out_dir, exist_ok=True)
    awaiting = [path for path in files if awaits(path)]
    units = (pack(awaiting, size) +
             pack([path for path in files if path not in awaiting], size))
    for number, (members, names) in enumerate(units):
        if USES in names:
            members.sort(key=lambda path: USES in own_names(path))
        unit = os.path.join(out_dir, 'group_%d.cpp' % number)
        text = ''.join('#include "%s"\n' % os.path.relpath(path, out_dir) for path in members)
        try:
            with open(unit) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            with open(unit, 'w') as f:
                f.write(text)
        print(unit)
    for stale in os.listdir(out_dir):
        if re.match(r'group_\d+\.cpp$', stale) and int(stale[6:-4]) >= len(units):
            os.remove(os.path.join(out_dir, stale))


if __name__ == '__main__':
    main()
