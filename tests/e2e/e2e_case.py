"""Base of the end-to-end test cases: starting the program in a fresh folder, points of the scene
and the checks the tests share."""
import os
import re
import time
import unittest

from solimbra_app import App

SESSION = None  # the wine_session.Session of this run, set by run_e2e.py

# Points of the default scene (world coordinates) whose pixels the tests read.
SLAB_TOP = (-25.0, 5.0, -25.0)        # on object A's top face, away from object B
SLAB_FAR_CORNER = (40.0, 5.0, -40.0)  # on object A's top face, right front
SLAB_FRONT = (0.0, 0.0, -50.0)        # on object A's front face, lit by the ambient light only
POST_FRONT = (20.0, 40.0, 10.0)       # on object B's front face, above the slab
BESIDE_SLAB = (-80.0, 5.0, 0.0)       # outside the box slab, inside the cylinder of "Valjak"
# Object B's square through object A: x 10..30, z 10..30, the slab from y -5 to 5.
HOLE_X = (10.0, 30.0)
HOLE_Z = (10.0, 30.0)
SLAB_TOP_Y = 5.0
SLAB_BOTTOM_Y = -5.0


class E2ETestCase(unittest.TestCase):

    def artifacts(self):
        name = re.sub(r"[^A-Za-z0-9_.-]", "_", self.id().split(".", 1)[-1])
        return os.path.join(SESSION.artifacts_dir, name)

    def start_app(self, with_texture=True, extra_env=None, tag=""):
        folder = SESSION.workdir(self.id().rsplit(".", 1)[-1] + tag, with_texture)
        app = App(SESSION, folder, self.artifacts(), extra_env)
        self.addCleanup(app.close)
        if extra_env is None:
            self.assertEqual(app.start_outcome, "started")
        return app

    def hide_operands(self, app):
        app.click("Sakrij", 0)
        app.click("Sakrij", 1)

    def compute(self, app):
        app.click("Izračunaj")

    def assertPoint(self, app, shot, point, predicate, what):
        """The 5 x 5 pixels around the projection of a world point all satisfy `predicate`."""
        screen = app.project(point)
        self.assertEqual(self.pointFraction(app, shot, point, predicate), 1.0,
                         "%s at %s (pixel %d, %d): %s" % (
                             what, point, screen[0], screen[1],
                             shot.pixel(int(screen[0]), int(screen[1]))))

    def pointFraction(self, app, shot, point, predicate):
        """The share of the 5 x 5 pixels around the projection of a world point that satisfy
        `predicate`."""
        from pixels import around
        return shot.fraction(around(app.project(point)), predicate)

    def waitForPoint(self, app, name, point, predicate, what, seconds=10):
        """Takes screenshots until the point satisfies `predicate`, and asserts it on the last.

        For input whose frame must have run before the test goes on: the harness's idle wait does
        not wait for posted messages and pointer input that the program has not read yet, and a
        message sent to a control meanwhile is handled before them."""
        deadline = time.monotonic() + seconds
        shot = app.screenshot(name)
        while (self.pointFraction(app, shot, point, predicate) < 1.0
               and time.monotonic() < deadline):
            shot = app.screenshot(name)
        self.assertPoint(app, shot, point, predicate, what)
        return shot
