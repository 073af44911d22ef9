#pragma once
// What the form tests share: a small collection in a temporary folder beside a fake executable
// path, and a modal host that answers every box at once and remembers it.
//
//   <tmp>/quarvelo                 the executable path handed to the main window (no file)
//   <tmp>/output/lista_nome.txt    "Abacate", "Banana", "Caju"
//   <tmp>/output/filemd5.txt       their page paths (stored with backslashes)
//   <tmp>/output/lista_atuacao.txt their categories
//   <tmp>/output/principal.htm     the home page
//   <tmp>/output/dados/...         each page beside its ".txt" twin

#include "platform/modal.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formtest {

struct ShownMessage {
    QString text;
    QString caption;
    platform::MessageIcon icon;
};

/// Answers message boxes at once (and records them); cancels the save and print dialogs (and
/// records what the print dialog was asked); closes a modal form as soon as it is shown.
class FakeModalHost : public platform::ModalHost {
  public:
    void MessageBox(QWidget*, const QString& text, const QString& caption, platform::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest&) override { return false; }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest& request) override {
        printRequests.push_back(request);
        return false;
    }
    int ShowModal(QDialog& form) override {
        shownModal.push_back(&form);
        return 0;
    }

    std::vector<ShownMessage> messages;
    std::vector<platform::PrintDialogRequest> printRequests;
    std::vector<QDialog*> shownModal;
};

/// The sample collection in a temporary folder, with the fake modal host installed.
class CollectionFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` to <tmp>/output/<name>, creating folders as needed.
    void WriteOutputFile(const std::string& name, const std::string& bytes);
    void RemoveOutputFile(const std::string& name);

    std::string executablePath() const { return root() + "quarvelo"; }
    std::string outputPath() const { return root() + "output/"; }
    /// The page file of article `i` (0 to 2), as the page list stores it.
    std::string articlePath(int i) const;

    FakeModalHost modal;

  private:
    std::string root() const;
    QTemporaryDir m_dir;
};

} // namespace formtest
