#include "forms/zore_copiar_brindamor.h"

#include <QPalette>

namespace brindamor {

TformCopiar::TformCopiar(QWidget* parent) : ::TformCopiar(parent) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(148, 20, 22)); // the bar colour, 1447060
    setPalette(p);
    setAutoFillBackground(true);
}

} // namespace brindamor
