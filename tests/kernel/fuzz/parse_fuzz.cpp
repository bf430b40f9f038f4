// Feeds arbitrary text to ParseInteger and ParseReal and checks what every answer must hold:
// an error position within the text or just past it, a finite accepted real, only number
// characters accepted, and values that agree with the C library's reading of the same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kernel/console.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const long long limit = static_cast<long long>(size) + 1;
    const std::size_t start = std::min(text.find_first_not_of(' '), size);
    const std::string number(text.substr(start));  // NUL-terminated for the C library

    std::int32_t integer = 0;
    int position = -1;
    relcam::ParseInteger(text, integer, position);
    if (position < 0 || position > limit) {
        Fail("ParseInteger position out of range", text);
    }
    const bool integerAccepted = position == 0;
    const bool decimal = !number.empty() && OnlyOf(number.substr(1), "0123456789") &&
                         OnlyOf(number.substr(0, 1), "+-0123456789");
    if (integerAccepted && !OnlyOf(number, "+-0123456789abcdefABCDEFxX$")) {
        Fail("ParseInteger accepted a character that is no part of a number", text);
    }
    if (integerAccepted && decimal && std::strtoll(number.c_str(), nullptr, 10) != integer) {
        Fail("ParseInteger value differs", text);
    }
    if (!integerAccepted && decimal && number.size() > 1 && number.size() < 10) {
        Fail("ParseInteger refused a short decimal number", text);
    }

    double real = 0;
    position = -1;
    relcam::ParseReal(text, real, position);
    if (position < 0 || position > limit) {
        Fail("ParseReal position out of range", text);
    }
    if (position == 0) {
        if (!std::isfinite(real)) {
            Fail("ParseReal accepted a value that is not finite", text);
        }
        if (!OnlyOf(number, "+-0123456789.eE")) {
            Fail("ParseReal accepted a character that is no part of a number", text);
        }
        const double expected = std::strtod(number.c_str(), nullptr);
        if (std::isfinite(expected) && expected != real) {
            Fail("ParseReal value differs", text);
        }
    }
    if (integerAccepted && decimal && (position != 0 || real != integer)) {
        Fail("ParseReal differs from ParseInteger on a decimal integer", text);
    }
    return 0;
}
