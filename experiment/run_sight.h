// What a run of a pinhole picture's row may see at all, from the ranges of its rays (run_rays.h)
// met with the words' bounds and faces and with the floor's plane. The row kernel
// (packet_rows.cpp) writes a run that surely sees nothing (the sky, often half of a moving
// picture) black without casting a ray, and a run whose every ray surely sees one face of one
// letter box first (a near letter fills much of the frame) in that face's colour, only its
// Doppler step or grey levels taken ray by ray; a run that surely sees no word is cast at the
// floor alone. Every decision holds for every ray
// of the run as the kernel computes it, the face test's own comparisons included. Header only,
// inlined into the row kernel.
#pragma once

#include <array>
#include <bit>

#include "experiment/picture_setup.h"
#include "experiment/row_choices.h"
#include "experiment/run_rays.h"
#include "geometry/word_accelerator.h"

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

// The ranges of the run's slopes y/x and z/x (as DivideSlopes finds them) and of its d.X; false
// where they cannot be judged (a ray may lie along the plane x = 0).
struct RunView {
    Span Y, Z, X;
};
[[gnu::always_inline]] inline bool ViewOfRun(const RunRays& rest, RunView& view) {
    if (!ClearOfZero(rest.X)) {
        return false;
    }
    view = RunView{rest.Y / rest.X, rest.Z / rest.X, rest.X};
    constexpr double Huge = 1e300;  // (and not NaN)
    return view.Y.Lo > -Huge && view.Y.Hi < Huge && view.Z.Lo > -Huge && view.Z.Hi < Huge;
}
[[gnu::always_inline]] inline TRayGroupView GroupView(const RunView& v) {
    return TRayGroupView{v.Y.Lo, v.Y.Hi, v.Z.Lo, v.Z.Hi, v.X.Lo, v.X.Hi, true};
}
// Whether no ray of the run is rejected by the bounds (as NearBounds judges).
[[gnu::always_inline]] inline bool WithinBounds(const RunView& v, const BoundBox& b) {
    return v.Y.Lo >= b.LoY && v.Y.Hi <= b.HiY && v.Z.Lo >= b.LoZ && v.Z.Hi <= b.HiZ &&
           v.X.Lo >= b.LoX && v.X.Hi <= b.HiX;
}

// The face test of HitPacketAtBox over the run's rays: Surely where every ray meets the face,
// Never where none does. Where every ray meets it, the squares of the distances of the points
// met.
enum class Verdict { Never, Unknown, Surely };
// The points p = t d where the run's rays meet the face's plane, and their coordinates on the
// face, as the face test computes them.
struct PlanePoints {
    Span X, Y, Z, U, V;
};
[[gnu::always_inline]] inline PlanePoints PointsOnPlane(const RunRays& r, const PinholeFace& face,
                                                        Span t) {
    PlanePoints p;
    p.X = Point(0.0) + r.X * t;
    p.Y = Point(0.0) + r.Y * t;
    p.Z = Point(0.0) + r.Z * t;
    const Span qx = p.X - Point(face.CX), qy = p.Y - Point(face.CY), qz = p.Z - Point(face.CZ);
    p.U = (qx * face.UX + qy * face.UY) + qz * face.UZ;
    p.V = (qx * face.VX + qy * face.VY) + qz * face.VZ;
    return p;
}

[[gnu::always_inline]] inline Verdict FaceVerdict(const RunRays& r, const PinholeFace& face,
                                                  Span& distanceSquared) {
    const Span along = Dot(r, face.NX, face.NY, face.NZ);
    if (along.Hi <= 0) {
        return Verdict::Never;
    }
    if (!(along.Lo > 0)) {
        return Verdict::Unknown;
    }
    const Span t = Point(-face.Offset) / along;
    if (t.Lo >= 0) {
        return Verdict::Never;
    }
    const PlanePoints p = PointsOnPlane(r, face, t);
    if (p.U.Lo > face.HalfU || p.U.Hi < -face.HalfU || p.V.Lo > face.HalfV ||
        p.V.Hi < -face.HalfV) {
        return Verdict::Never;
    }
    if (!(t.Hi < 0 && p.U.Lo >= -face.HalfU && p.U.Hi <= face.HalfU && p.V.Lo >= -face.HalfV &&
          p.V.Hi <= face.HalfV)) {
        return Verdict::Unknown;
    }
    distanceSquared = (Square(p.X) + Square(p.Y)) + Square(p.Z);
    return Verdict::Surely;
}

// The face of the box that HitPacketAtBox finds on every ray of the run (the first in slot order
// that a ray meets: the faces before it surely missed), NotMet where no ray meets any face of
// it, or Unsettled.
[[gnu::always_inline]] inline int FaceMetThroughout(const RunRays& r, const PinholeBox& box,
                                                    Span& distanceSquared) {
    for (int f = 0; f < box.FaceCount; ++f) {
        switch (FaceVerdict(r, box.Faces[static_cast<std::size_t>(f)], distanceSquared)) {
            case Verdict::Surely:
                return f;
            case Verdict::Unknown:
                return Unsettled;
            case Verdict::Never:
                break;
        }
    }
    return NotMet;
}

// The colour of the word that every ray of the run sees (as CastAtWords gives it: the face's,
// the second word's offset added), where that is sure, else Unsettled: every ray meets the same
// face of one letter box first (within the bounds of the box, its letter and its part, and through
// the part's gate), and every other box that the run's view may meet is met by none of the rays, or
// only farther away (its nearest reach beyond the face's points), or on every ray first in a
// face of the same colour of the same word. Neither the floor nor the second light speed's image
// is then seen on any ray.
[[gnu::always_inline]] inline int OneFaceColour(const PictureSetup& s, const RunRays& rest,
                                                const RunView& view, BoxSet candidates1,
                                                BoxSet candidates2) {
    if (!rest.Any) {
        return Unsettled;
    }
    const std::array<const WordAccelerator*, 2> words{&s.Word1, &s.Word2};
    const std::array<BoxSet, 2> candidates{candidates1, candidates2};
    // The box whose face every ray meets first.
    int word = -1, slot = 0, face = Unsettled;
    Span distanceSquared{};
    for (int k = 0; k < 2 && face < 0; ++k) {
        const WordAccelerator& w = *words[static_cast<std::size_t>(k)];
        for (BoxSet open = candidates[static_cast<std::size_t>(k)]; open != 0 && face < 0;
             open &= open - 1) {
            slot = std::countr_zero(open);
            const PinholeBox& box = w.Boxes[static_cast<std::size_t>(slot)];
            const PinholeBox& gate = w.Gates[(w.PartBoxes[0] >> slot) & 1 ? 0 : 1];
            if (WithinBounds(view, gate.Bounds) &&
                WithinBounds(view,
                             w.LetterBounds[static_cast<std::size_t>(slot / MaxLetterBoxes)]) &&
                WithinBounds(view, box.Bounds)) {
                face = FaceMetThroughout(rest, box, distanceSquared);
                word = k;
            }
        }
    }
    // Far nearer than FarAway: the hit is the word's, with no root to compare.
    if (face < 0 || !(distanceSquared.Hi < 1e20)) {
        return Unsettled;
    }
    const WordAccelerator& accelerator = *words[static_cast<std::size_t>(word)];
    const PinholeBox& box = accelerator.Boxes[static_cast<std::size_t>(slot)];
    // No other box is met nearer on any ray: then the box's hit is the nearest, its root compared
    // with nothing that could round it equal.
    const double distance = __builtin_sqrt(distanceSquared.Hi);
    for (int k = 0; k < 2; ++k) {
        const WordAccelerator& w = *words[static_cast<std::size_t>(k)];
        for (BoxSet open = candidates[static_cast<std::size_t>(k)]; open != 0; open &= open - 1) {
            const int other = std::countr_zero(open);
            const PinholeBox& b = w.Boxes[static_cast<std::size_t>(other)];
            if ((k == word && other == slot) || b.Reach > distance) {
                continue;
            }
            // Met by no ray; or a box of the same word whose face of the same colour every ray
            // meets first (boxes of a letter side by side, their fronts in one plane): whichever
            // is nearer, or wins the tie, the colour is the same.
            Span otherSquared{};
            const int otherFace = FaceMetThroughout(rest, b, otherSquared);
            if (otherFace == NotMet) {
                continue;
            }
            if (k != word || otherFace < 0 || !(otherSquared.Hi < 1e20) ||
                b.Faces[static_cast<std::size_t>(otherFace)].Colour !=
                    box.Faces[static_cast<std::size_t>(face)].Colour) {
                return Unsettled;
            }
        }
    }
    // Through the part's gate: the sure part of its face, or a face that every ray meets.
    const PinholeBox& gate = accelerator.Gates[(accelerator.PartBoxes[0] >> slot) & 1 ? 0 : 1];
    const bool sure = view.X.Lo > 0 && view.Y.Lo >= gate.SureLoY && view.Y.Hi <= gate.SureHiY &&
                      view.Z.Lo >= gate.SureLoZ && view.Z.Hi <= gate.SureHiZ;
    bool through = sure;
    for (int f = 0; !through && f < gate.FaceCount; ++f) {
        Span unused{};
        through =
            FaceVerdict(rest, gate.Faces[static_cast<std::size_t>(f)], unused) == Verdict::Surely;
    }
    if (!through) {
        return Unsettled;
    }
    return box.Faces[static_cast<std::size_t>(face)].Colour + (word == 1 ? s.SecondWordOffset : 0);
}

// Whether no ray of the run, turned into the floor's rest frame, may meet the floor from above:
// CastAtFloor needs d.n > 0 on some ray.
[[gnu::always_inline]] inline bool SurelyNoFloor(const PictureSetup& s, const RunRays& rest) {
    const PinholeFace& face = s.FloorFace;
    return !s.FloorSeen || !rest.Any || Dot(rest, face.NX, face.NY, face.NZ).Hi <= 0;
}

// |a| over the run (as Abs, lane by lane).
[[gnu::always_inline]] inline Span Magnitude(Span a) {
    if (a.Lo >= 0) {
        return a;
    }
    if (a.Hi <= 0) {
        return -a;
    }
    return Span{0, -a.Lo < a.Hi ? a.Hi : -a.Lo};
}

// The whole number of cells that floor(|q|) counts on every ray of the run, or NaN where it
// differs between rays.
[[gnu::always_inline]] inline double SameCell(Span q) {
    const Span m = Magnitude(q);
    const double lo = __builtin_floor(m.Lo), hi = __builtin_floor(m.Hi);
    return lo == hi ? lo : __builtin_nan("");
}

// The floor's colour (a cell's or a mark's, before the Doppler step and the grey levels) where
// every ray of the run, turned into the floor's rest frame, surely meets the floor in one cell and
// off the marks, as CastAtFloor finds it; else Unsettled.
[[gnu::always_inline]] inline int UniformFloorColour(const PictureSetup& s, const RunRays& r) {
    const PinholeFace& face = s.FloorFace;
    if (!s.FloorSeen || !r.Any) {
        return Unsettled;
    }
    const Span along = Dot(r, face.NX, face.NY, face.NZ);
    if (!(along.Lo > 0)) {
        return Unsettled;
    }
    const Span t = Point(-face.Offset) / along;
    if (!(t.Hi < 0)) {
        return Unsettled;
    }
    const PlanePoints p = PointsOnPlane(r, face, t);
    if (!(p.U.Lo >= -face.HalfU && p.U.Hi <= face.HalfU && p.V.Lo >= -face.HalfV &&
          p.V.Hi <= face.HalfV)) {
        return Unsettled;
    }
    const Span x = p.X, y = p.Y;
    const Span cellX = Point(s.CellX), cellY = Point(s.CellY);
    if (!ClearOfZero(cellX) || !ClearOfZero(cellY)) {
        return Unsettled;
    }
    const double i = SameCell(((x - Point(s.OriginX)) - Point(s.ShiftX)) / cellX);
    const double j = SameCell(((y - Point(s.OriginY)) - Point(s.ShiftY)) / cellY);
    if (i != i || j != j) {
        return Unsettled;
    }
    // As Parity: q - 2 floor(q / 2).
    const double pi = i - 2 * __builtin_floor(i * 0.5), pj = j - 2 * __builtin_floor(j * 0.5);
    if (s.FloorMarks) {
        // Off both lines on every ray, and off the camera's mark in x or in y.
        const Span line1 = Magnitude(x - Point(s.SceneX));
        const Span line2 = Magnitude((x - Point(s.SceneX)) + Point(s.WordSpacing));
        if (!(line1.Lo >= s.MarkLineHalfWidth && line2.Lo >= s.MarkLineHalfWidth)) {
            return Unsettled;
        }
        const Span depth = Point(s.LetterDepth), width = Point(s.LetterWidth / 5);
        if (!ClearOfZero(depth) || !ClearOfZero(width) ||
            !((Magnitude(x) / depth).Lo >= CameraMarkReach ||
              (Magnitude(y) / width).Lo >= CameraMarkReach)) {
            return Unsettled;
        }
    }
    return pi + pj == 1 ? s.FloorMarkColour : face.Colour;
}

// Whether no ray of the run may meet a word: the run's view leaves no candidate box.
[[gnu::always_inline]] inline bool SurelyNoWord(const PictureSetup& s, const RunRays& rest) {
    RunView view;
    if (!rest.Any) {
        return true;
    }
    if (!ViewOfRun(rest, view)) {
        return false;
    }
    return CandidateBoxes(s.Word1, GroupView(view)) == 0 &&
           CandidateBoxes(s.Word2, GroupView(view)) == 0;
}

// What the rays of a run may see: false only where they surely do not; WordColour >= 0 where
// every ray surely sees a word in that colour (before the Doppler step and the grey levels).
struct RunSight {
    bool Words = true, Floor = true;
    bool Far = true;  // anything along the second light speed's rays (only where there are such)
    int WordColour = Unsettled;
    // Where no word and nothing along the second light speed's rays is seen: the floor's colour
    // where every ray surely sees it in that colour, else Unsettled.
    int FloorColour = Unsettled;
    // The boxes of each word that the run's rays may meet (every box allowed where the run could
    // not be bounded): a part of the run may meet no others.
    BoxSet Candidates1 = AllBoxes, Candidates2 = AllBoxes;
};

// What columns first .. last of the pinhole picture's rows at the heights w (one row's, or those
// of a band of rows) may see: the words and the floor along the rays, and anything along those of
// the second light speed. boostFactor is the exact picture's (gamma - 1) / beta^2;
// floorSharesRestRay as the row kernel decides. Only boxes among within1 and within2 are looked
// at: those of a run that holds this one.
[[gnu::always_inline]] inline RunSight WhatRunMaySee(const PictureSetup& s, int first, int last,
                                                     Span w, double boostFactor,
                                                     bool floorSharesRestRay,
                                                     BoxSet within1 = AllBoxes,
                                                     BoxSet within2 = AllBoxes) {
    RunSight may;
    may.Candidates1 = within1;
    may.Candidates2 = within2;
    RunRays rays, rest;
    if (!RunPixelRays(s, first, last, w, rays) || !RunRestRays(s, rays, boostFactor, false, rest)) {
        return may;
    }
    if (rest.Any) {
        RunView view;
        if (ViewOfRun(rest, view)) {
            const BoxSet candidates1 =
                within1 == 0 ? 0 : CandidateBoxes(s.Word1, GroupView(view), within1);
            const BoxSet candidates2 =
                within2 == 0 ? 0 : CandidateBoxes(s.Word2, GroupView(view), within2);
            may.Candidates1 = candidates1;
            may.Candidates2 = candidates2;
            may.Words = (candidates1 | candidates2) != 0;
            if (may.Words) {
                may.WordColour = OneFaceColour(s, rest, view, candidates1, candidates2);
                if (may.WordColour >= 0) {
                    return may;
                }
            }
        }
    } else {
        may.Words = false;
        may.Candidates1 = may.Candidates2 = 0;
    }
    Span cameraAlong{};  // of the camera's own rays, for the floor in its own rest frame
    if (floorSharesRestRay) {
        may.Floor = !SurelyNoFloor(s, rest);
    } else if (s.FloorSeen) {
        // As SurelyMissesFloor: the camera's own rays, with its margin.
        const PinholeFace& face = s.FloorFace;
        cameraAlong = Dot(rays, face.NX, face.NY, face.NZ);
        may.Floor = !(cameraAlong.Hi <= FloorAlongMargin);
    } else {
        may.Floor = false;
    }
    may.Far = false;
    if (s.SecondImage) {
        RunRays far;
        may.Far = !RunRestRays(s, rays, boostFactor, true, far) || !SurelyNoFloor(s, far) ||
                  !SurelyNoWord(s, far);
    }
    if (!may.Words && may.Floor && !may.Far) {
        if (floorSharesRestRay) {
            may.FloorColour = UniformFloorColour(s, rest);
        } else if (cameraAlong.Lo > FloorAlongMargin) {
            // As CastChunkAtOwnFloor: the floor moves no more than the camera.
            const TVector floorVelocity = s.CameraMoves ? s.Velocity : TVector{};
            RunRays floorRays;
            if (RunRestFrameOf(rays, floorVelocity, s.CameraMoves, s.Relativistic, false,
                               floorRays)) {
                may.FloorColour = UniformFloorColour(s, floorRays);
            }
        }
    }
    return may;
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam
