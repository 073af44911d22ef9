#!/usr/bin/env python3
"""What a user meets every day, against the real executable under Xvfb: an install folder whose
name is not UTF-8, Qt's own dialogs in Portuguese, the first click in the grid after a message box
under a window manager, a pasted query of 100,000 characters, and the splitter dragged past the
window (second edition). One row per case; each edition runs the rows that concern it.

  e2e_everyday.py --exe build/quarvelo/quarvelo --sample samples/quarvelo/output --closer x_close_window \
                  [--title Quarvelo] [--layout quarvelo|brindamor] [--case NAME ...] [--shots DIR]
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_hostile as h  # noqa: E402
import e2e_quarvelo as q  # noqa: E402
from xsession import E2EError, XSession, run, run_table, table_arguments  # noqa: E402

# Beyond the hostile table's places: the grid's first row, the copy command and the splitter.
PLACES = {
    "quarvelo": {
        "row": lambda n: (q.GRID_LEFT + 30, q.GRID_TOP + n * q.ROW_H + 7),
        "copy": lambda r: r.bottom_button(q.BITBTN1_X),
        "splitter_x": None,
        "view_beside_panel": lambda r: r.view_rect(True),
    },
    "brindamor": {
        "row": lambda n: (6 + 30, 85 + 26 + 85 + n * 15 + 7),
        "copy": lambda r: r.click(128 + 64, 85 + 13),
        "splitter_x": 181,
        "view_beside_panel": h.LAYOUTS["brindamor"]["view_rect"],
    },
}

LATIN1_FOLDER = os.fsdecode(b"Enciclop\xe9dia")


def shot(session, args, name):
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
        session.screenshot(os.path.join(args.shots, name))


def view_changes(session, reader, layout, before, what):
    """The view beside the search panel changed (the grid's own highlight does not count)."""
    rect = PLACES[layout]["view_beside_panel"](reader)
    old = before.region(*rect)
    return session.wait_for(lambda: (lambda s: s if s.region(*rect) != old else None)(reader.shot()), what)


def two_articles(first_twin, second_twin):
    """Two articles, PRIMEIRO and SEGUNDO, with the given twins (the other lists empty)."""
    def prepare(output):
        h.one_article(b"PRIMEIRO", page_path=b"a\\1.htm", twin=first_twin, page=b"<p>Primeiro artigo</p>")(output)
        with open(os.path.join(output, "lista_nome.txt"), "wb") as f:
            f.write(b"PRIMEIRO\r\nSEGUNDO\r\n")
        with open(os.path.join(output, "filemd5.txt"), "wb") as f:
            f.write(b"a\\1.htm\r\na\\2.htm\r\n")
        h.write(os.path.join(output, "dados", "a", "2.htm"), b"<p>Segundo artigo</p>")
        if second_twin is not None:
            h.write(os.path.join(output, "dados", "a", "2.htm.txt"), second_twin)
    return prepare


# ---- the cases ---------------------------------------------------------------------------------

def case_latin1_folder(session, args):
    # The executable and its collection in a folder named in Latin-1: the home page shows, a grid
    # row opens its article and the search writes its page beside the lists.
    reader = q.Reader(session, args.exe, args.sample, args.closer, name=LATIN1_FOLDER, title=args.title)
    if q.message_box(reader) is not None:
        raise E2EError("a message box shows at start-up")
    if not os.path.isdir(os.path.join(reader.home, "output")):
        raise E2EError("the collection was not copied")
    home = reader.shot()
    layout = h.LAYOUTS[args.layout]
    vx, vy, vw, vh = layout["view_rect"](reader)
    if home.distinct_colours(vx, vy, vw, vh) < 3:
        raise E2EError("the home page does not show")
    h.search(session, reader, layout, "mar")  # shows the search panel first
    page = os.path.join(reader.output, "search.html")
    session.wait_for(lambda: os.path.exists(page), "search.html in the Latin-1 folder")
    results = view_changes(session, reader, args.layout, home, "the result page")
    reader.click(*PLACES[args.layout]["row"](1))
    view_changes(session, reader, args.layout, results, "the article of row 1")
    shot(session, args, "latin1-folder.png")
    reader.close()


def ocr_words(session, window, tmp):
    x, y, w, h_ = session.geometry(window)
    picture = os.path.join(tmp, "dialog.png")
    data = subprocess.run(["import", "-display", session.display, "-window", "root", "-crop", f"{w}x{h_}+{x}+{y}",
                           "-resize", "200%", "png:-"], capture_output=True, timeout=30, check=True).stdout
    with open(picture, "wb") as f:
        f.write(data)
    # One thread: with its default thread pool tesseract crawls on a machine busy with other tests.
    return run(["tesseract", picture, "-", "-l", "eng", "--psm", "11"], env=dict(session.env, OMP_THREAD_LIMIT="1"),
               timeout=180)


def case_dialogs_in_portuguese(session, args):
    # Under an English locale: the save dialog's title, labels and buttons are Portuguese.
    env = dict(session.env, LANG="en_US.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="en")
    reader = q.Reader(session, args.exe, args.sample, args.closer, env=env, title=args.title)
    PLACES[args.layout]["copy"](reader)
    dialog = session.wait_for(lambda: session.windows_named("^Copiar para\\.\\.\\.$"), "the copy dialog")[0]
    session.xdotool("key", "Down")
    dx, dy, _, _ = session.geometry(dialog)
    q.click_ok(session, (dx, dy))
    save = session.wait_for(lambda: session.windows_named("^Salvar como$"), "the save dialog, titled in Portuguese")[0]
    time.sleep(1.0)
    shot(session, args, "save-dialog.png")
    text = ocr_words(session, save, session.tmp)
    missing = [word for word in ("Procurar em", "Arquivos do tipo", "Cancelar") if word not in text]
    if missing:
        raise E2EError(f"the save dialog lacks {missing}: it reads {text!r}")
    session.xdotool("key", "Escape")
    session.wait_for(lambda: not session.windows_named("^Salvar como$"), "the save dialog to close")
    reader.close()


def case_first_click_after_a_box(session, args):
    # Under twm, right after an error box: one click on a row opens its article.
    wm = session.start(["twm"], env=session.env)
    time.sleep(1)
    if wm.poll() is not None:
        raise E2EError(f"twm exited with {wm.returncode}")
    reader = q.Reader(session, args.exe, args.sample, args.closer, prepare=two_articles(b"MAR", None),
                      title=args.title)
    # Framed by twm: the client's place on the screen, not in its frame.
    info = run(["xwininfo", "-id", str(reader.window)], env=session.env)
    reader.x, reader.y = (int(re.search(rf"Absolute upper-left {a}:\s+(-?\d+)", info).group(1)) for a in "XY")
    layout = h.LAYOUTS[args.layout]
    h.search(session, reader, layout, "mar", with_ok=True)  # SEGUNDO's twin is missing
    try:
        h.expect_box(session, reader, "the error box")
    finally:
        shot(session, args, "error-box.png")
    time.sleep(0.5)
    before = reader.shot()
    reader.click(*PLACES[args.layout]["row"](0))
    view_changes(session, reader, args.layout, before, "the article of the row clicked once")
    shot(session, args, "first-click.png")
    reader.close()


def case_pasted_query(session, args):
    # A query of 100,000 characters pasted with Ctrl+V: the search runs for all of it, so only
    # the article whose twin holds it whole is found.
    query = b"A" * 100000
    reader = q.Reader(session, args.exe, args.sample, args.closer,
                      prepare=two_articles(query, b"A" * 32767 + b" FIM"), title=args.title)
    layout = h.LAYOUTS[args.layout]
    clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"], stdin=subprocess.PIPE,
                            env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clip.stdin.write(query.lower())
    clip.stdin.close()
    time.sleep(0.3)
    layout["show_panel"](reader)
    time.sleep(0.5)
    reader.click(*layout["query_box"])
    session.xdotool("key", "ctrl+v")
    time.sleep(1.0)
    session.xdotool("key", "Return")
    page = os.path.join(reader.output, "search.html")
    session.wait_for(lambda: os.path.exists(page), "search.html")
    time.sleep(0.5)
    with open(page, "rb") as f:
        text = f.read()
    if b"PRIMEIRO" not in text or b"SEGUNDO" in text:
        raise E2EError("the search did not run for the whole pasted query")
    clip.wait(timeout=10)
    reader.close()


def case_splitter_bound(session, args):
    # Dragged far past the window's right edge, the splitter stops inside the window; dragged
    # back, the view shows again.
    reader = q.Reader(session, args.exe, args.sample, args.closer, title=args.title)
    x0 = PLACES[args.layout]["splitter_x"]
    y = 300
    start = reader.at(x0 + 1, y)
    session.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    session.xdotool("mousedown", "1")
    session.xdotool("mousemove", "--sync", str(reader.x + reader.w + 300), str(start[1]))
    session.xdotool("mousemove", "--sync", str(reader.x + reader.w + 400), str(start[1]))
    session.xdotool("mouseup", "1")
    time.sleep(0.5)
    image = reader.shot()
    shot(session, args, "splitter-far-right.png")
    # The white splitter line, 2 wide, just left of the view's last pixel column.
    white = [xx for xx in range(reader.x + reader.w - 8, reader.x + reader.w)
             if image.pixel(xx, reader.y + y) == (255, 255, 255)]
    if not white:
        raise E2EError("the splitter is not inside the window's right edge")
    grab = white[0]
    session.xdotool("mousemove", "--sync", str(grab), str(start[1]))
    session.xdotool("mousedown", "1")
    session.xdotool("mousemove", "--sync", str(grab - 300), str(start[1]))
    session.xdotool("mousemove", "--sync", str(reader.x + 400), str(start[1]))
    session.xdotool("mouseup", "1")
    time.sleep(0.5)
    back = reader.shot()
    shot(session, args, "splitter-back.png")
    if back.distinct_colours(reader.x + 420, reader.y + 120, reader.w - 440, reader.h - 160) < 3:
        raise E2EError("the view did not come back")
    reader.close()


CASES = {
    "latin1Folder": (case_latin1_folder, ("quarvelo", "brindamor")),
    "dialogsInPortuguese": (case_dialogs_in_portuguese, ("quarvelo", "brindamor")),
    "firstClickAfterABox": (case_first_click_after_a_box, ("quarvelo", "brindamor")),
    "pastedQuery": (case_pasted_query, ("quarvelo", "brindamor")),
    "splitterBound": (case_splitter_bound, ("brindamor",)),
}


def in_a_session(run_row, args):
    def run():
        with XSession() as session:
            run_row(session, args)
    return run


def main():
    parser = table_arguments(PLACES)
    parser.add_argument("--shots")
    args = parser.parse_args()
    for tool in ("twm", "xclip", "tesseract"):
        if shutil.which(tool) is None:
            raise E2EError(f"{tool} is not installed (scripts/install-deps.sh installs it)")
    run_table((name, in_a_session(run_row, args)) for name, (run_row, editions) in CASES.items()
              if args.layout in editions and (not args.case or name in args.case))


if __name__ == "__main__":
    main()
