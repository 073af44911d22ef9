#include "app/editions.h"

namespace app {

Edition QuarveloEdition() {
    Edition edition;
    edition.title = "Quarvelo";
    edition.search.showBusyText = true;
    edition.search.suffix = collection::SearchSettings::Suffix::Category;
    edition.search.notice = collection::SearchSettings::Notice::AfterScanWhenHitsAbove;
    edition.search.limit = 50;
    edition.copyDialog = CopyDialogLook{}; // the declared look is the first edition's
    return edition;
}

} // namespace app
