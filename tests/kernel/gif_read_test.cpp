#include "kernel/gif_read.h"

#include <gtest/gtest.h>

#include <random>

#include "kernel/gif.h"

namespace relcam {
namespace {

std::vector<std::uint8_t> pixels;
int pictureWidth = 0;
std::uint8_t Source(int x, int y) {
    return pixels[static_cast<std::size_t>(y * pictureWidth + x)];
}

std::vector<std::uint8_t> Encode(int width, int height, unsigned seed, int levels) {
    std::mt19937 random(seed);
    pictureWidth = width;
    pixels.resize(static_cast<std::size_t>(width * height));
    for (auto& p : pixels) {
        p = static_cast<std::uint8_t>(random() % static_cast<unsigned>(levels));
    }
    for (std::size_t i = 0; i < GifColourTable.size(); ++i) {
        GifColourTable[i] = static_cast<std::uint8_t>(i * 3);
    }
    GifPixelSource = Source;
    std::vector<std::uint8_t> file;
    EXPECT_TRUE(EncodeGif(0, 0, width - 1, height - 1, file));
    return file;
}

// The reader reads what the writer wrote: noise that clears the dictionary many times, runs
// that build long strings, and the odd sizes.
TEST(GifReadTest, ReadsWhatThePictureWriterWrote) {
    const int cases[][3] = {{1, 1, 1},       {255, 1, 256},     {97, 41, 3},
                            {544, 352, 256}, {1280, 1024, 256}, {640, 480, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + "x" + std::to_string(c[1]));
        const std::vector<std::uint8_t> file = Encode(c[0], c[1], 11, c[2]);
        GifPicture picture;
        ASSERT_TRUE(DecodeGifPicture(file, picture));
        EXPECT_EQ(picture.width, c[0]);
        EXPECT_EQ(picture.height, c[1]);
        EXPECT_EQ(picture.colours, GifColourTable);
        EXPECT_TRUE(picture.indices == pixels);
    }
    ResetGifUnit();
}

TEST(GifReadTest, DamagedFilesAreRefused) {
    const std::vector<std::uint8_t> file = Encode(97, 41, 12, 256);
    GifPicture picture;
    // Cut anywhere before the last data byte, or with the signature or the data spoiled.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{13}, std::size_t{790},
                             std::size_t{795}, file.size() / 2, file.size() - 3}) {
        EXPECT_FALSE(
            DecodeGifPicture({file.begin(), file.begin() + static_cast<long>(size)}, picture))
            << size;
    }
    std::vector<std::uint8_t> spoiled = file;
    spoiled[3] = '9';
    spoiled[4] = '0';
    EXPECT_FALSE(DecodeGifPicture(spoiled, picture));
    spoiled = file;
    spoiled[790] = 0x40;  // interlaced
    EXPECT_FALSE(DecodeGifPicture(spoiled, picture));
    spoiled = file;
    spoiled[794] = 0xFF;  // the second code becomes one not yet defined
    spoiled[795] = 0xFF;
    EXPECT_FALSE(DecodeGifPicture(spoiled, picture));
    EXPECT_FALSE(ReadGifPicture("/nonexistent/folder/WoRW0000.gif", picture));
    ResetGifUnit();
}

}  // namespace
}  // namespace relcam
