/*
 * Tests the line helpers. SplitLines and the LineList fillers Assign and AssignWithBlank cut text
 * at CR LF, lone LF and lone CR, and stop at the first NUL. ListText and ToListText join lines
 * back together with CR LF after each one. Table cases name the tricky breaks, and ReferenceLines
 * restates the cutting rule so that generated texts, with breaks at every offset of a 16-byte
 * block, can be checked against it. LineList indexing and its out-of-range error are covered too.
 */
#include "collection/errors.h"
#include "collection/line_list.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace collection {
namespace {

using Lines = std::vector<std::string>;

// Copies the views into owned strings so the expectations compare by value.
Lines ToLines(const std::vector<std::string_view>& views) {
    return Lines(views.begin(), views.end());
}

Lines ToLines(const LineList& list) {
    Lines lines;
    for (std::size_t i = 0; i < list.size(); ++i) {
        lines.emplace_back(list[i]);
    }
    return lines;
}

// Copies exactly text.size() bytes into a buffer of that size.
TextBuffer BufferOf(std::string_view text) {
    TextBuffer buffer = TextBuffer::Uninitialised(text.size());
    std::copy(text.begin(), text.end(), buffer.data());
    return buffer;
}

struct SplitCase {
    std::string text;
    Lines lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, CutsAtEveryBreakKindAndStopsAtNul) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(ToLines(SplitLines(c.text)), c.lines);
    // A list filled from the text holds the same lines, also when it takes the buffer over.
    LineList copied;
    // One list copies from a view and the other takes over a TextBuffer; both must hold the same
    // lines.
    copied.Assign(std::string_view(c.text));
    EXPECT_EQ(ToLines(copied), c.lines);
    LineList moved;
    moved.Assign(BufferOf(c.text));
    EXPECT_EQ(ToLines(moved), c.lines);
    // Grid lines: the same lines with one blank in front.
    Lines blanked;
    for (const std::string& line : c.lines) {
        blanked.push_back(" " + line);
    }
    LineList grid;
    // AssignWithBlank puts one blank in front of each line, matching the list built above.
    grid.AssignWithBlank(c.text);
    EXPECT_EQ(ToLines(grid), blanked);
}

using namespace std::string_literals;

// A break is one optional CR followed by one optional LF. So "\n\r" and "\r\r\n" each end an extra
// empty line, a final break adds no empty line, and a NUL ends the text even right after a break.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\n", {"a"}}, SplitCase{"\r\n", {""}},
                      SplitCase{"a\r\nb\r\nc", {"a", "b", "c"}}, SplitCase{"a\nb\nc\n", {"a", "b", "c"}},
                      SplitCase{"a\rb\rc\r", {"a", "b", "c"}}, SplitCase{"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      SplitCase{"x\r\r\ny", {"x", "", "y"}}, SplitCase{"a\n\rb", {"a", "", "b"}},
                      SplitCase{"a\r\rb", {"a", "", "b"}}, SplitCase{"a\n\nb", {"a", "", "b"}},
                      SplitCase{"\n\n", {"", ""}}, SplitCase{"a\r\n\r\n", {"a", ""}}, SplitCase{"a\nb\0c"s, {"a", "b"}},
                      SplitCase{"ab\0cd\r\nef"s, {"ab"}}, SplitCase{"a\r\n\0b"s, {"a"}}, SplitCase{"\0a"s, {}},
                      SplitCase{" a \t\r\n  "s, {" a \t", "  "}},
                      SplitCase{std::string(40, 'x') + "\r\n" + std::string(17, 'y') + "\n\r\n",
                                {std::string(40, 'x'), std::string(17, 'y'), ""}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return testing::RowName(info.param.text); });

// The rule written out byte by byte, to check the lists on texts whose breaks fall at every
// offset of a 16-byte block.
Lines ReferenceLines(const std::string& text) {
    Lines lines;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') {
            ++end;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
    }
    return lines;
}

TEST(LineListTest, BreaksAtEveryOffsetOfABlock) {
    for (const std::string& brk :
         std::vector<std::string>{"\r", "\n", "\r\n", "\n\r", "\r\r\n", std::string(1, '\0')}) {
        for (std::size_t at = 0; at < 40; ++at) {
            // The prefix length moves the first break across offsets 0 to 39. The second run, 31
            // to 37 bytes long, shifts the second break as well. With the NUL break, the text ends
            // at the first NUL.
            std::string text = std::string(at, 'x') + brk + std::string(37 - at % 7, 'y') + brk + "z";
            const Lines expected = ReferenceLines(text);
            EXPECT_EQ(ToLines(SplitLines(text)), expected) << at;
            LineList list;
            list.Assign(std::string(text));
            EXPECT_EQ(ToLines(list), expected) << at;
            LineList grid;
            grid.AssignWithBlank(text);
            // An ASSERT, because the loop below indexes grid up to the expected count.
            ASSERT_EQ(grid.size(), expected.size()) << at;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(std::string(grid[i]), " " + expected[i]) << at;
            }
        }
    }
}

TEST(LineListTest, IndexOutsideTheListThrowsTheListIndexError) {
    LineList list;
    list.Assign(std::string_view("a\r\nb\r\n"));
    EXPECT_EQ(list.at(1), "b");
    // Both a past-the-end index and a negative one throw, and the message shows the value as
    // passed.
    for (long long bad : {2LL, -1LL}) {
        try {
            list.at(bad);
            FAIL() << bad;
        } catch (const ListIndexError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    LineList empty;
    EXPECT_THROW(empty.at(0), ListIndexError);
}

TEST(LineListTest, AppendedLinesFollowAssignedOnes) {
    LineList list;
    list.Assign(std::string("a\r\nb\r\n"));
    // Appended lines go after the assigned ones, an empty line included.
    list.Append("");
    list.Append("c d");
    EXPECT_EQ(ToLines(list), (Lines{"a", "b", "", "c d"}));
    list.Clear();
    EXPECT_TRUE(list.empty());
}

TEST(LineListTest, ListTextEndsEveryLineWithCrLf) {
    EXPECT_EQ(ListText(std::vector<std::string_view>{}), "");
    // The last line gets CR LF too, and an empty list gives empty text.
    EXPECT_EQ(ListText(std::vector<std::string_view>{"a", "", "b"}), "a\r\n\r\nb\r\n");
    LineList list;
    list.Assign(std::string_view("x\ry\n"));
    EXPECT_EQ(ListText(list), "x\r\ny\r\n");
}

struct ToListTextCase {
    const char* name;
    std::string text;
    std::string expected;
};

// ToListText must give what cutting into lines and joining them with CR LF gives, whether the
// text goes out as it stands or is rewritten; breaks on both sides of a 16-byte block edge.
TEST(LineListTest, ToListTextMatchesListTextOfSplitLines) {
    // Fifteen bytes, so a break right after it sits at offset 15 and a CR LF straddles the 16-byte
    // block edge.
    const std::string p15(15, 'a');
    const ToListTextCase cases[] = {
        {"empty", "", ""},
        {"clean", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"clean, no last break", "a\r\nb", "a\r\nb\r\n"},
        {"lone LF", "a\nb\n", "a\r\nb\r\n"},
        {"lone CR", "a\rb", "a\r\nb\r\n"},
        {"CR CR LF", "x\r\r\ny", "x\r\n\r\ny\r\n"},
        {"only a break", "\r\n", "\r\n"},
        {"NUL ends the text", std::string("a\r\nb\0c\r\n", 8), "a\r\nb\r\n"},
        {"NUL after the last break", std::string("a\r\n\0", 4), "a\r\n"},
        {"CR LF across a block edge", p15 + "\r\n" + p15, p15 + "\r\n" + p15 + "\r\n"},
        {"lone CR at a block edge", p15 + "\r" + p15, p15 + "\r\n" + p15 + "\r\n"},
        {"lone LF after a block edge", p15 + "a\n" + p15, p15 + "a\r\n" + p15 + "\r\n"},
        {"CR ends a block, text ends", p15 + "\r", p15 + "\r\n"},
    };
    for (const ToListTextCase& c : cases) {
        EXPECT_EQ(ToListText(c.text), c.expected) << c.name;
        // Ties ToListText to splitting and then joining, whatever the table expects.
        EXPECT_EQ(ToListText(c.text), ListText(SplitLines(c.text))) << c.name;
    }
}

} // namespace
} // namespace collection
