#!/usr/bin/env python3
"""End-to-end runs of the real Quarvelo executable in a private X server, driven as a user would.

  e2e_quarvelo.py --exe build/quarvelo/quarvelo --sample samples/quarvelo/output --closer x_close_window \
                  --case startup|user [--shots DIR]

Each run copies the executable and the sample collection into a temporary folder, so the
collection the build made is never written to (the search writes "search.html" beside the lists).
"""

import argparse
import os
import re
import unicodedata
import shutil
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import E2EError, XSession, run  # noqa: E402

# The first edition's layout, in the main window's client coordinates.
TOP_H = 89            # banner panel
BOTTOM_H = 35         # bottom bar
BUTTON_Y = 5 + 27 // 2
BITBTN3_X = 13 + 45   # show or hide the search panel
BITBTN5_X = 292 + 45  # back
BITBTN6_X = 386 + 45  # forward
BANNER_CLICK = (57 + 100, 2 + 28)
EDIT_SEARCH = (11 + 60, TOP_H + 26 + 10)
GRID_LEFT, GRID_TOP, GRID_W, ROW_H = 11, TOP_H + 53, 169, 15
PANEL_W = 193 + 3     # search panel and splitter


LINK_COLOUR = (0, 0, 255)


def read_link_colour(sample):
    """The link colour the collection's style sheet gives, where links are underlined in it."""
    with open(os.path.join(sample, "main.css"), encoding="cp1252") as f:
        match = re.search(r"\ba\s*\{[^}]*color:\s*#([0-9a-fA-F]{6})", f.read())
    if match:
        value = match.group(1)
        return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    return LINK_COLOUR


def is_link_colour(p):
    return sum(abs(a - b) for a, b in zip(p, LINK_COLOUR)) <= 24


def link_underlines(image, x, y, w, h, run=8):
    """(x, y) of the start of every underline: a row run of at least `run` link-coloured pixels."""
    found = []
    for yy in range(max(0, y), min(image.height, y + h)):
        count = 0
        for xx in range(max(0, x), min(image.width, x + w)):
            count = count + 1 if is_link_colour(image.pixel(xx, yy)) else 0
            if count == run:
                found.append((xx - run + 1, yy))
                break
    return found


def is_highlight(p):
    r, g, b = p
    return b > r + 50 and b > 120 and not (r > 200 and g > 200)


class Reader:
    TITLE = "Quarvelo"  # the caption of the edition's main and status windows

    def __init__(self, session, exe, sample, closer, env=None, shots=None):
        self.session = session
        self.shots = shots
        self.closer = closer
        self.home = os.path.join(session.tmp, "reader")
        os.makedirs(self.home)
        self.exe = os.path.join(self.home, os.path.basename(exe))
        shutil.copy2(exe, self.exe)
        self.output = os.path.join(self.home, "output")
        shutil.copytree(sample, self.output)
        self.process = session.start([self.exe], env=env)
        self.window = session.wait_for(self.main_window, "the main window", timeout=60)
        session.wait_for(lambda: self.status_windows() == [], "the status window to close", timeout=30)
        session.wait_for(self.has_painted, "the main window to paint", timeout=30)
        self.x, self.y, self.w, self.h = session.geometry(self.window)

    def main_window(self):
        if self.process.poll() is not None:
            raise E2EError(f"the program exited early with {self.process.returncode}: "
                           f"{self.process.stderr.read().decode(errors='replace')}")
        for window in self.session.windows_named(f"^{self.TITLE}$"):
            geometry = self.session.geometry(window)
            if geometry and geometry[2] >= 600:
                return window
        return None

    def status_windows(self):
        found = []
        for window in self.session.windows_named(f"^{self.TITLE}$"):
            geometry = self.session.geometry(window)
            if geometry and geometry[2] < 600:
                found.append(window)
        return found

    def has_painted(self):
        x, y, w, h = self.session.geometry(self.window)
        return self.session.screenshot().distinct_colours(x, y, w, h) >= 8

    # Coordinates inside the window to the screen.
    def at(self, x, y):
        return self.x + x, self.y + y

    def click(self, x, y):
        self.session.click(*self.at(x, y))

    def bottom_button(self, x):
        self.click(x, self.h - BOTTOM_H + BUTTON_Y)

    def shot(self):
        return self.session.screenshot()

    def view_rect(self, panel_shown):
        left = PANEL_W if panel_shown else 0
        return self.x + left, self.y + TOP_H, self.w - left, self.h - TOP_H - BOTTOM_H

    def grid_highlight_row(self, image):
        gx, gy = self.at(GRID_LEFT + 2, GRID_TOP + 2)
        rows = image.rows_matching(gx, gy, GRID_W - 24, self.h - TOP_H - 53 - BOTTOM_H - 20, is_highlight)
        return None if not rows else (rows[0] - gy) // ROW_H

    def wait_view_change(self, before, panel_shown, what):
        rect = self.view_rect(panel_shown)
        old = before.region(*rect)
        return self.session.wait_for(lambda: (lambda s: s if s.region(*rect) != old else None)(self.shot()), what)

    def wait_view_equal(self, expected, panel_shown, what):
        rect = self.view_rect(panel_shown)
        want = expected.region(*rect)
        try:
            return self.session.wait_for(lambda: (lambda s: s if s.region(*rect) == want else None)(self.shot()),
                                         what, timeout=15)
        except E2EError:
            if self.shots:
                self.session.screenshot(os.path.join(self.shots, "unexpected.png"))
            raise

    def close(self):
        run([self.closer, str(self.window)], env=self.session.env)
        try:
            code = self.process.wait(timeout=20)
        except Exception as error:
            raise E2EError("the program did not exit after its window was closed") from error
        if code != 0:
            raise E2EError(f"the program exited with status {code}: "
                           f"{self.process.stderr.read().decode(errors='replace')}")


def save(image_session, shots, name):
    if shots:
        image_session.screenshot(os.path.join(shots, name))


def case_startup(args):
    with XSession() as session:
        reader = Reader(session, args.exe, args.sample, args.closer)
        image = reader.shot()
        save(session, args.shots, "startup.png")
        colours = image.distinct_colours(reader.x, reader.y, reader.w, reader.h)
        if colours < 8:
            raise E2EError(f"the main window looks blank ({colours} colours)")
        # The banner is drawn and the home page is shown in the view.
        if image.distinct_colours(*reader.view_rect(False)) < 3:
            raise E2EError("the view shows no page")
        reader.close()


def read_keys(sample):
    with open(os.path.join(sample, "lista_nome.txt"), "rb") as f:
        names = f.read().replace(b"\r\n", b"\n").split(b"\n")
    if names and names[-1] == b"":
        names.pop()
    return names


def standin_browser(session):
    """A desktop handler for web links that records the address it is given."""
    record = os.path.join(session.tmp, "browser-record.txt")
    data_home = os.path.join(session.tmp, "xdg-data")
    config_home = os.path.join(session.tmp, "xdg-config")
    os.makedirs(os.path.join(data_home, "applications"))
    os.makedirs(config_home)
    script = os.path.join(session.tmp, "standin-browser.sh")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\n')
    os.chmod(script, os.stat(script).st_mode | stat.S_IEXEC)
    with open(os.path.join(data_home, "applications", "standin-browser.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                f"Exec={script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    with open(os.path.join(config_home, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/http=standin-browser.desktop\n"
                "x-scheme-handler/https=standin-browser.desktop\n")
    env = dict(session.env, XDG_DATA_HOME=data_home, XDG_CONFIG_HOME=config_home,
               XDG_DATA_DIRS=data_home + ":/usr/share")
    return env, record


def plain_key(name):
    """A name's search key for the sample's plain Portuguese letters: no accents, upper case."""
    text = unicodedata.normalize("NFD", name.decode("cp1252"))
    return "".join(c for c in text if not unicodedata.combining(c)).upper()


def expected_row(names, typed):
    """The first name not less than the typed text (the sample's names are in key order)."""
    key = typed.upper()
    for i, name in enumerate(names):
        if plain_key(name) >= key:
            return i
    return 0


def case_user(args):
    with XSession() as session:
        env, record = standin_browser(session)
        reader = Reader(session, args.exe, args.sample, args.closer, env=env, shots=args.shots)
        home = reader.shot()

        # Show the search panel with its button.
        reader.bottom_button(BITBTN3_X)
        shown = session.wait_for(lambda: (lambda s: s if reader.grid_highlight_row(s) is not None else None)(
            reader.shot()), "the search panel with its grid")
        if reader.grid_highlight_row(shown) != 0:
            raise E2EError("the grid does not start on its first row")

        # Type part of a name: the grid moves to the first name not less than it.
        keys = read_keys(args.sample)
        typed = args.typed
        want = expected_row(keys, typed)
        if want == 0:
            raise E2EError(f"choose a typed text that moves the grid (got row 0 for {typed!r})")
        reader.click(*EDIT_SEARCH)
        session.xdotool("type", "--delay", "30", typed)
        moved = session.wait_for(lambda: (lambda s: s if reader.grid_highlight_row(s) == want else None)(
            reader.shot()), f"the grid to move to row {want}")
        save(session, args.shots, "typeahead.png")

        # Enter runs the search: search.html is written and shown.
        page = os.path.join(reader.output, "search.html")
        session.xdotool("key", "Return")
        session.wait_for(lambda: os.path.exists(page), "search.html to be written")
        with open(page, "rb") as f:
            text = f.read()
        if not text.startswith(b"<head><title>Resultado da Busca</title>") or b"<h1>Resultado da Busca</h1>" not in text:
            raise E2EError("search.html does not hold a result page")
        if b"<p><li><a href=" not in text:
            raise E2EError(f"the search for {typed!r} found nothing")
        results = reader.wait_view_change(moved, True, "the result page to show")
        save(session, args.shots, "results.png")

        # Click the first result link (just above its underline).
        vx, vy, vw, vh = reader.view_rect(True)
        links = link_underlines(results, vx, vy, vw, vh)
        if not links:
            raise E2EError("no link is visible on the result page")
        session.click(links[0][0] + 4, links[0][1] - 4)
        article = reader.wait_view_change(results, True, "the article to open")
        save(session, args.shots, "article.png")

        # Back shows the result page again, forward the article.
        reader.bottom_button(BITBTN5_X)
        reader.wait_view_equal(results, True, "back to the result page")
        reader.bottom_button(BITBTN6_X)
        reader.wait_view_equal(article, True, "forward to the article")

        # The banner's click area goes home; the home page's first link is a web link, handed to
        # the desktop's browser (here the stand-in, which records it).
        reader.click(*BANNER_CLICK)
        back_home = reader.wait_view_change(article, True, "the home page")
        links = link_underlines(back_home, vx, vy, vw, vh)
        if not links:
            raise E2EError("no link is visible on the home page")
        session.click(links[0][0] + 4, links[0][1] - 4)
        session.wait_for(lambda: os.path.exists(record) and open(record).read().strip(), "the stand-in browser")
        with open(record) as f:
            address = f.read().strip()
        if not address.startswith("http"):
            raise E2EError(f"the browser was given {address!r}")
        save(session, args.shots, "weblink.png")
        _ = home
        reader.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--case", choices=["startup", "user"], required=True)
    parser.add_argument("--typed", default="mar")
    parser.add_argument("--shots")
    args = parser.parse_args()
    global LINK_COLOUR
    LINK_COLOUR = read_link_colour(args.sample)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    {"startup": case_startup, "user": case_user}[args.case](args)
    print(f"ok ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    try:
        main()
    except E2EError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        sys.exit(1)
