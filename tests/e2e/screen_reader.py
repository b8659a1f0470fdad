"""Orca on an end-to-end desktop, with its speech read back from its debug log."""
from __future__ import annotations

import json
import os
import re
import shutil
import signal
import subprocess
import time

from harness import Desktop, HarnessError, _kill_group

HERE = os.path.dirname(os.path.abspath(__file__))
# A log entry starts with its time; an utterance may span lines.
ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ", re.M)
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*\{[^{}]*\})?\s*$", re.S)


def isolation() -> list[str]:
    """The command prefix that runs Orca as process 1 of a PID namespace of its own.

    Debian's orca refuses to start while another process of the same user is named orca, and --replace
    SIGKILLs them all, on any display: the developer's own screen reader, or another suite's. In a namespace
    of its own with its own /proc, it sees none of them and can reach none. Without root this needs a user
    namespace; where there is none the test fails rather than risk the user's screen reader. The other way
    round, other Orcas see all processes, this one too: it runs under another name (setproctitle.py)."""
    unshare = shutil.which("unshare")
    if not unshare:
        raise HarnessError("unshare (util-linux) is not installed: Orca cannot be kept apart from other Orcas")
    prefix = [unshare, "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        prefix[1:1] = ["--user", "--map-current-user"]
    probe = subprocess.run([*prefix, "true"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                           timeout=10)
    if probe.returncode != 0:
        raise HarnessError("cannot give Orca a PID namespace of its own, and without one it could kill this "
                           f"user's other Orcas: {' '.join(prefix)} failed: {probe.stderr.strip()}")
    return prefix


def _die_hard_with_parent() -> None:
    """preexec_fn: unshare blocks SIGTERM while it waits, so it is told SIGKILL when the test process dies;
    its --kill-child then takes the namespace down."""
    import ctypes

    ctypes.CDLL(None).prctl(1, int(signal.SIGKILL))  # PR_SET_PDEATHSIG


class Orca:
    """Debian's orca with a private settings folder and a silent speech server, alone in a PID namespace;
    use as a context manager. Fails (HarnessError) with the reason when it cannot be started or does not
    come up."""

    def __init__(self, desktop: Desktop, env: dict | None = None, startup_timeout: float = 20):
        self.d = desktop
        self.extra_env = env or {}
        self.timeout = startup_timeout
        self.proc = None
        self.folder = os.path.join(desktop.tmp, "orca")
        self.prefs = os.path.join(self.folder, "prefs")
        self.log = os.path.join(self.folder, "debug.out")
        self.mark = 0  # lines before this index were already taken by spoken_since_mark

    def __enter__(self) -> "Orca":
        exe = shutil.which("orca")
        if not exe:
            raise HarnessError("orca is not installed (scripts/install-deps.sh test)")
        os.makedirs(self.prefs)
        # The settings Orca merges over its defaults: the silent server, speech on, no braille display to
        # wait for.
        with open(os.path.join(self.prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {"speechServerFactory": "silent_speech", "enableSpeech": True,
                                   "enableBraille": False},
                       "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                "keybindings": {}}},
                       "pronunciations": {}, "keybindings": {}}, f)
        env = dict(self.d.env, PYTHONPATH=HERE, PYTHONDONTWRITEBYTECODE="1", GTK_A11Y="none", **self.extra_env)
        # Through the interpreter, so the process is never named orca: as a script it would be until Orca
        # names itself, which setproctitle.py here turns into another name.
        self.proc = self.d._spawn([*isolation(), "/usr/bin/python3", exe, "-u", self.prefs, "--debug-file",
                                   self.log], env, "orca.log", preexec_fn=_die_hard_with_parent)
        deadline = time.monotonic() + self.timeout
        # Ready once it has greeted through its speech server.
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise HarnessError(f"orca exited with {self.proc.returncode}: {self._tail()}")
            text = self._read()
            if "SPEECH: Using speech server factory: silent_speech" in text and "SPEECH OUTPUT:" in text:
                return self
            if "SPEECH: Not available" in text:
                raise HarnessError(f"orca found no speech server: {self._tail()}")
            time.sleep(0.2)
        raise HarnessError(f"orca did not come up in {self.timeout} s: {self._tail()}")

    def init_pid(self) -> int | None:
        """Orca's process as seen from here: unshare's one child, process 1 of the namespace."""
        try:
            with open(f"/proc/{self.proc.pid}/task/{self.proc.pid}/children") as f:
                children = f.read().split()
        except (OSError, AttributeError):
            return None
        return int(children[0]) if children else None

    def stop(self) -> None:
        """Kills the namespace's process 1, which takes every process in the namespace with it; unshare
        returns only once all of them are gone."""
        if self.proc is None or self.proc.poll() is not None:
            return
        init = self.init_pid()
        if init is not None:
            try:
                os.kill(init, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            _kill_group(self.proc)

    def __exit__(self, *exc) -> None:
        self.stop()
        if exc[0] is not None:
            try:
                shutil.copy(self.log, os.path.join(self.d.artifacts_dir(), "orca-debug.out"))
            except OSError:
                pass

    def _read(self) -> str:
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def _tail(self) -> str:
        log = os.path.join(self.d.tmp, "orca.log")
        out = open(log, errors="replace").read()[-2000:] if os.path.exists(log) else ""
        return f"stderr: {out!r}; debug log tail: {self._read()[-2000:]!r}"

    def spoken(self) -> list[str]:
        """Every utterance so far, in order."""
        said = (SPOKEN.match(entry) for entry in ENTRY.split(self._read()))
        # The log indents an utterance's later lines.
        return ["\n".join(line.strip() for line in m.group(1).split("\n")) for m in said if m]

    def take(self) -> list[str]:
        """Utterances since the last take."""
        lines = self.spoken()
        new, self.mark = lines[self.mark:], len(lines)
        return new

    def wait_said(self, pattern: str, timeout: float = 5, since: int = 0) -> str:
        """Waits until an utterance from index `since` on matches the regular expression; returns it."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            lines = self.spoken()[since:]
            for line in lines:
                if rx.search(line):
                    return line
            if time.monotonic() >= deadline:
                raise HarnessError(f"orca never said /{pattern}/; it said (from {since}): {lines!r}")
            time.sleep(0.1)
