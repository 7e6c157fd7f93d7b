"""The stage for the end-to-end tests: a virtual X server, a fresh Wine prefix with a Croatian
locale and a 1280 x 800 virtual desktop, and the driver (e2e_driver.exe) that starts solimbra.exe
and reads its windows. Input goes through the X server (xdotool), as a user's would."""
import os
import shutil
import subprocess
import tempfile
import time

SCREEN = (1280, 800)
DESKTOP_NAME = "Default"  # the desktop every process of the prefix joins


def windows_path(path):
    """The Wine (Z:) path of a Unix path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Session:
    """Xvfb + Wine prefix + driver, for the whole test run."""

    def __init__(self, build_dir, artifacts_dir):
        self.build_dir = os.path.abspath(build_dir)
        self.artifacts_dir = os.path.abspath(artifacts_dir)
        self.exe = os.path.join(self.build_dir, "solimbra.exe")
        self.driver_exe = os.path.join(self.build_dir, "solimbra_e2e_driver.exe")
        self.texture = os.path.join(self.build_dir, "textura.png")
        self.xvfb = None
        self.prefix = None
        self.display = None

    # --- set-up and tear-down ----------------------------------------------------------------

    def start(self):
        self._start_xvfb()
        self.prefix = tempfile.mkdtemp(prefix="solimbra-e2e-wine.")
        # hr_HR.UTF-8 makes Wine's ANSI code page Windows-1250, the program's texts' code page.
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=self.prefix,
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG="hr_HR.UTF-8", LC_ALL="hr_HR.UTF-8")
        self.env.pop("WINE_D3D_CONFIG", None)
        self._run(["wineboot", "-i"])
        # A virtual desktop for every program of the prefix, as `wine explorer /desktop=NAME,SIZE`
        # gives one program: windows get the frames Wine draws itself, and Windows screen
        # coordinates are X coordinates.
        self._run(["wine", "reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop",
                   "/d", DESKTOP_NAME, "/f"])
        self._run(["wine", "reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v",
                   DESKTOP_NAME, "/d", "%dx%d" % SCREEN, "/f"])
        self._run(["wineserver", "-k"], check=False)
        self._run(["wineserver", "-w"], check=False)

    def stop(self):
        if self.prefix:
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            shutil.rmtree(self.prefix, ignore_errors=True)
            self.prefix = None
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
            self.xvfb = None

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def _run(self, command, check=True):
        subprocess.run(command, env=self.env, check=check, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)

    # --- tools ---------------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       timeout=120)

    def screenshot_rgb(self):
        """The whole screen as raw 8-bit RGB bytes."""
        out = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env, check=True, stdout=subprocess.PIPE, timeout=60)
        return out.stdout

    def driver(self, extra_env=None):
        return Driver(self, extra_env or {})

    def workdir(self, name, with_texture=True):
        """A fresh folder to start the program in, with or without textura.png."""
        folder = os.path.join(self.artifacts_dir, "workdirs", name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        if with_texture:
            shutil.copy(self.texture, folder)
        return folder


class Driver:
    """The line protocol of e2e_driver.exe (see its source)."""

    def __init__(self, session, extra_env):
        env = dict(session.env, **extra_env)
        self.process = subprocess.Popen(["wine", session.driver_exe], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        if self._readline() != "ready":
            raise RuntimeError("the driver did not start")

    def _readline(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the driver ended")
        return line.decode("utf-8").rstrip("\r\n")

    def ask(self, *words):
        self.process.stdin.write((" ".join(str(w) for w in words) + "\n").encode())
        self.process.stdin.flush()
        answer = self._readline()
        if not answer.startswith("ok"):
            raise RuntimeError("driver: %s -> %s" % (" ".join(map(str, words)), answer))
        return answer.split()[1:]

    def lines(self, command):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        out = []
        while True:
            line = self._readline()
            if line == "end":
                return out
            out.append(line)

    def close(self):
        try:
            self.process.stdin.write(b"quit\n")
            self.process.stdin.flush()
            self.process.wait(20)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait(10)


def hex_text(text):
    return text.encode("utf-8").hex() or "-"


def unhex(text):
    return "" if text == "-" else bytes.fromhex(text).decode("utf-8")
