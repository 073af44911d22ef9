#include "forms/page_export.h"

#include "collection/file_io.h"
#include "collection/line_list.h"
#include "platform/ansi_text.h"

#include <QFile>

#include <vector>

namespace page_export {

namespace {

/// The text of the lines of `text`, each followed by CR LF. The pages of the collection are
/// written that way already: when every line of `text` is followed by CR LF in place, the text
/// is its own result and goes out without a second copy.
std::string InListForm(std::string text) {
    const std::vector<std::string_view> lines = collection::SplitLines(text);
    const char* const end = text.data() + text.size();
    const char* next = text.data();
    for (const std::string_view line : lines) {
        const char* lineEnd = line.data() + line.size();
        if (line.data() != next || end - lineEnd < 2 || lineEnd[0] != '\r' || lineEnd[1] != '\n') {
            return collection::ListText(lines);
        }
        next = lineEnd + 2;
    }
    // Anything after the last line (a NUL and what follows it) is not exported.
    return next == end ? std::move(text) : collection::ListText(lines);
}

} // namespace

std::string HtmlExportBytes(std::string_view documentFileName) {
    if (!collection::FileExists(documentFileName)) {
        return {};
    }
    return InListForm(collection::ReadWholeFile(documentFileName));
}

std::string TextExportBytes(const QString& wholeText) {
    return InListForm(platform::ToAnsiText(wholeText));
}

void WriteExport(const QString& fileName, std::string_view bytes) {
    collection::WriteWholeFile(QFile::encodeName(fileName).toStdString(), bytes);
}

} // namespace page_export
