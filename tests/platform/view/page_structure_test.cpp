// What of a page reaches the layout: nesting cut at its limits, overlong words given breaks.
#include "platform/page_structure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::kBreakEvery;
using platform::kMaxNesting;
using platform::kMaxTableNesting;
using platform::LimitPageStructure;

// Builds n copies of a UTF-8 fragment, used to reach the nesting and break limits exactly.
QString Repeat(const char* text, int n) {
    return QString::fromUtf8(text).repeated(n);
}

// A named page, and the text that LimitPageStructure must return for it.
struct ShapeCase {
    const char* name;
    QString page;
    QString expected;
};

// Prints a case by its name alone, so failures don't dump long repeated pages.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PageStructureTest : public ::testing::TestWithParam<ShapeCase> {};

// The output is fed back in and must come out unchanged. Text already within the limits, with
// breaks already placed, gains no further cut or break.
TEST_P(PageStructureTest, GivesTheReaderThisPage) {
    EXPECT_EQ(LimitPageStructure(GetParam().page).toStdString(), GetParam().expected.toStdString());
    // What it gives is within its limits by its own count.
    EXPECT_EQ(LimitPageStructure(GetParam().expected).toStdString(), GetParam().expected.toStdString());
}

// U+200B, the zero-width space, is the break inserted into overlong words.
const QString kBreak(QChar(0x200B));

// kMaxNesting + 5 nested divs keep kMaxNesting open tags and as many closes. The first page gains
// a missing </p> before </body>. 2 * kBreakEvery + 1 x's get a break after every kBreakEvery
// characters, two in all. With kBreakEvery - 1 x's, the first "&amp;" counts as one character and
// fills the run, so the break falls after the whole entity. In the last case the style tag is past
// the nesting limit and dropped, so its text is treated as words and gets breaks.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageStructureTest,
    ::testing::Values(
        ShapeCase{"ordinaryPageKeepsItsShape",
                  QStringLiteral("<html><head><title>T</title><link rel=stylesheet href=\"a.css\" /></head><body>"
                                 "<h1>T</h1><p>Um <b>dois</b> <a href=\"x.htm\" title=\"a>b\">tr&ecirc;s</a><br>"
                                 "<img src=\"p.png\"><table><tr><td>c</td></tr></table></body></html>"),
                  QStringLiteral("<html><head><title>T</title><link rel=stylesheet href=\"a.css\" /></head><body>"
                                 "<h1>T</h1><p>Um <b>dois</b> <a href=\"x.htm\" title=\"a>b\">tr&ecirc;s</a><br>"
                                 "<img src=\"p.png\"><table><tr><td>c</td></tr></table></p></body></html>")},
        ShapeCase{"deepDivsLoseTheirTagsPastTheLimit",
                  Repeat("<div>", kMaxNesting + 5) + QStringLiteral("x") + Repeat("</div>", kMaxNesting + 5),
                  Repeat("<div>", kMaxNesting) + QStringLiteral("x") + Repeat("</div>", kMaxNesting)},
        ShapeCase{"deepTablesLoseTheirTagsPastTheirLimit",
                  Repeat("<table><tr><td>", kMaxTableNesting + 2) + QStringLiteral("x") +
                      Repeat("</td></tr></table>", kMaxTableNesting + 2),
                  Repeat("<table><tr><td>", kMaxTableNesting) + QStringLiteral("x") +
                      Repeat("</td></tr></table>", kMaxTableNesting)},
        ShapeCase{"strayCellsOpenTheirRowAndTableOnce", QStringLiteral("<td>a<td>b"),
                  QStringLiteral("<table><tr><td>a</td><td>b")},
        ShapeCase{"rowClosesTheCellBeforeIt", QStringLiteral("<table><tr><td>a<tr><td>b</table>"),
                  QStringLiteral("<table><tr><td>a</td></tr><tr><td>b</td></tr></table>")},
        ShapeCase{"paragraphClosesInlineElementsAndTheParagraph", QStringLiteral("<p><b>a<p><font>b<p>c"),
                  QStringLiteral("<p><b>a</b></p><p><font>b</font></p><p>c")},
        ShapeCase{"paragraphInsideABlockKeepsIt", QStringLiteral("<p><div><b>a<p>b"),
                  QStringLiteral("<p><div><b>a<p>b")},
        ShapeCase{"itemClosesTheItemBeforeIt", QStringLiteral("<ul><li>a<li>b</ul>"),
                  QStringLiteral("<ul><li>a</li><li>b</li></ul>")},
        ShapeCase{"closeTagClosesWhatItHolds", QStringLiteral("<div><b><i>a</div>b"),
                  QStringLiteral("<div><b><i>a</i></b></div>b")},
        ShapeCase{"closeTagWithoutOpenElementIsLeft", QStringLiteral("</span>a"), QStringLiteral("</span>a")},
        ShapeCase{"selfClosedTagsAddNoDepth", Repeat("<div/><span />", kMaxNesting) + QStringLiteral("<b>x</b>"),
                  Repeat("<div/><span />", kMaxNesting) + QStringLiteral("<b>x</b>")},
        ShapeCase{"slashOfAnUnquotedValueClosesNothing", Repeat("<a href=x/>", kMaxNesting + 1) + QStringLiteral("y"),
                  Repeat("<a href=x/>", kMaxNesting) + QStringLiteral("y")},
        ShapeCase{"commentsAreCopiedAndNotCounted", QStringLiteral("<!-- <div><div> --><!DOCTYPE html><b>x</b>"),
                  QStringLiteral("<!-- <div><div> --><!DOCTYPE html><b>x</b>")},
        ShapeCase{"overlongWordGetsBreaks", Repeat("x", 2 * kBreakEvery + 1),
                  Repeat("x", kBreakEvery) + kBreak + Repeat("x", kBreakEvery) + kBreak + QStringLiteral("x")},
        ShapeCase{"wordAtTheLimitKeepsWhole", Repeat("x", kBreakEvery) + QStringLiteral(" ") + Repeat("y", kBreakEvery),
                  Repeat("x", kBreakEvery) + QStringLiteral(" ") + Repeat("y", kBreakEvery)},
        ShapeCase{"entityIsNeverSplit", Repeat("x", kBreakEvery - 1) + QStringLiteral("&amp;&amp;"),
                  Repeat("x", kBreakEvery - 1) + QStringLiteral("&amp;") + kBreak + QStringLiteral("&amp;")},
        ShapeCase{"styleSheetsAndTitlesGetNoBreaks",
                  QStringLiteral("<title>") + Repeat("t", kBreakEvery + 1) + QStringLiteral("</title><style>") +
                      Repeat("s", kBreakEvery + 1) + QStringLiteral("</style>"),
                  QStringLiteral("<title>") + Repeat("t", kBreakEvery + 1) + QStringLiteral("</title><style>") +
                      Repeat("s", kBreakEvery + 1) + QStringLiteral("</style>")},
        ShapeCase{"styleSheetWhoseTagsAreLeftOutGetsBreaks",
                  Repeat("<div>", kMaxNesting) + QStringLiteral("<style>") + Repeat("s", kBreakEvery + 1),
                  Repeat("<div>", kMaxNesting) + Repeat("s", kBreakEvery) + kBreak + QStringLiteral("s")}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

} // namespace
