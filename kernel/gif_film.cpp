/*
 * Streams a looping GIF89a animation to a file one block at a time. Open writes the screen, the
 * colour table and the NETSCAPE2.0 loop extension. AddFrame and AddEncodedFrame each rebuild the
 * shared bytes_ buffer: StartFrame puts in the graphic control extension, the frame adds its
 * image, and EndFrame writes the block. Finish writes the trailer and closes the file. The failed_
 * flag ties the calls together: a bad argument or a failed write sets it through Fail and discards
 * the file, after which every call returns false; Finish sets it too, so a second Finish returns
 * false.
 */
#include "kernel/gif_film.h"

namespace relcam {

namespace {

constexpr std::string_view Signature = "GIF89a";
constexpr int MaxSide = 65535;

// Application extension: the NETSCAPE2.0 block that makes viewers loop the film.
constexpr std::uint8_t ApplicationLabel = 0xFF;
constexpr std::uint8_t ApplicationBlockSize = 11;
constexpr std::string_view LoopApplication = "NETSCAPE2.0";
constexpr std::uint8_t LoopSubBlockSize = 3;
constexpr std::uint8_t LoopSubBlockId = 1;
constexpr int LoopForever = 0;  // the repetition count; 0 means without end

// Graphic control extension in front of every frame: its delay, nothing transparent.
constexpr std::uint8_t GraphicControlLabel = 0xF9;
constexpr std::uint8_t GraphicControlSize = 4;
constexpr std::uint8_t GraphicControlPacked = 0;  // no disposal given, no user input, opaque
constexpr std::uint8_t TransparentIndex = 0;      // unused: the transparency flag is off

}  // namespace

GifFilmWriter::~GifFilmWriter() {
    file_.Discard();
}

void GifFilmWriter::Fail() {
    failed_ = true;
    file_.Discard();
}

bool GifFilmWriter::Open(std::string_view name, int width, int height,
                         const std::array<std::uint8_t, 768>& colourTable) {
    // Earlier state is dropped first, and failed_ stays true until the size checks and file
    // creation succeed, so after a false Open every AddFrame and Finish returns false.
    file_.Discard();
    frames_ = 0;
    failed_ = true;
    // 65535 is the largest value the 16-bit width and height fields of a GIF can hold.
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide || !file_.Open(name)) {
        return false;
    }
    width_ = width;
    height_ = height;
    failed_ = false;

    bytes_.clear();
    gif::AppendScreen(bytes_, Signature, width, height, colourTable);
    bytes_.push_back(gif::ExtensionIntroducer);
    bytes_.push_back(ApplicationLabel);
    bytes_.push_back(ApplicationBlockSize);
    // The eleven bytes of this identifier are exactly what ApplicationBlockSize announces.
    bytes_.insert(bytes_.end(), LoopApplication.begin(), LoopApplication.end());
    bytes_.push_back(LoopSubBlockSize);
    bytes_.push_back(LoopSubBlockId);
    gif::PutWord(bytes_, LoopForever);
    bytes_.push_back(gif::BlockTerminator);
    if (!file_.Write(bytes_)) {
        Fail();
        return false;
    }
    return true;
}

void GifFilmWriter::StartFrame(int delayCs) {
    bytes_.clear();
    bytes_.push_back(gif::ExtensionIntroducer);
    bytes_.push_back(GraphicControlLabel);
    bytes_.push_back(GraphicControlSize);
    bytes_.push_back(GraphicControlPacked);
    // Callers limit delayCs to 0..MaxFilmDelayCs so it fits this 16-bit field; 10 means a tenth of
    // a second.
    gif::PutWord(bytes_, delayCs);
    bytes_.push_back(TransparentIndex);
    bytes_.push_back(gif::BlockTerminator);
}

bool GifFilmWriter::EndFrame() {
    if (!file_.Write(bytes_)) {
        Fail();
        return false;
    }
    // frames_ counts only the frames whose block reached the file.
    ++frames_;
    return true;
}

bool GifFilmWriter::AddFrame(const std::uint8_t* indices, std::ptrdiff_t stride, int delayCs) {
    if (failed_) {
        return false;
    }
    // A stride below the width would make rows overlap; row y starts at indices + y * stride.
    if (indices == nullptr || stride < width_ || delayCs < 0 || delayCs > MaxFilmDelayCs) {
        Fail();
        return false;
    }
    StartFrame(delayCs);
    gif::AppendImage(bytes_, width_, height_, [&](int y) { return indices + y * stride; });
    return EndFrame();
}

bool GifFilmWriter::AddEncodedFrame(const std::uint8_t* image, std::size_t size, int delayCs) {
    if (failed_) {
        return false;
    }
    // Only the leading image separator is checked; the rest of the encoded block is written as
    // given.
    if (image == nullptr || size == 0 || image[0] != gif::ImageSeparator || delayCs < 0 ||
        delayCs > MaxFilmDelayCs) {
        Fail();
        return false;
    }
    StartFrame(delayCs);
    bytes_.insert(bytes_.end(), image, image + size);
    return EndFrame();
}

bool GifFilmWriter::Finish() {
    if (failed_) {
        file_.Discard();
        return false;
    }
    failed_ = true;  // a film is finished once
    // The buffer is reused to hold the single trailer byte.
    bytes_.assign(1, gif::Trailer);
    file_.Write(bytes_);
    return file_.Close();  // removes the file when any write failed
}

}  // namespace relcam
