/*
 * Decides the size and values of each picture in a live frame, renders and composes frames, and
 * names their files. PictureShape, PictureRoom and FittedPictureSize give each picture's size.
 * FramePanels gives the values of one picture, or of two in Compare, in the order PanelLabel
 * labels them. RenderLiveFrame renders each panel, hatches its invisible light, lays its overlay
 * on top and hands the pictures to ComposePictures, whose result FrameChecksum can hash.
 */
#include "live/picture.h"

#include <algorithm>
#include <cstdint>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "live/overlay.h"
#include "live/spectrum.h"

namespace relcam {

PictureSize PictureShape(bool allAround) {
    return {LivePictureWidth, allAround ? AllAroundPictureHeight : LivePictureHeight};
}

PictureSize FittedPictureSize(PictureSize shape, PictureSize room) {
    room.width = std::max(room.width, 2);
    room.height = std::max(room.height, 2);
    PictureSize fitted;
    // This is the width that fits the room's full height, worked in 64-bit arithmetic so the
    // product cannot overflow int. Example: shape 544 x 352 in a room of 1000 x 500 gives 500 *
    // 544 / 352 = 772, which fits, so the result is 772 x 500.
    const std::int64_t across =
        static_cast<std::int64_t>(room.height) * shape.width / shape.height;
    if (across <= room.width) {
        fitted = {static_cast<int>(across), room.height};
    } else {
        fitted = {room.width, static_cast<int>(static_cast<std::int64_t>(room.width) *
                                               shape.height / shape.width)};
    }
    return {std::max(fitted.width, 2), std::max(fitted.height, 2)};
}

PictureSize PictureRoom(const LiveModel& m, PictureSize room, int labelHeight) {
    if (!m.compare) {
        return {std::max(2, room.width), std::max(2, room.height)};
    }
    // Each of the two pictures gets half the width left after the gap, and the height left under
    // the labels. Example: a room 1100 wide gives (1100 - 8) / 2 = 546.
    return {std::max(2, (room.width - ComparisonGap) / 2),
            std::max(2, room.height - labelHeight)};
}

PictureSize FramePictureSize(const LiveModel& m, PictureSize room) {
    const PictureSize shape = PictureShape(m.values.allAround);
    return m.fullSize ? FittedPictureSize(shape, room) : shape;
}

std::vector<LiveValues> FramePanels(const LiveModel& m) {
    if (!m.compare) {
        return {m.values};
    }
    if (m.compareWith == CompareWith::Measured) {
        LiveValues measured = m.values, photographed = m.values;
        measured.measured = true;
        photographed.measured = false;
        return {measured, photographed};
    }
    LiveValues classical = m.values, relativistic = m.values;
    // The classical copy's asked values are set to the drawn ones, so it pictures the velocity
    // drawn and not one asked for beyond it.
    classical.askedSpeed = classical.speed;
    classical.askedVz = classical.vz;
    SetRelativistic(classical, false);
    SetRelativistic(relativistic, true);
    return {classical, relativistic};
}

LiveText PanelLabel(const LiveModel& m, std::size_t index, std::size_t count) {
    if (count < 2) {
        return LiveText::None;
    }
    if (m.compareWith == CompareWith::Measured) {
        return index == 0 ? LiveText::MeasuredPicture : LiveText::Photographed;
    }
    return index == 0 ? LiveText::Classical : LiveText::RelativisticPicture;
}

std::vector<std::uint8_t> ComposePictures(const std::vector<const std::uint8_t*>& pictures,
                                          PictureSize size, PictureSize& composed) {
    const int count = static_cast<int>(pictures.size());
    // Example: two pictures 544 wide give 2 * 544 + 8 = 1096; no pictures give an empty frame.
    composed = {count * size.width + std::max(0, count - 1) * ComparisonGap, size.height};
    constexpr std::uint8_t White = 255;  // in both run palettes
    std::vector<std::uint8_t> out(static_cast<std::size_t>(composed.width) * composed.height,
                                  White);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < size.height; ++y) {
            // Row y of picture i lands after i pictures and i gaps, so the gap columns keep their
            // white.
            std::copy_n(pictures[static_cast<std::size_t>(i)] +
                            static_cast<std::size_t>(y) * size.width,
                        size.width,
                        out.data() + static_cast<std::size_t>(y) * composed.width +
                            i * (size.width + ComparisonGap));
        }
    }
    return out;
}

std::vector<std::uint8_t> RenderLiveFrame(const RunAnswers& answers, const LiveModel& model,
                                          PictureSize size, PictureSize& composed, int threads) {
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<const std::uint8_t*> pointers;
    for (const LiveValues& values : FramePanels(model)) {
        const PictureSetup setup = MakePictureSetupFromAnswers(AnswersFor(answers, values),
                                                               size.width, size.height);
        std::vector<std::uint8_t>& picture = pictures.emplace_back(
            static_cast<std::size_t>(size.width) * size.height);
        RenderPicture(setup, PixelSink{picture.data(), size.width}, threads);
        // Hatching runs before the overlay, so the overlay's text is written over the hatched
        // picture.
        if (HatchesInvisibleLight(values)) {
            HatchInvisibleLight(picture.data(), size.width, 0, size.height - 1);
        }
        ApplyOverlayToRows(picture.data(), size.width, 0, size.height - 1,
                           OverlayPatches(values, model.language));
    }
    for (const auto& picture : pictures) {
        pointers.push_back(picture.data());
    }
    return ComposePictures(pointers, size, composed);
}

std::uint64_t FrameChecksum(const std::vector<std::uint8_t>& indices) {
    // FNV-1a XORs in each byte and then multiplies, so the same indices in another order give
    // another checksum.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : indices) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

namespace {

bool ExactPicture(const LiveValues& v) {
    return v.exact && v.relativistic;
}

}  // namespace

// A picture counts as exact here only when it is both exact and relativistic, as with the
// overlay's label.
std::string SnapshotFileName(const LiveValues& v, std::string_view extension) {
    return std::string(ExactPicture(v) ? "relcam-snapshot-exact." : "relcam-snapshot.") +
           std::string(extension);
}

std::string RecordFileName(const LiveValues& v) {
    return ExactPicture(v) ? "relcam-record-exact.gif" : "relcam-record.gif";
}

}  // namespace relcam
