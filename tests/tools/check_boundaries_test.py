#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/check-boundaries on small fixture trees: a clean tree passes, and each offence added
to it is reported on one line naming file, line and rule. Usage: check_boundaries_test.py ROOT"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(sys.argv.pop(1)).resolve()
SPDX = "// SPDX-License-Identifier: GPL-3.0-or-later\n"
CLEAN = {
    "engine/core/Log.hpp": "#pragma once\n",
    "engine/physics/detail/Shape.hpp": "#pragma once\n",
    "engine/physics/Body.cpp": '#include "engine/physics/detail/Shape.hpp"\n',
    "engine/physics/Wheel.cpp": '#include "detail/Shape.hpp"\n',
    "game/run/Ride.cpp": '#include "engine/core/Log.hpp"\n',
}
# (what is added to the clean tree, the one line the check must print; None: it passes)
CASES = [
    ("engine/core/Clock.cpp", '#include "engine/core/Log.hpp"\n', None),
    ("engine/core/Clock.cpp", '#include "game/run/Ride.hpp"\n',
     "engine/core/Clock.cpp:2: includes game/run/Ride.hpp: engine/ never includes game/"),
    ("game/run/Crash.cpp", '#include "engine/physics/detail/Shape.hpp"\n',
     "game/run/Crash.cpp:2: includes engine/physics/detail/Shape.hpp: private to engine/physics/"),
    ("engine/vehicle/Bike.cpp", '#include "../physics/detail/Shape.hpp"\n',
     "engine/vehicle/Bike.cpp:2: includes engine/physics/detail/Shape.hpp: private to "
     "engine/physics/"),
    ("game/hud/Pause.cpp", '#include "game/scenes/Scenes.hpp"\n',
     "game/hud/Pause.cpp:2: includes game/scenes/Scenes.hpp: scene builders are included only "
     "by game/scenes/, apps/, bench/, tests/"),
    ("engine/core/Clock.cpp", "int  Seconds( ) {return 1;}\n",
     "engine/core/Clock.cpp: not as clang-format writes it (clang-format -i engine/core/Clock.cpp)"),
]


class CheckBoundariesTest(unittest.TestCase):
    def test_cases(self):
        for path, text, expected in CASES:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory(
                    prefix="check-boundaries-") as tree:
                shutil.copy(ROOT / ".clang-format", tree)
                for name, body in {**CLEAN, path: text}.items():
                    (Path(tree) / name).parent.mkdir(parents=True, exist_ok=True)
                    (Path(tree) / name).write_text(SPDX + body)
                subprocess.run(["git", "init", "-q", tree], check=True)
                subprocess.run(["git", "-C", tree, "add", "-A"], check=True)
                run = subprocess.run([sys.executable, ROOT / "tools/check-boundaries", tree],
                                     capture_output=True, text=True)
                self.assertEqual(run.stdout.splitlines(), [expected] if expected else [],
                                 run.stderr)
                self.assertEqual(run.returncode, 1 if expected else 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
