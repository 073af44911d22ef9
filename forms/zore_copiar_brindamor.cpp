/*
 * Supplies the second edition's CopyDialogLook, plus a subclass whose constructor passes that look
 * to the shared constructor. Layout and handlers are therefore shared, and only colours and fonts
 * differ.
 */
#include "forms/zore_copiar_brindamor.h"

namespace brindamor {

CopyDialogLook CopyDialog() {
    CopyDialogLook look;
    look.color = QColor(148, 20, 22);        // the bar colour, 1447060
    look.radioColor = QColor(252, 235, 235); // 15461372
    look.radioFontName = QStringLiteral("Arial");
    look.radioFontHeight = 13;
    look.radioFontColor = QColor(0, 0, 0);
    look.labelFontName = QStringLiteral("Arial");
    look.labelFontHeight = 13;
    look.labelFontColor = QColor(244, 244, 244);  // 16053492
    look.hoverEnterColor = QColor(192, 192, 192); // 12632256
    look.hoverEnterPoints = 0;                    // the colour only
    look.hoverLeaveColor = QColor(255, 255, 255);
    look.hoverLeavePoints = 0;
    return look;
}

// CopyDialog() is built before the base constructor runs, and the base keeps its own copy of it in
// m_look.
TformCopiar::TformCopiar(QWidget* parent) : ::TformCopiar(CopyDialog(), parent) {}

} // namespace brindamor
