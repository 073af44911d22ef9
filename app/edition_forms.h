#pragma once
// The editions' own three forms. Each executable hands its edition's forms to the program block
// beside the edition's values; nothing switches between them at run time.

#include "forms/zore_copiar.h"

class TformMainBase;
class TformStatus;
struct MainWindowContext;

namespace app {

struct EditionForms {
    TformStatus* (*createStatus)() = nullptr;
    TformMainBase* (*createMain)(MainWindowContext&& context) = nullptr;
    TformCopiar* (*createCopiar)() = nullptr;
};

/// The first edition's status window, main window (TformMain) and copy dialog (TformCopiar in
/// QuarveloCopyDialog's look).
EditionForms QuarveloForms();
/// The second edition's: brindamor::TformStatus, brindamor::TformMain, and TformCopiar in
/// BrindamorCopyDialog's look.
EditionForms BrindamorForms();

/// The copy dialog's colours and fonts: grey with black "Times New Roman" labels that turn white
/// and larger under the mouse.
CopyDialogLook QuarveloCopyDialog();
/// In the bar colour with white-on-red "Arial" labels that change colour only under the mouse.
CopyDialogLook BrindamorCopyDialog();

} // namespace app
