"""Memory stays flat over many computations."""
import sys

from e2e_case import E2ETestCase

WARM_UP = 20                 # computations before the first measurement
COMPUTATIONS = 200           # computations in all
MAX_GROWTH = 4 * 1024 * 1024  # bytes the process may grow from the first measurement to the last


class MemoryTest(E2ETestCase):

    def click_compute(self, app, times):
        x, y = app.button("Izračunaj").centre
        app.session.xdotool("mousemove", x, y, "click", "--repeat", times, "--delay", 40, 1)
        app.idle()

    def test_memory_is_flat_over_200_computations(self):
        app = self.start_app()
        half = COMPUTATIONS // 2
        # Half the computations are differences, half the discontinuity mode, whose result is
        # never empty: result meshes are made and released in both.
        app.click("Razlika")
        self.click_compute(app, WARM_UP // 2)
        app.click("Uklanjanje područja diskontinuiteta")
        self.click_compute(app, WARM_UP // 2)
        first = app.memory()
        app.click("Razlika")
        self.click_compute(app, half - WARM_UP // 2)
        app.click("Uklanjanje područja diskontinuiteta")
        self.click_compute(app, half - WARM_UP // 2)
        last = app.memory()
        app.screenshot("after-200")
        sys.stdout.write("\n  memory after %d and %d computations: %s -> %s\n  "
                         % (WARM_UP, COMPUTATIONS, first, last))
        for kind in ("pagefile", "working_set"):
            self.assertLess(last[kind] - first[kind], MAX_GROWTH, kind)
        self.assertIsNone(app.wait_exit(0), "still running")
