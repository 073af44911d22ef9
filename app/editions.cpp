#include "app/editions.h"

#include "forms/form_main.h"
#include "forms/form_main_brindamor.h"
#include "forms/zore_copiar.h"
#include "forms/zore_copiar_brindamor.h"
#include "forms/zore_status.h"
#include "forms/zore_status_brindamor.h"

#include <utility>

namespace app {

Edition QuarveloEdition() {
    Edition edition;
    edition.title = "Quarvelo";
    edition.search.showBusyText = true;
    edition.search.suffix = collection::SearchSettings::Suffix::Category;
    edition.search.notice = collection::SearchSettings::Notice::AfterScanWhenHitsAbove;
    edition.search.limit = 50;
    edition.createStatus = []() -> TformStatus* { return new TformStatus(); };
    edition.createMain = [](MainWindowContext&& context) -> TformMainBase* {
        return new TformMain(std::move(context));
    };
    edition.createCopiar = []() -> TformCopiar* { return new TformCopiar(); };
    return edition;
}

Edition BrindamorEdition() {
    Edition edition;
    edition.title = "Brindamor";
    edition.search.showBusyText = false;
    edition.search.suffix = collection::SearchSettings::Suffix::DateTypeRegion;
    edition.search.notice = collection::SearchSettings::Notice::DuringScanWhenLinesAbove;
    edition.search.limit = 100;
    edition.createStatus = []() -> TformStatus* { return new brindamor::TformStatus(); };
    edition.createMain = [](MainWindowContext&& context) -> TformMainBase* {
        return new brindamor::TformMain(std::move(context));
    };
    edition.createCopiar = []() -> TformCopiar* { return new brindamor::TformCopiar(); };
    return edition;
}

} // namespace app
