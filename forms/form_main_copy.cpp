// The main window's copy and print commands and the view's context menu, the same in both
// editions: the components they use and their handlers.

#include "forms/form_main_base.h"

#include "forms/zore_copiar.h"
#include "platform/html_view.h"
#include "platform/modal.h"
#include "platform/popup_menu.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"

#include <QCursor>

void TformMainBase::createDialogs() {
    Save = new platform::TSaveDialog(this);
    Save->DefaultExt = QStringLiteral(".html");
    Save->Filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
    Save->FilterIndex = 1;
    PrintDialog = new platform::TPrintDialog(this);
    PopupMenu1 = new platform::TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiar1 = PopupMenu1->AddItem(QStringLiteral("Copiar1"), QStringLiteral("Copiar"), 16451);
    SelecionarTudo1 = PopupMenu1->AddItem(QStringLiteral("SelecionarTudo1"), QStringLiteral("Selecionar Tudo"), 16449);
}

void TformMainBase::labelCopiarClick(QObject*) {
    if (formCopiar != nullptr) {
        formCopiar->SetTarget(viewer, Save);
        platform::Modal().ShowModal(*formCopiar);
    }
}

void TformMainBase::labelImprimirClick(QObject*) {
    PrintDialog->MinPage = 1;
    const int count = viewer->CountPrintPages();
    PrintDialog->MaxPage = count;
    PrintDialog->ToPage = count;
    if (!PrintDialog->Execute()) {
        return;
    }
    // For an empty view the range is 1..0: nothing to print, and no job is started.
    viewer->PrintPageRange(PrintDialog->FromPage, PrintDialog->ToPage);
}

void TformMainBase::viewerRightClick(QObject*) {
    const QPoint at = QCursor::pos();
    PopupMenu1->Popup(at.x(), at.y());
}

void TformMainBase::PopupMenu1Popup(QObject*) {
    Copiar1->Enabled = viewer->SelectionLength() != 0;
}

void TformMainBase::Copiar1Click(QObject*) {
    viewer->CopySelection();
}

void TformMainBase::SelecionarTudo1Click(QObject*) {
    viewer->SelectWholeDocument();
}
