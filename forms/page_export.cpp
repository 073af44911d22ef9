#include "forms/page_export.h"

#include "collection/file_io.h"
#include "collection/line_list.h"
#include "platform/ansi_text.h"

#include <QFile>

namespace page_export {

std::string HtmlExportBytes(std::string_view documentFileName) {
    if (!collection::FileExists(documentFileName)) {
        return {};
    }
    const std::string bytes = collection::ReadWholeFile(documentFileName);
    return collection::ListText(collection::SplitLines(bytes));
}

std::string TextExportBytes(const QString& wholeText) {
    const std::string bytes = platform::ToAnsiText(wholeText);
    return collection::ListText(collection::SplitLines(bytes));
}

void WriteExport(const QString& fileName, std::string_view bytes) {
    collection::WriteWholeFile(QFile::encodeName(fileName).toStdString(), bytes);
}

} // namespace page_export
