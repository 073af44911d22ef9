// The main window's shared part: creation of the shared state, window sizing, the grid height
// rule, the destroy handler and the query box's key presses. The shared command handlers live in
// form_main_commands.cpp.

#include "forms/form_main_base.h"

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
#include <QScreen>
#include <QWindow>

TformMainBase* formMain = nullptr;

using platform::TApplication;

namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kGridBottomMargin = 10; // between the grid's bottom and the panel's bottom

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
    if (formMain == this) {
        formMain = nullptr;
    }
}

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
    // The one guard layer, as in each edition's bindEvents: the default error box's guard, or
    // silence for the grid's click and painting.
    const auto guarded = [this](auto&& f) { TApplication::Guard(f, this); };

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
    // Ctrl+C and Ctrl+A in the view run the two items, as the menu shows them.
    PopupMenu1->BindShortCuts(viewer);

    GridNomes->OnClick = [this](platform::TStringGrid* sender) {
        TApplication::Silent([this, sender] { GridNomesClick(sender); });
    };
    GridNomes->OnDrawCell = [this](platform::TStringGrid* sender, int col, int row, const QRect& rect, int state,
                                   QPainter& canvas) {
        TApplication::Silent([&] { GridNomesDrawCell(sender, col, row, rect, state, canvas); });
    };

    labelOK->OnClick = [this, guarded](TFocusLabel* sender) { guarded([this, sender] { labelOKClick(sender); }); };

    connect(editSearch, &QLineEdit::textChanged, this,
            [this, guarded] { guarded([this] { editSearchChange(editSearch); }); });
    editSearch->installEventFilter(this);
}

void TformMainBase::BeginCreation() {
    setWindowTitle(TApplication::TitleText());
    sizeToScreen();

    collection::SetDataFolders(m_context.executablePath);
    m_folders = collection::CurrentDataFolders();

    m_lists = collection::ArticleLists{};
    m_history = collection::PageHistory{};
}
