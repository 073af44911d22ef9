#include "platform/page_source.h"

#include "platform/cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace platform {

// The blanks and the optional quote before a value are matched possessively ("\s*+"): with
// "\s*[\"']?\s*" a run of blanks that no value follows is tried in every split between the two
// "\s*", which takes time in the square of its length (a megabyte of blanks, minutes).

QString DecodePage(const QByteArray& bytes) {
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*+(?:["']\s*+)?([A-Za-z0-9._:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const std::string_view all(bytes.constData(), static_cast<size_t>(bytes.size()));
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(bytes.left(16384)));
    if (match.hasMatch()) {
        const QString name = match.captured(1).toLower();
        static const std::array<const char*, 10> sameAs1252 = {"windows-1252", "cp1252",     "x-cp1252", "iso-8859-1",
                                                               "iso8859-1",    "iso_8859-1", "latin1",   "latin-1",
                                                               "us-ascii",     "ascii"};
        const bool is1252 =
            std::any_of(sameAs1252.begin(), sameAs1252.end(), [&](const char* n) { return name == QLatin1String(n); });
        if (!is1252) {
            QStringDecoder decoder(name.toLatin1().constData());
            if (decoder.isValid()) {
                return decoder.decode(bytes);
            }
        }
    }
    return FromCp1252(all);
}

QString MarkStyleSheetLinks(const QString& html) {
    static const QRegularExpression link(QStringLiteral(R"(<link\b[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rel(QStringLiteral(R"(\brel\s*=\s*+(?:["']\s*+)?stylesheet)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression type(QStringLiteral(R"(\btype\s*=)"), QRegularExpression::CaseInsensitiveOption);
    // No tag ends after the last ">": searched no further, a "<link" there cannot be tried
    // against all of the rest of the page.
    const QStringView tags = QStringView(html).left(html.lastIndexOf(QLatin1Char('>')) + 1);
    QString out;
    qsizetype from = 0;
    auto it = link.globalMatch(tags);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured(0);
        if (!rel.match(tag).hasMatch() || type.match(tag).hasMatch()) {
            continue;
        }
        out += QStringView(html).mid(from, m.capturedStart(0) - from);
        out += QStringLiteral("<link type=\"text/css\"");
        out += QStringView(tag).mid(5);
        from = m.capturedEnd(0);
    }
    if (from == 0) {
        return html;
    }
    out += QStringView(html).mid(from);
    return out;
}

std::size_t FirstPartLength(std::string_view start) {
    const std::size_t lastBreak = start.find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? start.size() : lastBreak + 1;
}

} // namespace platform
