"""What the AT-SPI tests share: reporting each check, waiting on the tree
while it changes, and finding the program on the accessibility bus."""
import sys
import time

import pyatspi

failures = []


def check(holds, what):
    print(("ok: " if holds else "FAIL: ") + what, flush=True)
    if not holds:
        failures.append(what)
    return holds


def wait_until(probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # the tree can change while it is read
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == "Velmora"), None)


def finish():
    print(f"{len(failures)} failed" if failures else "all held", flush=True)
    sys.exit(1 if failures else 0)
