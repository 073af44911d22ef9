#pragma once
// The editions' built-in values, handed down to the layers that read them.

#include "collection/search.h"

#include <string>

namespace app {

struct Edition {
    std::string title; // Windows-1252; the caption of every window and message box
    collection::SearchSettings search;
};

/// "Quarvelo": busy text during the search, a category after each result line, and the
/// too-many notice after the scan when more than 50 articles were hits.
Edition QuarveloEdition();

} // namespace app
