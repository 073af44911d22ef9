/*
 * Keeps the item buttons twice: in m_buttons, in item order, and in an exclusive QButtonGroup
 * whose id for each button is its position, so the group's checked id is the item index. SetItems
 * rebuilds both from scratch, and both colour setters go through the widget palette.
 */
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);
    // Without filling its background the frame would not paint the Window colour that SetColor
    // sets.
    setAutoFillBackground(true);
}

void TRadioGroup::SetItems(const QStringList& items) {
    // Each old button leaves the group before it is deleted, so the group keeps no pointer to it.
    for (QRadioButton* button : m_buttons) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        // The id is the button's position, e.g. the third item gets id 2, which ItemIndex returns.
        m_group->addButton(button, static_cast<int>(m_buttons.size()));
        layout()->addWidget(button);
        m_buttons.push_back(button);
    }
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : m_buttons) {
        items.append(button->text());
    }
    return items;
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(m_buttons.size())) {
        m_buttons[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for a moment to clear it.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons) {
        button->setChecked(false);
    }
    m_group->setExclusive(true);
}

int TRadioGroup::ItemIndex() const {
    // QButtonGroup gives -1 when no button is checked, e.g. right after SetItems.
    return m_group->checkedId();
}

void TRadioGroup::SetColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

QColor TRadioGroup::Color() const {
    return palette().color(QPalette::Window);
}

void TRadioGroup::SetFontColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    setPalette(p);
}

QColor TRadioGroup::FontColor() const {
    return palette().color(QPalette::WindowText);
}

} // namespace platform
