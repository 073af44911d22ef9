// The second edition's executable.

#include "app/edition_forms.h"
#include "app/editions.h"
#include "app/program.h"

// Shared program run with the second edition's values and forms; returns its exit status.
int main(int argc, char** argv) {
    return app::RunProgram(argc, argv, app::BrindamorEdition(), app::BrindamorForms());
}
