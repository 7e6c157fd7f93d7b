"""Whatever is typed into the numeric fields, every operation and mode computes, the program stays
responsive, and sound values typed afterwards compute the sound result again.

The values are committed as the Enter key commits them (the text set, then the key's release);
test_fields.py types through the keyboard."""
from e2e_case import HOLE_X, HOLE_Z, SLAB_BOTTOM_Y, SLAB_TOP, SLAB_TOP_Y, E2ETestCase
from pixels import is_textured, is_white, through_hole_point
from solimbra_app import FIELD_ROWS

HOLE = through_hole_point(HOLE_X, HOLE_Z, SLAB_TOP_Y, SLAB_BOTTOM_Y)
BESIDE_HOLE = (20.0, SLAB_TOP_Y, 5.0)

# The panel's values at start, as typed.
DEFAULTS = {
    "positionA": ("0", "0", "0"), "rotationA": ("0", "0", "0"), "scaleA": ("100", "10", "100"),
    "positionB": ("20", "20", "20"), "rotationB": ("0", "0", "0"), "scaleB": ("20", "100", "20"),
}
EVERY_FIELD = [(row, axis) for row in FIELD_ROWS for axis in range(3)]
SCALES = [(row, axis) for row in ("scaleA", "scaleB") for axis in range(3)]

# Texts typed, the fields they go into, and whether the fields keep the values they held.
INPUTS = [
    # Not finite floats: every field keeps its value.
    (("1e39", "-1e39", "nan", "inf"), EVERY_FIELD, True),
    # The largest floats everywhere: world coordinates overflow to infinity.
    (("3.4e38",), EVERY_FIELD, False),
    # Scale 0: both solids shrink to a point.
    (("0",), SCALES, False),
    # One scale 0: object A is a flat rectangle through object B.
    (("0",), [("scaleA", 1)], False),
    # Negative scales: both solids mirrored through their centres.
    (("-50",), SCALES, False),
    # One negative scale: object A mirrored in one axis, its faces wound the other way.
    (("-100",), [("scaleA", 0)], False),
]

# Every operation and mode, with and without "Optimizacija".
MODES = [(operation, optimize)
         for operation in ("Razlika", "Unija", "Presjek", "Uklanjanje područja diskontinuiteta",
                           "Spajanje poligona")
         for optimize in (False, True)]

RESPONSE_SECONDS = 20  # a generous bound for one computation on these small solids


class ExtremeInputTest(E2ETestCase):

    def choose(self, app, operation, optimize):
        app.click(operation)
        if bool(app.state_of("Optimizacija") & 1) != optimize:
            app.click("Optimizacija")

    def test_extreme_values_in_every_mode(self):
        app = self.start_app()
        self.hide_operands(app)
        for texts, fields, kept in INPUTS:
            before = [app.edit_text(row, axis) for row, axis in fields]
            for text in texts:
                for row, axis in fields:
                    app.set_field_directly(row, axis, text)
                if kept:
                    self.assertEqual([app.edit_text(row, axis) for row, axis in fields], before,
                                     "%s keeps the values" % text)
            for operation, optimize in MODES:
                with self.subTest(texts=texts, fields=len(fields), operation=operation,
                                  optimize=optimize):
                    self.choose(app, operation, optimize)
                    self.compute(app)
                    self.assertTrue(app.responsive(RESPONSE_SECONDS), "the program answers")
            for row, axis in fields:
                app.set_field_directly(row, axis, DEFAULTS[row][axis])
        # Sound values again: the default difference, the slab with its hole.
        self.choose(app, "Razlika", False)
        self.compute(app)
        shot = app.screenshot("sound-again")
        self.assertPoint(app, shot, SLAB_TOP, is_textured, "the slab")
        self.assertPoint(app, shot, BESIDE_HOLE, is_textured, "the slab beside the hole")
        self.assertPoint(app, shot, HOLE, is_white, "the background through the hole")
