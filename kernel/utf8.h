// UTF-8 text by code points: decoding, encoding, well-formedness, counting and cutting, and
// reading Windows-1252 text (old text files, typed input lines) as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace relcam {

// A byte 10xxxxxx continues a code point; every other byte starts one.
constexpr bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

struct DecodedCodePoint {
    char32_t value;      // the code point; the byte itself where the sequence is ill-formed
    std::size_t length;  // bytes used, at least 1 (1 where ill-formed)
    bool valid;          // a well-formed sequence
};

// The code point starting at byte `at` (at < text.size()). Well-formed means: a proper lead
// byte, all its continuation bytes present, no overlong form, no surrogate, at most U+10FFFF.
DecodedCodePoint DecodeCodePoint(std::string_view text, std::size_t at);

// Appends c (up to U+10FFFF) in one to four bytes.
void AppendUtf8(std::string& out, char32_t c);

bool IsWellFormedUtf8(std::string_view text);

// Code points counted by their start bytes (so every stray byte counts as one).
std::size_t CodePointCount(std::string_view text);
// Byte offset just past the first n code points (the whole size when there are fewer).
std::size_t CodePointPrefix(std::string_view text, std::size_t n);
// Byte offset of the last code point of a non-empty text; at most three continuation bytes
// belong to it.
std::size_t LastCodePointStart(std::string_view text);

// Every byte as its Windows-1252 character. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1 control code point, as Latin-1 has it.
std::string Cp1252ToUtf8(std::string_view text);
// The text itself when it is well-formed UTF-8, otherwise read as Windows-1252.
std::string Utf8OrCp1252(std::string_view text);

}  // namespace relcam
