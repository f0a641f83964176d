#!/usr/bin/env python3
"""The include wall: only the engine sees SDL, Box2D, curl and nlohmann/json, and only the
engine's own sources see its private headers.

  check_include_wall.py ROOT      lists every include that crosses the wall; exit 1 on any
  check_include_wall.py --self-test   plants one crossing of each kind and expects each found
"""
import pathlib
import re
import sys
import tempfile

THIRD_PARTY = re.compile(r'^\s*#\s*include\s*[<"](SDL[^>"]*|box2d/[^>"]*|curl/[^>"]*|nlohmann/[^>"]*)[>"]')
ENGINE_HEADER = re.compile(r'^\s*#\s*include\s*"(engine/[^"]+)"')

# Engine headers only the engine's sources may include: the backends' and the physics world's.
PRIVATE_HEADER = re.compile(r'(_internal\.h|/sdl_[^/]+\.h|/internal/[^/]+\.h)$')

# Where a third-party header may appear outside the engine's sources, and why.
ALLOWED_THIRD_PARTY = {
    "tests/engine/input/": "SDL",          # the SDL adapters' tests build SDL events
    "tests/integration/": "nlohmann/",     # they read the game's JSON report as any outside tool would
    "bench/": "box2d/",                    # the physics benchmark times raw Box2D beside the engine
}


def sources(root):
    for folder in ("src", "tests", "bench", "tools"):
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in (".h", ".hpp", ".cpp", ".cc") and path.is_file():
                    yield path


def is_engine_public_header(rel):
    return rel.startswith("src/engine/") and rel.endswith(".h") and not PRIVATE_HEADER.search(rel)


def crossings(root):
    found = []
    for path in sources(root):
        rel = path.relative_to(root).as_posix()
        in_engine_sources = rel.startswith("src/engine/") and not is_engine_public_header(rel)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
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


def self_test():
    plants = {
        "src/fighter/planted.cpp": '#include <box2d/box2d.h>\n',
        "src/menus/planted.h": '#include <SDL.h>\n',
        "src/engine/core/planted_public.h": '#include <curl/curl.h>\n',
        "tests/game/planted_test.cpp": '#include <nlohmann/json.hpp>\n',
        "src/combat/planted_private.cpp": '#include "engine/physics/physics_world_internal.h"\n',
    }
    clean = {
        "src/engine/physics/physics_world.cpp": '#include <box2d/box2d.h>\n#include "engine/physics/physics_world_internal.h"\n',
        "src/engine/physics/physics_world_internal.h": '#include <box2d/box2d.h>\n',
        "tests/integration/report_test.cpp": '#include <nlohmann/json.hpp>\n',
        "src/fighter/fine.cpp": '#include "engine/physics/rigidbody2d.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for rel, text in {**plants, **clean}.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text(text)
        found = crossings(root)
    missed = [rel for rel in plants if not any(f.startswith(rel + ":") for f in found)]
    wrong = [f for f in found if not any(f.startswith(rel + ":") for rel in plants)]
    for rel in missed:
        print(f"self-test: the planted include in {rel} was not found")
    for f in wrong:
        print(f"self-test: reported an allowed include: {f}")
    return 1 if missed or wrong else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = crossings(pathlib.Path(argv[1]))
    for line in found:
        print(line)
    print(f"include wall: {len(found)} crossing(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
