// The main window's copy and print commands and the view's context menu: the components they
// use and their handlers, which hand over to the shared view commands.

#include "forms/form_main.h"

#include "forms/view_commands.h"
#include "forms/zore_copiar.h"
#include "platform/html_view.h"
#include "platform/popup_menu.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"

void TformMain::createDialogs() {
    Save = new platform::TSaveDialog(this);
    view_commands::DeclareSaveDialog(*Save);
    PrintDialog = new platform::TPrintDialog(this);
    PopupMenu1 = new platform::TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const view_commands::ViewMenuItems items = view_commands::DeclareViewMenu(*PopupMenu1);
    Copiar1 = items.Copiar1;
    SelecionarTudo1 = items.SelecionarTudo1;
}

void TformMain::labelCopiarClick(QObject*) {
    if (formCopiar != nullptr) {
        view_commands::ShowCopyDialog(*formCopiar, *viewer, *Save);
    }
}

void TformMain::labelImprimirClick(QObject*) {
    view_commands::PrintDocument(*viewer, *PrintDialog);
}

void TformMain::viewerRightClick(QObject*) {
    view_commands::OpenViewMenu(*PopupMenu1);
}

void TformMain::PopupMenu1Popup(QObject*) {
    view_commands::UpdateViewMenu(*viewer, *Copiar1);
}

void TformMain::Copiar1Click(QObject*) {
    viewer->CopySelection();
}

void TformMain::SelecionarTudo1Click(QObject*) {
    viewer->SelectWholeDocument();
}
