#!/usr/bin/env python3
"""Which of the libraries' files include their library's prefix header anyway.

A precompiled prefix header (<QString> for the logic, <QWidget> for the windows) puts its
declarations before the first line of every source it is used for. For a file whose own
includes reach that header anyway (through any chain), that changes nothing the file can see
once its includes are done, so a use the file does not include stays an error; for any other
file it would hide one. This lists the other files: their sources are compiled without the
prefix, their headers are compiled alone (cmake/header_check.cmake).

Input, one line each: the prefix header's name, a tab, a file's absolute path. Output: a CMake
file that sets QUIB_PCH_UNCOVERED to the files whose includes do not reach their prefix.

An include of the project ("layer/name.h") is followed in the source tree; a Qt include in
angle brackets is asked of the compiler (-M), once per header and only while it may settle a
file: the answers are kept in the cache file, as the system headers do not change between two configures. A standard
header never reaches a Qt one. Includes inside an #if are not counted, as they may not be
taken.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
OPEN = re.compile(r'^\s*#\s*if(n?def)?\b')
CLOSE = re.compile(r'^\s*#\s*endif\b')


def read_includes(path):
    """The includes a file always takes: (project names, angle names)."""
    quoted, angled = [], []
    depth = 0
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            if OPEN.match(line):
                depth += 1
            elif CLOSE.match(line):
                depth -= 1
            elif depth == 0:
                m = INCLUDE.match(line)
                if m:
                    (quoted if m.group(1) == '"' else angled).append(m.group(2))
    return quoted, angled


class Scanner:
    def __init__(self, roots, compiler_cmd, cache):
        self.roots = roots
        self.compiler_cmd = compiler_cmd
        self.cache = cache
        self.files = {}

    def resolve(self, name, including):
        for base in [os.path.dirname(including)] + self.roots:
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        return None  # generated (moc) or missing: the compiler will say

    def run_m(self, name):
        run = subprocess.run(self.compiler_cmd + ['-x', 'c++', '-M', '-'],
                             input=f'#include <{name}>\n', capture_output=True, text=True)
        if run.returncode != 0:
            return []
        text = run.stdout.replace('\\\n', ' ')
        return [os.path.realpath(p) for p in text.split(':', 1)[1].split() if p != '-']

    def ask(self, names):
        """Runs -M for every name not yet in the cache, in parallel."""
        todo = sorted(set(n for n in names if n not in self.cache))
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for name, files in zip(todo, pool.map(self.run_m, todo)):
                self.cache[name] = files

    def system_closure(self, name):
        """The files <name> includes, itself among them, as the compiler resolves them."""
        if name not in self.cache:
            self.ask([name])
        return self.cache[name]

    def qt_includes(self, path, seen=None):
        """Every Qt include in angle brackets of path and of the project files it reaches."""
        if path in self.files:
            return self.files[path]
        if seen is None:
            seen = set()
        if path in seen:
            return set()
        seen.add(path)
        quoted, angled = read_includes(path)
        result = set(n for n in angled if n.startswith('Q'))
        for name in quoted:
            target = self.resolve(name, path)
            if target:
                result |= self.qt_includes(target, seen)
        self.files[path] = result
        return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--input', required=True)
    parser.add_argument('--output', required=True)
    parser.add_argument('--cache', required=True)
    parser.add_argument('--root', action='append', default=[])
    parser.add_argument('compiler', nargs=argparse.REMAINDER,
                        help='the compiler and the flags that find the system headers')
    args = parser.parse_args()
    compiler = [a for a in args.compiler if a != '--']

    cache = {}
    if os.path.isfile(args.cache):
        try:
            with open(args.cache, encoding='utf-8') as f:
                cache = json.load(f)
        except (OSError, ValueError):
            cache = {}
    key = ' '.join(compiler)
    if cache.get('compiler') != key:
        cache = {'compiler': key, 'headers': {}}
    scanner = Scanner([os.path.normpath(r) for r in args.root], compiler, cache['headers'])

    with open(args.input, encoding='utf-8') as f:
        rows = [line.rstrip('\n').split('\t', 1) for line in f if line.strip()]
    rows = [(prefix, os.path.normpath(path)) for prefix, path in rows]
    # The headers most files reach are asked first: one of them settles most files, and the
    # rest are asked only for the files it does not settle.
    counts = collections.Counter()
    for _, path in rows:
        counts.update(scanner.qt_includes(path))
    scanner.ask(set(prefix for prefix, _ in rows) | set(n for n, _ in counts.most_common(8)))

    markers = {}
    uncovered = []
    for prefix, path in rows:
        if prefix not in markers:
            # The real header behind the name (<QString> forwards to qstring.h): a file that
            # reaches it reaches all the prefix holds.
            wanted = prefix.lower() + '.h'
            found = [p for p in scanner.system_closure(prefix) if os.path.basename(p) == wanted]
            if not found:
                sys.exit(f'prefix_cover: {prefix} not found by {compiler[0]}')
            markers[prefix] = found[0]
        marker = markers[prefix]
        names = sorted(scanner.qt_includes(path), key=lambda n: (-counts[n], n))
        if not any(marker in scanner.system_closure(name) for name in names):
            uncovered.append(path)

    with open(args.cache + '.new', 'w', encoding='utf-8') as f:
        json.dump(cache, f)
    os.replace(args.cache + '.new', args.cache)
    text = 'set(QUIB_PCH_UNCOVERED\n' + ''.join(f'  "{p}"\n' for p in uncovered) + ')\n'
    with open(args.output, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
