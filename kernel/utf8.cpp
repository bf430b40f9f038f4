/*
 * Decodes, encodes and measures UTF-8 by hand. DecodeCodePoint does the strict check, and
 * IsWellFormedUtf8 applies it across a whole text. Counting, prefix cutting and finding the last
 * code point only test which bytes are continuation bytes, so they accept any bytes. Utf8OrCp1252
 * returns well-formed text unchanged and otherwise re-encodes every byte through AppendUtf8.
 */
#include "kernel/utf8.h"

#include <array>

namespace relcam {

namespace {

// Windows-1252 bytes 0x80-0x9F as code points; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

DecodedCodePoint DecodeCodePoint(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const DecodedCodePoint invalid{lead, 1, false};
    std::size_t extra;
    char32_t c;
    char32_t minimum;
    if (lead < 0x80) {
        return {lead, 1, true};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return invalid;
    }
    // All extra bytes must follow the lead. With two bytes left at a three-byte lead (extra 2), 2
    // <= 2, so the sequence counts as cut short.
    if (text.size() - at <= extra) {
        return invalid;  // cut short
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const char next = text[at + k];
        if (!IsContinuationByte(next)) {
            return invalid;
        }
        c = (c << 6) | (static_cast<unsigned char>(next) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum 0x800, and is rejected as overlong. F4 90 80 80
    // gives 0x110000, which is too large.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return invalid;
    }
    return {c, extra + 1, true};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const DecodedCodePoint next = DecodeCodePoint(text, at);
        if (!next.valid) {
            return false;
        }
        at += next.length;
    }
    return true;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        // Only non-continuation bytes are counted. "é" (two bytes) counts 1, a stray lead byte
        // counts 1, and a stray continuation byte adds nothing.
        if (!IsContinuationByte(byte)) {
            ++count;
        }
    }
    return count;
}

std::size_t CodePointPrefix(std::string_view text, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            // Returns at the start byte of code point n. For "éa" with n = 1 the result is 2, so
            // the continuation byte of the nth code point stays inside the prefix.
            if (count == n) {
                return i;
            }
            ++count;
        }
    }
    return text.size();
}

std::size_t LastCodePointStart(std::string_view text) {
    // The text must be non-empty, because size() - 1 is taken first. For "aé" (3 bytes), start
    // moves back from 2 to 1 over one continuation byte.
    std::size_t start = text.size() - 1;
    int continuation = 0;
    while (start > 0 && continuation < 3 && IsContinuationByte(text[start])) {
        --start;
        ++continuation;
    }
    return start;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // A quarter extra is reserved for multi-byte output; the string still grows beyond that when
    // needed.
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes 0x80-0x9F are looked up in the table, and every other byte is its own code point.
        // For example, 0xE9 is appended as C3 A9.
        AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? Cp1252High[byte - 0x80]
                                                     : static_cast<char32_t>(byte));
    }
    return out;
}

std::string Utf8OrCp1252(std::string_view text) {
    // Well-formed text is returned unchanged, so valid UTF-8 is never reread as Windows-1252.
    if (IsWellFormedUtf8(text)) {
        return std::string(text);
    }
    return Cp1252ToUtf8(text);
}

}  // namespace relcam
