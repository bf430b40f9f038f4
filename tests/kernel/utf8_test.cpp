/*
 * Checks the UTF-8 helpers: the well-formedness test at its edges, encoding and decoding one code
 * point, counting and cutting text by code points, and the fallback that reads bytes as
 * Windows-1252 when they are not well-formed UTF-8.
 */
#include "kernel/utf8.h"

#include <gtest/gtest.h>

namespace relcam {
namespace {

struct FormCase {
    const char* name;
    std::string_view bytes;
    bool wellFormed;
};

// The edges of well-formed UTF-8: shortest forms, the surrogate gap, U+10FFFF, cut sequences.
TEST(Utf8, WellFormedness) {
    using namespace std::string_view_literals;
    // Each ill-formed case breaks one rule: a longer form than needed, a surrogate, a value above
    // U+10FFFF, a byte that cannot start or continue a sequence, or a sequence cut short.
    const FormCase cases[] = {
        {"empty", ""sv, true},
        {"ascii", "Abc 12"sv, true},
        {"U+0080", "\xC2\x80"sv, true},
        {"U+07FF", "\xDF\xBF"sv, true},
        {"U+0800", "\xE0\xA0\x80"sv, true},
        {"U+D7FF", "\xED\x9F\xBF"sv, true},
        {"U+E000", "\xEE\x80\x80"sv, true},
        {"U+FFFF", "\xEF\xBF\xBF"sv, true},
        {"U+10000", "\xF0\x90\x80\x80"sv, true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF"sv, true},
        {"umlauts", "Ärger über Maß´"sv, true},
        {"overlong slash", "\xC0\xAF"sv, false},
        {"overlong C1", "\xC1\xBF"sv, false},
        {"overlong three bytes", "\xE0\x9F\xBF"sv, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"sv, false},
        {"surrogate D800", "\xED\xA0\x80"sv, false},
        {"surrogate DFFF", "\xED\xBF\xBF"sv, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80"sv, false},
        {"lead F5", "\xF5\x80\x80\x80"sv, false},
        {"lone continuation", "a\x80"sv, false},
        {"cut two bytes", "a\xC3"sv, false},
        {"cut four bytes", "\xF0\x9F\x98"sv, false},
        {"ascii inside sequence",
         "\xE2\x82"
         "A"sv,
         false},
        {"Windows-1252 umlaut", "\xC4rger"sv, false},
        {"FF", "\xFF"sv, false},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed) << c.name;
    }
}

TEST(Utf8, DecodeAndAppendRoundTripAllLengths) {
    for (const char32_t c :
         {U'A', U'\u00C4', U'\u07FF', U'\u20AC', U'\uFFFF', U'\U0001F600', U'\U0010FFFF'}) {
        std::string text;
        AppendUtf8(text, c);
        const DecodedCodePoint decoded = DecodeCodePoint(text, 0);
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.value, c);
        EXPECT_EQ(decoded.length, text.size());
    }
    // A stray continuation byte decodes as invalid with length 1, so a caller can step over it one
    // byte at a time.
    const DecodedCodePoint stray = DecodeCodePoint("\x80x", 0);
    EXPECT_FALSE(stray.valid);
    EXPECT_EQ(stray.length, 1u);
}

TEST(Utf8, CountsAndCutsByCodePoints) {
    // The six code points take 1, 1, 2, 3, 4 and 1 bytes, 12 in all: the prefix of 3 is 4 bytes,
    // asking for 9 returns the whole length, and the last code point starts at byte 11.
    const std::string text = "Maß€😀x";
    EXPECT_EQ(CodePointCount(text), 6u);
    EXPECT_EQ(CodePointPrefix(text, 0), 0u);
    EXPECT_EQ(text.substr(0, CodePointPrefix(text, 3)), "Maß");
    EXPECT_EQ(text.substr(0, CodePointPrefix(text, 5)), "Maß€😀");
    EXPECT_EQ(CodePointPrefix(text, 9), text.size());
    EXPECT_EQ(text.substr(LastCodePointStart(text)), "x");
    const std::string emoji = "Maß€😀";
    EXPECT_EQ(emoji.substr(LastCodePointStart(emoji)), "😀");
    EXPECT_EQ(LastCodePointStart("a"), 0u);
}

struct Cp1252Case {
    std::string_view bytes;
    std::string_view utf8;
};

TEST(Utf8, ReadsWindows1252WhenNotUtf8) {
    using namespace std::string_view_literals;
    // None of these byte strings is well-formed UTF-8, so Utf8OrCp1252 must convert them exactly
    // as Cp1252ToUtf8 does.
    const Cp1252Case cases[] = {
        {"\x80"sv, "€"sv},
        {"\xC4"sv, "Ä"sv},
        {"\xB4"sv, "´"sv},
        {"\xDF"sv, "ß"sv},
        {"\x9F"sv, "Ÿ"sv},
        {"\x8A\x9A"sv, "Šš"sv},
        {"\x96"sv, "–"sv},
        {"\x81"sv, "\xC2\x81"sv},  // undefined: the C1 control
        {"\x9D"sv, "\xC2\x9D"sv},
        {"\xFF"sv, "ÿ"sv},
        {"M\xFC"
         "de Gr\xFC\xDF"
         "e"sv,
         "Müde Grüße"sv},
    };
    for (const Cp1252Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8OrCp1252(c.bytes), c.utf8);
    }
    EXPECT_EQ(Utf8OrCp1252("Ärger €"), "Ärger €");  // well-formed UTF-8 stays as it is
}

}  // namespace
}  // namespace relcam
