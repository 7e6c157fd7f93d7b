"""Start-up failures are told to the user and end the program with a non-zero exit code."""
from e2e_case import E2ETestCase

# Wine's Direct3D configuration that makes each step fail, and the message the user gets.
FAILURES = [
    ("renderer=vulkan", "Direct3D 9 nije dostupan"),      # no Direct3D 9 at all
    ("renderer=no3d", "stvoriti Direct3D uređaj"),        # Direct3D without a usable device
]


class StartupFailureTest(E2ETestCase):

    def test_missing_direct3d_is_reported(self):
        for config, message in FAILURES:
            with self.subTest(config=config):
                app = self.start_app(extra_env={"WINE_D3D_CONFIG": config}, tag="-" + config)
                self.assertEqual(app.start_outcome, "messagebox")
                box = app.top_level("#32770", "Solimbra")
                texts = " ".join(w.text for w in app.children_of(box))
                self.assertIn(message, texts)
                app.screenshot("message-" + config.split("=")[1])
                app.key("Return")
                self.assertEqual(app.wait_exit(10), 1)
