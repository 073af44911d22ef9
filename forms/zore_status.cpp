/*
 * Builds the status window: a fixed-size window whose single centred label fills it, with colours
 * and fonts set in the constructor. FormCreate then replaces the placeholder caption with the
 * application title. showEvent centres the window on the primary screen each time it is shown.
 */
#include "forms/zore_status.h"

#include "platform/application.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TformStatus* formStatus = nullptr;

namespace {

constexpr int kClientWidth = 256;
constexpr int kClientHeight = 50;

} // namespace

TformStatus::TformStatus(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("formStatus"));
    setFixedSize(kClientWidth, kClientHeight);
    // Never keeps the program running: only the main window's closing ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(225, 206, 185));
    setPalette(p);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);

    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    // The label spans the whole client area, so it is the label's colour, not the window's, that
    // shows.
    lStatus->setGeometry(0, 0, kClientWidth, kClientHeight);
    lStatus->setAlignment(Qt::AlignCenter);
    lStatus->setAutoFillBackground(true);
    QPalette lp = lStatus->palette();
    lp.setColor(QPalette::Window, QColor(192, 192, 192));
    lp.setColor(QPalette::WindowText, QColor(0, 0, 0));
    lStatus->setPalette(lp);
    QFont labelFont(QStringLiteral("Times New Roman"));
    labelFont.setPixelSize(15);
    labelFont.setBold(true);
    lStatus->setFont(labelFont);
    lStatus->setText(QStringLiteral("lStatus"));

    FormCreate(this);
}

void TformStatus::FormCreate(QObject*) {
    setWindowTitle(platform::TApplication::TitleText());
}

void TformStatus::showEvent(QShowEvent* event) {
    // Centred on the screen whenever it is shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // For example, a 1920 x 1080 screen at 0,0 and the 256 x 50 window give the position 832,
        // 515.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}
