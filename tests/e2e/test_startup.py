"""Start-up: the two windows, every control of the panel with its Croatian text, place and
default state, and the first picture."""
from e2e_case import POST_FRONT, SLAB_TOP, E2ETestCase
from pixels import is_textured, is_white

CHECK, RADIO, GROUP, PUSH = 3, 9, 7, 0  # BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX, BS_PUSHBUTTON

# Every button-class control: text, kind, parent, place and size in the parent's client area,
# initially checked.
CONTROLS = [
    ("Selektivno odbacivanje", CHECK, "options", 20, 10, 170, 20, False),
    ("Način iscrtavanja", GROUP, "options", 10, 30, 260, 70, False),
    ("Žičani okvir", RADIO, "drawing", 20, 20, 100, 20, False),
    ("Ispunjeni prikaz", RADIO, "drawing", 20, 40, 140, 20, True),
    ("Objekt A", GROUP, "options", 10, 100, 260, 10, False),
    ("Sakrij", CHECK, "options", 10, 120, 100, 20, False),
    ("Kvadar", RADIO, "radioA", 0, 0, 70, 20, False),
    ("Valjak", RADIO, "radioA", 70, 0, 120, 20, False),
    ("Pozicija", GROUP, "options", 10, 140, 260, 10, False),
    ("Rotacija", GROUP, "options", 10, 180, 260, 10, False),
    ("Skala", GROUP, "options", 10, 220, 260, 10, False),
    ("Objekt B", GROUP, "options", 10, 280, 260, 10, False),
    ("Sakrij", CHECK, "options", 10, 300, 100, 20, False),
    ("Kvadar", RADIO, "radioB", 0, 0, 70, 20, False),
    ("Valjak", RADIO, "radioB", 70, 0, 140, 20, False),
    ("Pozicija", GROUP, "options", 10, 320, 260, 10, False),
    ("Rotacija", GROUP, "options", 10, 360, 260, 10, False),
    ("Skala", GROUP, "options", 10, 400, 260, 10, False),
    ("Rezultat", GROUP, "options", 10, 460, 260, 10, False),
    ("Sakrij", CHECK, "options", 10, 480, 100, 20, False),
    ("CSG", GROUP, "options", 10, 510, 260, 170, False),
    ("Razlika", RADIO, "csg", 10, 20, 100, 20, True),
    ("Unija", RADIO, "csg", 10, 40, 100, 20, False),
    ("Presjek", RADIO, "csg", 10, 60, 100, 20, False),
    ("Uklanjanje područja diskontinuiteta", RADIO, "csg", 10, 80, 245, 20, False),
    ("Spajanje poligona", RADIO, "csg", 10, 100, 150, 20, False),
    ("Optimizacija", CHECK, "csg", 10, 120, 100, 20, False),
    ("Izračunaj", PUSH, "csg", 10, 140, 100, 20, False),
    ("Postavi kao A", PUSH, "csg", 140, 140, 100, 20, False),
]

# Texts of the numeric fields' edits, row by row (X, Y, Z).
FIELD_TEXTS = {
    "positionA": ["0.", "0.", "0."], "rotationA": ["0.", "0.", "0."],
    "scaleA": ["100.", "10.", "100."], "positionB": ["20.", "20.", "20."],
    "rotationB": ["0.", "0.", "0."], "scaleB": ["20.", "100.", "20."],
}
# (row, field column x) of the numeric fields: label at (x, y), edit at x + 21, up-down at x + 71.
FIELD_PLACES = {"positionA": 160, "rotationA": 200, "scaleA": 240, "positionB": 340,
                "rotationB": 380, "scaleB": 420}
FIELD_COLUMNS = [10, 100, 190]


class StartupTest(E2ETestCase):

    def test_windows_controls_and_first_picture(self):
        app = self.start_app()
        options, main = app.options, app.main
        self.assertEqual(options.rect, (0, 0, 300, 720), "Opcije at (0, 0), 300 x 720")
        self.assertEqual((main.rect[0], main.rect[1]), (300, 0), "main window beside Opcije")
        self.assertEqual(main.text, "Solimbra")

        inside = app.children_of(options)
        by_hwnd = {w.hwnd: w for w in inside + [options]}
        panels = sorted((w for w in inside if w.cls == "a"), key=lambda w: w.rect[1])
        parents = {"options": options, "radioA": panels[0], "radioB": panels[1],
                   "drawing": app.button("Način iscrtavanja"), "csg": app.button("CSG")}
        origin = {name: (w.client[0], w.client[1]) for name, w in parents.items()}
        buttons = [w for w in inside if w.cls == "Button"]
        self.assertEqual(len(buttons), len(CONTROLS))
        for text, kind, parent, x, y, width, height, checked in CONTROLS:
            with self.subTest(control=text, y=y):
                px, py = origin[parent]
                matches = [w for w in buttons if w.text == text
                           and (w.rect[0] - px, w.rect[1] - py) == (x, y)]
                self.assertEqual(len(matches), 1, "%r at (%d, %d) in %s" % (text, x, y, parent))
                w = matches[0]
                self.assertEqual(w.parent, parents[parent].hwnd)
                self.assertEqual((w.rect[2] - w.rect[0], w.rect[3] - w.rect[1]), (width, height))
                self.assertEqual(w.style & 0xF, kind)
                self.assertTrue(w.visible)
                if kind != GROUP:
                    self.assertEqual(w.checked, checked)
        for hwnd in {w.parent for w in buttons}:
            self.assertIn(hwnd, by_hwnd)

        for row, texts in FIELD_TEXTS.items():
            for axis, text in enumerate(texts):
                with self.subTest(field=row, axis=axis):
                    edit = app.edits[row][axis]
                    self.assertEqual(edit.text, text)
                    self.assertEqual((edit.rect[0] - options.client[0], edit.rect[1] - options.client[1]),
                                     (FIELD_COLUMNS[axis] + 21, FIELD_PLACES[row]))
        labels = [w.text for w in inside if w.cls == "Static"]
        self.assertEqual(sorted(labels), sorted(["X:", "Y:", "Z:"] * 6))

        shot = app.screenshot("startup")
        text, similarity, scored = app.overlay(shot, ["0.", "-1.", "1.", "10.", "00."])
        self.assertEqual(text, "0.", scored)
        self.assertPoint(app, shot, SLAB_TOP, is_textured, "object A, textured")
        self.assertPoint(app, shot, POST_FRONT, is_textured, "object B, textured")
        corner = (app.view[0] + app.view[2] - 20, app.view[1] + app.view[3] - 20)
        self.assertTrue(is_white(shot.pixel(*corner)), "an empty part of the view is white")
