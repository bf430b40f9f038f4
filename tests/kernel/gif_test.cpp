#include "kernel/gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <utility>

#include "kernel/palette.h"
#include "kernel/raster.h"

namespace relcam {
namespace {

namespace fs = std::filesystem;

// A picture of palette indices, row after row.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

Picture picture;

// A colour table of distinct entries (start, start + step, ... modulo 256).
std::array<std::uint8_t, 768> StepTable(int start, int step) {
    std::array<std::uint8_t, 768> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint8_t>(static_cast<int>(i) * step + start);
    }
    return table;
}

Picture RandomPicture(int width, int height, unsigned seed) {
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    std::mt19937 random(seed);
    for (auto& index : p.indices) {
        index = static_cast<std::uint8_t>(random() & 0xFF);
    }
    return p;
}

// What giflib reads back from a file.
struct Decoded {
    bool ok = false;
    int screenWidth = 0, screenHeight = 0, width = 0, height = 0, imageCount = 0;
    std::vector<std::uint8_t> colours;  // 3 bytes per entry
    std::vector<std::uint8_t> indices;
};

Decoded DecodeWithGiflib(const fs::path& file) {
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) {
        return d;
    }
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SColorMap != nullptr) {
        d.ok = true;
        d.screenWidth = gif->SWidth;
        d.screenHeight = gif->SHeight;
        d.imageCount = gif->ImageCount;
        const SavedImage& image = gif->SavedImages[0];
        d.width = image.ImageDesc.Width;
        d.height = image.ImageDesc.Height;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            d.colours.push_back(gif->SColorMap->Colors[i].Red);
            d.colours.push_back(gif->SColorMap->Colors[i].Green);
            d.colours.push_back(gif->SColorMap->Colors[i].Blue);
        }
        d.indices.assign(image.RasterBits, image.RasterBits + d.width * d.height);
    }
    DGifCloseFile(gif, &error);
    return d;
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The image data of a file without its sub-block counts.
std::vector<std::uint8_t> CodeStream(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> data;
    std::size_t at = 792;
    while (at < file.size() && file[at] != 0) {
        const std::size_t count = file[at];
        data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    file.begin() + static_cast<std::ptrdiff_t>(at + 1 + count));
        at += 1 + count;
    }
    return data;
}

int CodeAt(const std::vector<std::uint8_t>& data, std::size_t bit, int width) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) {
        if (data[bit / 8] >> (bit % 8) & 1) {
            code |= 1 << i;
        }
    }
    return code;
}

// Counts the clear codes after the first one, reading codes as a GIF decoder does.
int CountClearCodes(const std::vector<std::uint8_t>& data) {
    std::size_t bit = 0;
    int width = 9, next = 258, clears = 0;
    bool first = true;
    while (bit + width <= data.size() * 8) {
        const int code = CodeAt(data, bit, width);
        bit += width;
        if (code == 257) {
            break;
        }
        if (code == 256) {
            clears += bit > 9 ? 1 : 0;
            width = 9, next = 258, first = true;
            continue;
        }
        if (!first && next < 4096) {
            ++next;
            if (next == (1 << width) && width < 12) {
                ++width;
            }
        }
        first = false;
    }
    return clears;
}

// The whole GIF87a file of the picture p as the format defines it, written
// for clarity rather than speed: the string table is a map from (prefix code, pixel) to code, the
// code width grows once code 2^width has been given out, and a clear code follows code 4095.
// The writer must produce this file byte for byte, however it keeps its table.
std::vector<std::uint8_t> ReferenceFile(const Picture& p,
                                        const std::array<std::uint8_t, 768>& table) {
    const int width = p.width, height = p.height;
    std::vector<std::uint8_t> file = {'G', 'I', 'F', '8', '7', 'a'};
    const auto word = [&file](int value) {
        file.push_back(static_cast<std::uint8_t>(value & 0xFF));
        file.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    word(width);
    word(height);
    file.insert(file.end(), {0xF7, 0, 0});
    file.insert(file.end(), table.begin(), table.end());
    file.push_back(',');
    word(0);
    word(0);
    word(width);
    word(height);
    file.insert(file.end(), {0, 8});

    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int bitCount = 0, codeWidth = 9, next = 258;
    const auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        for (bitCount += codeWidth; bitCount >= 8; bitCount -= 8, bits >>= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        }
    };
    std::map<std::pair<int, int>, int> strings;
    emit(256);
    int prefix = p.At(0, 0);
    for (int i = 1; i < width * height; ++i) {
        const int c = p.At(i % width, i / width);
        if (const auto found = strings.find({prefix, c}); found != strings.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        const int code = next++;
        strings[{prefix, c}] = code;
        prefix = c;
        if (code == 4095) {
            emit(256);
            strings.clear();
            codeWidth = 9;
            next = 258;
        } else if (code == 1 << codeWidth) {
            ++codeWidth;
        }
    }
    emit(prefix);
    emit(257);
    if (bitCount > 0) {
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t count = std::min<std::size_t>(255, data.size() - at);
        file.push_back(static_cast<std::uint8_t>(count));
        file.insert(file.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    file.insert(file.end(), {0, ';'});
    return file;
}

// A raster seen through a surface that keeps no pixel words.
class WithoutWords final : public SurfaceAttributes {
  public:
    explicit WithoutWords(Raster& raster) : raster_(raster) {}
    int Width() const override { return raster_.Width(); }
    int Height() const override { return raster_.Height(); }
    void SetPixel(int x, int y, ColourValue colour) override { raster_.SetPixel(x, y, colour); }
    ColourValue GetPixel(int x, int y) const override { return raster_.GetPixel(x, y); }
    void Line(int x1, int y1, int x2, int y2) override { raster_.Line(x1, y1, x2, y2); }
    void FillRect(int left, int top, int right, int bottom) override {
        raster_.FillRect(left, top, right, bottom);
    }
    void TextOut(int x, int y, std::string_view text) override { raster_.TextOut(x, y, text); }
    int TextWidth(std::string_view text) override { return raster_.TextWidth(text); }
    int TextHeight(std::string_view text) override { return raster_.TextHeight(text); }

  private:
    Raster& raster_;
};

class GifTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPaletteUnit();
        dir = fs::temp_directory_path() /
              ("relcam_gif_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        DrawingCanvas = nullptr;
        ResetPaletteUnit();
    }
    // Rows put as shown on one raster, by PutPoints and IndicesAsShown on another.
    void PutShownRows(bool sharedColour);
    // Writes `picture` with a colour table of distinct entries and checks what giflib reads.
    void ExpectRoundTrip(const char* name) {
        const std::array<std::uint8_t, 768> table = StepTable(3, 7);
        const fs::path file = dir / name;
        ASSERT_TRUE(WriteGifPicture(file.string(), picture.width, picture.height,
                                    picture.indices.data(), table));
        const Decoded d = DecodeWithGiflib(file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.imageCount, 1);
        EXPECT_EQ(d.width, picture.width);
        EXPECT_EQ(d.height, picture.height);
        EXPECT_EQ(d.colours, std::vector<std::uint8_t>(table.begin(), table.end()));
        EXPECT_TRUE(d.indices == picture.indices) << "indices differ";
    }
    fs::path dir;
};

TEST_F(GifTest, OnePixelFileByteForByte) {
    picture = {1, 1, {0}};
    const std::array<std::uint8_t, 768> table = StepTable(0, 1);
    std::vector<std::uint8_t> expected = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0xF7, 0, 0};
    expected.insert(expected.end(), table.begin(), table.end());
    const std::uint8_t tail[] = {',', 0,  0, 0, 0, 1, 0, 1, 0, 0,  // image descriptor
                                 8,                                // minimum code size
                                 4,   0,  1, 4, 4,                 // codes 256, 0, 257
                                 0,   ';'};
    expected.insert(expected.end(), std::begin(tail), std::end(tail));
    ASSERT_EQ(expected.size(), 799u);
    EXPECT_EQ(expected[GifPictureImageStart], ',');

    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(EncodeGifPicture(1, 1, picture.indices.data(), 1, table, encoded));
    EXPECT_EQ(encoded, expected);
    const fs::path file = dir / "one.gif";
    ASSERT_TRUE(WriteGifPicture(file.string(), 1, 1, picture.indices.data(), table));
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(GifTest, RandomPictureFillsTheDictionaryAndDecodes) {
    picture = RandomPicture(1280, 1024, 1905);
    ExpectRoundTrip("random.gif");
    const std::vector<std::uint8_t> data = CodeStream(ReadFile(dir / "random.gif"));
    EXPECT_GT(CountClearCodes(data), 100);
}

TEST_F(GifTest, SmallPicturesOfManyShapesDecode) {
    // Widths that split rows across sub-blocks and code widths in many ways, and runs that
    // build long strings.
    const int sizes[][2] = {{1, 1}, {2, 1}, {1, 7}, {3, 3}, {255, 1}, {256, 2}, {97, 41}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        picture = RandomPicture(size[0], size[1], static_cast<unsigned>(size[0] * 31 + size[1]));
        ExpectRoundTrip("small.gif");
        for (std::size_t i = 0; i < picture.indices.size(); ++i) {
            picture.indices[i] = static_cast<std::uint8_t>(i / 5 % 3);
        }
        ExpectRoundTrip("runs.gif");
    }
    picture = {640, 480, std::vector<std::uint8_t>(640 * 480, 7)};  // one colour: long strings
    ExpectRoundTrip("flat.gif");
}

// Pictures that drive the string table every way: random pixels (a clear code every few
// thousand pixels), two colours (long strings), a grey ramp, one colour over more than the
// largest picture that used to be written (1280 x 1024), rows of a camera-like scene, long runs of
// many colours, and tiny pictures. Each file equals the reference stream, whether the indices are
// encoded from a buffer (rows packed or further apart) or drawn in the grey palette (every level
// its own entry) and taken as shown: the upper half of the rows read back from the drawing, the
// rest mapped from the rendered indices.
TEST_F(GifTest, FilesEqualTheReferenceStream) {
    struct Case {
        const char* name;
        int width, height;
        int (*index)(int x, int y, std::mt19937& random);
    };
    const Case cases[] = {
        {"random", 1300, 200,
         [](int, int, std::mt19937& r) { return static_cast<int>(r() & 0xFF); }},
        {"two_colours", 640, 480,
         [](int, int, std::mt19937& r) { return static_cast<int>(r() & 1); }},
        {"grey_ramp", 700, 300, [](int x, int y, std::mt19937&) { return (x + 3 * y) % 256; }},
        {"one_colour_large", 1290, 1030, [](int, int, std::mt19937&) { return 200; }},
        {"scene_rows", 544, 352,
         [](int x, int y, std::mt19937&) {
             if (y < 140) {
                 return 255;
             }
             const int depth = y - 139;
             return ((x - 272) * 8 / depth + 4000 / depth) & 1 ? 60 + depth / 6 : 150 + depth / 8;
         }},
        // Runs of 300 pixels on average, many across rows, in 48 colours: long strings of one
        // colour that fill the dictionary, so clear codes and wider codes fall inside runs.
        {"runs", 1000, 800,
         [](int, int, std::mt19937& r) {
             if (picture.indices.empty() || r() % 300 == 0) {
                 return static_cast<int>(r() % 48);
             }
             return static_cast<int>(picture.indices.back());
         }},
        {"one_pixel", 1, 1, [](int, int, std::mt19937&) { return 9; }},
        {"row_of_255", 255, 1, [](int x, int, std::mt19937&) { return x; }},
        {"column", 1, 300, [](int, int y, std::mt19937&) { return y % 3; }},
    };
    const std::array<std::uint8_t, 768> table = StepTable(3, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        picture = {c.width, c.height, {}};
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                picture.indices.push_back(static_cast<std::uint8_t>(c.index(x, y, random)));
            }
        }
        const std::vector<std::uint8_t> reference = ReferenceFile(picture, table);
        std::vector<std::uint8_t> encoded;
        ASSERT_TRUE(
            EncodeGifPicture(c.width, c.height, picture.indices.data(), c.width, table, encoded));
        EXPECT_TRUE(encoded == reference) << "packed rows";
        const std::ptrdiff_t stride = c.width + 13;
        std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride) * c.height, 0xEE);
        for (int y = 0; y < c.height; ++y) {
            std::copy_n(picture.indices.begin() + static_cast<std::ptrdiff_t>(y) * c.width, c.width,
                        padded.begin() + y * stride);
        }
        ASSERT_TRUE(EncodeGifPicture(c.width, c.height, padded.data(), stride, table, encoded));
        EXPECT_TRUE(encoded == reference) << "rows apart";

        UseGreyPalette();
        Raster raster(c.width + 5, c.height + 3);
        DrawingCanvas = &raster;
        for (int y = 0; y < c.height; ++y) {
            PutPoints(5, y + 3, picture.indices.data() + static_cast<std::size_t>(y) * c.width,
                      c.width);
        }
        std::array<std::uint8_t, 768> grey{};
        for (std::size_t i = 0; i < grey.size(); ++i) {
            grey[i] = static_cast<std::uint8_t>(i / 3);
        }
        // Rows read back start out as anything; the others hold the rendered indices.
        const int redrawn = c.height / 2;
        std::vector<std::uint8_t> shown = picture.indices;
        std::fill_n(shown.begin(), static_cast<std::size_t>(redrawn) * c.width, 0xEE);
        IndicesAsShown(5, 3, c.width, c.height, redrawn, shown.data());
        const fs::path file = dir / "saved.gif";
        ASSERT_TRUE(
            WriteGifPicture(file.string(), c.width, c.height, shown.data(), PaletteRgbTable()));
        EXPECT_TRUE(ReadFile(file) == ReferenceFile(picture, grey)) << "as shown";
        DrawingCanvas = nullptr;
        ResetPaletteUnit();
    }
}

// Pixels 0, 1, ..., 254 in a row: every pair is new, so the additions are codes 258..511
// and the final prefix and the end code are both still 9 bits wide.
TEST_F(GifTest, LastAdditionAssignedCode511) {
    picture = {255, 1, {}};
    for (int i = 0; i < 255; ++i) {
        picture.indices.push_back(static_cast<std::uint8_t>(i));
    }
    ExpectRoundTrip("code511.gif");
    const std::vector<std::uint8_t> data = CodeStream(ReadFile(dir / "code511.gif"));
    // clear + 254 codes + final prefix + end, 9 bits each
    ASSERT_EQ(data.size(), (9u * 257 + 7) / 8);
    EXPECT_EQ(CodeAt(data, 9 * 255, 9), 254);
    EXPECT_EQ(CodeAt(data, 9 * 256, 9), 257);
}

// Pictures wider or taller than 1280 x 1024 are written whole (they used to be cut to their
// top-left part), as shown: read back from the canvas, or (below the redrawn rows) mapped from
// the rendered indices.
TEST_F(GifTest, LargePictureIsWrittenWhole) {
    constexpr int Width = 1600, Height = 1200;
    UseSpectrumPalette();
    Raster raster(Width, Height);
    DrawingCanvas = &raster;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int index = (x / 3 + y * 7) % 253;
            PutPoint(x, y, index);
            indices[static_cast<std::size_t>(y) * Width + x] =
                y < 600 ? 0xEE : static_cast<std::uint8_t>(index);
        }
    }
    IndicesAsShown(0, 0, Width, Height, 600, indices.data());
    const fs::path file = dir / "large.gif";
    ASSERT_TRUE(WriteGifPicture(file.string(), Width, Height, indices.data(), PaletteRgbTable()));
    const Decoded d = DecodeWithGiflib(file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.screenWidth, Width);
    EXPECT_EQ(d.screenHeight, Height);
    EXPECT_EQ(d.width, Width);
    EXPECT_EQ(d.height, Height);
    bool same = true;
    for (int y = 0; y < Height && same; ++y) {
        for (int x = 0; x < Width && same; ++x) {
            same = d.indices[static_cast<std::size_t>(y) * Width + x] == PointIndexAt(x, y);
            EXPECT_TRUE(same) << x << ", " << y;
        }
    }
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(d.colours[3 * i], PaletteBytes[i].red) << i;
        EXPECT_EQ(d.colours[3 * i + 1], PaletteBytes[i].green) << i;
        EXPECT_EQ(d.colours[3 * i + 2], PaletteBytes[i].blue) << i;
    }
}

// A picture as shown reads pixels as PointIndexAt does: shared colours give the lowest entry, a
// colour in no entry gives 255, and the table comes from PaletteBytes even when PaletteColours
// was changed directly. Rendered indices of rows not drawn over become the same entries.
TEST_F(GifTest, IndicesAsShownReadPixelsAsPointIndexAt) {
    Raster raster(6, 2, 0);
    DrawingCanvas = &raster;
    PutPoint(0, 0, 17);
    PutPoint(1, 0, 31);
    PutPoint(2, 0, 15);
    PutPoint(3, 0, 255);
    raster.SetPixel(4, 0, 0x0A0B0C);
    PaletteColours[200] = 0x0D0E0F;  // changed behind SetPaletteEntry's back
    raster.SetPixel(5, 0, 0x0D0E0F);
    std::vector<std::uint8_t> indices(12, 0xEE);
    IndicesAsShown(0, 0, 6, 2, 2, indices.data());
    const fs::path file = dir / "indices.gif";
    ASSERT_TRUE(WriteGifPicture(file.string(), 6, 2, indices.data(), PaletteRgbTable()));
    const Decoded d = DecodeWithGiflib(file);
    ASSERT_TRUE(d.ok);
    const std::vector<std::uint8_t> expected = {1, 31, 15, 31, 255, 200, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(d.indices, expected);
    EXPECT_EQ(d.colours[3 * 200],
              104);  // the bytes of entry 200 keep dark grey (200 = 8 + 16 * 12)
    EXPECT_EQ(d.colours[3 * 15], 255);
    EXPECT_EQ(d.colours[3 * 4], 160);
    EXPECT_EQ(d.colours[3 * 4 + 1], 28);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(d.indices[static_cast<std::size_t>(x)], PointIndexAt(x, 0)) << x;
    }

    std::vector<std::uint8_t> rendered = {17, 31, 15, 255, 200, 0, 0, 1, 2, 3, 4, 5};
    IndicesAsShown(0, 0, 6, 2, 0, rendered.data());
    EXPECT_EQ(rendered, (std::vector<std::uint8_t>{1, 31, 15, 31, 200, 0, 0, 1, 2, 3, 4, 5}));
}

TEST_F(GifTest, IndicesAsShownFromAnOffsetRectangle) {
    UseGreyPalette();
    Raster raster(40, 30);
    DrawingCanvas = &raster;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            PutPoint(x, y, x * 6 + y);
        }
    }
    std::vector<std::uint8_t> indices(10 * 20);
    IndicesAsShown(10, 5, 10, 20, 20, indices.data());
    const fs::path file = dir / "part.gif";
    ASSERT_TRUE(WriteGifPicture(file.string(), 10, 20, indices.data(), PaletteRgbTable()));
    const Decoded d = DecodeWithGiflib(file);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.width, 10);
    ASSERT_EQ(d.height, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(d.indices[static_cast<std::size_t>(y) * 10 + x], (x + 10) * 6 + y + 5);
        }
    }
}

// Rows put as shown (as the threads of a picture rendered whole do) leave the canvas and the
// indices as PutPoints and IndicesAsShown do: entries of one colour read back as the lowest, rows
// reaching past the canvas's edges or lying beside it are clipped there and turned all the same.
// In the run's palettes every entry reads back as itself.
TEST_F(GifTest, RowsPutAsShownAreThoseOfPutPointsAndIndicesAsShown) {
    for (const bool sharedColour : {true, false}) {
        UseSpectrumPalette();
        DrawingCanvas = nullptr;
        EXPECT_EQ(ShownRowsOnCanvas().Canvas.Words, nullptr);
        if (sharedColour) {
            PaletteColours[200] = PaletteColours[31];
        }
        PutShownRows(sharedColour);
    }
}

void GifTest::PutShownRows(bool sharedColour) {
    constexpr int Width = 12, Height = 8;
    Raster byPoints(Width, Height), byRows(Width, Height);
    struct Row {
        int x, y, count;
    };
    const Row rows[] = {{0, 0, 12}, {-3, 1, 9}, {5, 2, 10}, {-2, 3, 16}, {0, -1, 12},
                        {0, 8, 12}, {12, 4, 3}, {-5, 5, 5}, {3, 7, 4}};
    for (const Row& r : rows) {
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(r.count));
        for (int i = 0; i < r.count; ++i) {
            expected[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(i % 3 == 0 ? 200 : (r.x * 41 + r.y * 17 + i * 29) % 256);
        }
        std::vector<std::uint8_t> actual = expected;
        DrawingCanvas = &byPoints;
        PutPoints(r.x, r.y, expected.data(), r.count);
        IndicesAsShown(r.x, r.y, r.count, 1, 0, expected.data());
        DrawingCanvas = &byRows;
        const ShownRows shown = ShownRowsOnCanvas();
        ASSERT_NE(shown.Canvas.Words, nullptr);
        EXPECT_EQ(shown.EachItself, !sharedColour);
        PutShownRow(shown, r.x, r.y, actual.data(), r.count);
        EXPECT_EQ(actual, expected) << r.x << ", " << r.y;
        std::vector<std::uint8_t> turned(expected.size(), 200);
        RowAsShown(shown, turned.data(), r.count);
        EXPECT_EQ(turned, std::vector<std::uint8_t>(expected.size(), sharedColour ? 31 : 200));
    }
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            EXPECT_EQ(byRows.GetPixel(x, y), byPoints.GetPixel(x, y)) << x << ", " << y;
        }
    }
    DrawingCanvas = nullptr;
}

// A picture put as shown and drawn over (a cell in a palette colour, a pixel in a colour of no
// entry, one in the colour of an entry shared with another) reads back as IndicesAsShown reads it:
// also where it reaches past the canvas, and on a canvas without pixel words.
TEST_F(GifTest, RedrawnRowsReadBackAsIndicesAsShownReadsThem) {
    UseSpectrumPalette();
    PaletteColours[200] = PaletteColours[31];
    constexpr int X0 = -2, Y0 = -1, Width = 16, Height = 10;
    std::vector<std::uint8_t> rendered(static_cast<std::size_t>(Width) * Height);
    for (std::size_t p = 0; p < rendered.size(); ++p) {
        rendered[p] = static_cast<std::uint8_t>(p % 5 == 0 ? 200 : p * 37 % 256);
    }
    for (const bool words : {true, false}) {
        Raster raster(12, 8);
        WithoutWords plain(raster);
        DrawingCanvas = words ? static_cast<Surface*>(&raster) : static_cast<Surface*>(&plain);
        std::vector<std::uint8_t> shown = rendered;
        const ShownRows rows = ShownRowsOnCanvas();
        for (int y = 0; y < Height; ++y) {
            if (words) {
                PutShownRow(rows, X0, Y0 + y, shown.data() + y * Width, Width);
            } else {
                PutPoints(X0, Y0 + y, shown.data() + y * Width, Width);
            }
        }
        if (!words) {
            IndicesAsShown(X0, Y0, Width, Height, 0, shown.data());
        }
        raster.SetBrushColour(PaletteColours[7]);
        raster.FillRect(1, 2, 6, 5);
        raster.SetPixel(8, 3, 0x0A0B0C);
        raster.SetPixel(9, 3, PaletteColours[31]);
        std::vector<std::uint8_t> expected = rendered;
        IndicesAsShown(X0, Y0, Width, Height, Height, expected.data());
        RedrawnRowsAsShown(X0, Y0, Width, 7, shown.data());
        EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 7 * Width, expected.begin()))
            << words;
        EXPECT_EQ(shown[static_cast<std::size_t>(3 - Y0) * Width + (8 - X0)], 255);
    }
}

// Nothing is encoded or written for a picture the format can't hold or without indices; a file
// that can't be written is reported and not left behind.
TEST_F(GifTest, FailuresReportFalseAndLeaveNoFile) {
    const std::vector<std::uint8_t> indices(16, 3);
    const std::array<std::uint8_t, 768> table = StepTable(0, 7);
    const fs::path missingFolder = dir / "no such folder" / "WoRW0001.gif";
    EXPECT_FALSE(WriteGifPicture(missingFolder.string(), 4, 4, indices.data(), table));
    EXPECT_FALSE(fs::exists(missingFolder));
    EXPECT_FALSE(WriteGifPicture("", 4, 4, indices.data(), table));

    struct Bad {
        int width, height;
        const std::uint8_t* indices;
        std::ptrdiff_t stride;
    };
    const Bad bad[] = {{0, 4, indices.data(), 4},
                       {4, 0, indices.data(), 4},
                       {-1, 4, indices.data(), 4},
                       {MaxGifSide + 1, 1, indices.data(), 70000},
                       {1, MaxGifSide + 1, indices.data(), 1},
                       {4, 4, nullptr, 4},
                       {4, 4, indices.data(), 3}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::to_string(b.width) + "x" + std::to_string(b.height));
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_FALSE(EncodeGifPicture(b.width, b.height, b.indices, b.stride, table, bytes));
        EXPECT_TRUE(bytes.empty());
        if (b.stride == b.width) {
            const fs::path empty = dir / "empty.gif";
            EXPECT_FALSE(WriteGifPicture(empty.string(), b.width, b.height, b.indices, table));
            EXPECT_FALSE(fs::exists(empty));
        }
    }
}

TEST_F(GifTest, WriteErrorIsReported) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    picture = RandomPicture(64, 64, 5);
    EXPECT_FALSE(WriteGifPicture("/dev/full", 64, 64, picture.indices.data(), StepTable(0, 7)));
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed
}

// The file written is the encoded picture, replacing an older file; its facts are its length
// and the FNV-1a hash of its bytes.
TEST_F(GifTest, WrittenFileIsTheEncodedPictureWithItsFacts) {
    const fs::path file = dir / "WoRK0001.gif";
    std::ofstream(file) << std::string(100000, 'x');
    picture = RandomPicture(300, 40, 77);
    const std::array<std::uint8_t, 768> table = StepTable(0, 7);
    GifFileFacts facts;
    ASSERT_TRUE(WriteGifPicture(file.string(), 300, 40, picture.indices.data(), table, &facts));
    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(EncodeGifPicture(300, 40, picture.indices.data(), 300, table, encoded));
    EXPECT_EQ(ReadFile(file), encoded);
    EXPECT_EQ(facts.size, encoded.size());
    EXPECT_EQ(facts.hash, BytesHash(encoded.data(), encoded.size()));

    // FNV-1a's own test values.
    const std::uint8_t a[] = {'a'}, foobar[] = {'f', 'o', 'o', 'b', 'a', 'r'};
    EXPECT_EQ(BytesHash(nullptr, 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(BytesHash(a, 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(BytesHash(foobar, 6), 0x85944171f73967e8ull);
}

}  // namespace
}  // namespace relcam
