"""End to end as a player installs it: `cmake --install` into a read-only prefix and the uninstall target, and the
Debian package (built by the package test) unpacked."""
import glob
import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from harness import Desktop
from quadrix_e2e import JAPANESE, open_records, ranking_names, win_and_sign

BUILD = os.environ.get("QUADRIX_BUILD_DIR", "")
PACKAGES = os.environ.get("QUADRIX_PACKAGE_DIR", "")
VERSION = os.environ.get("QUADRIX_VERSION", "")
APP_ID = "com.example.quadrix"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, timeout=300, **kw)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def tree(root):
    """Every path under root with its size and modification time, to see that nothing changed there."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns)
    return found


def with_parents(paths):
    """The relative paths and every folder above them."""
    found = set()
    for path in paths:
        while path:
            found.add(path)
            path = os.path.dirname(path)
    return found


def needs_build(test):
    if not BUILD or not os.path.exists(os.path.join(BUILD, "CMakeCache.txt")):
        raise unittest.SkipTest("QUADRIX_BUILD_DIR is not set to the build folder")


class InstalledCopy(unittest.TestCase):
    """What `cmake --install` puts in place, and the game run from there."""

    @classmethod
    def setUpClass(cls):
        needs_build(cls)
        cls.prefix = tempfile.mkdtemp(prefix="quadrix-prefix-")
        os.chmod(cls.prefix, 0o755)
        done = run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        if done.returncode != 0:
            shutil.rmtree(cls.prefix, ignore_errors=True)
            raise AssertionError(f"cmake --install failed: {done.stdout}{done.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_desktop_files_validate_and_every_icon_has_its_size(self):
        self.assertTrue(os.access(self.path("games/quadrix"), os.X_OK))
        desktop = self.path(f"share/applications/{APP_ID}.desktop")
        done = run(["desktop-file-validate", desktop])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        # StartupWMClass: on X11 the windows' class is the program's name, which ties them to this entry.
        for line in ("Categories=Game;LogicGame;", f"Icon={APP_ID}", "Name[ja]=", "Comment[ja]=", "Keywords=",
                     "StartupWMClass=quadrix", "StartupNotify=true"):
            self.assertIn(line, entry)
        done = run(["appstreamcli", "validate", "--no-net", "--pedantic",
                    self.path(f"share/metainfo/{APP_ID}.metainfo.xml")])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

        for size in ICON_SIZES:
            png = self.path(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
            self.assertEqual(png_size(png), (size, size), png)
        self.assertTrue(os.path.isfile(self.path(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")))
        self.assertEqual(sorted(os.listdir(self.path("share/icons/hicolor"))),
                         sorted([f"{s}x{s}" for s in ICON_SIZES] + ["scalable"]))

        # The man page in English, and in Japanese where man looks for a Japanese reader's.
        for page, words in (("man6", "is a small code-breaking game"), ("ja/man6", "小さな数当てゲーム")):
            with gzip.open(self.path(f"share/man/{page}/quadrix.6.gz"), "rt", encoding="utf-8") as f:
                text = f.read()
            self.assertIn(".TH QUADRIX 6", text)
            self.assertIn("XDG_DATA_HOME", text)
            self.assertIn(words, text)

    def test_read_only_prefix_keeps_the_ranking_per_user(self):
        if os.geteuid() != 0:
            self.skipTest("a read-only bind mount needs root")
        mounted = run(["mount", "--bind", self.prefix, self.prefix])
        if mounted.returncode != 0:
            self.skipTest(f"bind mounts are not allowed here: {mounted.stderr!r}")
        self.addCleanup(run, ["umount", self.prefix])
        remounted = run(["mount", "-o", "remount,ro,bind", self.prefix])
        if remounted.returncode != 0:
            self.skipTest(f"read-only remount is not allowed here: {remounted.stderr!r}")
        before = tree(self.prefix)

        with Desktop() as d:
            record = os.path.join(d.env["XDG_DATA_HOME"], "quadrix", "Record.dat")
            app = d.start(self.path("games/quadrix"), cwd="/", env=JAPANESE)
            win_and_sign(d, app, "INS")
            app.no_message_box(timeout=1)  # no save failure
            self.assertEqual(ranking_names(app)[0], "INS")
            self.assertTrue(os.path.isfile(record))
            app.close()
            self.assertEqual(app.wait_exit(10), 0)

            app = d.start(self.path("games/quadrix"), cwd="/", env=JAPANESE)
            open_records(d, app)
            self.assertEqual(ranking_names(app), ["INS", "---", "---", "---", "---"])
            app.close()
            self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(tree(self.prefix), before, "nothing written beside the installed program")


class Uninstall(unittest.TestCase):
    """`cmake --build <build> --target uninstall` after `cmake --install`: the installed files go, and of the
    folders only those the install made."""

    def setUp(self):
        needs_build(self)
        self.scratch = tempfile.mkdtemp(prefix="quadrix-uninstall-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def test_leaves_the_folders_as_they_were_before_the_install(self):
        # name, prefix (in the scratch folder), what was there before, what is added after the install,
        # installs, DESTDIR
        other_icon = "p/share/icons/hicolor/48x48/apps/other.png"
        cases = [
            ("empty prefix", "p", ["p/"], [], 1, False),
            # Folders that were there stay, emptied or not, with what else they hold.
            ("folders there before", "p", ["p/share/applications/", "p/share/man/", other_icon], [], 1, False),
            # A file put in a folder the install made keeps that folder and those above it.
            ("file added later", "p", ["p/"], ["p/share/applications/mine.desktop"], 1, False),
            # A second install finds the folders there, made by the first.
            ("installed twice", "p", ["p/share/applications/"], [], 2, False),
            ("prefix made by the install", "p/new/prefix", [], [], 1, False),
            ("DESTDIR", "/usr/local", ["usr/share/"], [], 1, True),
        ]
        for name, prefix, present, added, installs, destdir in cases:
            with self.subTest(name):
                root = tempfile.mkdtemp(dir=self.scratch)
                for entry in present:
                    path = os.path.join(root, entry)
                    os.makedirs(path if entry.endswith("/") else os.path.dirname(path), exist_ok=True)
                    if not entry.endswith("/"):
                        open(path, "w").close()
                before = set(tree(root))
                env = dict(os.environ, DESTDIR=root) if destdir else None
                target = prefix if destdir else os.path.join(root, prefix)
                for _ in range(installs):
                    done = run(["cmake", "--install", BUILD, "--prefix", target], env=env)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                installed = os.path.join(root, prefix.lstrip("/"), "games", "quadrix")
                self.assertTrue(os.path.isfile(installed))
                for entry in added:
                    open(os.path.join(root, entry), "w").close()
                kept = before | with_parents(added)
                done = run(["cmake", "--build", BUILD, "--target", "uninstall"], env=env)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertEqual(set(tree(root)), kept, done.stdout)


class DebianPackage(unittest.TestCase):
    """The package the package test built (tests/package), unpacked as a scratch root: the game as installed."""

    @classmethod
    def setUpClass(cls):
        debs = glob.glob(os.path.join(PACKAGES, "first", f"quadrix_{VERSION}-1_*.deb")) if PACKAGES else []
        if len(debs) != 1:
            raise unittest.SkipTest("no package: the package test (package_test) builds it")
        cls.deb = debs[0]
        cls.tmp = tempfile.mkdtemp(prefix="quadrix-deb-")
        os.chmod(cls.tmp, 0o755)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_unpacked_package_keeps_the_ranking_per_user(self):
        root = os.path.join(self.tmp, "root")
        done = run(["dpkg-deb", "-x", self.deb, root])
        self.assertEqual(done.returncode, 0, done.stderr)
        games = os.path.join(root, "usr", "games")
        version = run([os.path.join(games, "quadrix"), "--version"], env={"PATH": "/usr/bin:/bin"})
        self.assertEqual((version.returncode, version.stdout), (0, f"quadrix {VERSION}\n"))
        with Desktop() as d:
            app = d.start(os.path.join(games, "quadrix"), cwd="/", env=JAPANESE)
            win_and_sign(d, app, "DEB")
            app.no_message_box(timeout=1)
            self.assertTrue(os.path.isfile(os.path.join(d.env["XDG_DATA_HOME"], "quadrix", "Record.dat")))
            app.close()
            self.assertEqual(app.wait_exit(10), 0)
        # Writable by root, and still nothing beside it: the unpacked copy knows it is installed.
        self.assertEqual(os.listdir(games), ["quadrix"])


if __name__ == "__main__":
    unittest.main()
