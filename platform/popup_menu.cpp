/*
 * Keeps a Qt popup menu's items as records with a caption, a shortcut value, an enabled flag and a
 * click handler, each paired by index with a QAction. AddItem creates both and resyncs. Popup runs
 * OnPopup first, then copies every caption, shortcut text and enabled flag onto the actions, so
 * changes the handler makes show at once. BindShortCuts gives letter and digit shortcuts
 * widget-scoped keys that call the same handler.
 */
#include "platform/popup_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace platform {

// The low byte is the key's character; 0x4000 adds Ctrl, 0x2000 Shift and 0x8000 Alt, in that
// order: 0x4000 | 'C' gives "Ctrl+C". A zero key gives no text.
QString ShortCutText(int shortCut) {
    const int key = shortCut & 0xFF;
    if (key == 0) {
        return {};
    }
    QString text;
    if (shortCut & 0x4000) {
        text += QStringLiteral("Ctrl+");
    }
    if (shortCut & 0x2000) {
        text += QStringLiteral("Shift+");
    }
    if (shortCut & 0x8000) {
        text += QStringLiteral("Alt+");
    }
    return text + QChar(key);
}

namespace {

/// The keys of a shortcut value: a letter or digit with Ctrl, Shift and Alt, as the menu shows
/// them; none for other keys.
QKeySequence KeysOf(int shortCut) {
    const int key = shortCut & 0xFF;
    // Other keys still show their text in the menu but get no key binding.
    if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
        return {};
    }
    return QKeySequence::fromString(ShortCutText(shortCut), QKeySequence::PortableText);
}

} // namespace

TPopupMenu::TPopupMenu(QWidget* owner) : QObject(owner), m_menu(std::make_unique<QMenu>(owner)) {
    m_menu->setObjectName(QStringLiteral("TPopupMenu"));
}

TPopupMenu::~TPopupMenu() = default;

TMenuItem* TPopupMenu::AddItem(const QString& name, const QString& caption, int shortCut) {
    auto item = std::make_unique<TMenuItem>();
    item->Name = name;
    item->Caption = caption;
    item->ShortCut = shortCut;
    TMenuItem* raw = item.get();
    m_items.push_back(std::move(item));

    // The text stays empty until SyncActions sets it. m_actions must stay index-aligned with
    // m_items.
    QAction* action = m_menu->addAction(QString());
    action->setObjectName(name);
    // Raised plainly: the form's binding guards the handler.
    connect(action, &QAction::triggered, this, [raw] {
        if (raw->OnClick) {
            raw->OnClick(raw);
        }
    });
    m_actions.push_back(action);
    SyncActions();
    return raw;
}

void TPopupMenu::SyncActions() {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TMenuItem& item = *m_items[i];
        QAction* action = m_actions[i];
        // The text after a tab is drawn in the menu's shortcut column, without binding the key.
        const QString shortcut = ShortCutText(item.ShortCut);
        action->setText(shortcut.isEmpty() ? item.Caption : item.Caption + QLatin1Char('\t') + shortcut);
        action->setEnabled(item.Enabled);
    }
}

void TPopupMenu::BindShortCuts(QWidget* control) {
    for (const auto& item : m_items) {
        const QKeySequence keys = KeysOf(item->ShortCut);
        if (keys.isEmpty()) {
            continue;
        }
        // Each call makes new shortcuts, owned by `control` and active only while it has focus.
        auto* shortcut = new QShortcut(keys, control);
        shortcut->setContext(Qt::WidgetShortcut);
        TMenuItem* raw = item.get();
        connect(shortcut, &QShortcut::activated, this, [raw] {
            if (raw->OnClick) {
                raw->OnClick(raw);
            }
        });
    }
}

void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) {
        OnPopup(this);
    }
    SyncActions();
    m_menu->popup(QPoint(x, y));
}

} // namespace platform
