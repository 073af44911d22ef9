/*
 * Tests how the article lists are loaded: LoadCollection reads the names, paths and types lists
 * from the output folder, ReadIndexListFiles reads five whole texts for the second edition, and
 * FillArticleLists splits those into the lists. Most tests write list files into a temporary data
 * folder, load them and compare each list as plain lines. They pin how line breaks, empty lines, a
 * NUL byte and unequal lengths are treated, which file an open failure names, that a failed
 * LoadCollection leaves the lists empty, and that no file descriptor stays open.
 */
#include "collection/article_lists.h"
#include "collection/errors.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace collection {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDataFolder;
using namespace std::string_literals;

// Copies the list by index into strings, so a failed comparison prints every line.
Lines ToLines(const LineList& list) {
    Lines lines;
    for (std::size_t i = 0; i < list.size(); ++i) {
        lines.emplace_back(list[i]);
    }
    return lines;
}

// Counts the process's open descriptors through /proc/self/fd, so it works only on Linux; the
// iterator's own descriptor is counted each time, so two counts are equal when nothing else was
// left open.
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

// A failed load must leave all six lists empty, the two second-edition lists included.
void ExpectAllEmpty(const ArticleLists& lists) {
    EXPECT_TRUE(lists.listNomes.empty());
    EXPECT_TRUE(lists.listNomesBusca.empty());
    EXPECT_TRUE(lists.listArquivos.empty());
    EXPECT_TRUE(lists.listAtuacao.empty());
    EXPECT_TRUE(lists.listRegiao.empty());
    EXPECT_TRUE(lists.listData.empty());
}

// Display names get a leading space, while their search form is upper case without it; an empty
// line stays an empty entry, a trailing space is kept, and the break after the last line adds no
// entry, so four names give ArticleCount 4.
TEST(LoadCollectionTest, FillsTheFourListsLineByLine) {
    TempDataFolder dir;
    dir.WriteList("lista_nome.txt", "S\xE3o Jo\xE3o\r\nConcei\xE7\xE3o\r\n\r\nfim \r\n");
    // With no break after the last path, that path is still a line.
    dir.WriteList("filemd5.txt", "a\\01\\p1\r\na\\02\\p2\r\n\r\na\\04\\p4");
    // Two breaks at the end give one empty last entry, not two.
    dir.WriteList("lista_atuacao.txt", "Pol\xEDtica\r\n\r\nArte\r\n\r\n");
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    EXPECT_EQ(lists.ArticleCount(), 4u);
    EXPECT_EQ(ToLines(lists.listNomes), (Lines{" S\xE3o Jo\xE3o", " Concei\xE7\xE3o", " ", " fim "}));
    EXPECT_EQ(ToLines(lists.listNomesBusca), (Lines{"SAO JOAO", "CONCEICAO", "", "FIM "}));
    EXPECT_EQ(ToLines(lists.listArquivos), (Lines{"a\\01\\p1", "a\\02\\p2", "", "a\\04\\p4"}));
    EXPECT_EQ(ToLines(lists.listAtuacao), (Lines{"Pol\xEDtica", "", "Arte", ""}));
}

// Each parameter spells the same four lines, the third empty, with different line breaks.
class LineBreakKindsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LineBreakKindsTest, GiveTheSameLists) {
    TempDataFolder dir;
    dir.WriteList("lista_nome.txt", GetParam());
    dir.WriteList("filemd5.txt", GetParam());
    dir.WriteList("lista_atuacao.txt", GetParam());
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    EXPECT_EQ(ToLines(lists.listNomes), (Lines{" Ana", " Bia", " ", " Cl\xE1udio"}));
    EXPECT_EQ(ToLines(lists.listNomesBusca), (Lines{"ANA", "BIA", "", "CLAUDIO"}));
    EXPECT_EQ(ToLines(lists.listArquivos), (Lines{"Ana", "Bia", "", "Cl\xE1udio"}));
    EXPECT_EQ(ToLines(lists.listAtuacao), ToLines(lists.listArquivos));
}

// CR LF, LF and CR each end a line; in the mixed cases a CR LF pair is one break while LF then CR
// is two, which gives the empty third line.
INSTANTIATE_TEST_SUITE_P(Files, LineBreakKindsTest,
                         ::testing::Values("Ana\r\nBia\r\n\r\nCl\xE1udio\r\n", "Ana\nBia\n\nCl\xE1udio\n",
                                           "Ana\rBia\r\rCl\xE1udio\r", "Ana\r\nBia\n\rCl\xE1udio",
                                           "Ana\rBia\r\n\nCl\xE1udio\n"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return testing::RowName(info.param);
                         });

TEST(LoadCollectionTest, NulEndsTheNamesAndTheSignatureBelongsToTheFirstName) {
    TempDataFolder dir;
    // The s suffix makes a std::string that keeps the NUL byte; a plain literal would end at it.
    dir.WriteList("lista_nome.txt", "\xEF\xBB\xBFum\r\ndois\r\ntr\0es\r\nquatro\r\n"s);
    dir.WriteList("filemd5.txt", "p1\r\np2\r\np3\r\np4\r\n");
    dir.WriteList("lista_atuacao.txt", "");
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    // Reading the names stops at the NUL: the third name keeps its bytes before it, the fourth is
    // never read, and the bytes at the start of the file stay part of the first name in both
    // forms.
    EXPECT_EQ(ToLines(lists.listNomes), (Lines{" \xEF\xBB\xBFum", " dois", " tr"}));
    EXPECT_EQ(ToLines(lists.listNomesBusca), (Lines{"I\xBB\xBFUM", "DOIS", "TR"}));
    // The NUL ends only the names; the paths list still has all four lines.
    EXPECT_EQ(lists.listArquivos.size(), 4u);
    EXPECT_TRUE(lists.listAtuacao.empty()); // an empty file is no error
}

// Nothing pads or trims the lists to the names' length; ArticleCount follows the names alone, and
// indexing past a shorter list throws ListIndexError.
TEST(LoadCollectionTest, UnequalListsKeepTheirOwnLengths) {
    TempDataFolder dir;
    dir.WriteList("lista_nome.txt", "a\r\nb\r\nc\r\nd\r\ne\r\n");
    dir.WriteList("filemd5.txt", "p0\r\np1\r\np2\r\n");
    dir.WriteList("lista_atuacao.txt", "c0\r\nc1\r\nc2\r\nc3\r\nc4\r\nc5\r\nc6\r\n");
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    EXPECT_EQ(lists.ArticleCount(), 5u);
    EXPECT_EQ(lists.listNomes.size(), 5u);
    EXPECT_EQ(lists.listArquivos.size(), 3u);
    EXPECT_EQ(lists.listAtuacao.size(), 7u);
    EXPECT_THROW(lists.listArquivos.at(3), ListIndexError);
}

// An empty names file gives no article even though a path was read.
TEST(LoadCollectionTest, EmptyNamesGiveNoArticle) {
    TempDataFolder dir;
    dir.WriteList("lista_nome.txt", "");
    dir.WriteList("filemd5.txt", "p0\r\n");
    dir.WriteList("lista_atuacao.txt", "");
    ArticleLists lists;
    LoadCollection(dir.Folders(), lists);
    EXPECT_EQ(lists.ArticleCount(), 0u);
    EXPECT_TRUE(lists.listNomes.empty());
    EXPECT_EQ(lists.listArquivos.size(), 1u);
}

// One case: the files written, and the first file missing in the load order lista_nome, filemd5,
// lista_atuacao.
struct MissingCase {
    std::vector<const char*> present;
    const char* named; // the file the error names
};

class MissingIndexFileTest : public ::testing::TestWithParam<MissingCase> {};

// "lista_nome.txt" -> "lista_nome"
std::string ListName(const char* file) {
    const std::string name = file;
    return name.substr(0, name.rfind('.'));
}

// Builds a test name such as fails_at_filemd5_with_lista_nome; with no file written it ends in
// _none.
std::string MissingCaseName(const ::testing::TestParamInfo<MissingCase>& info) {
    std::string name = "fails_at_" + ListName(info.param.named) + "_with";
    for (const char* present : info.param.present) {
        name += "_" + ListName(present);
    }
    return info.param.present.empty() ? name + "_none" : name;
}

TEST_P(MissingIndexFileTest, NamesTheFirstFileThatCannotBeOpened) {
    TempDataFolder dir;
    for (const char* name : GetParam().present) {
        dir.WriteList(name, "x\r\n");
    }
    const DataFolders folders = dir.Folders();
    // Counted after the files are written, so only descriptors the load leaves open can change it.
    const std::size_t descriptors = OpenDescriptors();
    ArticleLists lists;
    try {
        LoadCollection(folders, lists);
        // Reached only when no exception escapes, which fails the test.
        FAIL();
    } catch (const FileOpenError& e) {
        // The message joins the output folder path and the file name with no separator added here.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + folders.pathOutput + GetParam().named);
    }
    ExpectAllEmpty(lists);
    EXPECT_EQ(OpenDescriptors(), descriptors); // every file opened was closed again
}

INSTANTIATE_TEST_SUITE_P(Files, MissingIndexFileTest,
                         ::testing::Values(MissingCase{{"filemd5.txt", "lista_atuacao.txt"}, "lista_nome.txt"},
                                           MissingCase{{"lista_nome.txt", "lista_atuacao.txt"}, "filemd5.txt"},
                                           MissingCase{{"lista_nome.txt", "filemd5.txt"}, "lista_atuacao.txt"},
                                           MissingCase{{"lista_nome.txt"}, "filemd5.txt"},
                                           MissingCase{{"lista_atuacao.txt"}, "lista_nome.txt"},
                                           MissingCase{{}, "lista_nome.txt"}),
                         MissingCaseName);

TEST(LoadCollectionTest, NoOutputFolderNamesTheNamesList) {
    TempDataFolder dir; // the root exists, output/ does not
    ArticleLists lists;
    try {
        LoadCollection(dir.Folders(), lists);
        FAIL();
    } catch (const FileOpenError& e) {
        // Even with the whole folder missing, the names list, tried first, is the file named.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.Folders().pathOutput + "lista_nome.txt");
    }
    ExpectAllEmpty(lists);
}

TEST(LoadCollectionTest, AFolderInPlaceOfAListCannotBeOpened) {
    TempDataFolder dir;
    dir.WriteList("lista_nome.txt", "a\r\n");
    // Writing a file below filemd5.txt puts a folder where that list belongs: it exists but cannot
    // be read as a list.
    dir.WriteList("filemd5.txt/inner", "");
    dir.WriteList("lista_atuacao.txt", "");
    // The names list opened before the folder is closed again, load after load.
    const std::size_t descriptors = OpenDescriptors();
    // Each load starts from fresh lists and must fail the same way.
    for (int load = 0; load < 3; ++load) {
        ArticleLists lists;
        EXPECT_THROW(LoadCollection(dir.Folders(), lists), FileOpenError);
        ExpectAllEmpty(lists);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// Second edition.

const char* const kSecondEditionFiles[] = {"lista_nome.txt", "lista_data.txt", "filemd5.txt", "lista_atuacao.txt",
                                           "lista_regiao.txt"};

class MissingSecondEditionFileTest : public ::testing::TestWithParam<int> {};

TEST_P(MissingSecondEditionFileTest, NamesTheMissingFile) {
    TempDataFolder dir;
    // The output folder is made here, so the file left out is the only thing missing.
    dir.MakeOutputFolder();
    // Writes every file but the one at the parameter's index.
    for (int i = 0; i < 5; ++i) {
        if (i != GetParam()) {
            dir.WriteList(kSecondEditionFiles[i], "x\r\n");
        }
    }
    const std::size_t descriptors = OpenDescriptors();
    try {
        ReadIndexListFiles(dir.Folders());
        FAIL();
    } catch (const FileOpenError& e) {
        // Whatever its place in the order, the missing file is named by its own path.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.OutputPath(kSecondEditionFiles[GetParam()]));
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(EachOfFive, MissingSecondEditionFileTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return ListName(kSecondEditionFiles[info.param]);
                         });

TEST(SecondEditionTest, ReadsTheFiveTextsWhole) {
    TempDataFolder dir;
    for (const char* name : kSecondEditionFiles) {
        // Each file holds its own name and two breaks, so a swapped or trimmed text shows.
        dir.WriteList(name, std::string(name) + "\r\n\r\n");
    }
    const IndexListTexts texts = ReadIndexListFiles(dir.Folders());
    // The texts come back byte for byte with trailing breaks, since splitting is left to
    // FillArticleLists.
    EXPECT_EQ(texts.names, "lista_nome.txt\r\n\r\n");
    EXPECT_EQ(texts.dates, "lista_data.txt\r\n\r\n");
    EXPECT_EQ(texts.paths, "filemd5.txt\r\n\r\n");
    EXPECT_EQ(texts.types, "lista_atuacao.txt\r\n\r\n");
    EXPECT_EQ(texts.regions, "lista_regiao.txt\r\n\r\n");
}

TEST(SecondEditionTest, ChronologyLinesPutTheDateBeforeTheName) {
    IndexListTexts texts;
    texts.names = "Jos\xE9\r\n Recife\r\nSem data\r\nUltimo";
    texts.dates = "12/03/1817\r\n\r\nmar\xE7o de 1900\r\n";
    texts.paths = "p0\r\np1\r\np2\r\np3\r\n";
    texts.types = "Revolta\r\n\r\n";
    texts.regions = "Nordeste\nSul\n";
    ArticleLists lists;
    FillArticleLists(texts, lists);
    EXPECT_EQ(lists.ArticleCount(), 4u);
    // A name with a date line gets a space, the date and a space before it, even for an empty
    // date, which is why the second name has three leading spaces; the fourth name has no date
    // line and gets no prefix, not even the space.
    EXPECT_EQ(ToLines(lists.listNomes),
              (Lines{" 12/03/1817 Jos\xE9", "   Recife", " mar\xE7o de 1900 Sem data", "Ultimo"}));
    // The search form comes from the name alone, in upper case and without the date; the second
    // keeps the name's own leading space.
    EXPECT_EQ(ToLines(lists.listNomesBusca), (Lines{"JOSE", " RECIFE", "SEM DATA", "ULTIMO"}));
    // Dates, types and regions keep their own lengths, and the regions split on LF alone.
    EXPECT_EQ(ToLines(lists.listData), (Lines{"12/03/1817", "", "mar\xE7o de 1900"}));
    EXPECT_EQ(ToLines(lists.listAtuacao), (Lines{"Revolta", ""}));
    EXPECT_EQ(ToLines(lists.listRegiao), (Lines{"Nordeste", "Sul"}));
    EXPECT_EQ(lists.listArquivos.size(), 4u);
}

// Three date lines against two names: every list is filled before the error, and its index 2 is
// the first date with no name.
TEST(SecondEditionTest, MoreDatesThanNamesFailAfterFillingEverything) {
    IndexListTexts texts;
    texts.names = "A\r\nB\r\n";
    texts.dates = "1900\r\n1901\r\n\r\n"; // the doubled break at the end is one more, empty, date
    texts.paths = "p0\r\np1\r\n";
    texts.types = "t\r\n";
    texts.regions = "r\r\n";
    ArticleLists lists;
    try {
        FillArticleLists(texts, lists);
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (2)");
    }
    EXPECT_EQ(ToLines(lists.listNomes), (Lines{" 1900 A", " 1901 B"}));
    EXPECT_EQ(lists.listData.size(), 3u);
    EXPECT_EQ(lists.listArquivos.size(), 2u);
    EXPECT_EQ(lists.listAtuacao.size(), 1u);
    EXPECT_EQ(lists.listRegiao.size(), 1u);
}

// Dates with no names fail at index 0, after the dates and paths are filled but with both names
// lists still empty.
TEST(SecondEditionTest, EmptyNamesWithDatesFailAtIndexZero) {
    IndexListTexts texts;
    texts.dates = "1900\r\n";
    texts.paths = "p\r\n";
    ArticleLists lists;
    try {
        FillArticleLists(texts, lists);
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (0)");
    }
    EXPECT_TRUE(lists.listNomes.empty());
    EXPECT_TRUE(lists.listNomesBusca.empty());
    EXPECT_EQ(lists.listData.size(), 1u);
    EXPECT_EQ(lists.listArquivos.size(), 1u);

    // With all five texts empty there is no date, so no name is asked for and nothing fails.
    ArticleLists none;
    EXPECT_NO_THROW(FillArticleLists(IndexListTexts{}, none));
    ExpectAllEmpty(none);
}

} // namespace
} // namespace collection
