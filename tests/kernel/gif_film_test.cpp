/*
 * Tests GifFilmWriter, whose calls run Open, then AddFrame or AddEncodedFrame, then Finish. Films
 * of random index frames are read back through giflib and compared with bytes assembled by hand
 * from EncodeGifPicture's image blocks. The failure tests show that once any call fails, later
 * calls fail too and no file remains. A film that is never finished is deleted when its writer is
 * destroyed, while a finished one replaces an older file.
 */
#include "kernel/gif_film.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "kernel/gif.h"

namespace relcam {
namespace {

namespace fs = std::filesystem;

// A frame of palette indices stored with a stride larger than its width.
struct Frame {
    // The stride is width + 3, so a writer that ignores the stride would read padding bytes.
    int width = 0, height = 0, stride = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t At(int x, int y) const { return bytes[static_cast<std::size_t>(y * stride + x)]; }
};

Frame RandomFrame(int width, int height, unsigned seed, int levels = 256) {
    // The padding is 0xEE, which the frames of fewer levels never use, so picking it up shows up
    // as a mismatch.
    Frame f{width, height, width + 3,
            std::vector<std::uint8_t>(static_cast<std::size_t>((width + 3) * height), 0xEE)};
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Values fall in 0..levels-1, so levels 1 gives an all-zero frame. mt19937 makes each
            // seed repeat the same frame.
            f.bytes[static_cast<std::size_t>(y * f.stride + x)] =
                static_cast<std::uint8_t>(random() % static_cast<unsigned>(levels));
        }
    }
    return f;
}

std::array<std::uint8_t, 768> TestColours() {
    std::array<std::uint8_t, 768> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // 256 RGB triples with byte i = i × 5 + 1, wrapping at 256 (i = 51 gives 0), so the table
        // read back is easy to tell from a zero table.
        colours[i] = static_cast<std::uint8_t>(i * 5 + 1);
    }
    return colours;
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What giflib reads back from a film.
struct DecodedFilm {
    // Set only when giflib read the file with a global colour table and every frame fills the
    // screen without interlacing.
    bool ok = false;
    int width = 0, height = 0;
    int loopCount = -1;  // from the NETSCAPE2.0 block; -1 when there is none
    std::vector<std::uint8_t> colours;
    std::vector<int> delays;
    std::vector<std::vector<std::uint8_t>> frames;
};

DecodedFilm DecodeFilm(const fs::path& file) {
    DecodedFilm d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) {
        return d;
    }
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
        d.ok = true;
        d.width = gif->SWidth;
        d.height = gif->SHeight;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            d.colours.insert(d.colours.end(), {c.Red, c.Green, c.Blue});
        }
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // The loop count comes from an application block naming NETSCAPE2.0, followed by a
            // 3-byte sub-block that starts with 1 and carries the count little-endian in its last
            // two bytes.
            for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
                const ExtensionBlock& block = image.ExtensionBlocks[b];
                const ExtensionBlock& next = image.ExtensionBlocks[b + 1];
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
                    next.Bytes[0] == 1) {
                    d.loopCount = next.Bytes[1] | next.Bytes[2] << 8;
                }
            }
            GraphicsControlBlock control{};
            d.delays.push_back(
                DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime : -1);
            d.ok = d.ok && image.ImageDesc.Width == d.width && image.ImageDesc.Height == d.height &&
                   !image.ImageDesc.Interlace;
            // giflib keeps frames unpadded, so each one is width × height bytes, to be compared
            // with the stride-indexed original.
            d.frames.emplace_back(image.RasterBits, image.RasterBits + image.ImageDesc.Width *
                                                                           image.ImageDesc.Height);
        }
    }
    // Closed even when slurping fails, which frees the handle on every path after a successful
    // open.
    DGifCloseFile(gif, &error);
    return d;
}

class GifFilmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("relcam_film_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GifFilmTest, FramesDelaysAndLoopReadBackThroughGiflib) {
    // Sizes that split rows across sub-blocks in many ways; noise fills the dictionary, few
    // levels build long strings.
    const int sizes[][2] = {{1, 1}, {97, 41}, {544, 352}};
    // Delays 0 and 65535 are the two ends of the format's 16-bit field.
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const std::vector<Frame> frames = {
            RandomFrame(size[0], size[1], 1, 256), RandomFrame(size[0], size[1], 2, 3),
            RandomFrame(size[0], size[1], 3, 1), RandomFrame(size[0], size[1], 4, 256)};
        const std::vector<int> delays = {10, 0, 65535, 20};
        const fs::path file = dir / "film.gif";
        GifFilmWriter film;
        ASSERT_TRUE(film.Open(file.string(), size[0], size[1], TestColours()));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(film.AddFrame(frames[i].bytes.data(), frames[i].stride, delays[i]));
        }
        EXPECT_EQ(film.FrameCount(), 4);
        ASSERT_TRUE(film.Finish());

        const DecodedFilm d = DecodeFilm(file);
        ASSERT_TRUE(d.ok);
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
        EXPECT_EQ(d.width, size[0]);
        EXPECT_EQ(d.height, size[1]);
        // Loop count 0, which GIF viewers take as endless repetition.
        EXPECT_EQ(d.loopCount, 0);
        const auto colours = TestColours();
        EXPECT_EQ(d.colours, std::vector<std::uint8_t>(colours.begin(), colours.end()));
        EXPECT_EQ(d.delays, delays);
        ASSERT_EQ(d.frames.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            bool same = true;
            // Both loops stop at the first differing pixel, so a broken frame is reported only
            // once.
            for (int y = 0; y < size[1] && same; ++y) {
                for (int x = 0; x < size[0] && same; ++x) {
                    same = d.frames[i][static_cast<std::size_t>(y * size[0] + x)] ==
                           frames[i].At(x, y);
                }
            }
            EXPECT_TRUE(same) << "frame " << i;
        }
    }
}

// The film is the picture writer's image blocks behind a GIF89a screen, the loop block and a
// graphic control block each: byte for byte what the GIF87a files of the same pictures hold,
// whether the frames come as indices or as those files' images.
TEST_F(GifFilmTest, FramesAreThePictureWritersImagesByteForByte) {
    const std::vector<Frame> frames = {RandomFrame(40, 30, 7, 256), RandomFrame(40, 30, 8, 5)};
    const auto colours = TestColours();

    // The signature, the screen size 40 by 30 as little-endian 16-bit values, two more header
    // bytes, then the 768-byte global colour table.
    std::vector<std::uint8_t> expected = {'G', 'I', 'F', '8', '9', 'a', 40, 0, 30, 0, 0xF7, 0, 0};
    expected.insert(expected.end(), colours.begin(), colours.end());
    std::vector<std::vector<std::uint8_t>> images;
    const std::uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                 'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    expected.insert(expected.end(), std::begin(loop), std::end(loop));
    for (const Frame& frame : frames) {
        const std::uint8_t control[] = {0x21, 0xF9, 4, 0, 12, 0, 0, 0};  // delay 12
        expected.insert(expected.end(), std::begin(control), std::end(control));
        std::vector<std::uint8_t> picture;
        ASSERT_TRUE(EncodeGifPicture(40, 30, frame.bytes.data(), frame.stride, colours, picture));
        // The picture file from its image separator up to (not including) its trailer.
        ASSERT_EQ(GifPictureImageStart, 781u);
        // end() - 1 drops the picture's ';' trailer, because the film writes a single trailer of
        // its own.
        images.emplace_back(picture.begin() + GifPictureImageStart, picture.end() - 1);
        expected.insert(expected.end(), images.back().begin(), images.back().end());
    }
    expected.push_back(';');

    const fs::path file = dir / "film.gif";
    GifFilmWriter film;
    ASSERT_TRUE(film.Open(file.string(), 40, 30, colours));
    for (const Frame& frame : frames) {
        ASSERT_TRUE(film.AddFrame(frame.bytes.data(), frame.stride, 12));
    }
    ASSERT_TRUE(film.Finish());
    EXPECT_EQ(ReadFile(file), expected);

    // Fed the sliced image blocks, a second writer must produce the same bytes, so AddEncodedFrame
    // only adds the control block in front of each image.
    const fs::path fromImages = dir / "from_images.gif";
    GifFilmWriter encodedFilm;
    ASSERT_TRUE(encodedFilm.Open(fromImages.string(), 40, 30, colours));
    for (const auto& image : images) {
        ASSERT_TRUE(encodedFilm.AddEncodedFrame(image.data(), image.size(), 12));
    }
    EXPECT_EQ(encodedFilm.FrameCount(), 2);
    ASSERT_TRUE(encodedFilm.Finish());
    EXPECT_EQ(ReadFile(fromImages), expected);
}

TEST_F(GifFilmTest, FailuresLeaveNoFile) {
    const Frame frame = RandomFrame(64, 64, 9);
    const auto colours = TestColours();
    const fs::path file = dir / "film.gif";

    // A folder that does not exist, and sizes the format can't hold.
    GifFilmWriter missing;
    // After a failed Open every later call fails too, and the missing folder is not created.
    EXPECT_FALSE(missing.Open((dir / "no such folder" / "film.gif").string(), 64, 64, colours));
    EXPECT_FALSE(missing.AddFrame(frame.bytes.data(), frame.stride, 10));
    EXPECT_FALSE(missing.Finish());
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
    // Zero sizes, and 65536, which needs more than 16 bits, are refused before any file exists.
    for (const auto& size : {std::array{0, 5}, std::array{5, 0}, std::array{65536, 1}}) {
        GifFilmWriter film;
        EXPECT_FALSE(film.Open(file.string(), size[0], size[1], colours));
        EXPECT_FALSE(fs::exists(file));
    }
    GifFilmWriter unnamed;
    EXPECT_FALSE(unnamed.Open("", 64, 64, colours));

    // A bad frame fails the whole film: no file, and nothing more is added.
    struct BadFrame {
        const std::uint8_t* indices;
        std::ptrdiff_t stride;
        int delay;
    };
    // A null frame, a stride of 63, which is narrower than the width of 64, and delays outside
    // 0..65535.
    const BadFrame bad[] = {{nullptr, 67, 10},
                            {frame.bytes.data(), 63, 10},
                            {frame.bytes.data(), 67, -1},
                            {frame.bytes.data(), 67, 65536}};
    for (const BadFrame& b : bad) {
        GifFilmWriter film;
        ASSERT_TRUE(film.Open(file.string(), 64, 64, colours));
        // One good frame comes first, so the failure must remove a file that has already been
        // begun.
        ASSERT_TRUE(film.AddFrame(frame.bytes.data(), frame.stride, 10));
        EXPECT_FALSE(film.AddFrame(b.indices, b.stride, b.delay));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(film.AddFrame(frame.bytes.data(), frame.stride, 10));
        EXPECT_FALSE(film.Finish());
        EXPECT_FALSE(fs::exists(file));
    }
    // Likewise an encoded frame that is not an image, or with a delay the format can't hold.
    std::vector<std::uint8_t> picture;
    ASSERT_TRUE(EncodeGifPicture(64, 64, frame.bytes.data(), frame.stride, colours, picture));
    const std::uint8_t* image = picture.data() + GifPictureImageStart;
    const std::size_t imageSize = picture.size() - GifPictureImageStart - 1;
    struct BadImage {
        const std::uint8_t* image;
        std::size_t size;
        int delay;
    };
    // The third entry points at the file's signature rather than at an image separator.
    const BadImage badImages[] = {{nullptr, imageSize, 10},
                                  {image, 0, 10},
                                  {picture.data(), imageSize, 10},  // starts with the signature
                                  {image, imageSize, -1},
                                  {image, imageSize, 65536}};
    for (const BadImage& b : badImages) {
        GifFilmWriter film;
        ASSERT_TRUE(film.Open(file.string(), 64, 64, colours));
        ASSERT_TRUE(film.AddEncodedFrame(image, imageSize, 10));
        EXPECT_FALSE(film.AddEncodedFrame(b.image, b.size, b.delay));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(film.AddEncodedFrame(image, imageSize, 10));
        EXPECT_FALSE(film.Finish());
        EXPECT_FALSE(fs::exists(file));
    }

    // A film that is never finished is removed; one that is replaces an older file.
    {
        GifFilmWriter film;
        ASSERT_TRUE(film.Open(file.string(), 64, 64, colours));
        ASSERT_TRUE(film.AddFrame(frame.bytes.data(), frame.stride, 10));
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
    // A 100000-byte older file decodes afterwards as a one-frame film, so it was replaced and not
    // partly overwritten.
    std::ofstream(file) << std::string(100000, 'x');
    GifFilmWriter film;
    ASSERT_TRUE(film.Open(file.string(), 64, 64, colours));
    ASSERT_TRUE(film.AddFrame(frame.bytes.data(), frame.stride, 10));
    ASSERT_TRUE(film.Finish());
    EXPECT_FALSE(film.Finish());  // once only; the film stays
    EXPECT_EQ(DecodeFilm(file).frames.size(), 1u);
}

TEST_F(GifFilmTest, WriteErrorIsReported) {
    // On Linux every write to /dev/full fails because the device reports it is full, while opening
    // it succeeds.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const Frame frame = RandomFrame(64, 64, 5);
    GifFilmWriter film;
    ASSERT_TRUE(film.Open("/dev/full", 64, 64, TestColours()));
    for (int i = 0; i < 3; ++i) {
        film.AddFrame(frame.bytes.data(), frame.stride, 10);  // fails at once or when flushed
    }
    EXPECT_FALSE(film.Finish());
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed
}

}  // namespace
}  // namespace relcam
