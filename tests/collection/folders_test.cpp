/*
 * Tests how the data folders are derived from the executable path and how the file helpers treat
 * stored paths. Backslashes in a stored path reach the file system as slashes, whole-file reads
 * keep every byte, and failures throw errors that name the slash form. Whole-file writes replace a
 * page without leaving other files beside it, keep the page's mode bits and respect permissions.
 * TempDataFolder gives each test a scratch root with an output folder. The permission checks run
 * through AsOrdinaryUser, so they still hold when the tests run as root.
 */
#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace collection {
namespace {

using testing::TempDataFolder;

// One row: an executable path and the output folder expected beside it.
struct FolderCase {
    const char* executable;
    const char* output;
};

class DataFoldersTest : public ::testing::TestWithParam<FolderCase> {};

// The data folder is always the output folder plus "dados/", e.g. "/opt/q/quarvelo" gives
// "/opt/q/output/" and "/opt/q/output/dados/".
TEST_P(DataFoldersTest, OutputFolderLiesBesideTheExecutable) {
    const DataFolders f = DataFoldersFor(GetParam().executable);
    EXPECT_EQ(f.pathOutput, GetParam().output);
    EXPECT_EQ(f.pathDados, std::string(GetParam().output) + "dados/");
}

// A bare name with no slash gives "/output/". A path ending in "/" keeps its last folder instead
// of dropping it.
INSTANTIATE_TEST_SUITE_P(Paths, DataFoldersTest,
                         ::testing::Values(FolderCase{"/opt/q/quarvelo", "/opt/q/output/"},
                                           FolderCase{"/quarvelo", "/output/"},
                                           FolderCase{"/a b/c.d/reader", "/a b/c.d/output/"},
                                           FolderCase{"/opt/q/", "/opt/q/output/"}, FolderCase{"reader", "/output/"}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return testing::RowName(info.param.executable);
                         });

TEST(FileAccessTest, BackslashesMeetTheFileSystemAsSlashes) {
    // Only the separators change; every name part, digits included, stays as stored.
    EXPECT_EQ(ToFileSystemPath("/x/dados/a\\3f\\0123"), "/x/dados/a/3f/0123");
    TempDataFolder dir;
    dir.WritePage("a\\3f\\page.htm", "<p>");
    const std::string stored = dir.Folders().pathDados + "a\\3f\\page.htm";
    // The stored name with backslashes finds the page that was written through the slash form.
    EXPECT_TRUE(FileExists(stored));
    EXPECT_EQ(ReadWholeFile(stored), "<p>");
    EXPECT_FALSE(FileExists(dir.Folders().pathDados + "a\\3f")); // a folder is not a file
    EXPECT_FALSE(FileExists(dir.Folders().pathDados + "a\\3f\\missing.htm"));
    // An empty path is reported as missing rather than throwing.
    EXPECT_FALSE(FileExists(""));
}

TEST(FileAccessTest, ReadWholeFileGivesEveryByte) {
    TempDataFolder dir;
    // The explicit length 6 keeps the NUL byte. The literal is split after \xFF so that b is not
    // read as part of that hex escape.
    const std::string bytes("a\0\r\n\xFF"
                            "b",
                            6);
    dir.WriteList("f.txt", bytes);
    EXPECT_EQ(ReadWholeFile(dir.OutputPath("f.txt")), bytes);
    // An empty file reads back as an empty string, not as an error.
    dir.WriteList("empty.txt", "");
    EXPECT_EQ(ReadWholeFile(dir.OutputPath("empty.txt")), "");
}

// A file the program could not open or create is named as the file system saw it: the stored
// backslashes reached it as "/".
struct FileErrorCase {
    const char* name;
    const char* stored;   // below the temporary root, as the program builds it
    bool write;           // WriteWholeFile, otherwise ReadWholeFile
    const char* prepared; // "folder" or "fifo" made at the stored path first, or nothing
    const char* message;  // followed by the root
    const char* shown;    // the file, as the message names it
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const FileErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class FileErrorTest : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrorTest, NamesTheFileAsTheFileSystemSawIt) {
    const FileErrorCase& c = GetParam();
    TempDataFolder dir;
    // The output folder must exist, so the only failure left is the one each case sets up.
    dir.MakeOutputFolder();
    const std::string stored = dir.Root() + c.stored;
    // The folder or fifo is prepared at the slash form, because that is where the stored path
    // lands.
    const std::string fsPath = dir.Root() + c.shown;
    if (std::string_view(c.prepared) == "folder") {
        std::filesystem::create_directories(fsPath);
    } else if (std::string_view(c.prepared) == "fifo") {
        // The fifo case passes only if ReadWholeFile reports an Error instead of waiting for a
        // writer.
        ASSERT_EQ(::mkfifo(fsPath.c_str(), 0600), 0);
    }
    try {
        if (c.write) {
            WriteWholeFile(stored, "x");
        } else {
            ReadWholeFile(stored);
        }
        // Reached only when the call returned without throwing.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message is the case's text, then the root, then the path with its backslashes turned
        // into slashes.
        EXPECT_EQ(std::string(e.what()), c.message + dir.Root() + c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileErrorTest,
                         ::testing::Values(FileErrorCase{.name = "missingTwin",
                                                         .stored = "output/dados/a\\beta.htm.txt",
                                                         .write = false,
                                                         .prepared = "",
                                                         .message = "Cannot open file ",
                                                         .shown = "output/dados/a/beta.htm.txt"},
                                           FileErrorCase{.name = "missingList",
                                                         .stored = "output/lista_nome.txt",
                                                         .write = false,
                                                         .prepared = "",
                                                         .message = "Cannot open file ",
                                                         .shown = "output/lista_nome.txt"},
                                           FileErrorCase{.name = "folder",
                                                         .stored = "output/dados\\a\\3f",
                                                         .write = false,
                                                         .prepared = "folder",
                                                         .message = "Cannot open file ",
                                                         .shown = "output/dados/a/3f"},
                                           FileErrorCase{.name = "fifo",
                                                         .stored = "output\\fifo",
                                                         .write = false,
                                                         .prepared = "fifo",
                                                         .message = "Cannot open file ",
                                                         .shown = "output/fifo"},
                                           FileErrorCase{.name = "createInMissingFolder",
                                                         .stored = "output\\nowhere\\search.html",
                                                         .write = true,
                                                         .prepared = "",
                                                         .message = "Cannot create file ",
                                                         .shown = "output/nowhere/search.html"},
                                           FileErrorCase{.name = "createOverFolder",
                                                         .stored = "output\\dados\\b",
                                                         .write = true,
                                                         .prepared = "folder",
                                                         .message = "Cannot create file ",
                                                         .shown = "output/dados/b"}),
                         [](const ::testing::TestParamInfo<FileErrorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileAccessTest, WriteWholeFileReplacesTheContent) {
    TempDataFolder dir;
    // The old content is longer, so reading back exactly "new" shows that no old tail was kept.
    dir.WriteList("search.html", "old content that is longer");
    WriteWholeFile(dir.OutputPath("search.html"), "new");
    EXPECT_EQ(dir.ReadOutput("search.html"), "new");
    // Writing empty content still creates the file.
    WriteWholeFile(dir.OutputPath("fresh.html"), "");
    EXPECT_TRUE(FileExists(dir.OutputPath("fresh.html")));
    // Nothing is left beside the target.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(ToFileSystemPath(dir.Folders().pathOutput))) {
        ++files;
    }
    EXPECT_EQ(files, 2u); // search.html and fresh.html
}

// The page is set to 0640 first, and the replacement must keep exactly those bits.
TEST(FileAccessTest, WriteWholeFileKeepsTheReplacedPagesPermissionBits) {
    TempDataFolder dir;
    dir.WriteList("search.html", "old");
    const std::string page = ToFileSystemPath(dir.OutputPath("search.html"));
    ::chmod(page.c_str(), 0640);
    WriteWholeFile(dir.OutputPath("search.html"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(page.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileAccessTest, WriteWholeFileFailureKeepsTheOldFile) {
    TempDataFolder dir;
    const std::string noFolder = dir.Root() + "nowhere/search.html";
    try {
        // The folder is missing, so the error names the path exactly as it was passed.
        WriteWholeFile(noFolder, "x");
        FAIL();
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + noFolder);
    }
    // A target that is a folder cannot be replaced; the folder and its content stay.
    dir.WriteList("search.html/inner", "keep");
    EXPECT_THROW(WriteWholeFile(dir.OutputPath("search.html"), "x"), FileCreateError);
    EXPECT_EQ(dir.ReadOutput("search.html/inner"), "keep");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(ToFileSystemPath(dir.Folders().pathOutput))) {
        ++files;
    }
    // The one entry is the search.html folder, so the failed writes left no other file behind.
    EXPECT_EQ(files, 1u);
}

// Runs `check` as an ordinary user: the permission cases mean nothing to root, who may write
// anything. Returns the check's verdict.
bool AsOrdinaryUser(const std::function<bool()>& check) {
    // When not root, the permission checks already apply, so the check runs in this process.
    if (::geteuid() != 0) {
        return check();
    }
    // As root, the check runs in a forked child, so the dropped ids do not affect the rest of the
    // run.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, because after setuid the process could no longer
        // change its group. A failed drop counts as a failed check. _exit ends the child without
        // running the parent's exit handlers or test teardown.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // True only when the child exited normally with status 0; a child killed by a signal counts as
    // a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileAccessTest, WriteWholeFileHonoursPermissions) {
    TempDataFolder dir;
    dir.WriteList("search.html", "old");
    dir.WriteList("locked/search.html", "old and longer"); // no old tail may stay
    const std::string output = ToFileSystemPath(dir.Folders().pathOutput);
    // Root and output folder are opened to everyone, so user 65534 can reach the files inside.
    std::filesystem::permissions(dir.Root(), std::filesystem::perms::all);
    std::filesystem::permissions(output, std::filesystem::perms::all);
    ::chmod((output + "search.html").c_str(), 0444);
    ::chmod((output + "locked/search.html").c_str(), 0666);
    ::chmod((output + "locked").c_str(), 0555);

    // A read-only page is not replaced; a writable page in a folder that takes no new file is
    // written in place.
    EXPECT_TRUE(AsOrdinaryUser([&] {
        // The read-only page must give FileCreateError naming the stored path; any other outcome
        // makes the check false.
        try {
            WriteWholeFile(dir.OutputPath("search.html"), "new");
            return false;
        } catch (const FileCreateError& e) {
            if (std::string(e.what()) != "Cannot create file " + dir.OutputPath("search.html")) {
                return false;
            }
        }
        // locked is 0555, so no new file can be made beside this page. The write must still
        // succeed through the existing 0666 file.
        WriteWholeFile(dir.OutputPath("locked/search.html"), "new");
        // The read-only page must still read "old", and the page in locked must read exactly
        // "new".
        return TempDataFolder::ReadBytes(dir.OutputPath("search.html")) == "old" &&
               TempDataFolder::ReadBytes(dir.OutputPath("locked/search.html")) == "new";
    }));
    ::chmod((output + "locked").c_str(), 0755);
}

} // namespace
} // namespace collection
