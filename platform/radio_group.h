#pragma once
// TRadioGroup: a captioned frame of radio buttons, one per item, in one column; the choice is
// ItemIndex (-1 for none). Tab reaches the checked button; the arrow keys move the choice
// within the group.
//
//   group.SetItems({"Para a área de transferência", "Para um arquivo"});
//   group.SetItemIndex(0);   // the first button checked
//   group.ItemIndex() == 0

#include <QColor>
#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace platform {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    /// Replaces the items; the choice becomes -1.
    void SetItems(const QStringList& items);
    QStringList Items() const;
    /// Checks item `index`; an index outside the items leaves no item checked.
    void SetItemIndex(int index);
    int ItemIndex() const;

    /// The frame's colour, behind the caption and the buttons.
    void SetColor(const QColor& colour);
    QColor Color() const;
    /// The font and its colour, for the caption and every item.
    void SetFontColor(const QColor& colour);
    QColor FontColor() const;

    /// The item buttons, in item order (for tests and layout).
    const std::vector<QRadioButton*>& Buttons() const { return m_buttons; }

  private:
    QButtonGroup* m_group = nullptr;
    std::vector<QRadioButton*> m_buttons;
};

} // namespace platform
