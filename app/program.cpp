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

namespace app {

namespace {

void Notify(const StartUpOptions& options, StartUpStep step, const StartedForms& forms) {
    if (options.observer) {
        options.observer(step, forms);
    }
}

QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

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
    QApplication application(argc, argv);
    platform::TApplication::InstallQtTranslations();
    StartUpOptions options;
    options.executablePath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    StartedForms forms = StartUp(edition, editionForms, options);
    const int result = application.exec();
    ShutDown(forms);
    return result;
}

} // namespace app
