#include "platform/application.h"

#include "platform/cp1252.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

namespace {

std::string& titleStorage() {
    static std::string title;
    return title;
}

} // namespace

void TApplication::SetTitle(const std::string& title) { titleStorage() = title; }

const std::string& TApplication::Title() { return titleStorage(); }

QString TApplication::TitleText() { return FromCp1252(titleStorage()); }

void TApplication::ProcessMessages() {
    // Posted events first (a freshly shown window's layout and update requests), then whatever
    // the window system has queued, then the paints those produced. Nothing here waits.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
