// The console half of the kernel: the text cursor, number text in both directions, the key
// buffer and the shared texts and settings (program name, caption, status texts, language,
// the two procedure slots). ResetConsoleUnit restores the start-up state (for tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace relcam {

// Text area.
extern int WriteX, WriteY, CharWidth, LineHeight, ScreenWidth, ScreenHeight;

// Shared texts (UTF-8) and settings.
extern std::string ProgramName, TitleText, StatusLeft, StatusRight, InfoText;
extern std::uint8_t Language;  // 0 none chosen yet, 1 German, otherwise English

using Procedure = void (*)();
void DoNothing();
extern Procedure StartProcedure, StepProcedure;

// State shared between the window and the experiment.
extern bool Running;      // a run of the experiment is in progress
extern bool StepEnabled;  // timer ticks call StepProcedure only while true
extern std::string InfoFileName;
constexpr std::size_t MaxKeyBuffer = 255;
extern std::string KeyBuffer;  // one byte per key code; at most MaxKeyBuffer bytes

void ResetConsoleUnit();

// The running program's file path; empty when it cannot be read.
std::string ExecutablePath();

void SetWritePosition(int x, int y);
// The bell, character 7, is heard and not drawn: each one sounds the platform's beep, and the
// text is written without it.
void WriteText(std::string_view text);
void WriteLine(std::string_view text);

// code w.d: d > 0 gives x with d decimals (halves away from zero on the shortest decimal form
// of x, so 12.345 gives 12.35) in a field of w + d + 2; otherwise x rounded half to even in a
// field of w. Fields are padded on the left and never cut.
std::string FormatReal(double x, double code);
// Both parsers skip leading spaces, take an optional sign and allow nothing after the number.
// position is 0 on success, else the 1-based position of the first character that does not
// fit (1 for an empty text; the text's length + 1 when it ends too early).
// Integers: decimal digits, or hex digits after "$", "x", "X", "0x" or "0X"; the signed value
// must lie in the 32-bit range, else position is that of the digit that leaves it.
void ParseInteger(std::string_view text, std::int32_t& value, int& position);
// Reals: digits with an optional "." and fraction digits (at least one digit: "5." and ".5"
// are numbers), then an optional "e"/"E" with an optional sign and digits; "." is the decimal
// separator in every locale. A value too large for a double is refused at its "e" (or at the
// length + 1 without exponent); one too small reads as zero.
void ParseReal(std::string_view text, double& value, int& position);
bool FileIsPresent(std::string_view name);
// Whether anything (a file, a folder, a link) already has this name, so that writing a file of
// that name would replace it or fail.
bool NameIsTaken(std::string_view name);

// Appends a key code when the buffer has room; returns false when it was dropped.
bool AddKey(char code);
char TakeKey();
bool KeyWaiting();

// The executable's file name without folder and extension.
std::string ProgramNameFromPath(std::string_view executablePath);

}  // namespace relcam
