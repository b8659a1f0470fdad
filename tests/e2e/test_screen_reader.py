"""End to end with Orca: a whole game played with X keys alone, checked on what the screen reader says."""
import datetime
import os
import re
import shutil
import stat
import subprocess
import tempfile
import unittest

from harness import Desktop
from quadrix_e2e import CopyOnDesktop, GameScreen, JAPANESE, Solver, control, wait_window, window_open
from screen_reader import Orca

# Internal names must never reach the player: object names, control arrays' indexes.
INTERNAL = re.compile(r"\b(frm|cmd|lbl|txt|lin|tmr|Label|Shape)[A-Z0-9]|\(\d\)")


class ScreenReaderEndToEnd(CopyOnDesktop):
    def setUp(self):
        super().setUp()
        self.stubs = tempfile.mkdtemp(prefix="quadrix-stub-")
        self.calls = os.path.join(self.stubs, "calls")
        opener = os.path.join(self.stubs, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.calls}"\n')
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
        self.orca = Orca(self.d, env=JAPANESE)
        self.orca.__enter__()  # fails the test with Orca's reason when it does not come up
        self.addCleanup(self.orca.__exit__, None, None, None)

    def said(self, pattern, since):
        """Waits for an utterance matching pattern from utterance `since` on."""
        return self.orca.wait_said(pattern, since=since)

    def now(self) -> int:
        return len(self.orca.spoken())

    def keys(self, *keys):
        """Presses keys; returns the utterance index they start from."""
        mark = self.now()
        self.d.key(*keys)
        return mark

    def test_a_whole_game_by_keys_and_ear(self):
        env = dict(JAPANESE, PATH=self.stubs + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"))
        app = self.d.start(os.path.join(self.folder, "quadrix"), cwd="/", env=env)
        start = control(app, "frmIndex.cmdStart")
        app.wait_for(lambda: "focused" in app.refresh(start).states, 5, "START!! to have the focus")

        # Title: Tab round to START!!, heard with what it does, and pressed.
        mark = self.keys("Tab")
        self.said(r"^成績 ", mark)
        mark = self.keys("Tab", "Tab")
        self.said(r"^START!! ", mark)
        self.said(r"^ゲームを始めます", mark)
        mark = self.keys("Return")
        game = GameScreen(self.d, app)
        # The round starts at the first digit.
        first = game.shown_digits()[0]
        self.said(rf"1桁目 {first}\b", mark)

        # Moving the mark says where it is and the digit there; a step or a typed digit says the new digit.
        mark = self.keys("Right")
        self.said(rf"2桁目 {game.shown_digits()[1]}", mark)
        mark = self.keys("Up")
        app.wait_for(lambda: game.shown_digits()[1] == 1, 5, "the second digit to step up")
        self.said(r"(通知|notification) 1\.?$", mark)
        mark = self.keys("x")
        self.said(r"3桁目 0", mark)
        mark = self.keys("7")
        self.said(r"(通知|notification) 7\.?$", mark)
        mark = self.keys("Left", "Left", "Left")
        self.said(r"4桁目 0", mark)

        # Four zeros but the second and third: a repeated digit is refused with the message box, read out.
        mark = self.keys("Tab")
        self.said(r"1桁目 0", mark)
        mark = self.keys("Return")
        self.said(r"同じ数字を使ってはいけません", mark)
        mark = self.keys("Return")
        app.no_message_box(timeout=2)
        app.wait_for(lambda: "focused" in app.refresh(control(app, "frmGame.cmdJudg")).states, 5, "判定 again")
        # Orca has taken in the game window's return once it reads 判定 again; a busy machine can delay that
        # past the first keys of the guesses, and the window's name then cuts their announcements.
        self.said(r"^判定 ", mark)

        # Real guesses, each heard with its result and the count; the mark is on the first digit.
        solver = Solver()
        while True:
            guess = solver.guess()
            # Plain digits at a typist's pace: Orca keeps the keypad for its own commands, and Qt hands
            # every key to it first.
            self.d.key(*[k for digit in guess for k in (str(digit), "Tab")], delay_ms=100)
            app.wait_for(lambda: game.shown_digits() == guess, 5, f"the digits to show {guess}")
            mark = self.now()
            hits, blows, _ = game.judge()
            attempts = game.attempts()
            self.said(rf"H{hits} :B{blows}、現在{attempts}回", mark)
            if hits == 4:
                break
            solver.learn(guess, hits, blows)
        self.said(r"正解です。", mark)
        mark = self.keys("Return")

        # The name box is announced with its instruction; a blank name is refused aloud.
        wait_window(app, "frmText")
        self.said(r"名前（3文字以内）", mark)
        mark = self.keys("Return")
        self.said(r"正しく入力してください", mark)
        self.keys("Return")
        app.no_message_box(timeout=2)
        self.d.type("ABC")
        mark = self.keys("Return")

        # The records: five lines, the new entry first.
        wait_window(app, "frmRecord")
        today = datetime.date.today().strftime("%Y/%m/%d")
        ranking = self.said(r"1位 ", mark).splitlines()
        self.assertEqual(len(ranking), 5, ranking)
        self.assertRegex(ranking[0], rf"1位 ABC {attempts}回 {today}。$")
        for place in range(2, 6):
            self.assertRegex(ranking[place - 1], rf"^{place}位 --- \d+回 2004/03/01。")
        self.assertEqual(app.text(control(app, "frmRecord.lblName(0)")), "ABC")

        # Back to the title with the focused 閉じる, then the about window from its button.
        mark = self.keys("Return")
        wait_window(app, "frmIndex")
        self.said(r"^START!! ", mark)
        mark = self.keys("Tab", "Tab")
        self.said(r"^バージョン情報 ", mark)
        mark = self.keys("Return")
        wait_window(app, "frmVersion")

        # The links are the window's Tab stops, the first focused on opening; each is heard as a link with
        # its text, and Enter opens the one focused.
        self.said(r"^Shigi Lab（quadrix@example\.com） (リンク|link)", mark)
        mark = self.keys("Tab")
        self.said(r"^URL　https://www\.example\.com/quadrix/ (リンク|link)", mark)
        self.keys("Return")
        app.wait_for(lambda: os.path.exists(self.calls), 5, "the link to be opened")
        with open(self.calls) as f:
            self.assertEqual(f.read().split(), ["https://www.example.com/quadrix/"])
        app.no_message_box(timeout=1)
        self.keys("Escape")
        app.no_message_box(timeout=0.5)
        self.assertTrue(window_open(app, "frmVersion"), "Esc leaves the about window open")

        spoken = self.orca.spoken()
        leaked = [line for line in spoken if INTERNAL.search(line)]
        self.assertEqual(leaked, [], "internal names spoken")
        self.d.close_window("バージョン情報")
        app.wait_for(lambda: not window_open(app, "frmVersion"), 5, "the about window to close")
        app.close("QUADRIX")
        self.assertEqual(app.wait_exit(10), 0)


def in_namespace(ns: str) -> list[int]:
    """The processes, as this namespace numbers them, that live in the PID namespace ns ("pid:[…]")."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/ns/pid") == ns:
                    found.append(int(entry))
            except OSError:
                pass
    return found


class OrcaKeepsToItself(unittest.TestCase):
    """The suite's Orca starts beside another Orca of the same user, leaves it alone, hides from it, and
    takes all of its own processes with it when it stops."""

    def test_another_orca_of_this_user_outlives_the_suites_orca(self):
        folder = tempfile.mkdtemp(prefix="quadrix-orca-")
        self.addCleanup(shutil.rmtree, folder, True)
        # Named orca, as a developer's own screen reader is: what Debian's orca looks for, and what
        # --replace would kill.
        other_orca = os.path.join(folder, "orca")
        shutil.copy("/bin/sleep", other_orca)
        other = subprocess.Popen([other_orca, "300"], start_new_session=True)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)

        with Desktop() as d:
            orca = Orca(d)
            with orca:
                self.assertIsNone(other.poll(), "the other orca was killed when this one started")
                ns = os.readlink(f"/proc/{orca.init_pid()}/ns/pid")
                # What Debian's orca looks for before it starts, or kills with --replace.
                seen = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                                      text=True).stdout.split()
                self.assertNotIn(str(orca.init_pid()), seen, "another orca would see this one")
                self.assertNotEqual(ns, os.readlink("/proc/self/ns/pid"), "orca runs in this PID namespace")
                self.assertTrue(in_namespace(ns))
            self.assertEqual(in_namespace(ns), [], "processes of orca's namespace outlived it")
        self.assertIsNone(other.poll(), "the other orca was killed")


if __name__ == "__main__":
    unittest.main()
