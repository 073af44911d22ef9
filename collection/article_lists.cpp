#include "collection/article_lists.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/search_key.h"

#include <array>
#include <optional>

namespace collection {

namespace {

// Reads the file whole with one read of the size taken just before it (not the size it had
// when it was opened, before the other files were), and cuts the text to what the read
// delivered.
void ReadInto(detail::InputFile& file, std::string& text) {
    text.resize(file.TakeSize());
    text.resize(file.Read(text.data(), text.size()));
}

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
        detail::AssignFileSystemPath(fsPath, paths[i]);
        open[i].emplace(fsPath.c_str(), paths[i]);
    }
    std::array<Text, N> texts;
    for (std::size_t i = 0; i < N; ++i) {
        ReadInto(*open[i], texts[i]);
    }
    return texts;
}

} // namespace

void LoadCollection(const DataFolders& folders, ArticleLists& lists) {
    // The files are read straight into the lists' own buffers: nothing is filled twice.
    auto texts = ReadIndexFiles<TextBuffer, 3>(folders, {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt"});
    lists.listNomes.AssignWithBlank(texts[0].view());
    // The names text is no longer needed as stored: it becomes the keys where it lies.
    MakeSearchKeyInPlace(texts[0].data(), texts[0].size());
    lists.listNomesBusca.Assign(std::move(texts[0]));
    lists.listArquivos.Assign(std::move(texts[1]));
    lists.listAtuacao.Assign(std::move(texts[2]));
}

IndexListTexts ReadIndexListFiles(const DataFolders& folders) {
    auto texts = ReadIndexFiles<std::string, 5>(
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
    LineList names;
    names.Assign(std::string_view(texts.names));
    MakeSearchKeyInPlace(texts.names);
    lists.listNomesBusca.Assign(std::string_view(texts.names));
    lists.listArquivos.Assign(std::string_view(texts.paths));
    lists.listAtuacao.Assign(std::string_view(texts.types));
    lists.listRegiao.Assign(std::string_view(texts.regions));
    lists.listData.Assign(std::string_view(texts.dates));

    // Chronology lines " " + date + " " + name, as far as there are dates; names beyond the
    // last date stay as stored.
    const std::size_t dates = lists.listData.size();
    const std::size_t count = names.size();
    const std::size_t withDate = dates < count ? dates : count;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bytes += names[i].size();
    }
    for (std::size_t i = 0; i < withDate; ++i) {
        bytes += lists.listData[i].size() + 2;
    }
    LineList grid;
    grid.Reserve(count, bytes);
    std::string line;
    for (std::size_t i = 0; i < withDate; ++i) {
        line.clear();
        line.push_back(' ');
        line.append(lists.listData[i]);
        line.push_back(' ');
        line.append(names[i]);
        grid.Append(line);
    }
    for (std::size_t i = withDate; i < count; ++i) {
        grid.Append(names[i]);
    }
    lists.listNomes = std::move(grid);
    if (dates > count) {
        // More dates than names: the chronology reaches past the last name.
        throw ListIndexError(static_cast<long long>(count));
    }
}

void FillArticleLists(const IndexListTexts& texts, ArticleLists& lists) {
    IndexListTexts copy = texts;
    FillArticleLists(std::move(copy), lists);
}

} // namespace collection
