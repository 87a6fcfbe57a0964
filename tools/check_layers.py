#!/usr/bin/env python3
"""Fails on an include or a link that runs up the layers.

Each target may include its own headers and those of the targets its row names below it; nothing
else. The table below is the one place the layering is written down, and the check holds the CMake
files to it:
  - every include form counts: quoted, angle-bracket when the path lies inside the tree, and
    relative paths, resolved against the including file; headers, sources, .inl and .ipp files;
  - every folder holding sources is listed (in a row, or among the folders outside the layers);
  - the folders of one row (the engine's) never include each other in a cycle;
  - each target's link line names only targets its row may include, and links (directly or through
    what it links) every target whose headers its code includes;
  - every source file of a row is built by a target of that row.
Tests, benchmarks, fuzz targets and tools stand outside the layers and may include anything.

    tools/check_layers.py [--root DIR]   check a source tree (default: this checkout)
    tools/check_layers.py --self-test    check the check: each planted fault must be reported
"""
import argparse
import os
import posixpath
import re
import shutil
import sys
import tempfile

ENGINE_FOLDERS = ["engine/core", "engine/time", "engine/tween", "engine/template", "engine/assets",
                  "engine/prefs", "engine/math", "engine/physics", "engine/nav", "engine/anim", "engine/audio"]
ENGINE_UI_FOLDERS = ["engine/ui", "engine/render", "engine/input", "engine/camera", "engine/effects"]
WINDOW_FILES = ["engine/platform/SdlBackend.h", "engine/platform/SdlBackend.cpp",
                "engine/platform/SdlAudio.h", "engine/platform/SdlAudio.cpp"]
BASE = ["engine", "engine_ui", "framework", "data", "battle", "actors"]

# (row, folders or files, rows it may include). A file belongs to the row of its longest entry.
# A row is built by one target of its name, except "app" (the application library and the game).
LAYERS = [
    ("engine", ENGINE_FOLDERS, []),
    ("engine_ui", ENGINE_UI_FOLDERS, ["engine"]),
    # Stand-ins for the platform services (advertising, usage statistics): headless.
    ("engine_services", ["engine/services"], ["engine"]),
    ("engine_sqlite", ["engine/prefs/sqlite"], ["engine"]),
    # The SDL window module, loaded by the frame loop's runner when a window is wanted.
    ("engine_window", WINDOW_FILES, ["engine", "engine_ui"]),
    ("engine_platform", ["engine/platform"], ["engine", "engine_ui", "engine_window"]),
    ("framework", ["framework"], ["engine", "engine_ui", "engine_services"]),
    ("data", ["data"], ["engine", "engine_ui", "engine_services", "framework"]),
    # battle: the battle's vocabulary, scene state that needs no fighter, the coordinator and the
    # battle views. actors: the fighters and the managers that own them (lead, enemy waves, the
    # launcher that drives both), which the fighters call back into.
    ("battle", ["battle"], ["engine", "engine_ui", "engine_services", "framework", "data"]),
    ("actors", ["actors"], ["engine", "engine_ui", "engine_services", "framework", "data", "battle"]),
    # screens: the floor every screen library stands on (item cells and tips, reward lists, the
    # reward record, the result screens, the keys of views opened across libraries, the events the
    # screens share). The screen libraries above it never include each other.
    ("screens", ["screens"], ["engine_services"] + BASE),
    ("lobby", ["lobby"], ["engine_services", "screens"] + BASE),
    ("economy", ["economy"], ["engine_services", "screens"] + BASE),
    ("character", ["character"], ["engine_services", "screens"] + BASE),
    # The map prototype: its own actor generation on the unit statistics, the battle's markers,
    # joystick view and damage numbers; nothing of the screens.
    ("prototype", ["prototype"], BASE),
    # The application's wiring and the game executable: above every library.
    ("app", ["app"], ["engine_services", "engine_sqlite", "engine_platform", "screens", "lobby", "economy",
                      "character", "prototype"] + BASE),
]

# Folders outside the layers: they may include anything, and no layer may include them.
OUTSIDE = ["tests", "bench", "fuzz", "tools"]
# Rows whose targets take the engine's symbols from the program that loads them, so they link none.
HOSTED = {"engine_window"}

SOURCE_EXTENSIONS = (".h", ".hh", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp")
# What CMake builds of a folder (game_library globs these two).
GLOBBED_EXTENSIONS = (".cpp", ".h")
COMPILED_EXTENSIONS = (".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def row_of(path):
    """The row of a path relative to the root, or None outside the layers."""
    best = None
    for name, entries, _ in LAYERS:
        for entry in entries:
            if path == entry or path.startswith(entry + "/"):
                if best is None or len(entry) > len(best[1]):
                    best = (name, entry)
    return best


def allowed(row):
    for name, _, below in LAYERS:
        if name == row:
            return set(below) | {name}
    return set()


def outside(path):
    return any(path == o or path.startswith(o + "/") for o in OUTSIDE)


def is_build_tree(full):
    return os.path.exists(os.path.join(full, "CMakeCache.txt"))


def source_files(root):
    """Every source file of the tree (relative paths), build trees and hidden folders left out."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not is_build_tree(os.path.join(dirpath, d)))
        for filename in sorted(filenames):
            if filename.endswith(SOURCE_EXTENSIONS):
                found.append(os.path.relpath(os.path.join(dirpath, filename), root).replace(os.sep, "/"))
    return found


def resolve(root, including, form, target):
    """The tree path an include names, or None when it names something outside the tree."""
    if form == '"':
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(including), target))
        if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
            return beside
    path = posixpath.normpath(target)
    if path.startswith("../") or path.startswith("/"):
        return None
    if os.path.isfile(os.path.join(root, path)):
        return path
    # A quoted path that names a layer's folder counts even when the file is missing.
    if form == '"' and (row_of(path) or outside(path)):
        return path
    return None


def includes_of(root, rel):
    """(line number, written target, tree path) of every include of a file that lies in the tree."""
    found = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            path = resolve(root, rel, m.group(1), m.group(2))
            if path is not None:
                found.append((number, m.group(2), path))
    return found


# ---- the CMake files ----

def cmake_commands(text):
    """(command, [arguments]) of a CMake file; comments dropped, quotes kept as one argument."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(((?:[^()]|\([^()]*\))*)\)", text):
        args = re.findall(r'"[^"]*"|[^\s"]+', m.group(2))
        yield m.group(1).lower(), [a.strip('"') for a in args]


def helper_links(root):
    """Our CMake functions that link their first argument: name -> the libraries they link it to."""
    helpers = {}
    cmake_dir = os.path.join(root, "cmake")
    if not os.path.isdir(cmake_dir):
        return helpers
    for name in sorted(os.listdir(cmake_dir)):
        if not name.endswith(".cmake"):
            continue
        with open(os.path.join(cmake_dir, name), encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(r"function\s*\(\s*(\w+)\s+(\w+)[^)]*\)(.*?)endfunction", text, re.S):
            fn, param, body = m.group(1), m.group(2), m.group(3)
            for cmd, args in cmake_commands(body):
                if cmd == "target_link_libraries" and args and args[0] == "${" + param + "}":
                    helpers.setdefault(fn.lower(), []).extend(a for a in args[1:] if not keyword(a))
    return helpers


def keyword(arg):
    return arg in ("PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "MODULE", "OBJECT") or "$" in arg


def globbed(root, folder, recursive):
    found = []
    base = os.path.join(root, folder)
    if not os.path.isdir(base):
        return found
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames[:] = sorted(d for d in dirnames if recursive and not d.startswith("."))
        for filename in sorted(filenames):
            if filename.endswith(GLOBBED_EXTENSIONS):
                found.append(os.path.relpath(os.path.join(dirpath, filename), root).replace(os.sep, "/"))
    return found


def cmake_targets(root, problems):
    """Our targets: name -> {"file": CMakeLists, "sources": [...], "links": [...]}."""
    helpers = helper_links(root)
    targets = {}
    for rel in source_dirs_with_cmake(root):
        where = posixpath.dirname(rel)
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = f.read()
        for cmd, args in cmake_commands(text):
            if not args:
                continue
            name = args[0]
            if cmd == "game_library":
                parts, key = {"DEPS": [], "FOLDERS": [], "EXCLUDE": []}, None
                for a in args[1:]:
                    if a in parts:
                        key = a
                    elif key:
                        parts[key].append(a)
                if parts["FOLDERS"]:
                    srcs = [s for f in parts["FOLDERS"] for s in globbed(root, posixpath.normpath(posixpath.join(where, f)), False)]
                else:
                    srcs = globbed(root, where, True)
                srcs = [s for s in srcs if posixpath.basename(s) not in parts["EXCLUDE"]]
                targets[name] = {"file": rel, "sources": srcs, "links": [d for d in parts["DEPS"] if not keyword(d)]}
            elif cmd in ("add_library", "add_executable"):
                srcs = [posixpath.normpath(posixpath.join(where, a)) for a in args[1:]
                        if not keyword(a) and a.endswith(SOURCE_EXTENSIONS)]
                targets[name] = {"file": rel, "sources": srcs, "links": []}
            elif cmd in ("target_link_libraries", "add_dependencies") and name in targets:
                # A dependency without a link (a module loaded at run time) is held to the table too.
                targets[name]["links"].extend(a for a in args[1:] if not keyword(a))
            elif cmd in helpers and name in targets:
                targets[name]["links"].extend(helpers[cmd])
    for name, t in targets.items():
        rows = sorted({row_of(s)[0] for s in t["sources"] if row_of(s)})
        if len(rows) > 1:
            problems.append(f"{t['file']}: target {name} builds files of the rows {', '.join(rows)}")
        t["row"] = rows[0] if rows else None
    return targets


def source_dirs_with_cmake(root):
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not is_build_tree(os.path.join(dirpath, d))
                             and not outside(posixpath.normpath(posixpath.join(rel_dir, d))))
        if "CMakeLists.txt" in filenames and rel_dir != ".":
            found.append(posixpath.join(rel_dir, "CMakeLists.txt"))
    return found


# ---- the checks ----

def folder_cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan), each as a sorted list."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    nodes = sorted(set(edges) | {b for bs in edges.values() for b in bs})

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in nodes:
        if v not in index:
            visit(v)
    return groups


def table_problems():
    problems = []
    names = [name for name, _, _ in LAYERS]
    for name, _, below in LAYERS:
        for b in below:
            if b not in names:
                problems.append(f"table: {name} names an unknown row {b}")
    graph = {name: set(below) for name, _, below in LAYERS}
    for group in folder_cycles(graph):
        problems.append(f"table: the rows {', '.join(group)} may include each other")
    return problems


def check(root):
    """Answers the problems of the tree as 'file:line: message' lines."""
    problems = table_problems()
    files = source_files(root)

    unlisted = sorted({posixpath.dirname(f) or "." for f in files if not row_of(f) and not outside(f)})
    for folder in unlisted:
        problems.append(f"{folder}: a source folder the layer table does not list")

    # Includes: each must run to the file's own row or one it may include; engine folders' edges.
    folder_edges, edge_example = {}, {}
    included_rows = {}
    for rel in files:
        own = row_of(rel)
        if not own:
            continue
        ok = allowed(own[0])
        for number, written, path in includes_of(root, rel):
            if outside(path):
                problems.append(f"{rel}:{number}: {own[0]} may not include \"{written}\" (outside the layers)")
                continue
            target = row_of(path)
            if not target:
                continue
            included_rows.setdefault(rel, set()).add(target[0])
            if target[0] not in ok:
                problems.append(f"{rel}:{number}: {own[0]} may not include \"{written}\" "
                                f"({target[0]} is not below it)")
            # Between rows the table keeps the order; inside a row its folders must keep one too.
            if target[0] == own[0] and target[1] != own[1]:
                folder_edges.setdefault(own[1], set()).add(target[1])
                edge_example.setdefault((own[1], target[1]), f"{rel}:{number}")
    for group in folder_cycles(folder_edges):
        inside = set(group)
        shown = [f"{a} -> {b} ({edge_example[(a, b)]})" for a in group for b in sorted(folder_edges.get(a, ()))
                 if b in inside]
        problems.append("folders include each other in a cycle: " + "; ".join(shown))

    # The CMake files: the link lines against the table, the includes against the link lines.
    targets = cmake_targets(root, problems)
    by_row = {}
    for name, t in targets.items():
        if t["row"]:
            by_row.setdefault(t["row"], []).append(name)
    built = {s for t in targets.values() for s in t["sources"]}
    for rel in files:
        if rel.endswith(COMPILED_EXTENSIONS) and row_of(rel) and rel not in built:
            problems.append(f"{rel}: no target builds it")

    def closure(name, seen=None):
        seen = set() if seen is None else seen
        for lib in targets[name]["links"]:
            if lib in targets and lib not in seen:
                seen.add(lib)
                closure(lib, seen)
        return seen

    for name in sorted(targets):
        t = targets[name]
        if not t["row"]:
            continue
        ok = allowed(t["row"])
        for lib in t["links"]:
            if lib in targets and targets[lib]["row"] and targets[lib]["row"] not in ok:
                problems.append(f"{t['file']}: {name} links {lib}, but {t['row']} may not include "
                                f"{targets[lib]['row']}")
        if t["row"] in HOSTED:
            continue
        linked_rows = {targets[lib]["row"] for lib in closure(name)} | {t["row"]}
        needed = set().union(*(included_rows.get(s, set()) for s in t["sources"]))
        for row in sorted(needed - linked_rows):
            if row in by_row:
                problems.append(f"{t['file']}: {name} includes headers of {row} but does not link "
                                f"{' or '.join(sorted(by_row[row]))}")
    return problems


# ---- the self-test ----

def copy_tree(here, tmp):
    """The layers' sources and CMake files, without build trees and the folders outside the layers."""
    for dirpath, dirnames, filenames in os.walk(here):
        rel_dir = os.path.relpath(dirpath, here)
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and not is_build_tree(os.path.join(dirpath, d))
                       and d != "assets" and not outside(posixpath.normpath(posixpath.join(rel_dir, d)))]
        for filename in filenames:
            if filename.endswith(SOURCE_EXTENSIONS) or filename in ("CMakeLists.txt",) or filename.endswith(".cmake"):
                dest = os.path.join(tmp, rel_dir)
                os.makedirs(dest, exist_ok=True)
                shutil.copy(os.path.join(dirpath, filename), os.path.join(dest, filename))


def self_test():
    """A copy of this tree passes; the same copy with one planted fault fails, naming it."""
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        copy_tree(here, tmp)
        clean = check(tmp)
        if clean:
            failures.append("the unchanged tree has problems:\n  " + "\n  ".join(clean))
        # (file to plant, its include line, text the report must hold, or None when none is due)
        cases = [
            ("framework/Manager/Planted.cpp", '#include "app/Launch/UIRoot.h"', "framework/Manager/Planted.cpp:3:"),
            ("data/Planted.cpp", "#include <battle/Events.h>", "data/Planted.cpp:3:"),
            ("battle/Views/Planted.cpp", '#include "../../lobby/Install.h"', "battle/Views/Planted.cpp:3:"),
            ("engine/core/Planted.inl", '#include "engine/ui/Canvas.h"', "engine/core/Planted.inl:3:"),
            ("engine/tween/Planted.ipp", '#  include "../render/Camera.h"', "engine/tween/Planted.ipp:3:"),
            ("dungeon/Planted.cpp", "#include <vector>", "dungeon: a source folder"),
            ("engine/net/Planted.h", '#include "engine/core/Log.h"', "engine/net: a source folder"),
            ("economy/Planted.cpp", '#include "lobby/Install.h"', "economy/Planted.cpp:3:"),
            ("lobby/Planted.cpp", '#include "economy/Install.h"', "lobby/Planted.cpp:3:"),
            ("engine/core/Planted.cpp", '#include "engine/services/AdvertisingService.h"', "engine/core/Planted.cpp:3:"),
            ("engine/core/Planted.h", '#include "engine/prefs/sqlite/SqlitePreferenceStore.h"', "engine/core/Planted.h:3:"),
            ("engine/ui/Planted.cpp", '#include "engine/platform/Platform.h"', "engine/ui/Planted.cpp:3:"),
            ("actors/Planted.cpp", '#include "tests/kit/TestKit.h"', "actors/Planted.cpp:3:"),
            # Both folders are the engine's, but core already includes time.
            ("engine/time/Planted.cpp", '#include "engine/core/Engine.h"', "engine/time -> engine/core"),
            # Allowed by the table, yet the lobby's link line does not name the actors.
            ("lobby/Planted.h", '#include "actors/Install.h"', "lobby includes headers of actors but does not link"),
            ("app/Planted.cpp", '#include "data/DataSource/LobbyDS.h"', None),
            ("data/Planted.cpp", '#include "framework/Manager/EventManager.h"', None),
            ("lobby/Views/Planted.cpp", '#include "../../battle/Events.h"', None),
            ("lobby/Planted.cpp", "#include <string>", None),
            # The screen libraries stand on the floor and never on each other.
            ("lobby/Planted.cpp", '#include "screens/Items/ItemIcon.h"', None),
            ("lobby/Planted.cpp", '#include "economy/Views/MoveEffect.h"', "lobby/Planted.cpp:3:"),
            ("economy/Planted.cpp", '#include "lobby/Views/WarView.h"', "economy/Planted.cpp:3:"),
            ("screens/Planted.cpp", '#include "lobby/Views/WarView.h"', "screens/Planted.cpp:3:"),
            ("engine/ui/Planted.cpp", '#include "engine/platform/SdlBackend.h"', "engine/ui/Planted.cpp:3:"),
            ("engine/prefs/Planted.cpp", '#include "engine/prefs/sqlite/SqlitePreferenceStore.h"',
             "engine/prefs/Planted.cpp:3:"),
        ]
        for where, include, expected in cases:
            planted = os.path.join(tmp, where)
            made_dir = not os.path.isdir(os.path.dirname(planted))
            os.makedirs(os.path.dirname(planted), exist_ok=True)
            with open(planted, "w", encoding="utf-8") as f:
                f.write(f"// planted\n#include <vector>\n{include}\n")
            found = check(tmp)
            if os.environ.get("CHECK_LAYERS_VERBOSE"):
                print(where, "->", found)
            hit = [p for p in found if expected and expected in p]
            if expected and not hit:
                failures.append(f"{where} with {include}: expected a problem with \"{expected}\", got "
                                f"{found or 'none'}")
            if not expected and found:
                failures.append(f"{where} with {include}: expected none, got {found}")
            os.remove(planted)
            if made_dir:
                os.rmdir(os.path.dirname(planted))
        # The link lines: a link the table forbids, and a header the link line does not cover.
        link_cases = [
            ("data/CMakeLists.txt", "target_link_libraries(data PRIVATE battle)\n", "data links battle"),
            ("engine/CMakeLists.txt", "target_link_libraries(engine PUBLIC engine_services)\n",
             "engine links engine_services"),
        ]
        for where, line, expected in link_cases:
            path = os.path.join(tmp, where)
            with open(path, encoding="utf-8") as f:
                kept = f.read()
            with open(path, "a", encoding="utf-8") as f:
                f.write(line)
            found = check(tmp)
            if not any(expected in p for p in found):
                failures.append(f"{where} with {line.strip()}: expected \"{expected}\", got {found or 'none'}")
            with open(path, "w", encoding="utf-8") as f:
                f.write(kept)
    for f in failures:
        print("self-test:", f)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    problems = check(args.root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
