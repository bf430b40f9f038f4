/*
 * Runs the experiment in tests without a real screen. The scripted platform records every question
 * and answers it from a queue. The fixture resets each unit, draws onto a 1000 by 700 raster,
 * installs the procedures and runs each test in its own temporary folder. StartRun then feeds a
 * dialogue, and StepToEnd steps the run until Running falls or its bound is reached.
 */
#include "tests/experiment/fixture.h"

#include <unistd.h>

#include "experiment/dialogue.h"
#include "experiment/startup.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "geometry/raycast.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam::testing {

void ScriptedPlatform::ClearGraphics() {
    ++clears;
    TitleText.clear();
}

// The question is recorded with the offered answer and the status text before the queue is
// consulted, so the question that ends a script still appears in the record.
void ScriptedPlatform::AskString(std::string_view prompt, std::string& answer) {
    asked.push_back({std::string(prompt), answer, StatusLeft});
    if (answers.empty()) {
        throw ScriptEnded{};
    }
    if (!answers.front().empty()) {
        answer = answers.front();
    }
    answers.pop_front();
}

void ScriptedPlatform::ShowTextFile(std::string_view fileName, int pointSize) {
    shownFiles.push_back(std::string(fileName) + "@" + std::to_string(pointSize));
}

std::vector<std::string> ScriptedPlatform::Prompts() const {
    std::vector<std::string> prompts;
    for (const AskedQuestion& q : asked) {
        prompts.push_back(q.prompt);
    }
    return prompts;
}

// The units are reset before the canvas and platform are installed, so no state from an earlier
// test reaches PrepareExperimentStart.
void ExperimentTest::SetUp() {
    ResetConsoleUnit();
    ResetPaletteUnit();
    ResetExperimentUnit();
    raster = std::make_unique<Raster>(1000, 700);
    DrawingCanvas = raster.get();
    ScreenWidth = 1000;
    ScreenHeight = 700;
    LineHeight = Raster::CellHeight;
    CharWidth = Raster::CellWidth;
    SetWritePosition(CharWidth, LineHeight);
    SetPlatform(&platform);
    PrepareExperimentStart();
    InstallExperimentProcedures();

    previousFolder = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "relcam-experiment-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::filesystem::current_path(folder);
}

void ExperimentTest::TearDown() {
    // The previous folder is made current again before the temporary one is removed.
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
    SetPlatform(nullptr);
    DrawingCanvas = nullptr;
}

void ExperimentTest::StartRun(std::deque<std::string> answers) {
    Language = 1;
    platform.answers = std::move(answers);
    platform.asked.clear();
    StartDialogue();
}

int ExperimentTest::StepToEnd(int maxSteps) {
    int steps = 0;
    while (Running && steps < maxSteps) {
        StepExperiment();
        ++steps;
    }
    return steps;
}

std::vector<int> ExperimentTest::PictureIndices() const {
    std::vector<int> indices;
    const RunProgress& e = Experiment.Run;
    // Both bounds of the picture rectangle are inclusive.
    for (int y = e.PicTop; y <= e.PicBottom; ++y) {
        for (int x = e.PicLeft; x <= e.PicRight; ++x) {
            indices.push_back(PointIndexAt(x, y));
        }
    }
    return indices;
}

}  // namespace relcam::testing
