/*
 * Tests TextCopies, which keeps the host's copy of each open document's text under a numeric id
 * and applies edits measured in UTF-16 units. An edit names the copy it was made against and that
 * copy's length. It keeps keepStart units from the start and keepEnd from the end, and puts the
 * inserted text between them. A stale copy, a wrong length, overlapping kept parts or a cut inside
 * a character is refused with a message beginning with kEditRefused. The store keeps one copy per
 * path, evicts the oldest past a count or byte limit, and keeps recovery copies until forgotten.
 */
#include "scrivlet/core/text_copies.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace scrivlet {
namespace {

// "año 😀 fin": ñ is two bytes and one unit, the emoji four bytes and two units.
const std::string kText = "a\xC3\xB1o \xF0\x9F\x98\x80 fin";
// a, ñ, o and the space are 4 units, the emoji 2, then space, f, i and n 4 more: 10 in all.
constexpr std::size_t kUnits = 10;

TEST(TextCopies, CountsUtf16Units) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length(kText), kUnits);
    // The euro sign is three bytes but one unit.
    EXPECT_EQ(utf16Length("\xE2\x82\xAC"), 1u);
}

TEST(TextCopies, AnEditChangesItsCopy) {
    TextCopies copies;
    const std::uint64_t id = copies.keep("/d/a.md", kText);
    struct Case {
        std::size_t keepStart, keepEnd;
        std::string inserted, expected;
    };
    // Each row gives the units kept from the start and from the end. Keeping 2 and 6 of 10, for
    // example, removes units 2 and 3, the "o " after ñ. Every row is applied to the same kept
    // copy, so apply returns the edited text without changing what id holds.
    const Case cases[] = {
        {kUnits, 0, "!", kText + "!"},                          // typed at the end
        {0, kUnits, "# ", "# " + kText},                        // at the start
        {2, 6, "", "a\xC3\xB1\xF0\x9F\x98\x80 fin"},            // "o " removed after ñ
        {4, 4, "\xE2\x82\xAC", "a\xC3\xB1o \xE2\x82\xAC fin"},  // the emoji replaced
        {0, 0, "new", "new"},                                   // all replaced
        {kUnits, 0, "", kText},                                 // nothing changed
    };
    for (const Case& edit : cases) {
        Result<std::string> text = copies.apply({.base = id,
                                                 .baseLength = kUnits,
                                                 .keepStart = edit.keepStart,
                                                 .keepEnd = edit.keepEnd},
                                                edit.inserted);
        ASSERT_TRUE(text) << text.error().message;
        EXPECT_EQ(text.value(), edit.expected) << edit.keepStart << " " << edit.keepEnd;
    }
}

TEST(TextCopies, FindsEveryCutAcrossLongTexts) {
    // Characters of every width, so that counted blocks end inside characters.
    std::string text;
    // Each block is 1 + 2 + 4 + 3 = 10 bytes and 1 + 1 + 2 + 1 = 5 units, repeated until the text
    // runs past three 4096-byte blocks.
    while (text.size() < 3 * 4096 + 100) {
        text += "a\xC3\xB1\xF0\x9F\x98\x80\xE2\x82\xAC";
    }
    // Units before each character's first byte, and the byte it starts at.
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // A byte not of the form 10xxxxxx starts a character. A lead byte of 0xF0 or above starts
        // a four-byte character, which takes two units.
        if ((byte & 0xC0) != 0x80) {
            starts.emplace_back(units, at);
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    starts.emplace_back(units, text.size());
    ASSERT_EQ(utf16Length(text), units);

    TextCopies copies;
    const std::uint64_t id = copies.keep("/d/long.md", text);
    std::size_t next = 0;
    // At every unit position, keeping cut units from the start, or units − cut from the end, must
    // succeed exactly at character starts and yield the bytes before or after that start. A cut
    // between an emoji's two units must fail.
    for (std::size_t cut = 0; cut <= units; ++cut) {
        const bool atStart = next < starts.size() && starts[next].first == cut;
        const std::size_t bytes = atStart ? starts[next++].second : 0;
        Result<std::string> head =
            copies.apply({.base = id, .baseLength = units, .keepStart = cut}, "");
        Result<std::string> tail =
            copies.apply({.base = id, .baseLength = units, .keepEnd = units - cut}, "");
        ASSERT_EQ(head.ok(), atStart) << cut;
        ASSERT_EQ(tail.ok(), atStart) << cut;
        if (atStart) {
            ASSERT_EQ(head.value(), text.substr(0, bytes)) << cut;
            ASSERT_EQ(tail.value(), text.substr(bytes)) << cut;
        }
    }
}

TEST(TextCopies, RefusesAnEditThatDoesNotFit) {
    TextCopies copies;
    const std::uint64_t id = copies.keep("/d/a.md", kText);
    // The rows are a base the store does not hold, a length that does not match, overlapping kept
    // parts (6 + 5 > 10), a start past the end, and cuts at unit 5, between the emoji's units 4
    // and 5, from either side.
    const std::pair<TextEdit, std::string> cases[] = {
        {{.base = id + 1, .baseLength = kUnits}, "no longer holds"},
        {{.base = id, .baseLength = kUnits - 1}, "not the host's"},
        {{.base = id, .baseLength = kUnits, .keepStart = 6, .keepEnd = 5}, "keeps more"},
        {{.base = id, .baseLength = kUnits, .keepStart = kUnits + 1}, "keeps more"},
        {{.base = id, .baseLength = kUnits, .keepStart = 5}, "cuts a character"},  // inside 😀
        {{.base = id, .baseLength = kUnits, .keepEnd = 5}, "cuts a character"},
    };
    for (const auto& [edit, reason] : cases) {
        Result<std::string> text = copies.apply(edit, "x");
        ASSERT_FALSE(text) << reason;
        // rfind with position 0 checks that the message begins with kEditRefused.
        EXPECT_EQ(text.error().message.rfind(kEditRefused, 0), 0u) << text.error().message;
        EXPECT_NE(text.error().message.find(reason), std::string::npos) << text.error().message;
    }
}

TEST(TextCopies, KeepsOneCopyPerOpenDocumentWithinItsLimits) {
    TextCopies copies;
    const std::uint64_t first = copies.keep("/d/a.md", "one");
    const std::uint64_t second = copies.keep("/d/a.md", "two");
    EXPECT_NE(first, second);
    EXPECT_EQ(copies.find(first), nullptr);  // a path's new text replaces its copy
    EXPECT_EQ(*copies.find(second), "two");

    const std::uint64_t other = copies.keep("/d/b.md", "three");
    const std::uint64_t recovery = copies.keep(recoveryCopyKey("tab-1"), "four");
    // keepOnly drops path copies missing from the list but leaves copies kept under
    // recoveryCopyKey.
    copies.keepOnly({"/d/b.md"});
    EXPECT_EQ(copies.find(second), nullptr);
    EXPECT_EQ(*copies.find(other), "three");
    EXPECT_EQ(*copies.find(recovery), "four");  // recovery copies stay until dropped
    copies.forget(recoveryCopyKey("tab-1"));
    EXPECT_EQ(copies.find(recovery), nullptr);

    std::uint64_t last = 0;
    // kMaxKept + 1 further keeps push out the oldest remaining copy, which is other.
    for (std::size_t i = 0; i <= TextCopies::kMaxKept; ++i) {
        last = copies.keep("/d/" + std::to_string(i) + ".md", "x");
    }
    EXPECT_EQ(copies.find(other), nullptr);  // the oldest went past the count
    EXPECT_NE(copies.find(last), nullptr);

    // Past the byte limit the oldest go, but never the copy just kept.
    const std::uint64_t big = copies.keep("/d/big.md", std::string(TextCopies::kMaxBytes + 1, 'b'));
    EXPECT_EQ(copies.find(last), nullptr);
    EXPECT_NE(copies.find(big), nullptr);
}

}  // namespace
}  // namespace scrivlet
