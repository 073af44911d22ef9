#!/usr/bin/env python3
"""End-to-end run of the real Brindamor executable in a private X server, driven as a user would.

  e2e_brindamor.py --exe build/brindamor/brindamor --sample samples/brindamor/output [--shots DIR]

Start, type a name, Enter, the result page with its "Tipo:" and "Região:" lines, a result link,
"Créditos", back and forward with the triangles, and "Sair", after which the program exits with
status 0. The executable and the sample are copied into a temporary folder first, so the
collection the build made is never written to.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_quarvelo as common  # noqa: E402
from xsession import E2EError, XSession  # noqa: E402

# The second edition's layout, in the main window's client coordinates.
TOP_H = 85            # the banner
BAR_H = 26            # the command bar under it
BAR_Y = TOP_H + BAR_H // 2
LABEL_W = 128         # "Página Inicial", "Copiar", "Imprimir", "Créditos", from the bar's left edge + 1
CREDITOS_X = 1 + 3 * LABEL_W + LABEL_W // 2
SAIR_W = 88           # docked right
PANEL_W = 181 + 2     # search panel and splitter
NAV_H = 18            # the strip with the triangles under the view
EDIT_SEARCH = (8 + 60, TOP_H + BAR_H + 34 + 10)
GRID_LEFT, GRID_TOP, GRID_W, ROW_H = 6, TOP_H + BAR_H + 85, 169, 15


class Brindamor(common.Reader):
    def __init__(self, session, exe, sample, closer, shots=None):
        super().__init__(session, exe, sample, closer, shots=shots, title="Brindamor")

    def view_rect(self, panel_shown=True):
        # Inside the one-pixel frame the view draws while it has the focus.
        top = TOP_H + BAR_H
        return self.x + PANEL_W + 2, self.y + top + 2, self.w - PANEL_W - 4, self.h - top - NAV_H - 4

    def bar_label(self, x):
        self.click(x, BAR_Y)

    def sair(self):
        self.click(self.w - 1 - SAIR_W // 2, BAR_Y)

    def volta(self):
        self.click(PANEL_W + 2 + 20, self.h - NAV_H // 2)

    def vai(self):
        self.click(self.w - 20, self.h - NAV_H // 2)

    def grid_highlight_row(self, image):
        gx, gy = self.at(GRID_LEFT + 2, GRID_TOP + 2)
        rows = image.rows_matching(gx, gy, GRID_W - 24, self.h - GRID_TOP - 30, common.is_highlight)
        return None if not rows else (rows[0] - gy) // ROW_H

    def exit_code_after_sair(self):
        self.sair()
        try:
            return self.process.wait(timeout=20)
        except Exception as error:
            raise E2EError("the program did not exit after \"Sair\"") from error


def run_user(args):
    with XSession() as session:
        reader = Brindamor(session, args.exe, args.sample, args.closer, shots=args.shots)
        home = reader.shot()
        common.save(session, args.shots, "home.png")
        if home.distinct_colours(*reader.view_rect()) < 3:
            raise E2EError("the view shows no home page")
        if reader.grid_highlight_row(home) != 0:
            raise E2EError("the chronology grid does not start on its first row")

        # Type part of a name: the grid moves to the first name not less than it.
        names = common.read_keys(args.sample)
        want = common.expected_row(names, args.typed)
        if want == 0:
            raise E2EError(f"choose a typed text that moves the grid (got row 0 for {args.typed!r})")
        reader.click(*EDIT_SEARCH)
        session.xdotool("type", "--delay", "30", args.typed)
        moved = session.wait_for(lambda: (lambda s: s if reader.grid_highlight_row(s) == want else None)(
            reader.shot()), f"the grid to move to row {want}")

        # Enter runs the search: the result lines carry the type and the region.
        page = os.path.join(reader.output, "search.html")
        session.xdotool("key", "Return")
        session.wait_for(lambda: os.path.exists(page), "search.html to be written")
        reader.wait_view_change(moved, True, "the result page to show")
        # Focus the view (a click beside the heading) so that it keeps its focus frame from here on
        # and screenshots of the same page compare equal.
        vx, vy, vw, vh = reader.view_rect()
        session.click(vx + vw - 40, vy + 10)
        time.sleep(0.5)
        results = reader.shot()
        with open(page, "rb") as f:
            text = f.read()
        if b"<h1>Resultado da Busca</h1>" not in text or b"<p><li><a href=" not in text:
            raise E2EError(f"the search for {args.typed!r} found nothing")
        if b"<b>Tipo:</b> " not in text or b"<b>Regi\xe3o:</b> " not in text:
            raise E2EError("the result lines carry no \"Tipo:\" and \"Regi\u00e3o:\"")
        if b"Fazendo a busca" in text:
            raise E2EError("the busy text reached the result page")
        common.save(session, args.shots, "results.png")

        # A result link opens its article.
        # Underlines below the heading (whose letters share the links' colour).
        links = [link for link in common.link_underlines(results, vx, vy, vw, vh) if link[1] > vy + 40]
        if not links:
            raise E2EError("no link is visible on the result page")
        session.click(links[0][0] + 4, links[0][1] - 4)
        article = reader.wait_view_change(results, True, "the article to open")
        common.save(session, args.shots, "article.png")

        # "Créditos" opens the credits page.
        reader.bar_label(CREDITOS_X)
        credits = reader.wait_view_change(article, True, "the credits page")
        common.save(session, args.shots, "credits.png")

        # Back with the left triangle: the article again, then the result page; forward with the
        # right one: the article, then the credits.
        reader.volta()
        reader.wait_view_equal(article, True, "back to the article")
        reader.volta()
        reader.wait_view_equal(results, True, "back to the result page")
        reader.vai()
        reader.wait_view_equal(article, True, "forward to the article")
        reader.vai()
        reader.wait_view_equal(credits, True, "forward to the credits")

        code = reader.exit_code_after_sair()
        if code != 0:
            raise E2EError(f"the program exited with status {code} after \"Sair\"")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--typed", default="rev")
    parser.add_argument("--shots")
    args = parser.parse_args()
    common.LINK_COLOUR = common.read_link_colour(args.sample)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    run_user(args)
    print(f"ok ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    try:
        main()
    except E2EError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        sys.exit(1)
