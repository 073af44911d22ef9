#pragma once
// The second edition's status window: the first edition's window and handler, declared at
// 319 x 38 with its label in the bar colour, white "Arial" bold.

#include "forms/zore_status.h"

namespace brindamor {

class TformStatus : public ::TformStatus {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate. Created hidden.
    explicit TformStatus(QWidget* parent = nullptr);
};

} // namespace brindamor
