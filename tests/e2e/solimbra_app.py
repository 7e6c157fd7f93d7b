"""One running solimbra.exe, seen and used as a user would: its windows and controls by their
texts and places, mouse and keyboard input through the X server, and screenshots."""
import os
import time
from dataclasses import dataclass

import pixels
from wine_session import SCREEN, hex_text, unhex, windows_path

WM_GETTEXTLENGTH = 0x000E
WM_KEYUP = 0x0101
VK_RETURN = 0x0D
BM_SETCHECK = 0x00F1
BST_CHECKED = 1
BST_PUSHED = 4

# Keys for the characters the tests type that are not their own key names.
# How long the X input of the last command may still be on its way into the program when Wine
# already reports it waiting for input (WaitForInputIdle does not see X events not yet read): on a
# 2-core machine busy with builds, a click was seen taking effect more than 0.2 s later.
INPUT_SETTLE_SECONDS = 0.3

KEYSYMS = {".": "period", "-": "minus", "+": "plus", " ": "space"}

# Rows of the 18 numeric fields from top to bottom, each X, Y, Z.
FIELD_ROWS = ["positionA", "rotationA", "scaleA", "positionB", "rotationB", "scaleB"]


@dataclass
class Window:
    hwnd: int
    parent: int
    cls: str
    rect: tuple          # screen rectangle (left, top, right, bottom)
    client: tuple        # client area (left, top, width, height) on the screen
    style: int
    visible: bool
    state: int           # BM_GETSTATE of a button, -1 otherwise
    control_id: int      # a child's control id (a dialog's IDOK, IDYES, ...), 0 for none
    text: str

    @property
    def centre(self):
        return ((self.rect[0] + self.rect[2]) // 2, (self.rect[1] + self.rect[3]) // 2)

    @property
    def checked(self):
        return self.state >= 0 and bool(self.state & BST_CHECKED)


def parse_window(line):
    f = line.split()
    return Window(int(f[1]), int(f[2]), unhex(f[3]), tuple(int(v) for v in f[4:8]),
                  tuple(int(v) for v in f[8:12]), int(f[12]), f[13] == "1", int(f[14]),
                  int(f[15]), unhex(f[16]))


class App:
    """solimbra.exe started by the driver in `workdir`; screenshots go to `artifacts`."""

    def __init__(self, session, workdir, artifacts, extra_env=None):
        self.session = session
        self.workdir = workdir
        self.artifacts = artifacts
        self.driver = session.driver(extra_env)
        answer = self.driver.ask("start", hex_text(windows_path(session.exe)),
                                 hex_text(windows_path(workdir)))
        self.start_outcome = answer[0]
        self.exit_code = None
        self._glyph_cache = {}
        if self.start_outcome == "started":
            self.refresh()

    def close(self):
        """Ends the program if it still runs, and the driver."""
        if self.exit_code is None and self.start_outcome != "exited":
            if self.driver.ask("wait", 0)[0] == "running":
                self.driver.ask("kill")
        self.driver.close()

    # --- what the program shows ----------------------------------------------------------------

    def windows(self):
        return [parse_window(line) for line in self.driver.lines("windows")]

    def refresh(self):
        """Finds the main window, the Options window and the panel's controls."""
        self.all = self.windows()
        self.main = self.top_level("SOLIMBRA")
        self.options = next(w for w in self.all if w.cls == "a" and w.text == "Opcije")
        buttons = [w for w in self.all if w.cls == "Button"]
        self.buttons = {}
        for w in sorted(buttons, key=lambda w: (w.rect[1], w.rect[0])):
            self.buttons.setdefault(w.text, []).append(w)
        edits = sorted((w for w in self.all if w.cls == "Edit"), key=lambda w: (w.rect[1], w.rect[0]))
        updowns = sorted((w for w in self.all if w.cls == "msctls_updown32"),
                         key=lambda w: (w.rect[1], w.rect[0]))
        self.edits = {row: edits[3 * i:3 * i + 3] for i, row in enumerate(FIELD_ROWS)}
        self.updowns = {row: updowns[3 * i:3 * i + 3] for i, row in enumerate(FIELD_ROWS)}

    def top_levels(self):
        windows = self.windows()
        ids = {w.hwnd for w in windows}
        return [w for w in windows if w.parent not in ids]

    def top_level(self, cls, text=None):
        return next((w for w in self.top_levels()
                     if w.cls == cls and (text is None or w.text == text)), None)

    def children_of(self, top):
        """The windows inside a top-level window, in creation order."""
        windows = self.windows()
        inside, ids = [], {top.hwnd}
        for w in windows:
            if w.parent in ids:
                inside.append(w)
                ids.add(w.hwnd)
        return inside

    def button(self, text, index=0):
        return self.buttons[text][index]

    def state_of(self, text, index=0):
        hwnd = self.button(text, index).hwnd
        return next(w for w in self.windows() if w.hwnd == hwnd).state

    def edit_text(self, row, axis):
        hwnd = self.edits[row][axis].hwnd
        return next(w for w in self.windows() if w.hwnd == hwnd).text

    def focus(self):
        focus, active = (int(v) for v in self.driver.ask("focus"))
        return focus, active

    @property
    def view(self):
        """The 3-D view: the main window's client area (left, top, width, height)."""
        return self.main.client

    def project(self, point):
        return pixels.project(self.view, point)

    def screenshot(self, name):
        """Lets the last input arrive, runs a few frames, waits for the picture, and keeps it as
        an artefact."""
        if self.start_outcome == "started":
            time.sleep(INPUT_SETTLE_SECONDS)
            self.frames()
        time.sleep(0.2)
        shot = pixels.Shot(*SCREEN, self.session.screenshot_rgb())
        shot.save_png(os.path.join(self.artifacts, name + ".png"))
        return shot

    def glyphs(self, text):
        if text not in self._glyph_cache:
            answer = self.driver.ask("glyphs", hex_text(text))
            width, height = int(answer[0]), int(answer[1])
            self._glyph_cache[text] = [[int(c) for c in row] for row in answer[2:2 + height]]
        return self._glyph_cache[text]

    def overlay(self, shot, candidates):
        return pixels.read_overlay(shot, self.view, candidates, self.glyphs)

    def memory(self):
        private, working_set, pagefile = (int(v) for v in self.driver.ask("memory"))
        return {"private": private, "working_set": working_set, "pagefile": pagefile}

    def responsive(self, seconds):
        """Whether the program still runs, comes to wait for input within `seconds`, and then
        answers a message sent to one of its controls."""
        if self.wait_exit(0) is not None:
            return False
        if self.driver.ask("idle", int(seconds * 1000))[0] != "idle":
            return False
        length = self.driver.ask("send", self.button("Izračunaj").hwnd, WM_GETTEXTLENGTH, 0, 0)
        return int(length[0]) > 0

    def wait_exit(self, seconds=10):
        answer = self.driver.ask("wait", int(seconds * 1000))
        if answer[0] == "exited":
            self.exit_code = int(answer[1])
        return self.exit_code

    # --- input ---------------------------------------------------------------------------------

    def idle(self):
        self.driver.ask("idle", 5000)

    def frames(self):
        """Makes the program run frames: the pointer moves over an empty spot of the panel (every
        message ends in a frame; the drawing mode and culling take effect one frame later)."""
        x = self.options.client[0] + 150
        y = self.options.client[1] + self.options.client[3] - 6
        for dx in (0, 1, 0, 1):
            self.session.xdotool("mousemove", x + dx, y)
        self.idle()

    def click_at(self, point):
        self.session.xdotool("mousemove", int(point[0]), int(point[1]), "click", 1)
        self.idle()

    def click(self, text, index=0):
        self.click_at(self.button(text, index).centre)

    def click_window(self, window):
        self.click_at(window.centre)

    def key(self, *keys):
        self.session.xdotool("key", "--delay", 80, *keys)
        self.idle()

    def shortcut(self, keys):
        """A key with modifiers ("ctrl+s", "alt+F4"): the modifiers go down, and a moment later
        the key, so that Wine sees them held (a combined xdotool key now and then reaches it as
        the plain key)."""
        *modifiers, key = keys.split("+")
        names = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}
        held = [names[m] for m in modifiers]
        for m in held:
            self.session.xdotool("keydown", m)
        time.sleep(0.15)
        self.session.xdotool("key", key)
        time.sleep(0.15)
        for m in reversed(held):
            self.session.xdotool("keyup", m)
        self.idle()

    def type_text(self, text):
        """Types `text` key by key (xdotool's own typing remaps the keyboard on the fly, which
        Wine may see too late and drop the first keys)."""
        self.key(*(KEYSYMS.get(c, c) for c in text))

    def type_into(self, row, axis, text, enter=True):
        """Clicks into a field, replaces its text by typing, and presses Enter.

        X key events now and then reach Wine too late to count; the harness types again when
        the edit does not show what was typed, and presses Enter again while the edit keeps the
        focus. The tests check the outcome."""
        edit = self.edits[row][axis]
        for _ in range(3):
            self.click_window(edit)
            self.key("End", "shift+Home")
            self.type_text(text)
            if self.edit_text(row, axis) == text:
                break
        if enter:
            for _ in range(3):
                self.key("Return")
                if self.focus()[0] != edit.hwnd:
                    break

    def step(self, row, axis, up, times=1):
        """Clicks a field's up or down arrow."""
        r = self.updowns[row][axis].rect
        x = (r[0] + r[2]) // 2
        y = r[1] + (r[3] - r[1]) // 4 if up else r[3] - (r[3] - r[1]) // 4 - 1
        for _ in range(times):
            self.click_at((x, y))

    def set_field_directly(self, row, axis, text):
        """Commits a field's value without the pointer (for use while a button is held): the
        text is set and the Enter key's release is posted to the edit."""
        hwnd = self.edits[row][axis].hwnd
        self.driver.ask("settext", hwnd, hex_text(text))
        self.driver.ask("post", hwnd, WM_KEYUP, VK_RETURN, 0)
        self.idle()

    def tick_directly(self, text, index=0, checked=True):
        """Ticks a check box without the pointer (for use while a button is held)."""
        self.driver.ask("send", self.button(text, index).hwnd, BM_SETCHECK,
                        BST_CHECKED if checked else 0, 0)

    # --- menus, common dialogs and message boxes -----------------------------------------------

    def wait_top_level(self, cls, title=None, seconds=10):
        """The program's visible top-level window of the class (and title) once it shows, or
        None."""
        deadline = time.monotonic() + seconds
        while True:
            window = self.top_level(cls, title)
            if window is not None and window.visible:
                return window
            if time.monotonic() > deadline:
                return None
            time.sleep(0.2)

    def wait_gone(self, window, seconds=10):
        deadline = time.monotonic() + seconds
        while any(w.hwnd == window.hwnd for w in self.top_levels()):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.2)
        self.idle()
        return True

    def choose_file(self, title, name, filter_moves=0):
        """In the common dialog titled `title`: moves the file-type choice by `filter_moves`
        entries (keyboard, Alt+A then Up or Down), types `name` into the file name box and
        presses Enter. Returns False when the dialog does not show or stay gone. Wine's common
        dialogs read the folder and set up the shell first: on a busy machine that has taken more
        than 10 seconds, so the waits here allow 30."""
        dialog = self.wait_top_level("#32770", title, seconds=30)
        if dialog is None:
            return False
        if filter_moves:
            self.key("alt+a", *(["Down" if filter_moves > 0 else "Up"] * abs(filter_moves)))
            self.key("alt+d")
        name_box = next(w for w in self.children_of(dialog) if w.cls == "Edit" and w.visible)
        for _ in range(3):
            self.key("End", "shift+Home")
            self.type_text(name)
            if self.text_of(name_box) == name:
                break
            self.click_window(name_box)
        self.key("Return")
        return self.wait_gone(dialog, seconds=30)

    def text_of(self, window):
        return next((w.text for w in self.windows() if w.hwnd == window.hwnd), None)

    def message_box(self, seconds=10):
        """The program's message box, or None: (window, its texts joined, its buttons by
        control id: IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7)."""
        box = self.wait_top_level("#32770", "Solimbra", seconds)
        if box is None:
            return None
        inside = self.children_of(box)
        texts = " ".join(w.text for w in inside if w.cls == "Static")
        buttons = {w.control_id: w for w in inside if w.cls == "Button"}
        return box, texts, buttons

    def answer(self, box, buttons, control_id):
        """Clicks the message box's button (by control id) and waits for the box to go."""
        self.click_window(buttons[control_id])
        return self.wait_gone(box)

    def drag_in_view(self, start, end, release_at=None):
        """Presses the left button at `start` (client coordinates of the view), moves to `end`
        in small steps and releases there or at `release_at` (screen coordinates)."""
        left, top = self.view[0], self.view[1]
        sx, sy = left + start[0], top + start[1]
        ex, ey = left + end[0], top + end[1]
        self.session.xdotool("mousemove", sx, sy, "mousedown", 1)
        steps = 6
        for i in range(1, steps + 1):
            self.session.xdotool("mousemove", sx + (ex - sx) * i // steps, sy + (ey - sy) * i // steps)
        if release_at is not None:
            self.session.xdotool("mousemove", *release_at)
        self.session.xdotool("mouseup", 1)
        self.idle()
