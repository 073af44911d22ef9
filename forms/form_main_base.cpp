// The main window's shared part: the creation sequence, the builders of the components both
// editions declare alike, the shared bindings, window sizing, the grid height rule, the destroy
// handler and the query box's key presses. The shared command handlers live in
// form_main_commands.cpp and form_main_copy.cpp.

#include "forms/form_main_base.h"

#include "forms/bind_guarded.h"
#include "forms/zore_status.h"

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
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

TformMainBase* formMain = nullptr;

using platform::TApplication;

namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kGridBottomMargin = 10; // between the grid's bottom and the panel's bottom

const QColor kWhite(255, 255, 255);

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

TformMainBase::TformMainBase(MainWindowContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    formMain = this;
}

TformMainBase::~TformMainBase() {
    // The edition's part of the window is gone by now: what the components still raise while a
    // shown window is taken down (the hide ends a drag of the splitter, the mouse leaves a label)
    // must not reach the edition's docking, splitter rule or hover colours.
    if (Splitter1 != nullptr) {
        Splitter1->OnMoving = nullptr;
        Splitter1->OnMoved = nullptr;
    }
    for (TFocusLabel* label : findChildren<TFocusLabel*>()) {
        label->OnMouseEnter = nullptr;
        label->OnMouseLeave = nullptr;
    }
    FormDestroy(this);
    if (formMain == this) {
        formMain = nullptr;
    }
}

void TformMainBase::Create() {
    declareWindow();
    createComponents();
    bindSharedEvents();
    bindEvents();
    TApplication::Guard([this] { FormCreate(this); }, this);
}

// ---- Builders ----------------------------------------------------------------------------------

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void TformMainBase::declareWindow() {
    setWindowTitle(QStringLiteral("formMain"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
}

void TformMainBase::createSplitter(const QColor& color, int minSize) {
    Splitter1 = new platform::TSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->SetColor(color);
    Splitter1->SetMinSize(minSize);
}

void TformMainBase::createView(platform::THtmlView::BorderStyle border, int defFontSize) {
    panelBase = new platform::TPanel(this);
    panelBase->setObjectName(QStringLiteral("panelBase"));
    panelBase->SetColor(kWhite);

    viewer = new platform::THtmlView(panelBase);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->SetDefBackground(kWhite);
    viewer->SetBorderStyle(border);
    viewer->SetDefFontName(QStringLiteral("Arial"));
    viewer->SetDefPreFontName(QStringLiteral("Courier New"));
    viewer->SetDefFontSize(defFontSize);
    viewer->SetNoSelect(false);
    viewer->SetPrintMargins(2.0, 2.0, 2.0, 2.0);
    viewer->SetPrintScale(1.0);
}

void TformMainBase::createOkLabel(QPoint at, int fontPixels) {
    labelOK = new TFocusLabel(panelBusca);
    labelOK->setObjectName(QStringLiteral("labelOK"));
    labelOK->move(at);
    labelOK->setAlignment(Qt::AlignCenter);
    labelOK->setFont(PixelFont(QStringLiteral("Arial"), fontPixels, true));
    labelOK->SetFontColor(kWhite);
    labelOK->setCursor(Qt::PointingHandCursor);
    labelOK->setText(QStringLiteral("ok"));
}

void TformMainBase::createGrid(const QRect& geometry, int fontPixels) {
    GridNomes = new platform::TStringGrid(panelBusca);
    GridNomes->setObjectName(QStringLiteral("GridNomes"));
    GridNomes->setGeometry(geometry);
    GridNomes->SetDefaultColWidth(1280);
    GridNomes->SetDefaultRowHeight(15);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPixels);
    GridNomes->setFont(font);
    GridNomes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridNomes->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    GridNomes->setLineWidth(2);
}

void TformMainBase::createQueryBox(const QRect& geometry) {
    editSearch = new platform::TEdit(panelBusca);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setGeometry(geometry);
}

// ---- Events ------------------------------------------------------------------------------------

bool TformMainBase::eventFilter(QObject* watched, QEvent* event) {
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

QSize TformMainBase::screenSize() const {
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
void TformMainBase::sizeToScreen() {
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
void TformMainBase::fitFrameToScreen() {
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

void TformMainBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    alignControls();
    TApplication::Guard([this] { FormResize(this); }, this);
    fitFrameToScreen();
}

void TformMainBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitFrameToScreen();
}

void TformMainBase::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitFrameToScreen();
}

void TformMainBase::FormDestroy(QObject*) {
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

void TformMainBase::FormResize(QObject*) {
    GridNomes->resize(GridNomes->width(), panelBusca->height() - GridNomes->y() - kGridBottomMargin);
}

void TformMainBase::bindSharedEvents() {
    viewer->OnHotSpotClick = [this](platform::THtmlView* sender, const std::string& src, bool& handled) {
        // A failure is shown and takes the link: the view must not go on to follow it.
        if (!TApplication::Guard([&] { viewerHotSpotClick(sender, src, handled); }, this)) {
            handled = true;
        }
    };
    BindGuarded(viewer->OnRightClick, this, [this](platform::THtmlView* sender) { viewerRightClick(sender); });
    BindGuarded(PopupMenu1->OnPopup, this, [this](platform::TPopupMenu* sender) { PopupMenu1Popup(sender); });
    BindGuarded(Copiar1->OnClick, this, [this](platform::TMenuItem*) { Copiar1Click(PopupMenu1); });
    BindGuarded(SelecionarTudo1->OnClick, this, [this](platform::TMenuItem*) { SelecionarTudo1Click(PopupMenu1); });
    // Ctrl+C and Ctrl+A in the view run the two items, as the menu shows them.
    PopupMenu1->BindShortCuts(viewer);

    // Silent: a message box over the grid's click, or over painting, would only bring the next
    // event and the same failure.
    GridNomes->OnClick = [this](platform::TStringGrid* sender) {
        TApplication::Silent([this, sender] { GridNomesClick(sender); });
    };
    GridNomes->OnDrawCell = [this](platform::TStringGrid* sender, int col, int row, const QRect& rect, int state,
                                   QPainter& canvas) {
        TApplication::Silent([&] { GridNomesDrawCell(sender, col, row, rect, state, canvas); });
    };

    BindGuarded(labelOK->OnClick, this, [this](TFocusLabel* sender) { labelOKClick(sender); });
    BindGuarded(labelOK->OnMouseEnter, this, [this](TFocusLabel* sender) { labelImparcialidadeMouseEnter(sender); });
    BindGuarded(labelOK->OnMouseLeave, this, [this](TFocusLabel* sender) { labelImparcialidadeMouseLeave(sender); });

    BindGuarded(editSearch, &QLineEdit::textChanged, this, [this] { editSearchChange(editSearch); });
    editSearch->installEventFilter(this);

    BindGuarded(Splitter1->OnMoving, this, [this](platform::TSplitter*) { alignControls(); });
    BindGuarded(Splitter1->OnMoved, this, [this](platform::TSplitter* sender) { Splitter1Moved(sender); });
}

void TformMainBase::BeginCreation() {
    setWindowTitle(TApplication::TitleText());
    sizeToScreen();

    m_folders = collection::DataFoldersFor(m_context.executablePath);

    m_lists = collection::ArticleLists{};
    m_history = collection::PageHistory{};
}
