#pragma once
// The editions' built-in values, handed down to the layers that read them. Plain C++ with no Qt,
// so that the collection tests and the fuzz target run the search with the editions' own
// settings.

#include "collection/search.h"

#include <string>

namespace app {

/// "Quarvelo": busy text during the search, a category after each result line, and the
/// too-many notice after the scan when more than 50 articles were hits.
collection::SearchSettings QuarveloSearch();

/// "Brindamor": no busy text, date, type and region after each result line, and the too-many
/// notice, ending the scan, as soon as the result lines number more than 100.
collection::SearchSettings BrindamorSearch();

struct Edition {
    std::string title; // Windows-1252; the caption of every window and message box
    collection::SearchSettings search;
};

Edition QuarveloEdition();

} // namespace app
