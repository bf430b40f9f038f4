#include "kernel/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "kernel/palette.h"
#include "kernel/platform.h"

namespace relcam {

int WriteX = 0, WriteY = 0, CharWidth = 0, LineHeight = 0, ScreenWidth = 0, ScreenHeight = 0;

std::string ProgramName, TitleText, StatusLeft, StatusRight, InfoText;
std::uint8_t Language = 1;

void DoNothing() {}
Procedure StartProcedure = DoNothing, StepProcedure = DoNothing;

bool Running = false;
bool StepEnabled = true;
std::string InfoFileName;
std::string KeyBuffer;

std::string ExecutablePath() {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

namespace {

// The console's start-up state, set once when the program starts.
const bool consoleStarted = (ResetConsoleUnit(), true);

int Position(std::size_t index) {
    return index >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(index) + 1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string PadLeft(std::string text, long long width) {
    if (width > static_cast<long long>(text.size())) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// The shortest text d[.ddd]e±xx that reads back as x (x finite or not, >= 0), into
// [first, last); end points past it. A C++ library without floating-point to_chars (the
// WebAssembly one) gets the same digits from printf's correctly rounded ones, the fewest that
// read back as x.
bool ShortestScientific(double x, char* first, char* last, char*& end) {
#if defined(__cpp_lib_to_chars)
    const auto [to, ec] = std::to_chars(first, last, x, std::chars_format::scientific);
    end = to;
    return ec == std::errc();
#else
    for (int precision = 0; precision <= 17; ++precision) {
        const int n =
            std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e", precision, x);
        if (n <= 0 || n >= last - first) {
            return false;
        }
        if (!std::isfinite(x) || std::strtod(first, nullptr) == x) {
            end = first + n;
            return true;
        }
    }
    return false;
#endif
}

// x rounded to the given number of decimals, in fixed-point notation. The rounding works on
// the shortest decimal text that reads back as x, halves away from zero, so that 12.345 gives
// 12.35 as a reader of the number expects (the binary value lies just below 12.345).
std::string FixedPoint(double x, int decimals) {
    std::array<char, 64> buffer{};
    char* end = nullptr;
    if (!ShortestScientific(std::fabs(x), buffer.data(), buffer.data() + buffer.size(), end)) {
        return "?";
    }
    // buffer holds d[.ddd]e±xx: the digits and the decimal exponent of the first digit.
    std::string digits;
    const char* p = buffer.data();
    for (; p != end && *p != 'e'; ++p) {
        if (IsDigit(*p)) {
            digits += *p;
        }
    }
    int exponent = 0;
    if (p != end) {
        ++p;
        if (*p == '+') {
            ++p;
        }
        std::from_chars(p, end, exponent);
    }
    // Value = 0.digits x 10^(exponent + 1): pointAt digits stand before the decimal point.
    const long long pointAt = static_cast<long long>(exponent) + 1;
    const long long keep = pointAt + decimals;  // digits kept after rounding
    std::string kept;
    if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(std::min<long long>(
                                    keep, static_cast<long long>(digits.size()))));
        kept.append(static_cast<std::size_t>(keep) - kept.size(), '0');
        const bool roundUp = keep < static_cast<long long>(digits.size()) &&
                             digits[static_cast<std::size_t>(keep)] >= '5';
        if (roundUp) {
            long long i = static_cast<long long>(kept.size()) - 1;
            for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
                kept[static_cast<std::size_t>(i)] = '0';
            }
            if (i >= 0) {
                ++kept[static_cast<std::size_t>(i)];
            } else {
                kept.insert(0, 1, '1');  // 9.995 -> 10.00: one more integer digit
            }
        }
    }
    // kept holds the digits down to the last decimal; the integer part is what is left of them.
    const long long integerDigits = static_cast<long long>(kept.size()) - decimals;
    std::string integerPart =
        integerDigits > 0 ? kept.substr(0, static_cast<std::size_t>(integerDigits)) : "0";
    std::string fraction;
    if (integerDigits >= 0) {
        fraction = kept.substr(static_cast<std::size_t>(integerDigits));
    } else {
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + kept;
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (std::signbit(x) && !zero ? "-" : "") + integerPart + "." + fraction;
    return text;
}

// from_chars of a decimal number in general format. The text has been checked to be one
// ([digits][.digits][e[sign]digits]); a C++ library without floating-point from_chars (the
// WebAssembly one) reads it with strtod, which rounds the same way (to nearest).
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    const std::string text(first, last);
    char* stop = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &stop);
    const char* ptr = first + (stop - text.c_str());
    if (stop == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {ptr, std::errc::result_out_of_range};  // value left as it was, as from_chars does
    }
    value = read;
    return {ptr, std::errc()};
#endif
}

// The text without its bells, each of which sounds the platform's beep. A font has no glyph
// for the bell and would draw a box in its place.
std::string SoundBells(std::string_view text) {
    constexpr char Bell = 7;
    std::string rest;
    rest.reserve(text.size());
    for (const char c : text) {
        if (c != Bell) {
            rest.push_back(c);
        } else if (Platform* platform = CurrentPlatform()) {
            platform->Beep();
        }
    }
    return rest;
}

}  // namespace

void ResetConsoleUnit() {
    (void)consoleStarted;
    WriteX = WriteY = CharWidth = LineHeight = ScreenWidth = ScreenHeight = 0;
    ProgramName = ProgramNameFromPath(ExecutablePath());
    TitleText.clear();
    StatusLeft.clear();
    StatusRight.clear();
    InfoText.clear();
    Language = 1;
    StartProcedure = DoNothing;
    StepProcedure = DoNothing;
    Running = false;
    StepEnabled = true;
    InfoFileName.clear();
    KeyBuffer.clear();
}

void SetWritePosition(int x, int y) {
    WriteX = x;
    WriteY = y;
}

void WriteText(std::string_view input) {
    const std::string text = SoundBells(input);
    const int w = DrawingCanvas ? DrawingCanvas->TextWidth(text) : 0;
    // A text that ends exactly at the right edge stays on the line.
    if (GraphWidth() < WriteX + w) {
        WriteX = CharWidth;
        WriteY += LineHeight;
    }
    TextAt(WriteX, WriteY + LineHeight, text, BlackIndex);
    WriteX += w;
}

void WriteLine(std::string_view text) {
    TextAt(WriteX, WriteY, SoundBells(text), BlackIndex);
    WriteX = CharWidth;
    // At the screen height the cursor stays, so later lines overwrite the last one.
    if (WriteY < ScreenHeight) {
        WriteY += LineHeight;
    }
}

std::string FormatReal(double x, double code) {
    if (!std::isfinite(code)) {
        code = 0;
    }
    // Field width and decimals from the code w.d; absurd widths are limited to a screen line.
    const double whole = std::trunc(code);
    const long long w = static_cast<long long>(std::fmax(-1000.0, std::fmin(whole, 1000.0)));
    const long long d = static_cast<long long>(std::nearbyint((code - whole) * 10));
    if (!std::isfinite(x)) {
        return PadLeft(std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf"), d > 0 ? w + d + 2 : w);
    }
    if (d > 0) {
        return PadLeft(FixedPoint(x, static_cast<int>(d)), w + d + 2);
    }
    std::array<char, 400> buffer{};
    const double rounded = std::nearbyint(x);
    std::snprintf(buffer.data(), buffer.size(), "%.0f", rounded == 0 ? 0.0 : rounded);
    return PadLeft(buffer.data(), w);
}

void ParseInteger(std::string_view text, std::int32_t& value, int& position) {
    value = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // The magnitude is gathered in 64 bits and must stay within the signed 32-bit range.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) {
            break;
        }
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            position = Position(i);
            return;
        }
    }
    if (i == firstDigit || i < n) {
        position = Position(i);
        return;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    position = 0;
}

// Accepted: spaces, an optional sign, digits with an optional "." and fraction digits (at
// least one digit in all, so "5." and ".5" are numbers), an optional exponent "e" or "E" with
// an optional sign and digits, and nothing after it. A number too large for a double is
// refused at its exponent's "e", or just past its end when it has no exponent; one too small
// reads as zero.
void ParseReal(std::string_view text, double& value, int& position) {
    value = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    const std::size_t numberStart = i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t digitCount = 0, integerDigits = 0;
    // Where the first significant digit stands, to tell an overflow from an underflow.
    bool seenSignificant = false, seenPoint = false;
    long long significantInteger = 0, significantFraction = 0;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            ++digitCount;
            if (!seenPoint) {
                ++integerDigits;
            }
            if (!seenSignificant && text[i] != '0') {
                seenSignificant = true;
                significantInteger = static_cast<long long>(integerDigits);
                significantFraction = static_cast<long long>(digitCount - integerDigits);
            }
        } else if (text[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digitCount == 0) {
        position = Position(mantissaStart);
        return;
    }
    std::size_t exponentStart = n;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        exponentStart = i;
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        const std::size_t exponentDigits = i;
        for (; i < n && IsDigit(text[i]); ++i) {
            if (exponent < 1000000000LL) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (i == exponentDigits) {
            position = Position(i);
            return;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i < n) {
        position = Position(i);
        return;
    }
    const char* first = text.data() + numberStart + (text[numberStart] == '+' ? 1 : 0);
    const char* last = text.data() + n;
    double result = 0;
    const auto [ptr, ec] = ReadDecimal(first, last, result);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && std::isinf(result))) {
        // Decimal exponent of the first significant digit: positive for an overflow, negative
        // for an underflow, which reads as zero.
        const long long leading =
            (significantFraction > 0 ? -significantFraction
                                     : static_cast<long long>(integerDigits) - significantInteger) +
            exponent;
        if (seenSignificant && leading > 0) {
            position = Position(exponentStart);
            return;
        }
        result = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != last) {
        position = Position(static_cast<std::size_t>(ptr - text.data()));
        return;
    }
    value = result;
    position = 0;
}

bool FileIsPresent(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string path(name);
    // Read and write access without creating or truncating: the file stays as it is. A folder
    // cannot be opened for writing, so it does not count.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool NameIsTaken(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    struct stat entry {};
    return lstat(std::string(name).c_str(), &entry) == 0;
}

bool AddKey(char code) {
    if (KeyBuffer.size() >= MaxKeyBuffer) {
        return false;
    }
    KeyBuffer.push_back(code);
    return true;
}

char TakeKey() {
    if (KeyBuffer.empty()) {
        return '\0';
    }
    const char key = KeyBuffer.front();
    KeyBuffer.erase(0, 1);
    return key;
}

bool KeyWaiting() {
    return !KeyBuffer.empty();
}

std::string ProgramNameFromPath(std::string_view executablePath) {
    const std::size_t slash = executablePath.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // The extension starts at the last "."; a name that only starts with one keeps it.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

}  // namespace relcam
