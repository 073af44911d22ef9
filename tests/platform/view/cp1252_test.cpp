/*
 * Checks the code page 1252 conversions in both directions and the ANSI text conversion.
 * FromCp1252 and ToCp1252 must form a one-to-one mapping over all 256 bytes, including the
 * unassigned ones and the zero byte, and every character without a byte must encode as a single
 * '?'. ToAnsiText must replace a missing character with a similar letter or '?', giving the same
 * bytes under the C and C.UTF-8 locales, so its result does not depend on the process locale.
 */
#include "platform/cp1252.h"

#include "platform/ansi_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using platform::FromCp1252;
using platform::ToCp1252;

// All 256 byte values in order; decoding must yield exactly 256 UTF-16 units (one per byte), and
// re-encoding must give the same bytes.
TEST(Cp1252, EveryByteRoundTripsExactly) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1252(text), all);
    // Every byte is its own character: no two bytes share a code point.
    for (int b = 0; b < 256; ++b) {
        // Each decoded unit encoded on its own gives back only its own byte, which proves no two
        // bytes decode to the same character.
        EXPECT_EQ(ToCp1252(QString(text.at(b))), std::string(1, static_cast<char>(b))) << b;
    }
}

// A byte and the single UTF-16 unit it must decode to and encode from.
struct NamedChar {
    unsigned char byte;
    char16_t unicode;
};

class Cp1252Named : public ::testing::TestWithParam<NamedChar> {};

TEST_P(Cp1252Named, MapsBothWays) {
    const NamedChar c = GetParam();
    // Built with an explicit length of one, so the 0x00 case is a real one-byte string and not an
    // empty one.
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromCp1252(byte), QString(QChar(c.unicode)));
    EXPECT_EQ(ToCp1252(QString(QChar(c.unicode))), byte);
}

// The unassigned bytes map to the C1 control of the same number, which keeps the round trip above
// complete; the zero byte must survive as NUL.
INSTANTIATE_TEST_SUITE_P(Table, Cp1252Named,
                         ::testing::Values(NamedChar{0x80, 0x20AC}, // euro sign
                                           NamedChar{0x81, 0x0081}, // unassigned: kept as C1 control
                                           NamedChar{0x8D, 0x008D}, NamedChar{0x8F, 0x008F}, NamedChar{0x90, 0x0090},
                                           NamedChar{0x9D, 0x009D}, NamedChar{0x93, 0x201C}, // left double quote
                                           NamedChar{0x96, 0x2013},                          // en dash
                                           NamedChar{0x9F, 0x0178},                          // Y with diaeresis
                                           NamedChar{0xA0, 0x00A0}, NamedChar{0xE3, 0x00E3}, NamedChar{0xFF, 0x00FF},
                                           NamedChar{0x00, 0x0000}));

TEST(Cp1252, TextDecodesAndEncodes) {
    // Each expected value is written in the other encoding, so a decode is compared with an
    // independent UTF-8 decode and an encode with literal bytes.
    EXPECT_EQ(FromCp1252("S\xE3o Jo\xE3o"), QString::fromUtf8("S\xC3\xA3o Jo\xC3\xA3o"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Regi\xC3\xA3o \xE2\x82\xAC")), "Regi\xE3o \x80");
}

TEST(Cp1252, CharactersOutsideBecomeOneQuestionMarkEach) {
    // U+0080 has no byte (0x80 is the euro sign); CJK; a character outside the BMP (one '?',
    // not one per surrogate); a lone surrogate.
    const QString text = QString(QChar(0x0080)) + QChar(0x4E2D) + QString::fromUtf8("\xF0\x9F\x98\x80") +
                         QChar(0xD800) + QLatin1Char('x');
    // Five inputs (U+0080, a CJK character, a surrogate pair, a lone surrogate, 'x') give four '?'
    // and 'x', because the pair counts as one character.
    EXPECT_EQ(ToCp1252(text), "????x");
}

TEST(AnsiText, ACharacterTheCodePageLacksBecomesOneByteUnderEveryLocale) {
    struct Case {
        const char* name;
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"inTheCodePage", "S\xC3\xA3o \xE2\x82\xAC \xC2\x81", "S\xE3o \x80 \x81"},
        {"lettersWithoutADecomposition", "\xC5\x82 \xC5\x81 \xC4\x91", "l L d"},           // ł Ł đ
        {"lettersWithMarks", "\xC4\x80 \xC5\x91 \xC7\x96", "A o \xFC"},                    // Ā ő ǖ (keeps ü)
        {"fullWidthLetter", "\xEF\xBC\xA1", "A"},                                          // Ａ
        {"symbolsOfTwoLettersGiveOne", "\xE2\x86\x92 \xE2\x84\x96 \xEF\xAC\x81", "? ? ?"}, // → № ﬁ
        {"noSimilarLetter", "\xE6\xBC\xA2\xF0\x9F\x98\x80\xCE\xA9", "???"},                // 漢, an emoji, Ω
        {"loneSurrogateAndNul", "", std::string("?\0x", 3)},
    };
    // The current locale name is copied into a std::string, since the pointer setlocale returns
    // may be overwritten by the next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (const Case& c : cases) {
            QString text = QString::fromUtf8(c.utf8);
            // An empty UTF-8 string marks the case that is built by hand, because a lone surrogate
            // cannot be written as valid UTF-8 and a NUL would end the C string.
            if (text.isEmpty()) {
                text = QString(QChar(0xDC00)) + QChar(0) + QLatin1Char('x');
            }
            // The same expected bytes under both locales.
            EXPECT_EQ(platform::ToAnsiText(text), c.expected) << c.name << " under " << locale;
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
