#pragma once
// The second edition's copy dialog: the first edition's dialog and handlers, declared in the bar
// colour with white-on-red "Arial" labels that change colour only under the mouse.

#include "forms/zore_copiar.h"

namespace brindamor {

/// The second edition's colours and fonts of the copy dialog.
CopyDialogLook CopyDialog();

class TformCopiar : public ::TformCopiar {
    Q_OBJECT
  public:
    /// Builds the declaration in the second edition's look, then runs FormCreate. Created hidden.
    explicit TformCopiar(QWidget* parent = nullptr);
};

} // namespace brindamor
