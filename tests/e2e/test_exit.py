"""Ending the program, and the About box's keyboard shortcut."""
from e2e_case import E2ETestCase

ABOUT_TITLE = "About Solimbra"


class ExitTest(E2ETestCase):

    def focus_view(self, app):
        app.click_at((app.view[0] + 20, app.view[1] + app.view[3] - 20))

    def focus_panel(self, app):
        app.click_at((app.options.client[0] + 150, app.options.client[1] + app.options.client[3] - 6))

    def test_every_way_out_ends_with_exit_code_0(self):
        ways = {
            "Esc in the view": lambda app: (self.focus_view(app), app.key("Escape")),
            "File > Exit": lambda app: (self.focus_view(app), app.key("alt+f"), app.key("x")),
            "closing the main window": lambda app: (self.focus_view(app), app.key("alt+F4")),
            "closing Opcije": lambda app: (self.focus_panel(app), app.key("alt+F4")),
        }
        for name, leave in ways.items():
            with self.subTest(way=name):
                app = self.start_app(tag="-" + name.split()[0])
                leave(app)
                self.assertEqual(app.wait_exit(10), 0)

    def test_alt_question_mark_opens_about_only_from_the_main_window(self):
        app = self.start_app()
        for keys, close in (("alt+question", "Escape"), ("alt+slash", "Return")):
            with self.subTest(keys=keys):
                self.focus_view(app)
                app.key(keys)
                about = app.top_level("#32770", ABOUT_TITLE)
                self.assertIsNotNone(about, "the About box opens")
                texts = [w.text for w in app.children_of(about)]
                self.assertIn("Solimbra, Version 1.0", texts)
                self.assertIn("OK", texts)
                app.screenshot("about-" + keys)
                app.key(close)
                self.assertIsNone(app.top_level("#32770", ABOUT_TITLE), "closed again")
        self.focus_panel(app)
        app.key("alt+question")
        self.assertIsNone(app.top_level("#32770", ABOUT_TITLE), "not from the Options window")
        self.assertIsNone(app.wait_exit(0))
