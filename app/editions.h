#pragma once
// The editions' built-in values, handed down to the layers that read them, and the edition's own
// three forms. Each executable passes one edition to the program block; nothing switches between
// them at run time.

#include "collection/search.h"

#include <string>

class TformCopiar;
class TformMainBase;
class TformStatus;
struct MainWindowContext;

namespace app {

struct Edition {
    std::string title; // Windows-1252; the caption of every window and message box
    collection::SearchSettings search;

    // The edition's forms, each built from its own declaration.
    TformStatus* (*createStatus)() = nullptr;
    TformMainBase* (*createMain)(MainWindowContext&& context) = nullptr;
    TformCopiar* (*createCopiar)() = nullptr;
};

/// "Quarvelo": busy text during the search, a category after each result line, and the
/// too-many notice after the scan when more than 50 articles were hits.
Edition QuarveloEdition();

/// "Brindamor": no busy text, date, type and region after each result line, and the too-many
/// notice (ending the scan) as soon as the result lines number more than 100.
Edition BrindamorEdition();

} // namespace app
