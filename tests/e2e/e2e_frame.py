#!/usr/bin/env python3
"""The main window's size rules under a window manager that frames it (twm), on a 1024x768 screen:
the outer window, frame included, is 90 % of the screen (921x691), centred at (51, 38), and may
not be made smaller than 640x480.

  e2e_frame.py --exe build/quarvelo/quarvelo --sample samples/quarvelo/output --closer x_close_window
"""

import argparse
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_quarvelo import Reader  # noqa: E402
from xsession import E2EError, XSession, run  # noqa: E402

SCREEN = (1024, 768)
OUTER = (921, 691)
OUTER_AT = ((SCREEN[0] - OUTER[0]) // 2, (SCREEN[1] - OUTER[1]) // 2)


def window_info(session, window):
    return run(["xwininfo", "-id", str(window)], env=session.env)


def field(info, name):
    return int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))


def outer_window(session, window):
    """The frame around `window`: its ancestor just below the root, as (x, y, width, height), border included."""
    root = re.search(r"Window id: (0x[0-9a-f]+)", run(["xwininfo", "-root"], env=session.env)).group(1)
    current = hex(window)
    while True:
        tree = run(["xwininfo", "-id", current, "-tree"], env=session.env)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
        if int(parent, 16) == int(root, 16):
            break
        current = parent
    info = run(["xwininfo", "-id", current], env=session.env)
    border = field(info, "Border width")
    return (field(info, "Relative upper-left X"), field(info, "Relative upper-left Y"),
            field(info, "Width") + 2 * border, field(info, "Height") + 2 * border)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--closer", required=True)
    args = parser.parse_args()
    twm = shutil.which("twm")
    if twm is None:
        raise E2EError("twm is not installed (scripts/install-deps.sh installs it)")
    started = time.monotonic()
    with XSession(*SCREEN) as session:
        wm = session.start([twm], env=session.env)
        time.sleep(1)  # twm takes the screen over before the window maps
        if wm.poll() is not None:
            raise E2EError(f"twm exited with {wm.returncode}")
        reader = Reader(session, args.exe, args.sample, args.closer)
        wanted = (*OUTER_AT, *OUTER)
        try:
            session.wait_for(lambda: outer_window(session, reader.window) == wanted, "the framed window's size",
                             timeout=15)
        except E2EError as error:
            raise E2EError(f"outer window {outer_window(session, reader.window)}, wanted {wanted}") from error
        client = window_info(session, reader.window)
        extra = (OUTER[0] - field(client, "Width"), OUTER[1] - field(client, "Height"))
        if extra == (0, 0):
            raise E2EError("twm drew no frame")
        hints = run(["xprop", "-id", str(reader.window), "WM_NORMAL_HINTS"], env=session.env)
        minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
        if not minimum or (int(minimum.group(1)) + extra[0], int(minimum.group(2)) + extra[1]) != (640, 480):
            raise E2EError(f"minimum size with the frame {extra}: {hints.strip()}")
        reader.close()
    print(f"ok ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    try:
        main()
    except E2EError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        sys.exit(1)
