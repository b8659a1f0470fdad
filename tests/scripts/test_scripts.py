"""The set-up scripts where they cannot do their job: no desktop for play.sh, no way to install for install-deps.sh."""
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("QUADRIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPTS = os.path.join(SOURCE, "scripts")


class Scripts(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="quadrix-scripts-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        os.chmod(self.tmp, 0o755)  # readable by the unprivileged user below
        self.bin = os.path.join(self.tmp, "bin")
        os.mkdir(self.bin)
        for tool in ("grep", "id"):
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        # A system where none of the packages is installed yet.
        self.fake("dpkg-query", "exit 1")
        self.script = os.path.join(self.tmp, "install-deps.sh")
        shutil.copy(os.path.join(SCRIPTS, "install-deps.sh"), self.script)
        os.chmod(self.script, 0o755)
        self.apt_called = os.path.join(self.tmp, "apt-get-called")

    def fake(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(f"#!/bin/sh\n{body}\n")
        os.chmod(path, 0o755)

    def run_deps(self, prefix=()):
        return subprocess.run([*prefix, "/bin/bash", self.script, "play"], env={"PATH": self.bin, "LANG": "C.UTF-8"},
                              capture_output=True, text=True, timeout=30)

    def assert_lists_packages_and_stops(self, done, reason):
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertNotIn("Installing", done.stdout)
        self.assertIn(reason, done.stderr)
        for package in ("qt6-base-dev", "qt6-wayland", "fonts-ipafont-gothic"):
            self.assertIn(package, done.stderr)
        self.assertNotIn("command not found", done.stderr)
        self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)

    def test_install_deps_without_apt_get_lists_the_packages(self):
        self.assert_lists_packages_and_stops(self.run_deps(), "apt-get is not available")

    def test_install_deps_as_a_user_without_sudo_lists_the_packages(self):
        self.fake("apt-get", f": > {self.apt_called}; exit 1")
        prefix = ()
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            if not setpriv:
                self.skipTest("setpriv (util-linux) is needed to run as an unprivileged user")
            prefix = (setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--")
        self.assert_lists_packages_and_stops(self.run_deps(prefix), "not root and sudo is not available")
        self.assertFalse(os.path.exists(self.apt_called))

    def test_play_without_a_desktop_says_so_in_one_line(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        done = subprocess.run([os.path.join(SCRIPTS, "play.sh")], env=env, capture_output=True, text=True,
                              timeout=30)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stdout, "")
        lines = done.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertIn("graphical desktop", lines[0])


if __name__ == "__main__":
    unittest.main()
