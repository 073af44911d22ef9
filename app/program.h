#pragma once
// The program block: the start-up sequence and the message loop.
//
//   title -> status window shown and painted -> main window created (reads the lists, closes the
//   status window) -> copy dialog created hidden -> main window shown -> message loop -> the
//   main window destroyed (its destroy handler frees the status window).

#include "app/edition_forms.h"
#include "app/editions.h"

#include <QSize>

#include <functional>
#include <string>

class TformCopiar;
class TformMainBase;
class TformStatus;

namespace app {

/// The three forms, as the process-wide references hold them.
struct StartedForms {
    TformStatus* status = nullptr;
    TformMainBase* main = nullptr;
    TformCopiar* copiar = nullptr;
};

/// The points of the sequence an observer is told about, in their order.
enum class StartUpStep {
    StatusCreated, // the status window exists, hidden, captioned
    StatusPainted, // it is shown with the start-up message and its pending paint is done
    MainCreated,   // the main window's creation has completed (lists read, or failed)
    CopiarCreated, // the copy dialog exists, hidden
    MainShown,     // the main window is on screen; the message loop comes next
};

struct StartUpOptions {
    std::string executablePath;                                     // file-system bytes
    std::function<QSize()> screenSize;                              // empty: the primary screen
    std::function<void(StartUpStep, const StartedForms&)> observer; // may be empty
};

/// Runs the sequence up to the message loop, on an existing QApplication: sets the title,
/// shows the status window, creates the main window and the copy dialog, shows the main window.
StartedForms StartUp(const Edition& edition, const EditionForms& editionForms, const StartUpOptions& options);

/// Ends the run: releases the main window (which frees the status window) and the copy dialog.
void ShutDown(StartedForms& forms);

/// The full path of the running executable, in the file system's own bytes.
std::string ExecutableFilePath();

/// The whole program: the application object, StartUp, the message loop, ShutDown.
int RunProgram(int argc, char** argv, const Edition& edition, const EditionForms& editionForms);

} // namespace app
