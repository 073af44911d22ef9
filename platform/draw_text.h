#pragma once
// Text drawing as the grid rows need it: from the rectangle's top-left corner, clipped to it,
// tabs not expanded, "&" a mnemonic prefix ("&x" draws x underlined, "&&" draws one "&").
//
//   MnemonicRuns(u"A&B&&C") -> {"A", "B" underlined, "&C"}

#include <QPainter>
#include <QRect>
#include <QString>

#include <vector>

namespace platform {

struct TextRun {
    QString text;
    bool underlined = false;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> MnemonicRuns(const QString& text);

/// Draws `text` into `rect` with the painter's font and pen.
void DrawMnemonicText(QPainter& painter, const QRect& rect, const QString& text);

} // namespace platform
