"""Fails, naming them, when any test CTest knows in the given build folder has no TIMEOUT of its own."""
import json
import subprocess
import sys


def main(ctest: str, build: str) -> int:
    listed = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                            timeout=20)
    if listed.returncode != 0:
        print(f"ctest could not list the tests: {listed.stderr}", file=sys.stderr)
        return 1
    tests = json.loads(listed.stdout)["tests"]
    untimed = [t["name"] for t in tests
               if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in t.get("properties", []))]
    if not tests or untimed:
        print("no tests listed" if not tests else "tests without a TIMEOUT:", *untimed, sep="\n  ", file=sys.stderr)
        return 1
    print("every test has a TIMEOUT")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
