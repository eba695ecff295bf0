#!/usr/bin/env python3
"""Checks who includes whom, by the layers of the tree:

    layers.py ROOT

prints every include that breaks a rule, as "FILE:LINE: RULE", and exits 1
if there is one. The layers, from the bottom:

    engine      engine/*           the engine's core: no platform in here
    run         engine/backend/*   the platform contract and the one run loop
    backend     engine/backend/*/  the drivers: SDL, headless, web, desktop
    bridge      bridge/            ads and sharing, the parental gate
    screens     screens/           the game's screens
    app         app/               the application object and main()

A layer includes its own headers and those of the layers it may use
(USES). The drivers see the game only through the run: none of them
includes the director, a scene or anything else that drives the scenes
(GAME_SIDE); the run hands a backend what it needs of them. Platform
libraries (SDL, Emscripten, GL, FFmpeg) are the drivers' alone. Tests,
benchmarks and tools may include anything, and nothing else includes them.
The director of a run is the tests' too: only tests name its accessor.
"""

import os
import re
import sys

SOURCES = (".h", ".cpp", ".c")
CHECKED = ("app/", "bridge/", "engine/", "screens/")

USES = {
    "engine": {"engine"},
    "run": {"engine", "run"},
    "backend": {"engine", "run", "backend"},
    "bridge": {"engine", "bridge"},
    "screens": {"engine", "bridge", "screens"},
    "app": {"engine", "run", "backend", "bridge", "screens", "app"},
}

# What a driver reaches only through the run (engine/backend/game_run.h).
GAME_SIDE = {
    "engine/" + name + ".h"
    for name in ("director", "scene", "node", "layer", "sprite", "particle_system", "transition",
                 "scheduler", "action", "actions", "action_manager", "touch_dispatcher", "scene_dump",
                 "application")
}

PLATFORM_LIBRARY = re.compile(r"(SDL|emscripten|GLES\d*/|GL/|EGL/|libav|libsw)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
TESTS_ONLY = "GameRunDirector"
TESTS_ONLY_DECLARED_IN = "engine/backend/game_run.h"


def layer_of(path):
    """The layer of a file or header, by its path from the root; None for
    one outside the game (tests, benchmarks, tools)."""
    parts = path.split("/")
    if parts[0] in ("app", "bridge", "screens"):
        return parts[0]
    if parts[0] != "engine":
        return None
    if len(parts) == 2:
        return "engine"
    if parts[1] == "backend":
        return "run" if len(parts) == 3 else "backend"
    return "engine"


def broken_rule(path, include, angled):
    """Why the file at `path` may not include `include` (a path from the
    root, or a system header when `angled`), or None when it may."""
    layer = layer_of(path)
    if angled:
        if PLATFORM_LIBRARY.match(include) and layer != "backend":
            return f"a platform library belongs to the backends; {layer} includes <{include}>"
        return None
    target = layer_of(include)
    if target is None:
        return f"{include} is not the game's; nothing of the game includes it"
    if target not in USES[layer]:
        return f"{layer} may not include {target}: {include}"
    if layer == "backend" and include in GAME_SIDE:
        return f"a backend reaches the game only through the run, never {include}"
    return None


def includes(root, path):
    """(line number, included path, angled) of every include of a file;
    a quoted include is found from the root, or else beside the file."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            found = INCLUDE.match(line)
            if not found:
                continue
            angled, name = found.group(1) == "<", found.group(2)
            if not angled and not os.path.exists(os.path.join(root, name)):
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if os.path.exists(os.path.join(root, beside)):
                    name = beside
            yield number, name, angled


def game_files(root):
    for folder in CHECKED:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def problems(root):
    """Every broken rule in the tree at `root`, as "FILE:LINE: RULE"."""
    found = []
    for path in sorted(game_files(root)):
        for number, include, angled in includes(root, path):
            rule = broken_rule(path, include, angled)
            if rule:
                found.append(f"{path}:{number}: {rule}")
        if path == TESTS_ONLY_DECLARED_IN:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                if TESTS_ONLY in line:
                    found.append(f"{path}:{number}: the run's director is the tests' alone ({TESTS_ONLY})")
    return found


def main():
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    if found:
        sys.exit(1)
    print("every include keeps to the layers")


if __name__ == "__main__":
    main()
