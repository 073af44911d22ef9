/*
 * Builds each edition's set of factory functions for the status window, main window and copy
 * dialog, which the program block calls in turn during start-up. The lambdas capture nothing, so
 * they convert to the plain function pointers that EditionForms holds. Both editions share the
 * TformCopiar class and differ only in the CopyDialogLook passed to its constructor, while the
 * status and main windows are separate classes per edition.
 */
#include "app/edition_forms.h"

#include "forms/form_main.h"
#include "forms/form_main_brindamor.h"
#include "forms/zore_copiar.h"
#include "forms/zore_status.h"
#include "forms/zore_status_brindamor.h"

#include <utility>

namespace app {

EditionForms QuarveloForms() {
    EditionForms forms;
    forms.createStatus = []() -> TformStatus* { return new TformStatus(); };
    // The context arrives as an rvalue and is moved on into the main window's constructor rather
    // than copied.
    forms.createMain = [](MainWindowContext&& context) -> TformMainBase* { return new TformMain(std::move(context)); };
    forms.createCopiar = []() -> TformCopiar* { return new TformCopiar(QuarveloCopyDialog()); };
    return forms;
}

EditionForms BrindamorForms() {
    EditionForms forms;
    // The brindamor classes are returned through the shared TformStatus* and TformMainBase*
    // pointer types, so they must derive from those classes for this to compile.
    forms.createStatus = []() -> TformStatus* { return new brindamor::TformStatus(); };
    forms.createMain = [](MainWindowContext&& context) -> TformMainBase* {
        return new brindamor::TformMain(std::move(context));
    };
    forms.createCopiar = []() -> TformCopiar* { return new TformCopiar(BrindamorCopyDialog()); };
    return forms;
}

CopyDialogLook QuarveloCopyDialog() {
    return {.color = QColor(128, 128, 128),      // clGray
            .radioColor = QColor(192, 192, 192), // clSilver
            .radioFontName = QStringLiteral("Times New Roman"),
            .radioFontHeight = 16,
            .radioFontColor = QColor(55, 49, 52),
            .labelFontName = QStringLiteral("Times New Roman"),
            .labelFontHeight = 16,
            .labelFontColor = QColor(0, 0, 0),
            .hoverEnterColor = QColor(255, 255, 255),
            .hoverEnterPoints = 13,
            .hoverLeaveColor = QColor(0, 0, 0),
            .hoverLeavePoints = 12};
}

CopyDialogLook BrindamorCopyDialog() {
    return {.color = QColor(148, 20, 22),        // the bar colour, 1447060
            .radioColor = QColor(252, 235, 235), // 15461372
            .radioFontName = QStringLiteral("Arial"),
            .radioFontHeight = 13,
            .radioFontColor = QColor(0, 0, 0),
            .labelFontName = QStringLiteral("Arial"),
            .labelFontHeight = 13,
            .labelFontColor = QColor(244, 244, 244),  // 16053492
            .hoverEnterColor = QColor(192, 192, 192), // 12632256
            .hoverEnterPoints = 0,                    // the colour only
            .hoverLeaveColor = QColor(255, 255, 255),
            .hoverLeavePoints = 0};
}

} // namespace app
