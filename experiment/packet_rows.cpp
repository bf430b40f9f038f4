#include "experiment/packet_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "experiment/pixel_findings.h"
#include "geometry/packet_cast.h"
#include "geometry/word_bounds.h"

namespace relcam {

namespace {

constexpr int GroupPackets = 2;  // packets of a row whose candidate boxes are found together
constexpr int GroupSize = GroupPackets * PacketLanes;

// The rays through the pinhole for the film points of columns firstColumn.. of the row at height
// w (m); lanes from `count` on carry no ray. As MakeRay makes them: the light reaching the film
// point (u, w) travels along (f, -u, -w), so the picture is upright and not mirrored.
[[gnu::always_inline]] inline PacketRays PixelRays(const PictureSetup& s, int firstColumn, double w,
                                                   int count) {
    const Lanes lane = {0, 1, 2, 3};
    const Lanes column = Splat(firstColumn) + lane;  // whole numbers: exact
    const LaneMask inside = lane < count;
    const Lanes u = column / s.Film.scaleX + s.Film.left;
    PacketRays ray;
    ray.X = Splat(s.FocalLength);
    ray.Y = -u;
    ray.Z = Splat(-w);
    const Lanes length = Sqrt(ray.X * ray.X + ray.Y * ray.Y + ray.Z * ray.Z);
    ray.Ok = inside & (length != 0);
    Normalize(ray.X, ray.Y, ray.Z);
    if (s.TurnCamera) {
        const auto& m = s.CameraTurn.m;
        const Lanes x = m[0][0] * ray.X + m[0][1] * ray.Y + m[0][2] * ray.Z;
        const Lanes y = m[1][0] * ray.X + m[1][1] * ray.Y + m[1][2] * ray.Z;
        const Lanes z = m[2][0] * ray.X + m[2][1] * ray.Y + m[2][2] * ray.Z;
        ray.X = x;
        ray.Y = y;
        ray.Z = z;
    }
    return ray;
}

// The direction of the light relative to a body moving with `velocity` relative to the camera,
// lane by lane as RestFrameDirection finds it: Ok only where a light speed exists.
[[gnu::always_inline]] inline PacketRays RestFrameOf(const PacketRays& ray, const TVector& velocity,
                                                     bool cameraMoves, bool relativistic,
                                                     bool smallerRoot) {
    PacketRays rest;
    rest.Ok = ray.Ok;
    Lanes speed = Splat(1.0);
    // Classical picture with the camera moving: the light keeps its speed relative to the body,
    // and the camera's motion adds to it: |s d - W| = 1, s^2 - 2 (W.d) s + |W|^2 - 1 = 0.
    if (cameraMoves && !relativistic) {
        const Lanes p = -2 * (velocity.X * ray.X + velocity.Y * ray.Y + velocity.Z * ray.Z) / 1;
        const double q = (velocity.Length * velocity.Length - 1.0 * 1.0) / 1;
        const Lanes discriminant = (p / 2) * (p / 2) - q;
        const Lanes w = Sqrt(discriminant);
        const Lanes plus = -p / 2 + w, minus = -p / 2 - w;
        const LaneMask ordered = plus < minus;
        Lanes root1 = Select(ordered, plus, minus), root2 = Select(ordered, minus, plus);
        const LaneMask one = discriminant == 0;
        root1 = Select(one, -p / 2, root1);
        root2 = Select(one, -p / 2, root2);
        rest.Ok &= (discriminant > 0) | one;
        // Faster than light, both roots share the sign of W.d: the smaller one is the far image.
        speed = smallerRoot ? root1 : root2;
    }
    rest.X = ray.X * speed - velocity.X;
    rest.Y = ray.Y * speed - velocity.Y;
    rest.Z = ray.Z * speed - velocity.Z;
    Normalize(rest.X, rest.Y, rest.Z);
    return rest;
}

// As MakeRestRay: the ray itself when nothing moves.
[[gnu::always_inline]] inline PacketRays RestRays(const PictureSetup& s, const PacketRays& ray,
                                                  bool smallerRoot) {
    if (s.Velocity.Length == 0) {
        return ray;
    }
    return RestFrameOf(ray, s.Velocity, s.CameraMoves, s.Relativistic, smallerRoot);
}

// q - 2 floor(q / 2): fmod(q, 2) of a whole number q >= 0 (or infinity or NaN).
[[gnu::always_inline]] inline Lanes Parity(Lanes q) {
    return q - 2 * FloorOfNonNegative(q / 2);
}

// The checkered floor along rays already turned into its rest frame.
[[gnu::always_inline]] inline void CastAtFloor(const PictureSetup& s, const PacketRays& ray,
                                               std::array<PixelFindings, PacketLanes>& pixels,
                                               bool second) {
    if (!s.FloorSeen || !AnyLane(ray.Ok)) {
        return;
    }
    const PinholeFace& face = s.FloorFace;
    const Lanes along = ray.X * face.NX + ray.Y * face.NY + ray.Z * face.NZ;
    const Lanes t = -face.Offset / along;
    const Lanes x = 0.0 + ray.X * t, y = 0.0 + ray.Y * t, z = 0.0 + ray.Z * t;
    const Lanes qx = x - face.CX, qy = y - face.CY, qz = z - face.CZ;
    const Lanes u = qx * face.UX + qy * face.UY + qz * face.UZ;
    const Lanes v = qx * face.VX + qy * face.VY + qz * face.VZ;
    const LaneMask met =
        ray.Ok & (along > 0) & (t < 0) & (Abs(u) <= face.HalfU) & (Abs(v) <= face.HalfV);
    if (!AnyLane(met)) {
        return;
    }
    // Cell parities from whole cell counts, in floating point so that no distance is too large
    // to count.
    const Lanes i = Parity(FloorOfNonNegative(Abs((x - s.OriginX - s.ShiftX) / s.CellX)));
    const Lanes j = Parity(FloorOfNonNegative(Abs((y - s.OriginY - s.ShiftY) / s.CellY)));
    const LaneMask mark = (i + j) == 1;
    for (int k = 0; k < PacketLanes; ++k) {
        if (met[k] == 0) {
            continue;
        }
        PassFindings& found = second ? pixels[k].Second : pixels[k].First;
        found.Floor = true;
        found.FloorColour = mark[k] != 0 ? s.FloorMarkColour : face.Colour;
        found.FloorX = x[k];
        found.FloorY = y[k];
    }
}

// The nearer of the two words along the rays; at equal distance the first.
[[gnu::always_inline]] inline void CastAtWords(const PictureSetup& s, const PacketRays& ray,
                                               BoxSet candidates1, BoxSet candidates2,
                                               std::array<PixelFindings, PacketLanes>& pixels,
                                               bool second) {
    if (!AnyLane(ray.Ok) || (candidates1 == 0 && candidates2 == 0)) {
        return;
    }
    const PacketHits hit1 = CastPacketAtWord(ray, s.Pinhole1, candidates1);
    const PacketHits hit2 = CastPacketAtWord(ray, s.Pinhole2, candidates2);
    const LaneMask secondWins = hit2.Found & (~hit1.Found | (hit1.Distance > hit2.Distance));
    for (int k = 0; k < PacketLanes; ++k) {
        PassFindings& found = second ? pixels[k].Second : pixels[k].First;
        if (secondWins[k] != 0) {
            found.Word = true;
            found.WordColour = static_cast<std::int32_t>(hit2.Colour[k]) + s.SecondWordOffset;
        } else if (hit1.Found[k] != 0) {
            found.Word = true;
            found.WordColour = static_cast<std::int32_t>(hit1.Colour[k]);
        }
    }
}

// The range of slopes y/x and z/x of the group's rays, for the boxes they may meet.
[[gnu::always_inline]] inline TRayGroupView ViewOf(
    const std::array<PacketRays, GroupPackets>& rays) {
    TRayGroupView view = EmptyRayGroupView();
    for (const PacketRays& ray : rays) {
        const Lanes y = ray.Y / ray.X, z = ray.Z / ray.X;
        for (int k = 0; k < PacketLanes; ++k) {
            if (ray.Ok[k] == 0) {
                continue;
            }
            if (ray.X[k] == 0 || !std::isfinite(y[k]) || !std::isfinite(z[k])) {
                view.Usable = false;
                return view;
            }
            view.LoY = std::min(view.LoY, y[k]);
            view.HiY = std::max(view.HiY, y[k]);
            view.LoZ = std::min(view.LoZ, z[k]);
            view.HiZ = std::max(view.HiZ, z[k]);
        }
    }
    return view;
}

// The words along the rest rays of a group: the boxes of each word that any of the group's rays
// may meet are found once for the group.
[[gnu::always_inline]] inline void CastGroupAtWords(
    const PictureSetup& s, const std::array<PacketRays, GroupPackets>& rest,
    std::array<std::array<PixelFindings, PacketLanes>, GroupPackets>& pixels, bool second) {
    const TRayGroupView view = ViewOf(rest);
    const BoxSet candidates1 = CandidateBoxes(s.Word1, s.Bounds1, view);
    const BoxSet candidates2 = CandidateBoxes(s.Word2, s.Bounds2, view);
    for (int p = 0; p < GroupPackets; ++p) {
        CastAtWords(s, rest[p], candidates1, candidates2, pixels[p], second);
    }
}

}  // namespace

// Made for the wider vector unit of processors since 2013 as well as for any x86-64 one; the
// program picks the one that the processor runs, and both give the same pixels.
#if RELCAM_VECTOR_CLONES
[[gnu::target_clones("avx2", "default")]]
#endif
void RenderPacketRow(const PictureSetup& s, int row, std::uint8_t* out) {
    const double w = static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
    // A moving camera sees the floor moving with the words: their rest-frame ray is the floor's
    // too. A still camera or zero velocity takes the floor's own rest frame, which normalises the
    // ray once more (its last bits may move).
    const bool floorSharesRestRay = s.CameraMoves && s.Velocity.Length != 0;
    const TVector floorVelocity = s.CameraMoves ? s.Velocity : MakeVector(0, 0, 0);
    for (int start = 0; start < s.Width; start += GroupSize) {
        std::array<PacketRays, GroupPackets> rays, rest;
        std::array<std::array<PixelFindings, PacketLanes>, GroupPackets> pixels{};
        for (int p = 0; p < GroupPackets; ++p) {
            const int first = start + p * PacketLanes;
            rays[p] = PixelRays(s, first, w, std::clamp(s.Width - first, 0, PacketLanes));
            rest[p] = RestRays(s, rays[p], false);
            for (int k = 0; k < PacketLanes; ++k) {
                pixels[p][k].X = rays[p].X[k];
                pixels[p][k].Y = rays[p].Y[k];
                pixels[p][k].Z = rays[p].Z[k];
            }
        }
        CastGroupAtWords(s, rest, pixels, false);
        for (int p = 0; p < GroupPackets; ++p) {
            PacketRays floorRays = rest[p];
            if (!floorSharesRestRay) {
                floorRays =
                    RestFrameOf(rays[p], floorVelocity, s.CameraMoves, s.Relativistic, false);
            }
            // Only where no word is seen.
            for (int k = 0; k < PacketLanes; ++k) {
                if (pixels[p][k].First.Word) {
                    floorRays.Ok[k] = 0;
                }
            }
            CastAtFloor(s, floorRays, pixels[p], false);
        }
        // A classical camera faster than light receives light from a second direction along the
        // same ray, with the smaller light-speed root, where no word is seen with the larger.
        if (s.SecondImage) {
            std::array<PacketRays, GroupPackets> far;
            for (int p = 0; p < GroupPackets; ++p) {
                far[p] = RestRays(s, rays[p], true);
                for (int k = 0; k < PacketLanes; ++k) {
                    if (pixels[p][k].First.Word) {
                        far[p].Ok[k] = 0;
                    }
                }
            }
            CastGroupAtWords(s, far, pixels, true);
            for (int p = 0; p < GroupPackets; ++p) {
                for (int k = 0; k < PacketLanes; ++k) {
                    if (pixels[p][k].Second.Word) {
                        far[p].Ok[k] = 0;
                    }
                }
                CastAtFloor(s, far[p], pixels[p], true);
            }
        }
        const int count = std::min(GroupSize, s.Width - start);
        for (int k = 0; k < count; ++k) {
            out[start + k] = PixelIndex(s, pixels[k / PacketLanes][k % PacketLanes]);
        }
    }
}

}  // namespace relcam
