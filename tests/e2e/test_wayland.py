"""Smoke test: the title window appears on a headless Wayland compositor (weston), through Qt's Wayland platform."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import _kill_group

EXE = os.environ.get("QUADRIX_EXE", "")
SOCKET = "quadrix-test"


class Wayland(unittest.TestCase):
    def setUp(self):
        if not EXE or not os.path.exists(EXE):
            self.skipTest("QUADRIX_EXE is not set to the built program")
        if not shutil.which("weston"):
            self.skipTest("weston is not installed")
        self.tmp = tempfile.mkdtemp(prefix="quadrix-wayland-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=self.tmp, XDG_DATA_HOME=os.path.join(self.tmp, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), LANG="C.UTF-8")
        self.weston_log = os.path.join(self.tmp, "weston.log")
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0",
             f"--log={self.weston_log}"], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(_kill_group, self.weston)
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(runtime, SOCKET)):
            if self.weston.poll() is not None or time.monotonic() > deadline:
                self.skipTest(f"weston cannot start here: {self.log_tail(self.weston_log)}")
            time.sleep(0.05)

    @staticmethod
    def log_tail(path):
        try:
            with open(path, errors="replace") as f:
                return " | ".join(f.read().strip().splitlines()[-5:])
        except OSError:
            return "(no log)"

    def test_title_window_appears(self):
        # WAYLAND_DEBUG makes the client log its protocol traffic: the window's title, the compositor's
        # configure, and a buffer attached to the surface afterwards, which is when weston maps the window.
        client_log = os.path.join(self.tmp, "client.log")
        with open(client_log, "wb") as out:
            app = subprocess.Popen([EXE], env=dict(self.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                                                   WAYLAND_DEBUG="client"),
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True, cwd=self.tmp)
        self.addCleanup(_kill_group, app)
        shown = re.compile(r'xdg_toplevel@\d+\.set_title\("QUADRIX"\).*?xdg_surface@\d+\.configure\(.*?'
                           r'-> wl_surface@\d+\.attach\(wl_buffer@', re.S)
        deadline = time.monotonic() + 15
        while True:
            with open(client_log, errors="replace") as f:
                log = f.read()
            if shown.search(log):
                break
            if app.poll() is not None:
                self.fail(f"the program ended ({app.returncode}) before its window appeared: {log[-2000:]}")
            if time.monotonic() > deadline:
                self.fail(f"no title window on weston within 15 s; client log ends: {log[-2000:]}")
            time.sleep(0.1)
        self.assertIsNone(app.poll(), "the program keeps running with its window shown")
        # The desktop entry's id, so the compositor can find the menu entry and its icon.
        self.assertIn('set_app_id("com.example.quadrix")', log)


if __name__ == "__main__":
    unittest.main()
