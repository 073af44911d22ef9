// The view against hostile pages: pictures and style sheets named in every address form and
// pointing at pipes and devices, pages too large to lay out, and nesting of every kind.

#include "collection/file_io.h"
#include "platform/html_view.h"
#include "platform/page_structure.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::THtmlView;

/// A pipe in the file system that notices when someone opens it for reading: a helper thread
/// keeps trying to open its other end without waiting, which succeeds only while a reader has
/// it open, and then closes it again so that the reader sees the end and goes on.
class WatchedPipe {
  public:
    // Makes the pipe with owner-only access and starts polling every 5 ms; a non-blocking
    // write-only open of a FIFO fails while no reader has it open, so a successful open marks a
    // reader, and closing at once gives that reader end of file.
    explicit WatchedPipe(std::string path) : m_path(std::move(path)) {
        m_ok = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // Stops the poll and joins the thread before the members it uses are destroyed.
    ~WatchedPipe() {
        m_stop = true;
        m_thread.join();
    }
    bool Made() const { return m_ok; }
    // Becomes true once any poll finds a reader and stays true.
    bool OpenedForReading() const { return m_opened; }

  private:
    std::string m_path;
    bool m_ok = false;
    // Atomic, because the helper thread and the test thread both touch these flags.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

class HostilePage : public ::testing::Test {
  protected:
    // The root ends in '/', so relative names append to it directly; the view is shown so that
    // grab() paints it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString() + "/";
        view.resize(400, 300);
        view.show();
    }

    // Creates the parent folders, writes the bytes, and returns the full path; a failed open is
    // recorded as a non-fatal failure.
    std::string Write(const std::string& rel, const std::string& bytes) {
        const QString path = QString::fromStdString(root + rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return root + rel;
    }

    /// Opens the page and lays it out and paints it whole, as showing it does.
    void OpenAndLayOut(const std::string& page) {
        view.OpenDocumentFile(page);
        // documentSize() forces a full layout and grab() forces a paint, so any resource the
        // document loads during layout or painting is requested before the checks.
        view.document()->documentLayout()->documentSize();
        view.grab();
    }

    QString Text() const { return view.document()->toPlainText(); }

    // Declared before the view, so the view is destroyed first and the temporary folder is removed
    // only after it.
    QTemporaryDir dir;
    std::string root;
    THtmlView view;
};

// ---- pictures and style sheets ---------------------------------------------------------------

struct AddressCase {
    const char* name;
    const char* tag;     // "%s" stands for the address
    const char* address; // "@" stands for the page's folder, with a "/" at its end
};

// Makes gtest print the case's name rather than its raw fields.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Replaces every occurrence; each search resumes after the inserted text, so a replacement that
// contains `what` is not expanded again. Example: Expand("@TARGET", "@", "/t/page/") gives
// "/t/page/TARGET".
std::string Expand(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

class ResourceAddress : public HostilePage, public ::testing::WithParamInterface<AddressCase> {
  protected:
    // Expands "@" to the page folder first, then TARGET to the file name, then puts the address
    // into the tag. Example: absolutePicture with "pipe.png" gives <img src="ROOT/page/pipe.png">.
    std::string PageNaming(const std::string& target) {
        const std::string address = Expand(GetParam().address, "@", root + "page/");
        return Expand(GetParam().tag, "%s", Expand(address, "TARGET", target));
    }
};

TEST_P(ResourceAddress, PipeInPlaceOfAResourceIsNeverOpened) {
    QDir().mkpath(QString::fromStdString(root + "page"));
    WatchedPipe pipe(root + "page/pipe.png");
    ASSERT_TRUE(pipe.Made());
    // Text both before and after the reference, so the check on "Depois" shows the view went on
    // past the resource.
    const std::string page = Write("page/p.htm", "<p>Antes</p>" + PageNaming("pipe.png") + "<p>Depois</p>");
    OpenAndLayOut(page);
    EXPECT_FALSE(pipe.OpenedForReading());
    EXPECT_TRUE(Text().contains(QStringLiteral("Depois")));
}

TEST_P(ResourceAddress, DeviceInPlaceOfAResourceIsNotRead) {
    // A device has no end: read, it would fill the memory. It is reached through a link.
    QDir().mkpath(QString::fromStdString(root + "page"));
    // A link to an endless device; the test passes only if the open finishes and the text after
    // the reference appears.
    ASSERT_EQ(::symlink("/dev/zero", (root + "page/zero.png").c_str()), 0);
    const std::string page = Write("page/p.htm", "<p>Antes</p>" + PageNaming("zero.png") + "<p>Depois</p>");
    OpenAndLayOut(page);
    EXPECT_TRUE(Text().contains(QStringLiteral("Depois")));
}

// Each way of naming a resource, covering pictures, backgrounds, CSS, linked and imported style
// sheets, with local, file, backslash, qrc, ':' and unknown-scheme addresses.
INSTANTIATE_TEST_SUITE_P(
    Forms, ResourceAddress,
    ::testing::Values(AddressCase{"relativePicture", "<img src=\"%s\">", "TARGET"},
                      AddressCase{"absolutePicture", "<img src=\"%s\">", "@TARGET"},
                      AddressCase{"fileUrlPicture", "<img src=\"file://%s\">", "@TARGET"},
                      AddressCase{"backslashPicture", "<img src=\"%s\">", "..\\page\\TARGET"},
                      AddressCase{"qrcPicture", "<img src=\"qrc:%s\">", "@TARGET"},
                      AddressCase{"colonSlashPicture", "<img src=\":%s\">", "@TARGET"},
                      AddressCase{"otherSchemePicture", "<img src=\"x-scheme:%s\">", "@TARGET"},
                      AddressCase{"bodyBackground", "<body background=\"%s\"><p>x</p></body>", "@TARGET"},
                      AddressCase{"tableBackground", "<table background=\"%s\"><tr><td>x</td></tr></table>", "@TARGET"},
                      AddressCase{"cssBackground", "<p style=\"background-image: url(%s)\">x</p>", "@TARGET"},
                      AddressCase{"styleSheet", "<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\" />", "@TARGET"},
                      AddressCase{"styleSheetImport", "<style>@import url(\"%s\");</style>", "@TARGET"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// The same picture reached through four forms of local address must load at its saved 40x30 size,
// so the blocking of pipes and devices must not block regular files.
TEST_F(HostilePage, RegularPictureLoadsInEveryLocalForm) {
    QImage image(QSize(40, 30), QImage::Format_RGB32);
    image.fill(Qt::red);
    QDir().mkpath(QString::fromStdString(root + "page"));
    ASSERT_TRUE(image.save(QString::fromStdString(root + "page/pic.png"), "PNG"));
    for (const std::string& src : {std::string("pic.png"), std::string("..\\page\\pic.png"), root + "page/pic.png",
                                   "file://" + root + "page/pic.png"}) {
        OpenAndLayOut(Write("page/p.htm", "<img src=\"" + src + "\">"));
        // Resolved against the document's base URL to get the key under which the document holds
        // the loaded picture.
        const QUrl url = view.document()->baseUrl().resolved(QUrl(QString::fromStdString(src)));
        EXPECT_EQ(view.document()->resource(QTextDocument::ImageResource, url).value<QImage>().size(), QSize(40, 30))
            << src;
    }
}

TEST_F(HostilePage, ShownTextWithoutAFolderLoadsNoAbsolutePicture) {
    QDir().mkpath(QString::fromStdString(root + "page"));
    WatchedPipe pipe(root + "page/pipe.png");
    ASSERT_TRUE(pipe.Made());
    // Shown with an empty folder, so not even an absolute path to a picture is opened.
    view.ShowHtmlText("<p>x</p><img src=\"" + root + "page/pipe.png\"><p>Depois</p>", "");
    view.document()->documentLayout()->documentSize();
    view.grab();
    EXPECT_FALSE(pipe.OpenedForReading());
}

// ---- nesting ----------------------------------------------------------------------------------

int FrameDepth(QTextFrame* frame) {
    // The root frame counts as 1, so a page with no nested frames gives 1; hence the +1 in the
    // bound below. Table frames are counted along with any other child frames.
    int deepest = 0;
    for (QTextFrame* child : frame->childFrames()) {
        deepest = std::max(deepest, FrameDepth(child));
    }
    return deepest + 1;
}

// The deepest list indent over all blocks, taken as the list nesting level; 0 when there is no
// list.
int ListDepth(const QTextDocument& doc) {
    int deepest = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.textList() != nullptr) {
            deepest = std::max(deepest, block.textList()->format().indent());
        }
    }
    return deepest;
}

// `open` is repeated `depth` times around the text and `close` as often; an empty `close` leaves
// every element unclosed.
struct NestingCase {
    const char* name;
    const char* open;
    const char* close;
    int depth;
};

void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class DeepNesting : public HostilePage, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(DeepNesting, OpensWithItsTextAndABoundedDepth) {
    // Unbounded, the tables overflow the stack and the rest take from seconds to minutes.
    const NestingCase& c = GetParam();
    std::string html;
    // Example: tables at depth 3000 gives 3000 opening table-row-cell runs, "Fundo", then 3000
    // closing runs.
    for (int i = 0; i < c.depth; ++i) {
        html += c.open;
    }
    html += "Fundo";
    for (int i = 0; i < c.depth; ++i) {
        html += c.close;
    }
    html += "<p>Depois</p>";
    OpenAndLayOut(Write("deep.htm", html));
    EXPECT_TRUE(Text().contains(QStringLiteral("Fundo")));
    EXPECT_TRUE(Text().contains(QStringLiteral("Depois")));
    // Both the text inside and the text after the nesting must survive the cap on depth.
    EXPECT_LE(FrameDepth(view.document()->rootFrame()), platform::kMaxTableNesting + 1);
    EXPECT_LE(ListDepth(*view.document()), platform::kMaxNesting);
}

// Tables and mixed blocks are tested at a depth of 3000, the other kinds at 10000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeepNesting,
    ::testing::Values(
        NestingCase{"tables", "<table><tr><td>", "</td></tr></table>", 3000},
        NestingCase{"strayCells", "<td><div>", "", 10000}, NestingCase{"strayRows", "<tr><td><ul>", "", 10000},
        NestingCase{"spanBoldItalic", "<span><b><i>", "</i></b></span>", 10000},
        NestingCase{"bulletLists", "<ul><li>", "</li></ul>", 10000},
        NestingCase{"numberedLists", "<ol><li>", "", 10000}, NestingCase{"divs", "<div>", "</div>", 10000},
        NestingCase{"fonts", "<font size=\"2\">", "</font>", 10000},
        NestingCase{"blockquotes", "<blockquote>", "</blockquote>", 10000},
        NestingCase{"definitions", "<dl><dd>", "</dd></dl>", 10000},
        NestingCase{"unknownElements", "<x-caixa>", "", 10000}, NestingCase{"paragraphsInBold", "<b><p>", "", 10000},
        NestingCase{"linksEndingInSlash", "<a href=x/>", "", 10000},
        NestingCase{"mixedBlocks", "<h1><center><table><tr><td><ul><li><div>", "", 3000}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

TEST_F(HostilePage, OverlongWordIsShownWholeAndCopiedWithoutBreaks) {
    // One unbreakable word of half a megabyte: laid out as it stands, minutes.
    const std::string word(500000, 'x');
    OpenAndLayOut(Write("word.htm", "<p>" + word + "</p>"));
    view.SelectWholeDocument();
    // The selection must give back the word unchanged, with no breaks inserted by the layout.
    EXPECT_EQ(view.SelectedText().toStdString(), word);
}

// ---- pages too large to lay out --------------------------------------------------------------

const QString kCutNotice = QString::fromUtf8("Esta p\xC3\xA1gina \xC3\xA9 grande demais para ser mostrada inteira: o "
                                             "resto dela n\xC3\xA3o \xC3\xA9 mostrado.\n"
                                             "O programa mostra p\xC3\xA1ginas de at\xC3\xA9 4 MB.");

struct CutCase {
    const char* name;
    const char* head; // then lines "[L<n>]" + line + "[E<n>]" + lineEnd, from 0, past the limit
    const char* line;
    const char* lineEnd;
    // Passed to the notice checks below as whether the last whole line must end the shown text.
    bool linesShown; // false: the head leaves a comment or a quoted value open, which hides them
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class PageOverTheLimit : public HostilePage, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PageOverTheLimit, ShowsItsFirstLinesAndThenTheNotice) {
    // The result page of a frequent word is the common case: shown up to the last line that
    // ends within the limit, then the notice in paragraphs of its own.
    const CutCase& c = GetParam();
    // After the head come numbered lines "[Ln]" + line + "[En]" + lineEnd, added until the page is
    // 100000 bytes past the limit.
    std::string bytes = std::string("<p>Antes</p>") + c.head;
    int lastShown = -1;
    for (int n = 0; bytes.size() < THtmlView::kMaxPageBytes + 100000; ++n) {
        bytes += "[L" + std::to_string(n) + "]" + c.line + "[E" + std::to_string(n) + "]" + c.lineEnd;
        lastShown = bytes.size() <= THtmlView::kMaxPageBytes ? n : lastShown;
    }
    const std::string big = Write("big.htm", bytes);
    view.OpenDocumentFile(big);
    // Even though cut, the page is still reported under the path that was opened.
    EXPECT_EQ(view.DocumentFileName(), big);
    const QString text = Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Antes")));
    EXPECT_TRUE(text.endsWith(kCutNotice)) << text.right(300).toStdString();
    const QString shown = text.left(text.size() - kCutNotice.size()).trimmed();
    // The shown text ends with the last whole line's end marker exactly when the head leaves
    // nothing open.
    EXPECT_EQ(shown.endsWith(QStringLiteral("[E%1]").arg(lastShown)), c.linesShown) << shown.right(100).toStdString();
    // No part of the first line past the limit may be shown.
    EXPECT_FALSE(text.contains(QStringLiteral("[L%1]").arg(lastShown + 1)));
    const QTextBlock notice = view.document()->lastBlock();
    EXPECT_EQ(notice.textList(), nullptr);
    // The notice sits outside any list and in the root frame, so it stands in paragraphs of its
    // own even when the head left a table open.
    EXPECT_EQ(view.document()->frameAt(notice.position()), view.document()->rootFrame());
    EXPECT_EQ(collection::ReadWholeFile(big), bytes); // the file stays as it was
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageOverTheLimit,
    ::testing::Values(CutCase{.name = "resultPageLines",
                              .head = "<h1>Resultado da Busca</h1>\r\n",
                              .line = "<p><li><a href=\"a\\01.htm\">Artigo</a></li><br><b>Categoria:</b> Teste",
                              .lineEnd = "\r\n",
                              .linesShown = true},
                      CutCase{.name = "tableLeftOpenWithLoneLf",
                              .head = "<table><tr><td>\n",
                              .line = "<p>linha da tabela",
                              .lineEnd = "\n",
                              .linesShown = true},
                      CutCase{.name = "commentLeftOpen",
                              .head = "<!-- ",
                              .line = "linha comentada",
                              .lineEnd = "\r\n",
                              .linesShown = false},
                      CutCase{.name = "quotedValueLeftOpen",
                              .head = "<p title=\"",
                              .line = "linha de um valor",
                              .lineEnd = "\r\n",
                              .linesShown = false}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

/// "<p>Comeco</p>", then short paragraphs on one line, then "<p>Fim</p>": `bytes` in all.
std::string OneLinePage(std::size_t bytes) {
    // Made of 20-byte paragraphs, then padded with spaces to `bytes` - 10, then the 10-byte
    // closing paragraph, so the total is exactly `bytes` and the page has no line end.
    std::string page = "<p>Comeco</p>";
    while (page.size() + 20 < bytes) {
        page += "<p>texto corrido</p>";
    }
    page.resize(bytes - 10, ' ');
    return page + "<p>Fim</p>";
}

TEST_F(HostilePage, PageWithoutALineEndIsCutAtTheLimit) {
    // One hundred bytes past the limit with no line end: the cut falls at the limit, so the
    // closing paragraph at the very end is lost.
    view.OpenDocumentFile(Write("line.htm", OneLinePage(THtmlView::kMaxPageBytes + 100)));
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Comeco")));
    EXPECT_FALSE(Text().contains(QStringLiteral("Fim")));
    EXPECT_TRUE(Text().endsWith(kCutNotice));
}

TEST_F(HostilePage, PageAtTheLimitIsShownWhole) {
    // A page of exactly the limit is shown whole, so its text ends with "Fim".
    view.OpenDocumentFile(Write("limit.htm", OneLinePage(THtmlView::kMaxPageBytes)));
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Comeco")));
    EXPECT_TRUE(Text().endsWith(QStringLiteral("Fim")));
}

TEST_F(HostilePage, PipeOrFolderInPlaceOfAPageIsMissing) {
    WatchedPipe pipe(root + "pipe.htm");
    ASSERT_TRUE(pipe.Made());
    // A pipe named as the page must make the open throw ViewError, without ever opening the pipe
    // for reading.
    EXPECT_THROW(view.OpenDocumentFile(root + "pipe.htm"), platform::ViewError);
    EXPECT_FALSE(pipe.OpenedForReading());
}

} // namespace
