#!/usr/bin/env python3
"""Keeps the co_await check's verdicts per file outside the clone, so a run only parses what changed.

A file's verdict is keyed by everything clang-query's answer depends on: the query, the tool, the
file's compile command (with the clone's own path taken out), the file's content and the content of
every header the build's dependency record lists for its object. A clone in another folder at the
same commit therefore finds every verdict ready; an edited header re-checks only the files that
include it. A file whose object has no dependency record (not built yet) is always checked and its
verdict is not kept.

  coawait_verdicts.py plan  BUILD COMMANDS QUERY TOOL FILES WORK
      writes WORK/todo (files to check, one a line), WORK/keys (file TAB key of each file to store
      after checking) and WORK/cached.out (the kept answers of the other files)
  coawait_verdicts.py store WORK
      keeps the answer of each checked file (WORK/outs/<n>.out) that clang-query could process
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
cache_dir = os.environ.get('KELU_COAWAIT_CACHE',
                           os.path.join(os.path.expanduser('~'), '.cache', 'kelu-coawait'))
MARK = '@KELU_ROOT@'


def relative_text(text):
    return text.replace(root, MARK)


def object_deps(build):
    """Object path (relative to the build folder) -> its header list, from ninja's records."""
    try:
        out = subprocess.run(['ninja', '-C', build, '-t', 'deps'], capture_output=True, text=True,
                             check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    deps = {}
    current = None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(' '):
            name, _, rest = line.partition(': #deps')
            current = [] if '(VALID)' in rest else None
            if current is not None:
                deps[name] = current
        elif current is not None:
            current.append(line.strip())
    return deps


content_hashes = {}


def content_hash(path):
    if path not in content_hashes:
        try:
            with open(path, 'rb') as f:
                content_hashes[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            content_hashes[path] = 'missing'
    return content_hashes[path]


def out_name(index):
    return '%05d.out' % index


def plan(build, commands_path, query_path, tool, files_path, work):
    build = os.path.abspath(build)
    tool_stat = os.stat(tool)
    with open(query_path, 'rb') as f:
        base = hashlib.sha256(f.read())
    base.update(('%s|%d|%d' % (os.path.realpath(tool), tool_stat.st_size,
                               int(tool_stat.st_mtime))).encode())
    commands = {}
    for entry in json.load(open(commands_path)):
        commands[os.path.normpath(os.path.join(entry['directory'], entry['file']))] = entry
    deps = object_deps(build)
    todo, keys, cached = [], [], []
    for index, name in enumerate(open(files_path).read().split()):
        path = os.path.normpath(os.path.join(root, name))
        entry = commands.get(path)
        key = None
        if entry is not None:
            args = shlex.split(entry['command'])
            obj = args[args.index('-o') + 1] if '-o' in args else None
            if obj is not None:
                obj = os.path.relpath(os.path.join(entry['directory'], obj), build)
            headers = deps.get(obj) if obj else None
            if headers is not None:
                h = base.copy()
                h.update(relative_text(re.sub(r'\s+', ' ', entry['command'])).encode())
                h.update(content_hash(path).encode())
                for header in sorted(set(headers)):
                    full = os.path.normpath(os.path.join(build, header))
                    if full.endswith(('.gch', 'cmake_pch.hxx')):
                        continue
                    h.update(('\n%s %s' % (relative_text(full), content_hash(full))).encode())
                key = h.hexdigest()
        kept = os.path.join(cache_dir, key[:2], key) if key else None
        if kept and os.path.exists(kept):
            cached.append(open(kept).read().replace(MARK, root))
        else:
            todo.append((index, name))
            if key:
                keys.append('%s\t%s' % (out_name(index), key))
    os.makedirs(os.path.join(work, 'outs'), exist_ok=True)
    with open(os.path.join(work, 'todo'), 'w') as f:
        f.writelines('%s %s\n' % (out_name(i), n) for i, n in todo)
    with open(os.path.join(work, 'keys'), 'w') as f:
        f.writelines(k + '\n' for k in keys)
    with open(os.path.join(work, 'cached.out'), 'w') as f:
        f.write(''.join(cached))
    print('co_await check: %d of %d files to parse, %d verdicts kept from earlier runs'
          % (len(todo), len(todo) + len(cached), len(cached)), file=sys.stderr)


def store(work):
    wanted = re.compile(r'note: "[a-z-]+" binds here')
    for line in open(os.path.join(work, 'keys')):
        name, key = line.rstrip('\n').split('\t')
        try:
            text = open(os.path.join(work, 'outs', name)).read()
        except OSError:
            continue
        if 'Error while processing' in text:
            continue
        verdict = ''.join(l + '\n' for l in text.splitlines() if wanted.search(l))
        folder = os.path.join(cache_dir, key[:2])
        os.makedirs(folder, exist_ok=True)
        temp = os.path.join(folder, '.%s.%d' % (key, os.getpid()))
        with open(temp, 'w') as f:
            f.write(relative_text(verdict))
        os.replace(temp, os.path.join(folder, key))


if __name__ == '__main__':
    if sys.argv[1] == 'plan':
        plan(*sys.argv[2:8])
    elif sys.argv[1] == 'store':
        store(sys.argv[2])
    else:
        sys.exit('usage: coawait_verdicts.py plan|store ...')
