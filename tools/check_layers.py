#!/usr/bin/env python3
"""Fails on an include that runs up the layers.

Each library may include its own headers and those of the layers it names below; nothing else.
The table is the one place the layering is written down; the CMake targets link the same way.
Tests, benchmarks and tools stand outside the layers and may include anything.

    tools/check_layers.py [--root DIR]   check a source tree (default: this checkout)
    tools/check_layers.py --self-test    check the check: a planted upward include must fail
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

# (layer, folders, layers it may include). A file belongs to the layer of its longest folder.
LAYERS = [
    ("engine", ["engine/core", "engine/time", "engine/tween", "engine/template", "engine/assets",
                "engine/prefs", "engine/math", "engine/physics", "engine/anim", "engine/audio",
                # stand-ins for the platform services (advertising): headless, below the interface
                "engine/services"], []),
    ("engine_ui", ["engine/ui", "engine/render", "engine/input", "engine/camera", "engine/effects"],
     ["engine"]),
    ("engine_sqlite", ["engine/prefs/sqlite"], ["engine"]),
    ("engine_platform", ["engine/platform"], ["engine", "engine_ui"]),
    ("framework", ["framework"], ["engine", "engine_ui"]),
    ("data", ["data"], ["engine", "engine_ui", "framework"]),
    # battle: the battle's vocabulary, scene state that needs no fighter, the coordinator and the
    # battle views. actors: the fighters and the managers that own them (lead, enemy waves, the
    # launcher that drives both), which the fighters call back into.
    ("battle", ["battle"], ["engine", "engine_ui", "framework", "data"]),
    ("actors", ["actors"], ["engine", "engine_ui", "framework", "data", "battle"]),
    # screens: the floor every screen library stands on (item cells and tips, reward lists, the
    # reward record, the result screens, the keys of views opened across libraries, the events the
    # screens share). The screen libraries above it never include each other.
    ("screens", ["screens"], ["engine", "engine_ui", "framework", "data", "battle", "actors"]),
    ("lobby", ["lobby"], ["engine", "engine_ui", "framework", "data", "battle", "actors", "screens"]),
    ("economy", ["economy"], ["engine", "engine_ui", "framework", "data", "battle", "actors", "screens"]),
    ("character", ["character"], ["engine", "engine_ui", "framework", "data", "battle", "actors", "screens"]),
    ("prototype", ["prototype"], ["engine", "engine_ui", "framework", "screens"]),
    # The application's wiring and the game executable: above every library.
    ("app", ["app"], ["engine", "engine_ui", "engine_sqlite", "engine_platform", "framework", "data",
                      "battle", "actors", "screens", "lobby", "economy", "character", "prototype"]),
]

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """The layer of a path relative to the root, or None outside the layers."""
    best = None
    for name, folders, _ in LAYERS:
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (name, folder)
    return best[0] if best else None


def allowed(layer):
    for name, _, below in LAYERS:
        if name == layer:
            return set(below) | {name}
    return set()


def check(root):
    """Answers the problems of the tree as 'file:line: message' lines."""
    problems = []
    for top in sorted({folder.split("/")[0] for _, folders, _ in LAYERS for folder in folders}):
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for filename in sorted(filenames):
                if not filename.endswith(SOURCE_EXTENSIONS):
                    continue
                full = os.path.join(dirpath, filename)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                layer = layer_of(rel)
                if layer is None:
                    continue
                ok = allowed(layer)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        target_layer = layer_of(target)
                        if target_layer is not None and target_layer not in ok:
                            problems.append(f"{rel}:{number}: {layer} may not include \"{target}\" "
                                            f"({target_layer} is not below it)")
    return problems


def self_test():
    """A copy of this tree passes; the same copy with one upward include fails, naming it."""
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for top in ("engine", "framework", "data", "screens", "lobby", "economy", "app"):
            src = os.path.join(here, top)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(tmp, top),
                                ignore=lambda d, names: [n for n in names
                                                         if os.path.isfile(os.path.join(d, n))
                                                         and not n.endswith(SOURCE_EXTENSIONS)])
        clean = check(tmp)
        if clean:
            failures.append("the unchanged tree has problems:\n  " + "\n  ".join(clean))
        cases = [
            # (file to plant in, include, must be reported)
            ("framework/Manager/Planted.cpp", "app/Launch/UIRoot.h", True),
            ("engine/core/Planted.cpp", "engine/ui/Canvas.h", True),
            ("engine/ui/Planted.cpp", "engine/platform/SdlBackend.h", True),
            ("data/Planted.cpp", "battle/Manager/GameModule.h", True),
            ("engine/prefs/Planted.cpp", "engine/prefs/sqlite/SqlitePreferenceStore.h", True),
            ("app/Planted.cpp", "data/DataSource/LobbyDS.h", False),
            ("data/Planted.cpp", "framework/Manager/EventManager.h", False),
            # The screen libraries stand on the floor and never on each other.
            ("lobby/Planted.cpp", "screens/Items/ItemIcon.h", False),
            ("lobby/Planted.cpp", "economy/Views/MoveEffect.h", True),
            ("economy/Planted.cpp", "lobby/Views/WarView.h", True),
            ("screens/Planted.cpp", "lobby/Views/WarView.h", True),
        ]
        for where, include, reported in cases:
            planted = os.path.join(tmp, where)
            with open(planted, "w", encoding="utf-8") as f:
                f.write(f'// planted\n#include <vector>\n#include "{include}"\n')
            found = [p for p in check(tmp) if p.startswith(where + ":3:")]
            if bool(found) != reported:
                failures.append(f"{where} including {include}: expected "
                                f"{'a problem' if reported else 'none'}, got {found or 'none'}")
            os.remove(planted)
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
