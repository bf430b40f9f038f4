// Test fixture of the experiment: a Raster as the drawing surface, a scripted platform whose
// questions are answered from a queue (an empty answer keeps the offered default; an empty
// queue throws ScriptEnded), and a fresh temporary folder as the current folder for the files.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kernel/platform.h"
#include "kernel/raster.h"

namespace relcam::testing {

struct ScriptEnded {};

struct AskedQuestion {
    std::string prompt, offered, statusLeft;
};

class ScriptedPlatform final : public Platform {
  public:
    int width = 1000, height = 700;
    std::deque<std::string> answers;
    std::vector<AskedQuestion> asked;
    std::vector<std::string> shownFiles;
    int clears = 0, beeps = 0;

    int GraphWidth() override { return width; }
    int GraphHeight() override { return height; }
    void ClearGraphics() override;
    void AskString(std::string_view prompt, std::string& answer) override;
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view fileName, int pointSize) override;
    void Beep() override { ++beeps; }

    std::vector<std::string> Prompts() const;
};

class ExperimentTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Language 1 (German) chosen; the start dialogue answered with the given lines.
    void StartRun(std::deque<std::string> answers);
    // Steps until the run ends (or the bound is reached); returns the number of steps.
    int StepToEnd(int maxSteps = 2000000);
    // Palette index of every pixel of the picture rectangle, row by row.
    std::vector<int> PictureIndices() const;

    ScriptedPlatform platform;
    std::unique_ptr<Raster> raster;
    std::filesystem::path folder, previousFolder;
};

}  // namespace relcam::testing
