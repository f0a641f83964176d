#!/usr/bin/env python3
"""The include wall and the layers.

The wall: only the engine sees SDL, Box2D, curl and nlohmann/json, and only the engine's own
sources see its private headers (src, tests, bench and tools are all checked).
The layers: every folder of src/ has a place in LAYERS; a file includes only its own folder and
folders below it. tests/ and bench/ are not layers and may include anything from src/.

  check_include_wall.py ROOT          lists every include that crosses the wall or goes up a layer,
                                      every folder of src/ missing from LAYERS and every include
                                      loop between folders; exit 1 on any
  check_include_wall.py --self-test   plants one crossing of each kind and expects each found
"""
import os
import pathlib
import re
import sys
import tempfile

# Engine modules, bottom to top. Reordering the engine is an edit of this one list.
ENGINE_MODULES = ["time", "core", "files", "prefs", "web", "data", "physics", "scene", "render", "audio", "input",
                  "ui", "animation", "assets", "platform", "automation", "net"]
# The game's floors, bottom to top; a floor's sub-folders belong to the floor.
GAME_FLOORS = ["state", "fight", "show", "flow", "dev"]
# Every folder of src/, bottom to top: the whole engine sits below the game, the app on top. Files at
# the engine's root (its list of component types) sit above all of its modules.
LAYERS = [f"src/engine/{m}" for m in ENGINE_MODULES] + ["src/engine"] + [f"src/game/{f}" for f in GAME_FLOORS] + \
    ["src/app"]
RANK = {folder: rank for rank, folder in enumerate(LAYERS)}

THIRD_PARTY = re.compile(r'^\s*#\s*include\s*[<"](SDL[^>"]*|box2d/[^>"]*|curl/[^>"]*|nlohmann/[^>"]*|enet/[^>"]*)[>"]')
ENGINE_HEADER = re.compile(r'^\s*#\s*include\s*"(engine/[^"]+)"')
# A project header: quoted, or in angle brackets when it names one of src/'s top folders.
PROJECT_HEADER = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<((?:engine|game|app)/[^>]+)>)')

# Engine headers only the engine's sources may include: the backends' and the physics world's.
PRIVATE_HEADER = re.compile(r'(_internal\.h|/sdl_[^/]+\.h|/internal/[^/]+\.h)$')

# Where a third-party header may appear outside the engine's sources, and why.
ALLOWED_THIRD_PARTY = {
    "tests/engine/input/": "SDL",          # the SDL adapters' tests build SDL events
    "tests/integration/": "nlohmann/",     # they read the game's JSON report as any outside tool would
    "bench/": "box2d/",                    # the physics benchmark times raw Box2D beside the engine
}


def sources(root, folders=("src", "tests", "bench", "tools")):
    for folder in folders:
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in (".h", ".hpp", ".cpp", ".cc") and path.is_file():
                    yield path


def lines_of(path):
    return enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1)


def is_engine_public_header(rel):
    return rel.startswith("src/engine/") and rel.endswith(".h") and not PRIVATE_HEADER.search(rel)


def crossings(root):
    found = []
    for path in sources(root):
        rel = path.relative_to(root).as_posix()
        in_engine_sources = rel.startswith("src/engine/") and not is_engine_public_header(rel)
        for number, line in lines_of(path):
            m = THIRD_PARTY.match(line)
            if m and not in_engine_sources:
                if rel.startswith("src/engine/") and m.group(1) == "nlohmann/json_fwd.hpp":
                    continue  # forward declarations only: the data module's public types name json
                allowed = next((lib for where, lib in ALLOWED_THIRD_PARTY.items() if rel.startswith(where)), None)
                if allowed is None or not m.group(1).startswith(allowed):
                    found.append(f"{rel}:{number}: includes <{m.group(1)}> outside the engine's sources")
            m = ENGINE_HEADER.match(line)
            if m and PRIVATE_HEADER.search(m.group(1)) and not rel.startswith("src/engine/") \
                    and not rel.startswith("tests/engine/"):
                found.append(f"{rel}:{number}: includes the engine's private header {m.group(1)}")
    return found


def folder_of(rel):
    """The layer folder of a path under src/: src/engine/<module>, src/game/<floor>, src/app, or for a
    path outside those the folder that would need a place in LAYERS."""
    parts = rel.split("/")[:-1]
    if parts[:2] == ["src", "engine"] or parts[:2] == ["src", "game"]:
        return "/".join(parts[:3])
    return "/".join(parts[:2])


def included_path(rel, header):
    """Where under src/ a quoted include points, or None for one outside src/. A bare or ./.. name is
    looked up beside the includer, as the compiler does first; anything else from src/, the include path."""
    if "/" not in header or header.startswith("."):
        target = os.path.normpath(os.path.join(os.path.dirname(rel), header)).replace(os.sep, "/")
    else:
        target = "src/" + header
    return target if target.startswith("src/") else None


def find_loop(edges, members):
    """One cycle through the strongly connected folders `members`, as a list of folders."""
    start = min(members)
    path, seen = [start], {start}

    def walk(node):
        for nxt in sorted(edges.get(node, ())):
            if nxt == start and len(path) > 1:
                return True
            if nxt in members and nxt not in seen:
                seen.add(nxt)
                path.append(nxt)
                if walk(nxt):
                    return True
                path.pop()
        return False

    walk(start)
    return path


def strongly_connected(edges):
    """Tarjan's groups of folders that reach each other, largest loops first."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            groups.append(group)

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return [g for g in groups if len(g) > 1]


def layer_breaks(root):
    """Upward includes, folders missing from LAYERS and include loops between folders of src/."""
    found, unknown = [], {}
    edges, example = {}, {}
    for path in sources(root, ("src",)):
        rel = path.relative_to(root).as_posix()
        own = folder_of(rel)
        if own not in RANK:
            unknown.setdefault(own, rel)
        for number, line in lines_of(path):
            m = PROJECT_HEADER.match(line)
            if not m:
                continue
            header = m.group(1) or m.group(2)
            target = included_path(rel, header)
            if target is None:
                continue
            theirs = folder_of(target)
            if theirs == own:
                continue
            edges.setdefault(own, set()).add(theirs)
            example.setdefault((own, theirs), f"{rel}:{number}")
            if theirs not in RANK:
                unknown.setdefault(theirs, f"{rel}:{number}")
            elif own in RANK and RANK[theirs] > RANK[own]:
                found.append(f"{rel}:{number}: includes {header} from {theirs}, which is above {own}")
    for folder, where in sorted(unknown.items()):
        found.append(UNPLACED.format(folder, where))
    for group in strongly_connected(edges):
        loop = find_loop(edges, group)
        steps = " -> ".join(loop + [loop[0]])
        where = ", ".join(example[(a, b)] for a, b in zip(loop, loop[1:] + loop[:1]))
        knot = "" if len(group) == len(loop) else \
            f"; it is one of the loops among {len(group)} folders that all reach each other: {', '.join(sorted(group))}"
        found.append(f"include loop between folders: {steps} (via {where}); "
                     f"these folders cannot be ordered until one of those includes goes{knot}")
    return found


UNPLACED = "{}: a folder the layer table does not place (first seen at {}); give it a place in LAYERS in " \
           "tools/check_include_wall.py"


def self_test():
    # Each case: the tree, and every line it must cause (nothing else may be reported).
    # The cases are separate trees so a planted upward include and an allowed downward one do not
    # make an include loop by accident.
    wall = {
        "src/game/fight/planted.cpp": '#include <box2d/box2d.h>\n',
        "src/game/flow/planted.h": '#include <SDL.h>\n',
        "src/engine/core/planted_public.h": '#include <curl/curl.h>\n',
        "tests/game/planted_test.cpp": '#include <nlohmann/json.hpp>\n',
        "src/game/fight/planted_private.cpp": '#include "engine/physics/physics_world_internal.h"\n',
        "src/engine/physics/physics_world.cpp": '#include <box2d/box2d.h>\n'
                                                '#include "engine/physics/physics_world_internal.h"\n',
        "src/engine/physics/physics_world_internal.h": '#include <box2d/box2d.h>\n',
        "tests/integration/report_test.cpp": '#include <nlohmann/json.hpp>\n',
        "src/game/fight/fine.cpp": '#include "engine/physics/rigidbody2d.h"\n',
    }
    wall_expected = [
        "src/game/fight/planted.cpp:1: includes <box2d/box2d.h> outside the engine's sources",
        "src/game/flow/planted.h:1: includes <SDL.h> outside the engine's sources",
        "src/engine/core/planted_public.h:1: includes <curl/curl.h> outside the engine's sources",
        "tests/game/planted_test.cpp:1: includes <nlohmann/json.hpp> outside the engine's sources",
        "src/game/fight/planted_private.cpp:1: includes the engine's private header "
        "engine/physics/physics_world_internal.h",
    ]
    upward = {
        # Up the game's floors, one floor and several, quoted and in angle brackets.
        "src/game/fight/planted_up.cpp": '// a fighter telling the HUD\n#include "game/show/hud.h"\n',
        "src/game/state/planted_up.h": '#include <game/dev/autoplay.h>\n',
        # A game floor reaching the app; an engine module a higher one; the engine the game.
        "src/game/dev/planted_app.cpp": '#include "app/run_report.h"\n',
        "src/engine/core/planted_up.cpp": '#include "engine/render/sprite.h"\n',
        "src/engine/automation/planted_game.h": '#include "game/state/session.h"\n',
        # Folders LAYERS does not know: a new top folder, a new engine module, one only included.
        "src/misc/planted.cpp": '#include "engine/core/log.h"\n',
        "src/engine/telepathy/planted.h": '\n',
        "src/app/planted_unknown.cpp": '#include "game/extra/thing.h"\n',
    }
    upward_expected = [
        "src/game/fight/planted_up.cpp:2: includes game/show/hud.h from src/game/show, which is above src/game/fight",
        "src/game/state/planted_up.h:1: includes game/dev/autoplay.h from src/game/dev, which is above src/game/state",
        "src/game/dev/planted_app.cpp:1: includes app/run_report.h from src/app, which is above src/game/dev",
        "src/engine/core/planted_up.cpp:1: includes engine/render/sprite.h from src/engine/render, "
        "which is above src/engine/core",
        "src/engine/automation/planted_game.h:1: includes game/state/session.h from src/game/state, "
        "which is above src/engine/automation",
        UNPLACED.format("src/misc", "src/misc/planted.cpp"),
        UNPLACED.format("src/engine/telepathy", "src/engine/telepathy/planted.h"),
        UNPLACED.format("src/game/extra", "src/app/planted_unknown.cpp:1"),
    ]
    # Show and flow include each other (flow -> show is allowed, show -> flow goes up); fight and
    # show too, so the three folders make one knot of two loops, reported once.
    loop = {
        "src/game/show/planted_loop.cpp": '#include "game/flow/match.h"\n',
        "src/game/flow/planted_loop.cpp": '#include "game/show/camera.h"\n',
        "src/game/fight/planted_loop.cpp": '#include "game/show/hud.h"\n',
        "src/game/show/fine.cpp": '#include "game/fight/fighter.h"\n',
    }
    loop_expected = [
        "src/game/show/planted_loop.cpp:1: includes game/flow/match.h from src/game/flow, which is above src/game/show",
        "src/game/fight/planted_loop.cpp:1: includes game/show/hud.h from src/game/show, which is above src/game/fight",
        "include loop between folders: src/game/fight -> src/game/show -> src/game/fight "
        "(via src/game/fight/planted_loop.cpp:1, src/game/show/fine.cpp:1); "
        "these folders cannot be ordered until one of those includes goes; it is one of the loops among 3 folders "
        "that all reach each other: src/game/fight, src/game/flow, src/game/show",
    ]
    two_folders = {
        "src/engine/core/planted_loop.cpp": '#include "engine/ui/canvas.h"\n',
        "src/engine/ui/fine.cpp": '#include "engine/core/log.h"\n',
    }
    two_folders_expected = [
        "src/engine/core/planted_loop.cpp:1: includes engine/ui/canvas.h from src/engine/ui, "
        "which is above src/engine/core",
        "include loop between folders: src/engine/core -> src/engine/ui -> src/engine/core "
        "(via src/engine/core/planted_loop.cpp:1, src/engine/ui/fine.cpp:1); "
        "these folders cannot be ordered until one of those includes goes",
    ]
    # Down the floors and the engine's modules, a floor's sub-folder, bare and ../ names beside the
    # includer; tests/ and bench/ are not layers and may include any folder.
    downward = {
        "src/app/fine.cpp": '#include "game/dev/autoplay.h"\n#include "game/state/session.h"\n'
                            '#include "engine/web/http.h"\n#include "run_report.h"\n',
        "src/game/dev/fine.h": '#include <game/flow/match.h>\n#include <vector>\n'
                               '#include "engine/automation/script.h"\n',
        "src/game/flow/menus/fine.cpp": '#include "game/flow/match.h"\n#include "fine.h"\n#include "../economy.h"\n'
                                        '#include "game/show/hud.h"\n',
        "src/game/show/fine.cpp": '#include "game/fight/fighter.h"\n#include "engine/audio/clip.h"\n',
        "src/game/fight/fine.cpp": '#include "game/state/session.h"\n#include "engine/physics/rigidbody2d.h"\n',
        "src/game/state/fine.h": '#include "engine/time/clock.h"\n',
        "src/engine/render/fine.cpp": '#include "engine/core/log.h"\n#include "engine/time/clock.h"\n'
                                      '#include "sprite.h"\n',
        "src/engine/automation/fine.cpp": '#include "engine/web/http.h"\n#include "engine/input/keys.h"\n',
        "src/engine/core/fine.cpp": '#include "engine/time/clock.h"\n',
        "tests/app/fine_test.cpp": '#include "app/run_report.h"\n#include "game/dev/autoplay.h"\n#include "misc/x.h"\n',
        "bench/fine.cpp": '#include "app/game_app.h"\n#include "engine/core/log.h"\n',
    }
    failures = 0
    for name, files, expected in (("wall", wall, wall_expected), ("upward", upward, upward_expected),
                                  ("loop", loop, loop_expected),
                                  ("two-folder loop", two_folders, two_folders_expected), ("downward", downward, [])):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for rel, text in files.items():
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text)
            found = crossings(root) + layer_breaks(root)
        for line in expected:
            if line not in found:
                failures += 1
                print(f"self-test {name}: expected, not reported: {line}")
        for line in found:
            if line not in expected:
                failures += 1
                print(f"self-test {name}: reported, not expected: {line}")
    if not failures:
        print("self-test: every planted crossing found, nothing else reported")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(argv[1])
    wall, layers = crossings(root), layer_breaks(root)
    for line in wall + layers:
        print(line)
    print(f"include wall: {len(wall)} crossing(s); layers: {len(layers)} break(s)")
    return 1 if wall or layers else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
