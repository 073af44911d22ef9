#include "collection/article_lists.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/search_key.h"

#include <array>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace collection {

namespace {

// Reads the file whole with one read of the size taken just before it (not the size it had
// when it was opened, before the other files were), and cuts the text to what the read
// delivered.
void ReadInto(detail::InputFile& file, TextBuffer& text) {
    text = TextBuffer::Uninitialised(file.TakeSize());
    text.Truncate(file.Read(text.data(), text.size()));
}

// Opens every file before reading any, then reads each whole in the same order. The files are
// closed when `open` goes out of scope, also when an open or a read throws; a file after the
// one that failed to open is never opened.
template <class Text, std::size_t N>
std::array<Text, N> ReadIndexFiles(const DataFolders& folders, const std::array<const char*, N>& names) {
    std::array<std::string, N> paths;
    for (std::size_t i = 0; i < N; ++i) {
        paths[i] = folders.pathOutput + names[i];
    }
    std::array<std::optional<detail::InputFile>, N> open;
    std::string fsPath;
    for (std::size_t i = 0; i < N; ++i) {
        fsPath.assign(paths[i]);
        MakeFileSystemPath(fsPath);
        open[i].emplace(fsPath.c_str(), paths[i]);
    }
    std::array<Text, N> texts;
    for (std::size_t i = 0; i < N; ++i) {
        ReadInto(*open[i], texts[i]);
    }
    return texts;
}

/// Runs `task` on a thread of its own (here, when the system gives no thread); Wait returns
/// once it is done, and throws what it threw.
template <class Task> class Beside {
  public:
    explicit Beside(Task task) : m_task(std::move(task)) {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            Run();
        }
    }
    ~Beside() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

    void Wait() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_error) {
            std::rethrow_exception(std::exchange(m_error, nullptr));
        }
    }

  private:
    void Run() noexcept {
        try {
            m_task();
        } catch (...) {
            m_error = std::current_exception();
        }
    }

    Task m_task;
    std::exception_ptr m_error;
    std::thread m_thread;
};

/// The search keys of the names, made in a copy of their text.
LineList KeysOf(std::string_view names) {
    TextBuffer text = TextBuffer::CopyOf(names);
    MakeSearchKeyInPlace(text.data(), text.size());
    LineList keys;
    keys.Assign(std::move(text));
    return keys;
}

} // namespace

void LoadCollection(const DataFolders& folders, ArticleLists& lists) {
    // The files are read straight into the lists' own buffers: nothing is filled twice.
    auto texts = ReadIndexFiles<TextBuffer, 3>(folders, {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt"});
    // The four lists are made at once, each on a thread of its own but the grid's lines: the
    // keys from a copy of the names text, which the grid's lines read meanwhile. They take
    // their places in the order of the plain way, up to the first that failed, whose failure
    // then goes on.
    LineList keys;
    LineList paths;
    LineList categories;
    Beside makeKeys([&] { keys = KeysOf(texts[0].view()); });
    Beside makePaths([&] { paths.Assign(std::move(texts[1])); });
    Beside makeCategories([&] { categories.Assign(std::move(texts[2])); });
    LineList names;
    names.AssignWithBlank(texts[0].view()); // a failure goes on once the threads are done
    lists.listNomes = std::move(names);
    makeKeys.Wait();
    lists.listNomesBusca = std::move(keys);
    makePaths.Wait();
    lists.listArquivos = std::move(paths);
    makeCategories.Wait();
    lists.listAtuacao = std::move(categories);
}

IndexListTexts ReadIndexListFiles(const DataFolders& folders) {
    auto texts = ReadIndexFiles<TextBuffer, 5>(
        folders, {"lista_nome.txt", "lista_data.txt", "filemd5.txt", "lista_atuacao.txt", "lista_regiao.txt"});
    IndexListTexts result;
    result.names = std::move(texts[0]);
    result.dates = std::move(texts[1]);
    result.paths = std::move(texts[2]);
    result.types = std::move(texts[3]);
    result.regions = std::move(texts[4]);
    return result;
}

void FillArticleLists(IndexListTexts&& texts, ArticleLists& lists) {
    // The lists are made at once, each on a thread of its own but the chronology and what it is
    // made of (the names as stored and the dates); the keys from a copy of the names text. They
    // take their places in the plain way's order, as for the first edition.
    LineList keys;
    LineList paths;
    LineList types;
    LineList regions;
    Beside makeKeys([&] { keys = KeysOf(texts.names.view()); });
    Beside makePaths([&] { paths.Assign(std::move(texts.paths)); });
    Beside makeTypes([&] { types.Assign(std::move(texts.types)); });
    Beside makeRegions([&] { regions.Assign(std::move(texts.regions)); });
    LineList names;
    names.Assign(texts.names.view());
    LineList dateList;
    dateList.Assign(std::move(texts.dates));

    // Chronology lines " " + date + " " + name, as far as there are dates; names beyond the
    // last date stay as stored.
    const std::size_t dates = dateList.size();
    const std::size_t count = names.size();
    const std::size_t withDate = dates < count ? dates : count;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bytes += names[i].size();
    }
    for (std::size_t i = 0; i < withDate; ++i) {
        bytes += dateList[i].size() + 2;
    }
    LineList grid;
    grid.Reserve(count, bytes);
    std::string line;
    for (std::size_t i = 0; i < withDate; ++i) {
        line.clear();
        line.push_back(' ');
        line.append(dateList[i]);
        line.push_back(' ');
        line.append(names[i]);
        grid.Append(line);
    }
    for (std::size_t i = withDate; i < count; ++i) {
        grid.Append(names[i]);
    }

    makeKeys.Wait();
    texts.names.Release(); // read by the names and the keys, and needed no more
    lists.listNomesBusca = std::move(keys);
    makePaths.Wait();
    lists.listArquivos = std::move(paths);
    makeTypes.Wait();
    lists.listAtuacao = std::move(types);
    makeRegions.Wait();
    lists.listRegiao = std::move(regions);
    lists.listData = std::move(dateList);
    lists.listNomes = std::move(grid);
    if (dates > count) {
        // More dates than names: the chronology reaches past the last name.
        throw ListIndexError(static_cast<long long>(count));
    }
}

void FillArticleLists(const IndexListTexts& texts, ArticleLists& lists) {
    IndexListTexts copy{TextBuffer::CopyOf(texts.names.view()), TextBuffer::CopyOf(texts.dates.view()),
                        TextBuffer::CopyOf(texts.paths.view()), TextBuffer::CopyOf(texts.types.view()),
                        TextBuffer::CopyOf(texts.regions.view())};
    FillArticleLists(std::move(copy), lists);
}

} // namespace collection
