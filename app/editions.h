#pragma once
// The editions' built-in values, handed down to the layers that read them.

#include "collection/search.h"
#include "forms/zore_copiar.h"

#include <string>

namespace app {

struct Edition {
    std::string title; // Windows-1252; the caption of every window and message box
    collection::SearchSettings search;
    CopyDialogLook copyDialog; // the copy dialog's colours and fonts
};

/// "Quarvelo": busy text during the search, a category after each result line, and the
/// too-many notice after the scan when more than 50 articles were hits; the copy dialog in grey
/// and silver, its labels white and 13 points under the mouse.
Edition QuarveloEdition();

} // namespace app
