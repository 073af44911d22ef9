#include "forms/zore_status_brindamor.h"

#include <QFont>
#include <QLabel>

namespace brindamor {

namespace {

constexpr int kClientWidth = 319;
constexpr int kClientHeight = 38;

} // namespace

TformStatus::TformStatus(QWidget* parent) : ::TformStatus(parent) {
    setFixedSize(kClientWidth, kClientHeight);

    // The label covers the whole window in the bar colour; the window's own colour stays.
    lStatus->setGeometry(0, 0, kClientWidth, kClientHeight);
    QPalette lp = lStatus->palette();
    lp.setColor(QPalette::Window, QColor(148, 20, 22));
    lp.setColor(QPalette::WindowText, QColor(255, 255, 255));
    lStatus->setPalette(lp);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(13);
    labelFont.setBold(true);
    lStatus->setFont(labelFont);
}

} // namespace brindamor
