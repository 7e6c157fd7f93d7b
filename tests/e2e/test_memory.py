"""Memory stays flat over many computations.

Under Wine every click on a button costs the process a few kilobytes of its own (the window
system's, not the program's: clicking a button that does nothing costs the same), so the growth
over the computations is compared with the growth over as many clicks that compute nothing. Undo
keeps the results of the last computations (at most 32 of them): the warm-up fills it, so that
what is measured after it is what a session keeps on top of a full undo history."""
import sys

from e2e_case import E2ETestCase

# Computations before the first measurement: more than Undo keeps, and enough for the process to
# reach its steady size. Under Wine it grows for a while after Undo is full (measured: 3.3 MiB over
# computations 40 to 200, 0.5 MiB over the next 400, 0.25 MiB over 200 after the first 240, where
# as many plain clicks cost 0.15 MiB), so a measurement that starts at 40 sees that growth.
WARM_UP = 240
COMPUTATIONS = 440             # computations in all: 200 measured
# Bytes the computations may cost beyond the plain clicks. Wine's own heap moves by a megabyte or
# so between runs (seen: computations 2.4 MiB against clicks 1.4 MiB on a loaded machine).
MARGIN = 2 * 1024 * 1024
MAX_GROWTH = 4 * 1024 * 1024   # bytes the computations may cost at most


class MemoryTest(E2ETestCase):

    def click_many(self, app, text, times):
        x, y = app.button(text).centre
        app.session.xdotool("mousemove", x, y, "click", "--repeat", times, "--delay", 30, 1)
        app.idle()

    def computations(self, app, count):
        # Half differences, half the discontinuity mode, whose result is never empty: result
        # meshes are made and released in both.
        app.click("Razlika")
        self.click_many(app, "Izračunaj", count // 2)
        app.click("Uklanjanje područja diskontinuiteta")
        self.click_many(app, "Izračunaj", count - count // 2)

    def test_memory_is_flat_over_200_computations(self):
        app = self.start_app()
        # Cylinders for both operands: results of a few hundred triangles, so that a result mesh
        # leaked per computation would stand out well above the margin.
        app.click("Valjak", 0)
        app.click("Valjak", 1)
        self.computations(app, WARM_UP)
        first = app.memory()
        self.computations(app, COMPUTATIONS - WARM_UP)
        computed = app.memory()
        # The first click makes the last result object A; every later one does nothing.
        self.click_many(app, "Postavi kao A", COMPUTATIONS - WARM_UP)
        clicked = app.memory()
        app.screenshot("after")
        sys.stdout.write("\n  memory (KiB) after %d computations, after %d more, after as many "
                         "plain clicks:\n" % (WARM_UP, COMPUTATIONS - WARM_UP))
        for kind in ("pagefile", "working_set"):
            sys.stdout.write("    %-11s %d -> %d -> %d\n" % (
                kind, first[kind] // 1024, computed[kind] // 1024, clicked[kind] // 1024))
        for kind in ("pagefile", "working_set"):
            computing = computed[kind] - first[kind]
            clicking = clicked[kind] - computed[kind]
            self.assertLess(computing, MAX_GROWTH, kind)
            self.assertLess(computing, max(clicking, 0) + MARGIN, kind)
        self.assertIsNone(app.wait_exit(0), "still running")
