// A platform for tests: a drawing area of a chosen size and scripted answers to questions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kernel/platform.h"

namespace relcam::test {

class FakePlatform final : public Platform {
  public:
    int width = 0, height = 0, clears = 0, beeps = 0;
    std::vector<std::string> prompts, defaults;  // what each question showed
    std::string typed;                           // what the user leaves in the edit field

    int GraphWidth() override { return width; }
    int GraphHeight() override { return height; }
    void ClearGraphics() override { ++clears; }
    void AskString(std::string_view prompt, std::string& answer) override {
        prompts.emplace_back(prompt);
        defaults.push_back(answer);
        answer = typed;
    }
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view, int) override {}
    void Beep() override { ++beeps; }
};

// Installs the fake for the lifetime of a test and removes it afterwards.
class ScopedPlatform {
  public:
    explicit ScopedPlatform(Platform* platform) { SetPlatform(platform); }
    ~ScopedPlatform() { SetPlatform(nullptr); }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
};

}  // namespace relcam::test
