// Fuzzes the collection logic: line splitting, search keys, the line list, the type-ahead lookup
// and a whole search over a small collection written from the input. A collection::Error is an
// acceptable outcome; a crash, a sanitizer report, any other exception or a broken invariant
// (checked below, reported through abort()) is a bug.
//
// The input is cut into parts with FuzzedDataProvider: the first part is the text for the
// splitting, key and list checks; then keys and a typed key for the lookup; then a collection
// (edition, list files, four twins) and a query.

#include "app/editions.h"
#include "collection/article_lists.h"
#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/history.h"
#include "collection/line_list.h"
#include "collection/search.h"
#include "collection/search_key.h"
#include "collection/view.h"
#include "fuzz/fuzz_check.h"
#include "tests/collection/collection_fixture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// ---- lines -----------------------------------------------------------------------------------

/// The splitting rule written out plainly, to compare the real one with.
std::vector<std::string_view> ReferenceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t k = 0;
    while (k < text.size() && text[k] != '\0') {
        std::size_t start = k;
        while (k < text.size() && text[k] != '\r' && text[k] != '\n' && text[k] != '\0') {
            ++k;
        }
        lines.push_back(text.substr(start, k - start));
        if (k < text.size() && text[k] == '\r') {
            ++k;
        }
        if (k < text.size() && text[k] == '\n') {
            ++k;
        }
    }
    return lines;
}

bool SameLines(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void CheckSplitLines(const std::string& text) {
    std::vector<std::string_view> lines = collection::SplitLines(text);
    FUZZ_CHECK(SameLines(lines, ReferenceLines(text)));
    const char* previousEnd = text.data();
    for (std::string_view line : lines) {
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        // Views into the text, in order, not overlapping.
        FUZZ_CHECK(line.data() >= previousEnd && line.data() + line.size() <= text.data() + text.size());
        previousEnd = line.data() + line.size();
    }
    // Joining with CR LF and splitting again gives the same lines.
    std::string joined = collection::ListText(lines);
    FUZZ_CHECK(SameLines(collection::SplitLines(joined), lines));
}

// ---- search keys -----------------------------------------------------------------------------

bool HasLowerAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

/// Letters the accent table maps to plain letters; a search key holds none of them.
bool IsAccentedLetter(unsigned char c) {
    return (c >= 0xC0 && c <= 0xC4) || (c >= 0xE0 && c <= 0xE4) || c == 0xC7 || c == 0xE7 || (c >= 0xC8 && c <= 0xCF) ||
           (c >= 0xE8 && c <= 0xEF) || c == 0xD1 || c == 0xF1 || (c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6) ||
           (c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC) || c == 0xFD || c == 0xFF || c == 0xDD || c == 0x9F;
}

void CheckKeys(const std::string& text) {
    std::string plain = collection::RemoveAcentos(text);
    std::string upper = collection::UpperCase1252(text);
    std::string key = collection::MakeSearchKey(text);
    FUZZ_CHECK(plain.size() == text.size() && upper.size() == text.size() && key.size() == text.size());
    FUZZ_CHECK(key == collection::UpperCase1252(plain));
    FUZZ_CHECK(!HasLowerAscii(upper) && !HasLowerAscii(key));
    FUZZ_CHECK(collection::MakeSearchKey(key) == key);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        FUZZ_CHECK(static_cast<unsigned char>(plain[i]) == collection::RemoveAcentosByte(c));
        FUZZ_CHECK(static_cast<unsigned char>(upper[i]) == collection::UpperCase1252Byte(c));
        FUZZ_CHECK(static_cast<unsigned char>(key[i]) == collection::SearchKeyByte(c));
        FUZZ_CHECK(!IsAccentedLetter(static_cast<unsigned char>(key[i])));
        bool isBreak = c == '\r' || c == '\n' || c == '\0';
        FUZZ_CHECK(isBreak == (key[i] == '\r' || key[i] == '\n' || key[i] == '\0'));
        FUZZ_CHECK(!isBreak || key[i] == text[i]);
    }
}

// ---- the line list ---------------------------------------------------------------------------

void ExpectIndexError(const collection::LineList& list, long long index) {
    try {
        (void)list.at(index);
    } catch (const collection::ListIndexError&) {
        return;
    }
    std::fprintf(stderr, "at(%lld) outside a list of %zu lines did not throw ListIndexError\n", index, list.size());
    std::abort();
}

void CheckLineList(const std::string& text) {
    std::vector<std::string_view> lines = ReferenceLines(text);
    collection::LineList list;
    list.Append("left over");
    list.Assign(text);
    FUZZ_CHECK(list.size() == lines.size());
    FUZZ_CHECK(list.empty() == lines.empty());
    std::size_t bytes = 0;
    collection::LineList appended;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(list[i] == lines[i]);
        FUZZ_CHECK(list.at(static_cast<long long>(i)) == lines[i]);
        appended.Append(lines[i]);
        bytes += lines[i].size();
    }
    FUZZ_CHECK(list.MemoryBytes() >= bytes);
    FUZZ_CHECK(collection::ListText(list) == collection::ListText(lines));
    FUZZ_CHECK(collection::ListText(appended) == collection::ListText(lines));
    ExpectIndexError(list, -1);
    ExpectIndexError(list, static_cast<long long>(list.size()));
    list.Clear();
    FUZZ_CHECK(list.empty());
    ExpectIndexError(list, 0);
}

// ---- the type-ahead lookup -------------------------------------------------------------------

const collection::KeyCollator& Collator() {
    static const collection::KeyCollator collator("");
    return collator;
}

void CheckFindKey(const std::string& keysText, const std::string& typed) {
    const collection::KeyCollator& collator = Collator();
    std::string keysKey = collection::MakeSearchKey(keysText);
    std::vector<std::string_view> lines = collection::SplitLines(keysKey);
    if (lines.size() > 64) {
        lines.resize(64);
    }
    std::string key = collection::UpperCase1252(typed);

    // Any order: the answer stays within 0..n.
    collection::LineList unsorted;
    for (std::string_view line : lines) {
        unsorted.Append(line);
    }
    FUZZ_CHECK(collection::FindKey(unsorted, key, collator) <= unsorted.size());

    // Ascending order: the answer is where the key belongs.
    std::stable_sort(lines.begin(), lines.end(),
                     [&collator](std::string_view a, std::string_view b) { return collator.Compare(a, b) < 0; });
    collection::LineList sorted;
    for (std::string_view line : lines) {
        sorted.Append(line);
    }
    std::size_t pos = collection::FindKey(sorted, key, collator);
    FUZZ_CHECK(pos <= sorted.size());
    FUZZ_CHECK(pos == sorted.size() || collator.Compare(sorted[pos], key) >= 0);
    FUZZ_CHECK(pos == 0 || collator.Compare(sorted[pos - 1], key) <= 0);
    bool present = std::any_of(lines.begin(), lines.end(),
                               [&](std::string_view line) { return collator.Compare(line, key) == 0; });
    FUZZ_CHECK(!present || collator.Compare(sorted[pos], key) == 0);
}

// ---- a whole search --------------------------------------------------------------------------

using collection::testing::FakeView;

// The only page paths whose twins exist; every other path line names a missing file inside the
// articles folder, so fuzzed paths never reach outside the temporary folder.
const char* const kPagePaths[] = {
    "0\\00\\00000000000000000000000000000000",
    "a\\3f\\a3f0123456789abcdef0123456789ab",
    "f\\e1\\fe1dcba9876543210fedcba987654321",
    "7\\7a\\77a77a77a77a77a77a77a77a77a77a77",
};
constexpr std::size_t kTwins = sizeof kPagePaths / sizeof kPagePaths[0];

/// The temporary collection folder, made once per process and reused for every input.
const collection::DataFolders& Folders() {
    static const collection::DataFolders folders = [] {
        // Memory-backed when the system has it: every input rewrites the files.
        std::string pattern =
            std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/fuzz-collection-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        static const std::string root = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        collection::DataFolders f{root + "/output/", root + "/output/dados/"};
        for (const char* path : kPagePaths) {
            std::filesystem::create_directories(
                std::filesystem::path(collection::ToFileSystemPath(f.pathDados + path)).parent_path());
        }
        return f;
    }();
    return folders;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

/// A page-path list: mostly paths with twins, now and then one without, or an empty line.
std::string MakePathList(FuzzedDataProvider& input) {
    std::string list;
    std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t i = 0; i < count; ++i) {
        auto pick = input.ConsumeIntegral<std::uint8_t>();
        if (pick % 16 == 14) {
            list += "0\\00\\missing";
        } else if (pick % 16 != 15) {
            list += kPagePaths[pick % kTwins];
        }
        list += (pick & 0x80) != 0 ? "\n" : "\r\n";
    }
    return list;
}

collection::SearchSettings SettingsFor(bool secondEdition, std::size_t limit) {
    collection::SearchSettings settings = secondEdition ? app::BrindamorSearch() : app::QuarveloSearch();
    settings.limit = limit;
    return settings;
}

void CheckSearch(FuzzedDataProvider& input) {
    const collection::DataFolders& folders = Folders();
    const bool secondEdition = input.ConsumeBool();
    const auto limit = input.ConsumeIntegralInRange<std::size_t>(0, 6);
    const auto missingFile = input.ConsumeIntegralInRange<int>(0, 15); // 0..4 leave out one list file

    const char* const listFiles[] = {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt", "lista_data.txt",
                                     "lista_regiao.txt"};
    std::string texts[5];
    texts[0] = input.ConsumeRandomLengthString(256);
    texts[1] = MakePathList(input);
    texts[2] = input.ConsumeRandomLengthString(128);
    texts[3] = input.ConsumeRandomLengthString(128);
    texts[4] = input.ConsumeRandomLengthString(128);
    for (int i = 0; i < 5; ++i) {
        std::string path = folders.pathOutput + listFiles[i];
        if (i == missingFile) {
            std::filesystem::remove(path);
        } else {
            WriteFile(path, texts[i]);
        }
    }
    for (const char* pagePath : kPagePaths) {
        WriteFile(collection::ToFileSystemPath(folders.pathDados + pagePath + ".txt"),
                  input.ConsumeRandomLengthString(512));
    }
    const std::string query = input.ConsumeRandomLengthString(64);

    collection::ArticleLists lists;
    try {
        if (secondEdition) {
            collection::IndexListTexts read = collection::ReadIndexListFiles(folders);
            try {
                collection::FillArticleLists(read, lists);
            } catch (const collection::ListIndexError&) {
                // More dates than names: the lists are filled all the same; search them.
            }
        } else {
            collection::LoadCollection(folders, lists);
        }
        FUZZ_CHECK(lists.listNomes.size() == lists.ArticleCount());
    } catch (const collection::Error&) {
        FUZZ_CHECK(lists.ArticleCount() == 0);
        return;
    }

    const collection::SearchSettings settings = SettingsFor(secondEdition, limit);
    FakeView view;
    view.ShowHtmlText("", folders.pathOutput + "principal.htm");
    collection::PageHistory history;
    try {
        collection::RunSearch(query, lists, folders, history, view, settings);
    } catch (const collection::Error&) {
        FUZZ_CHECK(history.listVolta().size() == 1);
        return;
    }
    const std::string resultPath = folders.pathOutput + "search.html";
    FUZZ_CHECK(view.DocumentFileName() == resultPath);
    FUZZ_CHECK(history.listVolta().size() == 1 && history.listVolta()[0] == folders.pathOutput + "principal.htm");
    std::string page = collection::ReadWholeFile(resultPath);
    FUZZ_CHECK(page.rfind("<head><title>Resultado da Busca</title>", 0) == 0);
    FUZZ_CHECK(page.size() >= 2 && page.compare(page.size() - 2, 2, "\r\n") == 0);
    FUZZ_CHECK(page == collection::BuildResultPage(query, lists, folders, settings));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(4096);
    CheckSplitLines(text);
    CheckKeys(text);
    CheckLineList(text);
    const std::string keysText = input.ConsumeRandomLengthString(1024);
    const std::string typed = input.ConsumeRandomLengthString(64);
    CheckFindKey(keysText, typed);
    CheckSearch(input);
    return 0;
}
