// The casts of a packet of rays from the pinhole at boxes and words (see ray_packet.h): each
// lane finds exactly what casting its ray at every face of every box of the word finds (the
// tests keep that ray-by-ray cast as the reference), with the same nearest-hit and tie rules.
// Header only, inlined into the row kernel.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/ray_packet.h"
#include "geometry/word_accelerator.h"

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

// What the lanes found: where Found is set, the distance of the hit and the face's colour.
struct PacketHits {
    LaneMask Found;
    Lanes Distance;
    Lanes Colour;  // palette index, exact in a double
};

// Found nowhere. Written member by member into memory: gcc clears a whole PacketHits of two-lane
// registers with a string instruction, whose start costs more than the stores.
[[gnu::always_inline]] inline void ClearHits(PacketHits& hits) {
    hits.Found = NoLanes();
    hits.Distance = Splat(0.0);
    hits.Colour = Splat(0.0);
}

// The slopes y/x and z/x of the lanes' rays, by which the boxes' bounds judge them; NaN (never
// judged) for a ray along the plane x = 0 or with slopes beyond any number.
struct PacketSlopes {
    Lanes Y, Z;
};

// The slopes as divided, and which of them cannot be judged. A row divides them once: the casts
// judge them, and the views of groups of rays take their ranges.
struct DividedSlopes {
    Lanes Y, Z;
    LaneMask Unusable;
};

[[gnu::always_inline]] inline DividedSlopes DivideSlopes(const PacketRays& ray) {
    const Lanes y = ray.Y / ray.X, z = ray.Z / ray.X;
    // x - x is 0 exactly for finite x.
    return DividedSlopes{y, z, (ray.X == 0) | ((y - y) != 0) | ((z - z) != 0)};
}

[[gnu::always_inline]] inline PacketSlopes Judged(const DividedSlopes& slopes) {
    if (!AnyLane(slopes.Unusable)) {
        return PacketSlopes{slopes.Y, slopes.Z};
    }
    const Lanes nan = Splat(__builtin_nan(""));
    return PacketSlopes{Select(slopes.Unusable, nan, slopes.Y),
                        Select(slopes.Unusable, nan, slopes.Z)};
}

[[gnu::always_inline]] inline PacketSlopes SlopesOfRays(const PacketRays& ray) {
    return Judged(DivideSlopes(ray));
}

// The lanes whose rays may meet what lies within the bounds: those whose slopes and direction
// the bounds do not surely reject.
[[gnu::always_inline]] inline LaneMask NearBounds(const PacketRays& ray, const PacketSlopes& slopes,
                                                  const BoundBox& b) {
    return ray.Ok & ~((slopes.Y < b.LoY) | (slopes.Y > b.HiY) | (slopes.Z < b.LoZ) |
                      (slopes.Z > b.HiZ) | (ray.X < b.LoX) | (ray.X > b.HiX));
}

// The lanes' rays against one box: the first face in slot order that a lane's ray meets. The
// face test is the reference's ray-by-ray one with the ray's origin at 0 (same operations, same
// order); rays whose slopes lie outside the box's bounds surely miss it and are not tested. The
// hits' Distance is the square of the distance (see RootLess).
[[gnu::always_inline]] inline PacketHits HitPacketAtBox(const PacketRays& ray,
                                                        const PacketSlopes& slopes,
                                                        const PinholeBox& box) {
    PacketHits hits;
    ClearHits(hits);
    const LaneMask near = NearBounds(ray, slopes, box.Bounds);
    if (!AnyLane(near)) {
        return hits;
    }
    // Each lane meets at most one face (a lane found is not tested again): its t is kept, and its
    // point worked out once after the loop, by the same operations as in the face test.
    Lanes hitT = Splat(0.0);
    for (int f = 0; f < box.FaceCount; ++f) {
        const PinholeFace& face = box.Faces[static_cast<std::size_t>(f)];
        const Lanes along = ray.X * face.NX + ray.Y * face.NY + ray.Z * face.NZ;
        // Only light leaving the face through its outer side is seen, from a face not behind
        // the pinhole.
        LaneMask met = near & (along > 0) & ~hits.Found;
        if (!AnyLane(met)) {
            continue;
        }
        const Lanes t = -face.Offset / along;
        met &= t < 0;
        const Lanes x = 0.0 + ray.X * t, y = 0.0 + ray.Y * t, z = 0.0 + ray.Z * t;
        const Lanes qx = x - face.CX, qy = y - face.CY, qz = z - face.CZ;
        const Lanes u = qx * face.UX + qy * face.UY + qz * face.UZ;
        const Lanes v = qx * face.VX + qy * face.VY + qz * face.VZ;
        met &= (Abs(u) <= face.HalfU) & (Abs(v) <= face.HalfV);
        hitT = FillUnfound(met, t, hitT);
        hits.Colour = FillUnfound(met, Splat(face.Colour), hits.Colour);
        hits.Found |= met;
    }
    // The square of the distance: the casts compare squares and take the root once (RootLess).
    // Lanes that found nothing get 0.
    const Lanes px = 0.0 + ray.X * hitT, py = 0.0 + ray.Y * hitT, pz = 0.0 + ray.Z * hitT;
    hits.Distance = FillUnfound(hits.Found, px * px + py * py + pz * pz, Splat(0.0));
    return hits;
}

// Whether sqrt(a) < sqrt(b) in the lanes given, from the squares a and b. The roots are taken
// only where the squares lie so close together that the rounding of their roots may make them
// equal; elsewhere the order of the squares is the order of the roots.
[[gnu::always_inline]] inline LaneMask RootLess(Lanes a, Lanes b, LaneMask lanes) {
    const LaneMask less = lanes & (a < b);
    const LaneMask sure = less & (a < b * (1 - 0x1p-40));
    const LaneMask close = less & ~sure;
    if (!AnyLane(close)) {
        return sure;
    }
    return sure | (close & (Sqrt(a) < Sqrt(b)));
}

// The lanes' rays against a word, given the boxes that any of them may meet: the nearest letter
// box of each part whose gate (the part's bounds) the ray also meets; the nearer part wins, at
// equal distance the first, and within a part the earlier box.
[[gnu::always_inline]] inline PacketHits CastPacketAtWord(const PacketRays& ray,
                                                          const PacketSlopes& slopes,
                                                          const WordAccelerator& word,
                                                          BoxSet candidates) {
    PacketHits kept{NoLanes(), Splat(FarAway), Lanes{}};
    for (int part = 0; part < 2; ++part) {
        BoxSet open = candidates & word.PartBoxes[static_cast<std::size_t>(part)];
        if (open == 0) {
            continue;
        }
        // Only rays that may pass the part's gate, and of those only rays that may meet a
        // letter, are cast at its boxes.
        const PinholeBox& gate = word.Gates[static_cast<std::size_t>(part)];
        PacketRays partRays = ray;
        partRays.Ok = NearBounds(ray, slopes, gate.Bounds);
        if (!AnyLane(partRays.Ok)) {
            continue;
        }
        PacketHits best{NoLanes(), Splat(FarAway * FarAway), Lanes{}};  // distances squared
        PacketRays letterRays = partRays;
        int letter = -1;
        while (open != 0) {
            const int slot = std::countr_zero(open);
            if (slot / MaxLetterBoxes != letter) {
                letter = slot / MaxLetterBoxes;
                letterRays.Ok = NearBounds(partRays, slopes,
                                           word.LetterBounds[static_cast<std::size_t>(letter)]);
                if (!AnyLane(letterRays.Ok)) {
                    open &= ~(((BoxSet{1} << MaxLetterBoxes) - 1) << (MaxLetterBoxes * letter));
                    continue;
                }
            }
            open &= open - 1;
            const PacketHits box =
                HitPacketAtBox(letterRays, slopes, word.Boxes[static_cast<std::size_t>(slot)]);
            // Strictly nearer only: on equal distances the earlier box (and letter) wins.
            const LaneMask nearer = RootLess(box.Distance, best.Distance, box.Found);
            best.Distance = Select(nearer, box.Distance, best.Distance);
            best.Colour = Select(nearer, box.Colour, best.Colour);
            best.Found |= nearer;
        }
        best.Distance = Sqrt(best.Distance);
        const LaneMask gated = best.Found & (best.Distance < kept.Distance);
        if (!AnyLane(gated)) {
            continue;
        }
        // Rays through the inner part of the gate's face towards the camera surely meet it;
        // the others are tested.
        const LaneMask sure = gated & (ray.X > 0) & (slopes.Y >= gate.SureLoY) &
                              (slopes.Y <= gate.SureHiY) & (slopes.Z >= gate.SureLoZ) &
                              (slopes.Z <= gate.SureHiZ);
        LaneMask through = sure;
        PacketRays gateRays = ray;
        gateRays.Ok &= gated & ~sure;
        if (AnyLane(gateRays.Ok)) {
            through |= gateRays.Ok & HitPacketAtBox(gateRays, slopes, gate).Found;
        }
        kept.Distance = Select(through, best.Distance, kept.Distance);
        kept.Colour = Select(through, best.Colour, kept.Colour);
        kept.Found |= through;
    }
    return kept;
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam
