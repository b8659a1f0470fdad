"""On a headless Wayland compositor (weston), through Qt's Wayland platform: the title window appears, and
dialogs name the window they belong to."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import _app_of, _kill_group, _walk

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
        # Drawn in memory (pixman), so that a screenshot shows what the compositor made of the windows;
        # --debug lets weston-screenshooter take it.
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--no-config",
             f"--socket={SOCKET}", "--idle-time=0", f"--log={self.weston_log}"], env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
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

    def start_accessible(self):
        """The program with its protocol traffic logged and its accessibility tree on this test's session bus,
        through which its buttons are pressed (a headless compositor has no input devices)."""
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            self.skipTest("no session bus to reach the program's accessibility tree")
        self.client_log = os.path.join(self.tmp, f"client-{time.monotonic_ns()}.log")
        env = dict(self.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client",
                   DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        with open(self.client_log, "wb") as out:
            app = subprocess.Popen([EXE], env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True, cwd=self.tmp)
        self.addCleanup(_kill_group, app)
        return app

    def press(self, app, name, timeout=15):
        """Presses the program's button of that name through its accessibility tree."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = _app_of(app.pid)
            for acc, _ in _walk(found) if found else []:
                try:
                    if acc.get_role_name() == "push button" and acc.get_name() == name:
                        acc.get_action_iface().do_action(0)
                        return
                except Exception:
                    continue
            time.sleep(0.1)
        self.fail(f"no button {name!r} in the program's accessibility tree")

    def toplevels(self) -> list[dict]:
        """The windows the program made, in order, from its protocol log: their place in that order, title,
        minimum size (a fixed window's size) and the window named as parent. Object ids are used again once
        destroyed, so the log is read in order."""
        with open(self.client_log, errors="replace") as f:
            log = f.read()
        made, alive = [], {}
        for m in re.finditer(r"-> (?:xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)"
                             r"|xdg_toplevel@(\d+)\.(set_title|set_min_size|set_parent|destroy)\(([^)]*)\))", log):
            if m.group(1):
                alive[m.group(1)] = window = {"n": len(made), "title": None, "size": None, "parent": None}
                made.append(window)
                continue
            window, call, args = alive.get(m.group(2)), m.group(3), m.group(4)
            if window is None:
                continue
            if call == "set_title":
                window["title"] = args.strip('"')
            elif call == "set_min_size":
                window["size"] = tuple(int(v) for v in args.split(","))
            elif call == "set_parent":
                parent = re.fullmatch(r"xdg_toplevel@(\d+)", args.strip())
                window["parent"] = alive.get(parent.group(1)) if parent else None
            else:
                del alive[m.group(2)]
        return made

    def wait_toplevel(self, app, match, what):
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            found = [w for w in self.toplevels() if match(w)]
            if found:
                return found[-1]
            if app.poll() is not None:
                self.fail(f"the program ended ({app.returncode}) before {what}")
            time.sleep(0.1)
        self.fail(f"no {what} in the protocol log: {self.toplevels()}")

    def screenshot(self, name):
        """What weston shows, kept with the test's artifacts (placement is the compositor's own: weston 10's
        desktop shell keeps a dialog above its parent but places every new window at random)."""
        shots = os.environ.get("QUADRIX_E2E_ARTIFACTS") or tempfile.mkdtemp(prefix="quadrix-wayland-shots-")
        os.makedirs(shots, exist_ok=True)
        before = set(os.listdir(shots))
        subprocess.run(["weston-screenshooter"], env=dict(self.env, WAYLAND_DISPLAY=SOCKET), cwd=shots,
                       capture_output=True, timeout=20)
        for made in set(os.listdir(shots)) - before:
            os.replace(os.path.join(shots, made), os.path.join(shots, name))

    def test_a_message_box_names_the_game_window_as_its_parent(self):
        app = self.start_accessible()
        self.press(app, "START!!")
        game = self.wait_toplevel(app, lambda w: w["size"] == (346, 152), "game window")
        self.press(app, "判定")  # four zeros: the repeated-digit message
        box = self.wait_toplevel(app, lambda w: w["n"] > game["n"] and w["title"] == "QUADRIX", "message box")
        self.assertIsNotNone(box["parent"], "the message box names no parent")
        self.assertEqual(box["parent"]["n"], game["n"])
        self.screenshot("wayland-message-box.png")
        self.press(app, "OK")
        self.assertIsNone(app.poll())

    def test_the_about_window_names_the_title_window_as_its_parent(self):
        app = self.start_accessible()
        title = self.wait_toplevel(app, lambda w: w["size"] == (373, 205), "title window")
        self.press(app, "バージョン情報")
        about = self.wait_toplevel(app, lambda w: w["title"] == "バージョン情報", "about window")
        self.assertIsNotNone(about["parent"], "the about window names no parent")
        self.assertEqual(about["parent"]["n"], title["n"])
        self.assertIsNone(app.poll())


if __name__ == "__main__":
    unittest.main()
