"""One set of facts: the version in every file that states it is the CMake project's, and the screenshots the
AppStream metainfo lists are the pictures in docs/, at their sizes."""
import os
import re
import struct
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = os.environ.get("QUADRIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
VERSION = os.environ.get("QUADRIX_VERSION", "")
METAINFO = os.path.join(SOURCE, "data", "com.example.quadrix.metainfo.xml")


def read(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as f:
        return f.read()


class Facts(unittest.TestCase):
    def test_every_file_states_the_project_version(self):
        if not VERSION:
            self.skipTest("QUADRIX_VERSION is not set")
        changelog = re.match(r"quadrix \(([^)-]+)-\d+\)", read("debian/changelog"))
        man = re.search(r'^\.TH QUADRIX 6 \S+ "QUADRIX ([^"]+)"', read("data/quadrix.6"), re.M)
        man_ja = re.search(r'^\.TH QUADRIX 6 \S+ "QUADRIX ([^"]+)"', read("data/quadrix.ja.6"), re.M)
        # The newest release comes first.
        release = ElementTree.parse(METAINFO).getroot().find("releases/release")
        stated = {"debian/changelog": changelog and changelog.group(1), "data/quadrix.6": man and man.group(1),
                  "data/quadrix.ja.6": man_ja and man_ja.group(1), "metainfo release": release.get("version")}
        self.assertEqual(stated, dict.fromkeys(stated, VERSION))

    def test_screenshots_are_the_pictures_in_docs(self):
        shots = ElementTree.parse(METAINFO).getroot().findall("screenshots/screenshot")
        self.assertEqual([s.get("type") for s in shots][0], "default")
        for shot in shots:
            image = shot.find("image")
            name = image.text.rsplit("/", 1)[1]
            with self.subTest(name):
                with open(os.path.join(SOURCE, "docs", name), "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (int(image.get("width")), int(image.get("height"))))
                self.assertTrue(shot.find("caption").text)


if __name__ == "__main__":
    unittest.main()
