#!/usr/bin/env python3
"""End-to-end runs of the real Quarvelo executable in a private X server, driven as a user would.

  e2e_quarvelo.py --exe build/quarvelo/quarvelo --sample samples/quarvelo/output --closer x_close_window \
                  --print-pages print_pages --case startup|user|copy|print [--shots DIR]

Each run copies the executable and the sample collection into a temporary folder, so the
collection the build made is never written to (the search writes "search.html" beside the lists).
"""

import argparse
import os
import re
import unicodedata
import shutil
import socket
import stat
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import E2EError, XSession, run  # noqa: E402
import private_cups  # noqa: E402

# The first edition's layout, in the main window's client coordinates.
TOP_H = 89            # banner panel
BOTTOM_H = 35         # bottom bar
BUTTON_Y = 5 + 27 // 2
BITBTN3_X = 13 + 45   # show or hide the search panel
BITBTN1_X = 106 + 45  # copy
BITBTN2_X = 199 + 45  # print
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
    def __init__(self, session, exe, sample, closer, env=None, shots=None, prepare=None, name="reader",
                 starter=None, title="Quarvelo"):
        self.session = session
        self.title = title
        self.shots = shots
        self.closer = closer
        self.home = os.path.join(session.tmp, name)
        os.makedirs(self.home)
        self.exe = os.path.join(self.home, os.path.basename(exe))
        shutil.copy2(exe, self.exe)
        self.output = os.path.join(self.home, "output")
        shutil.copytree(sample, self.output)
        if prepare:
            prepare(self.output)
        self.process = session.start((starter or []) + [self.exe], env=env)
        self.window = session.wait_for(self.main_window, "the main window", timeout=60)
        session.wait_for(lambda: self.status_windows() == [], "the status window to close", timeout=30)
        session.wait_for(self.has_painted, "the main window to paint", timeout=30)
        self.x, self.y, self.w, self.h = session.geometry(self.window)

    def main_window(self):
        if self.process.poll() is not None:
            raise E2EError(f"the program exited early with {self.process.returncode}: "
                           f"{self.process.stderr.read().decode(errors='replace')}")
        for window in self.session.windows_named(f"^{self.title}$"):
            geometry = self.session.geometry(window)
            if geometry and geometry[2] >= 600:
                return window
        return None

    def status_windows(self):
        found = []
        for window in self.session.windows_named(f"^{self.title}$"):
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

# ---- Copy, export and print -------------------------------------------------------------------

COPY_OK = (184 + 10, 84 + 9)  # "OK" in the copy dialog's client area


def crlf_lines(data):
    """The bytes cut into lines at CR LF, lone CR or lone LF, each ended with CR LF."""
    lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return b"".join(line + b"\r\n" for line in lines)


def message_box(reader):
    """A program message box: a small window with the application title."""
    boxes = reader.status_windows()
    return boxes[0] if boxes else None


def dismiss_message(session, reader, what):
    box = session.wait_for(lambda: message_box(reader), what)
    session.xdotool("key", "Return")
    session.wait_for(lambda: message_box(reader) is None, f"{what} to close")
    return box


def open_copy_dialog(session, reader, item):
    """"Copiar", then the item chosen with the keyboard, as a user would."""
    reader.bottom_button(BITBTN1_X)
    dialog = session.wait_for(lambda: session.windows_named("^Copiar para\\.\\.\\.$"), "the copy dialog")[0]
    x, y, w, h = session.geometry(dialog)
    if (w, h) != (227, 106):
        raise E2EError(f"the copy dialog is {w}x{h}")
    session.xdotool("key", "Up" if item == 0 else "Down")
    return dialog, (x, y)


def click_ok(session, origin):
    session.click(origin[0] + COPY_OK[0], origin[1] + COPY_OK[1])


def export_through_save_dialog(session, reader, text_type, target):
    dialog, origin = open_copy_dialog(session, reader, 1)
    click_ok(session, origin)
    session.wait_for(lambda: session.windows_named("^Salvar como$"), "the save dialog")
    if text_type:
        # From the file name to the file type, "Arquivo Texto", and back.
        session.xdotool("key", "Tab", "Down", "shift+Tab")
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "20", target)
    session.xdotool("key", "Return")
    session.wait_for(lambda: not session.windows_named("^Salvar como$"), "the save dialog to close")
    session.wait_for(lambda: not session.windows_named("^Copiar para"), "the copy dialog to close")
    session.wait_for(lambda: os.path.exists(target), f"{target} to be written")


def clipboard(session, target):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-target", target], env=session.env,
                          capture_output=True, timeout=20, check=True).stdout


def case_copy(args):
    home_lf = {}

    def lone_lf_home(output):
        # The home page with lone LF breaks and no break after its last line.
        path = os.path.join(output, "principal.htm")
        with open(path, "rb") as f:
            data = f.read().replace(b"\r\n", b"\n").rstrip(b"\n")
        with open(path, "wb") as f:
            f.write(data)
        home_lf["bytes"] = data

    with XSession() as session:
        reader = Reader(session, args.exe, args.sample, args.closer, shots=args.shots, prepare=lone_lf_home)

        # To the clipboard: nothing is selected, so the whole page goes.
        _, origin = open_copy_dialog(session, reader, 0)
        click_ok(session, origin)
        dismiss_message(session, reader, "the message that the text was copied")
        # Bytes as they come: a text-mode read would turn CR LF into LF.
        text = clipboard(session, "UTF8_STRING").decode("utf-8")
        if not text.startswith("Bem-vindo ao Quarvelo\r\n"):
            raise E2EError(f"the clipboard holds {text[:80]!r}")
        if "\n" in text.replace("\r\n", ""):
            raise E2EError("the clipboard has line breaks other than CR LF")

        # As HTML, with the target's full path typed: the page's file with CR LF lines.
        html_target = os.path.join(session.tmp, "exportado.html")
        export_through_save_dialog(session, reader, False, html_target)
        with open(html_target, "rb") as f:
            exported = f.read()
        if exported != crlf_lines(home_lf["bytes"]):
            raise E2EError("the HTML export is not the page's file with CR LF lines")

        # As text, the type chosen in the dialog: the clipboard's text in Windows-1252, CR LF lines.
        text_target = os.path.join(session.tmp, "exportado.txt")
        export_through_save_dialog(session, reader, True, text_target)
        with open(text_target, "rb") as f:
            exported = f.read()
        if exported != crlf_lines(text.encode("cp1252")):
            raise E2EError(f"the text export differs from the copied text: {exported[:80]!r}")

        # Ctrl+A and Ctrl+C in the view: the menu's select-all and copy, the same plain text.
        reader.click(reader.w - 40, reader.h // 2)
        session.xdotool("key", "ctrl+a", "ctrl+c")
        targets = session.wait_for(lambda: clipboard(session, "TARGETS").decode().split(), "the clipboard's formats")
        if [t for t in targets if "/" in t] != ["text/plain"]:
            raise E2EError(f"Ctrl+C put {targets} on the clipboard")
        if clipboard(session, "UTF8_STRING").decode("utf-8") != text:
            raise E2EError("Ctrl+C copied another text than the copy command")
        save(session, args.shots, "after-exports.png")
        reader.close()


def long_home(output):
    """A home page of several sheets, with words to find on its first and last sheet."""
    paragraphs = "".join(f"<p>Paragrafo {i}: texto corrido para encher a folha impressa, linha apos linha.</p>\r\n"
                         for i in range(1, 401))
    page = ("<html><body>\r\n<h1>Primeiras palavras do documento</h1>\r\n" + paragraphs
            + "<p>Ultimas palavras do documento</p>\r\n</body></html>\r\n")
    with open(os.path.join(output, "principal.htm"), "wb") as f:
        f.write(page.encode("cp1252"))


def very_long_home(output):
    """A home page of 100,000 short lines: about 2,800 A4 sheets."""
    page = "<html><body>\r\n" + "".join(f"<p>L{i}</p>\r\n" for i in range(1, 100001)) + "</body></html>\r\n"
    with open(os.path.join(output, "principal.htm"), "wb") as f:
        f.write(page.encode("cp1252"))


def sheet_image(path, page, tmp, dpi=72, block=6):
    """A sheet rendered grey and averaged over blocks of block x block pixels, so that how the
    glyphs were drawn does not count, only where the ink lies: (columns, rows, values)."""
    stem = os.path.join(tmp, f"sheet-{os.path.basename(path)}-{page}")
    run(["pdftoppm", "-q", "-f", str(page), "-l", str(page), "-r", str(dpi), "-gray", "-singlefile", path, stem],
        timeout=60)
    with open(stem + ".pgm", "rb") as f:
        data = f.read()
    header = data.split(b"\n", 3)  # P5, width height, 255, pixels
    width, height = (int(v) for v in header[1].split())
    pixels = header[3]
    cols, rows = width // block, height // block
    values = []
    for r in range(rows):
        for c in range(cols):
            total = 0
            for y in range(r * block, (r + 1) * block):
                row = y * width + c * block
                total += sum(pixels[row:row + block])
            values.append(total // (block * block))
    return cols, rows, values


def sheet_difference(a, b):
    """(mean difference, mean ink of the first), or None when the sheets differ in size."""
    if a[:2] != b[:2]:
        return None
    diff = sum(abs(x - y) for x, y in zip(a[2], b[2])) / max(1, len(a[2]))
    ink = sum(255 - x for x in a[2]) / max(1, len(a[2]))
    return diff, ink


def same_sheet(a, b):
    """The same text at the same places, whatever the fonts became on the way."""
    measured = sheet_difference(a, b)
    return measured is not None and measured[1] > 1 and measured[0] < measured[1] / 4


class SilentServer:
    """A socket that takes every connection and never answers: a hung print service."""

    def __init__(self, path):
        self.path = path
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(16)
        self.held = []
        self.thread = threading.Thread(target=self._hold, daemon=True)
        self.thread.start()

    def _hold(self):
        while True:
            try:
                self.held.append(self.listener.accept()[0])
            except OSError:
                return

    def close(self):
        self.listener.close()
        for connection in self.held:
            connection.close()


# Where the dialog's page range controls were, from its top-left corner with its options shown:
# the "Pages from" choice, then its first and last page.
OLD_RANGE_CHOICE = (37, 214)
OLD_RANGE_FIELDS = ((153, 214), (237, 214))


def try_to_pick_a_range(session, dialog):
    """Shows the dialog's options and picks pages 2 to 3 where a page range would be offered."""
    session.xdotool("key", "alt+o")
    time.sleep(0.5)
    x, y, _, _ = session.geometry(dialog)
    session.click(x + OLD_RANGE_CHOICE[0], y + OLD_RANGE_CHOICE[1])
    for (dx, dy), page in zip(OLD_RANGE_FIELDS, ("2", "3")):
        session.click(x + dx, y + dy)
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", page)
    time.sleep(0.3)


def case_print(args):
    # With nothing listening where the print system is looked for, and with a print server that
    # takes the connection and never answers: the error box within seconds, no dialog, and the
    # program goes on.
    for name, silent in (("nobody-listens", False), ("never-answers", True)):
        with XSession() as session:
            path = os.path.join(session.tmp, f"{name}.sock")
            server = SilentServer(path) if silent else None
            try:
                env = dict(session.env, CUPS_SERVER=path)
                reader = Reader(session, args.exe, args.sample, args.closer, env=env, shots=args.shots)
                reader.bottom_button(BITBTN2_X)
                session.wait_for(lambda: message_box(reader), f'the "Printer not available." box ({name})',
                                 timeout=20)
                save(session, args.shots, f"no-printer-{name}.png")
                if session.windows_named("^Imprimir$"):
                    raise E2EError("a print dialog was shown without a printer")
                dismiss_message(session, reader, "the error box")
                time.sleep(0.5)
                if session.windows_named("^Imprimir$"):
                    raise E2EError("a print dialog was shown after the error box")
                reader.close()
            finally:
                if server:
                    server.close()

    reason = private_cups.missing_reason()
    if reason:
        print(f"SKIPPED: the no-printer case passed; the real-queue print needs a private CUPS server: {reason}")
        sys.exit(SKIPPED)
    with XSession() as session, private_cups.PrivateCups() as cups:
        env = dict(session.env, CUPS_SERVER=cups.socket)
        reader = Reader(session, args.exe, args.sample, args.closer, env=env, shots=args.shots, prepare=long_home)
        count_env = dict(os.environ, CUPS_SERVER=cups.socket)
        reference = os.path.join(session.tmp, "reference.pdf")
        expected = int(run([args.print_pages, reader.exe, os.path.join(reader.output, "principal.htm"), reference],
                           env=count_env, timeout=60).strip())
        if expected < 2:
            raise E2EError(f"the long page counts {expected} sheet(s)")

        # The user tries to print pages 2 to 3 only: the dialog offers no range, and the whole
        # document comes out.
        before = cups.pdfs()
        reader.bottom_button(BITBTN2_X)
        dialog = session.wait_for(lambda: session.windows_named("^Imprimir$"), "the print dialog")[0]
        save(session, args.shots, "print-dialog.png")
        try_to_pick_a_range(session, dialog)
        save(session, args.shots, "print-dialog-options.png")
        session.xdotool("key", "Return")
        session.wait_for(lambda: not session.windows_named("^Imprimir$"), "the print dialog to close")
        pdf = cups.wait_for_pdf(before)
        try:
            info = run(["pdfinfo", pdf], timeout=30)
            pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
            if pages != expected:
                raise E2EError(f"the queue printed {pages} sheets, the count was {expected}")
            # cups-pdf's PostScript road turns the fonts into pictures, so the words are compared as
            # they look: the first and the last sheet against the same sheets laid out directly.
            for sheet, what in ((1, "first"), (pages, "last")):
                measured = sheet_difference(sheet_image(pdf, sheet, session.tmp),
                                            sheet_image(reference, sheet, session.tmp))
                if measured is None or measured[1] <= 1 or measured[0] >= measured[1] / 4:
                    raise E2EError(f"the {what} sheet does not show the page's {what} words "
                                   f"(difference, ink: {measured})")
            if same_sheet(sheet_image(pdf, pages, session.tmp), sheet_image(reference, 1, session.tmp)):
                raise E2EError("the first and the last sheet cannot be told apart")
        finally:
            os.remove(pdf)

        # A job the print system refuses: the error box, with the program's title.
        reader.bottom_button(BITBTN2_X)
        session.wait_for(lambda: session.windows_named("^Imprimir$"), "the print dialog")
        run(["cupsreject", private_cups.QUEUE], env=count_env)
        before = cups.pdfs()
        session.xdotool("key", "Return")
        session.wait_for(lambda: message_box(reader), "the error box of a refused job", timeout=60)
        save(session, args.shots, "print-refused.png")
        dismiss_message(session, reader, "the error box of a refused job")
        if cups.pdfs() != before:
            raise E2EError("a refused job wrote a file")
        run(["cupsaccept", private_cups.QUEUE], env=count_env)
        reader.close()

        # A page longer than the text layout reaches at the printer's resolution (about 2,760
        # A4 sheets) comes out whole, as many sheets as counted.
        reader = Reader(session, args.exe, args.sample, args.closer, env=env, shots=args.shots,
                        prepare=very_long_home, name="long-reader")
        expected = int(run([args.print_pages, reader.exe, os.path.join(reader.output, "principal.htm")],
                           env=count_env, timeout=120).strip())
        if expected <= 2763:
            raise E2EError(f"the very long page counts only {expected} sheets")
        before = cups.pdfs()
        reader.bottom_button(BITBTN2_X)
        session.wait_for(lambda: session.windows_named("^Imprimir$"), "the print dialog", timeout=120)
        session.xdotool("key", "Return")
        pdf = cups.wait_for_pdf(before, timeout=240)
        try:
            info = run(["pdfinfo", pdf], timeout=30)
            pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
            if pages != expected:
                raise E2EError(f"the queue printed {pages} sheets of the very long page, the count was {expected}")
        finally:
            os.remove(pdf)
        reader.close()


SKIPPED = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--print-pages", help="the helper that counts a page's sheets (print case)")
    parser.add_argument("--case", choices=["startup", "user", "copy", "print"], required=True)
    parser.add_argument("--typed", default="mar")
    parser.add_argument("--shots")
    args = parser.parse_args()
    global LINK_COLOUR
    LINK_COLOUR = read_link_colour(args.sample)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    {"startup": case_startup, "user": case_user, "copy": case_copy, "print": case_print}[args.case](args)
    print(f"ok ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    try:
        main()
    except E2EError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        sys.exit(1)
