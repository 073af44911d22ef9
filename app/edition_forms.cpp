#include "app/edition_forms.h"

#include "forms/form_main.h"
#include "forms/form_main_brindamor.h"
#include "forms/zore_copiar.h"
#include "forms/zore_copiar_brindamor.h"
#include "forms/zore_status.h"
#include "forms/zore_status_brindamor.h"

#include <utility>

namespace app {

EditionForms QuarveloForms() {
    EditionForms forms;
    forms.createStatus = []() -> TformStatus* { return new TformStatus(); };
    forms.createMain = [](MainWindowContext&& context) -> TformMainBase* { return new TformMain(std::move(context)); };
    forms.createCopiar = []() -> TformCopiar* { return new TformCopiar(); };
    return forms;
}

EditionForms BrindamorForms() {
    EditionForms forms;
    forms.createStatus = []() -> TformStatus* { return new brindamor::TformStatus(); };
    forms.createMain = [](MainWindowContext&& context) -> TformMainBase* {
        return new brindamor::TformMain(std::move(context));
    };
    forms.createCopiar = []() -> TformCopiar* { return new brindamor::TformCopiar(); };
    return forms;
}

} // namespace app
