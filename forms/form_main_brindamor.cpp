// The second edition's main window: its declaration, docking layout, creation, the splitter rule,
// the command bar and the hover colours. The handlers both editions share live in
// form_main_base.cpp and form_main_commands.cpp.

#include "forms/form_main_brindamor.h"

#include "forms/bind_guarded.h"
#include "forms/zore_status.h"

#include "collection/article_lists.h"
#include "collection/folders.h"
#include "controls/Lblfocus.h"
#include "platform/application.h"
#include "platform/html_view.h"
#include "platform/layout_widgets.h"
#include "platform/popup_menu.h"
#include "platform/string_grid.h"

#include <QLabel>

#include <algorithm>
#include <climits>
#include <utility>

using platform::TImage;
using platform::TPanel;

namespace brindamor {

namespace {

// Declared sizes.
constexpr int kTopHeight = 85;
constexpr int kLogo2Width = 184;
constexpr int kButtonBarHeight = 26;
constexpr int kButtonWidth = 128;
constexpr int kSairWidth = 88;
constexpr int kSearchPanelWidth = 181;
constexpr int kSplitterWidth = 2;
constexpr int kSplitterMinSize = 1;
constexpr int kNavegarHeight = 18;
constexpr int kVaiWidth = 39;
constexpr int kGridRightMargin = 12; // the grid's left (6) plus 6 to the panel's right edge

// The bar colour, 1447060: the command bar, the search panel and the strip under the view.
const QColor kBarColour(148, 20, 22);
const QColor kWhite(255, 255, 255);
const QColor kHoverColour(192, 192, 192);      // 12632256, clSilver
const QColor kAfterHoverColour(244, 244, 244); // 16053492

QFont ArialBold13() {
    return PixelFont(QStringLiteral("Arial"), 13, true);
}

/// A transparent white "Arial" bold label at (left, top), sized to its text.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->setFont(ArialBold13());
    platform::SetPaletteColour(label, QPalette::WindowText, kWhite);
    label->setText(caption);
    label->adjustSize();
    return label;
}

} // namespace

TformMain::TformMain(MainWindowContext context, QWidget* parent) : TformMainBase(std::move(context), parent) {
    Create();
}

// ---- Declaration -------------------------------------------------------------------------------

void TformMain::createComponents() {
    createTopPanel();
    createButtonBar();
    createSearchPanel();

    createSplitter(kWhite, kSplitterMinSize);
    Splitter1->setFixedWidth(kSplitterWidth);
    Splitter1->SetControl(panelBusca);

    createBasePanel();
    createDialogs();
    alignControls();
}

void TformMain::createTopPanel() {
    panelTop = new TPanel(this);
    panelTop->setObjectName(QStringLiteral("panelTop"));

    imageLogo = new TImage(panelTop);
    imageLogo->setObjectName(QStringLiteral("imageLogo"));
    imageLogo->SetPicture(QStringLiteral(":/brindamor/logo.png"));

    imageLogo2 = new TImage(panelTop);
    imageLogo2->setObjectName(QStringLiteral("imageLogo2"));
    imageLogo2->SetPicture(QStringLiteral(":/brindamor/logo2.png"));
}

void TformMain::createButtonBar() {
    panelBtn = new TPanel(this);
    panelBtn->setObjectName(QStringLiteral("panelBtn"));
    panelBtn->SetColor(kBarColour);
    panelBtn->SetBevelOuter(TPanel::Bevel::bvRaised);

    // Flat text buttons of a fixed size, their text centred; the hint names the page a label
    // opens and is never shown as a tooltip.
    const auto barLabel = [this](const char* name, const QString& caption, const char* hint) {
        auto* label = new TFocusLabel(panelBtn);
        label->setObjectName(QString::fromLatin1(name));
        label->SetAutoSize(false);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(ArialBold13());
        label->SetFontColor(kWhite);
        label->setCursor(Qt::PointingHandCursor);
        label->setText(caption);
        if (hint != nullptr) {
            label->setProperty("Hint", QString::fromLatin1(hint));
        }
        return label;
    };
    FocusLabel1 = barLabel("FocusLabel1", QStringLiteral("P\u00E1gina Inicial"), "principal.htm");
    labelCopiar = barLabel("labelCopiar", QStringLiteral("Copiar"), nullptr);
    labelImprimir = barLabel("labelImprimir", QStringLiteral("Imprimir"), nullptr);
    labelCreditos = barLabel("labelCreditos", QStringLiteral("Cr\u00E9ditos"), "creditos.html");
    labelSair = barLabel("labelSair", QStringLiteral("Sair"), nullptr);
}

void TformMain::createSearchPanel() {
    panelBusca = new TPanel(this);
    panelBusca->setObjectName(QStringLiteral("panelBusca"));
    panelBusca->SetColor(kBarColour);
    panelBusca->resize(kSearchPanelWidth, panelBusca->height());

    Label1 = PanelLabel(panelBusca, "Label1", QStringLiteral("Busca:"), 8, 15);

    createQueryBox(QRect(8, 34, 141, 21));
    createOkLabel(QPoint(153, 35), 13);

    labelLista = PanelLabel(panelBusca, "labelLista", QStringLiteral("Cronologia:"), 6, 66);

    createGrid(QRect(6, 85, 169, 177), 11);
    GridNomes->SetColor(GridNomes->palette().color(QPalette::Base)); // clWindow
}

void TformMain::createBasePanel() {
    createView(platform::THtmlView::BorderStyle::htFocused, 9);

    panelNavegar = new TPanel(panelBase);
    panelNavegar->setObjectName(QStringLiteral("panelNavegar"));
    panelNavegar->SetColor(kBarColour);

    imageVolta = new TImage(panelNavegar);
    imageVolta->setObjectName(QStringLiteral("imageVolta"));
    imageVolta->setGeometry(2, 0, 40, kNavegarHeight);
    imageVolta->setCursor(Qt::PointingHandCursor);
    imageVolta->SetPicture(QStringLiteral(":/brindamor/volta.png"));

    imageVai = new TImage(panelNavegar);
    imageVai->setObjectName(QStringLiteral("imageVai"));
    imageVai->setCursor(Qt::PointingHandCursor);
    imageVai->SetPicture(QStringLiteral(":/brindamor/vai.png"));
}

void TformMain::bindEvents() {
    for (TFocusLabel* page : {FocusLabel1, labelCreditos}) {
        BindGuarded(page->OnClick, this, [this](TFocusLabel* sender) { labelClick(sender); });
    }
    BindGuarded(labelSair->OnClick, this, [this](TFocusLabel* sender) { labelSairClick(sender); });
    BindGuarded(labelCopiar->OnClick, this, [this](TFocusLabel* sender) { labelCopiarClick(sender); });
    BindGuarded(labelImprimir->OnClick, this, [this](TFocusLabel* sender) { labelImprimirClick(sender); });
    // "ok" has the same hover colours; TformMainBase binds it.
    for (TFocusLabel* label : {FocusLabel1, labelCopiar, labelImprimir, labelCreditos, labelSair}) {
        BindGuarded(label->OnMouseEnter, this, [this](TFocusLabel* sender) { labelImparcialidadeMouseEnter(sender); });
        BindGuarded(label->OnMouseLeave, this, [this](TFocusLabel* sender) { labelImparcialidadeMouseLeave(sender); });
    }

    BindGuarded(imageVolta->OnClick, this, [this](TImage* sender) { imageVoltaClick(sender); });
    BindGuarded(imageVai->OnClick, this, [this](TImage* sender) { imageVaiClick(sender); });
}

// ---- Layout ------------------------------------------------------------------------------------

// Docking as the form declares it: the banner, then the command bar at the top, the search panel
// at the left with the splitter right of it, and panelBase in the rest; inside a panel the
// right-docked component takes its place before the one that fills.
void TformMain::alignControls() {
    QRect rest = rect();
    panelTop->setGeometry(rest.x(), rest.y(), rest.width(), kTopHeight);
    rest.setTop(rest.top() + kTopHeight);
    panelBtn->setGeometry(rest.x(), rest.y(), rest.width(), kButtonBarHeight);
    rest.setTop(rest.top() + kButtonBarHeight);
    const int restHeight = std::max(0, rest.height());
    panelBusca->setGeometry(rest.x(), rest.y(), panelBusca->width(), restHeight);
    rest.setLeft(rest.left() + panelBusca->width());
    Splitter1->setGeometry(rest.x(), rest.y(), Splitter1->width(), restHeight);
    rest.setLeft(rest.left() + Splitter1->width());
    panelBase->setGeometry(rest.x(), rest.y(), std::max(0, rest.width()), restHeight);

    const int topWidth = panelTop->width();
    imageLogo2->setGeometry(std::max(0, topWidth - kLogo2Width), 0, kLogo2Width, kTopHeight);
    imageLogo->setGeometry(0, 0, std::max(0, topWidth - kLogo2Width), kTopHeight);

    const QRect bar = panelBtn->ClientRect();
    int left = bar.left();
    for (TFocusLabel* label : {FocusLabel1, labelCopiar, labelImprimir, labelCreditos}) {
        label->setGeometry(left, bar.top(), kButtonWidth, bar.height());
        left += kButtonWidth;
    }
    labelSair->setGeometry(bar.right() + 1 - kSairWidth, bar.top(), kSairWidth, bar.height());

    const int baseWidth = panelBase->width();
    const int baseHeight = panelBase->height();
    panelNavegar->setGeometry(0, std::max(0, baseHeight - kNavegarHeight), baseWidth, kNavegarHeight);
    viewer->setGeometry(0, 0, baseWidth, std::max(0, baseHeight - kNavegarHeight));
    imageVai->setGeometry(std::max(0, baseWidth - kVaiWidth), 0, kVaiWidth, kNavegarHeight);
}

// ---- Handlers ----------------------------------------------------------------------------------

void TformMain::FormCreate(QObject*) {
    BeginCreation();
    collection::IndexListTexts texts = collection::ReadIndexListFiles(m_folders);

    // Unguarded: a missing home page ends the creation here, before the lists are filled.
    viewer->OpenDocumentFile(m_folders.pathOutput + "principal.htm");

    collection::FillArticleLists(std::move(texts), m_lists);

    if (m_context.status) {
        m_context.status->close();
    }

    const std::size_t count = m_lists.ArticleCount();
    GridNomes->SetRowCount(static_cast<int>(std::min<std::size_t>(count, INT_MAX)));
}

void TformMain::Splitter1Moved(QObject*) {
    // A panel narrower than the two margins leaves no grid to see (a widget is never narrower
    // than 0).
    GridNomes->resize(std::max(0, panelBusca->width() - kGridRightMargin), GridNomes->height());
}

void TformMain::labelClick(QObject* sender) {
    OpenHintedPage(sender);
}

void TformMain::labelSairClick(QObject*) {
    close();
}

void TformMain::labelImparcialidadeMouseEnter(TFocusLabel* sender) {
    if (sender != nullptr) {
        sender->SetFontColor(kHoverColour);
    }
}

void TformMain::labelImparcialidadeMouseLeave(TFocusLabel* sender) {
    if (sender != nullptr) {
        sender->SetFontColor(kAfterHoverColour);
    }
}

} // namespace brindamor
