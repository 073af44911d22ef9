#pragma once
// TPopupMenu: a pop-up menu opened at a screen point. OnPopup runs just before it shows, so its
// handler can enable or disable items; an item's OnClick runs when the user chooses it. A
// shortcut is shown beside its caption; its keys run the item only in a control the menu's keys
// are bound to.
//
//   auto* copy = menu.AddItem("Copiar1", "Copiar", 16451);   // shows "Copiar   Ctrl+C"
//   menu.BindShortCuts(view);                                // Ctrl+C in the view runs its OnClick
//   menu.Popup(x, y);                                        // OnPopup, then the menu at (x, y)

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace platform {

class TMenuItem {
  public:
    QString Name;
    QString Caption;
    int ShortCut = 0; // the class library's value: 0x4000 for Ctrl, plus the key code
    bool Enabled = true;
    std::function<void(TMenuItem* sender)> OnClick;
};

/// "Ctrl+C" for 16451 (0x4000 + 'C'); "" for 0.
QString ShortCutText(int shortCut);

class TPopupMenu : public QObject {
    Q_OBJECT
  public:
    explicit TPopupMenu(QWidget* owner);
    ~TPopupMenu() override;

    /// Appends an item; the menu owns it.
    TMenuItem* AddItem(const QString& name, const QString& caption, int shortCut = 0);
    TMenuItem* Item(int index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }
    int Count() const { return static_cast<int>(m_items.size()); }

    /// Runs OnPopup, then shows the menu with its top-left corner at the screen point (x, y)
    /// and returns at once; a chosen item raises its OnClick later, from the event loop.
    void Popup(int x, int y);

    /// While `control` has the keyboard focus, the shortcut of each item added so far raises the
    /// item's OnClick, as choosing it does; the menu does not open, and the item's enabled state,
    /// set only as the menu opens, is not asked.
    void BindShortCuts(QWidget* control);

    /// The menu on screen (for tests: its actions mirror the items as last shown).
    QMenu* Menu() const { return m_menu.get(); }

    std::function<void(TPopupMenu* sender)> OnPopup;

  private:
    void SyncActions();

    std::unique_ptr<QMenu> m_menu;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
    std::vector<QAction*> m_actions;
};

} // namespace platform
