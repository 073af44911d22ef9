#pragma once
// The editions' own three forms. Each executable hands its edition's forms to the program block
// beside the edition's values; nothing switches between them at run time.

class TformCopiar;
class TformMainBase;
class TformStatus;
struct MainWindowContext;

namespace app {

struct EditionForms {
    TformStatus* (*createStatus)() = nullptr;
    TformMainBase* (*createMain)(MainWindowContext&& context) = nullptr;
    TformCopiar* (*createCopiar)() = nullptr;
};

/// The first edition's status window, main window (TformMain) and copy dialog.
EditionForms QuarveloForms();
/// The second edition's: brindamor::TformStatus, brindamor::TformMain, brindamor::TformCopiar.
EditionForms BrindamorForms();

} // namespace app
