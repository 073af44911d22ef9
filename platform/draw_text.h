#pragma once
// Text drawing as the grid rows need it: from the rectangle's top-left corner, clipped to it,
// tabs not expanded, "&" a mnemonic prefix ("&x" draws x underlined, "&&" draws one "&").
//
//   MnemonicRuns(u"A&B&&C") -> {"A", "B" underlined, "&C"}

#include <QPainter>
#include <QRect>
#include <QString>

#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    QString text;
    bool underlined = false;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> MnemonicRuns(const QString& text);

/// How much of a text a cell `width` pixels wide can show, at most: every character the grid's
/// fonts draw is at least half a pixel wide, and a mnemonic takes two characters for one.
/// Drawing never measures or lays out more than this, so a name of megabytes draws as fast as a
/// short one.   ShownLength(169) == 4 * 169 + 34
qsizetype ShownLength(int width);

/// Draws `text` into `rect` with the painter's font and pen (only its first ShownLength
/// characters, the most that can show).
void DrawMnemonicText(QPainter& painter, const QRect& rect, const QString& text);
/// The same for Windows-1252 bytes, of which only what can show is converted.
void DrawMnemonicText1252(QPainter& painter, const QRect& rect, std::string_view bytes);

} // namespace platform
