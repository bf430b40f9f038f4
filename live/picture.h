// What a frame of the live view shows and where its files go: the size of its pictures (the
// run's large picture, the all-around picture, or in full size the room the view has), the
// values of each picture (two side by side in Compare), their labels, the pictures of a frame
// put side by side for a snapshot or a film, and the names offered for those files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "live/model.h"

namespace relcam {

// The large picture of a run; the all-around picture is as wide and half as high, so that a
// pixel spans as many degrees up as across.
constexpr int LivePictureWidth = 544, LivePictureHeight = 352;
constexpr int AllAroundPictureHeight = LivePictureWidth / 2;
constexpr int ComparisonGap = 8;  // pixels between the two pictures of a comparison

// The picture's shape at its own size.
PictureSize PictureShape(bool allAround);
// The largest size of the shape that fits into the room (at least 2 x 2).
PictureSize FittedPictureSize(PictureSize shape, PictureSize room);
// The size of each picture of a frame: its own size, or in full size the largest that fits the
// room of one picture.
PictureSize FramePictureSize(const LiveModel& model, PictureSize room);
// The room of one picture when the view has `room` for all (two side by side in Compare, with
// the gap between them and `labelHeight` above them for their labels).
PictureSize PictureRoom(const LiveModel& model, PictureSize room, int labelHeight);

// The values of each picture of a frame: the view's, or in Compare the classical and the
// relativistic picture of the velocity drawn (not of one asked for beyond it), or the measured
// picture and the photograph.
std::vector<LiveValues> FramePanels(const LiveModel& model);
// The label above picture i of a frame of n pictures (none for a single picture).
LiveText PanelLabel(const LiveModel& model, std::size_t index, std::size_t count);

// The pictures of a frame side by side, the gap between them white, as one picture.
std::vector<std::uint8_t> ComposePictures(const std::vector<const std::uint8_t*>& pictures,
                                          PictureSize size, PictureSize& composed);

// A frame of the model rendered as the view shows it: each picture of FramePanels at the size,
// its overlay put over it, the pictures side by side (ComposePictures). For tests and tools; the
// front ends render on their own threads and Workers with the same pieces.
std::vector<std::uint8_t> RenderLiveFrame(const RunAnswers& answers, const LiveModel& model,
                                          PictureSize size, PictureSize& composed, int threads);
// FNV-1a (64 bits) of a frame's indices: the checksum both front ends' tests compare.
std::uint64_t FrameChecksum(const std::vector<std::uint8_t>& indices);

// The names offered for a snapshot (extension "png", "gif" or "bmp") and for a recording: a
// picture exact in every direction says so in its name.
std::string SnapshotFileName(const LiveValues& values, std::string_view extension);
std::string RecordFileName(const LiveValues& values);

}  // namespace relcam
