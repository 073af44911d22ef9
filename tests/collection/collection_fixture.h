#pragma once
// Test helpers for the collection library: a data folder written into a temporary directory
// (removed again by the destructor) and a fake HTML view that records what it is asked.
//
//   TempDataFolder dir;                       // <tmp>/collection-XXXXXX/
//   dir.WriteList("lista_nome.txt", "A\r\nB\r\n");
//   dir.WriteTwin("a\\01\\x", "text");        // <tmp>/.../output/dados/a/01/x.txt
//   LoadCollection(dir.Folders(), lists);

#include "collection/file_io.h"
#include "collection/folders.h"
#include "collection/view.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace collection::testing {

class TempDataFolder {
  public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "collection-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_root = pattern + "/";
    }
    ~TempDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /// The folder that holds the executable and "output/"; ends in "/".
    const std::string& Root() const { return m_root; }
    std::string ExecutablePath() const { return m_root + "reader"; }
    DataFolders Folders() const { return DataFoldersFor(ExecutablePath()); }
    std::string OutputPath(std::string_view name) const { return Folders().pathOutput + std::string(name); }
    std::string TwinPath(std::string_view pagePath) const {
        return Folders().pathDados + std::string(pagePath) + ".txt";
    }

    /// Writes `bytes` at `path` (stored backslashes allowed), creating the folders on the way.
    static void WriteBytes(const std::string& path, std::string_view bytes) {
        const std::filesystem::path target(ToFileSystemPath(path));
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(ToFileSystemPath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteList(std::string_view name, std::string_view bytes) const { WriteBytes(OutputPath(name), bytes); }
    void WriteTwin(std::string_view pagePath, std::string_view bytes) const { WriteBytes(TwinPath(pagePath), bytes); }
    void WritePage(std::string_view pagePath, std::string_view bytes) const {
        WriteBytes(Folders().pathDados + std::string(pagePath), bytes);
    }
    std::string ReadOutput(std::string_view name) const { return ReadBytes(OutputPath(name)); }
    void MakeOutputFolder() const { std::filesystem::create_directories(ToFileSystemPath(Folders().pathDados)); }

  private:
    std::string m_root;
};

/// Every line followed by CR LF, as the index list files are usually stored.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

/// One article of a test collection; the fields the edition does not use are ignored.
struct TestArticle {
    std::string name = {};
    std::string path = {};
    std::string twin = {};
    std::string category = {}; // first edition; also the second edition's type
    std::string date = {};
    std::string region = {};
    bool writeTwin = true;
};

/// Writes the index lists of the first edition (lista_nome, filemd5, lista_atuacao) and, with
/// `secondEdition`, also lista_data and lista_regiao, plus every article's text twin.
inline void WriteCollection(const TempDataFolder& dir, const std::vector<TestArticle>& articles,
                            bool secondEdition = false) {
    std::vector<std::string> names, paths, categories, dates, regions;
    for (const TestArticle& a : articles) {
        names.push_back(a.name);
        paths.push_back(a.path);
        categories.push_back(a.category);
        dates.push_back(a.date);
        regions.push_back(a.region);
        if (a.writeTwin) {
            dir.WriteTwin(a.path, a.twin);
        }
    }
    dir.MakeOutputFolder();
    dir.WriteList("lista_nome.txt", CrLfLines(names));
    dir.WriteList("filemd5.txt", CrLfLines(paths));
    dir.WriteList("lista_atuacao.txt", CrLfLines(categories));
    if (secondEdition) {
        dir.WriteList("lista_data.txt", CrLfLines(dates));
        dir.WriteList("lista_regiao.txt", CrLfLines(regions));
    }
}

/// A DocumentView that keeps the name of what it shows and logs every call:
/// "show:<html>|<reference>", "open:<path>". OpenDocumentFile throws like the real view when
/// the file is missing, and always when `failOpen` is set (the view is then left unchanged).
class FakeView : public DocumentView {
  public:
    std::string DocumentFileName() const override { return current; }
    void ShowHtmlText(const std::string& html, const std::string& referenceName) override {
        calls.push_back("show:" + html + "|" + referenceName);
        shownHtml = html;
        current = referenceName;
    }
    void OpenDocumentFile(const std::string& path) override {
        calls.push_back("open:" + path);
        if (failOpen || !FileExists(path)) {
            throw std::runtime_error("Can't locate file: " + path);
        }
        current = path;
    }

    std::string current;
    std::string shownHtml;
    std::vector<std::string> calls;
    bool failOpen = false;
};

/// A table row's text as a test name, so that a failing row names its case: letters and digits
/// stay, a blank becomes "_", CR, LF and NUL are spelt out, any other byte is its hex code.
///   RowName("a\r\nB c") == "aCRLFB_c",  RowName("S\xE3o") == "SxE3o",  RowName("") == "empty"
inline std::string RowName(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string name;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            name.push_back(c);
        } else if (b == ' ') {
            name.push_back('_');
        } else if (b == '\r') {
            name += "CR";
        } else if (b == '\n') {
            name += "LF";
        } else if (b == '\0') {
            name += "NUL";
        } else {
            name += {'x', kHex[b >> 4], kHex[b & 15]};
        }
    }
    return name.empty() ? "empty" : name;
}

} // namespace collection::testing
