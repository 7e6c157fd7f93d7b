"""The view: dragging turns the scene (and the overlay shows the pitch), the drawing options and
the "Sakrij" boxes change the picture, and a missing texture leaves the operands untextured."""
from e2e_case import POST_FRONT, SLAB_FRONT, SLAB_TOP, E2ETestCase
from pixels import is_dark, is_grey_solid, is_textured, is_white

OVERLAY_CANDIDATES = ["0.", "-37.", "37.", "-36.", "-38.", "-3.7", "-27.", "-25.", "-24.", "-26.",
                      "25.", "-45."]


class ViewTest(E2ETestCase):

    def read_overlay(self, app, shot):
        text, similarity, scored = app.overlay(shot, OVERLAY_CANDIDATES)
        self.assertGreater(similarity, 0.6, scored)
        return text

    def test_dragging_turns_the_scene(self):
        app = self.start_app()
        before = app.screenshot("before")
        middle = (app.view[2] // 2, app.view[3] // 2)
        app.drag_in_view(middle, (middle[0], middle[1] + 37))
        after = app.screenshot("dragged-down-37")
        self.assertEqual(self.read_overlay(app, after), "-37.")
        self.assertGreater(after.differs(before, (app.view[0], app.view[1] + 40,
                                                  app.view[0] + app.view[2],
                                                  app.view[1] + app.view[3])), 0.05,
                           "the scene turned")
        app.drag_in_view(middle, (middle[0] + 50, middle[1]))
        sideways = app.screenshot("dragged-right-50")
        self.assertEqual(self.read_overlay(app, sideways), "-37.", "a sideways drag keeps the pitch")
        self.assertGreater(sideways.differs(after, (app.view[0], app.view[1] + 40,
                                                    app.view[0] + app.view[2],
                                                    app.view[1] + app.view[3])), 0.05)

    def test_a_release_outside_the_view_ends_the_drag(self):
        app = self.start_app()
        start = (app.view[2] // 2, 100)
        # Down 25 pixels and out over the panel, where the button is released.
        outside = (app.options.client[0] + 150, app.view[1] + 125)
        app.drag_in_view(start, (start[0], 125), release_at=outside)
        shot = app.screenshot("released-outside")
        self.assertEqual(self.read_overlay(app, shot), "-25.", "the drag followed the pointer out")
        for y in (200, 300, 250):  # plain moves over the view
            app.session.xdotool("mousemove", app.view[0] + 300, app.view[1] + y)
        shot = app.screenshot("moved-after-release")
        self.assertEqual(self.read_overlay(app, shot), "-25.", "no drag without the button")

    def test_drawing_mode_culling_and_hiding(self):
        app = self.start_app()
        view = (app.view[0], app.view[1] + 40, app.view[0] + app.view[2], app.view[1] + app.view[3])
        filled = app.screenshot("filled")
        self.assertPoint(app, filled, SLAB_TOP, is_textured, "filled and textured")
        self.assertPoint(app, filled, SLAB_FRONT, is_textured, "filled and textured")

        app.click("Žičani okvir")
        wire = app.screenshot("wireframe")
        self.assertLess(wire.fraction(view, is_textured), 0.001, "no texture in wireframe")
        wire_ink = wire.fraction(view, is_dark)
        self.assertGreater(wire_ink, 0.002, "black wireframe lines")

        app.click("Selektivno odbacivanje")
        culled = app.screenshot("wireframe-culled")
        self.assertLess(culled.fraction(view, is_dark), 0.9 * wire_ink,
                        "culling drops the lines of the faces turned away")
        app.click("Selektivno odbacivanje")

        app.click("Ispunjeni prikaz")
        again = app.screenshot("filled-again")
        self.assertPoint(app, again, SLAB_TOP, is_textured, "textured again")

        app.click("Sakrij", 0)
        shot = app.screenshot("a-hidden")
        self.assertPoint(app, shot, SLAB_TOP, is_white, "object A hidden")
        self.assertPoint(app, shot, POST_FRONT, is_textured, "object B still shown")
        app.click("Sakrij", 1)
        shot = app.screenshot("b-hidden")
        self.assertPoint(app, shot, POST_FRONT, is_white, "object B hidden")

        app.click("Spajanje poligona")  # a result that is object A itself
        app.click("Izračunaj")
        shot = app.screenshot("result")
        self.assertPoint(app, shot, SLAB_TOP, is_textured, "the result shown")
        app.click("Sakrij", 2)
        shot = app.screenshot("result-hidden")
        self.assertPoint(app, shot, SLAB_TOP, is_white, "the result hidden")

    def test_missing_texture_draws_untextured(self):
        app = self.start_app(with_texture=False)
        shot = app.screenshot("no-texture")
        self.assertPoint(app, shot, SLAB_FRONT, is_grey_solid, "object A untextured")
        self.assertPoint(app, shot, POST_FRONT, is_grey_solid, "object B untextured")
