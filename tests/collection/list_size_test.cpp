// Each index list is read with one read of the size taken just before that read, not of the
// size it had when it was opened: all the lists are opened before any is read, and a list that
// grows meanwhile is read whole.
//
// This binary is linked with --wrap=open, so it sees each open of the collection library and
// can grow an earlier list at the moment a later one is opened.

#include "collection/article_lists.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Called with the path after each wrapped open; empty while no test is hooking opens.
std::function<void(std::string_view path)> g_onOpen;

} // namespace

// The unwrapped open, reached under this name because the binary is linked with --wrap=open.
extern "C" int __real_open(const char* path, int flags, ...);

// Stands in for each open of the linked code. It forwards to the real open and only then calls the
// hook, so the named file is already open when an earlier list gets rewritten.
extern "C" int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // open takes a mode argument only when it may create a file, so the variadic mode is read only
    // for O_CREAT or O_TMPFILE. O_TMPFILE spans more than one bit, so all of its bits must be set.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    // mode stays 0 when the caller passed none.
    const int fd = __real_open(path, flags, mode);
    if (g_onOpen) {
        g_onOpen(path);
    }
    return fd;
}

namespace collection {
namespace {

using testing::TempDataFolder;

// The list files written for each layout; each starts with the same two lines.
const char* const kFirstEdition[] = {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt"};
const char* const kSecondEdition[] = {"lista_nome.txt", "lista_data.txt", "filemd5.txt", "lista_atuacao.txt",
                                      "lista_regiao.txt"};

// One row: which list is rewritten, and which later open triggers the rewrite.
struct GrowCase {
    const char* name;
    bool secondEdition;
    const char* grows;    // this list gets a third line...
    const char* openedBy; // ...when this later list is opened
};

void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ListGrowsAfterItsOpen : public ::testing::TestWithParam<GrowCase> {
  protected:
    // Clears the hook, so later opens no longer call a lambda that refers to this finished test's
    // locals.
    void TearDown() override { g_onOpen = nullptr; }
};

TEST_P(ListGrowsAfterItsOpen, IsReadWhole) {
    const GrowCase& c = GetParam();
    TempDataFolder dir;
    dir.MakeOutputFolder();
    const auto write = [&](const char* list) { dir.WriteList(list, "L1\r\nL2\r\n"); };
    if (c.secondEdition) {
        std::for_each(std::begin(kSecondEdition), std::end(kSecondEdition), write);
    } else {
        std::for_each(std::begin(kFirstEdition), std::end(kFirstEdition), write);
    }
    const std::string grown = "L1\r\nL2\r\nL3\r\n";
    bool grew = false;
    const std::string trigger = dir.OutputPath(c.openedBy);
    // Rewrites the grown list at the first open of the trigger list only; grew stops a repeated
    // open from rewriting it again.
    g_onOpen = [&](std::string_view path) {
        if (!grew && path == trigger) {
            grew = true;
            dir.WriteList(c.grows, grown);
        }
    };

    if (c.secondEdition) {
        // The second layout gives each list's raw text, which must equal the three-line content.
        const IndexListTexts texts = ReadIndexListFiles(dir.Folders());
        const std::string_view name(c.grows);
        // lista_atuacao.txt falls through to the last branch, types.
        const TextBuffer& text = name == "lista_nome.txt"   ? texts.names
                                 : name == "lista_data.txt" ? texts.dates
                                 : name == "filemd5.txt"    ? texts.paths
                                                            : texts.types;
        EXPECT_EQ(text.view(), grown);
    } else {
        ArticleLists lists;
        // The first layout loads LineLists, so the grown list must hold three lines, ending in L3.
        LoadCollection(dir.Folders(), lists);
        const std::string_view name(c.grows);
        const LineList& list = name == "lista_nome.txt" ? lists.listNomesBusca
                               : name == "filemd5.txt"  ? lists.listArquivos
                                                        : lists.listAtuacao;
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[2], "L3");
    }
    // Also fails when the trigger list was never opened, in which case the case would have tested
    // nothing.
    EXPECT_TRUE(grew) << "the later list was never opened";
}

INSTANTIATE_TEST_SUITE_P(Lists, ListGrowsAfterItsOpen,
                         ::testing::Values(GrowCase{.name = "namesWhilePathsOpen",
                                                    .secondEdition = false,
                                                    .grows = "lista_nome.txt",
                                                    .openedBy = "filemd5.txt"},
                                           GrowCase{.name = "namesWhileCategoriesOpen",
                                                    .secondEdition = false,
                                                    .grows = "lista_nome.txt",
                                                    .openedBy = "lista_atuacao.txt"},
                                           GrowCase{.name = "pathsWhileCategoriesOpen",
                                                    .secondEdition = false,
                                                    .grows = "filemd5.txt",
                                                    .openedBy = "lista_atuacao.txt"},
                                           GrowCase{.name = "secondEditionNamesWhileRegionsOpen",
                                                    .secondEdition = true,
                                                    .grows = "lista_nome.txt",
                                                    .openedBy = "lista_regiao.txt"},
                                           GrowCase{.name = "secondEditionDatesWhilePathsOpen",
                                                    .secondEdition = true,
                                                    .grows = "lista_data.txt",
                                                    .openedBy = "filemd5.txt"},
                                           GrowCase{.name = "secondEditionTypesWhileRegionsOpen",
                                                    .secondEdition = true,
                                                    .grows = "lista_atuacao.txt",
                                                    .openedBy = "lista_regiao.txt"}),
                         [](const ::testing::TestParamInfo<GrowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace collection
