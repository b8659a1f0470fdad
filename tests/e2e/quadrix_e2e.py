"""Shared pieces of the end-to-end tests: a private copy of the program, how to find its windows and
controls, a solver that reads the screen."""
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


# How the tests find each control: by what assistive technology is told (role, name, description and the
# window's title), as a screen reader user would, never by internal object names. Keys are "window.control".
CONTROLS = {
    "frmIndex.cmdStart": dict(role="push button", name="START!!", window="QUADRIX"),
    "frmIndex.cmdRecord": dict(role="push button", name="成績", window="QUADRIX"),
    "frmIndex.cmdVersion": dict(role="push button", name="バージョン情報", window="QUADRIX"),
    "frmGame.cmdJudg": dict(role="push button", name="判定", window="QUADRIX"),
    "frmGame.lblResult": dict(role="label", description="判定結果", window="QUADRIX"),
    "frmGame.lblCount": dict(role="label", description="判定回数", window="QUADRIX"),
    "frmRecord.cmdClose": dict(role="push button", name="閉じる", window="成績"),
    "frmRecord.cmdErase": dict(role="push button", name="成績初期化", window="成績"),
    "frmText.txtName": dict(role="text", name="名前（3文字以内）", window="ランクイン"),
    "frmText.cmdOK": dict(role="push button", name="OK", window="ランクイン"),
    "frmVersion.Label1": dict(role="label", name="バージョン情報", window="バージョン情報"),
    "frmVersion.lblMail": dict(role="link", description="メールを送ります", window="バージョン情報"),
    "frmVersion.lblHtml": dict(role="link", description="ホームページを開きます", window="バージョン情報"),
}
for _i in range(4):
    CONTROLS[f"frmGame.lblNumber({_i})"] = dict(role="label", description=f"{_i + 1}桁目", window="QUADRIX")
for _i in range(5):
    for _part, _what in (("lblName", "名前"), ("lblScore", "回数"), ("lblDate", "日付")):
        CONTROLS[f"frmRecord.{_part}({_i})"] = dict(role="label", description=f"{_i + 1}位の{_what}", window="成績")

# A control only its window has: the window is open while it is there.
WINDOW_MARKS = {"frmIndex": "frmIndex.cmdStart", "frmGame": "frmGame.cmdJudg", "frmRecord": "frmRecord.cmdClose",
                "frmText": "frmText.txtName", "frmVersion": "frmVersion.Label1"}


def control(app, key: str, timeout: float = 5):
    """The control, waiting for it to appear ("frmGame.lblNumber(2)")."""
    return app.find(**CONTROLS[key], timeout=timeout)


def window_open(app, form: str) -> bool:
    """Whether the window ("frmRecord") is there now."""
    return bool(app.find_all(**CONTROLS[WINDOW_MARKS[form]]))


def wait_window(app, form: str, timeout: float = 5):
    """Waits for the window; returns its marking control, whose `toplevel` describes the window."""
    return control(app, WINDOW_MARKS[form], timeout)


def install_copy() -> str:
    """A fresh folder holding only the program, so Record.dat starts absent and stays private."""
    if not EXE or not os.path.exists(EXE):
        raise unittest.SkipTest("QUADRIX_EXE is not set to the built program")
    folder = tempfile.mkdtemp(prefix="quadrix-e2e-")
    shutil.copy2(EXE, os.path.join(folder, "quadrix"))
    return folder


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
        self.digits = [control(app, f"frmGame.lblNumber({i})") for i in range(4)]
        self.count = control(app, "frmGame.lblCount")
        self.result = control(app, "frmGame.lblResult")
        # Input counts once the program itself has made the window active: its judge button has the focus.
        judge = control(app, "frmGame.cmdJudg")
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
