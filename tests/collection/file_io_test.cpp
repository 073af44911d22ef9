// The result-page writer against what a hostile collection or a broken disk puts in its way:
// links, pipes, second names, a full disk, and the temporaries a killed write left behind.

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace collection {
namespace {

using testing::TempDataFolder;

// Runs `check` in a child process, as an ordinary user when the tests run as root (root may
// write anything, so the permission cases would mean nothing). The child is killed after a
// while, so a write that blocks fails the test instead of hanging it.
bool InChildAsOrdinaryUser(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        const bool dropped = ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FailsWithCannotCreate(const std::string& path, std::string_view bytes) {
    try {
        WriteWholeFile(path, bytes);
    } catch (const FileCreateError& e) {
        return std::string(e.what()) == "Cannot create file " + path;
    }
    return false;
}

/// An output folder that takes no new file, with a file outside it that a link may point to.
class LockedFolder : public ::testing::Test {
  public:
    void SetUp() override {
        dir.WriteList("locked/keep", "");
        dir.WriteList("outside.txt", "outside");
        output = ToFileSystemPath(dir.Folders().pathOutput);
        locked = output + "locked/";
        page = dir.OutputPath("locked/search.html");
        namespace fs = std::filesystem;
        fs::permissions(dir.Root(), fs::perms::all);
        fs::permissions(output, fs::perms::all);
        ::chmod((output + "outside.txt").c_str(), 0666);
    }
    void TearDown() override { ::chmod(locked.c_str(), 0755); }

    void Lock() { ::chmod(locked.c_str(), 0555); }
    void WritePage(std::string_view bytes) {
        dir.WriteList("locked/search.html", bytes);
        ::chmod((locked + "search.html").c_str(), 0666);
    }
    std::string Outside() const { return dir.ReadOutput("outside.txt"); }

    TempDataFolder dir;
    std::string output;
    std::string locked;
    std::string page;
};

struct InPlaceCase {
    const char* name;
    std::function<void(LockedFolder&)> setUp;
    bool written; // the page holds the new bytes; otherwise the write fails and nothing changes
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceWriteTest : public LockedFolder, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceWriteTest, OnlyARegularFileOfOneNameIsWrittenInPlace) {
    GetParam().setUp(*this);
    Lock();
    struct stat st {};
    ASSERT_EQ(::lstat((locked + "search.html").c_str(), &st), 0);
    const bool readable = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode); // a pipe would block the read
    const std::string before = readable ? TempDataFolder::ReadBytes(locked + "search.html") : std::string();
    const std::string bytes = "<h1>Resultado da Busca</h1>\r\n";
    EXPECT_TRUE(InChildAsOrdinaryUser([&] {
        if (GetParam().written) {
            WriteWholeFile(page, bytes);
            return TempDataFolder::ReadBytes(page) == bytes;
        }
        return FailsWithCannotCreate(page, bytes);
    }));
    EXPECT_EQ(Outside(), "outside");
    if (!GetParam().written && readable) {
        EXPECT_EQ(TempDataFolder::ReadBytes(locked + "search.html"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InPlaceWriteTest,
    ::testing::Values(
        InPlaceCase{"LongerOldPageIsCutToLength",
                    [](LockedFolder& f) { f.WritePage("an old page that is longer than the new one"); }, true},
        InPlaceCase{"ShorterOldPageGrows", [](LockedFolder& f) { f.WritePage("x"); }, true},
        InPlaceCase{"LinkToAFileOutsideTheFolder",
                    [](LockedFolder& f) {
                        ASSERT_EQ(::symlink((f.output + "outside.txt").c_str(), (f.locked + "search.html").c_str()), 0);
                    },
                    false},
        InPlaceCase{"SecondNameOfAFileOutsideTheFolder",
                    [](LockedFolder& f) {
                        ASSERT_EQ(::link((f.output + "outside.txt").c_str(), (f.locked + "search.html").c_str()), 0);
                    },
                    false},
        InPlaceCase{"PipeWithoutReader",
                    [](LockedFolder& f) {
                        ASSERT_EQ(::mkfifo((f.locked + "search.html").c_str(), 0666), 0);
                        ::chmod((f.locked + "search.html").c_str(), 0666);
                    },
                    false}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(LockedFolder, FullDiskFailsBeforeTheOldPageIsTouched) {
    const std::string old = "<h1>old page</h1>\r\n";
    WritePage(old);
    Lock();
    const std::string bytes(4096, 'n');
    EXPECT_TRUE(InChildAsOrdinaryUser([&] {
        // The file size limit stands in for a full disk: the reservation is refused.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && FailsWithCannotCreate(page, bytes);
    }));
    EXPECT_EQ(TempDataFolder::ReadBytes(page), old);
}

TEST_F(LockedFolder, LinkInAWritableFolderIsReplacedNotFollowed) {
    ASSERT_EQ(::symlink((output + "outside.txt").c_str(), (output + "search.html").c_str()), 0);
    WriteWholeFile(dir.OutputPath("search.html"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat((output + "search.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(dir.ReadOutput("search.html"), "new");
    EXPECT_EQ(Outside(), "outside");
}

TEST(WriteWholeFileTest, LeftoversOfAKilledWriteAreRemovedAtTheNextWrite) {
    TempDataFolder dir;
    dir.WriteList("search.html", "old");
    const std::string output = ToFileSystemPath(dir.Folders().pathOutput);
    struct Entry {
        const char* name;
        mode_t mode;
        bool removed;
    };
    const Entry entries[] = {
        {"search.html.tmp-a1B2c3", 0600, true},  // a killed write's temporary
        {"search.html.tmp-Zz9Yy8", 0600, true},  //
        {"search.html.backup", 0600, false},     // a file of the user's, private too
        {"search.html.tmp-backup", 0644, false}, // a file of the user's: not private
        {"search.html.tmp-ab", 0600, false},     // not the temporaries' length
        {"search.html.tmp-a1-2c3", 0600, false}, // not their letters
        {"other.html.tmp-a1B2c3", 0600, false},  // another file's
        {"search.htmltmp-a1B2c3", 0600, false},  // no dot
    };
    for (const Entry& e : entries) {
        dir.WriteList(e.name, "left");
        ::chmod((output + e.name).c_str(), e.mode);
    }
    WriteWholeFile(dir.OutputPath("search.html"), "new");
    EXPECT_EQ(dir.ReadOutput("search.html"), "new");
    for (const Entry& e : entries) {
        EXPECT_EQ(!std::filesystem::exists(output + e.name), e.removed) << e.name;
    }
}

} // namespace
} // namespace collection
