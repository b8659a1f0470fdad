"""Shared pieces of the end-to-end tests: a private copy of the program, a solver that reads the screen."""
import itertools
import os
import re
import shutil
import tempfile
import unittest

from harness import Desktop, HarnessError

EXE = os.environ.get("QUADRIX_EXE", "")

# A Japanese desktop: dates in the records window then read yyyy/MM/dd.
JAPANESE = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"}


def install_copy() -> str:
    """A fresh folder holding only the program, so Record.dat starts absent and stays private."""
    if not EXE or not os.path.exists(EXE):
        raise unittest.SkipTest("QUADRIX_EXE is not set to the built program")
    folder = tempfile.mkdtemp(prefix="quadrix-e2e-")
    shutil.copy2(EXE, os.path.join(folder, "quadrix"))
    return folder


def control(app, name: str, timeout: float = 5):
    """A control of the program by its name in the window tables ("txtName", "lblName(0)")."""
    return app.find(description=name, timeout=timeout)


def controls(app, name: str):
    """Every control of that name showing now (empty when there is none)."""
    return app.find_all(description=name)


def frame_rect(desktop: Desktop, win) -> tuple[int, int, int, int]:
    """The whole window on screen, frame included, as x, y, width, height: the client area grown by the
    frame extents the window manager published (none for a frameless window)."""
    out = desktop._tool(["xprop", "-id", win.wid, "_NET_FRAME_EXTENTS"], check=False)
    left = right = top = bottom = 0
    if "=" in out:
        left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
    return win.x - left, win.y - top, win.width + left + right, win.height + top + bottom


def work_area(desktop: Desktop) -> tuple[int, int, int, int]:
    """The screen area windows are centred in, as x, y, width, height."""
    out = desktop._tool(["xprop", "-root", "_NET_WORKAREA"], check=False)
    if "=" in out:
        x, y, w, h = (int(v) for v in out.split("=", 1)[1].split(",")[:4])
        return x, y, w, h
    return (0, 0, *desktop.size)


def click_until(desktop: Desktop, app, node, done, what: str, attempts: int = 3):
    """Clicks a node until done() holds. A window that has just appeared is active for the window manager
    a moment before it is for the program; a click in that moment can be lost, so the click is repeated
    only when it had no effect."""
    for attempt in range(attempts):
        desktop.click_node(node)
        try:
            return app.wait_for(done, 2, what)
        except HarnessError:
            if attempt == attempts - 1:
                raise


class Solver:
    """Keeps every code that fits the judgments so far and guesses the first of them."""

    def __init__(self):
        self.candidates = list(itertools.permutations(range(10), 4))

    @staticmethod
    def score(secret, guess):
        hits = sum(s == g for s, g in zip(secret, guess))
        return hits, len(set(secret) & set(guess)) - hits

    def guess(self):
        return self.candidates[0]

    def learn(self, guess, hits, blows):
        self.candidates = [c for c in self.candidates if self.score(c, guess) == (hits, blows)]


class GameScreen:
    """The game window as a player sees it: four digits, the counter, the result."""

    def __init__(self, desktop: Desktop, app):
        self.d = desktop
        self.app = app
        self.digits = [app.find(description=f"lblNumber({i})", window="QUADRIX") for i in range(4)]
        self.count = app.find(description="lblCount")
        self.result = app.find(description="lblResult")
        # Input counts once the program itself has made the window active: its judge button has the focus.
        judge = app.find(description="cmdJudg")
        app.wait_for(lambda: "focused" in app.refresh(judge).states, 5, "the judge button to have the focus")

    def shown_digits(self):
        return tuple(int(self.app.text(n)) for n in self.digits)

    def attempts(self) -> int:
        m = re.fullmatch(r"現在(\d+)回", self.app.text(self.count))
        assert m, self.app.text(self.count)
        return int(m.group(1))

    def enter_from_cursor_zero(self, guess):
        """Types a guess with the cursor at the first digit: one position after another with Tab, which
        wraps the cursor back to the first digit. Shift and the keypad must not matter."""
        keys = [f"shift+{guess[0]}", "Tab", f"KP_{guess[1]}", "Tab", str(guess[2]), "Tab", str(guess[3]), "Tab"]
        self.d.key(*keys)

    def enter_with_mouse(self, guess):
        """Clicks each digit (which selects it and steps it up), then types the wanted digit over it."""
        for i, digit in enumerate(guess):
            self.d.click_node(self.digits[i])
            self.d.key(str(digit))

    def judge(self):
        """Presses Enter and returns (hits, blows, text) once the counter has moved on."""
        before = self.attempts()
        self.d.key("Return")
        self.app.wait_for(lambda: self.attempts() == before + 1, 5, "the attempt counter to move on")
        text = self.app.text(self.result)
        m = re.fullmatch(r"H(\d) :B(\d)", text)
        assert m, f"unexpected result text {text!r}"
        return int(m.group(1)), int(m.group(2)), text

    def solve(self, enter):
        """Plays until four hits; returns the winning guess and the number of attempts."""
        solver = Solver()
        while True:
            guess = solver.guess()
            enter(guess)
            self.app.wait_for(lambda: self.shown_digits() == guess, 5, f"the digits to show {guess}")
            hits, blows, text = self.judge()
            if hits == 4:
                assert text == "H4 :B0"
                return guess, self.attempts()
            solver.learn(guess, hits, blows)
