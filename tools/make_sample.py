#!/usr/bin/env python3
"""Builds the sample collections of both editions from the article sources.

    python3 tools/make_sample.py                  # writes both editions' output/ folders
    python3 tools/make_sample.py brindamor        # only the one named

Sources: one article per file, UTF-8,
    tools/sample_articles/*.txt            -> samples/quarvelo/output/
    tools/sample_articles_brindamor/*.txt  -> samples/brindamor/output/

    nome: São Paulo
    categoria: Lugares            first edition; may be left empty
    data: 1554                    second edition: date, type and region, each may be empty
    tipo: Lugar
    regiao: Sudeste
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
    lista_data.txt, lista_regiao.txt                 second edition only, aligned with the above
    principal.htm, main.css                          home page and style sheet
    creditos.html                                    second edition only: the credits page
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
    def __init__(self, source, name, fields, body):
        self.source = source
        self.name = name
        self.fields = fields  # header fields other than the name, "" where left empty
        self.body = body
        self.md5 = hashlib.md5(name.encode("cp1252")).hexdigest()

    @property
    def category(self):
        return self.fields["categoria"]

    @property
    def page_path(self):  # relative to the articles folder, as the lists store it
        return f"{self.md5[0]}\\{self.md5[1:3]}\\{self.md5}"

    def fs_dir(self, output):
        return os.path.join(output, "dados", self.md5[0], self.md5[1:3])


def read_article(path, field_names):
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
    unknown = set(fields) - {"nome", *field_names}
    if unknown:
        raise SystemExit(f"{path}: header fields {sorted(unknown)} are not used by this edition")
    for key in field_names:
        if any(c in fields.get(key, "") for c in "&<>\""):
            raise SystemExit(f"{path}: the {key} {fields[key]!r} holds a character the pages read as HTML")
    return Article(os.path.basename(path), name, {k: fields.get(k, "") for k in field_names}, body.strip())


LINK = re.compile(r"\[\[([^\]|]+)(?:\|([^\]]+))?\]\]")
IMAGE = re.compile(r"\{\{img:([^|}]+)\|([^}]*)\}\}")


def expand_body(article, by_name, output):
    def link(m):
        target, label = m.group(1).strip(), m.group(2)
        if target not in by_name:
            raise SystemExit(f"{article.source}: link to an unknown article {target!r}")
        return f'<a href="{by_name[target].page_path}">{html.escape(label or target, quote=False)}</a>'

    def image(m):
        name, alt = m.group(1), m.group(2)
        if not os.path.isfile(os.path.join(output, "dados", "img", name)):
            raise SystemExit(f"{article.source}: picture {name} missing; run draw_artwork first")
        return (f'<p class="figura"><img src="..\\..\\img\\{name}" alt="{html.escape(alt)}"'
                f' width="160" height="120"></p>')

    return IMAGE.sub(image, LINK.sub(link, article.body))


def article_page(article, body_html, header_lines=()):
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        f"<title>{html.escape(article.name)}</title>",
        '<link rel="stylesheet" type="text/css" href="..\\..\\..\\main.css">',
        "</head>",
        "<body>",
        f"<h1>{html.escape(article.name)}</h1>",
        *header_lines,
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


QUARVELO_CSS = """\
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


def quarvelo_home_page(articles):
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


BRINDAMOR_CSS = """\
body { font-family: Arial, Helvetica, sans-serif; font-size: 9pt; color: #1e1e1e; background: #ffffff; }
h1 { font-family: "Times New Roman", serif; font-size: 18pt; color: #941416; }
h2 { font-size: 12pt; color: #b8471b; }
a { color: #941416; }
p { margin-top: 4px; margin-bottom: 8px; }
p.ficha { color: #555555; }
li { margin-bottom: 4px; }
p.figura { text-align: center; }
b { color: #6e0f10; }
i { color: #555555; }
"""


def brindamor_ficha(article):
    """The line under the title of a second-edition page: its date, type and region."""
    parts = [
        f"<b>{label}:</b> {html.escape(article.fields[key])}"
        for key, label in (("data", "Data"), ("tipo", "Tipo"), ("regiao", "Região"))
        if article.fields[key]
    ]
    return [f'<p class="ficha">{" · ".join(parts)}</p>'] if parts else []


def brindamor_home_page(articles):
    groups = {}
    for a in articles:
        groups.setdefault(a.fields["tipo"] or "Outros temas", []).append(a)
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        "<title>Brindamor</title>",
        '<link rel="stylesheet" type="text/css" href="main.css">',
        "</head>",
        "<body>",
        "<h1>Bem-vindo ao Brindamor</h1>",
        "<p>O Brindamor é uma cronologia do Brasil para consulta sem internet. A lista "
        "Cronologia, à esquerda, mostra cada artigo com a sua data. Digite no campo Busca as "
        "primeiras letras de um nome para encontrá-lo na lista, ou digite uma palavra e clique em "
        "ok (ou pressione Enter) para procurá-la no texto de todos os artigos.</p>",
        f"<p>A coleção reúne {len(articles)} artigos sobre acontecimentos, personalidades, "
        "cultura, ciência e lugares do país. Cada resultado da busca mostra a data, o tipo e a "
        "região do artigo. Escolha um tema abaixo para começar a leitura.</p>",
    ]
    for kind in sorted(groups, key=primary_key):
        lines.append(f"<h2>{html.escape(kind)}</h2>")
        lines.append("<ul>")
        for a in groups[kind]:
            date = f" ({html.escape(a.fields['data'])})" if a.fields["data"] else ""
            lines.append(f'<li><a href="{a.page_path}">{html.escape(a.name)}</a>{date}</li>')
        lines.append("</ul>")
    lines += ["</body>", "</html>"]
    return lines


def brindamor_credits_page(articles):
    first = articles[0]
    return [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        "<title>Créditos</title>",
        '<link rel="stylesheet" type="text/css" href="main.css">',
        "</head>",
        "<body>",
        "<h1>Créditos</h1>",
        "<h2>Textos</h2>",
        f"<p>Os {len(articles)} artigos desta coleção de exemplo foram escritos especialmente para "
        "ela, em linguagem simples, e resumem fatos conhecidos da história, da cultura e da "
        "ciência no Brasil. As datas indicam o ano ou o dia do acontecimento principal de cada "
        "artigo; alguns artigos tratam de temas sem data precisa.</p>",
        "<h2>Imagens</h2>",
        "<p>O logotipo, as setas de navegação e as ilustrações dos artigos foram desenhados por "
        "programa, com formas simples e as fontes livres da família Liberation.</p>",
        "<h2>Para saber mais</h2>",
        "<p>Os temas destes artigos são tratados com mais detalhes na "
        '<a href="https://pt.wikipedia.org/">Wikipédia em português</a>. Para voltar à leitura, '
        f'abra o primeiro artigo da cronologia, <a href="{first.page_path}">{html.escape(first.name)}</a>, '
        "ou clique em Página Inicial.</p>",
        "</body>",
        "</html>",
    ]


class Edition:
    """What differs between the two sample collections; everything else is built alike."""

    def __init__(self, key, sources, field_names, index_lists, home_page, css, extra_pages=None,
                 header_lines=None, words=(80, 250)):
        self.key = key
        self.sources = os.path.join(ROOT, "tools", sources)
        self.output = os.path.join(ROOT, "samples", key, "output")
        self.field_names = field_names
        self.index_lists = index_lists  # (file name, line of an article), in the order written
        self.home_page = home_page
        self.css = css
        self.extra_pages = extra_pages or (lambda articles: {})
        self.header_lines = header_lines or (lambda article: [])
        self.words = words


EDITIONS = [
    Edition(
        "quarvelo",
        "sample_articles",
        ["categoria"],
        [
            ("lista_nome.txt", lambda a: a.name),
            ("filemd5.txt", lambda a: a.page_path),
            ("lista_atuacao.txt", lambda a: a.category),
        ],
        quarvelo_home_page,
        QUARVELO_CSS,
    ),
    Edition(
        "brindamor",
        "sample_articles_brindamor",
        ["data", "tipo", "regiao"],
        [
            ("lista_nome.txt", lambda a: a.name),
            ("lista_data.txt", lambda a: a.fields["data"]),
            ("filemd5.txt", lambda a: a.page_path),
            ("lista_atuacao.txt", lambda a: a.fields["tipo"]),
            ("lista_regiao.txt", lambda a: a.fields["regiao"]),
        ],
        brindamor_home_page,
        BRINDAMOR_CSS,
        extra_pages=lambda articles: {"creditos.html": brindamor_credits_page(articles)},
        header_lines=brindamor_ficha,
        words=(60, 250),
    ),
]


def clean_previous_output(output, names):
    dados = os.path.join(output, "dados")
    for entry in os.listdir(dados) if os.path.isdir(dados) else []:
        if re.fullmatch(r"[0-9a-f]", entry):
            shutil.rmtree(os.path.join(dados, entry))
    for name in names:
        path = os.path.join(output, name)
        if os.path.exists(path):
            os.remove(path)


def build(edition):
    output = edition.output
    sources = sorted(f for f in os.listdir(edition.sources) if f.endswith(".txt"))
    articles = [read_article(os.path.join(edition.sources, f), edition.field_names) for f in sources]
    # The type-ahead halves over the names as stored, so they must ascend in its collation.
    articles.sort(key=lambda a: primary_key(a.name))

    by_name = {}
    seen_keys = {}
    low, high = edition.words
    for a in articles:
        key = primary_key(a.name)
        if key in seen_keys:
            raise SystemExit(f"{a.source}: {a.name!r} sorts equal to {seen_keys[key]!r}")
        seen_keys[key] = a.name
        by_name[a.name] = a
        words = len(re.sub(r"<[^>]+>|\[\[|\]\]|\{\{[^}]*\}\}", " ", a.body).split())
        if not low <= words <= high:
            print(f"warning: {a.source} has {words} words", file=sys.stderr)

    pages = {"principal.htm": edition.home_page(articles), "main.css": edition.css.splitlines()}
    pages.update(edition.extra_pages(articles))

    os.makedirs(os.path.join(output, "dados", "img"), exist_ok=True)
    clean_previous_output(output, [name for name, _ in edition.index_lists] + list(pages))

    for a in articles:
        page = article_page(a, expand_body(a, by_name, output), edition.header_lines(a))
        folder = a.fs_dir(output)
        os.makedirs(folder, exist_ok=True)
        write_1252(os.path.join(folder, a.md5), page)
        twin = [make_search_key(line.encode("cp1252")) for line in plain_text_lines(page)]
        write_bytes_lines(os.path.join(folder, a.md5 + ".txt"), twin)

    for name, line_of in edition.index_lists:
        write_1252(os.path.join(output, name), [line_of(a) for a in articles])
    for name, lines in pages.items():
        write_1252(os.path.join(output, name), lines)
    print(f"{len(articles)} articles written to {output}")


def main():
    wanted = sys.argv[1:] or [e.key for e in EDITIONS]
    known = {e.key: e for e in EDITIONS}
    for key in wanted:
        if key not in known:
            raise SystemExit(f"unknown edition {key!r}; known: {', '.join(known)}")
        build(known[key])


if __name__ == "__main__":
    main()
