/*
 * Checks three byte-for-byte text transforms (accent removal, upper-casing, and the search key
 * that combines them) over every byte value, on sample names, and on NUL bytes. Each expected-map
 * builder lists only the bytes that change, and ExpectByteMap treats any unlisted byte as mapping
 * to itself. The single-byte functions are also checked against their string versions.
 */
#include "collection/search_key.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace collection {
namespace {

// The expected maps, written out letter group by letter group; every byte not listed stays.
std::map<int, int> RemoveAcentosChanges() {
    // Lists accented high bytes mapped to their plain letter in the same case; nothing is
    // upper-cased here.
    std::map<int, int> m;
    auto set = [&m](std::initializer_list<int> bytes, char plain) {
        for (int b : bytes) {
            m[b] = static_cast<unsigned char>(plain);
        }
    };
    set({0xE0, 0xE1, 0xE2, 0xE3, 0xE4}, 'a');
    set({0xC0, 0xC1, 0xC2, 0xC3, 0xC4}, 'A');
    set({0xE7}, 'c');
    set({0xC7}, 'C');
    set({0xE8, 0xE9, 0xEA, 0xEB}, 'e');
    set({0xC8, 0xC9, 0xCA, 0xCB}, 'E');
    set({0xEC, 0xED, 0xEE, 0xEF}, 'i');
    set({0xCC, 0xCD, 0xCE, 0xCF}, 'I');
    set({0xF1}, 'n');
    set({0xD1}, 'N');
    set({0xF2, 0xF3, 0xF4, 0xF5, 0xF6}, 'o');
    set({0xD2, 0xD3, 0xD4, 0xD5, 0xD6}, 'O');
    set({0xF9, 0xFA, 0xFB, 0xFC}, 'u');
    set({0xD9, 0xDA, 0xDB, 0xDC}, 'U');
    set({0xFD, 0xFF}, 'y');
    set({0xDD, 0x9F}, 'Y');
    return m;
}

std::map<int, int> UpperCaseChanges() {
    std::map<int, int> m;
    // ASCII lowercase moves down by 0x20, for example 'a' (0x61) becomes 'A' (0x41).
    for (int c = 'a'; c <= 'z'; ++c) {
        m[c] = c - 0x20;
    }
    m[0x9A] = 0x8A;
    m[0x9C] = 0x8C;
    m[0x9E] = 0x8E;
    // This pair is set by hand because 0xFF minus 0x20 would give 0xDF, not 0x9F.
    m[0xFF] = 0x9F;
    // The high lowercase block shifts the same way except 0xF7, which stays; for example 0xE9
    // becomes 0xC9.
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) {
            m[c] = c - 0x20;
        }
    }
    return m;
}

std::map<int, int> SearchKeyChanges() {
    // Upper-casing after accent removal: 0xE9 goes to 'e' and then 'E', and 0xFF goes to 'y' and
    // then 'Y'. A byte that accent removal leaves alone takes its upper-case value, as with 0xE5
    // to 0xC5.
    std::map<int, int> m;
    for (int c = 'a'; c <= 'z'; ++c) {
        m[c] = c - 0x20;
    }
    auto set = [&m](std::initializer_list<int> bytes, int to) {
        for (int b : bytes) {
            m[b] = to;
        }
    };
    set({0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4}, 'A');
    set({0xE7, 0xC7}, 'C');
    set({0xE8, 0xE9, 0xEA, 0xEB, 0xC8, 0xC9, 0xCA, 0xCB}, 'E');
    set({0xEC, 0xED, 0xEE, 0xEF, 0xCC, 0xCD, 0xCE, 0xCF}, 'I');
    set({0xF1, 0xD1}, 'N');
    set({0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6}, 'O');
    set({0xF9, 0xFA, 0xFB, 0xFC, 0xD9, 0xDA, 0xDB, 0xDC}, 'U');
    set({0xFD, 0xFF, 0xDD, 0x9F}, 'Y');
    set({0xE5}, 0xC5); // å
    set({0xE6}, 0xC6); // æ
    set({0xF0}, 0xD0); // ð
    set({0xF8}, 0xD8); // ø
    set({0xFE}, 0xDE); // þ
    set({0x9A}, 0x8A); // š
    set({0x9C}, 0x8C); // œ
    set({0x9E}, 0x8E); // ž
    return m;
}

std::string AllBytes() {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    return all;
}

void ExpectByteMap(std::string (*fn)(std::string_view), const std::map<int, int>& changes, const char* what) {
    // Twice over so the bulk path (16 bytes at a time) and the byte-wise tail both see every byte.
    const std::string input = AllBytes() + AllBytes().substr(1) + "x";
    const std::string out = fn(input);
    ASSERT_EQ(out.size(), input.size()) << what;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const int c = static_cast<unsigned char>(input[i]);
        const auto it = changes.find(c);
        // Any byte missing from the map must come back unchanged.
        const int expected = it == changes.end() ? c : it->second;
        EXPECT_EQ(static_cast<unsigned char>(out[i]), expected) << what << " byte 0x" << std::hex << c;
    }
}

TEST(SearchKeyTest, EveryByteMapsAsItsLetterDoes) {
    ExpectByteMap(RemoveAcentos, RemoveAcentosChanges(), "RemoveAcentos");
    ExpectByteMap(UpperCase1252, UpperCaseChanges(), "UpperCase1252");
    ExpectByteMap(MakeSearchKey, SearchKeyChanges(), "MakeSearchKey");
    // The single-byte form of the key must equal upper-casing after accent removal, checked for
    // all 256 values.
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_EQ(SearchKeyByte(b), UpperCase1252Byte(RemoveAcentosByte(b)));
    }
}

struct KeyCase {
    const char* text;
    const char* key;
};

class MakeSearchKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MakeSearchKeyTest, GivesTheKeyOfAName) {
    EXPECT_EQ(MakeSearchKey(GetParam().text), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MakeSearchKeyTest,
    ::testing::Values(KeyCase{"S\xE3o Jo\xE3o", "SAO JOAO"}, KeyCase{"Concei\xE7\xE3o", "CONCEICAO"},
                      KeyCase{"\xC5ngstr\xF6m", "\xC5NGSTROM"}, KeyCase{"\xD8resund", "\xD8RESUND"},
                      KeyCase{"Stra\xDF"
                              "e",
                              "STRA\xDF"
                              "E"},
                      KeyCase{"\x8Cuvre", "\x8CUVRE"}, KeyCase{"\xFF\x9F", "YY"},
                      KeyCase{"\xEF\xBB\xBFName", "I\xBB\xBFNAME"}, KeyCase{"name ", "NAME "}, KeyCase{"", ""},
                      KeyCase{"a\r\nb\nc\r\xE9", "A\r\nB\nC\rE"},
                      KeyCase{"long accented \xE1\xE9\xED\xF3\xFA and plain text mixed",
                              "LONG ACCENTED AEIOU AND PLAIN TEXT MIXED"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return testing::RowName(info.param.text); });

// Each step alone keeps length and NUL bytes: accent removal keeps case, and upper-casing keeps
// accents.
TEST(SearchKeyTest, StepsKeepLengthAndNul) {
    const std::string withNul("a\0\xE9", 3);
    EXPECT_EQ(RemoveAcentos(withNul), std::string("a\0e", 3));
    EXPECT_EQ(UpperCase1252(withNul), std::string("A\0\xC9", 3));
    EXPECT_EQ(UpperCase1252("a\xE7\xE3o"), "A\xC7\xC3O");
    EXPECT_EQ(RemoveAcentos("S\xE3o Jo\xE3o"), "Sao Joao");
}

} // namespace
} // namespace collection
