"""End to end: how the windows sit under a real window manager, and the name dialog's one way out."""
import os
import re
import struct
import time
import unittest

from quadrix_e2e import (CopyOnDesktop, click_until, control, frame_rect, start_round, wait_window, window_open,
                         work_area)

WIN = "正解です。"
REPEATED = "同じ数字を使ってはいけません"
BLANK = "正しく入力してください。"
NAME_DIALOG = "ランクイン"


def default_table() -> bytes:
    """Record.dat holding five default places ("---", 999, 1 March 2004)."""
    return b"".join(struct.pack("<H", 3) + b"---" + struct.pack("<hd", 999, 38047.0) for _ in range(5))


class WindowsEndToEnd(CopyOnDesktop):
    def assert_centred(self, app, title: str):
        """The window's frame, title bar included, has the work area's middle as its own (to a pixel)."""
        def centred():
            wins = app.x_windows(title)
            if len(wins) != 1:
                return False
            x, y, w, h = frame_rect(self.d, wins[0])
            ax, ay, aw, ah = work_area(self.d)
            return abs((x - ax) - (ax + aw - x - w)) <= 1 and abs((y - ay) - (ay + ah - y - h)) <= 1
        app.wait_for(centred, 5, f"window {title!r} centred by its frame")
        x, y, w, h = frame_rect(self.d, app.x_windows(title)[0])
        return x, y, w, h

    def test_centred_windows_are_centred_with_their_frames(self):
        # The only check that the frame counts: openbox's title bar makes it uneven, which Qt's offscreen
        # platform, with the window tests, never does.
        app = self.start()
        title = self.assert_centred(app, "QUADRIX")
        self.assertGreater(title[3], app.x_windows("QUADRIX")[0].height, "the title window has a title bar")
        click_until(self.d, app, control(app, "frmIndex.cmdRecord"), lambda: window_open(app, "frmRecord"), "the records window")
        self.assert_centred(app, "成績")
        click_until(self.d, app, control(app, "frmRecord.cmdClose"), lambda: window_open(app, "frmIndex"), "the title window")
        # Shown again with its frame already known: straight to the same place.
        self.assertEqual(self.assert_centred(app, "QUADRIX"), title)
        app.close()
        self.assertEqual(app.wait_exit(10), 0)

    def transient_for(self, win):
        """The window id the window manager is told the window belongs to (WM_TRANSIENT_FOR), or None."""
        out = self.d._tool(["xprop", "-id", win.wid, "WM_TRANSIENT_FOR"], check=False)
        found = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(found.group(1), 16) if found else None

    def new_window(self, app, title, old):
        """The one window titled `title` that is not among `old`, once the window manager has it."""
        known = {w.wid for w in old}
        return app.wait_for(lambda: next((w for w in app.x_windows(title) if w.wid not in known), None), 5,
                            f"a new window {title!r}")

    def test_every_dialog_belongs_to_the_window_it_comes_from(self):
        app = self.start()
        title = app.x_windows("QUADRIX")[0]
        click_until(self.d, app, control(app, "frmIndex.cmdVersion"), lambda: window_open(app, "frmVersion"),
                    "the about window")
        about = self.new_window(app, "バージョン情報", [])
        self.assertEqual(self.transient_for(about), int(title.wid, 16), "the about window")
        self.d.close_window(about)
        app.wait_for(lambda: not window_open(app, "frmVersion"), 5, "the about window to close")

        game = start_round(self.d, app)
        game_window = app.x_windows("QUADRIX")[0]
        self.d.key("Return")  # 0000: a repeated digit
        app.find_message_box(REPEATED)
        box = self.new_window(app, "QUADRIX", [game_window])
        self.assertEqual(self.transient_for(box), int(game_window.wid, 16), "the repeated-digit message")
        app.dismiss_message_box(REPEATED)

        game.solve(game.enter_from_cursor_zero)
        app.find_message_box(WIN)
        box = self.new_window(app, "QUADRIX", [game_window])
        self.assertEqual(self.transient_for(box), int(game_window.wid, 16), "the win message")
        app.dismiss_message_box(WIN)
        control(app, "frmText.txtName")
        dialog = self.new_window(app, NAME_DIALOG, [])
        self.assertEqual(self.transient_for(dialog), int(game_window.wid, 16), "the name dialog")
        self.assert_centred(app, NAME_DIALOG)

        self.d.key("Return")  # a blank name
        app.find_message_box(BLANK)
        box = self.new_window(app, "QUADRIX", [game_window])
        self.assertEqual(self.transient_for(box), int(dialog.wid, 16), "the blank-name message")
        app.dismiss_message_box(BLANK)
        self.d.type("ABC")
        self.d.key("Return")
        wait_window(app, "frmRecord")
        app.close()
        self.assertEqual(app.wait_exit(10), 0)

    def test_name_dialog_ignores_close_requests_until_a_name_is_given(self):
        with open(self.record, "wb") as f:
            f.write(default_table())
        before = default_table()
        app = self.start()
        game = start_round(self.d, app)
        _, attempts = game.solve(game.enter_from_cursor_zero)
        app.dismiss_message_box(WIN)
        box = control(app, "frmText.txtName")
        self.assert_centred(app, NAME_DIALOG)

        # The window manager's close (as `wmctrl -c` and a close button send it), then Alt+F4.
        self.d.close_window(NAME_DIALOG)
        time.sleep(1)
        self.assertTrue(window_open(app, "frmText"), "the name dialog went on the window manager's close")
        self.d.key("alt+F4", window=NAME_DIALOG)
        time.sleep(1)
        self.assertTrue(window_open(app, "frmText"), "the name dialog went on Alt+F4")
        self.assertTrue(app.running())
        app.no_message_box(timeout=1)
        with open(self.record, "rb") as f:
            self.assertEqual(f.read(), before, "Record.dat changed before a name was given")
        self.assertFalse(window_open(app, "frmRecord"))

        self.d.type("山田太")
        app.wait_text(box, "山田太")
        self.d.screenshot(os.path.join(self.d.artifacts_dir(), "name-dialog.png"))
        self.d.key("Return")
        wait_window(app, "frmRecord")
        self.assertEqual(app.text(control(app, "frmRecord.lblName(0)")), "山田太")
        self.assertEqual(app.text(control(app, "frmRecord.lblScore(0)")), f"{attempts:03d}回")
        self.d.screenshot(os.path.join(self.d.artifacts_dir(), "records.png"))
        with open(self.record, "rb") as f:
            saved = f.read()
        self.assertEqual(saved[:8], struct.pack("<H", 6) + "山田太".encode("cp932"))
        app.close()
        self.assertEqual(app.wait_exit(10), 0)


if __name__ == "__main__":
    unittest.main()
