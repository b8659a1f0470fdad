"""The pictures of the title, game and records windows in docs/, which the AppStream metainfo shows: taken from
the real program on a stopped wall clock, so every run draws the same code and gives the same pictures."""
import datetime
import glob
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from quadrix_e2e import JAPANESE, CopyOnDesktop, click_until, control, frame_rect, open_records, start_round, wait_window

DOCS = os.environ.get("QUADRIX_DOCS_DIR", "")

# The sample ranking: four players and one place still at its default.
RANKING = [("山田太", 6, datetime.date(2026, 12, 1)), ("ABC", 7, datetime.date(2026, 11, 28)),
           ("みき", 8, datetime.date(2026, 11, 20)), ("Ken", 9, datetime.date(2026, 10, 3)),
           ("---", 999, datetime.date(2004, 3, 1))]
# Two guesses of a round in play.
GUESSES = [(0, 1, 2, 3), (4, 5, 6, 7)]
# The game window's blinking mark under the first digit, in the window's own pixels (its line in the catalogue).
MARK_POINT = (52, 112)


def record_bytes() -> bytes:
    out = b""
    for name, score, day in RANKING:
        encoded = name.encode("cp932")
        out += struct.pack("<H", len(encoded)) + encoded
        out += struct.pack("<hd", score, float((day - datetime.date(1899, 12, 30)).days))
    return out


def stopped_clock() -> dict:
    """The wall clock stopped at one moment (the clock-seeded draw and today's date with it); timers run on
    the monotonic clock, which keeps going."""
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not found:
        raise unittest.SkipTest("libfaketime (package faketime) is not installed")
    return {"LD_PRELOAD": found[0], "FAKETIME": "2026-12-13 10:00:00", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


def pixel(png: str, x: int, y: int) -> tuple:
    out = subprocess.run(["convert", png, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    rgb = out.splitlines()[1].split("(", 1)[1].split(")", 1)[0].split(",")[:3]
    return tuple(int(float(v)) for v in rgb)


def png_size(path: str) -> tuple:
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Screenshots(CopyOnDesktop):
    def setUp(self):
        if not DOCS:
            self.skipTest("QUADRIX_DOCS_DIR is not set to the docs folder")
        super().setUp()
        with open(self.record, "wb") as f:
            f.write(record_bytes())
        self.shots = tempfile.mkdtemp(prefix="quadrix-shots-")
        self.addCleanup(shutil.rmtree, self.shots, True)

    def camera(self, app, title: str, name: str):
        """A function that takes the window with its frame as a PNG without time stamps in a scratch folder and
        returns its path; and the window's client origin in the picture. The window stays where it is."""
        self.d.move(1, 1)  # no button under the pointer
        win = app.x_windows(title)[0]
        x, y, w, h = frame_rect(self.d, win)
        path = os.path.join(self.shots, name)

        def shoot():
            self.d._tool(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-strip",
                          "-define", "png:exclude-chunks=date,time", path], timeout=20)
            self.assertEqual(png_size(path), (w, h))
            return path
        return shoot, (win.x - x, win.y - y)

    def keep(self, path: str):
        """Puts the picture in docs/, leaving the file alone when its bytes are the same."""
        target = os.path.join(DOCS, os.path.basename(path))
        with open(path, "rb") as f:
            new = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == new:
                    return
        shutil.copyfile(path, target)

    def test_title_records_and_game_windows(self):
        app = self.d.start(self.exe, cwd="/", env={**JAPANESE, **stopped_clock()})
        title = self.camera(app, "QUADRIX", "title-window.png")[0]()

        open_records(self.d, app)
        self.assertEqual(app.text(control(app, "frmRecord.lblName(0)")), "山田太")
        records = self.camera(app, "成績", "records-window.png")[0]()
        click_until(self.d, app, control(app, "frmRecord.cmdClose"), lambda: wait_window(app, "frmIndex", 2),
                    "the title window")

        game = start_round(self.d, app)
        results = []
        for guess in GUESSES:
            game.enter_from_cursor_zero(guess)
            app.wait_for(lambda: game.shown_digits() == guess, 5, f"the digits to show {guess}")
            results.append(game.judge()[2])
        # The same draw every run: the judgments of the stopped clock's code.
        self.assertEqual(results, ["H0 :B2", "H0 :B1"])

        # The mark blinks: take pictures until one has it shown under the first digit.
        shoot, (cx, cy) = self.camera(app, "QUADRIX", "game-window.png")

        def with_mark():
            path = shoot()
            return path if sum(pixel(path, cx + MARK_POINT[0], cy + MARK_POINT[1])) < 100 else None
        shot = app.wait_for(with_mark, 15, "a picture with the mark shown", interval=0.05)

        for path in (title, records, shot):
            self.keep(path)
        app.close()
        self.assertEqual(app.wait_exit(10), 0)


if __name__ == "__main__":
    unittest.main()
