#include "platform/page_structure.h"

#include <QHash>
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

/// The names the nesting rules speak of, numbered in this order.
enum Known : int { kTable, kTr, kTd, kTh, kP, kLi, kDd, kDt, kDl, kThead, kTbody, kTfoot, kCaption, kBody, kHead };
constexpr const char* kKnownNames[] = {"table", "tr",    "td",    "th",    "p",       "li",   "dd",  "dt",
                                       "dl",    "thead", "tbody", "tfoot", "caption", "body", "head"};
static_assert(std::size(kKnownNames) == kHead + 1);

/// The element names of a page, each lower-cased name numbered once, with what the rules need
/// to know of it: every tag then costs one look-up, whatever the page holds.
class Names {
  public:
    Names() {
        for (const char* name : kKnownNames) {
            Intern(QString::fromLatin1(name));
        }
    }

    /// The number of `name` as the reader sees it (lower case).
    int Of(QStringView name) {
        bool ascii = true;
        m_key.resize(name.size());
        QChar* key = m_key.data();
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name.at(i).unicode();
            ascii = ascii && c < 0x80;
            key[i] = QChar(c >= u'A' && c <= u'Z' ? c + 32 : c);
        }
        if (!ascii) {
            m_key = name.toString().toLower();
        }
        const auto it = m_ids.constFind(m_key);
        return it != m_ids.constEnd() ? *it : Intern(m_key);
    }

    const QString& Name(int id) const { return m_names[static_cast<size_t>(id)]; }
    bool HoldsNothing(int id) const { return m_holdsNothing[static_cast<size_t>(id)]; }
    bool StopsParagraphClosing(int id) const { return m_stopsParagraph[static_cast<size_t>(id)]; }
    bool HoldsRawText(int id) const { return m_rawText[static_cast<size_t>(id)]; }
    int Count() const { return static_cast<int>(m_names.size()); }

  private:
    int Intern(const QString& name) {
        const int id = Count();
        m_ids.insert(name, id);
        m_names.push_back(name);
        m_holdsNothing.push_back(platform::HoldsNothing(name));
        m_stopsParagraph.push_back(platform::StopsParagraphClosing(name));
        m_rawText.push_back(platform::HoldsRawText(name));
        return id;
    }

    QHash<QString, int> m_ids;
    std::vector<QString> m_names;
    std::vector<bool> m_holdsNothing;
    std::vector<bool> m_stopsParagraph;
    std::vector<bool> m_rawText;
    QString m_key;
};

/// The elements the reader accepts only inside certain others, and closes what lies between.
bool AllowedIn(int name, int parent) {
    switch (name) {
    case kDd:
        return parent == kDt || parent == kDl;
    case kDt:
        return parent == kDl;
    case kTr:
        return parent == kTable || parent == kThead || parent == kTbody || parent == kTfoot;
    case kTd:
    case kTh:
        return parent == kTr;
    case kThead:
    case kTbody:
    case kTfoot:
    case kCaption:
        return parent == kTable;
    case kBody:
        return parent != kHead;
    default:
        return true;
    }
}

class Limiter {
  public:
    explicit Limiter(const QString& html) : m_in(html), m_n(html.size()) {
        m_out.reserve(m_n + m_n / kBreakEvery + 16);
        m_open.reserve(static_cast<size_t>(std::count(html.begin(), html.end(), QLatin1Char('<'))));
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

    /// After Run: where a part of a page may end with what follows it shown: the end itself
    /// when it stands in running text, else the last line end in running text, else where what
    /// is left open at the end (a tag, a comment, a style sheet, a script, the title) began.
    qsizetype CleanEnd() const {
        if (m_endsClean && m_rawText == 0) {
            return m_n;
        }
        if (m_lastLineEnd > 0) {
            return m_lastLineEnd;
        }
        return m_rawText > 0 ? m_rawFrom : m_openFrom;
    }

    /// After Run: the close tags of every element still open.
    QString CloseAll() {
        CloseDownTo(0);
        return std::move(m_out);
    }

  private:
    // Eight bytes an open element: a page of nothing but open tags has a million of them.
    struct Element {
        int name;
        int sameBelow; // the nearest open element under it of the same name; -1 for none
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
        const int name = m_names.Of(QStringView(m_in).mid(nameStart, q - nameStart));
        bool selfClosed = false;
        m_pos = TagEnd(q, selfClosed, m_endsClean);
        m_openFrom = m_endsClean ? m_openFrom : start;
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
            m_endsClean = close >= 0;
        } else {
            const qsizetype close = m_in.indexOf(QLatin1Char('>'), bang);
            end = close < 0 ? m_n : close + 1;
            m_endsClean = close >= 0;
        }
        m_out += QStringView(m_in).mid(start, end - start);
        m_pos = end;
        m_openFrom = m_endsClean ? m_openFrom : start;
    }

    /// The position after the tag's ">" (quoted values skipped). `selfClosed` when it ends in
    /// "/>" with the "/" standing alone (after a blank, a quoted value or the name): in
    /// <a href=x/> the "/" may belong to the value, and the element is taken as open.
    qsizetype TagEnd(qsizetype q, bool& selfClosed, bool& ended) const {
        ended = false;
        enum { Start, Blank, Quoted, Word } last = Start;
        bool slash = false;
        while (q < m_n) {
            const QChar c = m_in.at(q);
            if (c == QLatin1Char('>')) {
                selfClosed = slash;
                ended = true;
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

    bool InsideKept() const { return m_kept == static_cast<int>(m_open.size()); }

    /// The nearest open element of this name, kept up to date as elements open and close, so
    /// that a close tag that matches nothing costs no search through thousands of open elements.
    qsizetype FindOpen(int name) const {
        return static_cast<size_t>(name) < m_topOf.size() ? m_topOf[static_cast<size_t>(name)] : -1;
    }

    /// Closes the open elements from the top down to index `to` (included), writing the close tag
    /// of each one that was kept, so the reader's nesting is exactly the one counted here.
    void CloseDownTo(qsizetype to) {
        while (static_cast<qsizetype>(m_open.size()) > to) {
            Pop(true);
        }
    }

    /// Closes the innermost open element; `writeClose` writes its close tag if it was kept.
    void Pop(bool writeClose) {
        const Element& top = m_open.back();
        const int at = static_cast<int>(m_open.size()) - 1;
        const bool kept = at < m_kept;
        if (kept && writeClose) {
            m_out += QLatin1String("</") + m_names.Name(top.name) + QLatin1Char('>');
        }
        if (top.name == kTable) {
            --m_tables;
        }
        if (kept && m_names.HoldsRawText(top.name)) {
            --m_rawText;
        }
        m_topOf[static_cast<size_t>(top.name)] = top.sameBelow;
        if (!m_stops.empty() && m_stops.back() == at) {
            m_stops.pop_back();
        }
        m_open.pop_back();
        m_kept = std::min(m_kept, at);
    }

    void Push(int name, QStringView text) {
        const bool table = name == kTable;
        const bool kept =
            InsideKept() && static_cast<int>(m_open.size()) < kMaxNesting && (!table || m_tables < kMaxTableNesting);
        if (kept) {
            m_out += text;
            ++m_kept;
        }
        if (m_topOf.size() < static_cast<size_t>(m_names.Count())) {
            m_topOf.resize(static_cast<size_t>(m_names.Count()), -1);
        }
        const int at = static_cast<int>(m_open.size());
        if (m_names.StopsParagraphClosing(name)) {
            m_stops.push_back(at);
        }
        m_open.push_back({name, m_topOf[static_cast<size_t>(name)]});
        m_topOf[static_cast<size_t>(name)] = at;
        m_tables += table ? 1 : 0;
        // One whose tags are left out holds running text for the reader, and gets breaks.
        if (kept && m_names.HoldsRawText(name) && m_rawText++ == 0) {
            m_rawFrom = m_pos - text.size();
        }
    }

    void OpenTag(int name, QStringView text, bool selfClosed) {
        if (m_names.HoldsNothing(name)) {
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
        if (name == kTd && FindOpen(kTr) < 0) {
            Push(kTable, u"<table>");
            Push(kTr, u"<tr>");
        } else if (name == kTr && FindOpen(kTable) < 0) {
            Push(kTable, u"<table>");
        }
        if (name == kP) {
            // A paragraph closes the inline elements it stands in and the paragraph around them.
            const qsizetype k = m_stops.empty() ? -1 : m_stops.back();
            if (k >= 0 && m_open[static_cast<size_t>(k)].name == kP) {
                CloseDownTo(k);
            }
        } else if (name == kLi && !m_open.empty() && m_open.back().name == name) {
            CloseDownTo(static_cast<qsizetype>(m_open.size()) - 1);
        }
        while (!m_open.empty() && !AllowedIn(name, m_open.back().name)) {
            CloseDownTo(static_cast<qsizetype>(m_open.size()) - 1);
        }
        Push(name, text);
    }

    void CloseTag(int name, QStringView text) {
        const qsizetype at = FindOpen(name);
        if (at < 0) {
            if (InsideKept()) {
                m_out += text; // the reader ignores it
            }
            return;
        }
        const bool kept = at < m_kept;
        CloseDownTo(at + 1);
        if (kept) {
            m_out += text;
        }
        Pop(false); // its close tag is written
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
        m_endsClean = true;
        if ((c == QLatin1Char('\n') || c == QLatin1Char('\r')) && m_rawText == 0) {
            m_lastLineEnd = m_pos;
        }
    }

    const QString& m_in;
    const qsizetype m_n;
    QString m_out;
    qsizetype m_pos = 0;
    Names m_names;
    std::vector<Element> m_open;
    int m_kept = 0;           // the open elements whose tags are written: always the outermost ones
    std::vector<int> m_topOf; // by name: the nearest open element of that name, -1 for none
    std::vector<int> m_stops; // the open elements that stop a paragraph's closing, outermost first
    int m_tables = 0;         // tables among the open elements
    int m_rawText = 0;        // style sheets, scripts and titles among them, of those kept
    int m_run = 0;            // characters since the last blank
    // How the page ends, for CleanEnd.
    bool m_endsClean = true;     // the last tag or comment was ended
    qsizetype m_lastLineEnd = 0; // after the last line end in running text
    qsizetype m_openFrom = 0;    // where the tag or comment left open began
    qsizetype m_rawFrom = 0;     // where the outermost style sheet, script or title open began
};

} // namespace

QString LimitPageStructure(const QString& html) {
    return Limiter(html).Run();
}

QString LimitPagePart(const QString& part, const QString& after) {
    Limiter whole(part);
    QString out = whole.Run();
    const qsizetype end = whole.CleanEnd();
    if (end == part.size()) {
        out += whole.CloseAll();
    } else {
        const QString shorter = part.left(end);
        Limiter cut(shorter);
        out = cut.Run();
        out += cut.CloseAll();
    }
    out += after;
    return out;
}

} // namespace platform
