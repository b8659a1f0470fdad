"""Orca on an end-to-end desktop, with its speech read back from its debug log."""
from __future__ import annotations

import json
import os
import re
import shutil
import time

from harness import Desktop, HarnessError, _kill_group

HERE = os.path.dirname(os.path.abspath(__file__))
# A log entry starts with its time; an utterance may span lines.
ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ", re.M)
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*\{[^{}]*\})?\s*$", re.S)


class Orca:
    """Debian's orca with a private settings folder and a silent speech server; use as a context manager.
    Fails (HarnessError) with the reason when it cannot be started or does not come up."""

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
        self.proc = self.d._spawn([exe, "--replace", "-u", self.prefs, "--debug-file", self.log], env, "orca.log")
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

    def __exit__(self, *exc) -> None:
        _kill_group(self.proc)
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
