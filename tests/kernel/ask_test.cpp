/*
 * Tests AskChar and AskString against a fake platform that is installed only for the scope of each
 * test. The fake records every prompt and the default answer it was handed, then replaces the
 * answer with scripted text. The AskChar cases are parameterized by the typed text and carry
 * readable test names. AskString is run both with and without an installed platform.
 */
#include "kernel/ask.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "tests/case_name.h"

namespace relcam {
namespace {

struct CharCase {
    const char* typed;
    const char* answer;
};

class AskCharTest : public ::testing::TestWithParam<CharCase> {};

// The answer is the last character typed; characters are UTF-8 code points, not bytes.
TEST_P(AskCharTest, KeepsLastCharacterOfTheEditedText) {
    test::FakePlatform platform;
    test::ScopedPlatform installed(&platform);
    platform.typed = GetParam().typed;
    // "j" is the default that the platform receives, and it is what remains when the user empties
    // the field.
    std::string answer = "j";
    AskChar("Weiter (j/n) ? ", answer);
    EXPECT_EQ(answer, GetParam().answer);
    // ASSERT rather than EXPECT, so that an empty record ends the test before defaults[0] and
    // prompts[0] are read.
    ASSERT_EQ(platform.defaults.size(), 1u);
    EXPECT_EQ(platform.defaults[0], "j");
    EXPECT_EQ(platform.prompts[0], "Weiter (j/n) ? ");
}

std::string NameOf(const CharCase& c) {
    return "Typed_" + case_name::Text(c.typed);
}
// Lets gtest print a failing parameter under the same readable name, instead of as raw struct
// bytes.
void PrintTo(const CharCase& c, std::ostream* os) {
    *os << NameOf(c);
}

// In "a😀" the emoji is a single four-byte code point, so the whole emoji is the answer and not its
// last byte.
INSTANTIATE_TEST_SUITE_P(Answers, AskCharTest,
                         ::testing::Values(CharCase{"n", "n"}, CharCase{"ja", "a"},
                                           CharCase{"", "j"},  // emptied: the default stays
                                           CharCase{"nü", "ü"}, CharCase{"Ä", "Ä"},
                                           CharCase{"x€", "€"}, CharCase{"a😀", "😀"}),
                         case_name::Named());

TEST(AskString, ReturnsTheEditedTextAndLeavesItWithoutPlatform) {
    std::string answer = "0.5";
    AskString("v/c = ", answer);  // no platform installed: the answer stays
    EXPECT_EQ(answer, "0.5");

    test::FakePlatform platform;
    test::ScopedPlatform installed(&platform);
    platform.typed = "0.9";
    AskString("v/c = ", answer);
    EXPECT_EQ(answer, "0.9");
    // The "0.5" left by the platform-less call reached the platform unchanged as the default.
    EXPECT_EQ(platform.defaults, std::vector<std::string>{"0.5"});
}

}  // namespace
}  // namespace relcam
