#include "app/editions.h"

namespace app {

collection::SearchSettings QuarveloSearch() {
    collection::SearchSettings search;
    search.showBusyText = true;
    search.suffix = collection::SearchSettings::Suffix::Category;
    search.notice = collection::SearchSettings::Notice::AfterScanWhenHitsAbove;
    search.limit = 50;
    return search;
}

collection::SearchSettings BrindamorSearch() {
    collection::SearchSettings search;
    search.showBusyText = false;
    search.suffix = collection::SearchSettings::Suffix::DateTypeRegion;
    search.notice = collection::SearchSettings::Notice::DuringScanWhenLinesAbove;
    search.limit = 100;
    return search;
}

Edition QuarveloEdition() {
    return Edition{"Quarvelo", QuarveloSearch()};
}

} // namespace app
