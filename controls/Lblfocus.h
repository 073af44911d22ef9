#pragma once
// TFocusLabel: a text label that tells its owner when the mouse pointer comes onto it and when it
// leaves it, with itself as Sender. The forms use it as a flat text button.

#include "platform/layout_widgets.h"

#include <QLabel>

#include <functional>

class TFocusLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TFocusLabel(QWidget* parent = nullptr);

    /// Sets the caption and, with AutoSize, sizes the label to it. (QLabel::setText is not
    /// virtual: set the caption through a TFocusLabel for the size to follow.)
    void setText(const QString& text);

    /// Sizes the label to its text, keeping its left and top, after every change of text or font
    /// (the kind's default); off for labels of a fixed size.
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return m_autoSize; }
    /// Font size in points; the pixel height is points x 96 / 72, rounded.
    void SetFontSize(int points);
    void SetFontColor(const QColor& colour);
    QColor FontColor() const;

    std::function<void(TFocusLabel* sender)> OnMouseEnter;
    std::function<void(TFocusLabel* sender)> OnMouseLeave;
    /// A left press released over the label. The second press of a double click raises only
    /// the double click, which no form handles: a double click gives one OnClick.
    std::function<void(TFocusLabel* sender)> OnClick;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fitToText();
    void notify(const std::function<void(TFocusLabel*)>& handler);
    bool m_autoSize = true;
    platform::ClickRule m_click;
};
