/*
 * Tests FindKey, which gives an index into a LineList for a typed key, and KeyCollator, which
 * compares keys case-blind and lets accents decide only between equal letters. A parameterised
 * suite runs FindKey over small key lists with a collator built from an empty locale name. The
 * other tests call Compare directly, one of them after switching the process's ICU default locale
 * to POSIX-style names and then restoring it.
 */
#include "collection/find_key.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>

#include <string>
#include <vector>

namespace collection {
namespace {

// Appends each key in the order given, so unsorted lists reach FindKey unsorted.
LineList Keys(const std::vector<std::string>& keys) {
    LineList list;
    for (const std::string& key : keys) {
        list.Append(key);
    }
    return list;
}

struct FindCase {
    std::vector<std::string> keys;
    std::string typed;
    std::size_t expected;
};

class FindKeyTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindKeyTest, HalvingLandsOnTheExpectedLine) {
    const KeyCollator root("");
    EXPECT_EQ(FindKey(Keys(GetParam().keys), GetParam().typed, root), GetParam().expected);
}

const std::vector<std::string> kFruits{"ABACATE", "BANANA", "CAJU"};

// Puts the typed text and every key into the name, so cases that differ only in their keys stay
// distinct.
std::string FindCaseName(const ::testing::TestParamInfo<FindCase>& info) {
    std::string name = testing::RowName(info.param.typed) + "_in";
    for (const std::string& key : info.param.keys) {
        name += "_" + testing::RowName(key);
    }
    return info.param.keys.empty() ? name + "_nothing" : name;
}

// Expected indexes follow a halving that takes the lower middle and stops on an equal key,
// otherwise giving the insertion point. For "BB" in A,B,B,B,C it probes index 2 (B), then 3 (B),
// then 4 (C) and lands on 4. For "B" in ZEBRA,ABACATE,MANGA,BANANA it probes ABACATE, then MANGA,
// and gives 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, FindKeyTest,
    ::testing::Values(FindCase{kFruits, "B", 1}, FindCase{kFruits, "BAN", 1}, FindCase{kFruits, "BANANA", 1},
                      FindCase{kFruits, "C", 2}, FindCase{kFruits, "Z", 3}, FindCase{kFruits, "A", 0},
                      FindCase{kFruits, "b", 1}, // case is ignored
                      FindCase{{"JOSE", "JOSEF"}, "JOS\xC9", 1}, FindCase{{"JOSE", "JOSEF"}, "JOSE", 0},
                      FindCase{{"JOSE", "JOS\xC9", "JOSEF"}, "JOS\xC9", 1}, FindCase{{"A", "B", "B", "B", "C"}, "B", 2},
                      FindCase{{"A", "B", "B", "B", "C"}, "BB", 4},
                      FindCase{{"A", "B", "B", "C"}, "B", 1}, // the lower of two middles
                      FindCase{{"ZEBRA", "ABACATE", "MANGA", "BANANA"}, "MANGA", 2},
                      FindCase{{"ZEBRA", "ABACATE", "MANGA", "BANANA"}, "B", 2}, FindCase{{}, "A", 0},
                      FindCase{{"A"}, "", 0}),
    FindCaseName);

TEST(KeyCollatorTest, AccentsDecideOnlyBetweenEqualLetters) {
    const KeyCollator root("");
    EXPECT_LT(root.Compare("JOSE", "JOS\xC9"), 0);
    EXPECT_LT(root.Compare("JOS\xC9", "JOSEF"), 0);
    EXPECT_EQ(root.Compare("jos\xE9", "JOS\xC9"), 0);
    // As bytes, 0xC1 sorts after 'B', so a plain byte comparison would give the opposite sign.
    EXPECT_LT(root.Compare("\xC1RVORE", "BANANA"), 0); // not a byte comparison
    EXPECT_EQ(root.Compare("", ""), 0);
    const std::string longKey(1000, 'A');
    EXPECT_LT(root.Compare(longKey, longKey + "B"), 0);
    EXPECT_EQ(root.Compare(longKey, std::string(1000, 'a')), 0);
}

TEST(KeyCollatorTest, EveryByteConverts) {
    const KeyCollator root("");
    // Each of the 256 single-byte values must convert and compare equal to itself.
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(root.Compare(one, one), 0) << c;
    }
    EXPECT_EQ(root.Compare("\x8A", "\x9A"), 0); // S caron, both cases
    EXPECT_EQ(root.Compare("\x80", "\x80"), 0);
}

TEST(KeyCollatorTest, PosixDefaultLocaleFallsBackToACaseBlindCollation) {
    // Copied because the default locale is changed below and restored from this copy.
    const std::string saved = uloc_getDefault();
    // Under each POSIX-style default, the collator must still ignore case, both in Compare and
    // when FindKey finds "ban" at BANANA.
    for (const char* posix : {"en_US_POSIX", "c", "posix"}) {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(posix, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        const KeyCollator collator;
        EXPECT_EQ(collator.Compare("banana", "BANANA"), 0) << posix;
        EXPECT_EQ(FindKey(Keys(kFruits), "ban", collator), 1u) << posix;
    }
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(saved.c_str(), &status);
}

TEST(KeyCollatorTest, DefaultLocaleOfThisProcessIgnoresCase) {
    const KeyCollator collator;
    EXPECT_EQ(collator.Compare("jos\xE9", "JOS\xC9"), 0);
}

} // namespace
} // namespace collection
