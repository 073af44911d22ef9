/*
 * Drives a shown THtmlView through Qt and GoogleTest. The HtmlView fixture gives each test a
 * 400x300 view and a temporary folder, plus helpers that write pages and pictures there and turn
 * document positions into viewport pixels. The tests cover: the file name the view reports after
 * each open, show or clear; the exact ViewError messages; charset decoding; caret and signed
 * selection length; CR LF text for selection and clipboard; link clicks routed through
 * OnHotSpotClick and OnRightClick; links followed relative to the shown page's folder; resources
 * fetched through the exposed loadResource; kept scroll positions; and page counting and printing
 * into a PDF file. Each derived fixture calls HtmlView::SetUp before its own steps, so the view is
 * shown and root is set before any page is written.
 */
#include "platform/html_view.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::THtmlView;
using platform::ViewError;

// Turns a UTF-8 literal into a QString, so expected texts with non-ASCII characters compare equal
// to the view's text.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

/// Exposes the resource loader the document calls for pictures and style sheets.
class ProbeView : public THtmlView {
  public:
    using THtmlView::loadResource;
};

class HtmlView : public ::testing::Test {
  protected:
    // Stops the test at once if the temporary folder could not be made. root ends in "/", so the
    // helpers can append relative paths directly. The view is shown so that it lays its text out
    // and mouse events reach a real viewport.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString() + "/";
        view.resize(400, 300);
        view.show();
    }

    /// Writes `bytes` to root + rel (rel uses "/"); returns the full path.
    std::string Write(const std::string& rel, const std::string& bytes) {
        const QString path = QString::fromStdString(root + rel);
        // mkpath creates every missing parent, so rel may name nested folders such as
        // "dados/a/3f/p.htm".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed open is recorded, but the path is still returned, so the calling test goes on
        // and reports its own mismatch.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes reach the disk unconverted, so pages can carry single-byte charsets for the
        // decoding cases.
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return root + rel;
    }

    // Saves a solid red picture in the named Qt image format, 40x30 unless a size is given; the
    // tests later check only its size.
    std::string WritePicture(const std::string& rel, const char* format, QSize size = QSize(40, 30)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QString::fromStdString(root + rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, format));
        return root + rel;
    }

    // Builds a page tall enough to scroll: numbered paragraphs, then an anchor named "end" in the
    // last one, which is the target of the "#end" links. The first text is always "Paragraph
    // number 0".
    static std::string LongPage(int paragraphs) {
        std::string html;
        for (int i = 0; i < paragraphs; ++i) {
            html += "<p>Paragraph number " + std::to_string(i) + " of a long article.</p>";
        }
        return html + "<p><a name=\"end\">The end</a></p>";
    }

    /// The centre of the caret rectangle before document position `pos`, in viewport pixels.
    QPoint PointOf(int pos) {
        // The cursor works on the view's own document, so cursorRect yields coordinates in the
        // viewport that the mouse events below are sent to.
        QTextCursor c(view.document());
        c.setPosition(pos);
        return view.cursorRect(c).center();
    }

    // Reads the document text directly, apart from the view's own SelectedText and copy methods.
    QString Text() const { return view.document()->toPlainText(); }

    // dir is declared before view, so the view is destroyed first and the folder it read from is
    // removed last.
    QTemporaryDir dir;
    std::string root;
    ProbeView view;
};

// --- document file name -----------------------------------------------------------------------

TEST_F(HtmlView, DocumentFileNameFollowsEachOperation) {
    // A view that has opened nothing names no file.
    EXPECT_EQ(view.DocumentFileName(), "");

    Write("dados/a/3f/p.htm", "<p>Page</p>");
    // The file is written with slashes but opened by a name holding backslashes. The view must
    // find it and still report the name exactly as it was passed.
    const std::string stored = root + "dados/a\\3f\\p.htm";
    view.OpenDocumentFile(stored);
    EXPECT_EQ(view.DocumentFileName(), stored);
    EXPECT_EQ(Text(), U("Page"));

    // An empty reference name clears the reported name.
    view.ShowHtmlText("<b>Fazendo a busca...</b>", "");
    EXPECT_EQ(view.DocumentFileName(), "");
    EXPECT_EQ(Text(), U("Fazendo a busca..."));

    // A non-empty reference name becomes the reported name, although no such file exists.
    view.ShowHtmlText("<p>x</p>", root + "ref.htm");
    EXPECT_EQ(view.DocumentFileName(), root + "ref.htm");

    // ClearDocument empties the text but leaves the last name in place.
    view.ClearDocument();
    EXPECT_EQ(view.DocumentFileName(), root + "ref.htm");
    EXPECT_TRUE(view.document()->isEmpty());

    // A fragment after '#' is cut from the reported name.
    view.OpenDocumentFile(stored + "#sec");
    EXPECT_EQ(view.DocumentFileName(), stored);
}

TEST_F(HtmlView, MissingFileThrowsExactMessageAndKeepsView) {
    const std::string page = Write("a.htm", "<p>Kept</p>");
    // Write creates "folder.htm" as a parent folder, so opening that path meets a directory, which
    // must be reported like a missing file.
    Write("folder.htm/inside.txt", "x"); // a folder named like a page
    view.OpenDocumentFile(page);

    // The message names the file as the file system saw it: stored backslashes as "/".
    struct Failure {
        std::string path;
        std::string message;
    };
    // A missing file or a folder gives "Can't locate file: " plus the path with backslashes turned
    // into slashes. An empty path gives that prefix alone. A path that exists but can't be read
    // gives "Cannot open file " plus the converted path.
    const Failure failures[] = {
        {root + "dados\\0\\missing.htm", "Can't locate file: " + root + "dados/0/missing.htm"},
        {root + "folder.htm", "Can't locate file: " + root + "folder.htm"},
        {std::string(), "Can't locate file: "},
        // A regular file that no one can read, root included.
        {"\\proc\\self\\mem", "Cannot open file /proc/self/mem"},
    };
    // After every failure the earlier page must still be shown, by both name and text, so a failed
    // open changes nothing.
    for (const Failure& failure : failures) {
        try {
            view.OpenDocumentFile(failure.path);
            ADD_FAILURE() << "no error for " << failure.path;
        } catch (const ViewError& e) {
            EXPECT_EQ(std::string(e.what()), failure.message);
        }
        EXPECT_EQ(view.DocumentFileName(), page);
        EXPECT_EQ(Text(), U("Kept"));
    }
}

// Raw page bytes, and the text the document must hold, written as UTF-8.
struct DecodeCase {
    const char* bytes;
    const char* expectedUtf8;
};

// Lets GoogleTest print a failing case by its raw page bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
    return os << c.bytes;
}

class HtmlViewDecode : public HtmlView, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(HtmlViewDecode, PageTextIsDecodedByItsCharset) {
    view.OpenDocumentFile(Write("p.htm", GetParam().bytes));
    EXPECT_EQ(Text(), U(GetParam().expectedUtf8));
}

// The first case declares no charset and must get the same Windows-1252 reading as the later
// cases. The next two declare UTF-8, once in each meta form and once in upper case, and must not
// be decoded as single bytes.
INSTANTIATE_TEST_SUITE_P(
    Charsets, HtmlViewDecode,
    ::testing::Values(DecodeCase{"<p>S\xE3o \x80 \x93x\x94</p>", "S\xC3\xA3o \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
                      DecodeCase{"<head><meta charset=\"utf-8\"></head><p>S\xC3\xA3o</p>", "S\xC3\xA3o"},
                      DecodeCase{"<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                                 "</head><p>S\xC3\xA3o</p>",
                                 "S\xC3\xA3o"},
                      // Latin-1 pages are read as Windows-1252, as browsers do.
                      DecodeCase{"<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=iso-8859-1\"></head><p>S\xE3o \x80</p>",
                                 "S\xC3\xA3o \xE2\x82\xAC"},
                      // An unknown charset name falls back to Windows-1252.
                      DecodeCase{"<head><meta charset=\"no-such-set\"></head><p>S\xE3o</p>", "S\xC3\xA3o"}));

// Text given straight to ShowHtmlText, with no meta charset, is read the same single-byte way as
// an undeclared page.
TEST_F(HtmlView, ShowHtmlTextReadsWindows1252) {
    view.ShowHtmlText("<p><b>Artigo n\xE3o encontrado...</b>", "");
    EXPECT_EQ(Text(), U("Artigo n\xC3\xA3o encontrado..."));
}

// --- caret and selection --------------------------------------------------------------------

constexpr int kTwoParagraphsLength = 18; // "Hello world" + separator + "Second"

// SelectWholeDocument never moves the caret. With the caret at 0 the length is +18; with the caret
// at 5 or at the end it is -18.
TEST_F(HtmlView, SelectWholeDocumentKeepsCaretAndSignsTheLength) {
    view.ShowHtmlText("<p>Hello world</p><p>Second</p>", "");
    const struct {
        int caret;
        int length;
    } cases[] = {{0, kTwoParagraphsLength}, {5, -kTwoParagraphsLength}, {kTwoParagraphsLength, -kTwoParagraphsLength}};
    for (const auto& c : cases) {
        view.SetCaretPosition(c.caret);
        EXPECT_EQ(view.SelectionLength(), 0);
        view.SelectWholeDocument();
        EXPECT_EQ(view.SelectionLength(), c.length) << c.caret;
        EXPECT_EQ(view.CaretPosition(), c.caret);
        // The two paragraphs are joined by CR LF in the selected text.
        EXPECT_EQ(view.SelectedText(), U("Hello world\r\nSecond"));
    }
}

TEST_F(HtmlView, CaretAndSignedLengthRestoreASelection) {
    view.ShowHtmlText("<p>Hello world</p><p>Second</p>", "");
    // Caret 3 with +4 and caret 7 with -4 select the same four characters "lo w" from opposite
    // ends.
    for (const auto& [caret, length] : {std::pair{3, 4}, std::pair{7, -4}}) {
        view.SetCaretPosition(caret);
        view.SetSelectionLength(length);
        const int c = view.CaretPosition();
        const int n = view.SelectionLength();
        EXPECT_EQ(c, caret);
        EXPECT_EQ(n, length);
        EXPECT_EQ(view.SelectedText(), U("lo w"));

        view.SelectWholeDocument(); // something else changes the selection ...
        view.SetCaretPosition(c);   // ... and it is set back from caret and length
        view.SetSelectionLength(n);
        EXPECT_EQ(view.SelectionLength(), length);
        EXPECT_EQ(view.SelectedText(), U("lo w"));
    }

    // Select-all with the caret inside, restored: from the caret back to the first character.
    view.SetCaretPosition(5);
    view.SelectWholeDocument();
    const int n = view.SelectionLength();
    view.SetCaretPosition(5);
    view.SetSelectionLength(n);
    // Caret 5 with a length of -18 is clamped at the document start, so the restored selection is
    // -5: "Hello".
    EXPECT_EQ(view.SelectionLength(), -5);
    EXPECT_EQ(view.SelectedText(), U("Hello"));
}

TEST_F(HtmlView, CaretAndSelectionAreClampedToTheDocument) {
    view.ShowHtmlText("<p>Hello world</p><p>Second</p>", "");
    // Caret 15 plus 100 stops at the end, 18, giving length 3 and the last three characters. Minus
    // 100 stops at 0, giving -15.
    view.SetCaretPosition(15);
    view.SetSelectionLength(100);
    EXPECT_EQ(view.SelectionLength(), 3);
    EXPECT_EQ(view.SelectedText(), U("ond"));
    view.SetSelectionLength(-100);
    EXPECT_EQ(view.SelectionLength(), -15);
    view.SetSelectionLength(0);
    EXPECT_EQ(view.SelectionLength(), 0);
    EXPECT_EQ(view.SelectedText(), QString());
    // A caret past the end goes to the end, 18, and a negative one goes to 0.
    view.SetCaretPosition(1000);
    EXPECT_EQ(view.CaretPosition(), kTwoParagraphsLength);
    view.SetCaretPosition(-3);
    EXPECT_EQ(view.CaretPosition(), 0);
}

// Select-all does nothing on a view never given text, on a cleared view, and while
// SetNoSelect(true) is on.
TEST_F(HtmlView, SelectWholeDocumentDoesNothingWhenEmptyOrNoSelect) {
    view.SelectWholeDocument();
    EXPECT_EQ(view.SelectionLength(), 0);

    view.ShowHtmlText("<p>Hello</p>", "");
    view.ClearDocument();
    view.SelectWholeDocument();
    EXPECT_EQ(view.SelectionLength(), 0);

    view.ShowHtmlText("<p>Hello</p>", "");
    view.SetNoSelect(true);
    view.SelectWholeDocument();
    EXPECT_EQ(view.SelectionLength(), 0);
}

// New text resets the caret and length to 0 and drops the painted highlight kept in
// extraSelections.
TEST_F(HtmlView, NewDocumentEmptiesTheSelection) {
    view.ShowHtmlText("<p>Hello world</p>", "");
    view.SetCaretPosition(4);
    view.SelectWholeDocument();
    view.ShowHtmlText("<p>Other</p>", "");
    EXPECT_EQ(view.SelectionLength(), 0);
    EXPECT_EQ(view.CaretPosition(), 0);
    EXPECT_TRUE(view.extraSelections().isEmpty());
}

TEST_F(HtmlView, SelectedTextAndClipboardUseCrLf) {
    // The page mixes a no-break space, a line break, two paragraphs and a table, so every kind of
    // separator reaches the selected text.
    view.ShowHtmlText("<p>Hello&nbsp;world<br>line</p><p>Second</p><table><tr><td>c1</td><td>c2</td></tr></table>", "");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(U("former content"));

    view.CopySelection(); // nothing selected: the clipboard keeps its content
    EXPECT_EQ(clipboard->text(), U("former content"));

    view.SelectWholeDocument();
    const QString selected = view.SelectedText();
    // The no-break space stays as U+00A0, while the line break and the paragraph ends become CR
    // LF.
    EXPECT_TRUE(selected.startsWith(U("Hello\xC2\xA0world\r\nline\r\nSecond\r\n"))) << selected.toStdString();
    EXPECT_TRUE(selected.contains(U("c1\r\nc2")));
    // Qt's paragraph separator U+2029, its line separator U+2028 and its frame start and end marks
    // U+FDD0 and U+FDD1 must all be converted or dropped.
    for (QChar c : {QChar(0x2029), QChar(0x2028), QChar(0xFDD0), QChar(0xFDD1)}) {
        EXPECT_FALSE(selected.contains(c)) << int(c.unicode());
    }
    // No LF may appear without a CR before it.
    EXPECT_FALSE(selected.contains(QRegularExpression(U("[^\r]\n"))));

    // A copy with a selection puts exactly SelectedText on the clipboard.
    view.CopySelection();
    EXPECT_EQ(clipboard->text(), selected);
}

// Blanks and line ends from the HTML source that the layout collapses must not reach the copied
// text. A no-break space and preformatted text keep theirs.
TEST_F(HtmlView, NoLineOfTheTextEndsInABlankThePageDoesNotShow) {
    struct Case {
        const char* name;
        const char* page;
        const char* text; // the whole text, as selected and copied
    };
    // In the table case the text starts and ends with CR LF, the separators around the table.
    const Case cases[] = {
        {"crLfBetweenParagraphs",
         "<html>\r\n<body>\r\n<h1>T\xEDtulo</h1>\r\n<p>Um \r\ndois</p>\r\n<p>Tr\xEAs</p>\r\n</body>\r\n</html>\r\n",
         "T\xC3\xADtulo\r\nUm dois\r\nTr\xC3\xAAs"},
        {"lfAtThePageEnd", "<p>Um</p>\n<p>Dois</p>\n", "Um\r\nDois"},
        {"blanksBeforeAClose", "<p>Um <b>dois</b>\r\n</p><ul>\r\n<li>a </li>\r\n<li>b\r\n</li></ul>",
         "Um dois\r\na\r\nb"},
        {"blanksBeforeABreak", "<p>Um \r\n<br>\r\ndois</p>", "Um\r\ndois"},
        {"tableCells", "<table><tr><td>c1\r\n</td><td>c2 </td></tr>\r\n</table>", "\r\nc1\r\nc2\r\n"},
        {"noBreakingSpaceStays", "<p>Um&nbsp;</p>", "Um\xC2\xA0"},
        {"preformattedKeepsItsBlanks", "<pre>a  \r\nb</pre>", "a  \r\nb"},
    };
    // SelectionLength counts document characters, where each line end is a single separator. So
    // the expected length is the expected text with its CRs removed: "Um\r\nDois" gives 7.
    for (const Case& c : cases) {
        view.ShowHtmlText(c.page, "");
        view.SelectWholeDocument();
        EXPECT_EQ(view.SelectedText(), U(c.text)) << c.name;
        // The document itself holds no such blank: the selection's highlight ends with the text.
        EXPECT_EQ(view.SelectionLength(), QString(U(c.text)).remove(QLatin1Char('\r')).size()) << c.name;
    }
}

// PageDown must scroll and Home must return to the top. Ctrl+C, Ctrl+Insert and Ctrl+A must leave
// the clipboard, the caret and the length as they were.
TEST_F(HtmlView, KeysScrollOnlyTheTextControlsCopyAndSelectAllDoNothing) {
    view.ShowHtmlText(LongPage(200), "");
    view.setFocus();
    QScrollBar* bar = view.verticalScrollBar();
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);

    QClipboard* clipboard = QGuiApplication::clipboard();
    // A program-made selection of four characters from caret 3 is the state that each key must
    // keep.
    view.SetCaretPosition(3);
    view.SetSelectionLength(4);
    clipboard->setText(U("antes"));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ControlModifier},
          std::pair{Qt::Key_A, Qt::ControlModifier}}) {
        QTest::keyClick(&view, key, modifiers);
        EXPECT_EQ(clipboard->text(), U("antes")) << key;
        EXPECT_EQ(view.CaretPosition(), 3) << key;
        EXPECT_EQ(view.SelectionLength(), 4) << key;
    }
}

TEST_F(HtmlView, MouseDragSetsSelectionWithCaretWhereTheDragEnded) {
    view.ShowHtmlText("<p>Hello world</p>", "");
    QWidget* vp = view.viewport();

    // A forward drag from 0 to 5 leaves the caret at 5, with -5 reaching back to where the press
    // was.
    QTest::mousePress(vp, Qt::LeftButton, {}, PointOf(0));
    QTest::mouseMove(vp, PointOf(5));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, PointOf(5));
    EXPECT_EQ(view.CaretPosition(), 5);
    EXPECT_EQ(view.SelectionLength(), -5);
    EXPECT_EQ(view.SelectedText(), U("Hello"));

    // A backward drag from 11 to 6 leaves the caret at 6, with +5 covering "world".
    QTest::mousePress(vp, Qt::LeftButton, {}, PointOf(11));
    QTest::mouseMove(vp, PointOf(6));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, PointOf(6));
    EXPECT_EQ(view.CaretPosition(), 6);
    EXPECT_EQ(view.SelectionLength(), 5);
    EXPECT_EQ(view.SelectedText(), U("world"));

    // A click drops a selection made by the program, the painted one included.
    view.SetCaretPosition(3);
    view.SelectWholeDocument();
    // A plain click at 3 must clear both the selection and the painted highlight.
    QTest::mouseClick(vp, Qt::LeftButton, {}, PointOf(3));
    EXPECT_EQ(view.SelectionLength(), 0);
    EXPECT_TRUE(view.extraSelections().isEmpty());
}

// --- link clicks ----------------------------------------------------------------------------

class HtmlViewLinks : public HtmlView {
  protected:
    // The page in sub/ links with backslashed relative paths, one holding non-ASCII bytes and a
    // fragment. The handler records each src and sets handled to takeLinks; it must receive
    // handled as false.
    void SetUp() override {
        HtmlView::SetUp();
        page = Write("sub/a.htm", "<p>Go <a href=\"..\\pasta\\caf\xE9.htm#se\xE7\xE3o\">there</a> now</p>"
                                  "<p><a href=\"..\\b.htm\">up</a></p>");
        Write("b.htm", "<p>Page B</p>");
        view.OpenDocumentFile(page);
        view.OnHotSpotClick = [this](THtmlView* sender, const std::string& src, bool& handled) {
            EXPECT_EQ(sender, &view);
            EXPECT_FALSE(handled);
            clicks.push_back(src);
            handled = takeLinks;
        };
        view.OnRightClick = [this](THtmlView* sender) {
            EXPECT_EQ(sender, &view);
            ++rightClicks;
        };
    }

    // Returns the midpoint between the caret centres before the word's second and third
    // characters. That point lies in the middle of the second character, inside the link and away
    // from its edges.
    QPoint Inside(const QString& word) {
        const int pos = static_cast<int>(Text().indexOf(word));
        EXPECT_GE(pos, 0);
        return (PointOf(pos + 1) + PointOf(pos + 2)) / 2;
    }

    std::string page;
    std::vector<std::string> clicks;
    int rightClicks = 0;
    // When true, the handler claims every link, so the view does not navigate.
    bool takeLinks = true;
};

TEST_F(HtmlViewLinks, ClickRaisesHotSpotWithTheHrefAsWritten) {
    // anchorAt gives the href as Qt decoded it, compared here in UTF-8. The handler below receives
    // it in the page's own single-byte form, with the backslashes kept.
    EXPECT_EQ(view.anchorAt(Inside(U("there"))).toStdString(),
              std::string("..\\pasta\\caf\xC3\xA9.htm#se\xC3\xA7\xC3\xA3o"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Inside(U("there")));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "..\\pasta\\caf\xE9.htm#se\xE7\xE3o");
    EXPECT_EQ(view.DocumentFileName(), page); // taken by the handler: the view stays
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(HtmlViewLinks, LinkLeftByTheHandlerIsFollowed) {
    // With the handler leaving handled false, the view follows "..\b.htm" itself, from sub/ up to
    // the parent folder, and reports it with a slash.
    takeLinks = false;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Inside(U("up")));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "..\\b.htm");
    EXPECT_EQ(view.DocumentFileName(), root + "b.htm");
    EXPECT_EQ(Text(), U("Page B"));
}

TEST_F(HtmlViewLinks, DragOverALinkOrRightClickIsNoLinkClick) {
    // A press at 0 released on the link is a drag: it selects text and raises no hotspot. A right
    // click then fires only OnRightClick.
    const QPoint start = PointOf(0);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.viewport(), Inside(U("there")));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, Inside(U("there")));
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(view.SelectionLength(), 0);

    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, Inside(U("there")));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(rightClicks, 1);
    EXPECT_NE(view.SelectionLength(), 0); // a right click keeps the selection
}

// --- following links ------------------------------------------------------------------------

class HtmlViewFollow : public HtmlView {
  protected:
    // a.htm in sub/ is long enough to scroll. C.HTML checks an upper-case extension, and a pdf and
    // a png sit beside a.htm. The page is opened under a backslash name, which the tests expect
    // back unchanged.
    void SetUp() override {
        HtmlView::SetUp();
        page = Write("sub/a.htm", LongPage(200));
        Write("b.htm", "<p>Page B</p><p>" + std::string(400, 'x') + "</p>" + LongPage(200));
        Write("C.HTML", "<p>Page C</p>");
        Write("sub/doc.pdf", "%PDF-1.4");
        WritePicture("sub/pic.png", "PNG", QSize(50, 40));
        view.OpenDocumentFile(root + "sub\\a.htm");
    }
    std::string page;
};

// "#end" alone scrolls the page shown without reopening it, and the reported name keeps its
// backslash form.
TEST_F(HtmlViewFollow, AnchorScrollsThePageShown) {
    ASSERT_EQ(view.verticalScrollBar()->value(), 0);
    view.FollowLink("#end");
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.DocumentFileName(), root + "sub\\a.htm");

    // The page shown named by its file: only scrolled, not reopened.
    view.verticalScrollBar()->setValue(0);
    // "a.htm" resolves against the shown page's folder to the same file, so the view only scrolls.
    view.FollowLink("a.htm#end");
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.DocumentFileName(), root + "sub\\a.htm");
}

struct OpenCase {
    const char* src;
    const char* expectedName; // relative to the temporary folder
    const char* textStart;
};

std::ostream& operator<<(std::ostream& os, const OpenCase& c) {
    return os << c.src;
}

class HtmlViewFollowOpens : public HtmlViewFollow, public ::testing::WithParamInterface<OpenCase> {};

// expectedName is the resolved name with slashes, relative to root.
TEST_P(HtmlViewFollowOpens, PageResolvedAgainstTheShownPagesFolder) {
    view.FollowLink(GetParam().src);
    EXPECT_EQ(view.DocumentFileName(), root + GetParam().expectedName);
    EXPECT_TRUE(Text().startsWith(U(GetParam().textStart))) << Text().left(30).toStdString();
}

// Backslash and slash separators, a '..' that leaves sub and comes back, an upper-case extension
// and a fragment must all reach the files written in SetUp. For example, "..\sub\..\C.HTML" leads
// to root + "C.HTML".
INSTANTIATE_TEST_SUITE_P(Links, HtmlViewFollowOpens,
                         ::testing::Values(OpenCase{"..\\b.htm", "b.htm", "Page B"},
                                           OpenCase{"../b.htm", "b.htm", "Page B"},
                                           OpenCase{"..\\sub\\..\\C.HTML", "C.HTML", "Page C"},
                                           OpenCase{"..\\C.HTML#top", "C.HTML", "Page C"}));

TEST_F(HtmlView, LinksInAFolderNamedInLatin1ResolveOnTheFileSystemsBytes) {
    // The folder name holds a lone byte that is not valid UTF-8. mkdir and ofstream write it as
    // raw bytes, so the view must build and compare paths from those same bytes.
    const std::string folder = root + "Enciclop\xE9"
                                      "dia/";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const auto& [name, html] :
         {std::pair{"a.htm", LongPage(200)}, std::pair{"b.htm", "<p>Page B</p>" + LongPage(200)}}) {
        std::ofstream(folder + name, std::ios::binary) << html;
    }
    view.OpenDocumentFile(folder + "a.htm");
    // The same page named by its file is only scrolled.
    view.FollowLink("a.htm#end");
    EXPECT_GT(view.verticalScrollBar()->value(), 0) << "the page shown, only scrolled";
    view.FollowLink("..\\Enciclop\xE9"
                    "dia\\b.htm");
    EXPECT_EQ(view.DocumentFileName(), folder + "b.htm");
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Page B")));
}

TEST_F(HtmlViewFollow, PageAnchorAfterOpeningScrolls) {
    // A link to another page with a fragment opens that page and then scrolls it to the anchor.
    view.FollowLink("..\\b.htm#end");
    EXPECT_EQ(view.DocumentFileName(), root + "b.htm");
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST_F(HtmlViewFollow, PictureIsShownAlone) {
    // A picture becomes a document holding only the object replacement character U+FFFC. The
    // picture's 40-pixel height gives the document at least that height.
    view.FollowLink("pic.png");
    EXPECT_EQ(view.DocumentFileName(), root + "sub/pic.png");
    EXPECT_EQ(Text(), QString(QChar(0xFFFC)));
    EXPECT_GE(view.document()->size().height(), 40);
}

TEST_F(HtmlViewFollow, OtherExtensionsAreIgnored) {
    // A pdf, a name without an extension, a mailto link and a bare "#" must neither throw nor
    // change the page.
    for (const char* src : {"doc.pdf", "..\\b", "mailto:x@y.z", "#"}) {
        view.FollowLink(src);
        EXPECT_EQ(view.DocumentFileName(), root + "sub\\a.htm") << src;
        EXPECT_TRUE(Text().startsWith(U("Paragraph number 0"))) << src;
    }
}

TEST_F(HtmlViewFollow, MissingPageOrPictureThrowsCantLocate) {
    for (const std::string& src :
         {std::string("missing.htm"), std::string("..\\nada\\x.html#a"), std::string("no.gif")}) {
        // The expected message is built like the view's: the src without its fragment, appended to
        // sub/, backslashes turned into slashes, then cleaned of '..'. For example,
        // "..\nada\x.html#a" gives root + "nada/x.html".
        const std::string file = src.substr(0, src.find('#'));
        std::string expected = root + "sub/" + file;
        for (char& c : expected) {
            c = c == '\\' ? '/' : c;
        }
        expected = QDir::cleanPath(QString::fromStdString(expected)).toStdString();
        try {
            view.FollowLink(src);
            ADD_FAILURE() << "no error for " << src;
        } catch (const ViewError& e) {
            EXPECT_EQ(std::string(e.what()), "Can't locate file: " + expected);
        }
        EXPECT_EQ(view.DocumentFileName(), root + "sub\\a.htm");
    }
}

// --- pictures and style sheets inside pages -------------------------------------------------

struct PictureCase {
    const char* file;
    const char* format;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c) {
    return os << c.file;
}

class HtmlViewPictures : public HtmlView, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(HtmlViewPictures, RelativePictureLoadsAgainstThePageFolder) {
    // Each picture is referenced twice, by a backslash path and by a slash path.
    WritePicture(std::string("dados/a/img/") + GetParam().file, GetParam().format);
    const std::string html =
        std::string("<p>x</p><img src=\"img\\") + GetParam().file + "\"><img src=\"img/" + GetParam().file + "\">";
    view.OpenDocumentFile(Write("dados/a/page.htm", html));

    for (const QString& src : {U("img\\") + U(GetParam().file), U("img/") + U(GetParam().file)}) {
        // Resolving against the document's baseUrl gives the URL the document itself would
        // request, and both forms must load at 40x30.
        const QUrl url = view.document()->baseUrl().resolved(QUrl(src));
        const QVariant resource = view.loadResource(QTextDocument::ImageResource, url);
        const QImage image = resource.value<QImage>();
        EXPECT_FALSE(image.isNull()) << src.toStdString();
        EXPECT_EQ(image.size(), QSize(40, 30));
    }
    // Both pictures take their place in the layout.
    EXPECT_GE(view.document()->size().height(), 30);
}

// PNG, JPEG and BMP pictures each go through the same loader.
INSTANTIATE_TEST_SUITE_P(Formats, HtmlViewPictures,
                         ::testing::Values(PictureCase{"pic.png", "PNG"}, PictureCase{"pic.jpg", "JPEG"},
                                           PictureCase{"pic.bmp", "BMP"}));

TEST_F(HtmlView, PictureInAFolderNamedInLatin1LoadsAgainstThePageFolder) {
    const std::string folder = root + "Enciclop\xE9"
                                      "dia/";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "img").c_str(), 0700), 0);
    QImage picture(QSize(40, 30), QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The PNG is encoded in memory and written with ofstream, so the file's path keeps its raw
    // bytes.
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    std::ofstream(folder + "img/pic.png", std::ios::binary) << png.toStdString();
    std::ofstream(folder + "page.htm", std::ios::binary) << "<p>x</p><img src=\"img\\pic.png\">";

    view.OpenDocumentFile(folder + "page.htm");
    const QUrl url = view.document()->baseUrl().resolved(QUrl(QStringLiteral("img/pic.png")));
    EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, url).value<QImage>().size(), QSize(40, 30));
    EXPECT_GE(view.document()->size().height(), 30) << "the picture takes its place in the layout";

    // The same picture followed as a link is shown alone under its slash name.
    view.FollowLink("img/pic.png");
    EXPECT_EQ(view.DocumentFileName(), folder + "img/pic.png");
    EXPECT_GE(view.document()->size().height(), 30) << "the picture shown alone";
}

TEST_F(HtmlView, PictureThatIsNoRegularFileIsLeftOut) {
    // A pipe would block the layout for good; a device would be read without end.
    QDir().mkpath(QString::fromStdString(root + "page"));
    // A named pipe saved under a picture's name. The other img points at a device, and the page
    // must still open and show its text.
    ASSERT_EQ(::mkfifo((root + "page/pipe.png").c_str(), 0600), 0);
    const std::string page = Write("page/p.htm", "<p><img src=\"pipe.png\"><img src=\"file:///dev/zero\">Text</p>");
    view.OpenDocumentFile(page);
    EXPECT_EQ(view.DocumentFileName(), page);
    EXPECT_TRUE(Text().contains(U("Text")));
}

// One page links a typed style sheet with a slash path; the other uses an untyped upper-case tag
// with a backslash path. Both must colour the text red.
TEST_F(HtmlView, StyleSheetLinkResolvesAgainstThePageFolder) {
    Write("main.css", "p { color: #ff0000; }");
    Write("sub/typed.htm", "<head><link rel=\"stylesheet\" type=\"text/css\" href=\"../main.css\" /></head><p>Red</p>");
    Write("sub/untyped.htm", "<head><LINK REL=stylesheet HREF=\"..\\main.css\"></head><p>Red</p>");
    for (const char* page : {"sub/typed.htm", "sub\\untyped.htm"}) {
        view.OpenDocumentFile(root + page);
        QTextCursor c(view.document());
        // Position 1 lies inside "Red", so it carries the sheet's colour.
        c.setPosition(1);
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0)) << page;
    }
}

TEST_F(HtmlView, DefaultFontsApply) {
    view.SetDefFontName(U("Arial"));
    view.SetDefFontSize(10);
    view.SetDefPreFontName(U("Courier New"));
    view.ShowHtmlText("<p>text</p><pre>code</pre>", "");
    EXPECT_EQ(view.document()->defaultFont().family(), U("Arial"));
    EXPECT_EQ(view.document()->defaultFont().pointSize(), 10);
    QTextCursor c(view.document());
    // Position 7 is inside the pre block: "text" holds 0 to 3, the separator is at 4, and "code"
    // starts at 5.
    c.setPosition(7);
    EXPECT_TRUE(c.charFormat().fontFamilies().toStringList().contains(U("Courier New")))
        << c.charFormat().fontFamilies().toStringList().join(U(",")).toStdString();
}

TEST_F(HtmlView, BorderShowsOnlyWhileFocused) {
    // htFocused draws no frame until the view has focus. The 1-pixel frame then appears without
    // moving the viewport.
    view.SetBorderStyle(THtmlView::BorderStyle::htNone);
    EXPECT_EQ(view.frameWidth(), 0);
    view.SetBorderStyle(THtmlView::BorderStyle::htFocused);
    EXPECT_EQ(view.frameWidth(), 0);
    const QRect unfocused = view.viewport()->geometry();
    view.activateWindow();
    view.setFocus();
    QApplication::processEvents();
    // Some platforms give the window no focus, so the focused half can't be checked there.
    if (!view.hasFocus()) {
        GTEST_SKIP() << "the platform gives no focus";
    }
    EXPECT_EQ(view.frameWidth(), 1);
    EXPECT_EQ(view.viewport()->geometry(), unfocused); // the text does not move
}

// --- scroll position when a page is opened --------------------------------------------------

TEST_F(HtmlView, ReopeningThePageShownKeepsItsScrollPosition) {
    const std::string a = Write("a.htm", LongPage(200));
    const std::string b = Write("b.htm", LongPage(200));
    view.OpenDocumentFile(a);
    // Reopening the same file keeps 300, and so does clearing first. Another file starts at 0.
    view.verticalScrollBar()->setValue(300);

    view.OpenDocumentFile(a);
    EXPECT_EQ(view.verticalScrollBar()->value(), 300);

    view.ClearDocument(); // the link handler clears before it opens the same page again
    view.OpenDocumentFile(a);
    EXPECT_EQ(view.verticalScrollBar()->value(), 300);

    view.OpenDocumentFile(b);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

// --- printing -------------------------------------------------------------------------------

int PdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = f.readAll();
    // Counts page objects in the raw PDF. Each "/Type /Pages" also contains "/Type /Page", so the
    // tree nodes are subtracted. The result is -1 when no file was written.
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

class HtmlViewPrint : public HtmlView {
  protected:
    // Each test prints to out.pdf in the temporary folder on A4, at the printer's high resolution.
    void SetUp() override {
        HtmlView::SetUp();
        pdfPath = dir.filePath(QStringLiteral("out.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    QString pdfPath;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(HtmlViewPrint, CountFollowsDocumentMarginsAndScale) {
    // An empty view counts 0 pages, even with no printer given.
    EXPECT_EQ(view.CountPrintPages(printer), 0);
    EXPECT_EQ(view.CountPrintPages(), 0); // empty view: no printer needed

    view.ShowHtmlText("<p>One short page</p>", "");
    EXPECT_EQ(view.CountPrintPages(printer), 1);

    view.ShowHtmlText(LongPage(300), "");
    view.SetPrintMargins(2.0, 2.0, 2.0, 2.0);
    view.SetPrintScale(1.0);
    const int pages = view.CountPrintPages(printer);
    EXPECT_GT(pages, 3);

    // The margin set (2, 8, 2, 8) and the scale 2.0 each give more pages than margins of 2 at
    // scale 1.
    view.SetPrintMargins(2.0, 8.0, 2.0, 8.0);
    EXPECT_GT(view.CountPrintPages(printer), pages);
    view.SetPrintMargins(2.0, 2.0, 2.0, 2.0);
    view.SetPrintScale(2.0);
    EXPECT_GT(view.CountPrintPages(printer), pages);
}

TEST_F(HtmlViewPrint, RangePrintsThePagesAsked) {
    view.ShowHtmlText(LongPage(300), "");
    const int pages = view.CountPrintPages(printer);
    ASSERT_GT(pages, 3);

    const struct {
        int first;
        int last;
        int printed;
    } cases[] = {{0, 2, 2}, {1, 1, 1}, {2, 9999, pages - 1}, {0, pages, pages}};
    for (const auto& c : cases) {
        QFile::remove(pdfPath);
        view.PrintPageRange(printer, c.first, c.last);
        EXPECT_EQ(PdfPageCount(pdfPath), c.printed) << c.first << ".." << c.last;
    }

    QFile::remove(pdfPath);
    // A first page after the last one prints nothing, and no PDF is written.
    view.PrintPageRange(printer, 3, 2); // nothing to print: no job
    EXPECT_FALSE(QFile::exists(pdfPath));
}

// A document longer than the text layout's coordinates reach at the printer's resolution
// (about 2,760 A4 sheets at 1200 dpi) prints whole, every sheet counted; one longer than the
// print layout can hold at all is refused with a message, and nothing is printed.
TEST_F(HtmlViewPrint, LongDocumentsPrintWholeOrAreRefusedWithAMessage) {
    // Builds count paragraphs "L1", "L2" and so on, each with the given style attribute.
    const auto lines = [](int count, const char* style) {
        std::string html;
        for (int i = 1; i <= count; ++i) {
            html += std::string("<p") + style + ">L" + std::to_string(i) + "</p>\r\n";
        }
        return html;
    };
    const struct {
        const char* name;
        std::string html;
        bool printable;
    } cases[] = {
        {.name = "120,000 short lines, past 2,760 sheets", .html = lines(120000, ""), .printable = true},
        {.name = "40,000 lines 1,000 px apart, past what any layout holds",
         .html = lines(40000, " style=\"margin-bottom: 1000px\""),
         .printable = false},
    };
    // A view never shown: a shown one lays a long page out lazily, bit by bit, which a count
    // would wait for.
    THtmlView view;
    // The local view hides the fixture's shown one for the rest of this test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath);
        view.OpenDocumentFile(Write("long.htm", c.html));
        if (c.printable) {
            const int count = view.CountPrintPages(printer);
            // 2763 lies past the roughly 2,760 sheets that the comment above names as the
            // coordinate limit.
            EXPECT_GT(count, 2763);
            view.PrintPageRange(printer, 0, count);
            EXPECT_EQ(PdfPageCount(pdfPath), count);
        } else {
            try {
                view.CountPrintPages(printer);
                ADD_FAILURE() << "counted";
            } catch (const ViewError& e) {
                EXPECT_EQ(std::string(e.what()), "Esta p\xE1gina \xE9 longa demais para ser impressa");
            }
            // PrintPageRange refuses the same way, and no PDF file appears.
            EXPECT_THROW(view.PrintPageRange(printer, 0, 99999), ViewError);
            EXPECT_FALSE(QFile::exists(pdfPath));
        }
    }
}

TEST_F(HtmlViewPrint, NoPrinterInstalledIsReported) {
    // Runs only where no printer is installed. The overloads without a printer must then throw
    // "Printer not available".
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    view.ShowHtmlText("<p>Page</p>", "");
    try {
        view.CountPrintPages();
        ADD_FAILURE() << "no error";
    } catch (const ViewError& e) {
        EXPECT_EQ(std::string(e.what()), "Printer not available");
    }
    EXPECT_THROW(view.PrintPageRange(1, 1), ViewError);
}

} // namespace
