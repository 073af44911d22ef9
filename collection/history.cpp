#include "collection/history.h"

#include "collection/file_io.h"
#include "collection/folders.h"

namespace collection {

namespace {

// One step from `from` towards `to`: the page shown goes onto `to` unless it already is its
// top, the top of `from` opens when it names a file, and is then dropped. Any failure ends
// the step where it happens, so a page that could not be opened stays on `from`.
void Step(std::vector<std::string>& from, std::vector<std::string>& to, DocumentView& view) noexcept {
    try {
        if (from.empty()) {
            return;
        }
        std::string current = view.DocumentFileName();
        if (to.empty() || to.back() != current) {
            to.push_back(std::move(current));
        }
        const std::string& target = from.back();
        if (FileExists(target)) {
            view.OpenDocumentFile(target);
        }
        from.pop_back();
    } catch (...) {
        // Back and forward never report a failure.
    }
}

} // namespace

void PageHistory::RecordPage(const DocumentView& view) {
    m_volta.push_back(view.DocumentFileName());
}

void PageHistory::GoBack(DocumentView& view) noexcept {
    Step(m_volta, m_vai, view);
}

void PageHistory::GoForward(DocumentView& view) noexcept {
    Step(m_vai, m_volta, view);
}

} // namespace collection
