#include "platform/draw_text.h"

#include "platform/cp1252.h"

#include <QFontMetrics>

#include <algorithm>

namespace platform {

std::vector<TextRun> MnemonicRuns(const QString& text) {
    std::vector<TextRun> runs;
    QString plain;
    const auto flushPlain = [&] {
        if (!plain.isEmpty()) {
            runs.push_back({plain, false});
            plain.clear();
        }
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            plain.append(c);
            continue;
        }
        if (i + 1 >= n) {
            break; // a lone "&" at the end is not drawn
        }
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('&')) {
            plain.append(next);
            ++i;
            continue;
        }
        // "&x": x underlined; a surrogate pair is one character.
        qsizetype length = 1;
        if (next.isHighSurrogate() && i + 2 < n && text.at(i + 2).isLowSurrogate()) {
            length = 2;
        }
        flushPlain();
        runs.push_back({text.mid(i + 1, length), true});
        i += length;
    }
    flushPlain();
    return runs;
}

namespace {

// Draws `text` from `x` on `baseline` and returns the x after it. A tab is never a tab stop: it
// takes the advance the font gives its own glyph for it and draws nothing.
qreal drawRun(QPainter& painter, const QFontMetricsF& metrics, qreal x, qreal baseline, const QString& text) {
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            tab = text.size();
        }
        const QString piece = text.mid(start, tab - start);
        if (!piece.isEmpty()) {
            painter.drawText(QPointF(x, baseline), piece);
            x += metrics.horizontalAdvance(piece);
        }
        if (tab < text.size()) {
            x += metrics.horizontalAdvance(QChar(u'\t'));
        }
        start = tab + 1;
    }
    return x;
}

} // namespace

qsizetype ShownLength(int width) {
    const qsizetype characters = 2 * static_cast<qsizetype>(std::max(width, 0)) + 16;
    return 2 * characters + 2;
}

void DrawMnemonicText1252(QPainter& painter, const QRect& rect, std::string_view bytes) {
    if (rect.isEmpty()) {
        return;
    }
    DrawMnemonicText(painter, rect, FromCp1252(bytes.substr(0, static_cast<std::size_t>(ShownLength(rect.width())))));
}

void DrawMnemonicText(QPainter& painter, const QRect& rect, const QString& whole) {
    if (rect.isEmpty()) {
        return;
    }
    const QString text = whole.left(ShownLength(rect.width()));
    painter.save();
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QFont plainFont = painter.font();
    QFont underlinedFont = plainFont;
    underlinedFont.setUnderline(true);
    const QFontMetricsF metrics(plainFont, painter.device());
    // The first line's top at the rectangle's top: its baseline one ascent below.
    const qreal baseline = rect.top() + metrics.ascent();
    qreal x = rect.left();
    for (const TextRun& run : MnemonicRuns(text)) {
        if (x >= rect.right() + 1) {
            break; // the rest is clipped away
        }
        painter.setFont(run.underlined ? underlinedFont : plainFont);
        x = drawRun(painter, metrics, x, baseline, run.text);
    }
    painter.restore();
}

} // namespace platform
