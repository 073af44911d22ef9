// The second edition's windows, offscreen: start-up with its creation order and failures, the
// declared layout, the command bar (page labels, "Sair"), hover colours, the splitter rule, the
// search through Enter, and the status window. What both editions do alike (the copy dialog's
// look, copy, print, the context menu, back and forward) is in editions_test.cpp.

#include "app/editions.h"
#include "app/program.h"
#include "collection/file_io.h"
#include "controls/Lblfocus.h"
#include "forms/form_main_brindamor.h"
#include "forms/zore_copiar.h"
#include "forms/zore_status.h"
#include "forms/zore_status_brindamor.h"
#include "platform/application.h"
#include "platform/cp1252.h"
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
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Stack = std::vector<std::string>;

// The dark red shared by the command bar, the search panel, the navigation strip, the triangles'
// background and the status label; every check compares it as an exact RGB value.
const QColor kBar(148, 20, 22);

// Reads the whole file as raw bytes, so CRLF endings and single-byte accented characters reach the
// `find` calls unchanged. A file that cannot be opened yields an empty string, and a `find` on it
// then reports npos.
std::string ReadAll(const std::string& path) {
    std::ifstream in(collection::ToFileSystemPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The fixture's three articles with the second edition's dates, types and regions, its home and
/// credits pages and style sheet.
class BrindamorTest : public formtest::CollectionFixture {
  protected:
    // Each test starts from the base collection plus the second edition's date, type and region
    // lists, its credits page and its style sheet. Tests that need a broken collection overwrite
    // or remove these files after this runs.
    void SetUp() override {
        CollectionFixture::SetUp();
        platform::TApplication::SetTitle("Brindamor");
        // Three dates for three articles, with the second one empty. That empty date is what gives
        // "Banana" two leading blanks in the chronology and drops the " - date" part from its
        // search line.
        WriteOutputFile("lista_data.txt", "1500\r\n\r\n1889\r\n");
        // The type and region lists follow the same layout: one line per article with CRLF
        // endings, and the third line empty.
        WriteOutputFile("lista_atuacao.txt", "Fruta\r\nFruta\r\n\r\n");
        WriteOutputFile("lista_regiao.txt", "Nordeste\r\nSudeste\r\n\r\n");
        WriteOutputFile("creditos.html", "<html><body><p>Cr\xE9"
                                         "ditos</p></body></html>\r\n");
        WriteOutputFile("main.css", "body { font-family: Arial; }\r\n");
    }

    // Builds the second edition's main window directly, without app::StartUp, so no status window
    // is created unless one is passed in. The Brindamor search is what adds the type and region
    // lines to the result page.
    std::unique_ptr<brindamor::TformMain> Create(TformStatus* status = nullptr) {
        MainWindowContext context;
        context.executablePath = executablePath();
        context.screenSize = [] { return QSize(1024, 768); };
        context.status = status;
        context.search = app::BrindamorSearch();
        return std::make_unique<brindamor::TformMain>(std::move(context));
    }

    // The final processEvents lets pending layout run, so the geometry checks that follow see the
    // sizes the window settled on after it was exposed.
    static void Show(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    // Runs the full start-up with the second edition's registries, the way the executable does.
    // The returned forms must be handed to app::ShutDown at the end of each test that calls this.
    app::StartedForms Start() {
        app::StartUpOptions options;
        options.executablePath = executablePath();
        options.screenSize = [] { return QSize(1024, 768); };
        return app::StartUp(app::BrindamorEdition(), app::BrindamorForms(), options);
    }

    std::string Home() const { return outputPath() + "principal.htm"; }
    std::string Credits() const { return outputPath() + "creditos.html"; }
    std::string Article(int i) const { return articlePath(i); }
};

// ---- Start-up and the creation order -------------------------------------------------------

TEST_F(BrindamorTest, StartTitleChronologyGridStatusClosedHomePageShown) {
    // Only the successful start-up checks the complete creation order: the title set on both
    // windows, the status window closed, the grid filled, and the home page shown without being
    // recorded in the back list.
    app::StartedForms forms = Start();
    QPointer<TformStatus> status = forms.status;

    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(forms.main->windowTitle(), QStringLiteral("Brindamor"));
    EXPECT_EQ(forms.status->windowTitle(), QStringLiteral("Brindamor"));
    // The status label still holds its start-up text after the window has closed, because nothing
    // resets it.
    EXPECT_EQ(forms.status->lStatus->text(), QStringLiteral("Aguarde. Iniciando base de dados..."));
    EXPECT_FALSE(forms.status->isVisible());
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 3);
    EXPECT_EQ(forms.main->viewer->DocumentFileName(), Home());
    EXPECT_TRUE(forms.main->history().listVolta().empty());
    const auto& names = forms.main->lists().listNomes;
    ASSERT_EQ(names.size(), 3u);
    // A chronology row is a blank, the date, a blank and the name: " " + "1500" + " " + "Abacate".
    // An empty date gives " " + "" + " " + "Banana".
    EXPECT_EQ(std::string(names[0]), " 1500 Abacate");
    EXPECT_EQ(std::string(names[1]), "  Banana") << "an empty date leaves two blanks";
    EXPECT_EQ(formMain, forms.main);
    EXPECT_NE(dynamic_cast<brindamor::TformMain*>(forms.main), nullptr);
    EXPECT_NE(dynamic_cast<brindamor::TformStatus*>(forms.status), nullptr);
    EXPECT_FALSE(forms.copiar->isVisible());

    app::ShutDown(forms);
    // The QPointer turns null once the status window is deleted. That is how the test sees
    // ShutDown free the window without holding a dangling pointer.
    EXPECT_TRUE(status.isNull()) << "the main window's destroy handler frees the status window";
}

// Without the home page, creation stops at the error box. Everything that would have followed it
// is left undone: the status window stays up, the grid keeps five rows instead of three, and no
// list is loaded.
TEST_F(BrindamorTest, MissingHomePageErrorBoxFiveEmptyRowsStatusStaysEmptyView) {
    RemoveOutputFile("principal.htm");
    app::StartedForms forms = Start();

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, QString::fromStdString("Can't locate file: " + Home() + "."));
    EXPECT_EQ(modal.messages[0].caption, QStringLiteral("Brindamor"));
    EXPECT_EQ(modal.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(forms.main->isVisible());
    EXPECT_TRUE(forms.status->isVisible()) << "the creation stopped before the status window closed";
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 5);
    EXPECT_EQ(forms.main->lists().ArticleCount(), 0u) << "the lists are filled after the home page";
    EXPECT_EQ(forms.main->viewer->DocumentFileName(), "");
    EXPECT_TRUE(forms.main->viewer->toPlainText().isEmpty());

    // A search finds nothing, a click in the grid opens nothing.
    forms.main->labelOKClick(forms.main->labelOK);
    // The search still writes its result page into the output folder. With no articles loaded,
    // that page carries only the no-result text.
    EXPECT_NE(ReadAll(outputPath() + "search.html").find("Nenhum resultado"), std::string::npos);
    app::ShutDown(forms);
}

// A missing region list stops creation before the home page is opened. The box names the full path
// of the missing file, and the view stays empty.
TEST_F(BrindamorTest, MissingRegionListErrorBoxNamesItAndTheHomePageIsNotOpened) {
    RemoveOutputFile("lista_regiao.txt");
    app::StartedForms forms = Start();

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, QString::fromStdString("Cannot open file " + outputPath() + "lista_regiao.txt."));
    EXPECT_EQ(forms.main->viewer->DocumentFileName(), "");
    EXPECT_EQ(forms.main->lists().ArticleCount(), 0u);
    EXPECT_TRUE(forms.status->isVisible());
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 5);
    app::ShutDown(forms);
}

// Six names, page paths, types and regions against seven dates. The chronology reads one past the
// last name, and that overrun raises the only error box.
TEST_F(BrindamorTest, DateListLongerThanNamesErrorGridKeepsFiveRowsOfChronologyHomeShown) {
    WriteOutputFile("lista_nome.txt", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n");
    WriteOutputFile("filemd5.txt", "p0\r\np1\r\np2\r\np3\r\np4\r\np5\r\n");
    WriteOutputFile("lista_atuacao.txt", "t\r\nt\r\nt\r\nt\r\nt\r\nt\r\n");
    WriteOutputFile("lista_regiao.txt", "r\r\nr\r\nr\r\nr\r\nr\r\nr\r\n");
    WriteOutputFile("lista_data.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    app::StartedForms forms = Start();

    ASSERT_EQ(modal.messages.size(), 1u);
    // The seventh date has index 6, and index 6 is the first index past the six names. That is
    // where the number in the message comes from.
    EXPECT_EQ(modal.messages[0].text, QStringLiteral("List index out of bounds (6)")) << "no full stop after ')'";
    EXPECT_EQ(forms.main->viewer->DocumentFileName(), Home());
    EXPECT_TRUE(forms.status->isVisible());
    // The grid keeps its five declared rows because the failure happens before it is resized. The
    // name list, however, already holds all six entries.
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 5);
    const auto& names = forms.main->lists().listNomes;
    ASSERT_EQ(names.size(), 6u);
    // Only the first five rows are checked. Each is built as in the clean start: " " + "1" + " " +
    // "A" gives " 1 A".
    const char* const rows[] = {" 1 A", " 2 B", " 3 C", " 4 D", " 5 E"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(names[static_cast<std::size_t>(i)]), rows[i]) << "row " << i;
    }
    EXPECT_EQ(forms.main->lists().ArticleCount(), 6u) << "the search covers every article";
    app::ShutDown(forms);
}

// ---- Declaration and layout ----------------------------------------------------------------

TEST_F(BrindamorTest, LayoutBannerBarSearchPanelSplitterViewAndTriangles) {
    auto window = Create();
    Show(*window);
    const int w = window->width();
    const int h = window->height();
    // The height left below the 85-pixel banner and the 26-pixel command bar. For a 700-pixel
    // window it is 700 - 85 - 26 = 589.
    const int rest = h - 85 - 26;

    EXPECT_EQ(window->panelTop->geometry(), QRect(0, 0, w, 85));
    // The second logo is pinned to the right edge at 184 pixels wide, and the first logo fills
    // whatever width is left to its left.
    EXPECT_EQ(window->imageLogo2->geometry(), QRect(w - 184, 0, 184, 85));
    EXPECT_EQ(window->imageLogo->geometry(), QRect(0, 0, w - 184, 85));
    EXPECT_EQ(window->panelBtn->geometry(), QRect(0, 85, w, 26));
    EXPECT_EQ(window->panelBtn->BevelOuter(), platform::TPanel::Bevel::bvRaised);
    EXPECT_EQ(window->panelBtn->Color(), kBar);
    // The search panel, the splitter and the view panel all start at y = 111, which is 85 + 26,
    // the bottom of the command bar.
    EXPECT_EQ(window->panelBusca->geometry(), QRect(0, 111, 181, rest));
    EXPECT_TRUE(window->panelBusca->isVisible());
    EXPECT_EQ(window->panelBusca->Color(), kBar);
    // The splitter is 2 pixels wide, between the panel's right edge at 181 and the view panel at
    // 183.
    EXPECT_EQ(window->Splitter1->geometry(), QRect(181, 111, 2, rest));
    EXPECT_TRUE(window->Splitter1->isVisible());
    EXPECT_EQ(window->Splitter1->MinSize(), 1);
    EXPECT_EQ(window->panelBase->geometry(), QRect(183, 111, w - 183, rest));
    EXPECT_EQ(window->panelBase->Color(), QColor(255, 255, 255));
    // The viewer fills the view panel except for its bottom 18 pixels, which belong to the
    // navigation strip.
    EXPECT_EQ(window->viewer->geometry(), QRect(0, 0, w - 183, rest - 18));
    EXPECT_EQ(window->panelNavegar->geometry(), QRect(0, rest - 18, w - 183, 18));
    EXPECT_EQ(window->panelNavegar->Color(), kBar);
    EXPECT_EQ(window->imageVolta->geometry(), QRect(2, 0, 40, 18));
    // The forward triangle is 39 pixels wide and ends exactly at the strip's right edge, so its
    // left edge is w - 183 - 39.
    EXPECT_EQ(window->imageVai->geometry(), QRect(w - 183 - 39, 0, 39, 18));
    EXPECT_EQ(window->imageVolta->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window->imageVai->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(window->imageLogo->cursor().shape(), Qt::PointingHandCursor);

    // The search panel's contents.
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Busca:"));
    EXPECT_EQ(window->Label1->pos(), QPoint(8, 15));
    EXPECT_EQ(window->editSearch->geometry(), QRect(8, 34, 141, 21));
    EXPECT_EQ(window->labelOK->pos(), QPoint(153, 35));
    EXPECT_EQ(window->labelOK->text(), QStringLiteral("ok"));
    EXPECT_EQ(window->labelLista->text(), QStringLiteral("Cronologia:"));
    EXPECT_EQ(window->labelLista->pos(), QPoint(6, 66));
    EXPECT_EQ(window->GridNomes->geometry().topLeft(), QPoint(6, 85));
    EXPECT_EQ(window->GridNomes->width(), 169);
    // The grid's bottom edge is kept 10 pixels above the search panel's bottom edge, whatever the
    // window height is.
    EXPECT_EQ(window->GridNomes->y() + window->GridNomes->height(), rest - 10) << "grid height rule";
    EXPECT_EQ(window->GridNomes->font().pixelSize(), 11);
    EXPECT_EQ(window->GridNomes->font().family(), QStringLiteral("Arial"));

    EXPECT_EQ(window->viewer->font().pointSize(), 9);
}

// The pictures are larger than their labels: 87-pixel-high logos in an 85-pixel bar, and 38x17
// triangles in 40x18 labels. Because they are not scaled and are anchored at the top-left, they
// are drawn at their own size from that corner.
TEST_F(BrindamorTest, PicturesLogosAndTrianglesAtTheirOwnSizeFromTheTopLeft) {
    auto window = Create();
    const QLabel* pictures[] = {window->imageLogo, window->imageLogo2, window->imageVolta, window->imageVai};
    const QSize sizes[] = {{1280, 87}, {223, 87}, {38, 17}, {38, 17}};
    for (int i = 0; i < 4; ++i) {
        const QPixmap picture = pictures[i]->pixmap();
        ASSERT_FALSE(picture.isNull()) << i;
        EXPECT_EQ(picture.size(), sizes[i]) << i;
        EXPECT_FALSE(pictures[i]->hasScaledContents()) << i;
        EXPECT_EQ(pictures[i]->alignment(), Qt::AlignLeft | Qt::AlignTop) << i;
    }
    // The triangles: yellow (255, 206, 2) on the bar colour.
    const QImage volta = window->imageVolta->pixmap().toImage();
    // Scans every pixel of the back triangle, because only the presence of the yellow matters, not
    // where it sits.
    bool yellow = false;
    for (int y = 0; y < volta.height(); ++y) {
        for (int x = 0; x < volta.width(); ++x) {
            yellow = yellow || volta.pixelColor(x, y) == QColor(255, 206, 2);
        }
    }
    EXPECT_TRUE(yellow);
    // The corner pixel shows that the triangle's background is painted in the bar colour and is
    // not transparent.
    EXPECT_EQ(volta.pixelColor(0, 0), kBar);
}

// One case per bar label. The pointer-to-member picks the label out of whichever window the test
// creates, so the same table works for every fresh window.
struct BarLabelCase {
    const char* name;
    TFocusLabel* brindamor::TformMain::*label;
    const char* caption; // UTF-8
    // Only "Sair" uses a negative left, because it is placed relative to the bar's right edge and
    // so depends on the window width.
    QRect geometry;      // inside panelBtn; a negative left counts from the bar's right edge
    const char* hint;    // "" for none
};

// Lets gtest print a failing case by its name rather than by the bytes of the struct.
void PrintTo(const BarLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class BarLabels : public BrindamorTest, public ::testing::WithParamInterface<BarLabelCase> {};

TEST_P(BarLabels, DeclaredCaptionPlaceFontHintAndHandCursor) {
    const BarLabelCase& c = GetParam();
    auto window = Create();
    Show(*window);
    // Dereferences the member pointer on this test's own window.
    TFocusLabel* label = (*window).*c.label;
    QRect expected = c.geometry;
    // Turns a negative left into a position from the right. On a 1024-pixel bar, -89 becomes 1024
    // - 89 = 935, so the 88-pixel "Sair" label spans 935 to 1022 and leaves one pixel free at the
    // right.
    if (expected.x() < 0) {
        expected.moveLeft(window->panelBtn->width() + expected.x());
    }

    EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(label->geometry(), expected);
    // With AutoSize off, each label keeps its declared width no matter how long its caption is.
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->FontColor(), QColor(255, 255, 255));
    EXPECT_FALSE(label->autoFillBackground()) << "transparent: the bar colour shows through";
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // The target page is stored as a dynamic "Hint" property. The next check confirms that it
    // never reaches the tooltip.
    EXPECT_EQ(label->property("Hint").toString(), QString::fromLatin1(c.hint));
    EXPECT_TRUE(label->toolTip().isEmpty()) << "the hint is never shown";
}

// The four page and command labels sit side by side, 128 pixels wide each, starting at x = 1: 1,
// 129, 257 and 385.
INSTANTIATE_TEST_SUITE_P(Brindamor, BarLabels,
                         ::testing::Values(BarLabelCase{.name = "paginaInicial",
                                                        .label = &brindamor::TformMain::FocusLabel1,
                                                        .caption = "P\u00E1gina Inicial",
                                                        .geometry = QRect(1, 1, 128, 24),
                                                        .hint = "principal.htm"},
                                           BarLabelCase{.name = "copiar",
                                                        .label = &brindamor::TformMain::labelCopiar,
                                                        .caption = "Copiar",
                                                        .geometry = QRect(129, 1, 128, 24),
                                                        .hint = ""},
                                           BarLabelCase{.name = "imprimir",
                                                        .label = &brindamor::TformMain::labelImprimir,
                                                        .caption = "Imprimir",
                                                        .geometry = QRect(257, 1, 128, 24),
                                                        .hint = ""},
                                           BarLabelCase{.name = "creditos",
                                                        .label = &brindamor::TformMain::labelCreditos,
                                                        .caption = "Cr\u00E9ditos",
                                                        .geometry = QRect(385, 1, 128, 24),
                                                        .hint = "creditos.html"},
                                           BarLabelCase{.name = "sair",
                                                        .label = &brindamor::TformMain::labelSair,
                                                        .caption = "Sair",
                                                        .geometry = QRect(-1 - 88, 1, 88, 24),
                                                        .hint = ""}),
                         [](const ::testing::TestParamInfo<BarLabelCase>& info) {
                             // The case name becomes the test's suffix, for example
                             // Brindamor/BarLabels.DeclaredCaptionPlaceFontHintAndHandCursor/sair.
                             return std::string(info.param.name);
                         });

// ---- Hover colours -------------------------------------------------------------------------

class HoverLabels : public BrindamorTest, public ::testing::WithParamInterface<BarLabelCase> {};

// Entering turns the label silver, and leaving turns it to 244,244,244 instead of the declared
// white. Neither change touches the font size or the geometry.
TEST_P(HoverLabels, EnterSilverLeaveF4SizeNeverChanges) {
    auto window = Create();
    Show(*window);
    // The "ok" case has no member pointer, so a null pointer selects the search panel's labelOK
    // instead.
    TFocusLabel* label = GetParam().label ? (*window).*GetParam().label : window->labelOK;
    const QRect geometry = label->geometry();
    const int pixels = label->font().pixelSize();

    // The enter and leave events are sent straight to the label, so no real pointer movement is
    // needed under the offscreen platform.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->FontColor(), QColor(192, 192, 192));
    EXPECT_EQ(label->font().pixelSize(), pixels);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->FontColor(), QColor(244, 244, 244)) << "not the declared white";
    EXPECT_EQ(label->font().pixelSize(), pixels);
    EXPECT_EQ(label->geometry(), geometry);
    // The comparison label is one that was never hovered. FocusLabel1 is used when the label under
    // test is "Sair", and "Sair" otherwise.
    TFocusLabel* other = label == window->labelSair ? window->FocusLabel1 : window->labelSair;
    EXPECT_EQ(other->FontColor(), QColor(255, 255, 255)) << "only the label under the pointer changes";
}

// Only the name and the label pointer are read by this suite. The captions, geometries and hints
// are left empty.
INSTANTIATE_TEST_SUITE_P(
    Brindamor, HoverLabels,
    ::testing::Values(
        BarLabelCase{.name = "paginaInicial",
                     .label = &brindamor::TformMain::FocusLabel1,
                     .caption = "",
                     .geometry = {},
                     .hint = ""},
        BarLabelCase{
            .name = "copiar", .label = &brindamor::TformMain::labelCopiar, .caption = "", .geometry = {}, .hint = ""},
        BarLabelCase{.name = "imprimir",
                     .label = &brindamor::TformMain::labelImprimir,
                     .caption = "",
                     .geometry = {},
                     .hint = ""},
        BarLabelCase{.name = "creditos",
                     .label = &brindamor::TformMain::labelCreditos,
                     .caption = "",
                     .geometry = {},
                     .hint = ""},
        BarLabelCase{
            .name = "sair", .label = &brindamor::TformMain::labelSair, .caption = "", .geometry = {}, .hint = ""},
        BarLabelCase{.name = "ok", .label = nullptr, .caption = "", .geometry = {}, .hint = ""}),
    [](const ::testing::TestParamInfo<BarLabelCase>& info) { return std::string(info.param.name); });

// ---- The splitter rule ---------------------------------------------------------------------

TEST_F(BrindamorTest, SplitterDraggedTo301GridBecomes289NoMaximumWidth) {
    auto window = Create();
    Show(*window);
    platform::TSplitter* splitter = window->Splitter1;
    // Presses one pixel into the splitter, halfway down the panel, and expresses the point in
    // global coordinates so that later points can be offset from it.
    const QPoint start = splitter->mapToGlobal(QPoint(1, 50));
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, splitter->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(splitter, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(60, 0), Qt::LeftButton);
    // The panel width follows the release point, not the intermediate move. Releasing 120 pixels
    // right of 181 gives 301.
    send(QEvent::MouseButtonRelease, start + QPoint(120, 0), Qt::NoButton);
    QApplication::processEvents();

    EXPECT_EQ(window->panelBusca->width(), 301);
    // The grid is always 12 pixels narrower than its panel: 301 - 12 = 289.
    EXPECT_EQ(window->GridNomes->width(), 289);
    EXPECT_EQ(window->Splitter1->x(), 301);
    EXPECT_EQ(window->panelBase->x(), 303);

    // Dragged back as far as it goes: the panel keeps the splitter's minimum size, 1.
    const QPoint again = splitter->mapToGlobal(QPoint(1, 50));
    send(QEvent::MouseButtonPress, again, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, again - QPoint(1000, 0), Qt::NoButton);
    EXPECT_EQ(window->panelBusca->width(), 1);
    // A drag 1000 pixels to the left is clamped to the splitter's MinSize of 1. The rule width -
    // 12 then goes negative, and the grid is shown as 0 wide.
    EXPECT_EQ(window->GridNomes->width(), 0) << "1 - 12: no grid left to see";
}

TEST_F(BrindamorTest, SplitterDraggedPastTheWindowViewKeepsMinSizeAlsoInANarrowerWindow) {
    auto window = Create();
    Show(*window);
    window->resize(1152, 700);
    QApplication::processEvents();
    platform::TSplitter* splitter = window->Splitter1;
    const QPoint start = splitter->mapToGlobal(QPoint(1, 50));
    // Sends a press and then a release 2000 pixels to the right, with no move in between.
    for (const auto& [type, global, buttons] :
         {std::tuple{QEvent::MouseButtonPress, start, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, start + QPoint(2000, 0), Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, splitter->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(splitter, &event);
    }
    // The panel grows until only the splitter's 2 pixels and the view panel's minimum of 1 pixel
    // are left: 1152 - 2 - 1 = 1149.
    EXPECT_EQ(window->panelBusca->width(), 1152 - 2 - 1);
    EXPECT_EQ(window->Splitter1->geometry().right(), 1150);
    EXPECT_EQ(window->panelBase->width(), 1);

    // After narrowing to 800 pixels, the same rule is applied again. The panel becomes 797 wide,
    // the view panel's single pixel sits at x = 799, and its height is 700 - 111 = 589.
    window->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(window->panelBusca->width(), 800 - 2 - 1);
    EXPECT_EQ(window->panelBase->geometry(), QRect(799, 111, 1, 700 - 111));
    EXPECT_EQ(window->GridNomes->width(), 800 - 2 - 1 - 12) << "the grid follows the narrowed panel";
}

// ---- The command bar -----------------------------------------------------------------------

struct PageLabelCase {
    const char* name;
    // Picks both the label that is clicked and the page its hint points to.
    bool credits; // "Créditos", else "Página Inicial"
    // When false, the target page is deleted after the window has been built, so the click finds
    // it missing.
    bool pagePresent;
};

void PrintTo(const PageLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLabels : public BrindamorTest, public ::testing::WithParamInterface<PageLabelCase> {};

// Whether the target page exists or not, the click records the shown page in the back list. The
// page is opened only when it exists, and a missing page never raises an error box.
TEST_P(PageLabels, ClickRecordsTheShownPageAndOpensTheHintedPageWhenItExists) {
    const PageLabelCase& c = GetParam();
    auto window = Create();
    Show(*window);
    // Start from an article, so that opening the home page is seen too.
    window->viewer->OpenDocumentFile(Article(1));
    // The window is created and shown before any page is removed, so the home page that opens at
    // creation is always present.
    const std::string page = c.credits ? Credits() : Home();
    if (!c.pagePresent) {
        RemoveOutputFile(c.credits ? "creditos.html" : "principal.htm");
    }

    TFocusLabel* label = c.credits ? window->labelCreditos : window->FocusLabel1;
    // The click lands at (20, 10), which is inside the 128x24 label.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QApplication::processEvents();

    EXPECT_EQ(window->history().listVolta(), Stack({Article(1)}));
    EXPECT_EQ(window->viewer->DocumentFileName(), c.pagePresent ? page : Article(1));
    EXPECT_TRUE(modal.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Brindamor, PageLabels,
    ::testing::Values(PageLabelCase{"creditos", true, true}, PageLabelCase{"creditosMissing", true, false},
                      PageLabelCase{"paginaInicial", false, true}, PageLabelCase{"paginaInicialMissing", false, false}),
    [](const ::testing::TestParamInfo<PageLabelCase>& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    // True clicks the "Sair" label; false closes the window the way the title bar's close box
    // does.
    bool sair; // "Sair", else the title bar's close
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class Closing : public BrindamorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, SairEndsTheMessageLoopAsTheTitleBarCloseDoes) {
    app::StartedForms forms = Start();
    auto* window = static_cast<brindamor::TformMain*>(forms.main);
    Show(*window);
    const bool sair = GetParam().sair;
    // A zero-delay timer runs its action only once exec has started the message loop, so the close
    // is seen by a running loop.
    QTimer::singleShot(0, window, [window, sair] {
        if (sair) {
            QTest::mouseClick(window->labelSair, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        } else {
            window->close(); // what the title bar's close box asks for
        }
    });
    // Should the loop not end, it is ended from outside with another code.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    // The exit code tells the two endings apart. It is 0 when closing ended the loop and 99 when
    // the five-second guard had to end it.
    const int code = QApplication::exec();

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(modal.messages.empty());
    app::ShutDown(forms);
}

INSTANTIATE_TEST_SUITE_P(Brindamor, Closing, ::testing::Values(CloseCase{"sair", true}, CloseCase{"titleBar", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---- Search ------------------------------------------------------------------------------------

TEST_F(BrindamorTest, EnterSearchNoBusyTextResultLinesWithTypeAndRegion) {
    // The search is started with Return in the edit box, not by clicking "ok".
    auto window = Create();
    Show(*window);
    window->editSearch->setFocus();
    QTest::keyClicks(window->editSearch, QStringLiteral("a"));
    QTest::keyClick(window->editSearch, Qt::Key_Return);
    QApplication::processEvents();

    const std::string result = outputPath() + "search.html";
    ASSERT_EQ(window->viewer->DocumentFileName(), result);
    const std::string page = ReadAll(result);
    // An article with a date gets " - 1500" after its link. The empty date on "Banana" drops that
    // part but keeps the type and region line.
    EXPECT_NE(page.find("> 1500 Abacate</a></li> - 1500<br>  <b>Tipo:</b> Fruta   <b>Regi\xE3o:</b> Nordeste"),
              std::string::npos);
    EXPECT_NE(page.find(">  Banana</a></li><br>  <b>Tipo:</b> Fruta   <b>Regi\xE3o:</b> Sudeste"), std::string::npos);
    // The home page shown before the search is pushed onto the back list, and focus stays in the
    // search box.
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));
    EXPECT_TRUE(window->editSearch->hasFocus());
    EXPECT_TRUE(modal.messages.empty());
}

// Removing one stored file makes this search fail. Enter then leaves no error box and no change to
// the view.
TEST_F(BrindamorTest, EnterSearchThatFailsLeavesTheShownPageWithoutBusyText) {
    RemoveOutputFile("dados/b/10/fedcba9876543210fedcba9876543210.txt");
    auto window = Create();
    Show(*window);
    window->editSearch->setFocus();
    QTest::keyClicks(window->editSearch, QStringLiteral("caju"));
    QTest::keyClick(window->editSearch, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_TRUE(modal.messages.empty()) << "Enter fails silently";
    EXPECT_EQ(window->viewer->DocumentFileName(), Home()) << "nothing touched the view";
    EXPECT_NE(window->viewer->toPlainText().indexOf(QStringLiteral("inicial")), -1);
    // The back list still gains the home page, just as after a successful search, even though the
    // view never left it.
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));
}

// ---- Status window -------------------------------------------------------------------------

TEST(BrindamorStatusTest, Declaration319x38LabelInTheBarColourWhiteArialBold) {
    // The status window is built alone, without a fixture.
    brindamor::TformStatus status;
    // Setting the minimum and maximum to the same size fixes the window at 319x38.
    EXPECT_EQ(status.minimumSize(), QSize(319, 38));
    EXPECT_EQ(status.maximumSize(), QSize(319, 38));
    EXPECT_EQ(status.palette().color(QPalette::Window), QColor(225, 206, 185)) << "covered by the label";
    EXPECT_FALSE(status.windowFlags() & Qt::WindowCloseButtonHint);
    // With WA_QuitOnClose off, closing the status window does not count towards ending the
    // application loop.
    EXPECT_FALSE(status.testAttribute(Qt::WA_QuitOnClose));

    EXPECT_EQ(status.lStatus->geometry(), QRect(0, 0, 319, 38));
    EXPECT_EQ(status.lStatus->alignment(), Qt::AlignCenter);
    // The label covers the whole window and paints its own bar-coloured background, which hides
    // the window's lighter colour.
    EXPECT_TRUE(status.lStatus->autoFillBackground()) << "not transparent";
    EXPECT_EQ(status.lStatus->palette().color(QPalette::Window), kBar);
    EXPECT_EQ(status.lStatus->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(status.lStatus->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(status.lStatus->font().pixelSize(), 13);
    EXPECT_TRUE(status.lStatus->font().bold());
}

} // namespace
