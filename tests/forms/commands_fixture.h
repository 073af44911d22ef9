#pragma once
// A main window over a small collection in a temporary folder, with the message boxes and the
// desktop hand-off replaced, for the command tests.

#include "app/editions.h"
#include "collection/folders.h"
#include "collection/search.h"
#include "forms/form_main.h"
#include "platform/application.h"
#include "platform/layout_widgets.h"
#include "platform/modal.h"
#include "platform/shell.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace commands_test {

/// Answers every modal window at once and remembers the message boxes.
class FakeModal : public platform::ModalHost {
  public:
    struct Box {
        QWidget* owner = nullptr;
        QString text;
        QString caption;
        platform::MessageIcon icon = platform::MessageIcon::Information;
    };
    std::vector<Box> boxes;

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, platform::MessageIcon icon) override {
        boxes.push_back(Box{owner, text, caption, icon});
    }
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest&) override { return false; }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest&) override { return false; }
};

/// One article of the collection; its page and text twin are written unless switched off.
struct Article {
    std::string name;
    std::string text = "TEXTO";
    bool page = true;
    bool twin = true;
    int paragraphs = 1; // a long page scrolls
};

/// A stored page path in the collection's form: one hex digit, two hex digits, 32 hex digits.
inline std::string PagePath(std::size_t index) {
    char digest[33];
    std::snprintf(digest, sizeof digest, "%032zx", index + 0xabc0);
    return std::string("3\\") + "1f\\" + digest;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(collection::ToFileSystemPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void MakeFolder(const std::string& path) {
    std::filesystem::create_directories(collection::ToFileSystemPath(path));
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class CommandsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            static int argc = 1;
            static char name[] = "form_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv); // lives until the process ends
        }
    }

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString() + "/";
        m_folders = collection::DataFoldersFor(m_root + "quarvelo");
        platform::TApplication::SetTitle("Quarvelo");
        platform::SetModalHost(&modal);
        platform::SetShellOpenHandler([this](const std::string& link) {
            shellLinks.push_back(link);
            return shellAnswer;
        });
    }

    void TearDown() override {
        window.reset();
        platform::SetShellOpenHandler({});
        platform::SetModalHost(nullptr);
    }

    /// Writes the collection (names, page paths, empty categories, pages, twins, home page) and
    /// creates the window over it. `paths` replaces the page-path list when given.
    void Open(const std::vector<Article>& articles, bool homePage = true,
              const std::vector<std::string>* paths = nullptr) {
        MakeFolder(m_folders.pathDados);
        std::vector<std::string> names;
        std::vector<std::string> pagePaths;
        std::vector<std::string> categories;
        for (std::size_t i = 0; i < articles.size(); ++i) {
            names.push_back(articles[i].name);
            pagePaths.push_back(PagePath(i));
            categories.emplace_back();
        }
        if (paths != nullptr) {
            pagePaths = *paths;
        }
        WriteFile(m_folders.pathOutput + "lista_nome.txt", JoinLines(names));
        WriteFile(m_folders.pathOutput + "filemd5.txt", JoinLines(pagePaths));
        WriteFile(m_folders.pathOutput + "lista_atuacao.txt", JoinLines(categories));
        for (std::size_t i = 0; i < articles.size() && i < pagePaths.size(); ++i) {
            if (pagePaths[i].empty()) {
                continue;
            }
            const std::string page = m_folders.pathDados + pagePaths[i];
            MakeFolder(page.substr(0, page.find_last_of("\\/") + 1));
            if (articles[i].page) {
                std::string body;
                for (int p = 0; p < articles[i].paragraphs; ++p) {
                    body += "<p>" + articles[i].name + " " + std::to_string(p) + "</p>\r\n";
                }
                WriteFile(page, "<html><body>" + body + "</body></html>\r\n");
            }
            if (articles[i].twin) {
                WriteFile(page + ".txt", articles[i].text + "\r\n");
            }
        }
        if (homePage) {
            WriteFile(Home(), "<html><body><p>In\xED"
                              "cio</p></body></html>\r\n");
        }
        MainWindowContext context;
        context.executablePath = m_root + "quarvelo";
        context.screenSize = [] { return QSize(1024, 768); };
        context.status = nullptr;
        context.search = app::QuarveloSearch();
        window = std::make_unique<TformMain>(std::move(context));
    }

    /// Shows the window, shows the search panel and makes the window active, so that focus
    /// behaves as on a desktop.
    void ShowWithPanel() {
        window->show();
        window->BitBtn3Click(window->BitBtn3);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }

    std::string Home() const { return m_folders.pathOutput + "principal.htm"; }
    std::string Page(std::size_t index) const { return m_folders.pathDados + PagePath(index); }
    const collection::DataFolders& Folders() const { return m_folders; }

    FakeModal modal;
    std::vector<std::string> shellLinks;
    bool shellAnswer = true;
    std::unique_ptr<TformMain> window;

  private:
    QTemporaryDir m_dir;
    std::string m_root;
    collection::DataFolders m_folders;
};

} // namespace commands_test
