// Feeds arbitrary text to ParseInteger and ParseReal and checks what every answer must hold.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "kernel/console.h"

namespace {

void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const long long limit = static_cast<long long>(size) + 1;

    std::int32_t integer = 0;
    int position = -1;
    relcam::ParseInteger(text, integer, position);
    if (position < 0 || position > limit) {
        Fail("ParseInteger position out of range", text);
    }
    if (position == 0) {
        // A plain decimal number must read back as its own text.
        std::size_t i = 0;
        while (i < size && text[i] == ' ') {
            ++i;
        }
        std::string_view number = text.substr(i);
        bool decimal = !number.empty();
        for (std::size_t k = (number.size() > 0 && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
             k < number.size(); ++k) {
            decimal = decimal && IsDigit(number[k]) &&
                      !(k + 1 < number.size() && number[k] == '0' &&
                        (number[k + 1] == 'x' || number[k + 1] == 'X'));
        }
        if (decimal && number.size() < 30) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.*s", static_cast<int>(number.size()),
                          number.data());
            if (std::strtoll(buffer, nullptr, 10) != integer) {
                Fail("ParseInteger value differs", text);
            }
        }
    }

    double real = 0;
    position = -1;
    relcam::ParseReal(text, real, position);
    if (position < 0 || position > limit) {
        Fail("ParseReal position out of range", text);
    }
    if (position == 0 && !std::isfinite(real)) {
        Fail("ParseReal accepted a value that is not finite", text);
    }
    if (position == 0 && text.find_first_of(",xX$ \t") != std::string_view::npos &&
        text.find_last_of(' ') >= text.find_first_not_of(' ')) {
        Fail("ParseReal accepted a character that is no part of a number", text);
    }
    return 0;
}
