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
extern std::string ProgramName, TitleText, StatusLeft, StatusRight, InfoText, HintText;
extern std::uint8_t Language;  // 0 none chosen yet, 1 German, otherwise English

using Procedure = void (*)();
void DoNothing();
extern Procedure StartProcedure, StepProcedure;

// State shared between the window and the experiment.
extern bool Running;       // a run of the experiment is in progress
extern bool StepEnabled;   // timer ticks call StepProcedure only while true
extern std::string InfoFileName;
constexpr std::size_t MaxKeyBuffer = 255;
extern std::string KeyBuffer;  // one byte per key code; at most MaxKeyBuffer bytes

void ResetConsoleUnit();

void SetWritePosition(int x, int y);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);

std::string FormatReal(double x, double code);
void ParseInteger(std::string_view text, std::int32_t& value, int& position);
void ParseReal(std::string_view text, double& value, int& position);
bool FileIsPresent(std::string_view name);

// Appends a key code when the buffer has room; returns false when it was dropped.
bool AddKey(char code);
char TakeKey();
bool KeyWaiting();

// The executable's file name without folder and extension.
std::string ProgramNameFromPath(std::string_view executablePath);

}  // namespace relcam
