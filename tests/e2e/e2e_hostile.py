#!/usr/bin/env python3
"""Hostile collections against the real executable, under Xvfb: one row per case, each a collection
fixture, an action and the outcome expected. The timeouts are generous: they only tell a program
that hangs from one that answers.

  e2e_hostile.py --exe build/quarvelo/quarvelo --sample samples/quarvelo/output --closer x_close_window \
                 [--title Quarvelo] [--layout quarvelo|brindamor] [--case NAME ...]

Another edition runs the same table with its own --exe, --sample, --title and --layout (the places
of the search panel's controls in its window; see LAYOUTS).
"""

import os
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_quarvelo as q  # noqa: E402
from xsession import E2EError, XSession, run_table, table_arguments  # noqa: E402

# Where the actions click, in the main window's client coordinates.
LAYOUTS = {
    "quarvelo": {
        "show_panel": lambda r: r.bottom_button(q.BITBTN3_X),
        "view_rect": lambda r: r.view_rect(False),
        "query_box": q.EDIT_SEARCH,
        "ok": (159 + 8, q.TOP_H + 28 + 8),
        "copy": lambda r: r.bottom_button(q.BITBTN1_X),
    },
    # The second edition's search panel is always shown, under the banner and the command bar.
    "brindamor": {
        "show_panel": lambda r: None,
        # Beside the panel and its splitter, under the bar, over the strip of triangles.
        "view_rect": lambda r: (r.x + 185, r.y + 85 + 26 + 2, r.w - 187, r.h - 85 - 26 - 18 - 4),
        "query_box": (8 + 60, 85 + 26 + 34 + 10),
        "ok": (153 + 8, 85 + 26 + 35 + 8),
        # "Copiar", the second label of the command bar.
        "copy": lambda r: r.click(1 + 128 + 64, 85 + 13),
    },
}

MEMORY_LIMIT_MB = 1500  # far above what any page under the view's limit takes
FILE_SIZE_LIMIT = 64 * 1024  # the rows that write past a file-size limit run under this one
SAVE_DIALOG = "^(Save As|Salvar como)$"


# ---- collection fixtures -----------------------------------------------------------------------

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def home_page(html):
    def prepare(output):
        write(os.path.join(output, "principal.htm"), html)
    return prepare


def nested(open_tags, close_tags, depth):
    return (b"<p>Topo</p>" + open_tags * depth + b"Fundo" + close_tags * depth + b"<p>Fim</p>")


def home_with_pipe_picture(form):
    def prepare(output):
        pipe = os.path.join(output, "pipe.png")
        os.mkfifo(pipe)
        write(os.path.join(output, "principal.htm"),
              b"<p>Topo</p><img src=\"" + form(pipe).encode() + b"\"><p>Fim</p>")
    return prepare


def huge_home(output):
    # A sparse gigabyte: no disk is used, but a read of it would take one.
    with open(os.path.join(output, "principal.htm"), "wb") as f:
        f.truncate(1 << 30)


def one_article(name, page_path=b"a\\pagina.htm", twin=b"MAR E TERRA", page=b"<p>Artigo</p>"):
    def prepare(output):
        # Every index list of the edition is replaced (removed first, never written through);
        # the field lists (category or type, and the second edition's dates and regions) are empty.
        lines = {"lista_nome.txt": name, "filemd5.txt": page_path}
        for list_name in ("lista_nome.txt", "filemd5.txt", "lista_atuacao.txt", "lista_data.txt", "lista_regiao.txt"):
            path = os.path.join(output, list_name)
            if os.path.exists(path):
                os.remove(path)
                write(path, lines.get(list_name, b"") + b"\r\n")
        dados = os.path.join(output, "dados", *page_path.decode("cp1252").split("\\"))
        if twin is not None:
            write(dados + ".txt", twin)
        write(dados, page)
    return prepare


def huge_twins(output):
    """Every twin a link to a sparse file: the first to one of 3 GB, the others to one of a
    terabyte, each a short text and then zeros (the text of a twin ends at its first NUL)."""
    twins = sorted(os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(output, "dados"))
                   for name in names if name.endswith(".txt"))
    targets = []
    for size, name in ((3 << 30, "huge-3gb.txt"), (1 << 40, "huge-1tb.txt")):
        target = os.path.join(os.path.dirname(output), name)
        with open(target, "wb") as f:
            f.write(b"UM TEXTO GRANDE DE MAR E TERRA\r\n")
            f.truncate(size)
        targets.append(target)
    for i, twin in enumerate(twins):
        os.remove(twin)
        os.symlink(targets[min(i, 1)], twin)


def every_twin_matched(reader):
    twins = sum(name.endswith(".txt") for _, _, names in os.walk(os.path.join(reader.output, "dados"))
                for name in names)

    def matched():
        try:
            with open(os.path.join(reader.output, "search.html"), "rb") as f:
                return f.read().count(b"DE <b>MAR</b> E TERRA") == twins
        except FileNotFoundError:
            return False
    reader.session.wait_for(matched, f"a result page with the excerpts of all {twins} twins")


def locked_output(target_kind):
    """The output folder closed to new files, with search.html a link out of it or a pipe."""
    def prepare(output):
        page = os.path.join(output, "search.html")
        if target_kind == "link":
            outside = os.path.join(os.path.dirname(output), "outside.txt")
            write(outside, b"outside")
            os.chmod(outside, 0o666)
            os.symlink(outside, page)
        else:
            os.mkfifo(page)
            os.chmod(page, 0o666)
        os.chmod(output, 0o555)
    return prepare


def old_file(name, then=None):
    """A file of the user's beside the output folder (or in it, for "output/..."), holding
    b"ANTIGO\r\n", which a failed write must leave whole."""
    def prepare(output):
        if then:
            then(output)
        write(os.path.join(os.path.dirname(output), name), b"ANTIGO\r\n")
    return prepare


def export_targets(output):
    """Beside the output folder: a link to a file in another folder, a second name of a file
    there, and a pipe."""
    home = os.path.dirname(output)
    write(os.path.join(home, "elsewhere", "real.html"), b"ANTIGO\r\n")
    os.symlink(os.path.join("elsewhere", "real.html"), os.path.join(home, "link.html"))
    write(os.path.join(home, "elsewhere", "first.html"), b"ANTIGO\r\n")
    os.link(os.path.join(home, "elsewhere", "first.html"), os.path.join(home, "second.html"))
    os.mkfifo(os.path.join(home, "pipe.html"))


def home_with_pipe_style_sheet(output):
    pipe = os.path.join(output, "pipe.css")
    os.mkfifo(pipe)
    write(os.path.join(output, "principal.htm"),
          b"<head><link rel=\"stylesheet\" href=\"" + pipe.encode() + b"\" /></head><p>Topo</p><p>Fim</p>")


def link_home(address):
    def prepare(output):
        write(os.path.join(output, "principal.htm"),
              b"<head><link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\" /></head>"
              b"<p><a href=\"" + address + b"\">ABRIR ABRIR ABRIR ABRIR</a></p>")
    return prepare


# ---- actions -----------------------------------------------------------------------------------

def search(session, reader, layout, text, with_ok=False):
    layout["show_panel"](reader)
    time.sleep(0.5)
    reader.click(*layout["query_box"])
    session.xdotool("type", "--delay", "30", text)
    if with_ok:
        reader.click(*layout["ok"])
    else:
        session.xdotool("key", "Return")


def export_html(target):
    """"Copiar", "Exportar" and OK, then the target typed into the save dialog."""
    def action(session, reader, layout):
        layout["copy"](reader)
        dialog = session.wait_for(lambda: session.windows_named("^Copiar para\\.\\.\\.$"), "the copy dialog")[0]
        x, y, _, _ = session.geometry(dialog)
        session.xdotool("key", "Down")
        q.click_ok(session, (x, y))
        session.wait_for(lambda: session.windows_named(SAVE_DIALOG), "the save dialog")
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", "--delay", "20", os.path.join(reader.home, target))
        session.xdotool("key", "Return")
        session.wait_for(lambda: not session.windows_named(SAVE_DIALOG), "the save dialog to close")
    return action


def click_first_link(session, reader, layout):
    vx, vy, vw, vh = layout["view_rect"](reader)
    links = session.wait_for(lambda: q.link_underlines(reader.shot(), vx, vy, vw, vh), "a link on the page")
    session.click(links[0][0] + 4, links[0][1] - 4)


# ---- expected outcomes ---------------------------------------------------------------------------

def rss_mb(process):
    with open(f"/proc/{process.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) // 1024
    return 0


def memory_is_sane(reader):
    """Checked after every row; that the program still answers shows when it is closed."""
    if rss_mb(reader.process) > MEMORY_LIMIT_MB:
        raise E2EError(f"the program takes {rss_mb(reader.process)} MB")


def expect_box(session, reader, what):
    def box_or_end():
        if reader.process.poll() is not None:
            raise E2EError(f"the program ended ({reader.process.returncode}) before {what}")
        return q.message_box(reader)
    session.wait_for(box_or_end, what)
    q.dismiss_message(session, reader, what)


# ---- the table -----------------------------------------------------------------------------------

def case(name, prepare, action=None, check=None, ordinary_user=False, file_size_limit=None):
    """A row: the fixture made in the copied output folder, what is done once the main window
    shows, and a check of the outcome; optionally run under a file-size limit (RLIMIT_FSIZE).
    Every row also expects the program to stay within its memory, hand nothing to the desktop
    unless the check says so, and close when asked."""
    return {"name": name, "prepare": prepare, "action": action, "check": check, "ordinary_user": ordinary_user,
            "file_size_limit": file_size_limit}


def result_page_written_whole(reader):
    with open(os.path.join(reader.output, "search.html"), "rb") as f:
        page = f.read()
    if not page.startswith(b"<head><title>Resultado da Busca</title>") or len(page) <= 4 << 20:
        raise E2EError(f"the result page was not written whole ({len(page)} bytes)")


def handed_to_the_desktop(address):
    def check(reader):
        reader.session.wait_for(lambda: os.path.exists(reader.record) and open(reader.record).read().strip(),
                                "the stand-in browser")
        if open(reader.record).read().strip() != address:
            raise E2EError(f"the desktop was handed {open(reader.record).read().strip()!r}")
        open(reader.record, "w").close()
    return check


def outside_unchanged(reader):
    with open(os.path.join(reader.home, "outside.txt"), "rb") as f:
        if f.read() != b"outside":
            raise E2EError("the search wrote through the link into a file outside the output folder")


def old_file_whole(name):
    """The file a failed write was to replace is whole, and no temporary is left beside it."""
    def check(reader):
        path = os.path.join(reader.home, name)
        with open(path, "rb") as f:
            if f.read() != b"ANTIGO\r\n":
                raise E2EError(f"{name} was not left whole")
        left = [n for n in os.listdir(os.path.dirname(path)) if n.startswith(".writing-")]
        if left:
            raise E2EError(f"temporaries left beside {name}: {left}")
    return check


def holds_the_export(reader, *names):
    with open(os.path.join(reader.output, "principal.htm"), "rb") as f:
        page = q.crlf_lines(f.read())
    for name in names:
        with open(os.path.join(reader.home, name), "rb") as f:
            if f.read() != page:
                raise E2EError(f"{name} does not hold the export")


def written_through_the_link(reader):
    if not os.path.islink(os.path.join(reader.home, "link.html")):
        raise E2EError("the export replaced the link")
    holds_the_export(reader, "elsewhere/real.html")


def written_under_both_names(reader):
    holds_the_export(reader, "second.html", "elsewhere/first.html")


def pipe_left_alone(reader):
    if not stat.S_ISFIFO(os.lstat(os.path.join(reader.home, "pipe.html")).st_mode):
        raise E2EError("the pipe was replaced")


CASES = [
    case("deepTables", home_page(nested(b"<table><tr><td>", b"</td></tr></table>", 3000))),
    case("deepSpans", home_page(nested(b"<span><b><i>", b"</i></b></span>", 10000))),
    case("deepLists", home_page(nested(b"<ul><li>", b"</li></ul>", 10000))),
    case("deepDivsFontsQuotes", home_page(nested(b"<div><font size=2><blockquote>", b"", 10000))),
    case("overlongWord", home_page(b"<p>" + b"x" * 1000000 + b"</p>")),
    case("gigabyteHomePage", huge_home),
    case("pictureAbsolutePipe", home_with_pipe_picture(lambda p: p)),
    case("pictureFileUrlPipe", home_with_pipe_picture(lambda p: "file://" + p)),
    case("pictureDevice", home_page(b"<p>x</p><img src=\"/dev/zero\"><img src=\"/dev/stdin\"><p>y</p>")),
    case("styleSheetPipe", home_with_pipe_style_sheet),
    case("hugeNameInTheGrid", one_article(b"N" * 20000000),
         action=lambda s, r, l: l["show_panel"](r)),
    case("markupInAnErrorMessage", one_article(b"Nome", page_path=b"<img src=\"/dev/zero\">", twin=None),
         action=lambda s, r, l: (search(s, r, l, "nome", with_ok=True), expect_box(s, r, "the error box"))),
    case("resultPageOverTheViewsLimit", one_article(b"MAR " * 2500000),
         action=lambda s, r, l: search(s, r, l, "mar"), check=result_page_written_whole),
    case("hugeTwins", huge_twins, action=lambda s, r, l: search(s, r, l, "mar"), check=every_twin_matched),
    case("resultPageLinkOutOfALockedFolder", locked_output("link"),
         action=lambda s, r, l: search(s, r, l, "mar"), check=outside_unchanged, ordinary_user=True),
    case("resultPagePipeInALockedFolder", locked_output("pipe"),
         action=lambda s, r, l: search(s, r, l, "mar"), ordinary_user=True),
    case("resultPagePastTheFileSizeLimit", old_file("output/search.html", one_article(b"MAR " * 50000)),
         action=lambda s, r, l: (search(s, r, l, "mar", with_ok=True), expect_box(s, r, "the cannot-create box")),
         check=old_file_whole("output/search.html"), file_size_limit=FILE_SIZE_LIMIT),
    case("exportPastTheFileSizeLimit", old_file("exportado.html", home_page(b"<p>Linha</p>\r\n" * 20000)),
         action=lambda s, r, l: (export_html("exportado.html")(s, r, l), expect_box(s, r, "the export error box")),
         check=old_file_whole("exportado.html"), file_size_limit=FILE_SIZE_LIMIT),
    case("exportThroughALink", export_targets, action=export_html("link.html"), check=written_through_the_link),
    case("exportOntoASecondName", export_targets, action=export_html("second.html"), check=written_under_both_names),
    case("exportOntoAPipe", export_targets,
         action=lambda s, r, l: (export_html("pipe.html")(s, r, l), expect_box(s, r, "the export error box")),
         check=pipe_left_alone),
    case("linkWithACustomScheme", link_home(b"x-reader-hostile://run?cmd=1"),
         action=lambda s, r, l: (click_first_link(s, r, l), expect_box(s, r, "the no-browser box"))),
    case("linkToALocalFile", link_home(b"file:///etc/passwd"),
         action=lambda s, r, l: (click_first_link(s, r, l), expect_box(s, r, "the no-browser box"))),
    case("linkToTheWeb", link_home(b"https://example.com/artigo"),
         action=lambda s, r, l: click_first_link(s, r, l), check=handed_to_the_desktop("https://example.com/artigo")),
]


def standin_for_every_scheme(session):
    """The stand-in browser of the user test, registered for a custom scheme as well."""
    env, record = q.standin_browser(session)
    mimeapps = os.path.join(env["XDG_CONFIG_HOME"], "mimeapps.list")
    with open(mimeapps, "a") as f:
        f.write("x-scheme-handler/x-reader-hostile=standin-browser.desktop\n")
    desktop = os.path.join(env["XDG_DATA_HOME"], "applications", "standin-browser.desktop")
    with open(desktop) as f:
        text = f.read().replace("x-scheme-handler/https;", "x-scheme-handler/https;x-scheme-handler/x-reader-hostile;")
    with open(desktop, "w") as f:
        f.write(text)
    return env, record


def run_case(args, row):
    with XSession() as session:
        env, record = standin_for_every_scheme(session)
        if row["ordinary_user"] and os.geteuid() == 0:
            # The permission cases mean nothing to root: run the reader as nobody.
            os.chmod(session.tmp, 0o777)
            env = dict(env)
            starter = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        else:
            starter = None
        if row["file_size_limit"]:
            starter = ["prlimit", f"--fsize={row['file_size_limit']}"] + (starter or [])

        def prepare(output):
            row["prepare"](output)
            if starter:
                for folder, dirs, files in os.walk(os.path.dirname(output)):
                    os.chmod(folder, os.stat(folder).st_mode | 0o755)
                os.chmod(os.path.dirname(output), 0o777)
                for folder in (session.tmp, os.path.join(session.tmp, "xdg-data"), os.path.join(session.tmp, "xdg-config")):
                    os.chmod(folder, 0o777)
                if row["name"].endswith("LockedFolder"):
                    os.chmod(output, 0o555)

        reader = q.Reader(session, args.exe, args.sample, args.closer, env=env, prepare=prepare,
                          name="reader", starter=starter, title=args.title)
        reader.record = record
        if row["action"]:
            row["action"](session, reader, LAYOUTS[args.layout])
            time.sleep(1.0)
        memory_is_sane(reader)
        if row["check"]:
            row["check"](reader)
        if os.path.exists(record) and open(record).read().strip():
            raise E2EError(f"the desktop was handed {open(record).read().strip()!r}")
        reader.close()


def main():
    args = table_arguments(LAYOUTS).parse_args()
    q.LINK_COLOUR = q.read_link_colour(args.sample)
    run_table((row["name"], lambda row=row: run_case(args, row)) for row in CASES
              if not args.case or row["name"] in args.case)


if __name__ == "__main__":
    main()
