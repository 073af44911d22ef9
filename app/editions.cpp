/*
 * Supplies each edition's fixed search settings and its edition record as plain values, built
 * fresh on each call.
 */
#include "app/editions.h"

namespace app {

using Suffix = collection::SearchSettings::Suffix;
using Notice = collection::SearchSettings::Notice;

collection::SearchSettings QuarveloSearch() {
    return {.showBusyText = true, .suffix = Suffix::Category, .notice = Notice::AfterScanWhenHitsAbove, .limit = 50};
}

collection::SearchSettings BrindamorSearch() {
    return {.showBusyText = false,
            .suffix = Suffix::DateTypeRegion,
            .notice = Notice::DuringScanWhenLinesAbove,
            .limit = 100};
}

Edition QuarveloEdition() {
    // Pairs the title with QuarveloSearch, so the search values are set in one place.
    return Edition{"Quarvelo", QuarveloSearch()};
}

} // namespace app
