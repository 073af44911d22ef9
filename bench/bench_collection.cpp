// Benchmarks of the collection logic against floors measured in the same run:
//   LoadCollection (1,000,000 articles)  vs reading the three index files whole, nothing else;
//   ReadIndexListFiles + FillArticleLists (second edition, 1,000,000 articles) vs reading its five;
//   RunSearch (100,000 and 1,000,000)    vs one thread opening, reading and memmem-searching every
//                                        twin in list order, and beside `rg -F -l` on all cores
//                                        over the same twins (when rg is installed);
//   FindKey (1,000,000 keys)             against a fixed per-call budget.
// Subject and floor alternate iteration by iteration so that both see the same page cache. The
// cold search variants drop the page cache before each timed step (only as root; skipped and
// said so otherwise).
// Large blocks always come fresh from the system (as at a program's start-up), not from memory
// an earlier iteration already touched: first-touch page faults are part of what a load costs.
// A summary table with the ratios and PASS/FAIL follows the usual benchmark output.

#include "app/editions.h"
#include "bench/bench_timing.h"
#include "bench/collection_generator.h"
#include "collection/article_lists.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/history.h"
#include "collection/search.h"
#include "collection/view.h"
#include "tests/collection/collection_fixture.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using bench::Clock;
using bench::Median;
using bench::Since;
using bench::Timed;

constexpr std::size_t kLoadArticles = 1'000'000;
constexpr std::size_t kSearchArticles = 100'000;
constexpr std::size_t kLargeSearchArticles = 1'000'000;
constexpr double kLoadTarget = 2.0;
constexpr double kMemoryTarget = 1.0;
constexpr double kSearchTarget = 0.15;
constexpr double kRgTarget = 1.0;
constexpr double kFindKeyTargetMicros = 10.0;

/// Runs the steps in order, and in the reverse order on every other call, so that no step
/// always runs on a page cache the one before it has just warmed.
void Alternate(bool& forward, std::initializer_list<std::function<void()>> steps) {
    if (forward) {
        for (const auto& step : steps) {
            step();
        }
    } else {
        for (auto step = std::rbegin(steps); step != std::rend(steps); ++step) {
            (*step)();
        }
    }
    forward = !forward;
}

// ---- results gathered over every run of a benchmark, summarised at the end -----------------

struct PairSamples {
    std::vector<double> subject;
    std::vector<double> floor;
};
std::map<std::string, PairSamples> g_pairs;

struct MemoryResult {
    double listBytes = 0;
    double fileBytes = 0;
    double allowance = 0;
};
std::map<std::string, MemoryResult> g_memory;

struct PerCall {
    double seconds = 0;
    double calls = 0;
};
std::map<std::string, PerCall> g_perCall;

std::vector<std::string> g_errors;

// ---- collections and their loaded lists, made once per process -------------------------------

collection::DataFolders FoldersOf(const std::string& outputDir) {
    return {outputDir + "/", outputDir + "/dados/"};
}

struct LoadedCollection {
    collection::DataFolders folders;
    collection::ArticleLists lists;
};

const LoadedCollection& Loaded(bench::Edition edition, std::size_t articles, bool listsOnly) {
    static std::map<std::string, std::unique_ptr<LoadedCollection>> cache;
    std::string key = std::string(bench::EditionName(edition)) + std::to_string(articles) + (listsOnly ? "l" : "f");
    auto found = cache.find(key);
    if (found != cache.end()) {
        return *found->second;
    }
    auto loaded = std::make_unique<LoadedCollection>();
    loaded->folders = FoldersOf(bench::CachedCollection({edition, articles, listsOnly, 1}));
    if (edition == bench::Edition::Quarvelo) {
        collection::LoadCollection(loaded->folders, loaded->lists);
    } else {
        collection::FillArticleLists(collection::ReadIndexListFiles(loaded->folders), loaded->lists);
    }
    return *cache.emplace(key, std::move(loaded)).first->second;
}

// ---- floors ----------------------------------------------------------------------------------

/// Opens the file, takes its size and reads it with one read into `buffer` (grown when too small).
std::size_t ReadRaw(const char* path, std::unique_ptr<char[]>& buffer, std::size_t& capacity, bool fresh) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    struct stat info {};
    std::size_t got = 0;
    if (::fstat(fd, &info) == 0) {
        auto size = static_cast<std::size_t>(info.st_size);
        if (fresh || size > capacity) {
            buffer.reset(new char[size + 1]);
            capacity = size;
        }
        ssize_t n = ::read(fd, buffer.get(), size);
        got = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return got;
}

/// The index list files an edition reads.
std::vector<const char*> IndexFileNames(bench::Edition edition) {
    if (edition == bench::Edition::Brindamor) {
        return {"lista_nome.txt", "lista_data.txt", "filemd5.txt", "lista_atuacao.txt", "lista_regiao.txt"};
    }
    return {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt"};
}

/// The least a load must do: the edition's index files read whole into memory of their own. With
/// `listBlocks`, the memory is the kind the lists themselves use (blocks advised for huge pages),
/// so the ratio against it is what the processing adds to the read alone.
std::size_t LoadFloor(const collection::DataFolders& folders, bench::Edition edition, bool listBlocks = false) {
    const std::vector<const char*> kNames = IndexFileNames(edition);
    const std::size_t files = kNames.size();
    std::size_t total = 0;
    if (listBlocks) {
        std::vector<collection::TextBuffer> buffers(files);
        for (std::size_t i = 0; i < files; ++i) {
            std::string path = folders.pathOutput + kNames[i];
            int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat info {};
            if (fd >= 0 && ::fstat(fd, &info) == 0) {
                buffers[i] = collection::TextBuffer::Uninitialised(static_cast<std::size_t>(info.st_size));
                ssize_t n = ::read(fd, buffers[i].data(), buffers[i].size());
                total += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            if (fd >= 0) {
                ::close(fd);
            }
            benchmark::DoNotOptimize(buffers[i].data());
        }
        return total;
    }
    std::vector<std::unique_ptr<char[]>> buffers(files);
    for (std::size_t i = 0; i < files; ++i) {
        std::string path = folders.pathOutput + kNames[i];
        std::size_t capacity = 0;
        total += ReadRaw(path.c_str(), buffers[i], capacity, true);
        benchmark::DoNotOptimize(buffers[i].get());
    }
    return total;
}

/// The least a search must do: every twin opened, read whole and searched in list order (and the
/// name key tested), nothing written. With `capLines`, stops where the capped search stops: once
/// the result lines it would have made exceed the cap.
std::size_t SearchFloor(const LoadedCollection& c, const std::string& key, std::size_t capLines) {
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::string path;
    std::size_t hits = 0;
    std::size_t lines = 1;
    const std::size_t n = c.lists.ArticleCount();
    for (std::size_t i = 0; i < n; ++i) {
        if (capLines != 0 && lines > capLines) {
            break;
        }
        path.assign(c.folders.pathDados);
        std::size_t start = path.size();
        path.append(c.lists.listArquivos[i]);
        std::replace(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), '\\', '/');
        path.append(".txt");
        std::size_t size = ReadRaw(path.c_str(), buffer, capacity, false);
        bool inText = ::memmem(buffer.get(), size, key.data(), key.size()) != nullptr;
        std::string_view name = c.lists.listNomesBusca[i];
        bool inName = ::memmem(name.data(), name.size(), key.data(), key.size()) != nullptr;
        if (inText || inName) {
            ++hits;
            lines += inText ? 2 : 1;
        }
    }
    return hits;
}

// ---- beside: ripgrep, and the page cache dropped ---------------------------------------------

/// Runs `rg -F -l WORD` on every core over the twins under `dados` (the pages beside them left
/// out), its output thrown away. False when rg cannot be run or fails.
bool RunRipgrep(const std::string& dados, const char* word) {
    static const std::string jobs = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    const char* argv[] = {"rg", "-F",    "-l", "--no-ignore", "--no-config", "-j",   jobs.c_str(),
                          "-g", "*.txt", "-e", word,          dados.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "rg", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return false;
    }
    return WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1; // 1: no file matched
}

bool RipgrepInstalled() {
    static const bool installed = [] {
        const char* argv[] = {"rg", "--version", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "rg", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return installed;
}

/// Drops the page cache (clean pages, dentries and inodes); false when not allowed.
bool DropPageCache() {
    ::sync();
    int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool dropped = ::write(fd, "3\n", 2) == 2;
    ::close(fd);
    return dropped;
}

bool CanDropPageCache() {
    static const bool can = ::geteuid() == 0 && DropPageCache();
    return can;
}

std::map<std::string, PairSamples> g_besideRg; // subject and rg, per search benchmark
std::vector<std::string> g_notes;

// ---- the view the search talks to ------------------------------------------------------------

using collection::testing::FakeView;

// ---- LoadCollection --------------------------------------------------------------------------

/// The edition's load: LoadCollection, or the second edition's two steps.
void LoadLists(bench::Edition edition, const collection::DataFolders& folders, collection::ArticleLists& lists) {
    if (edition == bench::Edition::Quarvelo) {
        collection::LoadCollection(folders, lists);
    } else {
        collection::FillArticleLists(collection::ReadIndexListFiles(folders), lists);
    }
}

void BM_LoadCollection(benchmark::State& state, bench::Edition edition) {
    const std::string name =
        edition == bench::Edition::Quarvelo ? "LoadCollection/1000000" : "LoadCollection/brindamor/1000000";
    collection::DataFolders folders;
    try {
        folders = FoldersOf(bench::CachedCollection({edition, kLoadArticles, true, 1}));
        collection::ArticleLists warm;
        LoadLists(edition, folders, warm);
        LoadFloor(folders, edition);
    } catch (const std::exception& e) {
        g_errors.push_back(name + ": " + e.what());
        state.SkipWithError(e.what());
        return;
    }
    PairSamples& samples = g_pairs[name];
    PairSamples& sameBlocks = g_pairs[name + " vs read*"];
    std::size_t fileBytes = 0;
    std::size_t listBytes = 0;
    std::size_t articles = 0;
    bool forward = true;
    for (auto _ : state) {
        double floorTime = 0;
        double blocksFloorTime = 0;
        double subjectTime = 0;
        collection::ArticleLists lists;
        Alternate(forward, {[&] { floorTime = Timed([&] { fileBytes = LoadFloor(folders, edition); }); },
                            [&] { blocksFloorTime = Timed([&] { LoadFloor(folders, edition, true); }); },
                            [&] { subjectTime = Timed([&] { LoadLists(edition, folders, lists); }); }});
        sameBlocks.subject.push_back(subjectTime);
        sameBlocks.floor.push_back(blocksFloorTime);
        listBytes = lists.listNomes.MemoryBytes() + lists.listNomesBusca.MemoryBytes() +
                    lists.listArquivos.MemoryBytes() + lists.listAtuacao.MemoryBytes() +
                    lists.listRegiao.MemoryBytes() + lists.listData.MemoryBytes();
        articles = lists.ArticleCount();
        samples.subject.push_back(subjectTime);
        samples.floor.push_back(floorTime);
        state.SetIterationTime(subjectTime);
    }
    double allowance = 1.5 * static_cast<double>(fileBytes) + 16.0 * static_cast<double>(articles);
    g_memory[name] = {static_cast<double>(listBytes), static_cast<double>(fileBytes), allowance};
    state.counters["floor_ms"] = Median(samples.floor) * 1e3;
    state.counters["ratio"] = Median(samples.subject) / Median(samples.floor);
    state.counters["list_MB"] = static_cast<double>(listBytes) / 1e6;
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["mem_vs_allowance"] = static_cast<double>(listBytes) / allowance;
}
BENCHMARK_CAPTURE(BM_LoadCollection, quarvelo, bench::Edition::Quarvelo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_LoadCollection, brindamor, bench::Edition::Brindamor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// ---- RunSearch -------------------------------------------------------------------------------

struct SearchCase {
    const char* label;
    const char* word;
};
const SearchCase kSearchCases[] = {
    {"rare", bench::kRareWord},
    {"frequent", bench::kFrequentWord},
    {"absent", bench::kAbsentWord},
};

collection::SearchSettings SettingsFor(bench::Edition edition) {
    return edition == bench::Edition::Brindamor ? app::BrindamorSearch() : app::QuarveloSearch();
}

/// The query as a user would type it: lower case.
std::string TypedQuery(const char* word) {
    std::string typed = word;
    for (char& ch : typed) {
        ch = static_cast<char>(ch - 'A' + 'a');
    }
    return typed;
}

struct SearchBench {
    bench::Edition edition;
    SearchCase query;
    std::size_t articles;
    bool cold;
};

std::string SearchName(const SearchBench& b) {
    return std::string("RunSearch/") + bench::EditionName(b.edition) + "/" + std::to_string(b.articles) + "/" +
           b.query.label + (b.cold ? "/cold" : "");
}

void BM_RunSearch(benchmark::State& state, SearchBench b) {
    const bool capped = b.edition == bench::Edition::Brindamor;
    const std::string name = SearchName(b);
    const LoadedCollection* c = nullptr;
    const collection::SearchSettings settings = SettingsFor(b.edition);
    const std::string typed = TypedQuery(b.query.word);
    FakeView view;
    collection::PageHistory history;
    std::size_t hits = 0;
    if (b.cold && !CanDropPageCache()) {
        g_notes.push_back(name + ": skipped, the page cache can be dropped only as root");
        state.SkipWithError("cold: not root");
        return;
    }
    try {
        c = &Loaded(b.edition, b.articles, false);
        // Warm the page cache, then check the planted words hit as intended. Not for the cold
        // runs: there the warm run of the same search has checked them.
        if (!b.cold) {
            hits = SearchFloor(*c, b.query.word, 0);
            collection::RunSearch(typed, c->lists, c->folders, history, view, settings);
            bool asPlanned = std::string(b.query.label) == "rare"     ? hits >= 1 && hits <= 10
                             : std::string(b.query.label) == "absent" ? hits == 0
                                                                      : hits > 50;
            if (!asPlanned) {
                throw std::runtime_error("unexpected hit count " + std::to_string(hits));
            }
        }
    } catch (const std::exception& e) {
        g_errors.push_back(name + ": " + e.what());
        state.SkipWithError(e.what());
        return;
    }
    const std::size_t capLines = capped ? settings.limit : 0;
    const bool withRg = RipgrepInstalled();
    PairSamples& samples = g_pairs[name];
    PairSamples& beside = g_besideRg[name];
    bool forward = true;
    bool rgFailed = false;
    auto prepare = [&] {
        if (b.cold) {
            DropPageCache();
        }
    };
    for (auto _ : state) {
        double floorTime = 0;
        double subjectTime = 0;
        double rgTime = 0;
        Alternate(forward,
                  {[&] {
                       prepare();
                       floorTime = Timed([&] { benchmark::DoNotOptimize(SearchFloor(*c, b.query.word, capLines)); });
                   },
                   [&] {
                       prepare();
                       subjectTime =
                           Timed([&] { collection::RunSearch(typed, c->lists, c->folders, history, view, settings); });
                   },
                   [&] {
                       if (withRg) {
                           prepare();
                           rgTime = Timed([&] { rgFailed |= !RunRipgrep(c->folders.pathDados, b.query.word); });
                       }
                   }});
        samples.subject.push_back(subjectTime);
        samples.floor.push_back(floorTime);
        if (withRg) {
            beside.subject.push_back(subjectTime);
            beside.floor.push_back(rgTime);
        }
        state.SetIterationTime(subjectTime);
    }
    if (rgFailed) {
        g_errors.push_back(name + ": rg failed");
    }
    if (!b.cold) {
        state.counters["hits"] = static_cast<double>(hits);
    }
    state.counters["floor_ms"] = Median(samples.floor) * 1e3;
    state.counters["ratio"] = Median(samples.subject) / Median(samples.floor);
    if (withRg) {
        state.counters["rg_ms"] = Median(beside.floor) * 1e3;
    }
}

/// Only the benchmarks the filter names are run: a run of the 100,000-article searches alone
/// never reads the large collection.
void RegisterSearches() {
    const char* cases = std::getenv("BENCH_SEARCH_LARGE");
    const bool large = cases == nullptr || std::strcmp(cases, "0") != 0;
    std::vector<SearchBench> benches;
    for (bool cold : {false, true}) {
        for (bench::Edition edition : {bench::Edition::Quarvelo, bench::Edition::Brindamor}) {
            for (const SearchCase& query : kSearchCases) {
                benches.push_back({edition, query, kSearchArticles, cold});
            }
        }
        if (large) {
            for (bench::Edition edition : {bench::Edition::Quarvelo, bench::Edition::Brindamor}) {
                for (const SearchCase& query : kSearchCases) {
                    benches.push_back({edition, query, kLargeSearchArticles, cold});
                }
            }
        }
    }
    for (const SearchBench& b : benches) {
        auto* registered = benchmark::RegisterBenchmark(SearchName(b).c_str(), BM_RunSearch, b)
                               ->UseManualTime()
                               ->Unit(benchmark::kMillisecond);
        // The single-thread floor takes about a second a pass over 100,000 warm twins, ten over
        // cold ones, and minutes over a million cold ones: fixed iterations keep the run bounded,
        // and the long ones run one repetition.
        if (b.articles == kLargeSearchArticles || b.cold) {
            registered->Iterations(b.cold && b.articles == kLargeSearchArticles ? 1 : 3)->Repetitions(1);
        } else {
            registered->Iterations(5);
        }
    }
}

// ---- FindKey ---------------------------------------------------------------------------------

std::vector<std::string> TypedKeys(const collection::LineList& keys, bool existing) {
    // A fixed sequence, so every run looks up the same keys.
    std::uint64_t state = existing ? 17 : 23;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    std::vector<std::string> typed;
    for (int i = 0; i < 4096; ++i) {
        if (existing) {
            typed.emplace_back(keys[next() % keys.size()]);
        } else {
            // Letters the generated names never use, after a real prefix: sorts between lines.
            std::string key(keys[next() % keys.size()].substr(0, 1 + next() % 3));
            key += "QZ";
            key += static_cast<char>('H' + next() % 3);
            typed.push_back(std::move(key));
        }
    }
    return typed;
}

/// The result obeys the halving's contract over ascending keys.
bool FindKeyAnswerHolds(const collection::LineList& keys, const std::string& key, std::size_t pos, bool existing,
                        const collection::KeyCollator& collator) {
    if (pos > keys.size()) {
        return false;
    }
    if (existing) {
        return pos < keys.size() && collator.Compare(keys[pos], key) == 0;
    }
    bool afterBefore = pos == 0 || collator.Compare(keys[pos - 1], key) < 0;
    bool beforeAfter = pos == keys.size() || collator.Compare(keys[pos], key) > 0;
    return afterBefore && beforeAfter;
}

void BM_FindKey(benchmark::State& state, bool existing) {
    const std::string name = std::string("FindKey/1000000/") + (existing ? "existing" : "missing");
    const LoadedCollection* c = nullptr;
    std::vector<std::string> typed;
    static collection::KeyCollator collator(""); // root collation: the generator's order
    try {
        c = &Loaded(bench::Edition::Quarvelo, kLoadArticles, true);
        static const bool ascending = [&] {
            const collection::LineList& keys = c->lists.listNomesBusca;
            for (std::size_t i = 1; i < keys.size(); ++i) {
                if (collator.Compare(keys[i - 1], keys[i]) >= 0) {
                    return false;
                }
            }
            return true;
        }();
        if (!ascending) {
            throw std::runtime_error("the generated keys are not in ascending collation order");
        }
        typed = TypedKeys(c->lists.listNomesBusca, existing);
        for (const std::string& key : typed) {
            std::size_t pos = collection::FindKey(c->lists.listNomesBusca, key, collator);
            if (!FindKeyAnswerHolds(c->lists.listNomesBusca, key, pos, existing, collator)) {
                throw std::runtime_error("FindKey(\"" + key + "\") gave " + std::to_string(pos));
            }
        }
    } catch (const std::exception& e) {
        g_errors.push_back(name + ": " + e.what());
        state.SkipWithError(e.what());
        return;
    }
    std::size_t i = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(collection::FindKey(c->lists.listNomesBusca, typed[i], collator));
        i = (i + 1) % typed.size();
    }
    PerCall& perCall = g_perCall[name];
    perCall.seconds += Since(start);
    perCall.calls += static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_FindKey, existing, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindKey, missing, false)->Unit(benchmark::kMicrosecond);

// ---- summary ---------------------------------------------------------------------------------

int PrintSummary() {
    int failures = 0;
    std::printf("\n%-34s %14s %14s %9s %10s  %s\n", "benchmark", "measured", "floor", "ratio", "target", "result");
    std::printf("%s\n", std::string(92, '-').c_str());
    auto row = [&failures](const std::string& name, const std::string& measured, const std::string& floor, double ratio,
                           const std::string& target, bool pass) {
        char ratioText[32];
        std::snprintf(ratioText, sizeof ratioText, "%.3f", ratio);
        std::printf("%-34s %14s %14s %9s %10s  %s\n", name.c_str(), measured.c_str(), floor.c_str(), ratioText,
                    target.c_str(), pass ? "PASS" : "FAIL");
        failures += pass ? 0 : 1;
    };
    auto ms = [](double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        return std::string(text);
    };
    auto mb = [](double bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
        return std::string(text);
    };
    for (const auto& [name, samples] : g_pairs) {
        if (samples.subject.empty()) {
            continue;
        }
        double subject = Median(samples.subject);
        double floor = Median(samples.floor);
        double ratio = floor > 0 ? subject / floor : 0;
        if (name.find("vs read") != std::string::npos) {
            // What the processing adds to the bare read, for information: no target.
            row(name, ms(subject), ms(floor), ratio, "(info)", true);
            continue;
        }
        double target = name.rfind("LoadCollection", 0) == 0 ? kLoadTarget : kSearchTarget;
        char targetText[32];
        std::snprintf(targetText, sizeof targetText, "<= %.2f", target);
        row(name, ms(subject), ms(floor), ratio, targetText, ratio <= target);
    }
    for (const auto& [name, samples] : g_besideRg) {
        if (samples.subject.empty()) {
            continue;
        }
        double subject = Median(samples.subject);
        double rg = Median(samples.floor);
        char targetText[32];
        std::snprintf(targetText, sizeof targetText, "< %.2f", kRgTarget);
        row(name + " vs rg", ms(subject), ms(rg), rg > 0 ? subject / rg : 0, targetText, subject < kRgTarget * rg);
    }
    for (const auto& [name, memory] : g_memory) {
        double ratio = memory.listBytes / memory.allowance;
        row(name + " memory", mb(memory.listBytes), mb(memory.fileBytes) + " file", ratio, "<= 1.00 *",
            ratio <= kMemoryTarget);
    }
    for (const auto& [name, perCall] : g_perCall) {
        double micros = perCall.calls > 0 ? perCall.seconds / perCall.calls * 1e6 : 0;
        char measured[32];
        std::snprintf(measured, sizeof measured, "%.2f us", micros);
        row(name, measured, "-", micros / kFindKeyTargetMicros, "< 10 us", micros < kFindKeyTargetMicros);
    }
    if (!g_memory.empty()) {
        std::printf("* memory ratio = list bytes / (1.5 x index file bytes + 16 bytes per article)\n");
        std::printf("* vs read: the floor reads into the same huge-page-advised blocks the lists use\n");
    }
    std::printf(
        "ratios are medians over interleaved iterations (subject / floor); for FindKey, time per call / budget\n");
    std::printf("search floor: one thread, open + read whole + memmem per twin in list order; vs rg: rg -F -l on %u "
                "threads over the same twins; /cold: page cache dropped before each timed step\n",
                std::max(1u, std::thread::hardware_concurrency()));
    if (!RipgrepInstalled()) {
        std::printf("rg is not installed: the searches ran without it beside (make bench-deps installs it)\n");
    }
    for (const std::string& note : g_notes) {
        std::printf("NOTE %s\n", note.c_str());
    }
    for (const std::string& error : g_errors) {
        std::printf("ERROR %s\n", error.c_str());
        ++failures;
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    // A fixed threshold also stops glibc from raising it after a large free, which would let
    // later iterations reuse pages that are already mapped. BENCH_WARM_HEAP=1 measures that
    // case instead, with every block from a heap that is never given back: what is left is the
    // CPU work of each pass.
    const char* warmHeap = std::getenv("BENCH_WARM_HEAP");
    if (warmHeap != nullptr && std::strcmp(warmHeap, "1") == 0) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    } else {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
    }
    RegisterSearches();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return PrintSummary() == 0 ? 0 : 1;
}
