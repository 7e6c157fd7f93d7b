"""The numeric fields: typing and Enter commit the whole text and rewrite it, the arrows step by
exactly 1 from the stored value, and Enter leaves no window with the keyboard focus."""
from e2e_case import E2ETestCase

# Typed text and what the field shows after Enter.
TYPED = [
    ("2.5", "2.5"),                  # a plain decimal
    ("100", "100."),                 # a whole number keeps its point
    ("abc", "0."),                   # no number at all commits 0
    ("12abc", "12."),                # the numeric prefix counts
    ("123456789", "1.2346e+008"),    # the whole text counts, not its first seven characters
    ("  -7.25", "-7.25"),            # leading blanks and a sign
    ("1e39", "-7.25"),               # beyond float: the stored value stays
]


class NumericFieldTest(E2ETestCase):

    def test_typing_and_enter(self):
        app = self.start_app()
        for typed, shown in TYPED:
            with self.subTest(typed=typed):
                app.type_into("positionB", 0, typed)
                self.assertEqual(app.edit_text("positionB", 0), shown)
                self.assertEqual(app.focus()[0], 0, "after Enter no window has the focus")
        app.type_text("5")
        self.assertEqual(app.edit_text("positionB", 0), "-7.25", "keys after Enter go nowhere")

    def test_arrows_step_from_the_stored_value(self):
        app = self.start_app()
        app.step("rotationA", 1, up=True)
        self.assertEqual(app.edit_text("rotationA", 1), "1.")
        app.step("rotationA", 1, up=True, times=2)
        self.assertEqual(app.edit_text("rotationA", 1), "3.")
        app.step("rotationA", 1, up=False, times=5)
        self.assertEqual(app.edit_text("rotationA", 1), "-2.", "below the up-down's own range")
        app.type_into("rotationA", 1, "7", enter=False)
        self.assertEqual(app.edit_text("rotationA", 1), "7")
        app.step("rotationA", 1, up=True)
        self.assertEqual(app.edit_text("rotationA", 1), "-1.", "typed text without Enter is dropped")
        app.type_into("scaleA", 1, "0.25")
        app.step("scaleA", 1, up=True)
        self.assertEqual(app.edit_text("scaleA", 1), "1.25")
