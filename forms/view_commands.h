#pragma once
// The commands that work on a main window's view alone, shared by both editions' main windows:
// the copy command, the print command and the view's context menu. Each window declares the
// components with the Declare* builders and calls the commands from its handlers.
//
//   labelCopiarClick   -> ShowCopyDialog(*formCopiar, *viewer, *Save)
//   labelImprimirClick -> PrintDocument(*viewer, *PrintDialog)
//   viewerRightClick   -> OpenViewMenu(*PopupMenu1)  (OnPopup -> UpdateViewMenu)

class TformCopiar;

namespace platform {
class THtmlView;
class TMenuItem;
class TPopupMenu;
class TPrintDialog;
class TSaveDialog;
} // namespace platform

namespace view_commands {

/// The save dialog as the main windows declare it: DefaultExt ".html", the filter
/// "Arquivo HTML|*.html|Arquivo Texto|*.txt", the first file type.
void DeclareSaveDialog(platform::TSaveDialog& save);

/// PopupMenu1's items, in their order.
struct ViewMenuItems {
    platform::TMenuItem* Copiar1 = nullptr;         // "Copiar", Ctrl+C shown
    platform::TMenuItem* SelecionarTudo1 = nullptr; // "Selecionar Tudo", Ctrl+A shown
};
ViewMenuItems DeclareViewMenu(platform::TPopupMenu& menu);

/// Shows the copy dialog modally over `view` and `save`; returns once it has closed.
void ShowCopyDialog(TformCopiar& dialog, platform::THtmlView& view, platform::TSaveDialog& save);

/// The print command: the dialog's range set to the page count, then the dialog, then the
/// document from its first page to the count, in the copies chosen. An empty view counts 0
/// pages: the dialog is shown all the same and nothing is printed. "Printer not available"
/// (no printer at all) is raised before any dialog shows.
void PrintDocument(platform::THtmlView& view, platform::TPrintDialog& dialog);

/// Opens the menu with its top-left corner at the mouse cursor.
void OpenViewMenu(platform::TPopupMenu& menu);

/// "Copiar" is enabled when something is selected, in either direction.
void UpdateViewMenu(const platform::THtmlView& view, platform::TMenuItem& copiar);

} // namespace view_commands
