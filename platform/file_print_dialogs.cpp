/*
 * Each Execute copies the dialog's fields into a request, runs it through Modal() with the owner,
 * and copies the user's choices back only when the dialog returns true; on cancel the fields stay
 * as they were.
 */
#include "platform/modal.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"

namespace platform {

bool TSaveDialog::Execute() {
    SaveDialogRequest request;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.filterIndex = FilterIndex;
    request.fileName = FileName;
    if (!Modal().RunSaveDialog(m_owner, request)) {
        return false;
    }
    // Filter and DefaultExt only go in; only the chosen filter and name come back.
    FilterIndex = request.filterIndex;
    FileName = request.fileName;
    return true;
}

bool TPrintDialog::Execute() {
    PrintDialogRequest request;
    request.minPage = MinPage;
    request.maxPage = MaxPage;
    request.fromPage = FromPage;
    request.toPage = ToPage;
    request.copies = Copies;
    if (!Modal().RunPrintDialog(m_owner, request)) {
        return false;
    }
    // MinPage and MaxPage only bound the choice and are never written back.
    FromPage = request.fromPage;
    ToPage = request.toPage;
    Copies = request.copies;
    return true;
}

} // namespace platform
