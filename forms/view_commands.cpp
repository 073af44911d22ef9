/*
 * Free functions that set up and run a main window's save dialog, print dialog and view menu. They
 * take each component by reference, so either edition's window can pass its own. The Declare*
 * builders are used while the window is built, and the others are called from its handlers.
 */
#include "forms/view_commands.h"

#include "forms/zore_copiar.h"
#include "platform/html_view.h"
#include "platform/modal.h"
#include "platform/popup_menu.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"

#include <QCursor>

namespace view_commands {

void DeclareSaveDialog(platform::TSaveDialog& save) {
    save.DefaultExt = QStringLiteral(".html");
    save.Filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
    save.FilterIndex = 1;
}

ViewMenuItems DeclareViewMenu(platform::TPopupMenu& menu) {
    ViewMenuItems items;
    items.Copiar1 = menu.AddItem(QStringLiteral("Copiar1"), QStringLiteral("Copiar"), 16451);
    items.SelecionarTudo1 = menu.AddItem(QStringLiteral("SelecionarTudo1"), QStringLiteral("Selecionar Tudo"), 16449);
    return items;
}

void ShowCopyDialog(TformCopiar& dialog, platform::THtmlView& view, platform::TSaveDialog& save) {
    // SetTarget runs before each showing, so the dialog works on whichever window opened it most
    // recently.
    dialog.SetTarget(&view, &save);
    platform::Modal().ShowModal(dialog);
}

void PrintDocument(platform::THtmlView& view, platform::TPrintDialog& dialog) {
    dialog.MinPage = 1;
    const int count = view.CountPrintPages();
    // MaxPage and ToPage both take the count, so the dialog opens with every page chosen. For
    // example, 5 pages give the range 1..5.
    dialog.MaxPage = count;
    dialog.ToPage = count;
    if (!dialog.Execute()) {
        return;
    }
    // For an empty view the range is 1..0: nothing to print, and no job is started.
    view.PrintPageRange(dialog.FromPage, dialog.ToPage);
}

void OpenViewMenu(platform::TPopupMenu& menu) {
    const QPoint at = QCursor::pos();
    menu.Popup(at.x(), at.y());
}

void UpdateViewMenu(const platform::THtmlView& view, platform::TMenuItem& copiar) {
    // Any nonzero length enables the item, not only a positive one.
    copiar.Enabled = view.SelectionLength() != 0;
}

} // namespace view_commands
