#!/usr/bin/env python3
"""Checks that every project include points down the layers.

Usage: check_layers.py <source root>

Every `#include "..."` of the sources is a path from the source root naming a file that
exists there ("platform/db/Query.h", never "Query.h"), and it names a file of the same
layer or of a layer the including one may use. Prints one line per fault, naming the file,
the line and the two layers, and exits with 1 when there is any.
"""

import os
import re
import sys

# Each layer and the layers it uses. Using a layer brings what that layer uses, except an
# engine: only a layer that names an engine here may include it, so the module opens its
# database by name whatever engine is registered below it.
USES = {
    "platform/core": [],
    "platform/db": ["platform/core"],
    "platform/db/sqlite": ["platform/db"],
    "platform/db/postgresql": ["platform/db"],
    "platform/checks": [],
    "platform/ui": ["platform/core"],
    "platform/report": ["platform/core"],
    "platform/report/preview": ["platform/report"],
    "platform/net": ["platform/core"],
    "platform/widgets": ["platform/db", "platform/ui"],
    "suite": ["platform/db", "platform/db/sqlite", "platform/db/postgresql"],
    # The C API a host links: a whole suite session, the package routines included.
    "hostapi": ["suite"],
    "extlib/inscricao": ["platform/core"],
    "extlib/sendmail": ["platform/core"],
    # The module, one folder per layer: its core (data module, data routines, shared
    # references) at the bottom, the entry points (exports, load routine, lifecycle) at the
    # top. Only the entry points know the suite: they hand the core its default database.
    "module/core": ["platform/widgets", "platform/report/preview", "platform/checks",
                    "platform/net"],
    "framework": ["module/core"],
    "lookup": ["module/core"],
    "module/error": ["framework", "lookup"],
    "company": ["framework", "lookup"],
    "module/entry": ["module/error", "company", "suite"],
    # tavro-host loads the module by file name and never includes it.
    "host": ["hostapi", "platform/widgets", "platform/report/preview", "platform/net",
             "platform/checks", "platform/db/sqlite", "platform/db/postgresql", "suite"],
}
ENGINES = {"platform/db/sqlite", "platform/db/postgresql"}

# Above every layer: these may include any of them, and one another.
ON_TOP = ["tests", "bench", "fuzz"]

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folders():
    return sorted({name.split("/")[0] for name in USES} | set(ON_TOP))


def is_generated(name):
    """Files that uic, moc and the build write: they are not in the source tree."""
    base = name.rsplit("/", 1)[-1]
    return base.startswith(("ui_", "moc_")) or base.endswith(".moc")


def layer_of(path):
    """The deepest layer folder holding path; None when no layer holds it."""
    best = None
    for name in list(USES) + ON_TOP:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def allowed_layers(layer):
    """The layers `layer` may include besides itself."""
    if layer in ON_TOP:
        return set(USES) | set(ON_TOP)
    allowed = set(USES[layer])
    pending = list(USES[layer])
    while pending:
        for used in USES[pending.pop()]:
            if used not in allowed and used not in ENGINES:
                allowed.add(used)
                pending.append(used)
    return allowed


def check_table():
    faults = []
    for layer, used in USES.items():
        for name in used:
            if name not in USES:
                faults.append(f"table: {layer} uses {name}, which is no layer")
    for layer in USES:
        if layer in allowed_layers(layer):
            faults.append(f"table: {layer} uses itself through a cycle")
    return faults


def source_files(root):
    for top in folders():
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def check_file(root, path):
    faults = []
    layer = layer_of(path)
    if layer is None:
        return [f"{path}: lies in no layer; add its folder to the table"]
    allowed = allowed_layers(layer)
    tops = folders()
    with open(os.path.join(root, path), encoding="utf-8") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{path}:{number}"
            if bracket == "<":
                if name.split("/")[0] in tops:
                    faults.append(f'{where}: project header <{name}> is included as "{name}"')
                continue
            if is_generated(name):
                continue
            if name.split("/")[0] not in tops or not os.path.isfile(os.path.join(root, name)):
                faults.append(f'{where}: "{name}" is not a path from the source root')
                continue
            target = layer_of(name)
            if target is None:
                faults.append(f'{where}: "{name}" lies in no layer')
            elif target != layer and target not in allowed:
                faults.append(f'{where}: {layer} may not include {target} ("{name}")')
    return faults


def check(root):
    faults = check_table()
    for path in source_files(root):
        faults += check_file(root, path)
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
