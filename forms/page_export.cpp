/*
 * Produces the export bytes and writes them. The HTML export reads the page's file from disk and
 * the text export converts the view's text, and both get their CR LF line ends from
 * collection::ToListText.
 */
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
    return collection::ToListText(collection::ReadWholeFile(documentFileName));
}

std::string TextExportBytes(const QString& wholeText) {
    return collection::ToListText(platform::ToAnsiText(wholeText));
}

void WriteExport(const QString& fileName, std::string_view bytes) {
    // QFile::encodeName gives the name in the local file-system encoding, which is the form the
    // byte-string file routines take.
    collection::WriteChosenFile(QFile::encodeName(fileName).toStdString(), bytes);
}

} // namespace page_export
