/*
 * A test ModalHost that installs itself as the platform host for its lifetime and records each
 * MessageBox call as a ShownMessage. It answers save and print dialogs at once with false, as if
 * cancelled. Copying is deleted so two objects cannot both clear the one registration.
 */
#pragma once
// A modal host that answers at once and records what it was asked.

#include "platform/modal.h"

#include <vector>

struct ShownMessage {
    QWidget* owner;
    QString text;
    QString caption;
    platform::MessageIcon icon;
};

class FakeModalHost : public platform::ModalHost {
  public:
    FakeModalHost() { platform::SetModalHost(this); }
    // Clears the host on destruction so no later box reaches a destroyed object.
    ~FakeModalHost() override { platform::SetModalHost(nullptr); }
    FakeModalHost(const FakeModalHost&) = delete;
    FakeModalHost& operator=(const FakeModalHost&) = delete;

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, platform::MessageIcon icon) override {
        messages.push_back({owner, text, caption, icon});
    }
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest&) override { return false; }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest&) override { return false; }

    std::vector<ShownMessage> messages;
};
