// The result-page writer against what a hostile collection or a broken disk puts in its way:
// links, pipes, second names, a full disk, and the temporaries a killed write left behind.

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace collection {
namespace {

using testing::TempDataFolder;

// Runs `check` in a child process, as an ordinary user when the tests run as root (root may
// write anything, so the permission cases would mean nothing). The child is killed after a
// while, so a write that blocks fails the test instead of hanging it.
bool InChildAsOrdinaryUser(const std::function<bool()>& check) {
    // The check runs in a forked child, so the alarm and the switch to user and group 65534 touch
    // only that child. The parent keeps its own identity and only reads the exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        // As an ordinary user nothing is dropped. As root, setgid must come before setuid, because
        // once the user id is no longer root the group can no longer be changed. If either call
        // fails, check() is skipped and the child exits with 1.
        const bool dropped = ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        ::_exit(dropped && check() ? 0 : 1);
    }
    // The result is true only when the child exited normally with 0. A child killed by the alarm's
    // SIGALRM is not WIFEXITED, so a blocked write counts as a failure.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True only when WriteWholeFile throws FileCreateError with exactly this message, for example
// "Cannot create file " followed by the stored path as given. A write that succeeds returns false,
// and any other exception type propagates to the caller.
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
    // WriteList creates output/locked/ on the way, with "keep" inside it. Mode 0777 on the root
    // and output folders lets the ordinary user in the child reach them. Mode 0666 on outside.txt
    // means a write that followed a link could really change it, so the later check of its content
    // means something.
    void SetUp() override {
        dir.WriteList("locked/keep", "");
        dir.WriteList("outside.txt", "outside");
        // output and locked are file-system paths for raw system calls and end in "/". page keeps
        // the stored form that WriteWholeFile takes.
        output = ToFileSystemPath(dir.Folders().pathOutput);
        locked = output + "locked/";
        page = dir.OutputPath("locked/search.html");
        namespace fs = std::filesystem;
        fs::permissions(dir.Root(), fs::perms::all);
        fs::permissions(output, fs::perms::all);
        ::chmod((output + "outside.txt").c_str(), 0666);
    }
    // Restores write permission on the locked folder. Without it, remove_all in TempDataFolder's
    // destructor could not delete the entries inside it.
    void TearDown() override { ::chmod(locked.c_str(), 0755); }

    // With mode 0555 no ordinary user can create, rename or remove names in the folder. A writer
    // there cannot put anything beside the page, so the page can only be written in place or the
    // write fails.
    void Lock() { ::chmod(locked.c_str(), 0555); }
    // Mode 0666 lets the child, running as an ordinary user, open the page for writing even though
    // root created it.
    void WritePage(std::string_view bytes) {
        dir.WriteList("locked/search.html", bytes);
        ::chmod((locked + "search.html").c_str(), 0666);
    }
    // The file a link or second name may lead to. Every case expects it to still read "outside".
    std::string Outside() const { return dir.ReadOutput("outside.txt"); }

    // Owns the temporary folder, which its destructor removes after TearDown has unlocked the
    // folder.
    TempDataFolder dir;
    std::string output;
    std::string locked;
    std::string page;
};

// One thing placed at locked/search.html before the folder is locked.
struct InPlaceCase {
    const char* name;
    std::function<void(LockedFolder&)> setUp;
    bool written; // the page holds the new bytes; otherwise the write fails and nothing changes
};

// Lets gtest print a failing case by its name instead of the bytes of its std::function member.
void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceWriteTest : public LockedFolder, public ::testing::WithParamInterface<InPlaceCase> {};

// Each case's setUp runs before Lock. That matters because Lock would stop even the setUp from
// making names in the folder once it is no longer root.
TEST_P(InPlaceWriteTest, OnlyARegularFileOfOneNameIsWrittenInPlace) {
    GetParam().setUp(*this);
    Lock();
    struct stat st {};
    // lstat rather than stat, so a link is reported as the link itself and not as the file it
    // leads to.
    ASSERT_EQ(::lstat((locked + "search.html").c_str(), &st), 0);
    const bool readable = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode); // a pipe would block the read
    // Kept so that a failed write can be checked to have left the old bytes untouched. A pipe is
    // not read, because opening it would wait for a writer.
    const std::string before = readable ? TempDataFolder::ReadBytes(locked + "search.html") : std::string();
    const std::string bytes = "<h1>Resultado da Busca</h1>\r\n";
    // In the child, a written case must leave exactly the new bytes. Every other case must fail
    // with the exact "Cannot create file" message.
    EXPECT_TRUE(InChildAsOrdinaryUser([&] {
        if (GetParam().written) {
            WriteWholeFile(page, bytes);
            return TempDataFolder::ReadBytes(page) == bytes;
        }
        return FailsWithCannotCreate(page, bytes);
    }));
    EXPECT_EQ(Outside(), "outside");
    // A link case reads through the link here, so this also rechecks outside.txt. The pipe case is
    // skipped.
    if (!GetParam().written && readable) {
        EXPECT_EQ(TempDataFolder::ReadBytes(locked + "search.html"), before);
    }
}

// The first two cases cover a regular file of one name. The new page must replace a longer old
// page exactly and grow a shorter one.
INSTANTIATE_TEST_SUITE_P(
    Pages, InPlaceWriteTest,
    ::testing::Values(
        InPlaceCase{"LongerOldPageIsCutToLength",
                    [](LockedFolder& f) { f.WritePage("an old page that is longer than the new one"); }, true},
        InPlaceCase{"ShorterOldPageGrows", [](LockedFolder& f) { f.WritePage("x"); }, true},
        InPlaceCase{"LinkToAFileOutsideTheFolder",
                    [](LockedFolder& f) {
                        // A link that a writer following it would use to change outside.txt, a
                        // file outside the locked folder.
                        ASSERT_EQ(::symlink((f.output + "outside.txt").c_str(), (f.locked + "search.html").c_str()), 0);
                    },
                    false},
        InPlaceCase{"SecondNameOfAFileOutsideTheFolder",
                    [](LockedFolder& f) {
                        // A hard link gives outside.txt a second name. A write in place here would
                        // change the outside file too, so the write must fail.
                        ASSERT_EQ(::link((f.output + "outside.txt").c_str(), (f.locked + "search.html").c_str()), 0);
                    },
                    false},
        InPlaceCase{"PipeWithoutReader",
                    [](LockedFolder& f) {
                        // Opening this pipe for writing would block without a reader; the child's
                        // alarm bounds that wait. chmod is needed because mkfifo's mode is reduced
                        // by the umask.
                        ASSERT_EQ(::mkfifo((f.locked + "search.html").c_str(), 0666), 0);
                        ::chmod((f.locked + "search.html").c_str(), 0666);
                    },
                    false}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// The old page must be byte for byte what it was before a write that could not get the room it
// needed. It is read back as root in the parent after the child has finished.
TEST_F(LockedFolder, FullDiskFailsBeforeTheOldPageIsTouched) {
    const std::string old = "<h1>old page</h1>\r\n";
    WritePage(old);
    Lock();
    const std::string bytes(4096, 'n');
    EXPECT_TRUE(InChildAsOrdinaryUser([&] {
        // The file size limit stands in for a full disk: the reservation is refused.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 1024 bytes against a 4096-byte page. With SIGXFSZ ignored, going
        // past the limit makes the write return an error instead of killing the child.
        const rlimit limit{1024, 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && FailsWithCannotCreate(page, bytes);
    }));
    EXPECT_EQ(TempDataFolder::ReadBytes(page), old);
}

// Runs as the test's own user in a writable folder. Afterwards lstat must show a regular file at
// the page's name, so the link itself was replaced, and outside.txt is unchanged.
TEST_F(LockedFolder, LinkInAWritableFolderIsReplacedNotFollowed) {
    ASSERT_EQ(::symlink((output + "outside.txt").c_str(), (output + "search.html").c_str()), 0);
    WriteWholeFile(dir.OutputPath("search.html"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat((output + "search.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(dir.ReadOutput("search.html"), "new");
    EXPECT_EQ(Outside(), "outside");
}

/// The names in `folder` that start with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix) {
    // Only the folder's own entries are listed; subfolders are not entered.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A name shorter than the prefix compares unequal, so it is never taken.
        if (name.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(name);
        }
    }
    // Sorting makes the result independent of directory order, so it can be compared with an
    // expected vector.
    std::sort(names.begin(), names.end());
    return names;
}

/// The temporaries of writes in `folder` (hidden names that begin ".writing-").
std::vector<std::string> Temporaries(const std::string& folder) {
    return NamesStartingWith(folder, ".writing-");
}

/// A write of `path` killed part of the way, as the file-size limit's signal kills it by
/// default: it leaves its temporary behind. Returns that temporary's name.
std::string LeaveAKilledWrite(const std::string& folder, const std::string& path) {
    // The temporaries that already exist, so the killed write's temporary is the one new name
    // found afterwards.
    const std::vector<std::string> before = Temporaries(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        // Default action: the first write past 1024 bytes kills the child with SIGXFSZ. No cleanup
        // runs, so the 4096-byte write's temporary stays behind.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteWholeFile(path, std::string(4096, 'k'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the child exited normally, the write was not killed part of the way and the rest of the
    // test means little.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    // Returns the first name not present before. If there is none, the test is marked failed and
    // an empty name is returned.
    for (const std::string& name : Temporaries(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    ADD_FAILURE() << "the killed write left no temporary";
    return {};
}

TEST(WriteWholeFileTest, OnlyLeftoversOfKilledWritesThatNoWriterHoldsAreRemoved) {
    TempDataFolder dir;
    dir.WriteList("search.html", "old");
    const std::string output = ToFileSystemPath(dir.Folders().pathOutput);
    const std::string page = dir.OutputPath("search.html");
    // Two leftovers: one of the page that will be rewritten, and one of another page that will be
    // made to look like a running write.
    const std::string killed = LeaveAKilledWrite(output, page);
    const std::string held = LeaveAKilledWrite(output, dir.OutputPath("other.html"));
    ASSERT_FALSE(killed.empty());
    ASSERT_FALSE(held.empty());
    // A write that is still running holds its temporary locked.
    const int holder = ::open((output + held).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    // Files of the user's, whatever their names and modes: none is provably a leftover.
    std::string forged = killed;
    // A name that differs from the killed temporary's in one character, the fifth from the end: a
    // '0' there becomes '1', anything else becomes '0'.
    forged[forged.size() - 5] = forged[forged.size() - 5] == '0' ? '1' : '0'; // its check digits wrong
    // Names close to, but not the same as, a writer's temporary, plus the bare prefix and the
    // forged name. Each must keep its content "mine".
    const char* const usersFiles[] = {
        "search.html.tmp-a1B2c3", "search.html.tmp-Zz9Yy8",
        "mine.html.tmp-abc123",   "search.html.backup",
        "search.html.tmp-backup", "search.html.tmp-ab",
        "search.html.tmp-a1-2c3", "other.html.tmp-a1B2c3",
        "search.htmltmp-a1B2c3",  ".writing-",
        forged.c_str(),
    };
    for (const char* name : usersFiles) {
        dir.WriteList(name, "mine");
        ::chmod((output + name).c_str(), 0600);
    }
    // This write must remove only the killed write's leftover. The held temporary and every user
    // file must stay.
    WriteWholeFile(page, "new");
    EXPECT_EQ(dir.ReadOutput("search.html"), "new");
    EXPECT_FALSE(std::filesystem::exists(output + killed)) << "the killed write's temporary stays";
    EXPECT_TRUE(std::filesystem::exists(output + held)) << "a running write's temporary was taken";
    for (const char* name : usersFiles) {
        EXPECT_EQ(dir.ReadOutput(name), "mine") << name;
    }
    ::close(holder); // the write ended without its rename: its temporary is a leftover now
    // With the lock gone, the held temporary is removed too. Only ".writing-" and the forged name
    // remain, and in sorted order ".writing-" comes first because it is a prefix of the other.
    WriteWholeFile(page, "newer");
    EXPECT_EQ(Temporaries(output), (std::vector<std::string>{".writing-", forged}));
}

// Two processes each write the page 300 times, one with 256 KiB of 'a' and one of 'b'. No write
// may throw FileCreateError, and the alarm ends a child that hangs.
TEST(WriteWholeFileTest, WritersInTwoProcessesBothSucceedAndTheLastRenameWins) {
    TempDataFolder dir;
    dir.WriteList("search.html", "old");
    const std::string page = dir.OutputPath("search.html");
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    pid_t children[2] = {};
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] == 0) {
            ::alarm(60);
            int failed = 0;
            for (int n = 0; n < 300; ++n) {
                try {
                    WriteWholeFile(page, i == 0 ? a : b);
                } catch (const FileCreateError&) {
                    ++failed;
                }
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    // Each child exits with 1 if any of its 300 writes failed. A child killed by its alarm also
    // fails this check.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    const std::string last = dir.ReadOutput("search.html");
    // The page must be one writer's whole content, never a mix of the two or a cut-off part.
    EXPECT_TRUE(last == a || last == b);
    // No temporary may be left behind by 600 writes racing each other.
    EXPECT_TRUE(Temporaries(ToFileSystemPath(dir.Folders().pathOutput)).empty());
}

// ---- A file the user chose -------------------------------------------------------------------

/// A folder for chosen files, with a second folder beside it that links may lead into.
class ChosenFile : public ::testing::Test {
  public:
    // "here/" holds the chosen names; "there/" beside it is where links lead. Both are opened to
    // every user for the tests that drop to an ordinary user.
    void SetUp() override {
        here = dir.Root() + "here/";
        there = dir.Root() + "there/";
        std::filesystem::create_directories(here);
        std::filesystem::create_directories(there);
        for (const std::string& folder : {dir.Root(), here, there}) {
            std::filesystem::permissions(folder, std::filesystem::perms::all); // for an ordinary user too
        }
    }
    /// The file's bytes, its name as the file system takes it (a "\" stays).
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // is_symlink does not follow the link, so this tells whether the name is still a link after
    // the write.
    static bool IsLink(const std::string& path) { return std::filesystem::is_symlink(path); }

    TempDataFolder dir;
    std::string here;
    std::string there;
    // Set by the device case's setUp and read by its check, which is why it is a fixture field.
    std::string device;
};

struct ChosenCase {
    const char* name;
    const char* target; // in "here/"
    std::function<void(ChosenFile&)> setUp;
    bool written; // the write succeeds; otherwise it fails
    std::function<void(ChosenFile&)> check;
};

void PrintTo(const ChosenCase& c, std::ostream* os) {
    *os << c.name;
}

class ChosenFileTest : public ChosenFile, public ::testing::WithParamInterface<ChosenCase> {};

constexpr std::string_view kNew = "<p>new</p>\r\n";

// After the write or the expected failure, the case's check runs. Neither folder may keep a
// temporary, whatever the outcome.
TEST_P(ChosenFileTest, TheFileTheNameLeadsToIsWrittenAndNothingElse) {
    const ChosenCase& c = GetParam();
    c.setUp(*this);
    const std::string target = here + c.target;
    if (c.written) {
        WriteChosenFile(target, kNew);
    } else {
        EXPECT_THROW(WriteChosenFile(target, kNew), FileCreateError);
    }
    c.check(*this);
    EXPECT_TRUE(Temporaries(here).empty());
    EXPECT_TRUE(Temporaries(there).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ChosenFileTest,
    ::testing::Values(
        ChosenCase{.name = "LinkToAFileElsewhere",
                   .target = "a.html",
                   .setUp =
                       [](ChosenFile& f) {
                           // An absolute link: the write must go through it, so the link stays a
                           // link and real.html gets the new bytes.
                           TempDataFolder::WriteBytes(f.there + "real.html", "old");
                           std::filesystem::create_symlink(f.there + "real.html", f.here + "a.html");
                       },
                   .written = true,
                   .check =
                       [](ChosenFile& f) {
                           EXPECT_TRUE(f.IsLink(f.here + "a.html"));
                           EXPECT_EQ(ChosenFile::Read(f.there + "real.html"), kNew);
                       }},
        ChosenCase{.name = "ChainOfRelativeLinks",
                   .target = "a.html",
                   .setUp =
                       [](ChosenFile& f) {
                           TempDataFolder::WriteBytes(f.there + "real.html", "old");
                           // The first link is resolved relative to here/, the second relative to
                           // there/. Resolving both against here/ would miss real.html.
                           std::filesystem::create_symlink("../there/b.html", f.here + "a.html");
                           std::filesystem::create_symlink("real.html", f.there + "b.html");
                       },
                   .written = true,
                   .check =
                       [](ChosenFile& f) {
                           EXPECT_TRUE(f.IsLink(f.here + "a.html"));
                           EXPECT_TRUE(f.IsLink(f.there + "b.html"));
                           EXPECT_EQ(ChosenFile::Read(f.there + "real.html"), kNew);
                       }},
        ChosenCase{
            .name = "DanglingLinkNamesTheFileToCreate",
            .target = "a.html",
            .setUp = [](ChosenFile& f) { std::filesystem::create_symlink(f.there + "new.html", f.here + "a.html"); },
            .written = true,
            .check =
                [](ChosenFile& f) {
                    // The link is kept and the file it names is created in there/.
                    EXPECT_TRUE(f.IsLink(f.here + "a.html"));
                    EXPECT_EQ(ChosenFile::Read(f.there + "new.html"), kNew);
                }},
        ChosenCase{.name = "SecondNameShowsTheNewContentToo",
                   .target = "a.html",
                   .setUp =
                       [](ChosenFile& f) {
                           // The old content of 5000 bytes is longer than kNew, so the new file
                           // must also be cut to length.
                           TempDataFolder::WriteBytes(f.there + "real.html", std::string(5000, 'o'));
                           ASSERT_EQ(::link((f.there + "real.html").c_str(), (f.here + "a.html").c_str()), 0);
                       },
                   .written = true,
                   .check =
                       [](ChosenFile& f) {
                           EXPECT_EQ(ChosenFile::Read(f.here + "a.html"), kNew);
                           EXPECT_EQ(ChosenFile::Read(f.there + "real.html"), kNew);
                           // A link count of 2 shows the same file was written. A replaced file
                           // would leave here/a.html with a count of 1.
                           EXPECT_EQ(std::filesystem::hard_link_count(f.here + "a.html"), 2u);
                       }},
        ChosenCase{.name = "BackslashIsPartOfTheName",
                   .target = "a\\b.html",
                   .setUp = [](ChosenFile& f) { std::filesystem::create_directories(f.here + "a"); },
                   .written = true,
                   .check =
                       [](ChosenFile& f) {
                           // The raw name is read, so a backslash converted to "/" would be caught
                           // by both checks.
                           EXPECT_EQ(ChosenFile::Read(f.here + "a\\b.html"), kNew);
                           EXPECT_FALSE(std::filesystem::exists(f.here + "a/b.html"));
                       }},
        ChosenCase{.name = "PipeIsLeftAlone",
                   .target = "a.html",
                   .setUp = [](ChosenFile& f) { ASSERT_EQ(::mkfifo((f.here + "a.html").c_str(), 0666), 0); },
                   .written = false,
                   .check = [](ChosenFile& f) { EXPECT_TRUE(std::filesystem::is_fifo(f.here + "a.html")); }},
        ChosenCase{.name = "LinkToADeviceIsLeftAlone",
                   .target = "a.html",
                   .setUp =
                       [](ChosenFile& f) {
                           // A null device of the test's own where it may make one (a writer
                           // that got this wrong must not replace the system's).
                           const bool own = ::mknod((f.there + "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
                           // mknod usually works only as root. Otherwise the system's null device
                           // is used, and the check then only reads its type.
                           f.device = own ? f.there + "null" : "/dev/null";
                           std::filesystem::create_symlink(f.device, f.here + "a.html");
                       },
                   .written = false,
                   .check =
                       [](ChosenFile& f) {
                           EXPECT_TRUE(f.IsLink(f.here + "a.html"));
                           // The device must still be a character device, not replaced by a
                           // regular file.
                           EXPECT_TRUE(std::filesystem::is_character_file(f.device));
                       }},
        ChosenCase{.name = "LoopOfLinks",
                   .target = "a.html",
                   .setUp =
                       [](ChosenFile& f) {
                           // The two links lead to each other, so resolving the name never ends.
                           // The write must fail and leave a.html a link.
                           std::filesystem::create_symlink("b.html", f.here + "a.html");
                           std::filesystem::create_symlink("a.html", f.here + "b.html");
                       },
                   .written = false,
                   .check = [](ChosenFile& f) { EXPECT_TRUE(f.IsLink(f.here + "a.html")); }}),
    [](const ::testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

// A write through a second name that fails must leave the shared file's old 2000 bytes. The check
// reads them through here/a.html.
TEST_F(ChosenFile, SecondNameKeepsItsOldContentWhenTheWriteFails) {
    const std::string old(2000, 'o');
    TempDataFolder::WriteBytes(there + "real.html", old);
    ::chmod((there + "real.html").c_str(), 0666);
    ASSERT_EQ(::link((there + "real.html").c_str(), (here + "a.html").c_str()), 0);
    EXPECT_TRUE(InChildAsOrdinaryUser([&] {
        // The file size limit stands in for a full disk: the reservation is refused.
        std::signal(SIGXFSZ, SIG_IGN);
        // A limit of 4096 bytes against 8192 new bytes. The old 2000 bytes fit, so only the new
        // content is refused.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return false;
        }
        try {
            WriteChosenFile(here + "a.html", std::string(8192, 'n'));
        } catch (const FileCreateError&) {
            return true;
        }
        return false;
    }));
    // Read as root in the parent after the child has ended.
    EXPECT_EQ(Read(here + "a.html"), old);
}

// length - 5 letters plus ".html" makes a name of exactly length bytes; for example, 255 gives 250
// 'n' and ".html". Both writers must handle names up to 255 bytes and leave no temporary behind.
TEST(WriteWholeFileTest, TargetNamesUpToTheFileSystemsLimitCanBeWritten) {
    TempDataFolder dir;
    dir.MakeOutputFolder();
    const std::string output = ToFileSystemPath(dir.Folders().pathOutput);
    // The unsigned literals are converted to std::size_t for the loop variable.
    for (const std::size_t length : {245u, 250u, 255u}) {
        const std::string name = std::string(length - 5, 'n') + ".html";
        dir.WriteList(name, "old");
        WriteWholeFile(dir.OutputPath(name), "result page");
        EXPECT_EQ(dir.ReadOutput(name), "result page") << length;
        WriteChosenFile(output + name, "export");
        EXPECT_EQ(dir.ReadOutput(name), "export") << length;
    }
    EXPECT_TRUE(Temporaries(output).empty());
}
} // namespace
} // namespace collection
