"""End-to-end harness: runs the real program on a private X desktop and reads it back through AT-SPI.

The desktop itself (Xvfb, session bus, accessibility bus, openbox) is scripts/private-desktop.sh, which
runs a whole test process; libatspi binds a process to one accessibility bus for good, and one desktop
per process lets the tree be read right here. A Desktop is one test's share of it: a private HOME and
XDG folders for the programs it starts, which it stops, and waits to be gone, when it closes. Input goes
through real X events (xdotool). Every wait is bounded; a failed wait raises HarnessError whose message
holds the accessibility tree, the program's output and the path of a screenshot taken at that moment.
"""

from __future__ import annotations

import os
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass, field
from typing import Any, Callable, Optional


class HarnessError(AssertionError):
    """A step of an end-to-end test did not happen in time, or the desktop broke."""


# ---------------------------------------------------------------------------------------------
# Small process helpers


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
# The accessibility tree, read in this process


_atspi = None


def _Atspi():
    """libatspi, loaded on first use so that a test needing no desktop needs no accessibility bus."""
    global _atspi
    if _atspi is None:
        # No cache: nothing here runs a main loop to keep cached names and states up to date.
        os.environ["ATSPI_NO_CACHE"] = "1"
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi

        _atspi = Atspi
    return _atspi


def _pump() -> None:
    """Lets libatspi take in the registry's signals (programs coming and going) between queries."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    for _ in range(100):
        if not context.iteration(False):
            break


def _states(acc) -> frozenset[str]:
    try:
        return frozenset(_Atspi().StateType(s).value_nick for s in acc.get_state_set().get_states())
    except Exception:
        return frozenset()


def _extents(acc) -> Optional[tuple[int, int, int, int]]:
    try:
        r = acc.get_extents(_Atspi().CoordType.SCREEN)
        return r.x, r.y, r.width, r.height
    except Exception:
        return None


def _text(acc) -> Optional[str]:
    try:
        t = acc.get_text_iface()
        return None if t is None else t.get_text(0, t.get_character_count())
    except Exception:
        return None


def _children(acc) -> list:
    try:
        count = acc.get_child_count()
    except Exception:
        return []
    out = []
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except Exception:
            child = None
        if child is not None:
            out.append(child)
    return out


def _walk(acc, depth: int = 0):
    yield acc, depth
    if depth < 60:
        for child in _children(acc):
            yield from _walk(child, depth + 1)


def _app_of(pid: int):
    """The program's application object on the accessibility bus, or None."""
    _pump()
    for app in _children(_Atspi().get_desktop(0)):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def _toplevel(acc) -> dict:
    node = acc
    for _ in range(100):
        parent = node.get_parent()
        if parent is None or parent.get_role() == _Atspi().Role.APPLICATION:
            break
        node = parent
    return {"role": node.get_role_name(), "name": node.get_name() or "", "extents": _extents(node)}


# ---------------------------------------------------------------------------------------------
# Values handed to tests


@dataclass
class Node:
    """Snapshot of one accessible object; `acc` is the live object, to read it again."""

    acc: Any = field(repr=False, compare=False)
    role: str
    name: str
    description: str
    extents: Optional[tuple[int, int, int, int]]  # screen x, y, width, height
    states: frozenset[str] = field(default_factory=frozenset)
    text: Optional[str] = None  # Text interface content, for editable fields
    toplevel: Optional[dict] = None  # {"role", "name", "extents"} of the enclosing window

    @classmethod
    def of(cls, acc) -> "Node":
        try:
            return cls(acc, acc.get_role_name(), acc.get_name() or "", acc.get_description() or "",
                       _extents(acc), _states(acc), _text(acc), _toplevel(acc))
        except Exception as e:  # the object went away meanwhile
            raise HarnessError(f"accessible object gone: {e}") from None

    @property
    def center(self) -> tuple[int, int]:
        if not self.extents:
            raise HarnessError(f"{self} has no screen extents")
        x, y, w, h = self.extents
        return x + w // 2, y + h // 2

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
# Typing


class _Keymap:
    """The X server's keymap, shared by every Desktop of this process.

    xdotool types a character missing from the keymap by binding it to a spare keycode and unbinding it
    right after; Qt reloads the keymap when told of the change and by then often finds the character
    gone, dropping it.  So such characters are bound here beforehand and stay bound while they are typed.
    """

    def __init__(self):
        self._spare: Optional[list[int]] = None  # keycodes free for binding characters to
        self._per = 2  # keysyms per keycode
        self._bound: dict[str, int] = {}  # character -> keycode it is bound to now

    def segments(self, text: str) -> list[tuple[str, bool]]:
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

    @staticmethod
    def _open():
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
        dpy = lib.XOpenDisplay(None)  # $DISPLAY: the process's one desktop
        if not dpy:
            raise HarnessError(f"cannot open display {os.environ.get('DISPLAY')}")
        return ctypes, lib, dpy

    def _spare_keycodes(self) -> list[int]:
        """Keycodes the server's keymap leaves empty, less two kept for xdotool's own use."""
        if self._spare is None:
            ctypes, lib, dpy = self._open()
            try:
                lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
                lib.XDisplayKeycodes(dpy, ctypes.byref(lo), ctypes.byref(hi))
                count = hi.value - lo.value + 1
                syms = lib.XGetKeyboardMapping(dpy, lo.value, count, ctypes.byref(per))
                self._per = per.value
                empty = [lo.value + i for i in range(count)
                         if all(syms[i * per.value + j] == 0 for j in range(per.value))]
                lib.XFree(syms)
            finally:
                lib.XCloseDisplay(dpy)
            self._spare = [c for c in empty if c > lo.value][:-2]
            if not self._spare:
                raise HarnessError("no spare keycodes to type characters outside the keymap")
        return self._spare

    def bind(self, text: str) -> None:
        """Binds the unusual characters of text to spare keycodes, reusing those of characters not in it."""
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
        ctypes, lib, dpy = self._open()
        try:
            per = self._per
            for ch, code in zip(chars, free):
                cp = ord(ch)
                sym = cp if cp <= 0xFF else 0x01000000 + cp  # X keysyms for Unicode characters
                row = (ctypes.c_ulong * per)(*([sym, sym] + [0] * (per - 2)))
                lib.XChangeKeyboardMapping(dpy, code, per, row, 1)
                self._bound[ch] = code
            lib.XSync(dpy, 0)
        finally:
            lib.XCloseDisplay(dpy)


_KEYMAP = _Keymap()


# ---------------------------------------------------------------------------------------------
# Desktop


class Desktop:
    """One test's share of the private desktop; use as a context manager."""

    def __init__(self):
        self._artifacts_dir = os.environ.get("QUADRIX_E2E_ARTIFACTS")
        self.tmp: Optional[str] = None
        self.display = os.environ.get("DISPLAY", "")
        self.size = (0, 0)
        self.env: dict[str, str] = {}
        self.apps: list[App] = []
        self._failures = 0

    # -- lifecycle ------------------------------------------------------------------------------

    def __enter__(self) -> "Desktop":
        if not os.environ.get("QUADRIX_PRIVATE_DESKTOP") or not self.display:
            raise HarnessError("no private desktop: run the tests under scripts/private-desktop.sh")
        self.tmp = tempfile.mkdtemp(prefix="quadrix-e2e-")
        home = os.path.join(self.tmp, "home")
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in {"WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "QT_QPA_PLATFORM",
                            "ATSPI_NO_CACHE", "QUADRIX_PRIVATE_DESKTOP"}
               and not k.startswith("PYENV")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        env.setdefault("LANG", "C.UTF-8")
        self.env = env
        try:
            w, h = self._tool(["xdotool", "getdisplaygeometry"]).split()
            self.size = (int(w), int(h))
            # Where a fresh X server has it, so no earlier test's pointer hovers over this one's windows.
            self.move(self.size[0] // 2, self.size[1] // 2)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, tb) -> None:
        if exc_type is not None and self._failures == 0 and self.tmp:
            # A failure outside the harness's own waits: keep a picture of the moment anyway.
            try:
                self._save_artifacts("exception")
            except Exception:
                pass
        self.close()

    def close(self) -> None:
        """Stops the programs and waits until their windows are gone, so none is left to confuse the next
        test; safe to call twice."""
        for app in self.apps:
            _kill_group(app.proc, grace=1.0)
        pids = {app.pid for app in self.apps}
        end = time.monotonic() + 5
        while pids and time.monotonic() < end:
            try:
                if not any(w.pid in pids for w in self.windows()):
                    break
            except HarnessError:
                pass
            time.sleep(0.02)
        self.apps = []
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    def _spawn(self, argv: list[str], env: dict[str, str], log: str, **kw) -> subprocess.Popen:
        """Starts a helper program in its own process group, its output to log in this desktop's folder."""
        with open(os.path.join(self.tmp, log), "ab") as out:
            return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=kw.pop("stdout", out),
                                    stderr=out, start_new_session=True,
                                    preexec_fn=kw.pop("preexec_fn", _die_with_parent), **kw)

    def _tool(self, argv: list[str], check: bool = True, timeout: float = 10) -> str:
        """Runs an X tool against this display; stdout as text."""
        try:
            out = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{' '.join(argv)} did not finish in {timeout}s")
        if check and out.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({out.returncode}): {out.stderr.strip()}")
        return out.stdout

    # -- accessibility tree ----------------------------------------------------------------------

    def refresh(self, node: Node) -> Node:
        """The node as it is now (name, text, states, position)."""
        return Node.of(node.acc)

    def dump(self, pid: Optional[int] = None) -> str:
        """Text outline of the accessibility tree of one program (or all of them)."""
        try:
            apps = [_app_of(pid)] if pid is not None else _children(_Atspi().get_desktop(0))
        except Exception as e:
            return f"(no accessibility tree: {e})"
        lines = []
        for app in apps:
            if app is None:
                lines.append(f"(program {pid} is not on the accessibility bus)")
                continue
            for acc, depth in _walk(app):
                try:
                    role, name, desc = acc.get_role_name(), acc.get_name() or "", acc.get_description() or ""
                    t = _text(acc)
                    extra = f" text={t!r}" if t is not None and t != name else ""
                    flags = ",".join(x for x in sorted(_states(acc))
                                     if x in ("showing", "focused", "enabled", "checked"))
                    lines.append(f"{'  ' * depth}{role} name={name!r} desc={desc!r}{extra} "
                                 f"at={_extents(acc)} [{flags}]")
                except Exception as e:
                    lines.append(f"{'  ' * depth}(gone: {e})")
        return "\n".join(lines)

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

    def start(self, exe: str, cwd: Optional[str] = None, env: Optional[dict[str, str]] = None,
              timeout: float = 15) -> "App":
        """Starts a program on this desktop; returns once its window is on AT-SPI, mapped and focused."""
        penv = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1")
        penv.update(env or {})
        log = os.path.join(self.tmp, f"app-{len(self.apps)}.log")
        with open(log, "ab") as out:
            proc = subprocess.Popen([exe], cwd=cwd, env=penv, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True,
                                    preexec_fn=_die_with_parent)
        app = App(self, proc, log)
        self.apps.append(app)
        app.wait_for(lambda: app.windows(), timeout, "a window of the program on AT-SPI", stop_if_exited=True)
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

    def type(self, text: str) -> None:
        """Types text, Japanese included, into the focused window."""
        for segment, reused in _KEYMAP.segments(text):
            if reused:
                # Keycodes get new symbols: let the program read the keys already sent first.
                time.sleep(0.3)
            _KEYMAP.bind(segment)
            self._tool(["xdotool", "type", "--delay", "30", "--", segment],
                       timeout=10 + len(segment) * 0.2)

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

    def click(self, x: int, y: int, button: int = 1) -> None:
        """Moves the pointer to a screen point and clicks there."""
        self.move(x, y)
        self._tool(["xdotool", "click", str(button)])

    def click_node(self, node: Node, button: int = 1) -> None:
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
        self.click(x, y, button)

    # -- pictures --------------------------------------------------------------------------------

    def screenshot(self, path: str) -> str:
        self._tool(["import", "-window", "root", path], timeout=20)
        return path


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
                 role: Optional[str] = None, window: Optional[str] = None) -> list[Node]:
        """All matching nodes right now, in tree order; window restricts to top-levels of that title."""
        app = _app_of(self.pid)
        if app is None:
            return []
        roots = [w for w in _children(app) if window is None or (w.get_name() or "") == window]
        return self._find_under(roots, description, name, role)

    @staticmethod
    def _find_under(roots: list, description: Optional[str] = None, name: Optional[str] = None,
                    role: Optional[str] = None) -> list[Node]:
        found = []
        for root in roots:
            for acc, _ in _walk(root):
                try:
                    if ((description is None or (acc.get_description() or "") == description)
                            and (name is None or (acc.get_name() or "") == name)
                            and (role is None or acc.get_role_name() == role)):
                        found.append(Node.of(acc))
                except Exception:
                    continue
        return found

    def find(self, description: Optional[str] = None, name: Optional[str] = None,
             role: Optional[str] = None, window: Optional[str] = None, timeout: float = 5) -> Node:
        """The first matching node, waiting up to timeout for it to appear."""
        what = ", ".join(f"{k}={v!r}" for k, v in (("description", description), ("name", name),
                                                      ("role", role), ("window", window)) if v is not None)
        found = self.wait_for(lambda: self.find_all(description, name, role, window), timeout,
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
        app = _app_of(self.pid)
        if app is None:
            return []
        return [Node.of(w) for w in _children(app) if "showing" in _states(w)]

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
        return [n.name for n in self._find_under([box.acc], role="label")]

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
        found = self._find_under([box.acc], role="push button", name=button)
        if not found:
            raise self.desktop.fail(f"no button {button!r} in {box}", self.pid)
        self.desktop.click_node(found[0])

    def dismiss_message_box(self, text: Optional[str] = None, button: str = "OK", title: str = "QUADRIX",
                            timeout: float = 5) -> Node:
        """Finds the message box, clicks its button and waits for it to go away; returns the box seen."""
        box = self.find_message_box(text, title, timeout)
        self.press_button(box, button)
        self.wait_for(lambda: not any(b.acc == box.acc for b in self._boxes(title, None)), timeout,
                      f"message box {title!r} to close")
        return box
