// The copy dialog, the print command and the view's context menu, offscreen: the dialog's
// declaration, the clipboard copy, the export files byte for byte (and how they
// fail), printing to a PDF file and the menu's enabled states.

#include "tests/forms/commands_fixture.h"

#include "app/edition_forms.h"
#include "collection/file_io.h"
#include "collection/folders.h"
#include "controls/Lblfocus.h"
#include "forms/page_export.h"
#include "forms/zore_copiar.h"
#include "platform/cp1252.h"
#include "platform/html_view.h"
#include "platform/modal.h"
#include "platform/popup_menu.h"
#include "platform/print_dialog.h"
#include "platform/radio_group.h"
#include "platform/save_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using commands_test::Article;
using commands_test::CommandsTest;

namespace {

// Drives the main window's copy and print commands offscreen through a CopyModal installed as the
// platform's modal host. CopyModal records every message box, save dialog request, print dialog
// request and modal form, and answers each from its fields. CopyTest installs it before creating
// the copy dialog, then opens one article whose view shows a page file the test wrote. It gives
// commands by clicking BitBtn1 or BitBtn2, with whileShown picking an item and pressing OK while
// the dialog is modal. kCopied and kExportFailed are the exact texts that a clipboard copy and a
// failed export put in their message boxes.
const QString kCopied = platform::FromCp1252("Texto copiado para a \xC1rea de Transfer\xEAncia");
const QString kExportFailed = QStringLiteral("Erro ao exportar arquivo");

// Reads in binary mode, so CR LF pairs and high bytes come back exactly as written. A missing file
// yields an empty string, which several expectations rely on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Truncates any earlier content, so a page or target file rewritten by a test holds only the new
// bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// The names in `folder`, to catch a temporary file left behind.
std::vector<std::string> FolderNames(const std::string& folder) {
    // Sorted, so two listings taken before and after an export compare equal whatever order the
    // directory yields them in.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Answers every modal window at once, as a user would with the answers given, and remembers
/// what it was asked.
class CopyModal : public platform::ModalHost {
  public:
    // One message box as it was asked, plus whether the view was visible at that moment. This lets
    // tests check that the view is shown again before any message appears.
    struct Box {
        QWidget* owner = nullptr;
        QString text;
        QString caption;
        platform::MessageIcon icon = platform::MessageIcon::Information;
        bool viewVisible = false; // the main window's view, when the box showed
    };
    std::vector<Box> boxes;
    // Each request is copied before the answer is filled in, so it keeps what the program offered:
    // filter, default extension, index and earlier file name.
    std::vector<platform::SaveDialogRequest> saveRequests; // as each run was asked
    std::vector<platform::PrintDialogRequest> printRequests;
    std::vector<QDialog*> shownModal;

    // The save dialog's answer: cancel, or a file type and a full path.
    bool saveAccept = false;
    // Index 1 is the first filter entry of the save dialog (HTML), 2 the second (text).
    int saveFilterIndex = 1;
    QString saveFileName;
    // The print dialog's answer.
    bool printAccept = false;
    // What the user does while a modal form is shown.
    std::function<void(QDialog&)> whileShown;
    // Set by OpenPage; while it stays null, every recorded box has viewVisible false.
    QWidget* view = nullptr;

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, platform::MessageIcon icon) override {
        // Takes viewVisible at the moment of the call, not later, so the order of showing the view
        // and the message is what gets tested.
        boxes.push_back(Box{owner, text, caption, icon, view != nullptr && view->isVisible()});
    }
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest& request) override {
        saveRequests.push_back(request);
        // A refused dialog leaves the request untouched and returns false, as a user pressing
        // Cancel would.
        if (!saveAccept) {
            return false;
        }
        // Writes the answer back into the request the caller passed, which is how the program
        // learns the chosen type and path.
        request.filterIndex = saveFilterIndex;
        request.fileName = saveFileName;
        return true;
    }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest& request) override {
        printRequests.push_back(request);
        // The request is recorded even when refused, so tests can check the page range offered.
        return printAccept;
    }
    // Stands in for a blocking modal loop: it shows the form, runs the user's actions
    // synchronously, then always hides it again.
    int ShowModal(QDialog& form) override {
        shownModal.push_back(&form);
        form.show();
        if (whileShown) {
            whileShown(form);
        }
        // OK, Cancel and the close box all hide the form, so a form no longer visible after
        // whileShown counts as closed.
        const bool closed = !form.isVisible();
        form.hide();
        return closed ? QDialog::Rejected : -1; // -1: the handler left it open
    }
};

class CopyTest : public CommandsTest {
  protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // Installed before the dialog is created, so every box and dialog during the test reaches
        // CopyModal and none blocks.
        platform::SetModalHost(&copy);
        // The temporary folder holds every export target; without it Target would point at a path
        // that does not exist.
        ASSERT_TRUE(m_out.isValid());
        formCopiar = new TformCopiar(app::QuarveloCopyDialog());
    }

    void TearDown() override {
        // Deleted before the base fixture's teardown, and the pointer cleared so a later test
        // never sees a dangling dialog.
        delete formCopiar;
        formCopiar = nullptr;
        CommandsTest::TearDown();
    }

    /// The window over one article, showing `html` from a page file of its own (bytes as given).
    void OpenPage(const std::string& html) {
        // The window must be shown for viewer->isVisible and viewVisible to mean anything in the
        // expectations.
        Open({Article{"Abacate"}});
        window->show();
        copy.view = window->viewer;
        // The page file lives in the data folder, and the view opens it by name. Rewriting or
        // replacing that file later changes what an HTML export reads.
        WriteBytes(PagePath(), html);
        window->viewer->OpenDocumentFile(PagePath());
    }
    std::string PagePath() const { return Folders().pathDados + "pagina.htm"; }
    // With an empty name this yields the folder itself with a trailing slash, which FolderNames
    // and ExportFailure use.
    std::string Target(const std::string& name) const { return m_out.path().toStdString() + "/" + name; }

    /// The copy command as a user gives it: "Copiar", the item chosen, "OK".
    void CopyCommand(int item) {
        // Runs while the dialog is shown: selects item 0 (clipboard) or 1 (file), then clicks OK.
        // OK acts and closes the form, so ShowModal returns Rejected.
        copy.whileShown = [item](QDialog&) {
            formCopiar->radioCopia->SetItemIndex(item);
            formCopiar->labelOK->OnClick(formCopiar->labelOK);
        };
        window->BitBtn1->click();
    }
    /// "Para um arquivo", the file type and target typed in the save dialog, "OK".
    void Export(int filterIndex, const std::string& target) {
        // Accepting the save dialog with a type and path, then choosing item 1, makes the command
        // write that path.
        copy.saveAccept = true;
        copy.saveFilterIndex = filterIndex;
        copy.saveFileName = QString::fromStdString(target);
        CopyCommand(1);
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }

    CopyModal copy;

  private:
    QTemporaryDir m_out;
};

} // namespace

// ---- The dialog ----------------------------------------------------------------------------

TEST_F(CopyTest, DialogIsDeclaredHiddenWithItsCaptionSizesAndComponents) {
    // Only the declared state is checked here; no command is given, so the dialog has never been
    // shown.
    TformCopiar& d = *formCopiar;
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Copiar para..."));
    EXPECT_EQ(d.size(), QSize(227, 106));
    // Equal minimum and maximum sizes pin the window to 227 by 106.
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "a dialog frame is not resizable";
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The colours and fonts of each edition's look: editions_test.cpp.

    platform::TRadioGroup& radio = *d.radioCopia;
    EXPECT_EQ(radio.geometry(), QRect(0, 0, 227, 81));
    EXPECT_EQ(radio.title(), QStringLiteral("Copiar "));
    EXPECT_EQ(radio.Items(),
              (QStringList{QString::fromUtf8("Para a área de transferência"), QStringLiteral("Para um arquivo")}));
    // The clipboard item is selected until a user changes it.
    EXPECT_EQ(radio.ItemIndex(), 0);

    for (TFocusLabel* label : {d.labelOK, d.labelCancelar}) {
        EXPECT_TRUE(label->font().bold()) << label->objectName().toStdString();
        // NoFocus keeps the labels out of the tab order; they act only through OnClick.
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(d.labelOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.labelOK->pos(), QPoint(184, 84));
    EXPECT_EQ(d.labelCancelar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(d.labelCancelar->pos(), QPoint(104, 84));
}

TEST_F(CopyTest, CopyCommandShowsTheDialogModallyTheChoiceStaysAfterCancelAndCloseBox) {
    OpenPage("<p>Texto</p>");
    copy.whileShown = [](QDialog&) {
        EXPECT_EQ(formCopiar->radioCopia->ItemIndex(), 0) << "the first use offers the clipboard";
        // Picks the file item by clicking its radio button, then cancels. The next run checks that
        // item 1 is still selected.
        formCopiar->radioCopia->Buttons().at(1)->click();
        formCopiar->labelCancelar->OnClick(formCopiar->labelCancelar);
    };
    window->BitBtn1->click();
    // Exactly one modal form was shown by the first command, and it was the copy dialog itself.
    ASSERT_EQ(copy.shownModal.size(), 1u);
    EXPECT_EQ(copy.shownModal[0], formCopiar);
    EXPECT_FALSE(formCopiar->isVisible());

    copy.whileShown = [](QDialog& d) {
        EXPECT_EQ(formCopiar->radioCopia->ItemIndex(), 1);
        // Closing through the window frame, not a label, also keeps the choice made before.
        d.close(); // the title bar's close box
    };
    window->BitBtn1->click();
    copy.whileShown = [](QDialog&) { EXPECT_EQ(formCopiar->radioCopia->ItemIndex(), 1); };
    window->BitBtn1->click();
    // Three commands, three modal runs. No save dialog or message box appears, because none of
    // them reached OK.
    EXPECT_EQ(copy.shownModal.size(), 3u);
    EXPECT_TRUE(copy.saveRequests.empty());
    EXPECT_TRUE(copy.boxes.empty());
}

// ---- The clipboard -------------------------------------------------------------------------

TEST_F(CopyTest, ClipboardNothingSelectedCopiesTheWholePageWithCrLfAndSelectsNothingAfter) {
    OpenPage("<p>Primeira linha</p><p>Segunda linha</p>");
    // Caret at 3 with no selection: the whole page is copied, and the caret must be restored
    // afterwards.
    window->viewer->SetCaretPosition(3);
    CopyCommand(0);
    // Paragraphs are joined by CR LF, with no break after the last one.
    EXPECT_EQ(Clipboard(), QStringLiteral("Primeira linha\r\nSegunda linha"));
    EXPECT_EQ(window->viewer->SelectionLength(), 0);
    EXPECT_EQ(window->viewer->CaretPosition(), 3);
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kCopied);
    EXPECT_EQ(copy.boxes[0].caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(copy.boxes[0].icon, platform::MessageIcon::Information);
    // The message box belongs to the copy dialog, not the main window.
    EXPECT_EQ(copy.boxes[0].owner, formCopiar);
    EXPECT_TRUE(copy.boxes[0].viewVisible) << "the view is shown again before the message";
    EXPECT_FALSE(formCopiar->isVisible());
}

TEST_F(CopyTest, ClipboardASelectionInEitherDirectionIsCopiedExactlyAndLeftAsItWas) {
    struct Case {
        const char* name;
        int caret;
        int length;
    };
    // Caret 2 with length 5 and caret 7 with length -5 cover the same characters 2 to 6, so both
    // copy "cdefg".
    for (const Case c : {Case{"forward", 2, 5}, Case{"backward", 7, -5}}) {
        OpenPage("<p>abcdefghij</p>");
        window->viewer->SetCaretPosition(c.caret);
        window->viewer->SetSelectionLength(c.length);
        CopyCommand(0);
        EXPECT_EQ(Clipboard(), QStringLiteral("cdefg")) << c.name;
        EXPECT_EQ(window->viewer->CaretPosition(), c.caret) << c.name;
        EXPECT_EQ(window->viewer->SelectionLength(), c.length) << c.name;
        EXPECT_TRUE(window->viewer->isVisible()) << c.name;
    }
}

TEST_F(CopyTest, ClipboardEmptyViewKeepsTheFormerContentAndStillShowsTheMessage) {
    OpenPage("<p>x</p>");
    // With the view cleared there is no text, so the clipboard must keep "antes", yet the copy
    // message still shows.
    window->viewer->ClearDocument();
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    CopyCommand(0);
    EXPECT_EQ(Clipboard(), QStringLiteral("antes"));
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kCopied);
}

// ---- The export files ----------------------------------------------------------------------

struct ExportCase {
    const char* name;
    // With no page bytes, a placeholder page is opened first and then replaced by text shown
    // directly, so the view has no page file behind what it shows.
    const char* page; // the page file's bytes; nullptr: the page shown from a text
    int filterIndex;  // 1 "Arquivo HTML", 2 "Arquivo Texto"
    const char* typed;
    std::string expected;
};

// gtest uses this to print a parameter in failure messages, showing just the case name instead of
// raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportBytes : public CopyTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportBytes, ExportWritesTheFileByteForByteWithoutAMessage) {
    const ExportCase& c = GetParam();
    // Opens a placeholder for text cases; the real page bytes are written as given otherwise, so
    // byte escapes reach the export unchanged.
    OpenPage(c.page != nullptr ? c.page : "<p>x</p>");
    if (c.page == nullptr) {
        // The view now shows text not read from a file. An HTML export then writes an empty file,
        // while a text export writes the shown text.
        window->viewer->ShowHtmlText("<p><b>Artigo n\xE3o encontrado...</b>", "");
    }
    const std::string target = Target(c.typed);
    Export(c.filterIndex, target);
    EXPECT_EQ(ReadAll(target), c.expected);
    // Success is silent: only a failure shows a box.
    EXPECT_TRUE(copy.boxes.empty()) << "a successful export shows no message";
    EXPECT_FALSE(formCopiar->isVisible());
    EXPECT_TRUE(window->viewer->isVisible());
}

// The test names come from each case's name field. Every name must be unique and made only of
// letters and digits for gtest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Copy, ExportBytes,
    ::testing::Values(
        ExportCase{.name = "htmlLoneLfAndNoLastBreak",
                   .page = "<html>\n<body>\n<p>Um</p>\n</body>\n</html>",
                   .filterIndex = 1,
                   .typed = "a.html",
                   .expected = "<html>\r\n<body>\r\n<p>Um</p>\r\n</body>\r\n</html>\r\n"},
        ExportCase{.name = "htmlEndingInABreak",
                   .page = "<p>a</p>\r<p>b</p>\r\n",
                   .filterIndex = 1,
                   .typed = "a.html",
                   .expected = "<p>a</p>\r\n<p>b</p>\r\n"},
        ExportCase{.name = "htmlBytesUnchanged",
                   .page = "<p>S\xE3o \x80 <a href=\"x\\y.htm\">z</a></p>",
                   .filterIndex = 1,
                   .typed = "a.html",
                   .expected = "<p>S\xE3o \x80 <a href=\"x\\y.htm\">z</a></p>\r\n"},
        ExportCase{
            .name = "htmlOfATextPageIsEmpty", .page = nullptr, .filterIndex = 1, .typed = "a.html", .expected = ""},
        ExportCase{.name = "htmlChosenWithTxtTyped",
                   .page = "<p>Um</p>",
                   .filterIndex = 1,
                   .typed = "a.txt",
                   .expected = "<p>Um</p>\r\n"},
        ExportCase{.name = "textTwoParagraphs",
                   .page = "<p>Linha um</p><p>Linha dois</p>",
                   .filterIndex = 2,
                   .typed = "a.txt",
                   .expected = "Linha um\r\nLinha dois\r\n"},
        ExportCase{.name = "textChosenWithHtmlTyped",
                   .page = "<p>Um</p>",
                   .filterIndex = 2,
                   .typed = "a.html",
                   .expected = "Um\r\n"},
        ExportCase{.name = "textOfAPageWithCrLfBreaks",
                   .page = "<body>\r\n<p>Linha\r\num</p>\r\n<p>Linha dois </p>\r\n</body>\r\n",
                   .filterIndex = 2,
                   .typed = "a.txt",
                   .expected = "Linha um\r\nLinha dois\r\n"},
        ExportCase{.name = "textIn1252",
                   .page = "<p>S&atilde;o &euro; &#x81;</p>",
                   .filterIndex = 2,
                   .typed = "a.txt",
                   .expected = "S\xE3o \x80 \x81\r\n"},
        ExportCase{.name = "textOutsideCp1252GetsTheSubstitute",
                   .page = "<p>a&#x6F22;b&#x1F600;c</p>",
                   .filterIndex = 2,
                   .typed = "a.txt",
                   .expected = "a?b?c\r\n"},
        ExportCase{.name = "textOfATextPage",
                   .page = nullptr,
                   .filterIndex = 2,
                   .typed = "a.txt",
                   .expected = "Artigo n\xE3o encontrado...\r\n"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// Calls the export routine directly on a page file. Lone LF and lone CR each end a line, every
// line ends in CR LF, and a NUL byte ends the text. For example "a\r\r\nb\r\n" becomes
// "a\r\n\r\nb\r\n", because the lone CR closes an empty line.
TEST(PageExport, HtmlBytesEveryLineEndsInCrLfWhateverBreaksThePageHad) {
    struct Case {
        const char* name;
        std::string page;
        std::string expected;
    };
    const Case cases[] = {
        {"alreadyCrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"emptyLinesKept", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"oneEmptyLine", "\r\n", "\r\n"},
        {"crBeforeCrLf", "a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"loneCrAtTheEnd", "a\r\nb\r", "a\r\nb\r\n"},
        {"noLastBreak", "a\r\nb", "a\r\nb\r\n"},
        {"nulEndsTheText", std::string("a\r\nb\0c\r\n", 8), "a\r\nb\r\n"},
        {"nulAfterTheLastBreak", std::string("a\r\n\0", 4), "a\r\n"},
        {"empty", "", ""},
    };
    // One file is reused for every case; WriteBytes truncates it each time.
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/p.htm";
    for (const Case& c : cases) {
        WriteBytes(path, c.page);
        EXPECT_EQ(page_export::HtmlExportBytes(path), c.expected) << c.name;
    }
    // A page file that does not exist exports as an empty string rather than failing.
    EXPECT_EQ(page_export::HtmlExportBytes(dir.path().toStdString() + "/nao-existe.htm"), "");
}

TEST_F(CopyTest, HtmlExportOfTheResultPageIsACopyOfSearchHtml) {
    Open({Article{"Abacate", "FRUTA VERDE"}, Article{"Banana", "FRUTA AMARELA"}});
    window->show();
    window->editSearch->setText(QStringLiteral("fruta"));
    // Runs the search, which makes the view show search.html from the output folder; the assertion
    // below confirms that file is the document.
    window->labelOKClick(window->labelOK);
    const std::string page = Folders().pathOutput + "search.html";
    ASSERT_EQ(window->viewer->DocumentFileName(), page);
    Export(1, Target("busca.html"));
    // The HTML export of a page already using CR LF breaks is a byte copy of its file.
    EXPECT_EQ(ReadAll(Target("busca.html")), ReadAll(page));
}

TEST_F(CopyTest, TextExportWithAPartSelectedWritesTheWholePageAndPutsCaretAndSelectionBack) {
    OpenPage("<p>abcdefghij</p><p>klm</p>");
    window->viewer->SetCaretPosition(6);
    // Caret 6, length -3 selects "def" backwards. The export writes the whole page all the same,
    // then restores both values exactly.
    window->viewer->SetSelectionLength(-3);
    Export(2, Target("a.txt"));
    EXPECT_EQ(ReadAll(Target("a.txt")), "abcdefghij\r\nklm\r\n");
    EXPECT_EQ(window->viewer->CaretPosition(), 6);
    EXPECT_EQ(window->viewer->SelectionLength(), -3);
}

TEST_F(CopyTest, TextExportAfterSelectAllKeepsTheNegativeLengthFromTheCaret) {
    // The page's text is 10 characters; select-all leaves the caret where it stood.
    struct Case {
        const char* name;
        int caret;
        int lengthAfterSelectAll;
        int lengthAfterExport;
    };
    // With the caret at 4, select-all gives -10. After export the selection runs from the caret
    // back to the page start, so -4, and copying then gives "abcd". At 0 and at 10 the lengths
    // stay 10 and -10.
    for (const Case c :
         {Case{.name = "caretInside", .caret = 4, .lengthAfterSelectAll = -10, .lengthAfterExport = -4},
          Case{.name = "caretAtStart", .caret = 0, .lengthAfterSelectAll = 10, .lengthAfterExport = 10},
          Case{.name = "caretAtEnd", .caret = 10, .lengthAfterSelectAll = -10, .lengthAfterExport = -10}}) {
        OpenPage("<p>abcdefghij</p>");
        window->viewer->SetCaretPosition(c.caret);
        // Calls the menu handler directly with the menu as sender, as a click on the item would.
        window->SelecionarTudo1Click(window->PopupMenu1);
        EXPECT_EQ(window->viewer->SelectionLength(), c.lengthAfterSelectAll) << c.name;
        Export(2, Target("a.txt"));
        EXPECT_EQ(ReadAll(Target("a.txt")), "abcdefghij\r\n") << c.name;
        EXPECT_EQ(window->viewer->CaretPosition(), c.caret) << c.name;
        EXPECT_EQ(window->viewer->SelectionLength(), c.lengthAfterExport) << c.name;
        // Never before the first character: the selection is the start of the page.
        window->viewer->CopySelection();
        // The clipboard receives the first abs(length) characters, confirming the restored
        // selection starts at the page's first character.
        EXPECT_EQ(Clipboard(), QStringLiteral("abcdefghij").left(std::abs(c.lengthAfterExport))) << c.name;
    }
}

TEST_F(CopyTest, SaveDialogRemembersNameAndTypeDefaultExtTakesEffectAtTheNextRun) {
    OpenPage("<p>Um</p>");
    // Run 1 chooses text and a.txt, and run 2 chooses HTML and b.html. Run 3 is cancelled but
    // still recorded, so its request shows what run 2 left behind.
    Export(2, Target("a.txt"));
    Export(1, Target("b.html"));
    copy.saveAccept = false;
    CopyCommand(1);
    ASSERT_EQ(copy.saveRequests.size(), 3u);
    for (const platform::SaveDialogRequest& r : copy.saveRequests) {
        EXPECT_EQ(r.filter, QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt"));
    }
    // The first run offers HTML, index 1 and no file name.
    EXPECT_EQ(copy.saveRequests[0].defaultExt, QStringLiteral(".html"));
    EXPECT_EQ(copy.saveRequests[0].filterIndex, 1);
    EXPECT_EQ(copy.saveRequests[0].fileName, QString());
    // The default extension and index come from the previous run's choice, not from the current
    // one.
    EXPECT_EQ(copy.saveRequests[1].defaultExt, QStringLiteral(".txt"));
    EXPECT_EQ(copy.saveRequests[1].filterIndex, 2);
    EXPECT_EQ(copy.saveRequests[1].fileName, QString::fromStdString(Target("a.txt")));
    EXPECT_EQ(copy.saveRequests[2].defaultExt, QStringLiteral(".html"));
    EXPECT_EQ(copy.saveRequests[2].fileName, QString::fromStdString(Target("b.html")));
}

TEST_F(CopyTest, SaveDialogCancelledWritesNothingShowsNothingAndCloses) {
    OpenPage("<p>Um</p>");
    copy.saveAccept = false;
    CopyCommand(1);
    EXPECT_EQ(copy.saveRequests.size(), 1u);
    EXPECT_TRUE(copy.boxes.empty());
    EXPECT_FALSE(formCopiar->isVisible());
    // The target folder stays empty: a cancelled save writes nothing, not even a temporary file.
    EXPECT_TRUE(FolderNames(Target("")).empty());
}

TEST_F(CopyTest, ExistingTargetIsReplacedWithoutAQuestion) {
    OpenPage("<p>Novo</p>");
    // 5000 bytes are longer than the new content, so any leftover tail would show in the
    // comparison.
    WriteBytes(Target("a.html"), std::string(5000, 'v'));
    Export(1, Target("a.html"));
    EXPECT_EQ(ReadAll(Target("a.html")), "<p>Novo</p>\r\n");
    // Only the target remains, with no backup or temporary file beside it.
    EXPECT_EQ(FolderNames(Target("")), std::vector<std::string>{"a.html"});
}

// ---- Export failures -----------------------------------------------------------------------

struct FailureCase {
    const char* name;
    int filterIndex;
    const char* target; // under the test's folder
    // Runs on the folder before the export, to set up the obstacle the case needs.
    std::function<void(const std::string& folder)> prepare;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// The copy fixture combined with failure parameters, so each case starts from a fresh window and
// dialog.
class ExportFailure : public CopyTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, FailureShowsTheMessageTheViewAgainAndLeavesWhatStoodThere) {
    const FailureCase& c = GetParam();
    OpenPage("<p>Um</p>");
    const std::string folder = Target("");
    c.prepare(folder);
    // Taken after prepare, so the check at the end sees only what the export itself added or
    // removed.
    const std::vector<std::string> before = FolderNames(folder);
    Export(c.filterIndex, folder + c.target);
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kExportFailed);
    EXPECT_EQ(copy.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(copy.boxes[0].owner, formCopiar);
    EXPECT_TRUE(copy.boxes[0].viewVisible);
    EXPECT_TRUE(window->viewer->isVisible());
    EXPECT_FALSE(formCopiar->isVisible()) << "the dialog closes after the message";
    EXPECT_EQ(FolderNames(folder), before) << "no stray temporary file";
    // The default extension keeps the value written before the failure.
    EXPECT_EQ(window->Save->DefaultExt, c.filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".html"));
}

INSTANTIATE_TEST_SUITE_P(Copy, ExportFailure,
                         ::testing::Values(FailureCase{.name = "folderMissing",
                                                       .filterIndex = 1,
                                                       .target = "nao-existe/a.html",
                                                       .prepare = [](const std::string&) {}},
                                           FailureCase{.name = "folderMissingText",
                                                       .filterIndex = 2,
                                                       .target = "nao-existe/a.txt",
                                                       .prepare = [](const std::string&) {}},
                                           FailureCase{.name = "targetIsAFolder",
                                                       .filterIndex = 1,
                                                       .target = "pasta",
                                                       .prepare =
                                                           [](const std::string& folder) {
                                                               // The folder has a file inside, so removing the
                                                               // folder to write the target would fail or be
                                                               // noticed in the listing.
                                                               std::filesystem::create_directory(folder + "pasta");
                                                               WriteBytes(folder + "pasta/dentro.txt", "fica");
                                                           }},
                                           FailureCase{.name = "targetIsAPipe",
                                                       .filterIndex = 1,
                                                       .target = "a.html",
                                                       .prepare =
                                                           [](const std::string& folder) {
                                                               // A FIFO named as the target; the export must fail
                                                               // rather than block on it or replace it.
                                                               ASSERT_EQ(::mkfifo((folder + "a.html").c_str(), 0600),
                                                                         0);
                                                           }}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CopyTest, FailedWriteLeavesTheOldFileWhole) {
    // A file size limit makes the write fail part of the way, as a full disk does.
    std::string page = "<p>";
    // About 256 KiB of page, four times the 64 KiB limit set below, so the write must fail
    // partway.
    page += std::string(256 * 1024, 'x');
    page += "</p>";
    OpenPage("<p>Um</p>");
    // The export reads the page file at the time of the command, so the bigger content is what it
    // tries to write.
    WriteBytes(PagePath(), page); // the file grew after it was shown
    const std::string target = Target("a.html");
    WriteBytes(target, "ANTIGO\r\n");

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    // The limit applies to every file the process writes, including any temporary file the export
    // creates.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Export(1, target);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kExportFailed);
    // The old content survives whole, and the folder still holds only a.html.
    EXPECT_EQ(ReadAll(target), "ANTIGO\r\n");
    EXPECT_EQ(FolderNames(Target("")), std::vector<std::string>{"a.html"});
}

namespace {

/// Runs a command, quietly; true when it succeeded.
bool Quietly(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Times out after 30 seconds; a crash, a timeout or a non-zero exit all count as failure.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// A small tmpfs mounted on a folder while it lives (root only).
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& folder) : m_folder(QString::fromStdString(folder)) {
        std::filesystem::create_directory(folder);
        // Mounting needs root, so for other users m_mounted stays false and the caller skips. The
        // 64k tmpfs cannot hold the 256 KiB page.
        m_mounted = ::geteuid() == 0 && Quietly(QStringLiteral("mount"),
                                                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_folder});
    }
    ~SmallDisk() {
        if (m_mounted) {
            // Unmounted only if mounted, so the temporary folder can be removed afterwards.
            Quietly(QStringLiteral("umount"), {m_folder});
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_mounted; }

  private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

TEST_F(CopyTest, FullDiskShowsTheMessageAndLeavesTheOldFileWhole) {
    OpenPage("<p>Um</p>");
    // Grows the page file after it was shown, as in FailedWriteLeavesTheOldFileWhole.
    WriteBytes(PagePath(), "<p>" + std::string(256 * 1024, 'x') + "</p>");
    const SmallDisk disk(Target("disco"));
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string target = Target("disco/a.html");
    WriteBytes(target, "ANTIGO\r\n");
    Export(1, target);
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kExportFailed);
    EXPECT_EQ(ReadAll(target), "ANTIGO\r\n");
    // The listing is of the small disk only; the old file must be its only entry.
    EXPECT_EQ(FolderNames(Target("disco")), std::vector<std::string>{"a.html"});
}

TEST_F(CopyTest, ReadOnlyTargetShowsTheMessageAndStaysAsItWas) {
    OpenPage("<p>Um</p>");
    const std::string target = Target("a.html");
    WriteBytes(target, "ANTIGO\r\n");
    // Root writes past permission bits; an immutable file it cannot replace either.
    const bool root = ::geteuid() == 0;
    if (root) {
        // chattr +i makes the file immutable, which root cannot write or replace either. File
        // systems without that attribute make the test skip.
        if (!Quietly(QStringLiteral("chattr"), {QStringLiteral("+i"), QString::fromStdString(target)})) {
            GTEST_SKIP() << "no immutable files on this file system";
        }
    } else {
        // For a non-root user, mode 0444 alone is enough to make writing fail.
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    }
    Export(1, target);
    if (root) {
        // The attribute is cleared so the temporary folder can be deleted at teardown.
        Quietly(QStringLiteral("chattr"), {QStringLiteral("-i"), QString::fromStdString(target)});
    }
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, kExportFailed);
    EXPECT_EQ(ReadAll(target), "ANTIGO\r\n");
    EXPECT_EQ(FolderNames(Target("")), std::vector<std::string>{"a.html"});
}

TEST_F(CopyTest, PageFileReplacedWhileShownByAFolderOrAPipeExportsAnEmptyFileByALargeFileCopiesIt) {
    OpenPage("<p>Um</p>");
    // Replaces the page file with a folder while the view still shows the old page. Reading it
    // gives no bytes, so the export writes an empty file.
    std::filesystem::remove(PagePath());
    std::filesystem::create_directory(PagePath());
    Export(1, Target("pasta.html"));
    EXPECT_EQ(ReadAll(Target("pasta.html")), "");

    std::filesystem::remove(PagePath());
    // A FIFO with no writer. Opening it for reading could block, so the export must not wait; it
    // writes an empty file.
    ASSERT_EQ(::mkfifo(PagePath().c_str(), 0600), 0);
    Export(1, Target("fifo.html")); // must not wait for a writer
    EXPECT_EQ(ReadAll(Target("fifo.html")), "");
    EXPECT_TRUE(copy.boxes.empty());

    // 50 MB of lines with lone LF breaks.
    std::filesystem::remove(PagePath());
    const std::string line = std::string(99, 'a');
    std::string big;
    big.reserve(50 * 1024 * 1024);
    // Each line is 99 'a' plus LF, 100 bytes. The loop stops at 52428800 bytes, which is 524288
    // lines.
    while (big.size() < 50u * 1024 * 1024) {
        big += line;
        big += '\n';
    }
    WriteBytes(PagePath(), big);
    Export(1, Target("grande.html"));
    const std::string written = ReadAll(Target("grande.html"));
    // Each LF becomes CR LF, adding one byte per line: 524288 lines of 101 bytes is 52953088.
    EXPECT_EQ(written.size(), big.size() / 100 * 101);
    EXPECT_EQ(written.substr(0, 101), line + "\r\n");
    EXPECT_TRUE(copy.boxes.empty());
}

// ---- Printing ------------------------------------------------------------------------------

namespace {

/// poppler's page count of a PDF file; -1 when pdfinfo is missing or fails.
int PopplerPageCount(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // A process that cannot start also fails waitForFinished, so a missing pdfinfo yields -1.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0) {
        return -1;
    }
    for (const QByteArray& line : pdfinfo.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:")) {
            // Skips the six characters of "Pages:" and reads the number after the spaces.
            return line.mid(6).trimmed().toInt();
        }
    }
    return -1;
}

} // namespace

class PrintTest : public CopyTest {
  protected:
    void SetUp() override {
        CopyTest::SetUp();
        pdf = QString::fromStdString(Target("impresso.pdf"));
        // The current printer is shared, so every setting made here must be undone in TearDown.
        QPrinter& printer = platform::CurrentPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Printing goes to impresso.pdf in the test folder, so tests can check whether it exists
        // and count its pages.
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setCopyCount(1);
    }
    void TearDown() override {
        // Clearing the file name restores the no-printer state checked in
        // NoPrinterShowsPrinterNotAvailableInTheErrorBoxAndNoDialog.
        platform::CurrentPrinter().setOutputFileName(QString());
        CopyTest::TearDown();
    }
    void OpenLongPage(int paragraphs) {
        std::string html;
        for (int i = 0; i < paragraphs; ++i) {
            // One short paragraph per line; 150 of them give the three or more A4 pages the print
            // test requires.
            html += "<p>Par\xE1grafo " + std::to_string(i) + "</p>\n";
        }
        OpenPage(html);
    }
    QString pdf;
};

TEST_F(PrintTest, PrintAsksForTheWholeRangeAndPrintsEveryPageOfTheCount) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
    OpenLongPage(150);
    // The view's own page count, which the dialog's range and the PDF's page count must both
    // match.
    const int count = window->viewer->CountPrintPages();
    ASSERT_GE(count, 3);
    copy.printAccept = true;
    window->BitBtn2->click();
    ASSERT_EQ(copy.printRequests.size(), 1u);
    EXPECT_EQ(copy.printRequests[0].minPage, 1);
    EXPECT_EQ(copy.printRequests[0].maxPage, count);
    EXPECT_EQ(copy.printRequests[0].toPage, count);
    // Only the last page is set, so the first page keeps 0.
    EXPECT_EQ(copy.printRequests[0].fromPage, 0) << "the program never sets the first page";
    EXPECT_EQ(PopplerPageCount(pdf), count);
    EXPECT_TRUE(copy.boxes.empty());
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
    OpenLongPage(10);
    copy.printAccept = false;
    window->BitBtn2->click();
    EXPECT_EQ(copy.printRequests.size(), 1u);
    // A cancelled dialog creates no PDF file at all.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, EmptyViewCountsNoPageTheDialogMayAnswerOkAndNothingIsPrinted) {
    OpenLongPage(10);
    window->viewer->ClearDocument();
    copy.printAccept = true;
    window->BitBtn2->click();
    ASSERT_EQ(copy.printRequests.size(), 1u);
    EXPECT_EQ(copy.printRequests[0].minPage, 1);
    // An empty view counts 0 pages, so the offered range is 1 to 0. Even when it is accepted, no
    // PDF is written.
    EXPECT_EQ(copy.printRequests[0].maxPage, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(copy.boxes.empty());
}

TEST_F(PrintTest, NoPrinterShowsPrinterNotAvailableInTheErrorBoxAndNoDialog) {
    // What the current printer is when the system has none: PDF output with no file named.
    platform::CurrentPrinter().setOutputFileName(QString());
    OpenLongPage(10);
    copy.printAccept = true;
    window->BitBtn2->click();
    // With no printer the dialog is never shown; only the error box is.
    EXPECT_TRUE(copy.printRequests.empty());
    ASSERT_EQ(copy.boxes.size(), 1u);
    EXPECT_EQ(copy.boxes[0].text, QStringLiteral("Printer not available."));
    EXPECT_EQ(copy.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(copy.boxes[0].caption, QStringLiteral("Quarvelo"));
}

// ---- The context menu ----------------------------------------------------------------------

namespace {

bool ItemEnabled(const platform::TPopupMenu& menu, const char* name) {
    // Looks the item up by object name, not position. A missing item records a non-fatal failure
    // and returns false.
    for (QAction* action : menu.Menu()->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action->isEnabled();
        }
    }
    ADD_FAILURE() << "no item " << name;
    return false;
}

void RightClick(platform::THtmlView* view, QPoint at) {
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Processes events so the menu opened by the click is shown before the caller checks it.
    QApplication::processEvents();
}

} // namespace

TEST_F(CopyTest, MenuDeclaresItsTwoItemsWithTheirShortcutTexts) {
    OpenPage("<p>abc</p>");
    const QList<QAction*> actions = window->PopupMenu1->Menu()->actions();
    // Exactly two items, in the order Copiar, then Selecionar Tudo.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Copiar\tCtrl+C"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Selecionar Tudo\tCtrl+A"));
    EXPECT_EQ(window->Copiar1->ShortCut, 16451);
    EXPECT_EQ(window->SelecionarTudo1->ShortCut, 16449);
}

TEST_F(CopyTest, RightClickOpensTheMenuAtTheCursorCopyFollowsTheSelection) {
    OpenPage("<p>abcdefghij</p>");
    window->viewer->SetCaretPosition(4);
    const QPoint cursor(150, 120);
    // The menu opens at the cursor's screen position, not at the point clicked in the viewport.
    QCursor::setPos(cursor);

    RightClick(window->viewer, QPoint(20, 10));
    platform::TPopupMenu& menu = *window->PopupMenu1;
    ASSERT_TRUE(menu.Menu()->isVisible());
    EXPECT_EQ(menu.Menu()->pos(), cursor);
    // The caret is at 4 with selection length 0, so Copiar starts disabled.
    EXPECT_FALSE(ItemEnabled(menu, "Copiar1")) << "nothing selected";
    EXPECT_TRUE(ItemEnabled(menu, "SelecionarTudo1"));

    // "Selecionar Tudo" with the caret inside the page: a negative length enables "Copiar".
    menu.Menu()->actions().at(1)->trigger();
    menu.Menu()->hide();
    EXPECT_EQ(window->viewer->SelectionLength(), -10);
    RightClick(window->viewer, QPoint(20, 10));
    EXPECT_TRUE(ItemEnabled(menu, "Copiar1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    menu.Menu()->actions().at(0)->trigger();
    menu.Menu()->hide();
    // The whole 10-character page replaces "antes".
    EXPECT_EQ(Clipboard(), QStringLiteral("abcdefghij"));

    // A forward selection enables it too; an empty one disables it again.
    window->viewer->SetCaretPosition(1);
    window->viewer->SetSelectionLength(2);
    RightClick(window->viewer, QPoint(20, 10));
    EXPECT_TRUE(ItemEnabled(menu, "Copiar1"));
    menu.Menu()->hide();
    // Length 0 with the caret still at 1 disables Copiar again.
    window->viewer->SetSelectionLength(0);
    RightClick(window->viewer, QPoint(20, 10));
    EXPECT_FALSE(ItemEnabled(menu, "Copiar1"));
    menu.Menu()->hide();
}

TEST_F(CopyTest, ViewKeysCtrlCAndCtrlARunTheMenuItemsNoOtherEditingKeyActs) {
    OpenPage("<p>Primeira linha</p>\r\n<p>Segunda linha</p>\r\n");
    platform::THtmlView* view = window->viewer;
    window->activateWindow();
    view->setFocus();
    // Key events reach the view only when its window is active and the view has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), view);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString whole = QStringLiteral("Primeira linha\r\nSegunda linha");

    // Ctrl+A: the menu's select-all, which leaves the caret where it stands.
    view->SetCaretPosition(4);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // The select-all length counts characters without CR: the 14 and 13 characters plus one break
    // make 28, so -28 with the caret at 4.
    EXPECT_EQ(view->SelectionLength(), -static_cast<int>(QString(whole).remove(QLatin1Char('\r')).size()));
    EXPECT_EQ(view->CaretPosition(), 4);

    // Ctrl+C: the menu's copy, plain text with CR LF and nothing else.
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), whole);
    // Only plain text is offered, with no HTML or rich format.
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // With nothing selected Ctrl+C, like the item, leaves the clipboard as it was.
    view->SetCaretPosition(0);
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("antes"));

    // The text control's other keys do nothing: no copy, no selection by keys.
    view->SetCaretPosition(2);
    // Caret 2, length 5: each key below must leave exactly this selection and the clipboard as
    // they were.
    view->SetSelectionLength(5);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } others[] = {
        {"ctrlInsert", Qt::Key_Insert, Qt::ControlModifier},
        {"ctrlShiftC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
        {"shiftRight", Qt::Key_Right, Qt::ShiftModifier},
        {"shiftEnd", Qt::Key_End, Qt::ShiftModifier},
        {"ctrlShiftEnd", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
        {"enter", Qt::Key_Return, Qt::NoModifier},
    };
    for (const auto& k : others) {
        clipboard->setText(QStringLiteral("antes"));
        QTest::keyClick(view, k.key, k.modifiers);
        EXPECT_EQ(clipboard->text(), QStringLiteral("antes")) << k.name;
        EXPECT_EQ(view->CaretPosition(), 2) << k.name;
        EXPECT_EQ(view->SelectionLength(), 5) << k.name;
    }
}
