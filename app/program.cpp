#include "app/program.h"

#include "forms/form_main_base.h"
#include "forms/zore_copiar.h"
#include "forms/zore_status.h"
#include "platform/application.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <csignal>
#include <unistd.h>

namespace app {

namespace {

void Notify(const StartUpOptions& options, StartUpStep step, const StartedForms& forms) {
    if (options.observer) {
        options.observer(step, forms);
    }
}

// A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which by default ends the
// process. Caught, the write fails with EFBIG and is reported like any other failed write. A
// handler rather than SIG_IGN: programs started from here get the default back.
void CatchFileSizeLimit() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

std::string ExecutableFilePath() {
    // The link's bytes as the file system holds them: Qt's own path is text, and a folder name
    // that is not UTF-8 (a Latin-1 "Enciclop\xE9dia") would not survive the way there and back.
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

StartedForms StartUp(const Edition& edition, const EditionForms& editionForms, const StartUpOptions& options) {
    StartedForms forms;
    platform::TApplication::SetTitle(edition.title);

    // Made by its constructor, never as the main window; the main window frees it.
    formStatus = editionForms.createStatus();
    forms.status = formStatus;
    Notify(options, StartUpStep::StatusCreated, forms);

    formStatus->lStatus->setText(QStringLiteral("Aguarde. Iniciando base de dados..."));
    formStatus->show();
    formStatus->raise();
    // The one pass of pending messages before the loop: the status window is painted before
    // the main window's creation starts reading the lists.
    platform::TApplication::ProcessMessages();
    Notify(options, StartUpStep::StatusPainted, forms);

    MainWindowContext context;
    context.executablePath = options.executablePath;
    context.screenSize = options.screenSize ? options.screenSize : std::function<QSize()>(PrimaryScreenSize);
    context.status = formStatus;
    context.search = edition.search;
    forms.main = editionForms.createMain(std::move(context));
    Notify(options, StartUpStep::MainCreated, forms);

    formCopiar = editionForms.createCopiar();
    forms.copiar = formCopiar;
    Notify(options, StartUpStep::CopiarCreated, forms);

    forms.main->show();
    Notify(options, StartUpStep::MainShown, forms);
    return forms;
}

void ShutDown(StartedForms& forms) {
    delete forms.main; // its destroy handler frees the status window
    forms.main = nullptr;
    forms.status = nullptr;
    delete forms.copiar;
    forms.copiar = nullptr;
    formCopiar = nullptr;
}

int RunProgram(int argc, char** argv, const Edition& edition, const EditionForms& editionForms) {
    CatchFileSizeLimit();
    QApplication application(argc, argv);
    platform::TApplication::InstallQtTranslations();
    StartUpOptions options;
    options.executablePath = ExecutableFilePath();
    StartedForms forms = StartUp(edition, editionForms, options);
    const int result = application.exec();
    ShutDown(forms);
    return result;
}

} // namespace app
