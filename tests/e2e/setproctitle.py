"""Stands in for python3-setproctitle in the tests' Orca: names it so no other Orca's `pgrep -x orca` sees it."""
import ctypes

# What the tests' Orca is called; another Orca of the same user neither refuses to start beside it nor,
# with --replace, kills it.
NAME = "quadrix-orca"


def setproctitle(_title: str) -> None:
    ctypes.CDLL(None).prctl(15, ctypes.c_char_p(NAME.encode()), 0, 0, 0)  # PR_SET_NAME
