#include "platform/application.h"

#include "platform/cp1252.h"
#include "platform/modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QPointer>
#include <QThread>
#include <QTranslator>
#include <QWindow>

namespace platform {

namespace {

std::string& titleStorage() {
    static std::string title;
    return title;
}

// A window shown a moment ago that the window system has not yet put on screen (on a real
// display the exposure comes back from the server a little later).
bool shownWindowAwaitsExposure() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        const QWindow* handle = window->windowHandle();
        if (window->isVisible() && !window->isMinimized() && handle != nullptr && !handle->isExposed()) {
            return true;
        }
    }
    return false;
}

void handlePendingEvents() {
    // Posted events first (a freshly shown window's layout and update requests), then whatever
    // the window system has queued, then the paints those produced.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

void TApplication::SetTitle(const std::string& title) {
    titleStorage() = title;
}

const std::string& TApplication::Title() {
    return titleStorage();
}

QString TApplication::TitleText() {
    return FromCp1252(titleStorage());
}

bool TApplication::InstallQtTranslations() {
    // Named in full, not looked up by the system locale: the program is in Portuguese under
    // every locale. One translator for the life of the process.
    static QPointer<QTranslator> translator;
    if (translator != nullptr) {
        return true;
    }
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

void TApplication::ProcessMessages() {
    handlePendingEvents();
    // A window just shown is painted only once it is exposed; wait for that a short, bounded
    // while, so that a window shown before a long task appears before the task starts.
    const QDeadlineTimer deadline(500);
    while (shownWindowAwaitsExposure() && !deadline.hasExpired()) {
        QThread::msleep(5);
        handlePendingEvents();
    }
}

void TApplication::ShowException(const std::exception& error, QWidget* owner) {
    Modal().MessageBox(owner, FromCp1252(DefaultErrorText(error.what())), TitleText(), MessageIcon::Error);
}

void TApplication::ShowUnknownException(QWidget* owner) {
    Modal().MessageBox(owner, QStringLiteral("Unknown exception."), TitleText(), MessageIcon::Error);
}

std::string DefaultErrorText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        message += '.';
    }
    return message;
}

} // namespace platform
