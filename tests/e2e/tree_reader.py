"""A second AT-SPI client: reads every program's accessibility tree over and over until it is stopped, as a
screen reader's helper or a testing tool would. Run as a script of its own, with its own bus connection."""
import os
import sys

os.environ["ATSPI_NO_CACHE"] = "1"  # every read goes to the program

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def read(acc, depth: int = 0) -> None:
    try:
        acc.get_name()
        acc.get_role_name()
        acc.get_state_set()
        count = acc.get_child_count()
    except Exception:  # gone meanwhile
        return
    for i in range(count if depth < 40 else 0):
        try:
            child = acc.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            read(child, depth + 1)


if __name__ == "__main__":
    while True:
        read(Atspi.get_desktop(0))
        sys.stdout.flush()
