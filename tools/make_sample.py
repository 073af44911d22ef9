#!/usr/bin/env python3
"""Builds the first edition's sample collection from the article sources.

    python3 tools/make_sample.py            # writes samples/quarvelo/output/

Sources: tools/sample_articles/*.txt, UTF-8, one article per file:

    nome: São Paulo
    categoria: Lugares            (may be left empty)
    ---
    <p>Body in simple HTML ...</p>

Inside a body:
    [[Nome]] or [[Nome|texto]]    link to another article by its page path, relative to the
                                  articles folder (the form the result page uses); the
                                  reader opens such a link itself
    {{img:arquivo|descrição}}     a picture from dados/img, as its own paragraph
    <a href="..\\..\\img\\x.png">    plain HTML: a link the view follows from this page's own
                                  folder; it opens only a page (.htm, .html) or a picture, so an
                                  article page, which has no extension, is never linked this way

Output (Windows-1252, CR LF after every line):
    lista_nome.txt, filemd5.txt, lista_atuacao.txt   line-aligned index lists, names ascending
    principal.htm, main.css                          home page and style sheet
    dados/<h0>/<h1h2>/<md5>                          the article page (md5 of the name)
    dados/<h0>/<h1h2>/<md5>.txt                      its text twin, in search-key form
The pictures in dados/img are drawn by tools/artwork (draw_artwork) and are left alone here.
"""

import hashlib
import html
import html.parser
import os
import re
import shutil
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "tools", "sample_articles")
OUTPUT = os.path.join(ROOT, "samples", "quarvelo", "output")
CRLF = "\r\n"

# ---------------------------------------------------------------- search keys (bytes)


def _remove_acentos_table():
    table = list(range(256))
    ranges = [
        (0xE0, 0xE4, "a"), (0xC0, 0xC4, "A"), (0xE7, 0xE7, "c"), (0xC7, 0xC7, "C"),
        (0xE8, 0xEB, "e"), (0xC8, 0xCB, "E"), (0xEC, 0xEF, "i"), (0xCC, 0xCF, "I"),
        (0xF1, 0xF1, "n"), (0xD1, 0xD1, "N"), (0xF2, 0xF6, "o"), (0xD2, 0xD6, "O"),
        (0xF9, 0xFC, "u"), (0xD9, 0xDC, "U"), (0xFD, 0xFD, "y"), (0xFF, 0xFF, "y"),
        (0xDD, 0xDD, "Y"), (0x9F, 0x9F, "Y"),
    ]
    for first, last, plain in ranges:
        for b in range(first, last + 1):
            table[b] = ord(plain)
    return bytes(table)


def _upper_case_1252_table():
    table = list(range(256))
    for b in range(0x61, 0x7B):
        table[b] = b - 0x20
    table[0x9A], table[0x9C], table[0x9E], table[0xFF] = 0x8A, 0x8C, 0x8E, 0x9F
    for b in range(0xE0, 0xFF):
        if b != 0xF7:
            table[b] = b - 0x20
    return bytes(table)


REMOVE_ACENTOS = _remove_acentos_table()
UPPER_CASE_1252 = _upper_case_1252_table()


def make_search_key(data: bytes) -> bytes:
    """b"S\\xe3o Jo\\xe3o" -> b"SAO JOAO" (accents off, then upper-cased, byte by byte)."""
    return data.translate(REMOVE_ACENTOS).translate(UPPER_CASE_1252)


# ---------------------------------------------------------------- order of the names


def primary_key(name: str) -> str:
    """The order of the root collation at its first level for the texts used here: letters
    without accents and case; blanks before hyphens before digits before letters."""
    plain = "".join(c for c in unicodedata.normalize("NFD", name) if not unicodedata.combining(c))
    out = []
    for c in plain.lower():
        if c == " ":
            out.append("\x01")
        elif c == "-":
            out.append("\x02")
        elif c == "'":
            out.append("\x03")
        elif c.isalnum():
            out.append(c)
        else:
            raise SystemExit(f"unexpected character {c!r} in the name {name!r}")
    return "".join(out)


# ---------------------------------------------------------------- articles


class Article:
    def __init__(self, source, name, category, body):
        self.source = source
        self.name = name
        self.category = category
        self.body = body
        self.md5 = hashlib.md5(name.encode("cp1252")).hexdigest()

    @property
    def page_path(self):  # relative to the articles folder, as the lists store it
        return f"{self.md5[0]}\\{self.md5[1:3]}\\{self.md5}"

    @property
    def fs_dir(self):
        return os.path.join(OUTPUT, "dados", self.md5[0], self.md5[1:3])


def read_article(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head, sep, body = text.partition("\n---\n")
    if not sep:
        raise SystemExit(f"{path}: no '---' line between the header and the body")
    fields = {}
    for line in head.splitlines():
        key, colon, value = line.partition(":")
        if not colon:
            raise SystemExit(f"{path}: bad header line {line!r}")
        fields[key.strip()] = value.strip()
    name = fields.get("nome", "")
    if not name:
        raise SystemExit(f"{path}: no name")
    if "&" in name or "<" in name or '"' in name:
        raise SystemExit(f"{path}: the name {name!r} holds a character the pages read as HTML")
    return Article(os.path.basename(path), name, fields.get("categoria", ""), body.strip())


LINK = re.compile(r"\[\[([^\]|]+)(?:\|([^\]]+))?\]\]")
IMAGE = re.compile(r"\{\{img:([^|}]+)\|([^}]*)\}\}")


def expand_body(article, by_name):
    def link(m):
        target, label = m.group(1).strip(), m.group(2)
        if target not in by_name:
            raise SystemExit(f"{article.source}: link to an unknown article {target!r}")
        return f'<a href="{by_name[target].page_path}">{html.escape(label or target, quote=False)}</a>'

    def image(m):
        name, alt = m.group(1), m.group(2)
        if not os.path.isfile(os.path.join(OUTPUT, "dados", "img", name)):
            raise SystemExit(f"{article.source}: picture {name} missing; run draw_artwork first")
        return (f'<p class="figura"><img src="..\\..\\img\\{name}" alt="{html.escape(alt)}"'
                f' width="160" height="120"></p>')

    return IMAGE.sub(image, LINK.sub(link, article.body))


def article_page(article, body_html):
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        f"<title>{html.escape(article.name)}</title>",
        '<link rel="stylesheet" type="text/css" href="..\\..\\..\\main.css">',
        "</head>",
        "<body>",
        f"<h1>{html.escape(article.name)}</h1>",
    ]
    lines += body_html.splitlines()
    lines += ["</body>", "</html>"]
    return lines


class _PlainText(html.parser.HTMLParser):
    BLOCKS = {"p", "h1", "h2", "h3", "li", "br", "div", "tr", "ul", "ol", "table", "body"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = [""]
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("head", "script", "style"):
            self.skip += 1
        elif tag in self.BLOCKS:
            self.lines.append("")

    def handle_endtag(self, tag):
        if tag in ("head", "script", "style"):
            self.skip -= 1
        elif tag in self.BLOCKS:
            self.lines.append("")

    def handle_data(self, data):
        if not self.skip:
            self.lines[-1] += data


def plain_text_lines(page_lines):
    """The page as the reader sees it: tags dropped, entities decoded, one line per block,
    blanks collapsed."""
    parser = _PlainText()
    parser.feed("\n".join(page_lines))
    parser.close()
    out = []
    for line in parser.lines:
        line = " ".join(line.replace("\xa0", " ").split())
        if line:
            out.append(line)
    return out


# ---------------------------------------------------------------- files


def write_1252(path, lines):
    data = "".join(line + CRLF for line in lines).encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def write_bytes_lines(path, lines):
    with open(path, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in lines))


MAIN_CSS = """\
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #202020; background: #ffffff; }
h1 { font-family: "Times New Roman", serif; font-size: 18pt; color: #183e7a; }
h2 { font-size: 12pt; color: #3a70b2; }
a { color: #1f5fa8; }
p { margin-top: 4px; margin-bottom: 8px; }
li { margin-bottom: 4px; }
p.figura { text-align: center; }
b { color: #102a55; }
i { color: #555555; }
"""


def home_page(articles):
    groups = {}
    for a in articles:
        groups.setdefault(a.category or "Outros temas", []).append(a)
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        "<title>Quarvelo</title>",
        '<link rel="stylesheet" type="text/css" href="main.css">',
        "</head>",
        "<body>",
        "<h1>Bem-vindo ao Quarvelo</h1>",
        "<p>Esta é uma pequena enciclopédia de consulta, que funciona sem internet. "
        "Use o botão Localizar para mostrar a lista de artigos: digite as primeiras letras de um "
        "nome para encontrá-lo na lista, ou digite uma palavra e pressione Enter para procurá-la "
        "no texto de todos os artigos.</p>",
        f"<p>A coleção reúne {len(articles)} artigos sobre lugares, pessoas, animais, plantas, "
        "ciência, história e cultura. Escolha um tema abaixo para começar a leitura.</p>",
        '<p>Para ler mais sobre estes temas na internet, visite a '
        '<a href="https://pt.wikipedia.org/">Wikipédia em português</a>.</p>',
    ]
    for category in sorted(groups, key=primary_key):
        lines.append(f"<h2>{html.escape(category)}</h2>")
        lines.append("<ul>")
        for a in groups[category]:
            lines.append(f'<li><a href="{a.page_path}">{html.escape(a.name)}</a></li>')
        lines.append("</ul>")
    lines += ["</body>", "</html>"]
    return lines


def clean_previous_output():
    dados = os.path.join(OUTPUT, "dados")
    for entry in os.listdir(dados) if os.path.isdir(dados) else []:
        if re.fullmatch(r"[0-9a-f]", entry):
            shutil.rmtree(os.path.join(dados, entry))
    for name in ("lista_nome.txt", "filemd5.txt", "lista_atuacao.txt", "principal.htm", "main.css"):
        path = os.path.join(OUTPUT, name)
        if os.path.exists(path):
            os.remove(path)


def main():
    sources = sorted(f for f in os.listdir(SOURCES) if f.endswith(".txt"))
    articles = [read_article(os.path.join(SOURCES, f)) for f in sources]
    articles.sort(key=lambda a: primary_key(a.name))

    by_name = {}
    seen_keys = {}
    for a in articles:
        key = primary_key(a.name)
        if key in seen_keys:
            raise SystemExit(f"{a.source}: {a.name!r} sorts equal to {seen_keys[key]!r}")
        seen_keys[key] = a.name
        by_name[a.name] = a
        words = len(re.sub(r"<[^>]+>|\[\[|\]\]|\{\{[^}]*\}\}", " ", a.body).split())
        if not 80 <= words <= 250:
            print(f"warning: {a.source} has {words} words", file=sys.stderr)

    os.makedirs(os.path.join(OUTPUT, "dados", "img"), exist_ok=True)
    clean_previous_output()

    for a in articles:
        page = article_page(a, expand_body(a, by_name))
        os.makedirs(a.fs_dir, exist_ok=True)
        write_1252(os.path.join(a.fs_dir, a.md5), page)
        twin = [make_search_key(line.encode("cp1252")) for line in plain_text_lines(page)]
        write_bytes_lines(os.path.join(a.fs_dir, a.md5 + ".txt"), twin)

    write_1252(os.path.join(OUTPUT, "lista_nome.txt"), [a.name for a in articles])
    write_1252(os.path.join(OUTPUT, "filemd5.txt"), [a.page_path for a in articles])
    write_1252(os.path.join(OUTPUT, "lista_atuacao.txt"), [a.category for a in articles])
    write_1252(os.path.join(OUTPUT, "principal.htm"), home_page(articles))
    write_1252(os.path.join(OUTPUT, "main.css"), MAIN_CSS.splitlines())
    print(f"{len(articles)} articles written to {OUTPUT}")


if __name__ == "__main__":
    main()
