#pragma once
// The main window of the reader.
//
// How the data walks through it:
//   index lists --LoadCollection--> article lists --> GridNomes (one row per article)
//   typed text --editSearchChange/FindKey--> the grid's current row
//   query --labelOKClick/RunSearch--> "search.html" --> viewer
//   grid click / link click / banner --RecordPage--> back history --> viewer
//   BitBtn5 / BitBtn6 --GoBack/GoForward--> viewer
//   BitBtn1 --formCopiar--> clipboard or export file; BitBtn2 --PrintDialog--> printer
//   right click in viewer --PopupMenu1--> copy the selection / select all
//
// Every component keeps the program's own name; behaviour lives in the handlers named after the
// component and the event. bindEvents is the one guard layer: it runs every handler through
// TApplication::Guard, or TApplication::Silent where the handler must fail without a message, so
// no exception crosses Qt's event loop.

#include "collection/article_lists.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/history.h"
#include "collection/search.h"
#include "platform/bit_btn.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPainter;
class QRect;
class TFocusLabel;
class TformStatus;

namespace platform {
class TEdit;
class THtmlView;
class TImage;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPrintDialog;
class TSaveDialog;
class TSplitter;
class TStringGrid;
} // namespace platform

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

class TformMain : public QWidget {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate; a failure inside FormCreate reaches the
    /// default error box and the creation completes all the same.
    explicit TformMain(MainWindowContext context, QWidget* parent = nullptr);
    ~TformMain() override;

    // Components, by their declared names.
    platform::TPanel* panelTop = nullptr;
    platform::TImage* Image1 = nullptr; // banner
    platform::TImage* Image4 = nullptr; // click area over the banner's title; its dynamic property
                                        // "Hint" (a QString) is "principal.htm"
    platform::TPanel* panelBottom = nullptr;
    platform::TImage* Image2 = nullptr;   // bottom bar picture
    platform::TBitBtn* BitBtn3 = nullptr; // Localizar: show or hide the search panel
    platform::TBitBtn* BitBtn1 = nullptr; // Copiar
    platform::TBitBtn* BitBtn2 = nullptr; // Imprimir
    platform::TBitBtn* BitBtn5 = nullptr; // Anterior
    platform::TBitBtn* BitBtn6 = nullptr; // Próximo
    platform::TPanel* panelBase = nullptr;
    platform::THtmlView* viewer = nullptr;
    platform::TPanel* panelBusca = nullptr;
    platform::TSplitter* Splitter1 = nullptr;
    QLabel* labelLista = nullptr;
    platform::TImage* Image3 = nullptr; // search panel picture
    TFocusLabel* labelOK = nullptr;
    QLabel* Label1 = nullptr; // "Localizar"
    platform::TStringGrid* GridNomes = nullptr;
    platform::TEdit* editSearch = nullptr;
    platform::TSaveDialog* Save = nullptr; // used by the copy dialog
    platform::TPrintDialog* PrintDialog = nullptr;
    platform::TPopupMenu* PopupMenu1 = nullptr;     // the view's context menu
    platform::TMenuItem* Copiar1 = nullptr;         // "Copiar"
    platform::TMenuItem* SelecionarTudo1 = nullptr; // "Selecionar Tudo"

    // Handlers: window and layout.
    void FormCreate(QObject* sender);
    void FormDestroy(QObject* sender);
    void FormResize(QObject* sender);
    void Splitter1Moved(QObject* sender);
    void BitBtn3Click(QObject* sender);

    // Handlers: grid, type-ahead and search.
    void GridNomesDrawCell(QObject* sender, int col, int row, const QRect& rect, int state, QPainter& canvas);
    void GridNomesClick(QObject* sender);
    void editSearchChange(QObject* sender);
    /// `key` is the typed character (13 for Enter); the handler may replace it, 0 consumes it.
    void editSearchKeyPress(QObject* sender, char& key);
    void labelOKClick(QObject* sender);
    void labelImparcialidadeMouseEnter(TFocusLabel* sender);
    void labelImparcialidadeMouseLeave(TFocusLabel* sender);

    // Handlers: links and page commands.
    void viewerHotSpotClick(QObject* sender, const std::string& src, bool& handled);
    void Image4Click(QObject* sender);
    void imageVoltaClick(QObject* sender);
    void imageVaiClick(QObject* sender);

    // Handlers: copy, print and the view's context menu (form_main_copy.cpp).
    void labelCopiarClick(QObject* sender);
    void labelImprimirClick(QObject* sender);
    void viewerRightClick(QObject* sender);
    void PopupMenu1Popup(QObject* sender);
    void Copiar1Click(QObject* sender);
    void SelecionarTudo1Click(QObject* sender);

    // The window's state, read by tests.
    const collection::ArticleLists& lists() const { return m_lists; }
    const collection::PageHistory& history() const { return m_history; }
    const collection::DataFolders& folders() const { return m_folders; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createComponents();
    void createTopPanel();
    void createBottomPanel();
    void createBasePanel();
    void createSearchPanel();
    void createDialogs();
    void bindEvents();
    void alignControls();
    void sizeToScreen();
    void fitFrameToScreen();
    QSize screenSize() const;

    MainWindowContext m_context;
    collection::DataFolders m_folders;
    collection::ArticleLists m_lists;
    collection::PageHistory m_history;
    collection::KeyCollator m_collator;
    QSize m_sizedTo;            // the size sizeToScreen gave the window, frame not counted
    bool m_frameFitted = false; // the size rules have been applied to the reported frame
};

/// The process-wide reference to the main window, set while it is created.
extern TformMain* formMain;
