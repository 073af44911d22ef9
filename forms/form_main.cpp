// The main window: its declaration, docking layout, creation and the three layout rules.
// The handlers of the grid, the query box, "ok", the links and the page commands live in
// form_main_commands.cpp.

#include "forms/form_main.h"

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
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

TformMain* formMain = nullptr;

using platform::TApplication;
using platform::TEdit;
using platform::TImage;
using platform::TPanel;
using platform::TSplitter;

namespace {

// Declared sizes.
constexpr int kTopHeight = 89;
constexpr int kBottomHeight = 35;
constexpr int kSearchPanelWidth = 193;
constexpr int kSearchPanelMaxWidth = 250;
constexpr int kSplitterMinSize = 30;
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kGridBottomMargin = 10; // between the grid's bottom and the panel's bottom
constexpr int kGridRightMargin = 24;  // the grid's left (11) plus 13 to the panel's right edge

const QColor kWhite(255, 255, 255);

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

/// The character a key press types, as the key-press handler sees it: Enter is 13, Backspace 8,
/// Escape 27, any other key its one Windows-1252 byte; 0 when the key types nothing.
char TypedChar(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter types a line feed, as in the edit boxes the program was made with.
        return (event.modifiers() & Qt::ControlModifier) ? '\n' : '\r';
    case Qt::Key_Backspace:
        return '\b';
    case Qt::Key_Escape:
        return '\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1) {
        return 0;
    }
    const std::string bytes = platform::ToCp1252(text);
    return bytes.size() == 1 ? bytes[0] : 0;
}

} // namespace

TformMain::TformMain(MainWindowContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context)) {
    formMain = this;
    createComponents();
    bindEvents();
    // A failure leaves FormCreate at once and reaches the default error box; the window is
    // completed and opens all the same.
    TApplication::Guard([this] { FormCreate(this); }, this);
}

TformMain::~TformMain() {
    FormDestroy(this);
    if (formMain == this) {
        formMain = nullptr;
    }
}

// ---- Declaration -------------------------------------------------------------------------------

void TformMain::createComponents() {
    setWindowTitle(QStringLiteral("formMain"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);

    // Declared first among the window's children: the drag handle right of the search panel.
    Splitter1 = new TSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->SetColor(QColor(249, 249, 248));
    Splitter1->SetMinSize(kSplitterMinSize);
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
    panelBase = new TPanel(this);
    panelBase->setObjectName(QStringLiteral("panelBase"));
    panelBase->SetColor(kWhite);
    panelBase->setGeometry(196, kTopHeight, 436, 322);

    viewer = new platform::THtmlView(panelBase);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->SetDefBackground(kWhite);
    viewer->SetBorderStyle(platform::THtmlView::BorderStyle::htNone);
    viewer->SetDefFontName(QStringLiteral("Arial"));
    viewer->SetDefPreFontName(QStringLiteral("Courier New"));
    viewer->SetDefFontSize(10);
    viewer->SetNoSelect(false);
    viewer->SetPrintMargins(2.0, 2.0, 2.0, 2.0);
    viewer->SetPrintScale(1.0);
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

    labelOK = new TFocusLabel(panelBusca);
    labelOK->setObjectName(QStringLiteral("labelOK"));
    labelOK->move(159, 28);
    labelOK->setAlignment(Qt::AlignCenter);
    labelOK->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    labelOK->SetFontColor(kWhite);
    labelOK->setCursor(Qt::PointingHandCursor);
    labelOK->setText(QStringLiteral("ok"));

    Label1 = new QLabel(panelBusca);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(11, 9, 59, 17);
    Label1->setFont(PixelFont(QStringLiteral("Times New Roman"), 15, true));
    platform::SetPaletteColour(Label1, QPalette::WindowText, kWhite);
    Label1->setText(QStringLiteral("Localizar"));
    Label1->adjustSize();

    GridNomes = new platform::TStringGrid(panelBusca);
    GridNomes->setObjectName(QStringLiteral("GridNomes"));
    GridNomes->setGeometry(11, 53, 169, 177);
    GridNomes->SetDefaultColWidth(1280);
    GridNomes->SetDefaultRowHeight(15);
    GridNomes->SetColor(kWhite);
    GridNomes->setFont(PixelFont(QStringLiteral("Arial"), 12, false));
    GridNomes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridNomes->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    GridNomes->setLineWidth(2);

    editSearch = new TEdit(panelBusca);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setGeometry(11, 26, 144, 21);
}

void TformMain::bindEvents() {
    // The one guard layer: every handler bound here runs through the default error box's guard,
    // or fails silently where it must (the grid's click, and painting, where a message box would
    // only bring the next paint and the same failure). No exception crosses the event loop.
    const auto guarded = [this](auto&& f) { TApplication::Guard(f, this); };

    connect(BitBtn3, &QPushButton::clicked, this, [this, guarded] { guarded([this] { BitBtn3Click(BitBtn3); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this, guarded] { guarded([this] { imageVoltaClick(BitBtn5); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this, guarded] { guarded([this] { imageVaiClick(BitBtn6); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this, guarded] { guarded([this] { labelCopiarClick(BitBtn1); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this, guarded] { guarded([this] { labelImprimirClick(BitBtn2); }); });

    Image4->OnClick = [this, guarded](TImage* sender) { guarded([this, sender] { Image4Click(sender); }); };

    Splitter1->OnMoving = [this, guarded](TSplitter*) { guarded([this] { alignControls(); }); };
    Splitter1->OnMoved = [this, guarded](TSplitter* sender) { guarded([this, sender] { Splitter1Moved(sender); }); };

    viewer->OnHotSpotClick = [this](platform::THtmlView* sender, const std::string& src, bool& handled) {
        // A failure is shown and takes the link: the view must not go on to follow it.
        if (!TApplication::Guard([&] { viewerHotSpotClick(sender, src, handled); }, this)) {
            handled = true;
        }
    };
    viewer->OnRightClick = [this, guarded](platform::THtmlView* sender) {
        guarded([this, sender] { viewerRightClick(sender); });
    };
    PopupMenu1->OnPopup = [this, guarded](platform::TPopupMenu* sender) {
        guarded([this, sender] { PopupMenu1Popup(sender); });
    };
    Copiar1->OnClick = [this, guarded](platform::TMenuItem*) { guarded([this] { Copiar1Click(PopupMenu1); }); };
    SelecionarTudo1->OnClick = [this, guarded](platform::TMenuItem*) {
        guarded([this] { SelecionarTudo1Click(PopupMenu1); });
    };

    GridNomes->OnClick = [this](platform::TStringGrid* sender) {
        TApplication::Silent([this, sender] { GridNomesClick(sender); });
    };
    GridNomes->OnDrawCell = [this](platform::TStringGrid* sender, int col, int row, const QRect& rect, int state,
                                   QPainter& canvas) {
        TApplication::Silent([&] { GridNomesDrawCell(sender, col, row, rect, state, canvas); });
    };

    labelOK->OnClick = [this, guarded](TFocusLabel* sender) { guarded([this, sender] { labelOKClick(sender); }); };
    labelOK->OnMouseEnter = [this, guarded](TFocusLabel* sender) {
        guarded([this, sender] { labelImparcialidadeMouseEnter(sender); });
    };
    labelOK->OnMouseLeave = [this, guarded](TFocusLabel* sender) {
        guarded([this, sender] { labelImparcialidadeMouseLeave(sender); });
    };

    connect(editSearch, &QLineEdit::textChanged, this,
            [this, guarded] { guarded([this] { editSearchChange(editSearch); }); });
    editSearch->installEventFilter(this);
}

bool TformMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editSearch && event->type() == QEvent::KeyPress) {
        const char typed = TypedChar(*static_cast<QKeyEvent*>(event));
        if (typed != 0) {
            char key = typed;
            TApplication::Guard([&] { editSearchKeyPress(editSearch, key); }, this);
            if (key == 0) {
                return true; // the key is consumed
            }
            if (key != typed) {
                // The handler replaced the character: type the replacement instead.
                if (static_cast<unsigned char>(key) >= 0x20) {
                    editSearch->insert(platform::FromCp1252(std::string(1, key)));
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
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

void TformMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    alignControls();
    TApplication::Guard([this] { FormResize(this); }, this);
    fitFrameToScreen();
}

QSize TformMain::screenSize() const {
    if (m_context.screenSize) {
        return m_context.screenSize();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(kMinWidth, kMinHeight);
}

// Maximized on a screen narrower than 800 or lower than 600, with the declared width for the
// restored window; otherwise 90% of the screen's width. 90% of its height in both cases. The
// window's minimum size bounds both, and the (restored) window is centred on the screen.
// The rules are for the outer window, frame included; the frame is known only once the window
// has been shown (fitFrameToScreen), so until then, and where the window system reports no
// frame, they apply to the window itself.
void TformMain::sizeToScreen() {
    const QSize screen = screenSize();
    const bool maximize = screen.height() < 600 || screen.width() < 800;
    const int width = maximize ? this->width() : 9 * screen.width() / 10;
    resize(width, 9 * screen.height() / 10);
    QPoint origin;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        origin = primary->geometry().topLeft();
    }
    move(origin.x() + (screen.width() - this->width()) / 2, origin.y() + (screen.height() - this->height()) / 2);
    m_sizedTo = size();
    if (maximize) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// Once the window system reports the frame of the shown window: the minimum size and, while the
// window still has the size sizeToScreen gave it (not maximized, not yet resized by the user),
// its size and centring are made to hold for the outer window. Runs once.
void TformMain::fitFrameToScreen() {
    if (m_frameFitted || !isVisible()) {
        return;
    }
    QMargins frame;
    if (m_context.frameMargins) {
        frame = m_context.frameMargins();
    } else if (const QWindow* handle = windowHandle()) {
        frame = handle->frameMargins();
    }
    if (frame.isNull()) {
        return; // no frame (yet)
    }
    m_frameFitted = true;
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    setMinimumSize((QSize(kMinWidth, kMinHeight) - extra).expandedTo(QSize(0, 0)));
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0 || size() != m_sizedTo) {
        return;
    }
    const QSize screen = screenSize();
    const QSize outer = (m_sizedTo).expandedTo(QSize(kMinWidth, kMinHeight));
    resize(outer - extra);
    QPoint origin;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        origin = primary->geometry().topLeft();
    }
    // The position of a window is that of its frame.
    move(origin.x() + (screen.width() - outer.width()) / 2, origin.y() + (screen.height() - outer.height()) / 2);
}

void TformMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitFrameToScreen();
}

void TformMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitFrameToScreen();
}

// ---- Handlers ----------------------------------------------------------------------------------

void TformMain::FormCreate(QObject*) {
    setWindowTitle(TApplication::TitleText());
    sizeToScreen();

    collection::SetDataFolders(m_context.executablePath);
    m_folders = collection::CurrentDataFolders();

    m_lists = collection::ArticleLists{};
    m_history = collection::PageHistory{};

    collection::LoadCollection(m_folders, m_lists);

    const std::size_t count = m_lists.ArticleCount();
    GridNomes->SetRowCount(static_cast<int>(std::min<std::size_t>(count, INT_MAX)));

    if (m_context.status) {
        m_context.status->close();
    }

    // A missing or unreadable home page leaves the view empty, without a message.
    TApplication::Silent([this] { viewer->OpenDocumentFile(m_folders.pathOutput + "principal.htm"); });
}

void TformMain::FormDestroy(QObject*) {
    m_lists = collection::ArticleLists{};
    m_history = collection::PageHistory{};
    if (m_context.status) {
        if (formStatus == m_context.status) {
            formStatus = nullptr;
        }
        delete m_context.status;
        m_context.status = nullptr;
    }
}

void TformMain::FormResize(QObject*) {
    GridNomes->resize(GridNomes->width(), panelBusca->height() - GridNomes->y() - kGridBottomMargin);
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
