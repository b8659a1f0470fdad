"""Every translation is complete: lupdate, run over the program's sources into a copy of each .ts file in
translations/, finds no text without its translation (a new tr() fails here until it has one) and none that the
sources no longer have."""
import glob
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = os.environ.get("QUADRIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
LUPDATE = os.environ.get("QUADRIX_LUPDATE", "")
OPTIONS = shlex.split(os.environ.get("QUADRIX_LUPDATE_OPTIONS", ""))
SOURCES = os.environ.get("QUADRIX_SOURCES", "")


def program_sources() -> list[str]:
    """The sources of the program's windows, as the build lists them, less what the build generates."""
    src = os.path.realpath(os.path.join(SOURCE, "src")) + os.sep
    with open(SOURCES, encoding="utf-8") as f:
        return [line for line in f.read().splitlines() if os.path.realpath(line).startswith(src)]


def update(ts: str, sources: list[str]) -> None:
    """lupdate as the update_translations target runs it, into `ts`."""
    done = subprocess.run([LUPDATE, *OPTIONS, "-I", os.path.join(SOURCE, "src"), *sources, "-ts", ts],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"lupdate failed: {done.stdout}{done.stderr}")


def gaps(ts: str) -> list[str]:
    """Each message that is not finished, as "context: source (why)"."""
    found = []
    for context in ElementTree.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            where = f"{name}: {message.findtext('source')!r}"
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("obsolete", "vanished"):
                found.append(f"{where} (no longer in the sources)")
            elif kind == "unfinished":
                found.append(f"{where} (unfinished)")
            elif message.get("numerus") == "yes":
                if not [form for form in translation.iter("numerusform")] or \
                        any(not form.text for form in translation.iter("numerusform")):
                    found.append(f"{where} (a plural form without its translation)")
            elif not translation.text:
                found.append(f"{where} (no translation)")
    return found


class Translations(unittest.TestCase):
    def setUp(self):
        if not (LUPDATE and SOURCES):
            self.skipTest("QUADRIX_LUPDATE and QUADRIX_SOURCES are not set")
        self.tmp = tempfile.mkdtemp(prefix="quadrix-ts-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.files = sorted(glob.glob(os.path.join(SOURCE, "translations", "*.ts")))

    def scratch(self, ts: str) -> str:
        copy = os.path.join(self.tmp, os.path.basename(ts))
        shutil.copy(ts, copy)
        return copy

    def test_there_is_an_english_translation(self):
        self.assertIn("quadrix_en.ts", [os.path.basename(f) for f in self.files])
        language = ElementTree.parse(os.path.join(SOURCE, "translations", "quadrix_en.ts")).getroot().get("language")
        self.assertTrue(language.startswith("en"), language)

    def test_every_text_of_the_sources_has_its_translation(self):
        for ts in self.files:
            with self.subTest(ts=os.path.basename(ts)):
                copy = self.scratch(ts)
                update(copy, program_sources())
                self.assertEqual(gaps(copy), [])

    def test_each_kind_of_gap_is_caught(self):
        """A new text, a text gone from the sources, and a translation emptied by hand."""
        ts = os.path.join(SOURCE, "translations", "quadrix_en.ts")
        new_text = os.path.join(self.tmp, "New.cpp")
        with open(new_text, "w", encoding="utf-8") as f:
            f.write('#include <QCoreApplication>\n'
                    'QString Added() { return QCoreApplication::translate("New", "新しい文"); }\n')
        copy = self.scratch(ts)
        update(copy, program_sources() + [new_text])
        self.assertEqual(gaps(copy), ["New: '新しい文' (unfinished)"])

        copy = self.scratch(ts)
        without = [s for s in program_sources() if not s.endswith("mdlOrvan.cpp")]
        update(copy, without)
        self.assertEqual(len(gaps(copy)), 2)
        self.assertTrue(all(g.startswith("mdlOrvan: ") and g.endswith("(no longer in the sources)") for g in gaps(copy)))

        copy = self.scratch(ts)
        tree = ElementTree.parse(copy)
        message = next(m for m in tree.getroot().iter("message") if m.findtext("source") == "判定")
        message.find("translation").text = ""
        tree.write(copy, encoding="utf-8", xml_declaration=True)
        self.assertEqual(gaps(copy), ["frmGame: '判定' (no translation)"])


if __name__ == "__main__":
    unittest.main()
