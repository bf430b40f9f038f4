/*
 * Tests the console kernel. It covers number formatting, integer and real parsing with 1-based
 * error positions, file presence checks in a private temp folder, the key buffer, program-name
 * extraction, the reset of console state, and the text cursor drawing into a Raster. The
 * parameterized suites each pair a case struct with NameOf and PrintTo, so that failures are
 * reported under readable names. The key buffer, cursor, canvas and palette are global, so tests
 * and fixtures call ResetConsoleUnit and ResetPaletteUnit to start and end from known values.
 */
#include "kernel/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "fake_platform.h"
#include "kernel/palette.h"
#include "kernel/raster.h"
#include "tests/case_name.h"

namespace relcam {
namespace {

namespace fs = std::filesystem;

// ---- Number text ----

struct FormatCase {
    // x is the number to print and code is the format code, which is read the way the cases below
    // show.
    double x, code;
    const char* text;
};

class FormatRealTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRealTest, Formats) {
    EXPECT_EQ(FormatReal(GetParam().x, GetParam().code), GetParam().text)
        << GetParam().x << " with " << GetParam().code;
}

std::string NameOf(const FormatCase& c) {
    return case_name::Number(c.x) + "_code_" + case_name::Number(c.code);
}
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << NameOf(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRealTest,
    ::testing::Values(
        FormatCase{3.14159, 2.2, "  3.14"}, FormatCase{3.14159, 5.0, "    3"},
        FormatCase{2.5, 1.0, "2"}, FormatCase{3.5, 1.0, "4"},  // integers: halves to even
        FormatCase{-2.5, 0, "-2"}, FormatCase{-0.4, 1.0, "0"},
        FormatCase{123.456, 1.2, "123.46"},  // a longer text is not cut
        FormatCase{0.5, 1.2, " 0.50"}, FormatCase{12.345, 1.2, "12.35"},
        FormatCase{2.675, 1.2, " 2.68"}, FormatCase{9.995, 1.2, "10.00"},
        FormatCase{0.999, 1.2, " 1.00"}, FormatCase{-1.25, 3.1, "  -1.3"},
        FormatCase{-0.001, 1.2, " 0.00"}, FormatCase{0.0004, 0.3, "0.000"},
        FormatCase{0.0005, 0.3, "0.001"}, FormatCase{1e-300, 1.2, " 0.00"},
        FormatCase{1e20, 1.0, "100000000000000000000"}, FormatCase{1e6, 2.1, "1000000.0"},
        FormatCase{299792458.0, 12.0, "   299792458"}, FormatCase{7, 1.96, " 7.0000000000"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), 1.2, "  NaN"},
        FormatCase{-std::numeric_limits<double>::infinity(), 5.0, " -Inf"},
        FormatCase{42, std::numeric_limits<double>::quiet_NaN(), "42"}),
    case_name::Named());

struct IntegerCase {
    const char* text;
    std::int32_t value;
    // 0 means the text was accepted; any other value is the 1-based position of the character that
    // was refused.
    int position;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, Parses) {
    // Both outputs start at -99, so the test can see that ParseInteger wrote them.
    std::int32_t value = -99;
    int position = -99;
    ParseInteger(GetParam().text, value, position);
    EXPECT_EQ(position, GetParam().position) << '"' << GetParam().text << '"';
    // The value is only compared for accepted text; refused cases leave it unchecked.
    if (GetParam().position == 0) {
        EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
    }
}

std::string NameOf(const IntegerCase& c) {
    return "Text_" + case_name::Text(c.text) +
           (c.position == 0 ? "_reads_" + case_name::Number(c.value)
                            : "_refused_at_" + std::to_string(c.position));
}
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << NameOf(c);
}

// Hexadecimal may be written with "$", "x" or "0x", in either letter case. "-$80000000" reads as
// INT_MIN while "$80000000" is refused at its ninth character, because the negative range holds
// one more value. Leading spaces are skipped but a tab is refused at 1. " " is refused at 2, just
// past the spaces. "0x100000000" is refused at 11, the ninth hex digit, which is the first to pass
// 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    ::testing::Values(IntegerCase{"42", 42, 0}, IntegerCase{"  -42", -42, 0},
                      IntegerCase{"+7", 7, 0}, IntegerCase{"007", 7, 0}, IntegerCase{"0", 0, 0},
                      IntegerCase{"$1F", 31, 0}, IntegerCase{"x1f", 31, 0},
                      IntegerCase{"X10", 16, 0}, IntegerCase{"0x0", 0, 0},
                      IntegerCase{"-0XfF", -255, 0}, IntegerCase{"2147483647", INT_MAX, 0},
                      IntegerCase{"-2147483648", INT_MIN, 0}, IntegerCase{"0x7FFFFFFF", INT_MAX, 0},
                      IntegerCase{"-$80000000", INT_MIN, 0},
                      // errors: the 1-based position of the first character that does not fit
                      IntegerCase{"", 0, 1}, IntegerCase{" ", 0, 2}, IntegerCase{"-", 0, 2},
                      IntegerCase{"12a", 0, 3}, IntegerCase{"12 ", 0, 3}, IntegerCase{"1.5", 0, 2},
                      IntegerCase{"$", 0, 2}, IntegerCase{"0x", 0, 3}, IntegerCase{"0x1G", 0, 4},
                      IntegerCase{"$-1", 0, 2}, IntegerCase{"+-1", 0, 2}, IntegerCase{"\t1", 0, 1},
                      IntegerCase{"1e3", 0, 2},
                      // too large for 32 bits: the digit that makes it overflow
                      IntegerCase{"2147483648", 0, 10}, IntegerCase{"-2147483649", 0, 11},
                      IntegerCase{"99999999999999999999", 0, 10}, IntegerCase{"$80000000", 0, 9},
                      IntegerCase{"0x100000000", 0, 11}),
    case_name::Named());

struct RealCase {
    const char* text;
    double value;
    int position;
};

class ParseRealTest : public ::testing::TestWithParam<RealCase> {};

// EXPECT_EQ alone cannot tell -0.0 from 0.0, so signbit is also compared, which makes "  -0" and
// "-1e-400" keep their minus sign.
TEST_P(ParseRealTest, Parses) {
    double value = -99;
    int position = -99;
    ParseReal(GetParam().text, value, position);
    EXPECT_EQ(position, GetParam().position) << '"' << GetParam().text << '"';
    if (GetParam().position == 0) {
        EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
        EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value)) << GetParam().text;
    }
}

std::string NameOf(const RealCase& c) {
    return "Text_" + case_name::Text(c.text) +
           (c.position == 0 ? "_reads_" + case_name::Number(c.value)
                            : "_refused_at_" + std::to_string(c.position));
}
void PrintTo(const RealCase& c, std::ostream* os) {
    *os << NameOf(c);
}

// Unlike strtod, inf, nan and hex text are refused. Underflow is accepted as a signed zero. An
// overflowing exponent is refused at its "e": "-1.5e309" has the e at position 5. The 39 zeros
// before e330 are weighed together with the exponent, so the result is 1e291 and is not refused
// for 1e330.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRealTest,
    ::testing::Values(
        RealCase{"0.5", 0.5, 0}, RealCase{" 2.5e3", 2500, 0}, RealCase{"-.5e-1", -0.05, 0},
        RealCase{"5.", 5, 0}, RealCase{".5", 0.5, 0}, RealCase{"+3", 3, 0},
        RealCase{"1E3", 1000, 0}, RealCase{"1e+2", 100, 0}, RealCase{"0.1", 0.1, 0},
        RealCase{"  -0", -0.0, 0}, RealCase{"299792458", 299792458, 0},
        RealCase{"1e-999", 0, 0},  // too small: reads as zero
        RealCase{"-1e-400", -0.0, 0}, RealCase{"0e999", 0, 0},
        RealCase{"0.000000000000000000000000000000000000001e330", 1e291, 0},
        // errors
        RealCase{"", 0, 1}, RealCase{"   ", 0, 4}, RealCase{"1,5", 0, 2}, RealCase{"2.5 ", 0, 4},
        RealCase{".", 0, 1}, RealCase{"-", 0, 2}, RealCase{"e5", 0, 1}, RealCase{"1e", 0, 3},
        RealCase{"1e+", 0, 4}, RealCase{"1e5x", 0, 4}, RealCase{"1.2.3", 0, 4},
        RealCase{"inf", 0, 1}, RealCase{"nan", 0, 1}, RealCase{"0x10", 0, 2}, RealCase{"$1", 0, 1},
        RealCase{"++1", 0, 2}, RealCase{"1 e5", 0, 2},
        // too large for a double: refused at the exponent's "e", or just past the number
        RealCase{"1e999", 0, 2}, RealCase{"-1.5e309", 0, 5}, RealCase{"10e308", 0, 3},
        RealCase{"1e99999999999999999999", 0, 2}),
    case_name::Named());

// "1" followed by 400 zeros is 401 characters long, so 402 is the position just past the end. The
// 400 zeros after the point only underflow, and that text is accepted as 0.
TEST(ParseReal, MantissaTooLargeForADoubleIsRefusedAtItsEnd) {
    const std::string text = "1" + std::string(400, '0');
    double value = 0;
    int position = 0;
    ParseReal(text, value, position);
    EXPECT_EQ(position, 402);
    ParseReal("0." + std::string(400, '0') + "1", value, position);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(value, 0.0);
}

// ---- Files ----

class FileIsPresentTest : public ::testing::Test {
  protected:
    // The folder name holds the process id and the test name, so concurrent runs and separate
    // tests never share a folder.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("relcam_kernel_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // Removes the folder together with anything a test left in it.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileIsPresentTest, ExistingFileIsPresentAndUnchanged) {
    const fs::path file = dir / "LichtuhrB.txt";
    std::ofstream(file) << "Zeile";
    // The write time is recorded so that the check further down proves FileIsPresent neither
    // rewrote nor truncated the file.
    const auto written = fs::last_write_time(file);
    EXPECT_TRUE(FileIsPresent(file.string()));
    EXPECT_EQ(fs::file_size(file), 5u);
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(FileIsPresentTest, AbsentNamesAreNotCreated) {
    EXPECT_FALSE(FileIsPresent(""));
    EXPECT_FALSE(FileIsPresent((dir / "missing.txt").string()));
    EXPECT_FALSE(fs::exists(dir / "missing.txt"));
    EXPECT_FALSE(FileIsPresent((dir / "no" / "such.txt").string()));
    EXPECT_FALSE(FileIsPresent(dir.string()));  // a folder is not a file
    // A name holding a NUL byte counts as absent.
    EXPECT_FALSE(FileIsPresent(std::string_view("a\0b", 3)));
    // A name is taken by anything of that name, a folder too: writing a file there would fail.
    EXPECT_TRUE(NameIsTaken(dir.string()));
    EXPECT_FALSE(NameIsTaken((dir / "missing.txt").string()));
    EXPECT_FALSE(NameIsTaken(""));
}

// A file that cannot be opened for writing counts as absent and stays as it is: one without
// write permission (root may write to it anyway), and a program that is running, which no one
// may write to, root included. (Under a user-mode emulator such as qemu-user the test program is
// only read by the emulator, not run by the system, and may be written: that half is skipped.)
TEST_F(FileIsPresentTest, FileThatCannotBeWrittenCountsAsAbsent) {
    const fs::path file = dir / "readonly.txt";
    std::ofstream(file) << "x";
    fs::permissions(file, fs::perms::owner_read);
    // root can write despite the missing permission, so there the file counts as present.
    EXPECT_EQ(FileIsPresent(file.string()), geteuid() == 0);
    EXPECT_EQ(fs::file_size(file), 1u);

    // /proc/self/exe is the Linux link to the running program's file.
    const fs::path running = fs::read_symlink("/proc/self/exe");
    if (const int fd = open(running.c_str(), O_RDWR | O_CLOEXEC); fd >= 0) {
        close(fd);
        GTEST_SKIP() << "the running program may be written here (an emulator runs it)";
    }
    // Comparing the size before and after shows that FileIsPresent did not truncate the program it
    // tried to open.
    const auto size = fs::file_size(running);
    EXPECT_FALSE(FileIsPresent(running.string()));
    EXPECT_EQ(fs::file_size(running), size);
    EXPECT_TRUE(NameIsTaken(running.string()));  // it is there, only not to be written
}

// ---- Keys ----

TEST(KeyBuffer, TakesKeysInOrderAndHoldsAtMost255) {
    // The buffer is global, so it is emptied first; an empty buffer reports no key and TakeKey
    // returns '\0'.
    ResetConsoleUnit();
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(TakeKey(), '\0');
    ASSERT_TRUE(AddKey('a'));
    ASSERT_TRUE(AddKey('b'));
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(TakeKey(), 'a');
    EXPECT_EQ(TakeKey(), 'b');
    EXPECT_EQ(TakeKey(), '\0');
    EXPECT_FALSE(KeyWaiting());

    // Filling it to MaxKeyBuffer works, but the next key is refused and not stored, as the last
    // entry stays 'x'.
    for (std::size_t i = 0; i < MaxKeyBuffer; ++i) {
        ASSERT_TRUE(AddKey('x'));
    }
    EXPECT_FALSE(AddKey('\x1b'));
    EXPECT_EQ(KeyBuffer.size(), MaxKeyBuffer);
    EXPECT_EQ(KeyBuffer.back(), 'x');
    // Emptied again so that later tests do not inherit 255 keys.
    ResetConsoleUnit();
    EXPECT_FALSE(KeyWaiting());
}

// ---- Names and start-up ----

struct NameCase {
    const char* path;
    const char* name;
};

class ProgramNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProgramNameTest, FileNameWithoutFolderAndExtension) {
    EXPECT_EQ(ProgramNameFromPath(GetParam().path), GetParam().name);
}

std::string NameOf(const NameCase& c) {
    return case_name::Text(c.path);
}
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << NameOf(c);
}

// Only the last extension is dropped ("archive.tar.gz" becomes "archive.tar"). Dots in folder
// names are ignored, a name that starts with a dot is kept whole, and "" gives "".
INSTANTIATE_TEST_SUITE_P(Cases, ProgramNameTest,
                         ::testing::Values(NameCase{"/usr/bin/relcam", "relcam"},
                                           NameCase{"/opt/physik/LichtuhrB.exe", "LichtuhrB"},
                                           NameCase{"relcam", "relcam"},
                                           NameCase{"/home/a.b/relcam", "relcam"},
                                           NameCase{"/x/archive.tar.gz", "archive.tar"},
                                           NameCase{"/x/.relcam", ".relcam"},
                                           NameCase{"/x/Übung.bin", "Übung"}, NameCase{"", ""}),
                         case_name::Named());

TEST(ConsoleStartUp, ResetRestoresTheStartValues) {
    // Every field is first moved away from its start value, so each expectation shows that the
    // reset wrote it.
    TitleText = "t";
    StatusLeft = "l";
    Language = 2;
    WriteX = 5;
    StartProcedure = nullptr;
    Running = true;
    StepEnabled = false;
    ResetConsoleUnit();
    EXPECT_EQ(ProgramName, "kernel_tests");
    EXPECT_EQ(TitleText, "");
    EXPECT_EQ(StatusLeft, "");
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(WriteX, 0);
    EXPECT_EQ(StartProcedure, &DoNothing);
    EXPECT_EQ(StepProcedure, &DoNothing);
    EXPECT_FALSE(Running);
    EXPECT_TRUE(StepEnabled);
}

// ---- Text cursor ----

constexpr ColourValue Fill = 0x123456;

class TextCursorTest : public ::testing::Test {
  protected:
    // The cursor draws into DrawingCanvas and wraps against the platform's GraphWidth, here 100.
    // The cell metrics are set after the reset, which would otherwise restore its own values.
    void SetUp() override {
        ResetPaletteUnit();
        ResetConsoleUnit();
        DrawingCanvas = &raster;
        platform.width = 100;
        CharWidth = 8;
        LineHeight = 16;
        ScreenHeight = 200;
    }
    void TearDown() override {
        // DrawingCanvas is cleared so that nothing outside this fixture draws into the raster
        // after it is destroyed.
        DrawingCanvas = nullptr;
        ResetConsoleUnit();
        ResetPaletteUnit();
    }
    // The white text cell of n characters with its top-left corner at (left, top).
    void ExpectCell(int left, int top, int characters) {
        // A cell is checked at its corners inside (white), one pixel beyond each side (still
        // Fill), and at one inner pixel that must be black.
        const ColourValue white = PaletteColours[static_cast<std::size_t>(WhiteIndex)];
        const ColourValue black = PaletteColours[static_cast<std::size_t>(BlackIndex)];
        const int right = left + characters * Raster::CellWidth;
        EXPECT_EQ(raster.GetPixel(left, top), white) << left << "," << top;
        EXPECT_EQ(raster.GetPixel(right - 1, top + Raster::CellHeight - 1), white);
        EXPECT_EQ(raster.GetPixel(left - 1, top), Fill);
        EXPECT_EQ(raster.GetPixel(right, top), Fill);
        // At top 0 there is no row above, and reading row -1 would leave the raster.
        if (top > 0) {
            EXPECT_EQ(raster.GetPixel(left, top - 1), Fill);
        }
        EXPECT_EQ(raster.GetPixel(left, top + Raster::CellHeight), Fill);
        EXPECT_EQ(raster.GetPixel(left + 2, top + Raster::CellHeight / 2), black);
    }
    // At 300 by 300 the raster is larger than the 100-pixel graph width, so pixels past the wrap
    // edge can still be read.
    Raster raster{300, 300, Fill};
    test::FakePlatform platform;
    // Declared after platform, so it is destroyed first and uninstalls the fake before the fake
    // itself is destroyed.
    test::ScopedPlatform installed{&platform};
};

struct WriteCase {
    int x, y;
    const char* text;
    int cellLeft, cellTop;
    int newX, newY;
};

// With GraphWidth 100, CharWidth 8, LineHeight 16; "abc" is 24 pixels wide.
TEST_F(TextCursorTest, WriteTextWrapsBeforeTheRightEdge) {
    // A wrap starts the next line at CharWidth, not at 0: 80 + 24 exceeds 100, so the cell goes to
    // (8, 32) and the cursor ends at 8 + 24 = 32. The umlauts advance by 24 pixels, not 48.
    const WriteCase cases[] = {
        {80, 16, "abc", 8, 32, 32, 32},    // 104 > 100: next line first
        {76, 16, "abc", 76, 16, 100, 16},  // ends exactly at the edge: no wrap
        {8, 16, "abc", 8, 16, 32, 16},
        {8, 16, "äöü", 8, 16, 32, 16},  // three characters, six bytes
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.x);
        // Each case repaints the raster, so cells drawn by earlier cases cannot satisfy the
        // checks.
        raster.SetBrushColour(Fill);
        raster.FillRect(0, 0, 300, 300);
        SetWritePosition(c.x, c.y);
        WriteText(c.text);
        ExpectCell(c.cellLeft, c.cellTop, 3);
        EXPECT_EQ(WriteX, c.newX);
        EXPECT_EQ(WriteY, c.newY);
    }
}

TEST_F(TextCursorTest, WriteLineAdvancesUntilTheScreenHeight) {
    // WriteLine draws one line above y (16 gives top 0, 184 gives 168) and then moves to CharWidth
    // on the next line only while that stays within ScreenHeight 200. From 184 it moves to 200; at
    // 200 or 230 both x and y stay.
    const WriteCase cases[] = {
        {50, 16, "abc", 50, 0, 8, 32},      // the first line from the start position is the top
        {8, 184, "abc", 8, 168, 8, 200},    // still below the screen height
        {40, 200, "abc", 40, 184, 8, 200},  // at the screen height: the cursor stays
        {8, 230, "abc", 8, 214, 8, 230},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.y);
        raster.SetBrushColour(Fill);
        raster.FillRect(0, 0, 300, 300);
        SetWritePosition(c.x, c.y);
        WriteLine(c.text);
        ExpectCell(c.cellLeft, c.cellTop, 3);
        EXPECT_EQ(WriteX, c.newX);
        EXPECT_EQ(WriteY, c.newY);
    }
}

// Character 7 sounds the platform's beep and takes no room: the raster would draw it as a cell.
TEST_F(TextCursorTest, TheBellIsHeardNotDrawn) {
    // Without the bells, 76 + 2 × 8 = 92 stays within 100; counting each bell as a character would
    // give 108 and wrap.
    SetWritePosition(76, 16);
    WriteText("a\ab\a");  // "\a" is character 7; 16 pixels without the bells: no wrap
    ExpectCell(76, 16, 2);
    EXPECT_EQ(WriteX, 92);
    EXPECT_EQ(platform.beeps, 2);

    // A bell on its own leaves both the raster and the cursor untouched.
    WriteText("\a");
    EXPECT_EQ(raster.GetPixel(92, 16), Fill);
    EXPECT_EQ(WriteX, 92);
    EXPECT_EQ(WriteY, 16);
    EXPECT_EQ(platform.beeps, 3);

    // WriteLine beeps as well and draws only "cd", in the row above 200.
    SetWritePosition(40, 200);
    WriteLine("\acd");
    ExpectCell(40, 184, 2);
    EXPECT_EQ(platform.beeps, 4);
}

TEST_F(TextCursorTest, WriteTextAfterWriteLineContinuesOnTheNextLine) {
    // The line "ab" is drawn with top 0 and moves the cursor to (8, 32), where "cd" and "ef"
    // follow; 8 + 4 × 8 = 40.
    SetWritePosition(CharWidth, LineHeight);
    WriteLine("ab");
    WriteText("cd");
    WriteText("ef");
    ExpectCell(8, 0, 2);
    ExpectCell(8, 32, 4);  // "cd" and "ef" side by side
    EXPECT_EQ(WriteX, 40);
    EXPECT_EQ(WriteY, 32);
}

}  // namespace
}  // namespace relcam
