"""Keeping the work: a chain built click by click is saved as a scene that the command-line tool
computes to the very same result, exported as a closed file, undone and redone, reopened, and
kept when a broken file is opened or the program is closed with unsaved steps. Everything goes
through the menus' keys and the real common dialogs and message boxes."""
import json
import os
import shutil
import subprocess

import e2e_case
from e2e_case import SLAB_BOTTOM_Y, SLAB_TOP_Y, E2ETestCase
from mesh_files import header_checksum, open_edges, stl_triangles, volume
from pixels import is_white, through_hole_point
from wine_session import windows_path

SAVE_TITLE = "Spremi scenu"
OPEN_TITLE = "Otvori scenu"
EXPORT_TITLE = "Izvezi rezultat"
UNSAVED = "nespremljene korake"      # the question before unsaved steps are closed
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7  # the message boxes' buttons
# Pixels of the view that may differ between two pictures of the same scene (antialiasing of
# edges drawn twice): far below what a changed solid changes.
SAME_PICTURE = 0.002
CHANGED_PICTURE = 0.01


class KeepWorkTest(E2ETestCase):

    # --- helpers -------------------------------------------------------------------------------

    def view_box(self, app):
        # Below the overlay text, which shows the pitch.
        left, top, width, height = app.view
        return (left, top + 40, left + width, top + height)

    def title(self, app):
        return app.top_level("SOLIMBRA").text

    def show_operands_for_a_frame(self, app):
        """Hidden operands keep their place; shown for a frame, they take the fields' values."""
        self.hide_operands(app)
        app.frames()
        self.hide_operands(app)

    def build_chain(self, app):
        """Three steps, each made object A: the default difference; a second hole, with the
        scene turned first; a union with a cylinder."""
        app.click("Izračunaj")
        app.click("Postavi kao A")
        middle = (app.view[2] // 2, app.view[3] // 2)
        app.drag_in_view(middle, (middle[0] + 30, middle[1] + 12))
        app.type_into("positionB", 0, "-20")
        app.type_into("positionB", 2, "-20")
        app.click("Izračunaj")
        app.click("Postavi kao A")
        app.click("Unija")
        app.click("Valjak", 1)
        app.type_into("positionB", 0, "30")
        app.type_into("positionB", 2, "-30")
        app.click("Izračunaj")
        app.click("Postavi kao A")

    def focus_view(self, app):
        app.click_at((app.view[0] + 20, app.view[1] + app.view[3] - 20))

    def look_at_the_menus(self, app):
        """Opens File and Edit for the screenshots (the main window has the menu)."""
        self.focus_view(app)
        for menu in ("f", "e"):
            app.shortcut("alt+" + menu)
            app.screenshot("menu-" + menu)
            app.key("Escape", "Escape")

    def save_as(self, app, name):
        app.shortcut("ctrl+s")
        self.assertTrue(app.choose_file(SAVE_TITLE, name), "the Save dialog took the name")

    def run_tool(self, scene, *options):
        """solimbra-cli.exe (the Windows build's) under Wine on `scene`; the --stats records."""
        session = e2e_case.SESSION
        tool = os.path.join(session.build_dir, "src", "cli", "solimbra-cli.exe")
        out_path = scene + ".stats"
        with open(out_path, "wb") as out:
            status = subprocess.run(["wine", tool, windows_path(scene), "--stats"] +
                                    [windows_path(o) if os.sep in o else o for o in options],
                                    env=session.env, stdout=out, stderr=subprocess.DEVNULL,
                                    timeout=300).returncode
        self.assertEqual(status, 0, "solimbra-cli ran the saved scene")
        with open(out_path) as f:
            return [json.loads(line) for line in f if line.startswith("{")]

    def read(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    def save_as_from_the_menu(self, app, name):
        """File > Save scene as ... (its mnemonic A), which asks for a name even when the scene
        has a file already."""
        self.focus_view(app)
        app.shortcut("alt+f")
        app.key("a")
        self.assertTrue(app.choose_file(SAVE_TITLE, name), "the Save dialog took the name")

    def assert_tool_computes_the_export(self, app, scene_name, steps):
        """Saves the chain as `scene_name`, exports object A as STL and checks that the tool's
        last record on the saved scene names the checksum the program's file names."""
        self.save_as_from_the_menu(app, scene_name)
        app.shortcut("ctrl+e")
        export_name = scene_name.replace(".json", "")
        self.assertTrue(app.choose_file(EXPORT_TITLE, export_name))
        exported = self.read(app.workdir, export_name + ".stl")
        records = self.run_tool(os.path.join(app.workdir, scene_name))
        self.assertEqual(len(records), steps)
        self.assertEqual(header_checksum(exported), records[-1]["checksum"],
                         "the program's object A is the tool's, bit for bit")

    # --- tests ---------------------------------------------------------------------------------

    def test_a_saved_chain_is_computed_by_the_tool_and_exported_closed(self):
        app = self.start_app()
        folder = app.workdir
        self.build_chain(app)
        self.assertEqual(self.title(app), "*Solimbra", "unsaved steps are marked")
        self.look_at_the_menus(app)

        self.save_as(app, "lanac.json")
        self.assertEqual(self.title(app), "lanac.json - Solimbra")
        scene = json.loads(self.read(folder, "lanac.json"))
        self.assertEqual(len(scene["steps"]), 3)
        self.assertEqual([s["op"] for s in scene["steps"]], ["difference", "difference", "union"])

        app.shortcut("ctrl+e")
        self.assertTrue(app.choose_file(EXPORT_TITLE, "dio"), "STL, the first choice")
        exported = self.read(folder, "dio.stl")
        records = self.run_tool(os.path.join(folder, "lanac.json"), "-o",
                                os.path.join(folder, "alat.stl"))
        last = records[-1]
        self.assertEqual(len(records), 3)
        self.assertEqual(header_checksum(exported), last["checksum"],
                         "the program's result is the tool's, bit for bit")
        self.assertEqual(exported, self.read(folder, "alat.stl"), "the same file")
        triangles = stl_triangles(exported)
        self.assertTrue(last["closed"], "this chain's result has no gap")
        self.assertEqual(open_edges(triangles), 0, "a closed 2-manifold")
        self.assertAlmostEqual(volume(triangles), last["volume"],
                               delta=1e-6 * 100 * last["surfaceArea"])

        # The dialog's filter chooses the format: one up from STL is OBJ.
        app.shortcut("ctrl+e")
        self.assertTrue(app.choose_file(EXPORT_TITLE, "dio", filter_moves=-1))
        obj = self.read(folder, "dio.obj")
        self.assertTrue(obj.startswith(b"# Solimbra result: "))
        self.assertIn(last["checksum"].encode(), obj)

    def test_undo_and_redo_bring_back_the_pictures(self):
        app = self.start_app()
        self.hide_operands(app)
        box = self.view_box(app)
        app.click("Izračunaj")
        first = app.screenshot("first-result")
        app.click("Postavi kao A")
        app.type_into("positionB", 0, "-20")
        app.type_into("positionB", 2, "-20")
        self.show_operands_for_a_frame(app)
        app.click("Izračunaj")
        second = app.screenshot("second-result")
        second_hole = through_hole_point((-30.0, -10.0), (-30.0, -10.0), SLAB_TOP_Y,
                                         SLAB_BOTTOM_Y)
        self.assertPoint(app, second, second_hole, is_white, "the second hole")

        app.shortcut("ctrl+z")
        no_result = app.screenshot("undo-compute")
        self.assertGreater(no_result.differs(second, box), CHANGED_PICTURE, "the result went")
        app.shortcut("ctrl+z")
        back = app.screenshot("undo-set-as-a")
        self.assertLess(back.differs(first, box), SAME_PICTURE, "the first result is back")
        self.assertEqual(app.edit_text("positionB", 0), "20.", "B's placement as it was")
        app.shortcut("ctrl+y")
        self.assertEqual(app.edit_text("positionB", 0), "-20.", "B's placement of the redone step")
        app.screenshot("redo-set-as-a")
        app.shortcut("ctrl+y")
        again = app.screenshot("redo-both")
        self.assertLess(again.differs(second, box), SAME_PICTURE, "the second result again")
        self.assertEqual(app.edit_text("positionB", 0), "-20.")

        # An edit field keeps its own Ctrl+Z: it takes back the typing, not a command.
        edit = app.edits["positionB"][2]
        app.click_window(edit)
        app.key("End")
        app.type_text("7")
        self.assertEqual(app.edit_text("positionB", 2), "-20.7")
        app.shortcut("ctrl+z")
        self.assertEqual(app.edit_text("positionB", 2), "-20.", "the typing was undone")
        kept = app.screenshot("edit-undo")
        self.assertLess(kept.differs(second, box), SAME_PICTURE, "the result stayed")

        # Object A brought back out of the history (Undo of both commands, Redo of "Postavi kao
        # A") computes on as the tool's chain does: the state kept the positions its mesh was
        # computed at, not only the mesh.
        self.focus_view(app)
        app.shortcut("ctrl+z")
        app.shortcut("ctrl+z")
        app.shortcut("ctrl+y")
        self.show_operands_for_a_frame(app)
        app.click("Izračunaj")
        app.click("Postavi kao A")
        self.assert_tool_computes_the_export(app, "poslije-ponistavanja.json", 2)

    def test_a_broken_file_is_named_with_its_problem_and_the_work_is_kept(self):
        app = self.start_app()
        folder = app.workdir
        app.click("Izračunaj")
        app.click("Postavi kao A")
        before = app.screenshot("before")
        broken = {
            "pokvareno.json": (b'{"a": {"kind": "box"}, "steps": [{"op": "union", '
                               b'"b": {"kind": "box", "scale": [1, 2]}}]}',
                               "steps[0].b.scale: expected 3 numbers"),
            "nije-scena.json": (b"solid: not a scene at all", "syntax error"),
        }
        for name, (content, problem) in broken.items():
            with self.subTest(file=name):
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(content)
                app.shortcut("ctrl+o")
                question = app.message_box()
                self.assertIsNotNone(question, "asked about the unsaved step first")
                self.assertIn(UNSAVED, question[1])
                app.answer(question[0], question[2], IDNO)
                self.assertTrue(app.choose_file(OPEN_TITLE, name))
                message = app.message_box()
                self.assertIsNotNone(message, "a message box tells the problem")
                app.screenshot("message-" + name)
                self.assertIn(name, message[1])
                self.assertIn(problem, message[1])
                app.answer(message[0], message[2], IDOK)
                after = app.screenshot("kept-" + name)
                self.assertLess(after.differs(before, self.view_box(app)), SAME_PICTURE)
                self.assertEqual(self.title(app), "*Solimbra", "the work is still unsaved")
        # The work on screen is still the chain: it saves as one step.
        self.save_as(app, "zadrzano.json")
        self.assertEqual(len(json.loads(self.read(folder, "zadrzano.json"))["steps"]), 1)

    def test_opening_a_scene_replays_it(self):
        app = self.start_app(tag="-save")
        self.build_chain(app)
        self.save_as(app, "lanac.json")
        shown = app.screenshot("saved")
        fields = {row: [app.edit_text(row, i) for i in range(3)] for row in app.edits}
        app.shortcut("ctrl+e")
        self.assertTrue(app.choose_file(EXPORT_TITLE, "dio"))
        saved_export = self.read(app.workdir, "dio.stl")
        self.focus_view(app)
        app.key("Escape")
        self.assertEqual(app.wait_exit(10), 0, "saved: Esc closes without asking")

        again = self.start_app(tag="-open")
        shutil.copy(os.path.join(app.workdir, "lanac.json"), again.workdir)
        again.shortcut("ctrl+o")
        self.assertTrue(again.choose_file(OPEN_TITLE, "lanac.json"))
        self.assertEqual(self.title(again), "lanac.json - Solimbra")
        opened = again.screenshot("opened")
        self.assertLess(opened.differs(shown, self.view_box(again)), SAME_PICTURE,
                        "object A is the chain's result, B and the scene as at the last step")
        self.assertEqual({row: [again.edit_text(row, i) for i in range(3)] for row in again.edits},
                         fields)
        self.assertTrue(again.state_of("Unija") & 1, "the last step's operation")
        self.assertTrue(again.state_of("Valjak", 1) & 1, "object B's primitive")
        again.shortcut("ctrl+e")
        self.assertTrue(again.choose_file(EXPORT_TITLE, "dio"))
        self.assertEqual(self.read(again.workdir, "dio.stl"), saved_export,
                         "the reopened object A exports as the saved one did")

        # A step more on the replayed object A gives the tool's result too: the replay kept
        # where object A was computed.
        again.click("Razlika")
        again.type_into("positionB", 0, "-30")
        again.click("Izračunaj")
        again.click("Postavi kao A")
        self.assert_tool_computes_the_export(again, "nastavak.json", 4)

    def test_closing_with_unsaved_steps_asks_first(self):
        app = self.start_app()
        app.click("Izračunaj")
        app.click("Postavi kao A")
        self.focus_view(app)
        app.key("Escape")
        question = app.message_box()
        self.assertIsNotNone(question)
        self.assertIn(UNSAVED, question[1])
        app.screenshot("asked")
        app.answer(question[0], question[2], IDCANCEL)
        self.assertIsNone(app.wait_exit(1), "cancelled: the program stays")
        self.focus_view(app)
        app.shortcut("alt+F4")
        question = app.message_box()
        self.assertIsNotNone(question, "the close box asks too")
        app.answer(question[0], question[2], IDNO)
        self.assertEqual(app.wait_exit(10), 0)

