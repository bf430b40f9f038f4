// Readable names for the cases of parametrized tests, so that a failing line in the test list
// says which case broke ("Text_12a_refused_at_3") instead of showing the case's bytes. Only
// letters, digits and '_' are allowed in a test name: other characters are spelled out.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace relcam::case_name {

// Any text as a test name: letters and digits stay, other characters become words.
inline std::string Text(std::string_view text) {
    std::string name;
    auto word = [&name](std::string_view w) {
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += w;
        name += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += static_cast<char>(c);
            continue;
        }
        switch (c) {
            case ' ':
                word("blank");
                continue;
            case '\t':
                word("tab");
                continue;
            case '-':
                word("minus");
                continue;
            case '+':
                word("plus");
                continue;
            case '.':
                word("point");
                continue;
            case ',':
                word("comma");
                continue;
            case '$':
                word("dollar");
                continue;
            case '/':
                word("slash");
                continue;
            default:
                break;
        }
        // Anything else by its code point (UTF-8 sequences as one character).
        char32_t code = c;
        std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra > 0 && i + extra < text.size()) {
            code = c & (0x3F >> extra);
            for (std::size_t k = 1; k <= extra; ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += extra;
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "U%04X", static_cast<unsigned>(code));
        word(hex);
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "empty" : name;
}

// A number in its shortest exact decimal form, as a test name ("minus_2_point_5").
inline std::string Number(double value) {
    char digits[64];
#if defined(__cpp_lib_to_chars)
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
#else  // a C++ library without floating-point to_chars (WebAssembly): exact, if not shortest
    const char* end = digits + std::snprintf(digits, sizeof digits, "%.17g", value);
#endif
    return Text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The name generator of a suite: NameOf(case), found beside the case's type. Give the type a
// PrintTo that prints the same name, so the test list shows it instead of the case's bytes.
inline auto Named() {
    return [](const auto& info) { return std::string(NameOf(info.param)); };
}

}  // namespace relcam::case_name
