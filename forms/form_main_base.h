#pragma once
// What the two editions' main windows share: the search panel's query box, "ok" and grid, the
// HTML view, the article lists and the page history, and the handlers that work on them the
// same way in both (grid drawing and click, type-ahead, Enter and "ok", link clicks, the
// page-by-hint command, back and forward, the copy and print commands and the view's context
// menu, window sizing, grid height, the destroy handler).
//
// How the data walks through it:
//   index lists --FormCreate--> article lists --> GridNomes (one row per article)
//   typed text --editSearchChange/FindKey--> the grid's current row
//   query --labelOKClick/RunSearch--> "search.html" --> viewer
//   grid click / link click / page-by-hint --RecordPage--> back history --> viewer
//   back / forward --GoBack/GoForward--> viewer
//   copy command --formCopiar--> clipboard or export file; print command --PrintDialog--> printer
//   right click in viewer --PopupMenu1--> copy the selection / select all
//
// Each edition's form (TformMain, brindamor::TformMain) declares its own components around these
// with the builders below, binds its own commands in its bindEvents, and has its own FormCreate,
// docking, hover colours and splitter rule.

#include "collection/article_lists.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/history.h"
#include "collection/search.h"
#include "platform/html_view.h"

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPainter;
class QRect;
class QResizeEvent;
class TFocusLabel;
class TformStatus;

namespace platform {
class TEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPrintDialog;
class TSaveDialog;
class TSplitter;
class TStringGrid;
} // namespace platform

/// A font of `family` whose height is `pixels`, as the forms declare their fonts.
QFont PixelFont(const QString& family, int pixels, bool bold);

/// What the window's creation takes from the program block (and tests replace).
struct MainWindowContext {
    std::string executablePath;        // full path of the running executable (file system bytes)
    std::function<QSize()> screenSize; // the primary screen's size in pixels
    /// The frame the window system reports around the shown window; empty: the window's own
    /// (none without a window manager).
    std::function<QMargins()> frameMargins;
    TformStatus* status = nullptr;       // closed once the lists are read; freed by FormDestroy
    collection::SearchSettings search{}; // the edition's search
};

class TformMainBase : public QWidget {
    Q_OBJECT
  public:
    /// Unbinds what would reach the edition's part of the window, gone by now (the splitter's
    /// events, the labels' hover), then runs FormDestroy.
    ~TformMainBase() override;

    // The components both editions declare, by their declared names.
    platform::TPanel* panelTop = nullptr;
    platform::TPanel* panelBase = nullptr;
    platform::THtmlView* viewer = nullptr;
    platform::TPanel* panelBusca = nullptr;
    platform::TSplitter* Splitter1 = nullptr;
    QLabel* labelLista = nullptr;
    TFocusLabel* labelOK = nullptr;
    QLabel* Label1 = nullptr;
    platform::TStringGrid* GridNomes = nullptr;
    platform::TEdit* editSearch = nullptr;
    platform::TSaveDialog* Save = nullptr; // used by the copy dialog
    platform::TPrintDialog* PrintDialog = nullptr;
    platform::TPopupMenu* PopupMenu1 = nullptr;     // the view's context menu
    platform::TMenuItem* Copiar1 = nullptr;         // "Copiar"
    platform::TMenuItem* SelecionarTudo1 = nullptr; // "Selecionar Tudo"

    // Handlers each edition has in its own way.
    virtual void FormCreate(QObject* sender) = 0;
    /// The grid's width rule, run when a drag of the splitter ends.
    virtual void Splitter1Moved(QObject* sender) = 0;
    /// The hover look of "ok" (and, in the second edition, of the command bar's labels).
    virtual void labelImparcialidadeMouseEnter(TFocusLabel* sender) = 0;
    virtual void labelImparcialidadeMouseLeave(TFocusLabel* sender) = 0;

    // Handlers: window.
    void FormDestroy(QObject* sender);
    /// The grid ends 10 pixels above the search panel's bottom edge.
    void FormResize(QObject* sender);

    // Handlers: grid, type-ahead and search.
    void GridNomesDrawCell(QObject* sender, int col, int row, const QRect& rect, int state, QPainter& canvas);
    void GridNomesClick(QObject* sender);
    void editSearchChange(QObject* sender);
    /// `key` is the typed character (13 for Enter); the handler may replace it, 0 consumes it.
    void editSearchKeyPress(QObject* sender, char& key);
    void labelOKClick(QObject* sender);

    // Handlers: links and page commands.
    void viewerHotSpotClick(QObject* sender, const std::string& src, bool& handled);
    void imageVoltaClick(QObject* sender);
    void imageVaiClick(QObject* sender);

    // Handlers: copy, print and the view's context menu (form_main_copy.cpp).
    /// Shows the copy dialog modally over the view and Save; returns once it has closed.
    void labelCopiarClick(QObject* sender);
    /// The dialog's range set to the page count, then the dialog, then the document from its
    /// first page to the count, in the copies chosen. An empty view counts 0 pages: the dialog
    /// is shown all the same and nothing is printed. "Printer not available" (no printer at
    /// all) is raised before any dialog shows.
    void labelImprimirClick(QObject* sender);
    /// Opens PopupMenu1 with its top-left corner at the mouse cursor.
    void viewerRightClick(QObject* sender);
    /// "Copiar" is enabled when something is selected, in either direction.
    void PopupMenu1Popup(QObject* sender);
    void Copiar1Click(QObject* sender);
    void SelecionarTudo1Click(QObject* sender);

    // The window's state, read by tests.
    const collection::ArticleLists& lists() const { return m_lists; }
    const collection::PageHistory& history() const { return m_history; }
    const collection::DataFolders& folders() const { return m_folders; }

  protected:
    /// Sets formMain; the edition's form then calls Create.
    explicit TformMainBase(MainWindowContext context, QWidget* parent = nullptr);

    /// The end of each edition's constructor: declares the window and its components
    /// (declareWindow, createComponents), binds the shared events and then the edition's own
    /// (bindEvents), and runs FormCreate; a failure leaves FormCreate at once and reaches the
    /// default error box, and the window is completed and opens all the same.
    void Create();
    virtual void createComponents() = 0;
    virtual void bindEvents() = 0;
    /// Docks the edition's components in the window; run on every size change and splitter move.
    virtual void alignControls() = 0;

    // Builders of the components both editions declare alike; each edition calls them in its
    // own declaration order, with its own values.
    /// The window itself, before the components: the caption "formMain", 640 by 480 at least
    /// and to start with, and the form font "MS Sans Serif" of 11 pixels.
    void declareWindow();
    /// Splitter1; each edition gives it its width, its place and its control (panelBusca).
    void createSplitter(const QColor& color, int minSize);
    /// panelBase, white, and the view in it, white, "Arial" (pre "Courier New"), selectable,
    /// printed at scale 1 within margins of 2.
    void createView(platform::THtmlView::BorderStyle border, int defFontSize);
    /// "ok" in panelBusca at `at`: white "Arial" bold, centred, under a hand cursor.
    void createOkLabel(QPoint at, int fontPixels);
    /// GridNomes in panelBusca: one column of 1280, rows of 15, "Arial", no horizontal scroll
    /// bar, a sunken frame of 2.
    void createGrid(const QRect& geometry, int fontPixels);
    /// editSearch in panelBusca.
    void createQueryBox(const QRect& geometry);

    /// The page-by-hint command: records the page shown, then opens the output folder's page
    /// named by the sender's "Hint" property when that file exists.
    void OpenHintedPage(QObject* sender);

    /// The first steps of both editions' FormCreate: the caption, the size rules, the two data
    /// folders from the executable's path, and empty article lists and history.
    void BeginCreation();

    /// Declares Save (DefaultExt ".html", the filter "Arquivo HTML|*.html|Arquivo Texto|*.txt",
    /// the first file type), PrintDialog and PopupMenu1 with its items in their order: "Copiar"
    /// (Ctrl+C shown), "Selecionar Tudo" (Ctrl+A shown).
    void createDialogs();

    /// Binds the events of the components both editions share: the view and its menu, the
    /// grid, "ok" (its click and hover), the query box and the splitter.
    void bindSharedEvents();

    /// Maximized on a screen narrower than 800 or lower than 600, otherwise 90% of its width;
    /// 90% of its height in both cases; centred. The rules are for the outer window, frame
    /// included, once the window system reports the frame (fitFrameToScreen).
    void sizeToScreen();
    void fitFrameToScreen();
    QSize screenSize() const;

    /// Docks the components, then the grid height rule (FormResize, guarded), then the frame.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    /// Turns key presses in editSearch into editSearchKeyPress calls (guarded), as the query
    /// box's OnKeyPress does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainWindowContext m_context;
    collection::DataFolders m_folders;
    collection::ArticleLists m_lists;
    collection::PageHistory m_history;
    collection::KeyCollator m_collator;
    QSize m_sizedTo;            // the size sizeToScreen gave the window, frame not counted
    bool m_frameFitted = false; // the size rules have been applied to the reported frame
};

/// The process-wide reference to the main window, set while it is created.
extern TformMainBase* formMain;
