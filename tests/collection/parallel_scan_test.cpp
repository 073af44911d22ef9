// The search fed by read-ahead workers against the plain serial scan, on the same fixtures:
// the same page byte for byte, or the same first failure with the old page left in place.

#include "app/editions.h"
#include "collection/errors.h"
#include "collection/parallel_scan.h"
#include "collection/search.h"
#include "collection/uring_reader.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace collection {
namespace {

using detail::ScanOptions;
using testing::FakeView;
using testing::TempDataFolder;
using testing::TestArticle;
using namespace std::string_literals;

constexpr std::size_t kArticles = 9; // chunks of 2: article 4 in the third, 8 alone in the last

/// What a twin is made into for a case.
enum class Twin { Text, Missing, Folder, LiveFifo };

struct ScanCase {
    std::string name;
    bool secondEdition = false;
    const char* query = "NEEDLE";
    std::vector<TestArticle> articles;
    std::vector<std::pair<std::size_t, Twin>> changed = {}; // twins made into something else
    std::size_t pathLines = SIZE_MAX;                       // page paths kept, when fewer than articles
    int failAt = -1;                                        // the article whose failure is expected
    void (*beforeArticle)(std::size_t) = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> large = {}; // twins made of this many bytes of LF lines
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<TestArticle> Plain(std::size_t n) {
    std::vector<TestArticle> articles;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        articles.push_back({"name " + id, "d\\" + id + "\\p" + id, "LINE " + id + " NEEDLE " + id + "\r\n", "c" + id});
    }
    return articles;
}

std::vector<TestArticle> WithTwins(std::vector<std::string> twins) {
    std::vector<TestArticle> articles = Plain(twins.size());
    for (std::size_t i = 0; i < twins.size(); ++i) {
        articles[i].twin = std::move(twins[i]);
    }
    return articles;
}

/// 110 hits by name; the twin after the cap point (article 101 and on) is missing.
std::vector<TestArticle> CapThenMissing() {
    std::vector<TestArticle> articles;
    for (int i = 0; i < 110; ++i) {
        const std::string id = std::to_string(i);
        articles.push_back({"needle " + id, "c\\" + id, "TEXT\r\n", "t", "d" + id, "r"});
    }
    return articles;
}

/// Twins larger than the search's block of 256 KB, in lines of one break kind, with a CR LF cut by
/// every block edge of the table's layouts: the needle just after an edge, across one, at the
/// start, close to the end, past a NUL (not in T), or not at all.
std::vector<TestArticle> LargerThanABlock() {
    constexpr std::size_t kBlock = 256u << 10;
    auto twin = [](std::size_t bytes, const std::string& brk, std::size_t at, const std::string& word) {
        std::string text;
        while (text.size() < bytes) {
            text += "LINE OF A TWIN LARGER THAN A BLOCK" + brk;
        }
        for (const std::size_t block : {kBlock, std::size_t{4093}, std::size_t{509}}) {
            for (std::size_t edge = block; edge < text.size(); edge += block) {
                text.replace(edge - 1, 2, "\r\n");
            }
        }
        return text.replace(at, word.size(), word);
    };
    std::string pastNul = twin(kBlock + 4000, "\r\n", kBlock + 100, "NEEDLE");
    pastNul[3000] = '\0';
    return WithTwins({
        twin(kBlock + 5000, "\r\n", kBlock + 30, "NEEDLE"),
        twin(3 * kBlock, "\n", 0, "NEEDLE"),
        twin(kBlock + 5000, "\r", 4093 * 65 - 50, "NEEDLE"),
        pastNul,
        twin(2 * kBlock + 1, "\n\r", 0, ""),
        twin(kBlock + 4096, "\n", kBlock - 3, "NEEDLE"),
        "SMALL NEEDLE\r\n",
        twin(kBlock + 60, "\r\n", kBlock + 20, "NEEDLE"),
    });
}

std::string Large(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        text += "A LINE OF THE LARGE TWIN WITH LF BREAKS ONLY\n";
    }
    return text + "THE NEEDLE AT THE END\n";
}

/// Holds article 0's reader back, so the chunks after it finish first.
void HoldFirstChunk(std::size_t article) {
    if (article == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<ScanCase> Cases() {
    std::vector<ScanCase> cases;
    const std::pair<const char*, Twin> kinds[] = {
        {"Missing", Twin::Missing}, {"Folder", Twin::Folder}, {"LiveFifo", Twin::LiveFifo}};
    const std::pair<const char*, std::size_t> places[] = {{"First", 0}, {"Middle", 4}, {"Last", kArticles - 1}};
    for (const auto& [kind, twin] : kinds) {
        for (const auto& [place, at] : places) {
            cases.push_back({.name = std::string(kind) + "At" + place,
                             .secondEdition = false,
                             .query = "NEEDLE",
                             .articles = Plain(kArticles),
                             .changed = {{at, twin}},
                             .pathLines = SIZE_MAX,
                             .failAt = static_cast<int>(at)});
        }
    }
    cases.push_back({.name = "ShortPathListAtFirst",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = Plain(kArticles),
                     .changed = {},
                     .pathLines = 0,
                     .failAt = 0});
    cases.push_back({.name = "ShortPathListAtMiddle",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = Plain(kArticles),
                     .changed = {},
                     .pathLines = 4,
                     .failAt = 4});
    cases.push_back({.name = "ShortPathListAtLast",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = Plain(kArticles),
                     .changed = {},
                     .pathLines = kArticles - 1,
                     .failAt = kArticles - 1});
    cases.push_back({.name = "LaterFailureFinishesFirst",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = Plain(kArticles),
                     .changed = {{1, Twin::Missing}, {2, Twin::LiveFifo}, {6, Twin::Missing}},
                     .pathLines = SIZE_MAX,
                     .failAt = 1,
                     .beforeArticle = HoldFirstChunk});
    cases.push_back({.name = "SlowFirstChunkWithoutFailure",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = Plain(kArticles),
                     .changed = {},
                     .pathLines = SIZE_MAX,
                     .failAt = -1,
                     .beforeArticle = HoldFirstChunk});
    cases.push_back(
        {.name = "BreakKinds",
         .secondEdition = false,
         .query = "NEEDLE",
         .articles = WithTwins({"A\nB NEEDLE\nC\n", "A\rB NEEDLE\rC", "A\n\rB NEEDLE\n\rC", "", "X\0NEEDLE\r\n"s,
                                "NEEDLE", "A\r\r\nNEEDLE\r\n", "NO WORD\r\n", "\r\nNEEDLE"})});
    cases.push_back({.name = "QueryWithBreakBytes",
                     .secondEdition = false,
                     .query = "B\r\nC",
                     .articles = WithTwins({"A\nB\nC\n", "B\rC", "B\r\nC", "BC"})});
    cases.push_back({.name = "LargerThanAnyBuffer",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = WithTwins({"NEEDLE\r\n", "", "NEEDLE\n", "", "x"}),
                     .changed = {},
                     .pathLines = SIZE_MAX,
                     .failAt = -1,
                     .beforeArticle = nullptr,
                     .large = {{1, 20u << 20}, {3, 3u << 20}}});
    cases.push_back(
        {.name = "LargerThanABlock", .secondEdition = false, .query = "NEEDLE", .articles = LargerThanABlock()});
    cases.push_back({.name = "LargerThanABlockQueryWithBreakBytes",
                     .secondEdition = false,
                     .query = "BLOCK\r\nLINE",
                     .articles = LargerThanABlock()});
    cases.push_back({.name = "SecondEditionCapWithMissingTwinAfterIt",
                     .secondEdition = true,
                     .query = "NEEDLE",
                     .articles = CapThenMissing(),
                     .changed = {{101, Twin::Missing}, {105, Twin::LiveFifo}}});
    cases.push_back({.name = "SecondEditionMissingTwinBeforeTheCap",
                     .secondEdition = true,
                     .query = "NEEDLE",
                     .articles = CapThenMissing(),
                     .changed = {{99, Twin::Missing}},
                     .pathLines = SIZE_MAX,
                     .failAt = 99});
    cases.push_back({.name = "FirstEditionReadsPastFiftyHits",
                     .secondEdition = false,
                     .query = "NEEDLE",
                     .articles = CapThenMissing(),
                     .changed = {{109, Twin::Missing}},
                     .pathLines = SIZE_MAX,
                     .failAt = 109});
    return cases;
}

struct Outcome {
    std::string page;
    std::string error;
};

/// How the articles are cut into chunks: chunks of 2 in a window of 6; or larger chunks after
/// smaller first ones (of 4), in a window of one full chunk; and chunks of 2 that the caller
/// reads itself whenever their worker is not done the moment it needs them. Twins larger than
/// a block are read block by block: blocks of the search's own size, or smaller ones. And rings
/// that fail at their first batch's reads (their workers read on the plain way), or whose reads
/// come back short.
struct Layout {
    std::size_t chunk;
    std::size_t window;
    std::chrono::microseconds takeOverAfter = std::chrono::seconds(10);
    std::size_t twinBlock = ScanOptions{}.twinBlock;
    detail::RingFaults ringFaults = {};
};

class ParallelScanTest : public ::testing::TestWithParam<std::tuple<ScanCase, ScanOptions::Io>> {
  protected:
    void SetUp() override {
        const ScanCase& c = std::get<0>(GetParam());
        std::vector<TestArticle> articles = c.articles;
        for (const auto& [at, bytes] : c.large) {
            articles[at].twin = Large(bytes);
        }
        for (const auto& [at, twin] : c.changed) {
            articles[at].writeTwin = false;
        }
        testing::WriteCollection(dir, articles, c.secondEdition);
        for (const auto& [at, twin] : c.changed) {
            const std::string path = ToFileSystemPath(dir.TwinPath(articles[at].path));
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (twin == Twin::Folder) {
                std::filesystem::create_directories(path);
            } else if (twin == Twin::LiveFifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                // Both ends held open here, with bytes waiting: a reader would get them.
                const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, "NEEDLE\r\n", 8), 8);
                fifos.push_back(fd);
            }
        }
        if (c.secondEdition) {
            FillArticleLists(ReadIndexListFiles(dir.Folders()), lists);
        } else {
            LoadCollection(dir.Folders(), lists);
        }
        if (c.pathLines != SIZE_MAX) {
            std::string paths;
            for (std::size_t i = 0; i < c.pathLines; ++i) {
                paths += articles[i].path + "\r\n";
            }
            lists.listArquivos.Assign(paths);
        }
        settings = c.secondEdition ? app::BrindamorSearch() : app::QuarveloSearch();
    }
    void TearDown() override {
        detail::SetScanOptions({});
        for (int fd : fifos) {
            ::close(fd);
        }
    }

    static constexpr Layout kLayouts[] = {{.chunk = 2, .window = 6},
                                          {.chunk = 8, .window = 8, .twinBlock = 4093},
                                          {.chunk = 16, .window = 16, .twinBlock = 509},
                                          {.chunk = 2, .window = 6, .takeOverAfter = std::chrono::microseconds(0)},
                                          {.chunk = 2, .window = 6, .ringFaults = {.failAt = 2}},
                                          {.chunk = 8, .window = 8, .ringFaults = {.readAtMost = 3}}};
    // The reference: the serial scan holding every twin whole, whatever its size.
    static constexpr Layout kWhole = {.chunk = 2, .window = 6, .twinBlock = SIZE_MAX};

    void Use(ScanOptions::Io io, Layout layout = kLayouts[0]) {
        ScanOptions options;
        options.io = io;
        options.workers = 3;
        options.chunk = layout.chunk;
        options.window = layout.window;
        options.takeOverAfter = layout.takeOverAfter;
        options.twinBlock = layout.twinBlock;
        options.ringFaults = layout.ringFaults;
        options.beforeArticle = std::get<0>(GetParam()).beforeArticle;
        detail::SetScanOptions(options);
    }

    Outcome Build(ScanOptions::Io io, Layout layout = kLayouts[0]) {
        Use(io, layout);
        try {
            return {BuildResultPage(std::get<0>(GetParam()).query, lists, dir.Folders(), settings), ""};
        } catch (const std::exception& e) {
            return {"", e.what()};
        }
    }

    TempDataFolder dir;
    ArticleLists lists;
    SearchSettings settings;
    std::vector<int> fifos;
};

TEST_P(ParallelScanTest, SameAsTheSerialScan) {
    const ScanCase& c = std::get<0>(GetParam());
    const Outcome serial = Build(ScanOptions::Io::Serial, kWhole);
    if (c.failAt < 0) {
        EXPECT_EQ(serial.error, "");
    } else if (c.pathLines != SIZE_MAX) {
        EXPECT_EQ(serial.error, "List index out of bounds (" + std::to_string(c.failAt) + ")");
    } else {
        EXPECT_EQ(serial.error, "Cannot open file " + ToFileSystemPath(dir.TwinPath(c.articles[c.failAt].path)));
    }
    for (const Layout layout : kLayouts) {
        for (int round = 0; round < 3; ++round) {
            const Outcome parallel = Build(std::get<1>(GetParam()), layout);
            const std::string at = "chunk " + std::to_string(layout.chunk) + ", take-over after " +
                                   std::to_string(layout.takeOverAfter.count()) + " us, block " +
                                   std::to_string(layout.twinBlock) + ", ring failing at " +
                                   std::to_string(layout.ringFaults.failAt) + ", reads of at most " +
                                   std::to_string(layout.ringFaults.readAtMost) + ", round " + std::to_string(round);
            EXPECT_EQ(parallel.error, serial.error) << at;
            EXPECT_TRUE(parallel.page == serial.page) << at;
        }
    }

    // Through RunSearch, a failure leaves the old page as it was.
    dir.WriteList("search.html", "old page");
    PageHistory history;
    FakeView view;
    Use(std::get<1>(GetParam()));
    try {
        RunSearch(c.query, lists, dir.Folders(), history, view, settings);
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), serial.error);
    }
    EXPECT_EQ(dir.ReadOutput("search.html"), serial.error.empty() ? serial.page : "old page");
}

std::string IoName(ScanOptions::Io io) {
    return io == ScanOptions::Io::Uring ? "Uring" : io == ScanOptions::Io::Threads ? "Threads" : "Serial";
}

INSTANTIATE_TEST_SUITE_P(Table, ParallelScanTest,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(ScanOptions::Io::Uring, ScanOptions::Io::Threads)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + IoName(std::get<1>(info.param));
                         });

std::size_t CountEntries(const std::string& folder) {
    std::size_t n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (::readdir(d) != nullptr) {
            ++n;
        }
        ::closedir(d);
    }
    return n;
}

/// Whether a task of this process is one of the kernel's io_uring workers (which come and go on
/// their own, within the bound each ring sets, and share the table of the thread they serve).
/// Told by the kernel's flag for them, not by the name, which a worker takes only once it runs.
bool IsRingWorker(const std::filesystem::path& task) {
    constexpr unsigned long kIoWorkerFlag = 0x10; // PF_IO_WORKER
    const std::string stat = TempDataFolder::ReadBytes(task.string() + "/stat");
    const std::size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) {
        return false; // the task has gone
    }
    // After the name: state, ppid, pgrp, session, tty_nr, tpgid, flags.
    std::istringstream fields(stat.substr(afterName + 1));
    std::string field;
    for (int i = 0; i < 7 && fields >> field; ++i) {
    }
    return (std::strtoul(field.c_str(), nullptr, 10) & kIoWorkerFlag) != 0;
}

/// The descriptors open in the process, counted in every thread's table (the workers have tables
/// of their own), once the workers are done with the reads of the last search.
std::size_t CountDescriptors() {
    detail::WaitForScanWorkers();
    std::size_t n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        n += IsRingWorker(task.path()) ? 0 : CountEntries(task.path().string() + "/fd");
    }
    return n;
}

/// The process's own threads, not counting the kernel's io_uring workers, once the workers are
/// done with the reads of the last search.
std::size_t CountThreads() {
    detail::WaitForScanWorkers();
    std::size_t n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        n += IsRingWorker(task.path()) ? 0 : 1;
    }
    return n;
}

class ScanResourcesTest : public ::testing::TestWithParam<ScanOptions::Io> {
  protected:
    void TearDown() override { detail::SetScanOptions({}); }
};

TEST_P(ScanResourcesTest, SearchesLeaveNoThreadOrDescriptorBehind) {
    TempDataFolder dir;
    std::vector<TestArticle> articles = Plain(300);
    articles[250].writeTwin = false; // every other search fails late
    testing::WriteCollection(dir, articles);
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    ScanOptions options;
    options.io = GetParam();
    detail::SetScanOptions(options);

    auto search = [&](int round) {
        if (round % 2 == 1) {
            EXPECT_THROW(BuildResultPage("NEEDLE", lists, dir.Folders(), app::QuarveloSearch()), FileOpenError);
        } else {
            SearchSettings capped = app::QuarveloSearch();
            capped.notice = SearchSettings::Notice::DuringScanWhenLinesAbove;
            capped.limit = 100; // ends the scan before the missing twin
            EXPECT_NE(BuildResultPage("NEEDLE", lists, dir.Folders(), capped).find("LINE 49 <b>NEEDLE</b>"),
                      std::string::npos);
        }
    };
    search(0);
    search(1);
    const std::size_t threads = CountThreads();
    const std::size_t descriptors = CountDescriptors();
    for (int round = 0; round < 20; ++round) {
        search(round);
    }
    EXPECT_EQ(CountThreads(), threads);
    EXPECT_EQ(CountDescriptors(), descriptors);
    // One worker per core the process may use, at most 8: pinned to one core, one worker.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    ASSERT_EQ(::sched_getaffinity(0, sizeof usable, &usable), 0);
    EXPECT_EQ(detail::ScanWorkerCount(), std::min(8u, static_cast<unsigned>(CPU_COUNT(&usable))));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &usable)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(detail::ScanWorkerCount(), 1u);
    ASSERT_EQ(::sched_setaffinity(0, sizeof usable, &usable), 0);
}

INSTANTIATE_TEST_SUITE_P(Io, ScanResourcesTest, ::testing::Values(ScanOptions::Io::Uring, ScanOptions::Io::Threads),
                         [](const auto& info) { return IoName(info.param); });

std::thread::id g_caller;
std::atomic<bool> g_released{false};
std::atomic<bool> g_holding{false};

/// Holds the worker that reads article 0, not the caller, until released (10 s at most).
void HoldFirstWorker(std::size_t article) {
    if (article != 0 || std::this_thread::get_id() == g_caller) {
        return;
    }
    g_holding = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!g_released.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    g_holding = false;
}

/// A loaded collection, and its page as the serial scan makes it.
struct LoadedCollection {
    explicit LoadedCollection(const std::vector<TestArticle>& articles) {
        testing::WriteCollection(dir, articles);
        LoadCollection(dir.Folders(), lists);
        ScanOptions options;
        options.io = ScanOptions::Io::Serial;
        detail::SetScanOptions(options);
        serial = Page();
    }
    std::string Page() const { return BuildResultPage("NEEDLE", lists, dir.Folders(), app::QuarveloSearch()); }

    TempDataFolder dir;
    ArticleLists lists;
    std::string serial;
};

/// A worker the system holds back does not hold the search back: the caller reads that chunk's
/// twins itself, and the page is the serial scan's.
TEST_P(ScanResourcesTest, HeldWorkerDoesNotHoldTheSearch) {
    std::vector<TestArticle> articles = Plain(40);
    articles[7].twin = "NO WORD\r\n";
    const LoadedCollection c(articles);
    ScanOptions options;
    options.io = GetParam();
    options.workers = 2;
    options.chunk = 4;
    options.window = 8;
    options.beforeArticle = HoldFirstWorker;
    detail::SetScanOptions(options);
    g_caller = std::this_thread::get_id();
    g_released = false;
    const std::string parallel = c.Page();
    EXPECT_TRUE(g_holding.load()) << "the search waited for the held worker";
    g_released = true;
    detail::WaitForScanWorkers();
    EXPECT_TRUE(parallel == c.serial);
}

/// Holds the worker that reads article 0 a little, and slows the caller's own reading, so that
/// the scan goes on well past the window while that worker still writes its outcomes.
void LateFirstWorker(std::size_t article) {
    if (std::this_thread::get_id() == g_caller) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    } else if (article == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

/// The slots of a chunk the caller took over stay its worker's until the worker is done: no
/// other worker reads into them meanwhile.
TEST_P(ScanResourcesTest, LateWorkerKeepsItsSlots) {
    const LoadedCollection c(Plain(600));
    ScanOptions options;
    options.io = GetParam();
    options.workers = 3;
    options.chunk = 2;
    options.window = 6;
    options.takeOverAfter = std::chrono::microseconds(0);
    options.beforeArticle = LateFirstWorker;
    detail::SetScanOptions(options);
    g_caller = std::this_thread::get_id();
    for (int round = 0; round < 5; ++round) {
        EXPECT_TRUE(c.Page() == c.serial) << "round " << round;
    }
    detail::WaitForScanWorkers();
}

class HugeTwinTest : public ::testing::TestWithParam<ScanOptions::Io> {
  protected:
    void TearDown() override { detail::SetScanOptions({}); }
};

/// Twins of a terabyte each, sparse: a short text, then zeros up to the end (one of them zeros
/// only). Their text ends at the first NUL, so the page is that of the short twins; no reader
/// holds such a twin whole.
TEST_P(HugeTwinTest, TerabyteTwinsGiveThePageOfTheirText) {
    std::vector<TestArticle> articles = Plain(40);
    articles[3].twin = "";
    const LoadedCollection c(articles);
    for (const TestArticle& a : articles) {
        const std::string path = ToFileSystemPath(c.dir.TwinPath(a.path));
        if (::truncate(path.c_str(), off_t{1} << 40) != 0) {
            GTEST_SKIP() << "this file system keeps no sparse file of a terabyte";
        }
    }
    ScanOptions options;
    options.io = GetParam();
    detail::SetScanOptions(options);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(c.Page() == c.serial) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Io, HugeTwinTest,
                         ::testing::Values(ScanOptions::Io::Uring, ScanOptions::Io::Threads, ScanOptions::Io::Serial),
                         [](const auto& info) { return IoName(info.param); });

/// The ring on its own: only regular files are read, whole, and only up to the batch's limit.
TEST(UringReaderTest, ReadsRegularFilesOnlyAndWhole) {
    auto reader = detail::UringReader::Create(8);
    if (!reader) {
        GTEST_SKIP() << "io_uring is unavailable here; the search uses plain workers";
    }
    TempDataFolder dir;
    const std::string base = ToFileSystemPath(dir.Root());
    TempDataFolder::WriteBytes(base + "regular", "REGULAR BYTES");
    TempDataFolder::WriteBytes(base + "empty", "");
    TempDataFolder::WriteBytes(base + "limit", std::string(16, 'L'));
    TempDataFolder::WriteBytes(base + "large", std::string(17, 'L'));
    std::filesystem::create_directories(base + "folder");
    ASSERT_EQ(::mkfifo((base + "fifo").c_str(), 0600), 0);
    const int writer = ::open((base + "fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "PIPE", 4), 4);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"regular", "REGULAR BYTES"},  {"fifo", "-"},     {"missing", "-"}, {"folder", "-"}, {"empty", ""},
        {"limit", "LLLLLLLLLLLLLLLL"}, {"large", "large"}};
    std::vector<detail::UringReader::Item> items(expected.size());
    for (std::size_t j = 0; j < items.size(); ++j) {
        items[j].path = base + expected[j].first;
    }
    detail::GrowingBuffer arena;
    // Whole paths, then paths opened from their folder, twice each: buffers and ring reused.
    const int folderFd = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    const detail::UringReader::Folder folders[] = {{}, {folderFd, base.size()}};
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(reader->ReadBatch(items, items.size(), 16, arena, folders[round / 2]));
        for (std::size_t j = 0; j < items.size(); ++j) {
            const std::string got = items[j].large    ? "large"
                                    : items[j].opened ? std::string(items[j].data, items[j].size)
                                                      : "-";
            EXPECT_EQ(got, expected[j].second) << expected[j].first << " round " << round;
        }
    }
    ::close(folderFd);
    char pipe[8];
    EXPECT_EQ(::read(writer, pipe, sizeof pipe), 4); // what the writer put there is still unread
    ::close(writer);
}

} // namespace
} // namespace collection
