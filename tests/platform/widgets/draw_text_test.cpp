/*
 * Tests the mnemonic text helpers. MnemonicRuns splits a label text at '&' prefixes into plain and
 * underlined runs, and DrawMnemonicText and DrawMnemonicText1252 paint such text into a rectangle.
 * The drawing tests paint black on a white image and measure the ink's bounding box with InkOf.
 * They compare that box with the rectangle, with font metrics, or with a drawing of a plainer
 * text. The oversized case also records painter commands into a QPicture, to show that only a
 * prefix of ShownLength characters for the rectangle's width reaches the painter.
 */
#include "platform/draw_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
// Lets gtest show a run as its quoted text, tagged when underlined.
void PrintTo(const TextRun& run, std::ostream* os) {
    *os << '"' << run.text.toStdString() << '"' << (run.underlined ? " underlined" : "");
}
} // namespace platform

using platform::MnemonicRuns;
using platform::TextRun;

namespace {

// The input is held as UTF-16 so a case can hold a character outside the BMP; the runs are the
// ones expected from it.
struct RunsCase {
    const char16_t* text;
    std::vector<TextRun> runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.text).toStdString();
}

class MnemonicRunsTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(MnemonicRunsTest, AmpersandPrefixesAreResolved) {
    EXPECT_EQ(MnemonicRuns(QString::fromUtf16(GetParam().text)), GetParam().runs);
}

QString Q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// '&' underlines the next character and is dropped, '&&' gives one literal '&', and a trailing
// lone '&' vanishes. Plain characters gather into one run, as in "A&B&&C" giving "A", underlined
// "B", then "&C". Each underlined character stays its own run, as "&a&b" shows. In the last case a
// surrogate pair counts as one character and is underlined whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, MnemonicRunsTest,
    ::testing::Values(RunsCase{u"", {}}, RunsCase{u" Maria", {{Q(u" Maria"), false}}},
                      RunsCase{u"A&B", {{Q(u"A"), false}, {Q(u"B"), true}}},
                      RunsCase{u"A&B&&C", {{Q(u"A"), false}, {Q(u"B"), true}, {Q(u"&C"), false}}},
                      RunsCase{u"&&", {{Q(u"&"), false}}}, RunsCase{u"ab&", {{Q(u"ab"), false}}}, RunsCase{u"&", {}},
                      RunsCase{u"&&&", {{Q(u"&"), false}}}, RunsCase{u"&&&x", {{Q(u"&"), false}, {Q(u"x"), true}}},
                      RunsCase{u"&a&b", {{Q(u"a"), true}, {Q(u"b"), true}}},
                      RunsCase{u"x&\U0001F600y", {{Q(u"x"), false}, {Q(u"\U0001F600"), true}, {Q(u"y"), false}}}));

// Ink of a drawing on a white image.
struct Ink {
    // The box starts inverted so the first dark pixel sets all four bounds. right stays -1 when
    // nothing was inked, which is what any() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only a gray level below 160 counts as ink, so light antialiasing fringes do not
            // widen the box.
            if (qGray(image.pixel(x, y)) < 160) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

// Joins the runs into the displayed text, without the '&' markers, so its width can be measured.
QString MnemonicRunsText(const QString& text) {
    QString joined;
    for (const TextRun& run : MnemonicRuns(text)) {
        joined += run.text;
    }
    return joined;
}

class DrawMnemonicTextTest : public ::testing::Test {
  protected:
    QImage Draw(const QRect& rect, const QString& text) {
        // The image is larger than any test rectangle, so ink outside the rectangle would show in
        // it if clipping failed.
        QImage image(600, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        platform::DrawMnemonicText(painter, rect, text);
        return image;
    }
    // A fixed family and pixel size keep the metrics independent of screen DPI.
    QFont font = [] {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(12);
        return f;
    }();
};

TEST_F(DrawMnemonicTextTest, StartsAtTopLeftWithoutCentring) {
    const QRect rect(20, 10, 300, 60);
    const Ink ink = InkOf(Draw(rect, QStringLiteral("HHHH")));
    ASSERT_TRUE(ink.any());
    const QFontMetrics metrics(font);
    // Two pixels allow for the glyph's left bearing. The bottom bound shows the text sits at the
    // top of the 60-pixel-high rectangle rather than being centred in it.
    EXPECT_LE(ink.left, rect.left() + 2);
    EXPECT_GE(ink.top, rect.top());
    EXPECT_LE(ink.bottom, rect.top() + metrics.height());
}

TEST_F(DrawMnemonicTextTest, IsClippedToTheRectangle) {
    // Twenty wide letters in 30 by 7 pixels overflow both ways, yet every inked pixel must stay
    // inside.
    const QRect rect(20, 10, 30, 7);
    const Ink ink = InkOf(Draw(rect, QStringLiteral("WWWWWWWWWWWWWWWWWWWW")));
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, rect.left());
    EXPECT_LE(ink.right, rect.right());
    EXPECT_GE(ink.top, rect.top());
    EXPECT_LE(ink.bottom, rect.bottom());
}

TEST_F(DrawMnemonicTextTest, MnemonicUnderlinesAndHidesTheAmpersand) {
    const QRect rect(0, 0, 300, 20);
    const QImage plain = Draw(rect, QStringLiteral("AB"));
    const QFontMetrics metrics(font);
    const int ampersand = metrics.horizontalAdvance(QLatin1Char('&'));
    // "&&" draws one ampersand, so the ink reaches at least one ampersand advance past "AB", less
    // a pixel for rounding.
    EXPECT_GE(InkOf(Draw(rect, QStringLiteral("A&&B"))).right, InkOf(plain).right + ampersand - 1); // one "&"
    const QImage mnemonic = Draw(rect, QStringLiteral("A&B"));
    EXPECT_NE(mnemonic, plain);                               // B underlined
    EXPECT_LE(InkOf(mnemonic).right, InkOf(plain).right + 1); // and no "&" drawn
    EXPECT_GT(InkOf(mnemonic).bottom, InkOf(plain).bottom);   // the underline is below the text
    // A trailing '&' draws nothing, so the image equals the plain one pixel for pixel.
    EXPECT_EQ(Draw(rect, QStringLiteral("AB&")), plain);
}

TEST_F(DrawMnemonicTextTest, OversizedTextIsCutToWhatCanShow) {
    // A name line of megabytes: drawn whole it would be laid out whole, seconds per paint.
    const QRect rect(0, 0, 169, 15);
    // Twelve characters repeated a million times give twelve million. ShownLength gives how many
    // of them to keep for a width of 169 pixels.
    const QString huge = QStringLiteral("Nome &muito ").repeated(1000000);
    const QString shown = huge.left(platform::ShownLength(rect.width()));
    EXPECT_LT(shown.size(), 1000);
    // Even with the '&'s removed, the kept prefix is over twice the rectangle's width, so cutting
    // loses nothing that could be seen.
    EXPECT_GT(QFontMetrics(font).horizontalAdvance(MnemonicRunsText(shown)), 2 * rect.width());
    EXPECT_EQ(Draw(rect, huge), Draw(rect, shown));
    // What the painter is asked to draw, recorded: only the start of the text.
    QPicture recorded;
    QPainter recorder(&recorded);
    recorder.setFont(font);
    platform::DrawMnemonicText(recorder, rect, QString(5000000, QLatin1Char('W')));
    // Five and ten million characters go through one recorder, and the picture stays under 100000
    // bytes only if each call passes on just a prefix.
    platform::DrawMnemonicText1252(recorder, rect, std::string(10000000, 'x'));
    recorder.end();
    EXPECT_LT(recorded.size(), 100000u);

    QImage image(600, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Each byte 0xE9 becomes U+00E9, and the image must equal ShownLength such characters drawn
    // directly, so the byte variant is cut to the same length.
    platform::DrawMnemonicText1252(painter, rect, std::string(10000000, '\xE9'));
    painter.end();
    EXPECT_EQ(image, Draw(rect, QString(platform::ShownLength(rect.width()), QChar(0xE9))));
}

TEST_F(DrawMnemonicTextTest, TabIsNotExpandedToATabStop) {
    const QRect rect(0, 0, 600, 20);
    const Ink withTab = InkOf(Draw(rect, QStringLiteral("a\tb")));
    const Ink withSpace = InkOf(Draw(rect, QStringLiteral("a b")));
    ASSERT_TRUE(withTab.any());
    const QFontMetrics metrics(font);
    // A tab adds at most one average character width over a space, far less than a tab stop.
    EXPECT_LE(withTab.right, withSpace.right + metrics.averageCharWidth());
}

} // namespace
