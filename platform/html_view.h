#pragma once
// THtmlView: the HTML view of the main window, on QTextBrowser.
//
// Pages are Windows-1252 files named by their full path; a path may hold the backslashes of a
// stored page path ("/x/output/dados/a\3f\0123...ef") and is reported back exactly as given.
// The view keeps its own caret and selection model (caret position, selection start and end),
// because the program's commands select the whole document while the caret stays elsewhere:
//
//   SelectionLength() == end - start   when the selection starts at the caret,
//                     == start - end   otherwise (negative), 0 when nothing is selected.
//
// Link clicks raise OnHotSpotClick with the href exactly as written in the page; when the
// handler leaves `handled` false the view follows the link itself (FollowLink).

#include "collection/view.h"

#include <QColor>
#include <QTextBrowser>

class QPrinter;

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

/// A failure of the view, with the class library's own message.
class ViewError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class THtmlView : public QTextBrowser, public collection::DocumentView {
    Q_OBJECT
  public:
    enum class BorderStyle { htNone, htFocused };

    /// The most of a page file the view lays out: of a larger one it reads and shows only the
    /// first part, up to a line end, then a notice (DocumentFileName is still the page's path).
    static constexpr std::size_t kMaxPageBytes = 4 * 1024 * 1024;
    /// The largest picture or style sheet a page may load; a larger one is not shown.
    static constexpr std::size_t kMaxResourceBytes = 16 * 1024 * 1024;

    explicit THtmlView(QWidget* parent = nullptr);
    ~THtmlView() override;

    // collection::DocumentView
    std::string DocumentFileName() const override;
    void ShowHtmlText(const std::string& html, const std::string& referenceName) override;
    /// Missing file: throws ViewError("Can't locate file: " + path), an unreadable one
    /// ViewError("Cannot open file " + path), the view unchanged; path as the file system saw
    /// it ("\" as "/"), while DocumentFileName keeps the path as given. Of a page over
    /// kMaxPageBytes the view shows its first part and a notice that the rest is not shown.
    void OpenDocumentFile(const std::string& path) override;

    /// Empties the document; DocumentFileName stays as it was.
    void ClearDocument();
    /// Selects from the first character to the last; the caret stays. Nothing for an empty view.
    void SelectWholeDocument();
    /// The selection as UTF-16 with CR LF line breaks onto the clipboard; nothing when empty.
    void CopySelection();
    int SelectionLength() const;
    /// The selected text, as CopySelection would put it (CR LF breaks); "" when none.
    QString SelectedText() const;
    /// Selects n characters forward from the caret (backward for n < 0, clamped to the document).
    void SetSelectionLength(int n);
    /// Puts the caret at p and empties the selection there.
    void SetCaretPosition(int p);
    int CaretPosition() const;

    /// Follows a link the way the view does when no handler takes it: "#name" scrolls, a page
    /// (.htm/.html) relative to the shown page's folder opens (and scrolls to its "#" anchor), a
    /// picture (.bmp/.gif/.jpg/.jpeg/.png) is shown alone, anything else is ignored. A missing
    /// page or picture throws ViewError("Can't locate file: " + path), path resolved with "/":
    ///   shown "/o/dados/a\3f\p.htm", src "..\x.htm#s" -> opens "/o/dados/a/x.htm", scrolls to "s"
    void FollowLink(const std::string& src);

    // Declared properties of the forms.
    void SetDefFontName(const QString& family);
    void SetDefPreFontName(const QString& family);
    void SetDefFontSize(int points);
    void SetDefBackground(const QColor& colour);
    void SetBorderStyle(BorderStyle style);
    void SetNoSelect(bool noSelect);
    void SetPrintMargins(double leftCm, double topCm, double rightCm, double bottomCm);
    void SetPrintScale(double scale);

    /// Pages the shown document makes on the current printer (0 for an empty view).
    int CountPrintPages();
    /// Prints pages first..last (1-based; 0 counts as 1) as one job to the current printer.
    void PrintPageRange(int first, int last);
    /// The same on a given printer (a PDF printer in tests). No check for a system printer.
    int CountPrintPages(QPrinter& printer);
    void PrintPageRange(QPrinter& printer, int first, int last);

    /// Raised on a click on a link: `src` the href as written (Windows-1252), `handled` false on
    /// entry; a handler that takes the link sets it true. Raised plainly, like every event of the
    /// view: the form that binds it guards the handler, and sets `handled` when the handler fails
    /// so that the link is then not followed. The view's own FollowLink runs inside the default
    /// error box's guard.
    std::function<void(THtmlView* sender, const std::string& src, bool& handled)> OnHotSpotClick;
    /// Raised when the right mouse button is released over the document.
    std::function<void(THtmlView* sender)> OnRightClick;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    /// The view answers the scrolling keys only; every other key goes on to the window (the keys
    /// of the context menu are bound there), none copies, selects or follows a link itself.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    /// `cutNotice`, when given, follows the shown part of a page cut short (LimitPagePart).
    void ShowPage(const QString& html, const std::string& name, const std::string& folder, bool keepScroll,
                  const QString& cutNotice = QString());
    void ApplySelection();
    void SyncFromTextCursor();
    void UpdateFrame();
    void RaiseHotSpotClick(const QString& href);
    QPrinter& PrinterForJob();

    double m_printMargins[4] = {2.0, 2.0, 2.0, 2.0}; // left, top, right, bottom in cm
    double m_printScale = 1.0;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
