// Fuzzes what the view makes of a page before its HTML reader sees it: the charset decoding, the
// style-sheet marking, the structure limiter and the first part of a page over the view's limit
// (where its cut falls, and the notice after it).
// A crash, a sanitizer report, a run past the per-input time-out (scripts/run-fuzz.sh) or a
// broken invariant (checked below, reported through abort()) is a bug.
//
// The first byte chooses the page: one in eight values (1, 9, 17, ...) has the rest of the input
// repeated to a quarter of a megabyte, so that work that grows faster than the page (a search
// through all open elements at every tag) takes far longer than the time-out; the others take
// the rest as it stands.

#include "fuzz/fuzz_check.h"
#include "platform/cp1252.h"
#include "platform/page_source.h"
#include "platform/page_structure.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr qsizetype kRepeatedSize = 256 * 1024;

/// The page an input stands for, and whether it is a long repetition.
QByteArray PageFrom(const std::uint8_t* data, std::size_t size, bool& repeated) {
    repeated = false;
    if (size == 0) {
        return {};
    }
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] % 8 != 1 || rest.isEmpty()) {
        return rest;
    }
    repeated = true;
    return rest.repeated(kRepeatedSize / rest.size() + 1);
}

void CheckFirstPart(std::string_view page) {
    const std::size_t length = platform::FirstPartLength(page);
    FUZZ_CHECK(length <= page.size());
    FUZZ_CHECK(length == page.size() || page[length - 1] == '\r' || page[length - 1] == '\n');
    FUZZ_CHECK(page.substr(length).find_first_of("\r\n") == std::string_view::npos);
}

void CheckStyleSheetMarks(const QString& html, const QString& marked) {
    // Each mark turns a "<link" (in any case) into "<link type="text/css"" and changes nothing else.
    const QString mark = QStringLiteral("<link type=\"text/css\"");
    FUZZ_CHECK(marked.size() >= html.size() && (marked.size() - html.size()) % (mark.size() - 5) == 0);
    if (!html.contains(mark, Qt::CaseInsensitive)) {
        QString unmarked = marked;
        unmarked.replace(mark, QStringLiteral("<link"));
        FUZZ_CHECK(unmarked.compare(html, Qt::CaseInsensitive) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool repeated = false;
    const QByteArray page = PageFrom(data, size, repeated);
    const std::string_view bytes(page.constData(), static_cast<std::size_t>(page.size()));
    CheckFirstPart(bytes);

    const QString html = platform::DecodePage(page);
    const QString marked = platform::MarkStyleSheetLinks(html);
    const QString limited = platform::LimitPageStructure(marked);
    if (repeated) {
        return 0; // there for its time; the checks below would only double it
    }
    CheckStyleSheetMarks(html, marked);
    // What the limiter gives is within its limits by its own count: a second pass changes nothing.
    FUZZ_CHECK(platform::LimitPageStructure(limited) == limited);
    // The part of a page cut short: the notice after it stands outside all the part leaves
    // open, and nothing is left open after it.
    // (It begins at a line end, so that a second pass gives no break to a long word it ends.)
    const QString notice = QStringLiteral("\n<p>fim</p>");
    const QString part = platform::LimitPagePart(marked, notice);
    FUZZ_CHECK(part.endsWith(notice));
    FUZZ_CHECK(platform::LimitPagePart(part, notice) == part + notice);
    // A text the program shows (ShowHtmlText) takes the limiter alone, from Windows-1252.
    platform::LimitPageStructure(platform::FromCp1252(bytes));
    return 0;
}
