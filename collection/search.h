#pragma once
// The full-text search and its result page "search.html".
//
// One loop serves both editions; what differs comes from SearchSettings:
//   first edition:  busy text shown, "<br><b>Categoria:</b> " suffix, notice after the scan
//                   when more than 50 articles were hits;
//   second edition: no busy text, " - date<br>  <b>Tipo:</b> ...   <b>Região:</b> ..." suffix,
//                   notice (and end of the scan) as soon as the result lines number more than 100.
//
// The search runs on the calling thread, fed by worker threads that read the twins ahead
// (collection/parallel_scan.h); it takes their outcomes in list order, so the page, its order
// and the first failure are those of a plain serial scan.

#include "collection/article_lists.h"
#include "collection/folders.h"
#include "collection/history.h"
#include "collection/view.h"

#include <cstddef>
#include <string_view>

namespace collection {

struct SearchSettings {
    enum class Suffix { Category, DateTypeRegion };
    enum class Notice {
        AfterScanWhenHitsAbove,   // after the scan, when the hit count > limit
        DuringScanWhenLinesAbove, // before each article, when the result lines > limit; ends the scan
    };

    // No defaults: the caller gives its edition's values.
    bool showBusyText;
    Suffix suffix;
    Notice notice;
    std::size_t limit;
};

/// Runs the search for `queryText` (as typed, not trimmed), writes pathOutput + "search.html"
/// and opens it in the view. Failures (FileOpenError of a twin, ListIndexError of a short list,
/// FileCreateError of the page, the view's own) reach the caller; what happened before stays.
void RunSearch(std::string_view queryText, const ArticleLists& lists, const DataFolders& folders, PageHistory& history,
               DocumentView& view, const SearchSettings& settings);

/// The bytes RunSearch writes as "search.html" for `queryText`, made without touching the view,
/// the history or any file but the text twins. Failures as for RunSearch.
std::string BuildResultPage(std::string_view queryText, const ArticleLists& lists, const DataFolders& folders,
                            const SearchSettings& settings);

} // namespace collection
