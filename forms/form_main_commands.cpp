// The main window's commands, the same in both editions: drawing and clicking the article grid,
// the type-ahead, the two ways to start a search, link clicks in the view, the page-by-hint
// command (the first edition's banner, the second edition's page labels) and back and forward.
//
// Each handler is called through the wiring of the edition's form, which runs it inside
// TApplication::Guard, or TApplication::Silent where the whole handler fails without a message;
// a handler of which only a part fails silently catches that part itself.

#include "forms/form_main_base.h"

#include "collection/file_io.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/search.h"
#include "collection/search_key.h"
#include "controls/Lblfocus.h"
#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/draw_text.h"
#include "platform/html_view.h"
#include "platform/layout_widgets.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "platform/string_grid.h"

#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QVariant>

#include <stdexcept>
#include <string>
#include <string_view>

using platform::TApplication;

namespace {

const char* const kNoBrowserMessage = "N\xE3o existe navegador de internet instalado.";
const char* const kArticleNotFoundHtml = "<p><b>Artigo n\xE3o encontrado...</b>";

/// The blanks and control characters (bytes 0 to 32) cut off at both ends.
std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Gives `widget` the input focus; a widget that cannot take it (hidden or disabled) fails, as
/// the class library's focus call does.
void FocusOrFail(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) {
        throw std::runtime_error("Cannot focus a disabled or invisible window");
    }
    widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

// ---- The article grid ----------------------------------------------------------------------

void TformMainBase::GridNomesDrawCell(QObject* sender, int col, int row, const QRect& rect, int state,
                                      QPainter& canvas) {
    static_cast<void>(col); // one column
    auto* grid = qobject_cast<QWidget*>(sender);
    if (grid == nullptr) {
        grid = GridNomes;
    }
    // The active group on purpose: the current row keeps the highlight colours also while the
    // focus is in the query box.
    const QPalette& palette = grid->palette();
    const bool selected = (state & platform::TStringGrid::gdSelected) != 0;
    const QColor background = palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);

    canvas.fillRect(rect, background);
    if (row >= 0 && static_cast<std::size_t>(row) < m_lists.listNomes.size()) {
        canvas.setFont(grid->font());
        canvas.setPen(text);
        platform::DrawMnemonicText1252(canvas, rect, m_lists.listNomes[static_cast<std::size_t>(row)]);
    }
}

void TformMainBase::GridNomesClick(QObject* sender) {
    static_cast<void>(sender);
    // The type-ahead moves the row while the focus is in the query box: that opens nothing.
    if (!GridNomes->Focused()) {
        return;
    }
    // A row with no page path line fails here, before anything is recorded (silently: the
    // binding runs this handler through TApplication::Silent).
    const std::string pagePath(m_lists.listArquivos.at(GridNomes->Row()));
    m_history.RecordPage(*viewer);
    const std::string path = m_folders.pathDados + pagePath;
    if (collection::FileExists(path)) {
        viewer->OpenDocumentFile(path);
    }
}

// ---- Type-ahead and search -------------------------------------------------------------------

void TformMainBase::editSearchChange(QObject* sender) {
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (edit == nullptr) {
        edit = editSearch;
    }
    const std::string typed = platform::ToCp1252(edit->text());
    const std::string_view trimmed = TrimBlanks(typed);
    if (trimmed.empty()) {
        return; // the grid keeps its row
    }
    // Accents stay in the key: the collation orders JOSE < JOSÉ < JOSEF.
    const std::string key = collection::UpperCase1252(trimmed);
    std::size_t pos = collection::FindKey(m_lists.listNomesBusca, key, m_collator);
    if (pos >= static_cast<std::size_t>(GridNomes->RowCount())) {
        pos = 0; // past the last name
    }
    GridNomes->SetRow(static_cast<int>(pos));
}

void TformMainBase::editSearchKeyPress(QObject* sender, char& key) {
    static_cast<void>(sender);
    if (key != 13) {
        return;
    }
    // When the grid cannot take the focus (the panel is hidden) the search does not run.
    TApplication::Silent([this] {
        FocusOrFail(GridNomes);
        labelOKClick(labelOK);
    });
    // Back in the query box, which selects its whole text as it gets the focus.
    TApplication::Silent([this] { FocusOrFail(editSearch); });
    key = 0;
}

void TformMainBase::labelOKClick(QObject* sender) {
    static_cast<void>(sender);
    // No guard here: a click on "ok" shows the failure in the default error box, the Enter key
    // swallows it.
    collection::RunSearch(platform::ToCp1252(editSearch->text()), m_lists, m_folders, m_history, *viewer,
                          m_context.search);
}

// ---- Links and page commands ---------------------------------------------------------------

void TformMainBase::viewerHotSpotClick(QObject* sender, const std::string& src, bool& handled) {
    static_cast<void>(sender);
    // An anchor, in this page or another: the view follows it, nothing is recorded.
    if (src.find('#') != std::string::npos) {
        return;
    }
    m_history.RecordPage(*viewer);
    // One folder up: the view resolves it against the shown page itself.
    if (src.size() >= 2 && src[0] == '.' && src[1] == '.') {
        return;
    }
    // From here on the link is taken, also when opening the page fails: the view must not go
    // on to follow it after the error has been shown.
    handled = true;
    const std::string path = m_folders.pathDados + src;
    if (collection::FileExists(path)) {
        viewer->ClearDocument();
        viewer->OpenDocumentFile(path);
        return;
    }
    if (!platform::ShellOpen(src)) {
        platform::Modal().MessageBox(this, platform::FromCp1252(kNoBrowserMessage), TApplication::TitleText(),
                                     platform::MessageIcon::Error);
        viewer->ShowHtmlText(kArticleNotFoundHtml, std::string());
    }
}

void TformMainBase::OpenHintedPage(QObject* sender) {
    m_history.RecordPage(*viewer);
    // The control's hint names the page, relative to the output folder.
    const QString hint = sender != nullptr ? sender->property("Hint").toString() : QString();
    const std::string path = m_folders.pathOutput + platform::ToCp1252(hint);
    if (collection::FileExists(path)) {
        viewer->OpenDocumentFile(path);
    }
}

void TformMainBase::imageVoltaClick(QObject* sender) {
    static_cast<void>(sender);
    m_history.GoBack(*viewer); // never fails: the step catches everything itself
}

void TformMainBase::imageVaiClick(QObject* sender) {
    static_cast<void>(sender);
    m_history.GoForward(*viewer); // never fails: the step catches everything itself
}
