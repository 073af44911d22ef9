#pragma once
// The second edition's copy dialog: the first edition's dialog and handlers in the bar colour,
// with its own fonts and hover colours.

#include "forms/zore_copiar.h"

namespace brindamor {

class TformCopiar : public ::TformCopiar {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate. Created hidden.
    explicit TformCopiar(QWidget* parent = nullptr);
};

} // namespace brindamor
