// The first edition's main window: its declaration, docking layout, creation, the search panel's
// show and hide command, the splitter rule and the hover look of "ok". The handlers both editions
// share live in form_main_base.cpp and form_main_commands.cpp.

#include "forms/form_main.h"

#include "forms/bind_guarded.h"
#include "forms/zore_status.h"

#include "collection/article_lists.h"
#include "collection/folders.h"
#include "controls/Lblfocus.h"
#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/html_view.h"
#include "platform/layout_widgets.h"
#include "platform/popup_menu.h"
#include "platform/string_grid.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

using platform::TApplication;
using platform::TImage;
using platform::TPanel;

namespace {

// Declared sizes.
constexpr int kTopHeight = 89;
constexpr int kBottomHeight = 35;
constexpr int kSearchPanelWidth = 193;
constexpr int kSearchPanelMaxWidth = 250;
constexpr int kSplitterMinSize = 30;
constexpr int kGridRightMargin = 24; // the grid's left (11) plus 13 to the panel's right edge

const QColor kWhite(255, 255, 255);

} // namespace

TformMain::TformMain(MainWindowContext context, QWidget* parent) : TformMainBase(std::move(context), parent) {
    Create();
}

// ---- Declaration -------------------------------------------------------------------------------

void TformMain::createComponents() {
    // Declared first among the window's children: the drag handle right of the search panel.
    createSplitter(QColor(249, 249, 248), kSplitterMinSize);
    Splitter1->setGeometry(kSearchPanelWidth, kTopHeight, 3, 322);
    Splitter1->setVisible(false);

    createTopPanel();
    createBottomPanel();
    createBasePanel();
    createSearchPanel();
    createDialogs();
    Splitter1->SetControl(panelBusca);

    // Tab order: the bottom bar's buttons, the view, then the search panel's grid and query box.
    setTabOrder(BitBtn3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn5);
    setTabOrder(BitBtn5, BitBtn6);
    setTabOrder(BitBtn6, viewer);
    setTabOrder(viewer, GridNomes);
    setTabOrder(GridNomes, editSearch);
}

void TformMain::createTopPanel() {
    panelTop = new TPanel(this);
    panelTop->setObjectName(QStringLiteral("panelTop"));
    panelTop->SetColor(kWhite);
    panelTop->setGeometry(0, 0, 632, kTopHeight);

    auto* banner = new TImage(panelTop);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->SetPicture(QStringLiteral(":/quarvelo/banner.png"));
    Image1 = banner;

    // A transparent click area over the title artwork; its hint names the page it opens.
    auto* home = new TImage(panelTop);
    home->setObjectName(QStringLiteral("Image4"));
    home->setGeometry(57, 2, 203, 56);
    home->setCursor(Qt::PointingHandCursor);
    home->setProperty("Hint", QStringLiteral("principal.htm"));
    Image4 = home;
}

void TformMain::createBottomPanel() {
    panelBottom = new TPanel(this);
    panelBottom->setObjectName(QStringLiteral("panelBottom"));
    panelBottom->setGeometry(0, 411, 632, kBottomHeight);

    auto* bar = new TImage(panelBottom);
    bar->setObjectName(QStringLiteral("Image2"));
    bar->SetPicture(QStringLiteral(":/quarvelo/bottom_bar.png"));
    Image2 = bar;

    const auto glyphButton = [this](const char* name, const char* glyph, int left) {
        auto* button = new platform::TBitBtn(panelBottom);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 5, 91, 27);
        button->SetGlyph(QStringLiteral(":/quarvelo/") + QString::fromLatin1(glyph));
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    BitBtn3 = glyphButton("BitBtn3", "glyph_localizar.png", 13);
    BitBtn1 = glyphButton("BitBtn1", "glyph_copiar.png", 106);
    BitBtn2 = glyphButton("BitBtn2", "glyph_imprimir.png", 199);
    BitBtn5 = glyphButton("BitBtn5", "glyph_anterior.png", 292);
    BitBtn6 = glyphButton("BitBtn6", "glyph_proximo.png", 386);
}

void TformMain::createBasePanel() {
    createView(platform::THtmlView::BorderStyle::htNone, 10);
    panelBase->setGeometry(196, kTopHeight, 436, 322);
    viewer->setGeometry(panelBase->rect());
}

void TformMain::createSearchPanel() {
    panelBusca = new TPanel(this);
    panelBusca->setObjectName(QStringLiteral("panelBusca"));
    panelBusca->SetColor(QColor(119, 119, 119));
    panelBusca->setMaximumWidth(kSearchPanelMaxWidth);
    panelBusca->setGeometry(0, kTopHeight, kSearchPanelWidth, 322);
    panelBusca->setVisible(false);

    // Declared before the panel's picture, which covers it: it never shows.
    labelLista = new QLabel(panelBusca);
    labelLista->setObjectName(QStringLiteral("labelLista"));
    labelLista->setGeometry(6, 63, 73, 17);
    labelLista->setFont(PixelFont(QStringLiteral("Times New Roman"), 15, true));
    platform::SetPaletteColour(labelLista, QPalette::WindowText, QColor(55, 49, 52));
    labelLista->setText(QStringLiteral("Lista:"));
    labelLista->adjustSize(); // labels size themselves to their text, keeping left and top

    auto* picture = new TImage(panelBusca);
    picture->setObjectName(QStringLiteral("Image3"));
    picture->SetPicture(QStringLiteral(":/quarvelo/search_panel.png"));
    picture->setGeometry(panelBusca->rect());
    Image3 = picture;

    createOkLabel(QPoint(159, 28), 16);

    Label1 = new QLabel(panelBusca);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(11, 9, 59, 17);
    Label1->setFont(PixelFont(QStringLiteral("Times New Roman"), 15, true));
    platform::SetPaletteColour(Label1, QPalette::WindowText, kWhite);
    Label1->setText(QStringLiteral("Localizar"));
    Label1->adjustSize();

    createGrid(QRect(11, 53, 169, 177), 12);
    GridNomes->SetColor(kWhite);
    createQueryBox(QRect(11, 26, 144, 21));
}

void TformMain::bindEvents() {
    BindGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(BitBtn3); });
    BindGuarded(BitBtn5, &QPushButton::clicked, this, [this] { imageVoltaClick(BitBtn5); });
    BindGuarded(BitBtn6, &QPushButton::clicked, this, [this] { imageVaiClick(BitBtn6); });
    BindGuarded(BitBtn1, &QPushButton::clicked, this, [this] { labelCopiarClick(BitBtn1); });
    BindGuarded(BitBtn2, &QPushButton::clicked, this, [this] { labelImprimirClick(BitBtn2); });
    BindGuarded(Image4->OnClick, this, [this](TImage* sender) { Image4Click(sender); });
}

// ---- Layout ------------------------------------------------------------------------------------

// Docking as the forms declare it: the top panel, then the bottom panel, then the left-docked
// search panel with the splitter right of it, and panelBase in the rest. A hidden control takes
// no room and keeps the size it had when it was last laid out.
void TformMain::alignControls() {
    QRect rest = rect();
    panelTop->setGeometry(rest.x(), rest.y(), rest.width(), panelTop->height());
    rest.setTop(rest.top() + panelTop->height());
    panelBottom->setGeometry(rest.x(), rest.bottom() + 1 - panelBottom->height(), rest.width(), panelBottom->height());
    rest.setBottom(rest.bottom() - panelBottom->height());
    const int restHeight = std::max(0, rest.height());
    if (!panelBusca->isHidden()) {
        panelBusca->setGeometry(rest.x(), rest.y(), panelBusca->width(), restHeight);
        rest.setLeft(rest.left() + panelBusca->width());
    }
    if (!Splitter1->isHidden()) {
        Splitter1->setGeometry(rest.x(), rest.y(), Splitter1->width(), restHeight);
        rest.setLeft(rest.left() + Splitter1->width());
    }
    panelBase->setGeometry(rest.x(), rest.y(), std::max(0, rest.width()), restHeight);

    // The components that fill their panel.
    Image1->setGeometry(panelTop->rect());
    Image2->setGeometry(panelBottom->rect());
    Image3->setGeometry(panelBusca->rect());
    viewer->setGeometry(panelBase->rect());
}

// ---- Handlers ----------------------------------------------------------------------------------

void TformMain::FormCreate(QObject*) {
    BeginCreation();

    collection::LoadCollection(m_folders, m_lists);

    const std::size_t count = m_lists.ArticleCount();
    GridNomes->SetRowCount(static_cast<int>(std::min<std::size_t>(count, INT_MAX)));

    if (m_context.status) {
        m_context.status->close();
    }

    // A missing or unreadable home page leaves the view empty, without a message.
    TApplication::Silent([this] { viewer->OpenDocumentFile(m_folders.pathOutput + "principal.htm"); });
}

void TformMain::Splitter1Moved(QObject*) {
    GridNomes->resize(panelBusca->width() - kGridRightMargin, GridNomes->height());
}

void TformMain::BitBtn3Click(QObject* sender) {
    if (!panelBusca->isHidden()) {
        panelBusca->hide();
        Splitter1->hide();
    } else {
        // The splitter first, so that the panel lands at the left edge with the splitter to its
        // right.
        Splitter1->show();
        panelBusca->show();
    }
    alignControls();
    FormResize(sender);
}

void TformMain::labelImparcialidadeMouseEnter(TFocusLabel* sender) {
    if (sender == nullptr) {
        return;
    }
    sender->SetFontColor(QColor(0, 0, 0));
    sender->SetFontSize(15);
}

void TformMain::labelImparcialidadeMouseLeave(TFocusLabel* sender) {
    if (sender == nullptr) {
        return;
    }
    sender->SetFontColor(QColor(255, 255, 255));
    sender->SetFontSize(13);
}

void TformMain::Image4Click(QObject* sender) {
    OpenHintedPage(sender);
}
