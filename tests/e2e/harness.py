"""End-to-end harness: runs the real program on a private X desktop and reads it back through AT-SPI.

A Desktop owns Xvfb, a private D-Bus session bus, the AT-SPI bus with its registry, openbox and a
small AT-SPI worker process.  Input goes through real X events (xdotool); what the program shows is
read from its accessibility tree.  Every wait is bounded; a failed wait raises HarnessError whose
message holds the accessibility tree and the path of a screenshot taken at that moment.

The AT-SPI queries run in a worker (this same file run by the system python with --atspi-worker)
because libatspi binds to one accessibility bus per process for good: a fresh worker per Desktop
keeps Desktops independent, and lets the tests themselves run under any python.
"""

from __future__ import annotations

import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import Any, Callable, Iterable, Optional

SYSTEM_PYTHON = "/usr/bin/python3"  # the one with python3-pyatspi
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
AT_SPI_REGISTRYD = "/usr/libexec/at-spi2-registryd"
SCREEN_SIZE = (1280, 1024)


class HarnessError(AssertionError):
    """A step of an end-to-end test did not happen in time, or the desktop broke."""


# ---------------------------------------------------------------------------------------------
# Small process helpers


def _read_line(fd: int, deadline: float, what: str) -> str:
    """Reads one line from a raw pipe fd, failing at deadline instead of blocking."""
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise HarnessError(f"timed out waiting for {what}")
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 4096)
        if not chunk:
            raise HarnessError(f"{what}: pipe closed before a line arrived (got {data!r})")
        data += chunk
    return data.decode().strip()


def _die_with_parent() -> None:
    """preexec_fn: the child gets SIGTERM if the test process dies without cleaning up."""
    import ctypes

    ctypes.CDLL(None).prctl(1, int(signal.SIGTERM))  # PR_SET_PDEATHSIG


def _kill_group(proc: Optional[subprocess.Popen], grace: float = 2.0) -> None:
    """Ends a child started in its own session, with everything it spawned in its group."""
    if proc is None:
        return
    try:
        pgid = os.getpgid(proc.pid)
    except ProcessLookupError:
        pgid = None
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        if pgid is not None:
            try:
                os.killpg(pgid, sig)
            except (ProcessLookupError, PermissionError):
                pass
        elif proc.poll() is None:
            proc.send_signal(sig)
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


# ---------------------------------------------------------------------------------------------
# Values handed to tests


@dataclass
class Node:
    """Snapshot of one accessible object; `handle` lets the worker find the live object again."""

    handle: int
    role: str
    name: str
    description: str
    extents: Optional[tuple[int, int, int, int]]  # screen x, y, width, height
    states: frozenset[str] = field(default_factory=frozenset)
    text: Optional[str] = None  # Text interface content, for editable fields
    toplevel: Optional[dict] = None  # {"role", "name", "extents"} of the enclosing window
    generation: int = 0  # worker incarnation the handle belongs to

    @property
    def center(self) -> tuple[int, int]:
        if not self.extents:
            raise HarnessError(f"{self} has no screen extents")
        x, y, w, h = self.extents
        return x + w // 2, y + h // 2

    @property
    def showing(self) -> bool:
        return "showing" in self.states

    @property
    def enabled(self) -> bool:
        return "enabled" in self.states

    def __str__(self) -> str:
        return f"[{self.role} name={self.name!r} description={self.description!r} at {self.extents}]"


@dataclass
class XWindow:
    """A window the window manager manages, as wmctrl and xwininfo see it."""

    wid: str
    pid: int
    title: str
    x: int
    y: int
    width: int
    height: int


# ---------------------------------------------------------------------------------------------
# Desktop


class Desktop:
    """Private X desktop with accessibility; use as a context manager."""

    def __init__(self, artifacts_dir: Optional[str] = None, size: tuple[int, int] = SCREEN_SIZE):
        self.size = size
        self._artifacts_dir = artifacts_dir or os.environ.get("QUADRIX_E2E_ARTIFACTS")
        self.tmp: Optional[str] = None
        self.display: Optional[str] = None
        self.home = ""  # HOME (and XDG dirs) of everything on this desktop; removed on close
        self.env: dict[str, str] = {}
        self.a11y_address = ""
        self.apps: list[App] = []
        self._procs: list[subprocess.Popen] = []  # infrastructure, stopped in reverse order
        self._worker: Optional[subprocess.Popen] = None
        self._worker_fd = -1
        self._worker_gen = 0
        self._failures = 0
        self._spare: Optional[list[int]] = None  # keycodes free for binding characters to
        self._keysyms_per_code = 2
        self._bound: dict[str, int] = {}  # character -> keycode it is bound to now

    # -- lifecycle ------------------------------------------------------------------------------

    def __enter__(self) -> "Desktop":
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, tb) -> None:
        if exc_type is not None and self._failures == 0 and self.display:
            # A failure outside the harness's own waits: keep a picture of the moment anyway.
            try:
                self._save_artifacts("exception")
            except Exception:
                pass
        self.close()

    def _spawn(self, argv: list[str], env: dict[str, str], log: str, **kw) -> subprocess.Popen:
        with open(os.path.join(self.tmp, log), "ab") as out:
            return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=kw.pop("stdout", out),
                                    stderr=out, start_new_session=True, preexec_fn=_die_with_parent, **kw)

    def _start(self) -> None:
        self.tmp = tempfile.mkdtemp(prefix="quadrix-e2e-")
        self.home = home = os.path.join(self.tmp, "home")
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                            "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "QT_QPA_PLATFORM"}
               and not k.startswith("PYENV")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        env.setdefault("LANG", "C.UTF-8")
        deadline = time.monotonic() + 20

        # Xvfb picks a free display itself and reports it on the pipe.
        rfd, wfd = os.pipe()
        try:
            w, h = self.size
            self._procs.append(self._spawn(
                ["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp",
                 "-noreset"], env, "xvfb.log", pass_fds=(wfd,)))
            os.close(wfd)
            wfd = -1
            self.display = ":" + _read_line(rfd, deadline, "Xvfb display number")
        finally:
            os.close(rfd)
            if wfd >= 0:
                os.close(wfd)
        env["DISPLAY"] = self.display

        rfd, wfd = os.pipe()
        try:
            self._procs.append(self._spawn(
                ["dbus-daemon", "--session", "--nofork", f"--print-address={wfd}"], env, "dbus.log",
                pass_fds=(wfd,)))
            os.close(wfd)
            wfd = -1
            env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(rfd, deadline, "session bus address")
        finally:
            os.close(rfd)
            if wfd >= 0:
                os.close(wfd)
        self.env = env

        # The bus launcher must own org.a11y.Bus before anyone asks for it, or D-Bus activation
        # would start a second launcher outside our process groups.
        self._procs.append(self._spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately"], env, "atspi.log"))
        self._poll(lambda: self._dbus_call(env["DBUS_SESSION_BUS_ADDRESS"], "org.freedesktop.DBus",
                                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                           "string:org.a11y.Bus") == "true",
                   deadline, "AT-SPI bus launcher")
        a11y = self._poll(lambda: self._dbus_call(env["DBUS_SESSION_BUS_ADDRESS"], "org.a11y.Bus",
                                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
                          deadline, "AT-SPI bus address")
        # Only our own AT-SPI clients get the address directly: Qt 6.4 given AT_SPI_BUS_ADDRESS
        # never shows up in the registry, while asking org.a11y.Bus works.
        self.a11y_address = a11y
        # Started here (not by activation) so it lives in a process group we stop.
        self._procs.append(self._spawn([AT_SPI_REGISTRYD], dict(env, AT_SPI_BUS_ADDRESS=a11y),
                                       "registryd.log"))
        self._poll(lambda: self._dbus_call(a11y, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus.NameHasOwner",
                                           "string:org.a11y.atspi.Registry") == "true",
                   deadline, "AT-SPI registry")

        self._procs.append(self._spawn(["openbox", "--sm-disable"], env, "openbox.log"))
        self._poll(lambda: "openbox" in self._tool(["wmctrl", "-m"], check=False).lower(), deadline,
                   "openbox to manage the screen")
        self._start_worker(deadline)

    def close(self) -> None:
        """Stops the programs and the desktop; safe to call twice and after a failed start."""
        for app in self.apps:
            _kill_group(app.proc, grace=1.0)
        _kill_group(self._worker, grace=0.5)
        if self._worker is not None:
            for pipe in (self._worker.stdin, self._worker.stdout):
                if pipe is not None:
                    pipe.close()
        self._worker = None
        while self._procs:
            _kill_group(self._procs.pop())
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    # -- helpers ---------------------------------------------------------------------------------

    @staticmethod
    def _poll(fn: Callable[[], Any], deadline: float, what: str, interval: float = 0.02) -> Any:
        last = None
        while time.monotonic() < deadline:
            try:
                value = fn()
                if value:
                    return value
            except (subprocess.SubprocessError, OSError, HarnessError) as e:
                last = e
            time.sleep(interval)
        raise HarnessError(f"desktop start: timed out waiting for {what}" + (f" ({last})" if last else ""))

    def _dbus_call(self, address: str, dest: str, path: str, method: str, *args: str) -> str:
        out = subprocess.run(["dbus-send", f"--bus={address}", "--print-reply=literal", f"--dest={dest}",
                              path, method, *args], capture_output=True, text=True, timeout=5,
                             env=self.env or None)
        if out.returncode != 0:
            return ""
        value = out.stdout.strip()
        return value.split()[-1] if value.startswith("boolean") else value

    def _tool(self, argv: list[str], check: bool = True, timeout: float = 10) -> str:
        """Runs an X tool against this display; stdout as text."""
        try:
            out = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{' '.join(argv)} did not finish in {timeout}s")
        if check and out.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({out.returncode}): {out.stderr.strip()}")
        return out.stdout

    # -- the AT-SPI worker -----------------------------------------------------------------------

    def _start_worker(self, deadline: float) -> None:
        # No libatspi cache: the worker never runs a main loop, so cached names would go stale.
        env = dict(self.env, AT_SPI_BUS_ADDRESS=self.a11y_address, ATSPI_NO_CACHE="1",
                   PYTHONIOENCODING="utf-8")
        with open(os.path.join(self.tmp, "worker.log"), "ab") as err:
            self._worker = subprocess.Popen(
                [SYSTEM_PYTHON, os.path.abspath(__file__), "--atspi-worker"], env=env,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, start_new_session=True,
                preexec_fn=_die_with_parent)
        self._worker_fd = self._worker.stdout.fileno()
        self._worker_buf = b""
        self._worker_gen += 1
        self._call("ping", _timeout=max(1.0, deadline - time.monotonic()))

    def _call(self, cmd: str, _timeout: float = 10.0, **args) -> Any:
        """One request to the worker.  A worker that hangs is killed and restarted on next use."""
        if self._worker is None or self._worker.poll() is not None:
            if self.tmp is None:
                raise HarnessError("desktop is closed")
            self._start_worker(time.monotonic() + 10)
        self._worker.stdin.write((json.dumps(dict(args, cmd=cmd)) + "\n").encode())
        self._worker.stdin.flush()
        deadline = time.monotonic() + _timeout
        while b"\n" not in self._worker_buf:
            left = deadline - time.monotonic()
            ready = select.select([self._worker_fd], [], [], max(0.0, left))[0] if left > 0 else []
            if not ready:
                _kill_group(self._worker, grace=0.2)
                self._worker = None
                raise HarnessError(f"AT-SPI query {cmd} did not answer in {_timeout}s")
            chunk = os.read(self._worker_fd, 65536)
            if not chunk:
                self._worker = None
                raise HarnessError(f"AT-SPI worker died during {cmd}; see worker.log")
            self._worker_buf += chunk
        line, self._worker_buf = self._worker_buf.split(b"\n", 1)
        reply = json.loads(line)
        if "error" in reply:
            raise HarnessError(f"AT-SPI {cmd}: {reply['error']}")
        return reply["result"]

    def _node(self, raw: dict) -> Node:
        ext = raw.get("extents")
        return Node(handle=raw["h"], role=raw["role"], name=raw["name"], description=raw["description"],
                    extents=tuple(ext) if ext else None, states=frozenset(raw.get("states", ())),
                    text=raw.get("text"), toplevel=raw.get("toplevel"), generation=self._worker_gen)

    def _node_list(self, cmd: str, **args) -> list[Node]:
        return [self._node(r) for r in self._call(cmd, **args)]

    def refresh(self, node: Node) -> Node:
        """The node as it is now (name, text, states, position)."""
        if node.generation != self._worker_gen:
            raise HarnessError(f"{node} is from an earlier AT-SPI worker; find it again")
        return self._node(self._call("node", h=node.handle))

    def dump(self, pid: Optional[int] = None) -> str:
        """Text outline of the accessibility tree of one program (or all of them)."""
        try:
            return self._call("dump", pid=pid, _timeout=15)
        except HarnessError as e:
            return f"(no accessibility tree: {e})"

    # -- failure reporting -----------------------------------------------------------------------

    def artifacts_dir(self) -> str:
        if not self._artifacts_dir:
            self._artifacts_dir = tempfile.mkdtemp(prefix="quadrix-e2e-failure-")
        os.makedirs(self._artifacts_dir, exist_ok=True)
        return self._artifacts_dir

    def _save_artifacts(self, tag: str) -> str:
        self._failures += 1
        path = os.path.join(self.artifacts_dir(), f"failure-{self._failures}-{tag}.png")
        try:
            self.screenshot(path)
        except HarnessError as e:
            path = f"(screenshot failed: {e})"
        return path

    def fail(self, message: str, pid: Optional[int] = None) -> HarnessError:
        """Builds the error to raise: message, screenshot path, the program's logs and its tree."""
        shot = self._save_artifacts("".join(c if c.isalnum() else "-" for c in message[:40]))
        parts = [message, f"screenshot: {shot}", f"windows: {self._safe_windows()}"]
        for app in self.apps:
            if pid is None or app.pid == pid:
                state = "running" if app.running() else f"exit {app.proc.returncode}"
                parts.append(f"program {app.pid} ({state}) output (tail):\n{app.output()[-2000:]}")
        parts.append("accessibility tree:\n" + self.dump(pid))
        return HarnessError("\n".join(parts))

    def _safe_windows(self) -> str:
        try:
            return "; ".join(f"{w.title!r} pid {w.pid} {w.width}x{w.height}+{w.x}+{w.y}"
                             for w in self.windows())
        except HarnessError as e:
            return str(e)

    # -- programs --------------------------------------------------------------------------------

    def start(self, exe: str, args: Iterable[str] = (), cwd: Optional[str] = None,
              env: Optional[dict[str, str]] = None, wait: bool = True, timeout: float = 15) -> "App":
        """Starts a program on this desktop.  With wait, returns once it shows a window on AT-SPI."""
        penv = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1")
        penv.update(env or {})
        log = os.path.join(self.tmp, f"app-{len(self.apps)}.log")
        with open(log, "ab") as out:
            proc = subprocess.Popen([exe, *args], cwd=cwd, env=penv, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True,
                                    preexec_fn=_die_with_parent)
        app = App(self, proc, log)
        self.apps.append(app)
        if wait:
            app.wait_for(lambda: app.windows(), timeout, "a window of the program on AT-SPI",
                         stop_if_exited=True)
            app.wait_for(lambda: any(w.pid == app.pid for w in self.windows()), timeout,
                         "the window manager to map the program's window", stop_if_exited=True)
            # Keys go to the focused window; openbox focuses new windows, but not at once.
            app.wait_for(lambda: (self.active_window() or XWindow("", 0, "", 0, 0, 0, 0)).pid == app.pid,
                         timeout, "the program's window to get the focus", stop_if_exited=True)
        return app

    # -- X windows -------------------------------------------------------------------------------

    def windows(self) -> list[XWindow]:
        """Windows the window manager manages, with their client-area geometry."""
        out = self._tool(["wmctrl", "-lpG"])
        result = []
        for line in out.splitlines():
            parts = line.split(None, 8)
            if len(parts) < 8:
                continue
            wid, _desk, pid, x, y, w, h = parts[:7]
            title = parts[8] if len(parts) > 8 else ""
            result.append(XWindow(wid, int(pid), title, int(x), int(y), int(w), int(h)))
        for win in result:
            # wmctrl's x/y include part of the decoration; xwininfo gives the client area.
            info = self._tool(["xwininfo", "-id", win.wid], check=False)
            for row in info.splitlines():
                row = row.strip()
                if row.startswith("Absolute upper-left X:"):
                    win.x = int(row.split(":")[1])
                elif row.startswith("Absolute upper-left Y:"):
                    win.y = int(row.split(":")[1])
        return result

    def _window(self, which: "str | XWindow") -> XWindow:
        if isinstance(which, XWindow):
            return which
        found = [w for w in self.windows() if w.title == which]
        if len(found) != 1:
            raise self.fail(f"expected one window titled {which!r}, found {len(found)}")
        return found[0]

    def active_window(self) -> Optional[XWindow]:
        out = self._tool(["xdotool", "getactivewindow"], check=False).strip()
        if not out:
            return None
        wid = int(out)
        return next((w for w in self.windows() if int(w.wid, 16) == wid), None)

    def activate(self, which: "str | XWindow", timeout: float = 5) -> XWindow:
        """Raises and focuses a window through the window manager, and waits until it has focus."""
        win = self._window(which)
        self._tool(["wmctrl", "-i", "-a", win.wid])
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            active = self.active_window()
            if active and active.wid == win.wid:
                return win
            time.sleep(0.02)
        raise self.fail(f"window {win.title!r} did not get the focus")

    def close_window(self, which: "str | XWindow") -> None:
        """Asks the window manager to close a window, as the title bar's close button does."""
        win = self._window(which)
        self._tool(["wmctrl", "-i", "-c", win.wid])

    # -- input -----------------------------------------------------------------------------------

    def key(self, *keys: str, window: "str | XWindow | None" = None, delay_ms: int = 30) -> None:
        """Presses keys (xdotool names: "Return", "shift+1", "KP_7") into the focused window."""
        if window is not None:
            self.activate(window)
        self._tool(["xdotool", "key", "--delay", str(delay_ms), *keys])

    def type(self, text: str, window: "str | XWindow | None" = None, delay_ms: int = 30) -> None:
        """Types text, Japanese included, into the focused window."""
        if window is not None:
            self.activate(window)
        for segment, reused in self._keymap_segments(text):
            if reused:
                # Keycodes get new symbols: let the program read the keys already sent first.
                time.sleep(0.3)
            self._bind_keysyms(segment)
            self._tool(["xdotool", "type", "--delay", str(delay_ms), "--", segment],
                       timeout=10 + len(segment) * 0.2)

    # xdotool types a character missing from the keymap by binding it to a spare keycode and
    # unbinding it right after; Qt reloads the keymap when told of the change and by then often
    # finds the character gone, dropping it.  So such characters are bound here beforehand and
    # stay bound while they are typed.

    def _keymap_segments(self, text: str) -> list[tuple[str, bool]]:
        """Splits text into pieces whose unusual characters fit in the spare keycodes at once."""
        spare = len(self._spare_keycodes())
        segments: list[tuple[str, bool]] = []
        current, chars = "", set()
        for ch in text:
            if self._needs_binding(ch) and ch not in chars and len(chars) >= spare:
                segments.append((current, bool(segments)))
                current, chars = "", set()
            if self._needs_binding(ch):
                chars.add(ch)
            current += ch
        segments.append((current, bool(segments)))
        return [(seg, reused) for seg, reused in segments if seg]

    @staticmethod
    def _needs_binding(ch: str) -> bool:
        return ord(ch) > 0x7E

    def _x11(self):
        import ctypes
        lib = ctypes.CDLL("libX11.so.6")
        vp, ulp, ip = ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)
        lib.XOpenDisplay.restype, lib.XOpenDisplay.argtypes = vp, [ctypes.c_char_p]
        lib.XDisplayKeycodes.argtypes = [vp, ip, ip]
        lib.XGetKeyboardMapping.restype = ulp
        lib.XGetKeyboardMapping.argtypes = [vp, ctypes.c_ubyte, ctypes.c_int, ip]
        lib.XChangeKeyboardMapping.argtypes = [vp, ctypes.c_int, ctypes.c_int, ulp, ctypes.c_int]
        lib.XSync.argtypes = [vp, ctypes.c_int]
        lib.XFree.argtypes = [vp]
        lib.XCloseDisplay.argtypes = [vp]
        return ctypes, lib

    def _spare_keycodes(self) -> list[int]:
        """Keycodes the server's keymap leaves empty, less two kept for xdotool's own use."""
        if self._spare is None:
            ctypes, lib = self._x11()
            dpy = lib.XOpenDisplay(self.display.encode())
            if not dpy:
                raise HarnessError(f"cannot open display {self.display}")
            try:
                lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
                lib.XDisplayKeycodes(dpy, ctypes.byref(lo), ctypes.byref(hi))
                count = hi.value - lo.value + 1
                syms = lib.XGetKeyboardMapping(dpy, lo.value, count, ctypes.byref(per))
                self._keysyms_per_code = per.value
                empty = [lo.value + i for i in range(count)
                         if all(syms[i * per.value + j] == 0 for j in range(per.value))]
                lib.XFree(syms)
            finally:
                lib.XCloseDisplay(dpy)
            self._spare = [c for c in empty if c > lo.value][:-2]
            if not self._spare:
                raise HarnessError("no spare keycodes to type characters outside the keymap")
        return self._spare

    def _bind_keysyms(self, text: str) -> None:
        chars = sorted({ch for ch in text if self._needs_binding(ch)} - set(self._bound))
        if not chars:
            return
        spare = self._spare_keycodes()
        free = [c for c in spare if c not in self._bound.values()]
        keep = set(text)
        for ch, code in list(self._bound.items()):
            if len(free) >= len(chars):
                break
            if ch not in keep:
                free.append(self._bound.pop(ch))
        ctypes, lib = self._x11()
        dpy = lib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise HarnessError(f"cannot open display {self.display}")
        try:
            per = self._keysyms_per_code
            for ch, code in zip(chars, free):
                cp = ord(ch)
                sym = cp if cp <= 0xFF else 0x01000000 + cp  # X keysyms for Unicode characters
                row = (ctypes.c_ulong * per)(*([sym, sym] + [0] * (per - 2)))
                lib.XChangeKeyboardMapping(dpy, code, per, row, 1)
                self._bound[ch] = code
            lib.XSync(dpy, 0)
        finally:
            lib.XCloseDisplay(dpy)

    def pointer(self) -> tuple[int, int]:
        out = self._tool(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def move(self, x: int, y: int, timeout: float = 5) -> None:
        """Moves the pointer and waits until the server has it there."""
        # Not `mousemove --sync`: it never returns when the pointer is already at the target.
        w, h = self.size
        if not (0 <= x < w and 0 <= y < h):
            raise HarnessError(f"point {x},{y} is off the {w}x{h} screen")
        self._tool(["xdotool", "mousemove", str(x), str(y)])
        end = time.monotonic() + timeout
        while self.pointer() != (x, y):
            if time.monotonic() >= end:
                raise self.fail(f"pointer did not reach {x},{y}")
            time.sleep(0.01)

    def click(self, x: int, y: int, button: int = 1, count: int = 1) -> None:
        """Moves the pointer to a screen point and clicks there."""
        self.move(x, y)
        self._tool(["xdotool", "click", "--repeat", str(count), "--delay", "80", str(button)])

    def click_node(self, node: Node, button: int = 1, count: int = 1) -> None:
        """Clicks the middle of what the node shows, at its current position."""
        fresh = self.refresh(node)
        if not fresh.extents or fresh.extents[2] <= 0 or fresh.extents[3] <= 0:
            raise self.fail(f"cannot click {fresh}: it has no area on screen")
        if "showing" not in fresh.states:
            raise self.fail(f"cannot click {fresh}: it is not showing")
        x, y = fresh.center
        w, h = self.size
        if not (0 <= x < w and 0 <= y < h):
            raise self.fail(f"cannot click {fresh}: its middle is off the screen")
        self.click(x, y, button, count)

    # -- pictures --------------------------------------------------------------------------------

    def screenshot(self, path: str) -> str:
        self._tool(["import", "-window", "root", path], timeout=20)
        return path

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        """Colour of one screen pixel, as (r, g, b) in 0..255."""
        out = self._tool(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         timeout=20)
        for line in out.splitlines():
            if line.startswith("0,0:"):
                values = line.split("(", 1)[1].split(")", 1)[0].split(",")
                return tuple(int(float(v)) for v in values[:3])  # type: ignore[return-value]
        raise HarnessError(f"cannot read pixel {x},{y}: {out!r}")


# ---------------------------------------------------------------------------------------------
# A program under test


class App:
    """One started program: its process and its accessibility tree."""

    def __init__(self, desktop: Desktop, proc: subprocess.Popen, log_path: str):
        self.desktop = desktop
        self.proc = proc
        self.pid = proc.pid
        self.log_path = log_path

    # -- process ---------------------------------------------------------------------------------

    def running(self) -> bool:
        return self.proc.poll() is None

    def wait_exit(self, timeout: float = 10) -> Optional[int]:
        """Exit code once the program has ended, or None if it is still running after timeout."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self) -> None:
        if self.running():
            _kill_group(self.proc, grace=1.0)

    def output(self) -> str:
        """What the program wrote to stdout and stderr so far."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    # -- waiting ---------------------------------------------------------------------------------

    def wait_for(self, predicate: Callable[[], Any], timeout: float = 5, what: str = "condition",
                 interval: float = 0.05, stop_if_exited: bool = False) -> Any:
        """Polls predicate until it returns something true, and returns that; HarnessError otherwise."""
        end = time.monotonic() + timeout
        last_error: Optional[Exception] = None
        while True:
            try:
                value = predicate()
                if value:
                    return value
            except HarnessError as e:
                last_error = e
            if stop_if_exited and not self.running():
                raise self.desktop.fail(f"program exited ({self.proc.returncode}) while waiting for {what}",
                                        self.pid)
            if time.monotonic() >= end:
                suffix = f" (last error: {last_error})" if last_error else ""
                raise self.desktop.fail(f"timed out after {timeout}s waiting for {what}{suffix}", self.pid)
            time.sleep(interval)

    # -- its windows as the window manager sees them ----------------------------------------------

    def x_windows(self, title: Optional[str] = None) -> list[XWindow]:
        """The program's managed windows, first mapped first; only those titled title if given."""
        return [w for w in self.desktop.windows()
                if w.pid == self.pid and (title is None or w.title == title)]

    def close(self, title: Optional[str] = None) -> None:
        """Closes the program's window (its first one, or the first titled title) through the window
        manager, as the close button of the title bar does."""
        wins = self.x_windows(title)
        if not wins:
            raise self.desktop.fail(f"program has no window {title or ''!r} to close", self.pid)
        self.desktop.close_window(wins[0])

    # -- accessibility tree ----------------------------------------------------------------------

    def find_all(self, description: Optional[str] = None, name: Optional[str] = None,
                 role: Optional[str] = None, window: Optional[str] = None,
                 showing: Optional[bool] = None) -> list[Node]:
        """All matching nodes right now, in tree order; window restricts to top-levels of that title."""
        raw = self.desktop._call("find", pid=self.pid, description=description, name=name, role=role,
                                 window=window, showing=showing)
        return [self.desktop._node(r) for r in raw]

    def find(self, description: Optional[str] = None, name: Optional[str] = None,
             role: Optional[str] = None, window: Optional[str] = None, showing: Optional[bool] = None,
             timeout: float = 5) -> Node:
        """The first matching node, waiting up to timeout for it to appear."""
        what = ", ".join(f"{k}={v!r}" for k, v in (("description", description), ("name", name),
                                                      ("role", role), ("window", window),
                                                      ("showing", showing)) if v is not None)
        found = self.wait_for(lambda: self.find_all(description, name, role, window, showing), timeout,
                              f"node {what}", stop_if_exited=True)
        return found[0]

    def text(self, node: Node) -> str:
        """What the node shows now: the Text interface's content if it has one, else its name."""
        fresh = self.desktop.refresh(node)
        return fresh.text if fresh.text is not None else fresh.name

    def refresh(self, node: Node) -> Node:
        return self.desktop.refresh(node)

    def windows(self) -> list[Node]:
        """Top-level windows now showing (frames, dialogs, popups), each named by its title."""
        return [self.desktop._node(r) for r in self.desktop._call("toplevels", pid=self.pid)]

    def children(self, node: Node) -> list[Node]:
        return [self.desktop._node(r) for r in self.desktop._call("children", h=node.handle)]

    def dump(self) -> str:
        return self.desktop.dump(self.pid)

    def wait_text(self, node: Node, expected: str, timeout: float = 5) -> str:
        """Waits until the node shows exactly expected."""
        seen = []

        def check():
            seen[:] = [self.text(node)]
            return seen[0] == expected

        try:
            self.wait_for(check, timeout, f"{node} to show {expected!r}", stop_if_exited=True)
        except HarnessError as e:
            raise HarnessError(f"last text {seen[0] if seen else None!r}\n{e}") from None
        return expected

    # -- message boxes ---------------------------------------------------------------------------

    def _boxes(self, title: str, text: Optional[str]) -> list[Node]:
        boxes = []
        for win in self.windows():
            if win.role in ("dialog", "alert") and win.name == title:
                if text is None or text in self.box_texts(win):
                    boxes.append(win)
        return boxes

    def box_texts(self, box: Node) -> list[str]:
        """Texts of the labels inside a dialog, in tree order."""
        return [n.name for n in self.desktop._node_list("find", pid=self.pid, root=box.handle, role="label")]

    def find_message_box(self, text: Optional[str] = None, title: str = "QUADRIX",
                         timeout: float = 5) -> Node:
        """A dialog with that title holding a label whose text is exactly text (any text if None)."""
        what = f"message box {title!r}" + (f" saying {text!r}" if text is not None else "")
        return self.wait_for(lambda: self._boxes(title, text), timeout, what, stop_if_exited=True)[0]

    def no_message_box(self, title: str = "QUADRIX", timeout: float = 5) -> None:
        """Waits until no dialog with that title is showing."""
        self.wait_for(lambda: not self._boxes(title, None), timeout, f"no message box {title!r}")

    def press_button(self, box: Node, button: str = "OK") -> None:
        """Clicks the dialog's button of that text with the mouse."""
        found = self.desktop._node_list("find", pid=self.pid, root=box.handle, role="push button",
                                        name=button)
        if not found:
            raise self.desktop.fail(f"no button {button!r} in {box}", self.pid)
        self.desktop.click_node(found[0])

    def dismiss_message_box(self, text: Optional[str] = None, button: str = "OK", title: str = "QUADRIX",
                            timeout: float = 5) -> Node:
        """Finds the message box, clicks its button and waits for it to go away; returns the box seen."""
        box = self.find_message_box(text, title, timeout)
        self.press_button(box, button)
        self.wait_for(lambda: not any(b.handle == box.handle for b in self._boxes(title, None)), timeout,
                      f"message box {title!r} to close")
        return box


# ---------------------------------------------------------------------------------------------
# The AT-SPI worker (runs under the system python, talks JSON lines on stdin/stdout)


def _worker_main() -> None:  # pragma: no cover - runs in the child process
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    handles: dict[int, Any] = {}
    ids: dict[int, int] = {}  # hash(wrapper) -> handle, so one object keeps one handle
    context = GLib.MainContext.default()

    def pump() -> None:
        # Lets libatspi take in registry signals (apps coming and going) between requests.
        for _ in range(100):
            if not context.iteration(False):
                break

    def handle_of(acc) -> int:
        key = hash(acc)
        h = ids.get(key)
        if h is None or handles.get(h) is not acc:
            h = len(handles) + 1
            handles[h] = acc
            ids[key] = h
        return h

    def states(acc) -> list[str]:
        try:
            ss = acc.get_state_set()
            return [Atspi.StateType(s).value_nick for s in ss.get_states()]
        except Exception:
            return []

    def extents(acc):
        try:
            r = acc.get_extents(Atspi.CoordType.SCREEN)
            return [r.x, r.y, r.width, r.height]
        except Exception:
            return None

    def text_of(acc):
        try:
            t = acc.get_text_iface()
            if t is None:
                return None
            return t.get_text(0, t.get_character_count())
        except Exception:
            return None

    def toplevel_of(acc):
        node = acc
        for _ in range(100):
            parent = node.get_parent()
            if parent is None or parent.get_role() == Atspi.Role.APPLICATION:
                return node
            node = parent
        return node

    def snap(acc, full: bool = False) -> dict:
        d = {"h": handle_of(acc), "role": acc.get_role_name(), "name": acc.get_name() or "",
             "description": acc.get_description() or "", "extents": extents(acc), "states": states(acc)}
        if full:
            d["text"] = text_of(acc)
            top = toplevel_of(acc)
            d["toplevel"] = {"role": top.get_role_name(), "name": top.get_name() or "",
                             "extents": extents(top)}
        return d

    def app_of(pid: int):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    def children(acc) -> list:
        out = []
        try:
            n = acc.get_child_count()
        except Exception:
            return out
        for i in range(n):
            try:
                c = acc.get_child_at_index(i)
            except Exception:
                c = None
            if c is not None:
                out.append(c)
        return out

    def walk(acc, depth=0):
        yield acc, depth
        if depth < 60:
            for c in children(acc):
                yield from walk(c, depth + 1)

    def toplevels(app) -> list:
        return [w for w in children(app) if "showing" in states(w)]

    def cmd_find(pid, description=None, name=None, role=None, window=None, showing=None, root=None):
        if root is not None:
            roots = [handles[root]]
        else:
            app = app_of(pid)
            if app is None:
                return []
            roots = [w for w in children(app) if window is None or (w.get_name() or "") == window]
        found = []
        for r in roots:
            for acc, _ in walk(r):
                try:
                    if description is not None and (acc.get_description() or "") != description:
                        continue
                    if name is not None and (acc.get_name() or "") != name:
                        continue
                    if role is not None and acc.get_role_name() != role:
                        continue
                    if showing is not None and ("showing" in states(acc)) != showing:
                        continue
                except Exception:
                    continue
                found.append(snap(acc, full=True))
        return found

    def cmd_dump(pid=None):
        desktop = Atspi.get_desktop(0)
        apps = [app_of(pid)] if pid is not None else children(desktop)
        lines = []
        for app in apps:
            if app is None:
                lines.append(f"(program {pid} is not on the accessibility bus)")
                continue
            for acc, depth in walk(app):
                try:
                    s = snap(acc)
                    t = text_of(acc)
                    extra = f" text={t!r}" if t is not None and t != s["name"] else ""
                    flags = ",".join(x for x in s["states"]
                                     if x in ("showing", "focused", "enabled", "checked"))
                    lines.append(f"{'  ' * depth}{s['role']} name={s['name']!r} desc={s['description']!r}"
                                 f"{extra} at={s['extents']} [{flags}]")
                except Exception as e:
                    lines.append(f"{'  ' * depth}(gone: {e})")
        return "\n".join(lines)

    def cmd_node(h):
        acc = handles.get(h)
        if acc is None:
            raise KeyError(f"unknown node handle {h}")
        return snap(acc, full=True)

    commands = {
        "ping": lambda: Atspi.get_desktop(0).get_child_count() >= 0,
        "find": cmd_find,
        "node": cmd_node,
        "children": lambda h: [snap(c, full=True) for c in children(handles[h])],
        "toplevels": lambda pid: [snap(w, full=True) for w in toplevels(app_of(pid))] if app_of(pid) else [],
        "dump": cmd_dump,
    }

    for line in sys.stdin:
        req = json.loads(line)
        cmd = req.pop("cmd")
        try:
            pump()
            reply = {"result": commands[cmd](**req)}
        except Exception as e:  # reported to the harness, which decides
            reply = {"error": f"{type(e).__name__}: {e}"}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__" and "--atspi-worker" in sys.argv:
    _worker_main()
