#include "platform/html_view.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"
#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/modal.h"
#include "platform/page_files.h"
#include "platform/page_source.h"
#include "platform/page_structure.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string_view>

namespace platform {

namespace {

const std::string kMissingFile = "Can't locate file: ";

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext == e; });
}

/// What the view shows after the first part of a page larger than it lays out.
QString CutNotice() {
    return QStringLiteral("<p><b>Esta p\u00e1gina \u00e9 grande demais para ser mostrada inteira: o resto dela "
                          "n\u00e3o \u00e9 mostrado.</b></p>"
                          "<p>O programa mostra p\u00e1ginas de at\u00e9 %1 MB.</p>")
        .arg(THtmlView::kMaxPageBytes / (1024 * 1024));
}

/// The selected text with the document's own separators as CR LF; picture placeholders dropped.
QString WithCrLf(const QString& selected) {
    QString out;
    out.reserve(selected.size());
    for (QChar c : selected) {
        switch (c.unicode()) {
        case 0x2029: // paragraph separator
        case 0x2028: // line separator (<br>)
        case 0xFDD0: // start of a frame (table, cell)
        case 0xFDD1: // end of a frame
            out += QLatin1String("\r\n");
            break;
        case 0xFFFC: // an embedded picture
        case 0x200B: // a break opportunity in an overlong word
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// The HTML reader keeps one blank where a page's text ends in white space before a line's end
/// (the CR of a CR LF, or the blanks before "</p>" or "<br>"), though nothing shows there: they
/// are taken out, so that the selection, the copied text and the text export end each line where
/// the page shows it ending. Preformatted text keeps its blanks; a blank inside a line stays.
void DropBlanksAtLineEnds(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().nonBreakableLines()) {
            continue;
        }
        const QString text = block.text();
        // From the block's end backwards, so the positions still to be visited stay where they are.
        for (qsizetype end = text.size(); end > 0;) {
            qsizetype start = end;
            while (start > 0 && text.at(start - 1) == QLatin1Char(' ')) {
                --start;
            }
            if (start < end) {
                cursor.setPosition(block.position() + static_cast<int>(start));
                cursor.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            end = start > 0 ? text.lastIndexOf(QChar(QChar::LineSeparator), start - 1) : -1; // a <br>
            if (end < 0) {
                break;
            }
        }
    }
}

} // namespace

struct THtmlView::Private {
    std::string fileName;       // as given; "" for a text with no reference name
    std::string resourceFolder; // absolute file-system folder of the page (bytes), ending in "/"; "" none

    int caret = 0;
    int selStart = 0;
    int selEnd = 0;
    bool applying = false;

    bool noSelect = false;
    BorderStyle border = BorderStyle::htNone;
    QFont font;

    bool leftPressed = false;
    QString pressAnchor;
    QPoint pressPos;

    bool cleared = false; // ClearDocument ran since the last page was shown
    QPoint scrollAtClear;
};

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent), d(std::make_unique<Private>()) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    d->font = font();
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { SyncFromTextCursor(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { SyncFromTextCursor(); });
    SetDefBackground(Qt::white);
    SetDefPreFontName(QStringLiteral("Courier New"));
    UpdateFrame();
}

THtmlView::~THtmlView() = default;

std::string THtmlView::DocumentFileName() const {
    return d->fileName;
}

void THtmlView::ShowPage(const QString& html, const std::string& name, const std::string& folder, bool keepScroll,
                         const QString& cutNotice) {
    const QPoint scroll =
        keepScroll
            ? (d->cleared ? d->scrollAtClear : QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()))
            : QPoint();
    d->resourceFolder.clear();
    if (!folder.empty()) {
        d->resourceFolder = AbsolutePathBytes(collection::ToFileSystemPath(folder));
        if (d->resourceFolder.back() != '/') {
            d->resourceFolder += '/';
        }
    }
    document()->setBaseUrl(d->resourceFolder.empty() ? QUrl() : FileUrl(d->resourceFolder));
    setExtraSelections({});
    {
        // One edit: the layout starts once the blanks are out, not once per blank.
        QTextCursor edit(document());
        edit.beginEditBlock();
        setHtml(cutNotice.isEmpty() ? LimitPageStructure(html) : LimitPagePart(html, cutNotice));
        DropBlanksAtLineEnds(*document());
        edit.endEditBlock();
    }
    d->fileName = name;
    d->cleared = false;
    d->caret = d->selStart = d->selEnd = 0;
    // The layout runs in steps from the event loop; only a position to restore waits for it
    // (the scroll range must match the new document before the position is set).
    if (!scroll.isNull()) {
        document()->documentLayout()->documentSize();
        horizontalScrollBar()->setValue(scroll.x());
        verticalScrollBar()->setValue(scroll.y());
    }
}

void THtmlView::ShowHtmlText(const std::string& html, const std::string& referenceName) {
    ShowPage(FromCp1252(html), referenceName, FolderOf(referenceName), false);
}

void THtmlView::OpenDocumentFile(const std::string& path) {
    const auto hash = path.find('#');
    const std::string file = path.substr(0, hash);
    const std::string fsPath = collection::ToFileSystemPath(file);
    // The messages name the file as the file system saw it.
    if (!collection::FileExists(fsPath)) {
        throw ViewError(kMissingFile + fsPath);
    }
    std::string bytes;
    bool whole = false;
    try {
        whole = collection::ReadFileStart(fsPath, kMaxPageBytes, bytes);
    } catch (const collection::Error&) {
        throw ViewError("Cannot open file " + fsPath);
    }
    if (!whole) {
        // Laid out whole, such a page would hold the window for a long while and take gigabytes
        // (a result page of many thousand hits): its first lines are shown, and then a notice.
        bytes.resize(FirstPartLength(bytes));
    }
    ShowPage(MarkStyleSheetLinks(DecodePage(QByteArray::fromStdString(bytes))), file, FolderOf(file),
             file == d->fileName, whole ? QString() : CutNotice());
    if (hash != std::string::npos && hash + 1 < path.size()) {
        scrollToAnchor(FromCp1252(std::string_view(path).substr(hash + 1)));
    }
}

void THtmlView::ClearDocument() {
    d->scrollAtClear = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    d->cleared = true;
    setExtraSelections({});
    clear();
    d->caret = d->selStart = d->selEnd = 0;
}

// --- caret and selection ------------------------------------------------------------------

namespace {
int DocumentLength(const QTextDocument* doc) {
    return std::max(0, doc->characterCount() - 1);
}
} // namespace

void THtmlView::SyncFromTextCursor() {
    if (d->applying) {
        return;
    }
    const QTextCursor c = textCursor();
    d->caret = c.position();
    d->selStart = c.selectionStart();
    d->selEnd = c.selectionEnd();
    if (!extraSelections().isEmpty()) {
        setExtraSelections({});
    }
}

void THtmlView::ApplySelection() {
    d->applying = true;
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    const int start = d->selStart;
    const int end = d->selEnd;
    const int caret = d->caret;
    QTextCursor c(document());
    QList<ExtraSelection> extras;
    if (start != end && caret == start) {
        c.setPosition(end);
        c.setPosition(start, QTextCursor::KeepAnchor);
    } else if (start != end && caret == end) {
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    } else {
        // A text cursor's selection always ends at its position; a selection that does not
        // touch the caret is painted as an extra selection.
        c.setPosition(caret);
        if (start != end) {
            ExtraSelection s;
            s.cursor = QTextCursor(document());
            s.cursor.setPosition(start);
            s.cursor.setPosition(end, QTextCursor::KeepAnchor);
            s.format.setBackground(palette().brush(QPalette::Highlight));
            s.format.setForeground(palette().brush(QPalette::HighlightedText));
            extras.append(s);
        }
    }
    setTextCursor(c);
    setExtraSelections(extras);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
    d->applying = false;
}

void THtmlView::SelectWholeDocument() {
    if (d->noSelect || document()->isEmpty()) {
        return;
    }
    d->selStart = 0;
    d->selEnd = DocumentLength(document());
    ApplySelection();
}

int THtmlView::SelectionLength() const {
    if (d->selStart == d->selEnd) {
        return 0;
    }
    return d->caret == d->selStart ? d->selEnd - d->selStart : d->selStart - d->selEnd;
}

void THtmlView::SetSelectionLength(int n) {
    const int length = DocumentLength(document());
    d->caret = std::clamp(d->caret, 0, length);
    const long long from = static_cast<long long>(d->caret) + std::min(n, 0);
    const long long to = static_cast<long long>(d->caret) + std::max(n, 0);
    d->selStart = static_cast<int>(std::clamp<long long>(from, 0, length));
    d->selEnd = static_cast<int>(std::clamp<long long>(to, 0, length));
    ApplySelection();
}

void THtmlView::SetCaretPosition(int p) {
    d->caret = std::clamp(p, 0, DocumentLength(document()));
    d->selStart = d->selEnd = d->caret;
    ApplySelection();
}

int THtmlView::CaretPosition() const {
    return d->caret;
}

QString THtmlView::SelectedText() const {
    if (d->selStart == d->selEnd) {
        return {};
    }
    QTextCursor c(document());
    c.setPosition(d->selStart);
    c.setPosition(d->selEnd, QTextCursor::KeepAnchor);
    return WithCrLf(c.selectedText());
}

void THtmlView::CopySelection() {
    const QString text = SelectedText();
    if (text.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

// --- links ----------------------------------------------------------------------------------

void THtmlView::FollowLink(const std::string& src) {
    const auto hash = src.find('#');
    const std::string file = src.substr(0, hash);
    const QString anchor = hash == std::string::npos ? QString() : FromCp1252(std::string_view(src).substr(hash + 1));
    if (file.empty()) {
        if (!anchor.isEmpty()) {
            scrollToAnchor(anchor);
        }
        return;
    }
    const std::string ext = LowerExtension(file);
    const bool isPage = IsOneOf(ext, {"htm", "html"});
    const bool isPicture = IsOneOf(ext, {"bmp", "gif", "jpg", "jpeg", "png"});
    if (!isPage && !isPicture) {
        return;
    }
    const std::string path = ResolveLink(FolderOf(d->fileName), file);
    if (isPage) {
        const bool shown = !d->fileName.empty() && CleanPathBytes(collection::ToFileSystemPath(d->fileName)) == path;
        if (!shown) {
            OpenDocumentFile(path);
        }
        if (!anchor.isEmpty()) {
            scrollToAnchor(anchor);
        }
        return;
    }
    if (!collection::FileExists(path)) {
        throw ViewError(kMissingFile + path);
    }
    const QString url = FileUrl(AbsolutePathBytes(path)).toString(QUrl::FullyEncoded);
    ShowPage(QStringLiteral("<img src=\"%1\">").arg(url), path, FolderOf(path), false);
}

void THtmlView::RaiseHotSpotClick(const QString& href) {
    const std::string src = ToCp1252(href);
    bool handled = false;
    if (OnHotSpotClick) {
        OnHotSpotClick(this, src, handled);
    }
    if (!handled) {
        // The view's own work, not a handler's: a page it cannot find reaches the default error
        // box from here.
        TApplication::Guard([&] { FollowLink(src); }, this);
    }
}

QVariant THtmlView::loadResource(int type, const QUrl& name) {
    // Every picture, style sheet and other resource of a page comes here, whatever form its
    // address takes, and always gets an answer: a refused picture is the "no picture" mark,
    // never an invalid or empty answer, for then the document or the text layout would go and
    // open the file itself (the layout does so for any picture name that gives no image).
    const std::optional<QByteArray> bytes = ReadPageResource(name, d->resourceFolder, kMaxResourceBytes);
    switch (type) {
    case QTextDocument::ImageResource: {
        QImage image;
        if (bytes && image.loadFromData(*bytes)) {
            return image;
        }
        return RefusedPicture();
    }
    case QTextDocument::StyleSheetResource:
        return bytes ? FromCp1252(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())))
                     : QString(QLatin1String(""));
    default:
        return bytes ? *bytes : QByteArray("");
    }
}

// --- mouse and focus ------------------------------------------------------------------------

void THtmlView::mousePressEvent(QMouseEvent* event) {
    d->leftPressed = event->button() == Qt::LeftButton;
    d->pressPos = event->position().toPoint();
    d->pressAnchor = d->leftPressed ? anchorAt(d->pressPos) : QString();
    if (event->button() == Qt::RightButton) {
        // Its release raises OnRightClick. The press leaves caret and selection alone: a
        // selection that does not touch the caret (after select-all) lives only in the view's
        // own model, and the context menu reads it.
        event->accept();
        return;
    }
    QTextBrowser::mousePressEvent(event);
    SyncFromTextCursor();
}

void THtmlView::mouseMoveEvent(QMouseEvent* event) {
    QTextBrowser::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        SyncFromTextCursor();
    }
}

void THtmlView::mouseReleaseEvent(QMouseEvent* event) {
    QTextBrowser::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        SyncFromTextCursor();
        const bool pressedHere = d->leftPressed;
        d->leftPressed = false;
        const QString href = anchorAt(event->position().toPoint());
        // A click, not a drag: the pointer stayed put. (The selection cannot tell: the text
        // control gives a clicked link the keyboard focus by selecting it.)
        const bool dragged =
            (event->position().toPoint() - d->pressPos).manhattanLength() >= QApplication::startDragDistance();
        if (pressedHere && !dragged && !href.isEmpty() && href == d->pressAnchor) {
            // The click leaves no selection behind, only the caret where it was pressed.
            SetCaretPosition(d->caret);
            RaiseHotSpotClick(href);
        }
    } else if (event->button() == Qt::RightButton && OnRightClick) {
        OnRightClick(this);
    }
}

void THtmlView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextBrowser::mouseDoubleClickEvent(event);
    SyncFromTextCursor();
}

void THtmlView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
        if (!(event->modifiers() & Qt::AltModifier)) { // Alt+arrows: the text browser's history
            QTextBrowser::keyPressEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    // Not the text control's copy (which adds rich formats and breaks lines with LF alone), nor
    // its select-all: the window's bindings, if any, have had the key already.
    event->ignore();
}

void THtmlView::contextMenuEvent(QContextMenuEvent* event) {
    // The program shows its own menu from OnRightClick; the text edit's menu never opens.
    event->accept();
}

void THtmlView::focusInEvent(QFocusEvent* event) {
    QTextBrowser::focusInEvent(event);
    UpdateFrame();
}

void THtmlView::focusOutEvent(QFocusEvent* event) {
    QTextBrowser::focusOutEvent(event);
    UpdateFrame();
}

void THtmlView::UpdateFrame() {
    if (d->border == BorderStyle::htFocused && hasFocus()) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setViewportMargins(0, 0, 0, 0);
    } else {
        setFrameStyle(QFrame::NoFrame);
        // Keep the text where it stays while the 1-pixel frame is drawn.
        const int m = d->border == BorderStyle::htFocused ? 1 : 0;
        setViewportMargins(m, m, m, m);
    }
}

// --- declared properties --------------------------------------------------------------------

void THtmlView::SetDefFontName(const QString& family) {
    d->font.setFamily(family);
    setFont(d->font);
    document()->setDefaultFont(d->font);
}

void THtmlView::SetDefPreFontName(const QString& family) {
    QString quoted = family;
    quoted.remove(QLatin1Char('"'));
    document()->setDefaultStyleSheet(QStringLiteral("pre, code, tt, kbd, samp { font-family: \"%1\"; }").arg(quoted));
}

void THtmlView::SetDefFontSize(int points) {
    if (points > 0) {
        d->font.setPointSize(points);
        setFont(d->font);
        document()->setDefaultFont(d->font);
    }
}

void THtmlView::SetDefBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void THtmlView::SetBorderStyle(BorderStyle style) {
    d->border = style;
    UpdateFrame();
}

void THtmlView::SetNoSelect(bool noSelect) {
    d->noSelect = noSelect;
    setTextInteractionFlags(noSelect ? Qt::LinksAccessibleByMouse
                                     : Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
}

} // namespace platform
