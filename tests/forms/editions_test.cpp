// What both editions' windows do alike, offscreen, as one table over both editions: the copy
// dialog in each edition's look, and the main window's copy, print, context menu, back and
// forward commands, each given through the edition's own component.

#include "app/edition_forms.h"
#include "app/editions.h"
#include "app/program.h"
#include "controls/Lblfocus.h"
#include "forms/form_main.h"
#include "forms/form_main_brindamor.h"
#include "forms/zore_copiar.h"
#include "platform/bit_btn.h"
#include "platform/html_view.h"
#include "platform/layout_widgets.h"
#include "platform/modal.h"
#include "platform/popup_menu.h"
#include "platform/radio_group.h"
#include "platform/string_grid.h"
#include "tests/forms/form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Stack = std::vector<std::string>;

// ---- The copy dialog in each edition's look ------------------------------------------------

struct CopyLookCase {
    // Labels the case in test names and failure output. Every other field is an expected value
    // read from the dialog built with look.
    const char* name;
    // Called anew for each dialog built in the loop, giving TformCopiar the edition's look.
    CopyDialogLook (*look)();
    // Expected background of the dialog's window palette.
    QColor window;
    // Expected background of the radio group; radioFont is its text colour.
    QColor radio;
    QColor radioFont;
    const char* family; // of the radio group and the labels
    int pixels;         // their font height
    QColor label;       // the labels' declared colour
    QColor hover;       // under the mouse
    // Font pixel size of the hovered label. When it is larger than pixels, the label, being sized
    // to its text, must widen.
    int hoverPixels;
    // Kept apart from label because the colour set when the mouse leaves need not be the declared
    // one.
    QColor afterHover; // once the mouse has left
};

// Lets GoogleTest print a case by its name rather than by the struct's bytes.
void PrintTo(const CopyLookCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterized over the two editions' copy-dialog looks.
class CopyDialogLooks : public ::testing::TestWithParam<CopyLookCase> {};

TEST_P(CopyDialogLooks, DeclaredInTheEditionsLookHoverChangesOnlyTheLabelCrossed) {
    const CopyLookCase& c = GetParam();
    // Each pass builds a fresh dialog and hovers one of its two labels, so the OK and the Cancelar
    // labels are both checked while the other one is left untouched.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancelar");
        TformCopiar dialog(c.look());
        dialog.show();
        EXPECT_EQ(dialog.palette().color(QPalette::Window), c.window);
        EXPECT_EQ(dialog.radioCopia->Color(), c.radio);
        EXPECT_EQ(dialog.radioCopia->FontColor(), c.radioFont);
        EXPECT_EQ(dialog.radioCopia->font().family(), QString::fromLatin1(c.family));
        EXPECT_EQ(dialog.radioCopia->font().pixelSize(), c.pixels);
        EXPECT_TRUE(dialog.radioCopia->font().bold());

        TFocusLabel* label = ok ? dialog.labelOK : dialog.labelCancelar;
        TFocusLabel* other = ok ? dialog.labelCancelar : dialog.labelOK;
        EXPECT_TRUE(label->AutoSize()) << "sized to its text";
        EXPECT_EQ(label->font().family(), QString::fromLatin1(c.family));
        EXPECT_EQ(label->font().pixelSize(), c.pixels);
        EXPECT_EQ(label->FontColor(), c.label);
        // Geometry before the hover, used as the reference for position and size on enter and on
        // leave.
        const QRect geometry = label->geometry();

        // Sent straight to the label, so no real cursor is needed offscreen. All three points lie
        // inside the label.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(label, &enter);
        EXPECT_EQ(label->FontColor(), c.hover);
        EXPECT_EQ(label->font().pixelSize(), c.hoverPixels);
        EXPECT_EQ(label->pos(), geometry.topLeft());
        // For quarvelo the font goes from 16 to 17 pixels, so the label widens at the same
        // top-left. For brindamor both sizes are 13, so nothing may move or resize.
        if (c.hoverPixels > c.pixels) {
            EXPECT_GT(label->width(), geometry.width()) << "sized to its text, it grows";
        } else {
            EXPECT_EQ(label->geometry(), geometry);
        }
        // Hovering one label must leave the other in its declared colour and size.
        EXPECT_EQ(other->FontColor(), c.label);
        EXPECT_EQ(other->font().pixelSize(), c.pixels);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        // On leave the font goes back to its base size and the geometry to the one recorded before
        // the hover, while the colour becomes afterHover.
        EXPECT_EQ(label->FontColor(), c.afterHover);
        EXPECT_EQ(label->font().pixelSize(), c.pixels);
        EXPECT_EQ(label->geometry(), geometry);
        EXPECT_EQ(other->FontColor(), c.label);
    }
}

// Test names take each case's name as their suffix, so failures read quarvelo or brindamor.
INSTANTIATE_TEST_SUITE_P(
    Editions, CopyDialogLooks,
    ::testing::Values(CopyLookCase{.name = "quarvelo",
                                   .look = app::QuarveloCopyDialog,
                                   .window = QColor(128, 128, 128),
                                   .radio = QColor(192, 192, 192),
                                   .radioFont = QColor(55, 49, 52),
                                   .family = "Times New Roman",
                                   .pixels = 16,
                                   .label = QColor(0, 0, 0),
                                   .hover = QColor(255, 255, 255),
                                   .hoverPixels = 17, // 13 points
                                   .afterHover = QColor(0, 0, 0)},
                      CopyLookCase{.name = "brindamor",
                                   .look = app::BrindamorCopyDialog,
                                   .window = QColor(148, 20, 22),
                                   .radio = QColor(252, 235, 235),
                                   .radioFont = QColor(0, 0, 0),
                                   .family = "Arial",
                                   .pixels = 13,
                                   .label = QColor(244, 244, 244),
                                   .hover = QColor(192, 192, 192),
                                   .hoverPixels = 13,
                                   .afterHover = QColor(255, 255, 255)}), // not the declared F4F4F4
    [](const ::testing::TestParamInfo<CopyLookCase>& info) { return std::string(info.param.name); });

// ---- The main window's commands ------------------------------------------------------------

/// The component of an edition's main window that gives a command.
using Component = QWidget* (*)(TformMainBase&);

// The fields are functions rather than values, so the edition, its forms and the command widgets
// are fetched for the case being run, from the window it started.
struct EditionCase {
    const char* name;
    app::Edition (*edition)();
    app::EditionForms (*forms)();
    CopyDialogLook (*copyLook)();
    void (*showSearchPanel)(TformMainBase&); // the grid is in it
    // Each Component returns the widget to click for that command in the given window.
    Component copy;
    Component print;
    Component back;
    Component forward;
};

void PrintTo(const EditionCase& c, std::ostream* os) {
    *os << c.name;
}

// Unchecked downcast, valid only for a window started from the quarvelo edition. The case table
// keeps this by using it only in quarvelo's own lambdas.
TformMain& Quarvelo(TformMainBase& window) {
    return static_cast<TformMain&>(window);
}

// The same for the brindamor edition's window class, used only in brindamor's lambdas.
brindamor::TformMain& Brindamor(TformMainBase& window) {
    return static_cast<brindamor::TformMain&>(window);
}

/// The fixture's collection with the second edition's lists beside it (the first reads none of
/// them), started as the edition's executable starts.
class EditionCommands : public formtest::CollectionFixture, public ::testing::WithParamInterface<EditionCase> {
  protected:
    // The base SetUp runs first so the modal host and the shared lists are in place before the
    // edition reads them at start-up.
    void SetUp() override {
        CollectionFixture::SetUp();
        // Written with CRLF endings like the fixture's lists, each with a blank entry among the
        // values.
        WriteOutputFile("lista_data.txt", "1500\r\n\r\n1889\r\n");
        WriteOutputFile("lista_regiao.txt", "Nordeste\r\nSudeste\r\n\r\n");
        app::StartUpOptions options;
        options.executablePath = executablePath();
        // A fixed 1024x768 screen keeps the window's size independent of the machine's display.
        options.screenSize = [] { return QSize(1024, 768); };
        m_forms = app::StartUp(GetParam().edition(), GetParam().forms(), options);
        // Activated and waited for until exposed, so the clicks and right-clicks below reach a
        // laid-out window.
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        // Flushes events queued by start-up before the test body runs.
        QApplication::processEvents();
    }

    void TearDown() override {
        // Shuts down before the base TearDown, so the windows are destroyed while the recording
        // modal host is still installed.
        ShutDownNow();
        CollectionFixture::TearDown();
    }

    void ShutDownNow() {
        // Does nothing when start-up left no main window.
        if (m_forms.main != nullptr) {
            app::ShutDown(m_forms);
        }
    }

    // Dereferences the started main window, so it needs a successful SetUp.
    TformMainBase& window() { return *m_forms.main; }
    QWidget* copiar() const { return m_forms.copiar; }

    // Processing events after the click lets the command finish, including the host's records,
    // before the checks that follow.
    static void Click(QWidget* component) {
        QTest::mouseClick(component, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Home and Article build the full paths the viewer reports as its document file name.
    std::string Home() const { return outputPath() + "principal.htm"; }
    std::string Article(int i) const { return articlePath(i); }

  private:
    app::StartedForms m_forms;
};

TEST_P(EditionCommands, CopyShowsTheEditionsCopyDialogModallyOverTheView) {
    // Checked before the click, so any message found afterwards comes from the copy command.
    ASSERT_TRUE(modal.messages.empty());
    Click(GetParam().copy(window()));
    // The modal host records the dialog and returns 0 at once, so the click returns without a
    // modal loop.
    ASSERT_EQ(modal.shownModal.size(), 1u);
    EXPECT_EQ(modal.shownModal[0], copiar());
    // Compared with the case's own look, so each edition is held to its own dialog colour.
    EXPECT_EQ(copiar()->palette().color(QPalette::Window), GetParam().copyLook().color) << "in the edition's look";
    EXPECT_TRUE(modal.messages.empty());
}

TEST_P(EditionCommands, PrintAsksThePrintDialogForTheWholeDocument) {
    // The shared printer is pointed at a PDF in a temporary folder, so counting and printing never
    // reach a real device.
    QTemporaryDir pdfDir;
    QPrinter& printer = platform::CurrentPrinter();
    const QString savedOutput = printer.outputFileName();
    printer.setOutputFileName(pdfDir.filePath(QStringLiteral("out.pdf")));
    // Counted before the click, as the expected last page of the print dialog's range.
    const int pages = window().viewer->CountPrintPages();

    Click(GetParam().print(window()));
    // Restored right after the click, before any ASSERT can return early, so later tests do not
    // inherit a path inside the removed folder.
    printer.setOutputFileName(savedOutput);

    // The host cancels the dialog, so only the recorded request is checked: pages 1 to pages, the
    // whole document.
    ASSERT_EQ(modal.printRequests.size(), 1u);
    EXPECT_EQ(modal.printRequests[0].minPage, 1);
    EXPECT_EQ(modal.printRequests[0].maxPage, pages);
    EXPECT_EQ(modal.printRequests[0].toPage, pages);
    EXPECT_TRUE(modal.messages.empty());
}

TEST_P(EditionCommands, RightClickInTheViewOpensTheContextMenu) {
    // Press and release at the same viewport point with the right button.
    QTest::mousePress(window().viewer->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseRelease(window().viewer->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    QApplication::processEvents();

    QMenu* menu = window().PopupMenu1->Menu();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "nothing selected: \"Copiar\" is greyed";
    menu->actions().at(1)->trigger(); // "Selecionar Tudo"
    // Closed so the menu does not stay open into shutdown.
    menu->hide();
    // Any non-zero length shows that the second action selected text.
    EXPECT_NE(window().viewer->SelectionLength(), 0);
}

TEST_P(EditionCommands, BackAndForwardReturnToTheHomePageAndToTheArticleAgain) {
    // Quarvelo's grid is only reachable once its search panel is toggled open. For brindamor the
    // call does nothing.
    GetParam().showSearchPanel(window());
    // Row 2 holds the third name, whose page is Article(2). The click lands 10 pixels in, at that
    // row's vertical centre.
    const QRect cell = window().GridNomes->CellRect(0, 2);
    window().GridNomes->setFocus();
    QTest::mouseClick(window().GridNomes->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, cell.center().y()));
    QApplication::processEvents();
    // An assertion, because back and forward below need the article to be the current document.
    ASSERT_EQ(window().viewer->DocumentFileName(), Article(2));

    // Back returns to the home page and puts the article on the forward stack, listVai.
    Click(GetParam().back(window()));
    EXPECT_EQ(window().viewer->DocumentFileName(), Home());
    EXPECT_EQ(window().history().listVai(), Stack({Article(2)}));
    // Forward returns to the article and puts the home page on the back stack, listVolta.
    Click(GetParam().forward(window()));
    EXPECT_EQ(window().viewer->DocumentFileName(), Article(2));
    EXPECT_EQ(window().history().listVolta(), Stack({Home()}));
    EXPECT_TRUE(modal.messages.empty());
}

// A drag in progress ends when the splitter is hidden, and so when the shown window is
// destroyed: the window's rules must not run on what is left of it.
TEST_P(EditionCommands, DestroyedWhileTheSplitterIsDraggedEndsWithoutRunningTheWindowsRules) {
    // The splitter is visible only while the search panel is shown.
    GetParam().showSearchPanel(window());
    platform::TSplitter* splitter = window().Splitter1;
    ASSERT_TRUE(splitter->isVisible());
    const QPoint start = splitter->mapToGlobal(QPoint(1, 50));
    // A press and a 20-pixel move with no release leave the splitter mid-drag. Both are sent
    // directly, so no real cursor is needed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 50), QPointF(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(splitter, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 50), QPointF(start + QPoint(20, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    ASSERT_TRUE(window().isVisible());
    // Destroying the window here ends the drag. The test passes if this completes.
    ShutDownNow();
    // Records success explicitly, as nothing is checked after shutdown.
    SUCCEED();
}

// Quarvelo's commands are picture buttons, with BitBtn3 toggling its search panel. Brindamor's
// commands are labels and images.
INSTANTIATE_TEST_SUITE_P(
    Editions, EditionCommands,
    ::testing::Values(EditionCase{.name = "quarvelo",
                                  .edition = app::QuarveloEdition,
                                  .forms = app::QuarveloForms,
                                  .copyLook = app::QuarveloCopyDialog,
                                  .showSearchPanel = [](TformMainBase& w) { Quarvelo(w).BitBtn3->click(); },
                                  .copy = [](TformMainBase& w) -> QWidget* { return Quarvelo(w).BitBtn1; },
                                  .print = [](TformMainBase& w) -> QWidget* { return Quarvelo(w).BitBtn2; },
                                  .back = [](TformMainBase& w) -> QWidget* { return Quarvelo(w).BitBtn5; },
                                  .forward = [](TformMainBase& w) -> QWidget* { return Quarvelo(w).BitBtn6; }},
                      EditionCase{.name = "brindamor",
                                  .edition = app::BrindamorEdition,
                                  .forms = app::BrindamorForms,
                                  .copyLook = app::BrindamorCopyDialog,
                                  .showSearchPanel = [](TformMainBase&) {}, // always shown
                                  .copy = [](TformMainBase& w) -> QWidget* { return Brindamor(w).labelCopiar; },
                                  .print = [](TformMainBase& w) -> QWidget* { return Brindamor(w).labelImprimir; },
                                  .back = [](TformMainBase& w) -> QWidget* { return Brindamor(w).imageVolta; },
                                  .forward = [](TformMainBase& w) -> QWidget* { return Brindamor(w).imageVai; }}),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

} // namespace
