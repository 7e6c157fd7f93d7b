"""The compute and result commands: the default difference, every operation and mode, holding
the button, chaining with "Postavi kao A", and the cylinder primitive."""
from e2e_case import (BESIDE_SLAB, HOLE_X, HOLE_Z, POST_FRONT, SLAB_BOTTOM_Y, SLAB_FAR_CORNER,
                      SLAB_TOP, SLAB_TOP_Y, E2ETestCase)
from pixels import is_textured, is_white, through_hole_point

HOLE = through_hole_point(HOLE_X, HOLE_Z, SLAB_TOP_Y, SLAB_BOTTOM_Y)
BESIDE_HOLE = (20.0, SLAB_TOP_Y, 5.0)     # on the slab just in front of the hole
INTERSECTION_TOP = (20.0, SLAB_TOP_Y, 20.0)  # top of the block where object B crosses the slab

SOLID, EMPTY = is_textured, is_white

# Operation, "Optimizacija", and what the result (alone in the view) shows where.
OPERATIONS = [
    # The clean-up modes show object A itself: the whole slab, no hole.
    ("Uklanjanje područja diskontinuiteta", False, [(SLAB_TOP, SOLID), (HOLE, SOLID)]),
    ("Spajanje poligona", False, [(SLAB_TOP, SOLID), (HOLE, SOLID)]),
    # A - B: the slab with the square hole where B passes through it.
    ("Razlika", False, [(SLAB_TOP, SOLID), (BESIDE_HOLE, SOLID), (HOLE, EMPTY), (POST_FRONT, EMPTY)]),
    ("Razlika", True, [(SLAB_TOP, SOLID), (BESIDE_HOLE, SOLID), (HOLE, EMPTY), (POST_FRONT, EMPTY)]),
    # A + B: the slab and the post standing through it.
    ("Unija", False, [(SLAB_TOP, SOLID), (POST_FRONT, SOLID)]),
    ("Unija", True, [(SLAB_TOP, SOLID), (POST_FRONT, SOLID)]),
    # A * B: only the 20 x 10 x 20 block they share.
    ("Presjek", False, [(SLAB_TOP, EMPTY), (POST_FRONT, EMPTY), (INTERSECTION_TOP, SOLID)]),
    ("Presjek", True, [(SLAB_TOP, EMPTY), (POST_FRONT, EMPTY), (INTERSECTION_TOP, SOLID)]),
]


class ComputeTest(E2ETestCase):

    def test_defaults_show_the_slab_with_its_hole(self):
        app = self.start_app()
        self.hide_operands(app)
        shot = app.screenshot("operands-hidden")
        self.assertPoint(app, shot, SLAB_TOP, EMPTY, "nothing shown before computing")
        self.compute(app)
        shot = app.screenshot("difference")
        self.assertPoint(app, shot, SLAB_TOP, SOLID, "the slab")
        self.assertPoint(app, shot, SLAB_FAR_CORNER, SOLID, "the slab's far corner")
        self.assertPoint(app, shot, BESIDE_HOLE, SOLID, "the slab beside the hole")
        self.assertPoint(app, shot, HOLE, EMPTY, "the background through the hole")

    def test_every_operation_and_mode_computes(self):
        app = self.start_app()
        self.hide_operands(app)
        for operation, optimize, expected in OPERATIONS:
            with self.subTest(operation=operation, optimize=optimize):
                app.click(operation)
                if app.state_of("Optimizacija") & 1 != optimize:
                    app.click("Optimizacija")
                self.compute(app)
                shot = app.screenshot("%s%s" % (operation.split()[0], "-optimized" if optimize else ""))
                for point, predicate in expected:
                    self.assertPoint(app, shot, point, predicate, operation)

    def test_holding_the_button_computes_once(self):
        # The discontinuity mode shows object A as it was imported: a result computed after A's
        # height changed would be four times as tall.
        app = self.start_app()
        app.click("Sakrij", 1)
        app.click("Uklanjanje područja diskontinuiteta")
        tall_only = (0.0, -15.0, -50.0)  # on the front of a slab 40 high, below one 10 high
        button = app.button("Izračunaj").centre
        app.session.xdotool("mousemove", *button, "mousedown", 1)
        app.idle()
        self.assertTrue(app.state_of("Izračunaj") & 4, "the button is held down")
        app.set_field_directly("scaleA", 1, "40")
        for dx in (1, 2, 1, 0):  # frames while held: object A is placed with height 40
            app.session.xdotool("mousemove", button[0] + dx, button[1])
        app.idle()
        # A hidden object keeps the placement of the last frame that showed it: object A must be
        # seen 40 high before it is hidden, or the next computation would use its old height.
        self.waitForPoint(app, "held-tall-a", tall_only, SOLID, "object A placed 40 high")
        app.tick_directly("Sakrij", 0)
        for dx in (1, 2, 1, 0):
            app.session.xdotool("mousemove", button[0] + dx, button[1])
        app.idle()
        shot = app.screenshot("held")
        self.assertPoint(app, shot, SLAB_TOP, SOLID, "the result computed on pressing")
        self.assertPoint(app, shot, tall_only, EMPTY, "no second computation while held")
        app.session.xdotool("mouseup", 1)
        self.compute(app)
        shot = app.screenshot("pressed-again")
        self.assertPoint(app, shot, tall_only, SOLID, "pressing again computes again")

    def test_set_as_a_chains_operations(self):
        app = self.start_app()
        self.hide_operands(app)
        self.compute(app)
        app.click("Postavi kao A")
        shot = app.screenshot("result-became-a")
        self.assertPoint(app, shot, SLAB_TOP, EMPTY, "the result slot is empty (A is hidden)")
        # Object B moves to the other corner; B and A are shown for a frame so that both take
        # their places, then hidden again.
        app.type_into("positionB", 0, "-20")
        app.type_into("positionB", 2, "-20")
        self.hide_operands(app)  # shows them
        app.frames()
        self.hide_operands(app)  # hides them again
        self.compute(app)
        shot = app.screenshot("second-difference")
        second_hole = through_hole_point((-30.0, -10.0), (-30.0, -10.0), SLAB_TOP_Y, SLAB_BOTTOM_Y)
        self.assertPoint(app, shot, HOLE, EMPTY, "the first hole, from the former result")
        self.assertPoint(app, shot, second_hole, EMPTY, "the second hole")
        self.assertPoint(app, shot, SLAB_FAR_CORNER, SOLID, "the slab")

    def test_cylinder_primitive(self):
        app = self.start_app()
        app.click("Sakrij", 1)
        shot = app.screenshot("box")
        self.assertPoint(app, shot, BESIDE_SLAB, EMPTY, "outside the box slab")
        app.click("Valjak", 0)
        shot = app.screenshot("cylinder")
        self.assertPoint(app, shot, BESIDE_SLAB, SOLID, "inside the cylinder of radius 100")
        self.assertPoint(app, shot, SLAB_TOP, SOLID, "the cylinder's top")
        app.click("Kvadar", 0)
        shot = app.screenshot("box-again")
        self.assertPoint(app, shot, BESIDE_SLAB, EMPTY, "the shared box again")
