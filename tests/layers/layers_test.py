#!/usr/bin/env python3
"""The layering check catches an include planted where the layers forbid
it, and lets each layer's own includes be: every case is a small tree of
one file that includes one header."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

HEADERS = ["engine/director.h", "engine/scene.h", "engine/geometry.h", "engine/backend/game_run.h",
           "engine/backend/sdl/sdl_window.h", "screens/home/hello_world.h", "bridge/ads_share_bridge.h",
           "app/game_entry.h", "tests/screens/screen_harness.h"]

# (file, its include line, what the check says, or None when it may)
CASES = [
    ("engine/backend/sdl/sdl_window.cpp", '#include "engine/director.h"', "only through the run"),
    ("engine/backend/web/page_run.cpp", '#include "engine/scene.h"', "only through the run"),
    ("engine/backend/headless/runner.cpp", '#include "screens/home/hello_world.h"',
     "backend may not include screens"),
    ("engine/backend/sdl/sdl_window.cpp", '#include "engine/geometry.h"', None),
    ("engine/backend/sdl/sdl_window.cpp", "#include <SDL.h>", None),
    ("engine/node.cpp", '#include "engine/backend/sdl/sdl_window.h"', "engine may not include backend"),
    ("engine/node.cpp", '#include "engine/backend/game_run.h"', "engine may not include run"),
    ("engine/node.cpp", "#include <SDL.h>", "platform library"),
    ("engine/node.cpp", "#  include <emscripten/html5.h>", "platform library"),
    ("engine/backend/game_run.cpp", '#include "engine/director.h"', None),
    ("engine/backend/game_run.cpp", '#include "engine/backend/sdl/sdl_window.h"', "run may not include backend"),
    ("screens/stages/level_1.cpp", "#include <SDL2/SDL.h>", "platform library"),
    ("screens/stages/level_1.cpp", '#include "engine/backend/game_run.h"', "screens may not include run"),
    ("screens/stages/level_1.cpp", '#include "app/game_entry.h"', "screens may not include app"),
    ("screens/stages/level_1.cpp", '#include "bridge/ads_share_bridge.h"', None),
    ("screens/stages/level_1.cpp", '#include "../home/hello_world.h"', None),
    ("screens/stages/level_1.cpp", '#include "SDL.h"', "not the game's"),
    ("bridge/share_page.cpp", '#include "screens/home/hello_world.h"', "bridge may not include screens"),
    ("app/main.cpp", '#include "engine/backend/sdl/sdl_window.h"', None),
    ("app/main.cpp", "#include <SDL.h>", "platform library"),
    ("app/main.cpp", '#include "tests/screens/screen_harness.h"', "not the game's"),
    ("engine/backend/web/page_run.cpp", "    engine::GameRunDirector::of(run).tick(1);", "tests' alone"),
    ("engine/backend/game_run.h", "    friend struct GameRunDirector;", None),
]


def tree_with(test, path, line):
    """A tree holding the known headers and the one file, with `line`; it
    goes when the test ends."""
    root = tempfile.mkdtemp(prefix="pedimora-layers-")
    test.addCleanup(shutil.rmtree, root)
    for name in HEADERS + [path]:
        os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
        with open(os.path.join(root, name), "a") as out:
            out.write("#pragma once\n" if name != path else "// planted\n" + line + "\n")
    return root


class PlantedIncludes(unittest.TestCase):
    def test_each_case(self):
        for path, line, expected in CASES:
            with self.subTest(path=path, line=line):
                found = [p for p in layers.problems(tree_with(self, path, line)) if p.startswith(path + ":2:")]
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(expected, found[0])

    def test_a_block_of_includes_is_read_line_by_line(self):
        root = tree_with(self, "screens/common/screen.h", '#include "engine/geometry.h"\n#include <SDL_mixer.h>')
        self.assertEqual(layers.problems(root),
                         ["screens/common/screen.h:3: a platform library belongs to the backends; "
                          "screens includes <SDL_mixer.h>"])


if __name__ == "__main__":
    unittest.main()
