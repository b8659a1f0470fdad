"""The Debian package as `dpkg-buildpackage -us -uc -b` makes it from a clean copy of the source tree: two builds in
two folders, at two times and under different settings, give the same bytes; no build path gets into the files;
the program is hardened; lintian has nothing to warn about, in the binary packages or the source package, but
the missing bug number of a first upload."""
import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

SOURCE = os.environ.get("QUADRIX_SOURCE_DIR", "")
PACKAGES = os.environ.get("QUADRIX_PACKAGE_DIR", "")
VERSION = os.environ.get("QUADRIX_VERSION", "")
APP_ID = "com.example.quadrix"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

# Fixed folders, so that ccache serves each build from its own earlier runs; the two never share cache entries,
# since the compiler is given their different paths. Different depths also catch padded paths.
FOLDERS = {"first": "first/quadrix", "second": "second/in/a/deeper/folder/quadrix-source"}
# The second build under other settings: time zone, language and umask must not reach the package.
SETTINGS = {"first": ({"TZ": "UTC", "LC_ALL": "C.UTF-8"}, 0o022),
            "second": ({"TZ": "Asia/Tokyo", "LC_ALL": "C"}, 0o002)}
# The one lintian warning left: a first upload closes the bug that asked for the package, and there is none.
ACCEPTED_WARNINGS = {"initial-upload-closes-no-bugs"}

built = {}  # "first"/"second" -> {file name: path}
took = {}  # "first"/"second" -> seconds


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, **kw)


def source_files():
    """The tracked and new files of the source tree, as a commit would take them (no build folders)."""
    listed = run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
    if listed.returncode == 0:
        return [f for f in listed.stdout.split("\0") if f and os.path.isfile(os.path.join(SOURCE, f))]
    found = []
    for folder, dirs, files in os.walk(SOURCE):
        dirs[:] = [d for d in dirs if d != ".git" and not (folder == SOURCE and d.startswith(("build", "obj-")))]
        found += [os.path.relpath(os.path.join(folder, f), SOURCE) for f in files]
    return found


def ccache_settings():
    """ccache as the compiler launcher, with its cache where it is outside the build (debhelper gives the build
    a HOME of its own)."""
    if not shutil.which("ccache"):
        return {}
    cache = run(["ccache", "-k", "cache_dir"]).stdout.strip()
    return {"CMAKE_CXX_COMPILER_LAUNCHER": "ccache", "CCACHE_DIR": cache} if cache else {}


def copy_source(tree):
    os.makedirs(tree)
    for relative in source_files():
        target = os.path.join(tree, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(SOURCE, relative), target)  # files dated now: each build sees other times


def build(name):
    tree = os.path.join(PACKAGES, FOLDERS[name])
    copy_source(tree)
    settings, umask = SETTINGS[name]
    env = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "DEB_BUILD_OPTIONS", "LANG")}
    env.update(settings, **ccache_settings())
    started = time.monotonic()
    done = subprocess.run(["dpkg-buildpackage", "-us", "-uc", "-b", f"-j{os.cpu_count() or 2}"], cwd=tree, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          preexec_fn=lambda: os.umask(umask))
    took[name] = time.monotonic() - started
    if done.returncode != 0:
        raise AssertionError(f"dpkg-buildpackage in {tree} failed:\n{done.stdout[-6000:]}")
    outputs = os.path.dirname(tree)
    built[name] = {os.path.basename(p): p for p in glob.glob(os.path.join(outputs, "*.deb"))}
    built[name]["changes"] = glob.glob(os.path.join(outputs, "*.changes"))[0]


def setUpModule():
    if not (SOURCE and PACKAGES and VERSION):
        raise unittest.SkipTest("QUADRIX_SOURCE_DIR, QUADRIX_PACKAGE_DIR and QUADRIX_VERSION are not set")
    # From scratch every time: the packages of an earlier run prove nothing.
    shutil.rmtree(PACKAGES, ignore_errors=True)
    build("first")
    build("second")
    print(f"\npackage builds: {took['first']:.0f} s and {took['second']:.0f} s", flush=True)


def unpack(deb, into):
    os.makedirs(into)
    done = run(["dpkg-deb", "-R", deb, into])
    assert done.returncode == 0, done.stderr
    # Regular files only: the links in a package may point outside the unpacked tree.
    return {os.path.relpath(os.path.join(folder, f), into): os.path.join(folder, f)
            for folder, _, files in os.walk(into) for f in files if not os.path.islink(os.path.join(folder, f))}


def readable_bytes(path, scratch):
    """The file's bytes; for a program or debug file, with its compressed debug sections unpacked, where the
    folders of the sources are named."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x7fELF"):
        return data
    plain = os.path.join(scratch, "plain.elf")
    done = run(["objcopy", "--decompress-debug-sections", path, plain])
    assert done.returncode == 0, done.stderr
    with open(plain, "rb") as f:
        return f.read()


class Package(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="quadrix-package-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        self.debs = {"program": f"quadrix_{VERSION}-1_{arch}.deb", "symbols": f"quadrix-dbgsym_{VERSION}-1_{arch}.deb"}
        self.deb = built["first"][self.debs["program"]]

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def test_two_builds_give_the_same_bytes(self):
        for name in ("first", "second"):
            self.assertEqual(sorted(k for k in built[name] if k.endswith(".deb")), sorted(self.debs.values()))
        for deb in self.debs.values():
            with self.subTest(deb=deb):
                with open(built["first"][deb], "rb") as a, open(built["second"][deb], "rb") as b:
                    if a.read() == b.read():
                        continue
                # Name the files that differ, to start the search from.
                first = unpack(built["first"][deb], os.path.join(self.tmp, "first", deb))
                second = unpack(built["second"][deb], os.path.join(self.tmp, "second", deb))
                differ = sorted(f for f in first.keys() | second.keys()
                                if f not in first or f not in second
                                or open(first[f], "rb").read() != open(second[f], "rb").read())
                self.fail(f"{deb} differs between the two builds; files that differ: {differ or 'none (metadata)'}")

    def test_no_build_folder_in_any_file(self):
        folders = [os.path.join(PACKAGES, f).encode() for f in FOLDERS.values()] + [SOURCE.encode()]
        for name in built:
            for deb in self.debs.values():
                files = unpack(built[name][deb], os.path.join(self.tmp, name, deb))
                for relative, path in files.items():
                    data = readable_bytes(path, self.tmp)
                    with self.subTest(build=name, deb=deb, file=relative):
                        self.assertEqual([d for d in folders if d in data], [])

    def test_contents_dependencies_and_compression(self):
        listed = run(["dpkg-deb", "-c", self.deb]).stdout
        files = {line.split()[-1].lstrip(".") for line in listed.splitlines() if not line.startswith("d")}
        expected = {"/usr/games/quadrix", f"/usr/share/applications/{APP_ID}.desktop",
                    f"/usr/share/metainfo/{APP_ID}.metainfo.xml", "/usr/share/man/man6/quadrix.6.gz",
                    "/usr/share/man/ja/man6/quadrix.6.gz",
                    "/usr/share/doc/quadrix/copyright", "/usr/share/doc/quadrix/changelog.Debian.gz",
                    f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"}
        expected |= {f"/usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES}
        self.assertEqual(files, expected)

        self.assertEqual((self.field("Version"), self.field("Section")), (f"{VERSION}-1", "games"))
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        for package in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "fonts-ipafont-gothic",
                        "fonts-ipafont-mincho", "qt6-qpa-plugins"):
            self.assertIn(package, depends)
        self.assertIn("xdg-utils", self.field("Recommends"))
        for deb in self.debs.values():
            members = run(["ar", "t", built["first"][deb]]).stdout.split()
            self.assertEqual(members, ["debian-binary", "control.tar.xz", "data.tar.xz"], deb)

    def test_program_is_hardened_and_its_symbols_are_in_the_debug_package(self):
        files = unpack(self.deb, os.path.join(self.tmp, "program"))
        program = files["usr/games/quadrix"]
        dynamic = run(["readelf", "-dW", program]).stdout
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags: NOW PIE")  # full RELRO with PIE
        self.assertIn("GNU_RELRO", run(["readelf", "-lW", program]).stdout)
        symbols = run(["readelf", "--dyn-syms", "-W", program]).stdout
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk@")  # fortified calls
        self.assertNotIn(".debug_info", run(["readelf", "-SW", program]).stdout, "the program is not stripped")

        build_id = re.search(r"Build ID: ([0-9a-f]+)", run(["readelf", "-nW", program]).stdout).group(1)
        symbols = unpack(built["first"][self.debs["symbols"]], os.path.join(self.tmp, "symbols"))
        self.assertIn(f"usr/lib/debug/.build-id/{build_id[:2]}/{build_id[2:]}.debug", symbols)

    def source_package(self):
        """The source package of a fresh copy: the upstream tarball (the tree without debian/), then dpkg-source."""
        outputs, tree = os.path.join(PACKAGES, "source"), "quadrix"
        copy_source(os.path.join(outputs, tree))
        orig = os.path.join(outputs, f"quadrix_{VERSION}.orig.tar.xz")
        done = run(["tar", "-cJf", orig, f"--exclude={tree}/debian", tree], cwd=outputs)
        self.assertEqual(done.returncode, 0, done.stderr)
        done = run(["dpkg-source", "-b", tree], cwd=outputs)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return os.path.join(outputs, f"quadrix_{VERSION}-1.dsc")

    def test_lintian_warns_of_nothing_else(self):
        lint = run(["lintian", "-I", "-E", "--pedantic", "--no-cfg", built["first"]["changes"],
                    self.source_package()])
        tags = [line for line in lint.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
        print("\nlintian:", *tags, sep="\n  ")
        self.assertEqual([t for t in tags if t[0] in "EW" and t.split()[2] not in ACCEPTED_WARNINGS], [],
                         lint.stdout)


if __name__ == "__main__":
    unittest.main()
