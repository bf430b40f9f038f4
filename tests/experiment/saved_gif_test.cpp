// The GIF files of whole runs, overlay lines included, pinned by checksums of their bytes taken
// before the way from the rendered rows to the file was made fast: colour and grey palettes,
// large and small pictures, the moving camera's Doppler colours and the accelerated run's speed
// line. Any change of one byte in any of these files shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "experiment/state.h"
#include "experiment/stepping.h"
#include "kernel/console.h"
#include "tests/experiment/fixture.h"

namespace relcam::testing {
namespace {

struct SavedRun {
    const char* name;
    std::deque<std::string> answers;  // the start dialogue, from the single-picture question on
    std::vector<std::pair<const char*, std::uint64_t>> files;  // name and checksum of each file
};

void PrintTo(const SavedRun& run, std::ostream* out) {
    *out << run.name;
}

// FNV-1a of the file's bytes; 0 for a missing file.
std::uint64_t FileChecksum(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return 0;
    }
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>();
         ++it) {
        hash = (hash ^ static_cast<unsigned char>(*it)) * 0x100000001B3ull;
    }
    return hash;
}

const SavedRun Runs[] = {
    {"rest_large_colour",
     {"n", "n", "j", "j", "n", "n", "n", "-50", "0", "0", "0.025", "n", "-40", "10", "0", "0", "0",
      "0", "0"},
     {{"WoKW0000.gif", 0x4f26cc273d3c3423ull}, {"WoKW0001.gif", 0x70305aebd45af312ull}}},
    {"rel_camera_grey_doppler_large",
     {"n", "n", "n", "j", "j", "j", "j", "-50", "0", "0", "0.025", "n", "-50", "10", "0", "0",
      "-0.9", "0", "0"},
     {{"WoRK0000.gif", 0x5305a63fd5336f14ull}}},
    {"accelerated_words_doppler_small",
     {"n", "j", "j", "n", "j", "n", "j", "-50", "10", "0", "0.025", "n", "250", "3", "0.9"},
     {{"WoRW0000.gif", 0x0ef4dc22f7853ff1ull},
      {"WoRW0001.gif", 0x766b661e53795e0eull},
      {"WoRW0002.gif", 0x474d1964dd5841a3ull}}},
};

class SavedGifTest : public ExperimentTest, public ::testing::WithParamInterface<SavedRun> {};

TEST_P(SavedGifTest, FilesKeepTheirBytes) {
    const SavedRun& run = GetParam();
    StartRun(run.answers);
    for (int steps = 0; Running && steps < 100000; ++steps) {
        StepExperiment();
    }
    EXPECT_FALSE(Running);
    for (const auto& [name, checksum] : run.files) {
        const std::uint64_t hash = FileChecksum(name);
        EXPECT_EQ(hash, checksum) << name << " 0x" << std::hex << hash << "ull";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SavedGifTest, ::testing::ValuesIn(Runs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace relcam::testing
