#include "platform/page_structure.h"

#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace platform {

namespace {

constexpr QChar kBreak(0x200B); // zero-width space: a place to break a line, never drawn

bool IsOneOf(QStringView name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

/// Elements the reader lets hold nothing.
bool HoldsNothing(QStringView name) {
    return name.isEmpty() || IsOneOf(name, {"img", "br", "hr", "meta"});
}

/// Elements at which a new paragraph stops closing the inline elements around it. The table
/// elements are counted here too, so that a paragraph never closes a table.
bool StopsParagraphClosing(QStringView name) {
    return IsOneOf(name, {"address", "blockquote", "body", "center", "dd",    "div",   "dl",    "dt",     "h1",  "h2",
                          "h3",      "h4",         "h5",   "h6",     "html",  "li",    "ol",    "p",      "pre", "ul",
                          "table",   "tr",         "td",   "th",     "thead", "tbody", "tfoot", "caption"});
}

/// The elements the reader accepts only inside certain others, and closes what lies between.
bool AllowedIn(QStringView name, QStringView parent) {
    if (name == QLatin1String("dd")) {
        return IsOneOf(parent, {"dt", "dl"});
    }
    if (name == QLatin1String("dt")) {
        return parent == QLatin1String("dl");
    }
    if (name == QLatin1String("tr")) {
        return IsOneOf(parent, {"table", "thead", "tbody", "tfoot"});
    }
    if (IsOneOf(name, {"td", "th"})) {
        return parent == QLatin1String("tr");
    }
    if (IsOneOf(name, {"thead", "tbody", "tfoot", "caption"})) {
        return parent == QLatin1String("table");
    }
    if (name == QLatin1String("body")) {
        return parent != QLatin1String("head");
    }
    return true;
}

/// Elements whose text is no running text: never given break opportunities.
bool HoldsRawText(QStringView name) {
    return IsOneOf(name, {"style", "script", "title"});
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f') || c == kBreak;
}

bool EndsTagName(QChar c) {
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char('<') ||
           c == QLatin1Char('=');
}

class Limiter {
  public:
    explicit Limiter(const QString& html) : m_in(html), m_n(html.size()) {
        m_out.reserve(m_n + m_n / kBreakEvery + 16);
    }

    QString Run() {
        while (m_pos < m_n) {
            if (m_in.at(m_pos) == QLatin1Char('<')) {
                Tag();
            } else {
                TextCharacter();
            }
        }
        return std::move(m_out);
    }

  private:
    struct Element {
        QString name;
        bool kept; // its tags are written out
    };

    void Tag() {
        const qsizetype start = m_pos;
        qsizetype q = start + 1;
        while (q < m_n && m_in.at(q).isSpace()) {
            ++q;
        }
        if (q < m_n && m_in.at(q) == QLatin1Char('!')) {
            Declaration(start, q);
            return;
        }
        const bool close = q < m_n && m_in.at(q) == QLatin1Char('/');
        if (close) {
            ++q;
        }
        const qsizetype nameStart = q;
        while (q < m_n && !EndsTagName(m_in.at(q))) {
            ++q;
        }
        const QString name = m_in.mid(nameStart, q - nameStart).toLower();
        bool selfClosed = false;
        m_pos = TagEnd(q, selfClosed);
        const QStringView text = QStringView(m_in).mid(start, m_pos - start);
        if (close) {
            CloseTag(name, text);
        } else {
            OpenTag(name, text, selfClosed);
        }
    }

    /// A comment ("<!--" to "-->") or a declaration ("<!DOCTYPE ...>"), copied as it stands.
    void Declaration(qsizetype start, qsizetype bang) {
        qsizetype end;
        if (bang + 1 < m_n && m_in.at(bang + 1) == QLatin1Char('-')) {
            const qsizetype close = m_in.indexOf(QLatin1String("-->"), bang + 1);
            end = close < 0 ? m_n : close + 3;
        } else {
            const qsizetype close = m_in.indexOf(QLatin1Char('>'), bang);
            end = close < 0 ? m_n : close + 1;
        }
        m_out += QStringView(m_in).mid(start, end - start);
        m_pos = end;
    }

    /// The position after the tag's ">" (quoted values skipped). `selfClosed` when it ends in
    /// "/>" with the "/" standing alone (after a blank, a quoted value or the name): in
    /// <a href=x/> the "/" may belong to the value, and the element is taken as open.
    qsizetype TagEnd(qsizetype q, bool& selfClosed) const {
        enum { Start, Blank, Quoted, Word } last = Start;
        bool slash = false;
        while (q < m_n) {
            const QChar c = m_in.at(q);
            if (c == QLatin1Char('>')) {
                selfClosed = slash;
                return q + 1;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype close = m_in.indexOf(c, q + 1);
                if (close < 0) {
                    return m_n;
                }
                q = close + 1;
                last = Quoted;
                slash = false;
                continue;
            }
            if (c == QLatin1Char('/')) {
                slash = last != Word;
            } else if (c.isSpace()) {
                last = Blank;
            } else {
                last = Word;
                slash = false;
            }
            ++q;
        }
        return m_n;
    }

    bool InsideKept() const { return m_open.empty() || m_open.back().kept; }

    qsizetype FindOpen(QStringView name) const {
        for (qsizetype i = static_cast<qsizetype>(m_open.size()) - 1; i >= 0; --i) {
            if (m_open[static_cast<size_t>(i)].name == name) {
                return i;
            }
        }
        return -1;
    }

    /// Closes the open elements from the top down to index `to` (included), writing the close tag
    /// of each one that was kept, so the reader's nesting is exactly the one counted here.
    void CloseDownTo(qsizetype to) {
        while (static_cast<qsizetype>(m_open.size()) > to) {
            const Element& top = m_open.back();
            if (top.kept) {
                m_out += QLatin1String("</") + top.name + QLatin1Char('>');
            }
            if (top.name == QLatin1String("table")) {
                --m_tables;
            }
            if (HoldsRawText(top.name)) {
                --m_rawText;
            }
            m_open.pop_back();
        }
    }

    void Push(const QString& name, QStringView text) {
        const bool table = name == QLatin1String("table");
        const bool kept =
            InsideKept() && static_cast<int>(m_open.size()) < kMaxNesting && (!table || m_tables < kMaxTableNesting);
        if (kept) {
            m_out += text;
        }
        m_open.push_back({name, kept});
        m_tables += table ? 1 : 0;
        m_rawText += HoldsRawText(name) ? 1 : 0;
    }

    void OpenTag(const QString& name, QStringView text, bool selfClosed) {
        if (HoldsNothing(name)) {
            m_out += text; // adds no depth, wherever it stands
            return;
        }
        if (selfClosed) {
            if (InsideKept()) {
                m_out += text;
            }
            return;
        }
        // A stray cell opens the row and table it implies, a stray row its table.
        if (name == QLatin1String("td") && FindOpen(u"tr") < 0) {
            Push(QStringLiteral("table"), u"<table>");
            Push(QStringLiteral("tr"), u"<tr>");
        } else if (name == QLatin1String("tr") && FindOpen(u"table") < 0) {
            Push(QStringLiteral("table"), u"<table>");
        }
        if (name == QLatin1String("p")) {
            // A paragraph closes the inline elements it stands in and the paragraph around them.
            qsizetype k = static_cast<qsizetype>(m_open.size()) - 1;
            while (k >= 0 && !StopsParagraphClosing(m_open[static_cast<size_t>(k)].name)) {
                --k;
            }
            if (k >= 0 && m_open[static_cast<size_t>(k)].name == QLatin1String("p")) {
                CloseDownTo(k);
            }
        } else if (name == QLatin1String("li") && !m_open.empty() && m_open.back().name == name) {
            CloseDownTo(static_cast<qsizetype>(m_open.size()) - 1);
        }
        while (!m_open.empty() && !AllowedIn(name, m_open.back().name)) {
            CloseDownTo(static_cast<qsizetype>(m_open.size()) - 1);
        }
        Push(name, text);
    }

    void CloseTag(const QString& name, QStringView text) {
        const qsizetype at = FindOpen(name);
        if (at < 0) {
            if (InsideKept()) {
                m_out += text; // the reader ignores it
            }
            return;
        }
        const bool kept = m_open[static_cast<size_t>(at)].kept;
        CloseDownTo(at + 1);
        if (kept) {
            m_out += text;
        }
        m_open[static_cast<size_t>(at)].kept = false; // its close tag is written
        CloseDownTo(at);
    }

    void TextCharacter() {
        const QChar c = m_in.at(m_pos);
        qsizetype length = 1;
        if (c == QLatin1Char('&')) {
            // An entity is one character: never split.
            qsizetype q = m_pos + 1;
            while (q < m_n && q - m_pos < 40 && (m_in.at(q).isLetterOrNumber() || m_in.at(q) == QLatin1Char('#'))) {
                ++q;
            }
            if (q < m_n && m_in.at(q) == QLatin1Char(';')) {
                length = q + 1 - m_pos;
            }
        } else if (c.isHighSurrogate() && m_pos + 1 < m_n && m_in.at(m_pos + 1).isLowSurrogate()) {
            length = 2;
        }
        if (IsBlank(c)) {
            m_run = 0;
        } else if (++m_run > kBreakEvery && m_rawText == 0) {
            m_out += kBreak;
            m_run = 1;
        }
        m_out += QStringView(m_in).mid(m_pos, length);
        m_pos += length;
    }

    const QString& m_in;
    const qsizetype m_n;
    QString m_out;
    qsizetype m_pos = 0;
    std::vector<Element> m_open;
    int m_tables = 0;  // tables among the open elements
    int m_rawText = 0; // style sheets, scripts and titles among them
    int m_run = 0;     // characters since the last blank
};

} // namespace

QString LimitPageStructure(const QString& html) {
    return Limiter(html).Run();
}

} // namespace platform
