/*
 * Checks rays and faces built by MakeRay and MakeFace, boxes built by MakeBox with six outward
 * faces in the slot order +x, -x, +y, -y, +z, -z, and casts at faces and boxes. A cast takes the
 * ray direction as the way the light travels and reports only a face that the light leaves
 * outwards at a point behind the ray origin. For moving solids the ray is first turned into a
 * rest-frame direction whose speed comes from SolveLightSpeed when the camera moves classically.
 */
#include "geometry/raycast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/geometry/reference_casts.h"

namespace relcam {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Compares each component within the tolerance; a tolerance of 0 asks for exact equality.
void ExpectVector(const TVector& v, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

// Every box face gets its own colour so that a hit tells which slot it came from.
constexpr FaceColours Colours{10, 11, 12, 13, 14, 15};

// The cube's faces lie at x = -95 and -105 and at ±5 in y and z.
class RaycastTest : public ::testing::Test {
  protected:
    // The cube of edge 10 at (-100, 0, 0).
    TBox Cube() const { return MakeBox(MakeVector(-100, 0, 0), 10, 10, 10, 0, 0, 0, Colours); }
};

TEST_F(RaycastTest, RaysAndFacesReportUnusableInput) {
    // A zero direction can't be normalised, so the ray is invalid. Otherwise the direction is
    // scaled to length 1, as (0, 3, 4) becomes (0, 0.6, 0.8), and the origin is kept exactly.
    EXPECT_FALSE(MakeRay(MakeVector(1, 2, 3), MakeVector(0, 0, 0)).Valid);
    const TRay ray = MakeRay(MakeVector(1, 2, 3), MakeVector(0, 3, 4));
    ASSERT_TRUE(ray.Valid);
    ExpectVector(ray.Direction, 0, 0.6, 0.8);
    ExpectVector(ray.Origin, 1, 2, 3, 0);

    const TVector shared = MakeVector(0, 0, 0), third = MakeVector(4, 0, 0);
    // Gives an edge of length 2 at the given angle to the x axis, to be paired with the edge to
    // third at the shared corner.
    const auto edgeAt = [](double degrees) {
        return MakeVector(2 * std::cos(degrees * kDegree), 2 * std::sin(degrees * kDegree), 0);
    };
    // sin 89.9 deg is within 1e-5 of 1, sin 89 deg is not.
    EXPECT_TRUE(MakeFace(edgeAt(89.9), shared, third, 1).Valid);
    EXPECT_FALSE(MakeFace(edgeAt(89), shared, third, 1).Valid);
    // A zero-length edge is invalid, and so is a box with one of its sizes 0.
    EXPECT_FALSE(MakeFace(shared, shared, third, 1).Valid);
    EXPECT_FALSE(MakeFace(edgeAt(90), shared, shared, 1).Valid);
    EXPECT_FALSE(MakeBox(MakeVector(0, 0, 0), 1, 0, 1, 0, 0, 0, Colours).Valid);

    // Worked case with the shared corner at the origin and edges (0, 2, 0) and (4, 0, 0). AxisU
    // runs along the second edge with HalfU 2 and AxisV along the first with HalfV 1. The centre
    // lies halfway along both at (2, 1, 0), and the normal U × V points along +z.
    const TFace face = MakeFace(MakeVector(0, 2, 0), shared, third, 7);
    ASSERT_TRUE(face.Valid);
    ExpectVector(face.AxisU, 1, 0, 0);
    ExpectVector(face.AxisV, 0, 1, 0);
    ExpectVector(face.Normal, 0, 0, 1);
    ExpectVector(face.Centre, 2, 1, 0);
    EXPECT_EQ(face.HalfU, 2);
    EXPECT_EQ(face.HalfV, 1);
    EXPECT_EQ(face.Colour, 7);
}

TEST_F(RaycastTest, BoxFacesPointOutwardsAndKeepTheirBuildColours) {
    const TBox box = MakeBox(MakeVector(1, 2, 3), 4, 6, 8, 0, 0, 0, Colours);
    ASSERT_TRUE(box.Valid);
    struct Slot {
        double nx, ny, nz, halfU, halfV;
        std::int32_t colour;
    };
    // The centres show which size spans which axis: the first size 4 spans y, the second 6 spans x
    // and the third 8 spans z. So the +x face sits 3 out with halves 2 and 4, and the +z face sits
    // 4 out with halves 2 and 3.
    const Slot slots[6] = {{1, 0, 0, 2, 4, 10},  {-1, 0, 0, 2, 4, 11}, {0, 1, 0, 3, 4, 12},
                           {0, -1, 0, 3, 4, 13}, {0, 0, 1, 2, 3, 14},  {0, 0, -1, 2, 3, 15}};
    for (int i = 0; i < 6; ++i) {
        const TFace& face = box.Faces[i];
        ASSERT_TRUE(face.Valid) << i;
        ExpectVector(face.Normal, slots[i].nx, slots[i].ny, slots[i].nz);
        ExpectVector(face.Centre, 1 + 3 * slots[i].nx, 2 + 2 * slots[i].ny, 3 + 4 * slots[i].nz);
        EXPECT_EQ(face.HalfU, slots[i].halfU) << i;
        EXPECT_EQ(face.HalfV, slots[i].halfV) << i;
        EXPECT_EQ(face.Colour, slots[i].colour) << i;
    }

    // +90 deg about x turns the box's +z side to -y; then +90 deg about z turns it to +x.
    const TBox turned = MakeBox(MakeVector(0, 0, 0), 4, 6, 8, 90, 0, 0, Colours);
    ExpectVector(turned.Faces[4].Normal, 0, -1, 0);
    ExpectVector(turned.Faces[4].Centre, 0, -4, 0);
    const TBox twice = MakeBox(MakeVector(0, 0, 0), 4, 6, 8, 90, 0, 90, Colours);
    ExpectVector(twice.Faces[4].Normal, 1, 0, 0);
}

TEST_F(RaycastTest, CastAtBoxSeesOnlyOutgoingLightBehindTheOrigin) {
    const TBox cube = Cube();
    struct Case {
        const char* name;
        TVector origin, direction;
        bool found;
        std::int32_t colour = 0;
        double x = 0, y = 0, z = 0, u = 0, v = 0;
    };
    // U and V are the hit's offsets from the face centre along the face's axes, so on the +z face
    // the point (-98, -1, 5) gives U = -1 and V = -2. A point on a face's edge counts and one a
    // millionth beyond it does not. A box around the ray origin is not seen, nor is one ahead of
    // the origin.
    const Case cases[] = {
        {"front face", MakeVector(0, 0, 0), MakeVector(1, 0, 0), true, 10, -95, 0, 0, 0, 0},
        {"light travelling away from the camera", MakeVector(0, 0, 0), MakeVector(-1, 0, 0), false},
        {"off centre", MakeVector(0, 2, -3), MakeVector(1, 0, 0), true, 10, -95, 2, -3, 2, -3},
        {"edge belongs to the face", MakeVector(0, 5, -5), MakeVector(1, 0, 0), true, 10, -95, 5,
         -5, 5, -5},
        {"just beyond the edge", MakeVector(0, 5.000001, 0), MakeVector(1, 0, 0), false},
        {"seen from the right", MakeVector(-100, 50, 1), MakeVector(0, 1, 0), true, 12, -100, 5, 1,
         0, 1},
        {"seen from above", MakeVector(-98, -1, 50), MakeVector(0, 0, 1), true, 14, -98, -1, 5, -1,
         -2},
        {"seen from behind", MakeVector(-200, 3, 0), MakeVector(-1, 0, 0), true, 11, -105, 3, 0, -3,
         0},
        {"origin inside the box", MakeVector(-100, 0, 0), MakeVector(1, 0, 0), false},
        {"face in front of the origin", MakeVector(-300, 0, 0), MakeVector(1, 0, 0), false},
    };
    for (const Case& c : cases) {
        const THit hit =
            CastRayAtBox(MakeRay(c.origin, c.direction), cube, MakeVector(0, 0, 0), 1, false, true);
        ASSERT_EQ(hit.Found, c.found) << c.name;
        if (!c.found) {
            continue;
        }
        EXPECT_EQ(hit.Colour, c.colour) << c.name;
        ExpectVector(hit.Point, c.x, c.y, c.z);
        // The length is the hit point's distance from the coordinate origin, not from the ray
        // origin.
        EXPECT_NEAR(hit.Point.Length, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), 1e-12);
        EXPECT_NEAR(hit.U, c.u, 1e-12) << c.name;
        EXPECT_NEAR(hit.V, c.v, 1e-12) << c.name;
    }
    // A single face can be cast at directly, and the front face is met 95 behind the origin.
    const THit front =
        CastRayAtFace(MakeRay(MakeVector(0, 0, 0), MakeVector(1, 0, 0)), cube.Faces[0]);
    EXPECT_TRUE(front.Found);
    EXPECT_EQ(front.Point.Length, 95);
}

TEST_F(RaycastTest, OnASharedEdgeTheLowerSlotWins) {
    // Light leaving the edge between the +x and +y faces diagonally is seen by both faces.
    const TRay ray = MakeRay(MakeVector(-90, 10, 0), MakeVector(1, 1, 0));
    const TBox cube = Cube();
    ASSERT_TRUE(CastRayAtFace(ray, cube.Faces[0]).Found);
    ASSERT_TRUE(CastRayAtFace(ray, cube.Faces[2]).Found);
    // Both hits lie at the same distance, and the box keeps slot 0 (+x, colour 10) rather than
    // slot 2 (+y, colour 12).
    EXPECT_EQ(CastRayAtBox(ray, cube, MakeVector(0, 0, 0), 1, false, false).Colour, 10);
}

TEST_F(RaycastTest, CastsSkipInvalidRecords) {
    const TRay good = MakeRay(MakeVector(0, 0, 0), MakeVector(1, 0, 0));
    const TRay bad = MakeRay(MakeVector(0, 0, 0), MakeVector(0, 0, 0));
    TBox cube = Cube();
    const TVector still = MakeVector(0, 0, 0);
    EXPECT_FALSE(CastRayAtBox(bad, cube, still, 1, false, true).Found);
    EXPECT_FALSE(CastRayAtFace(bad, cube.Faces[0]).Found);
    EXPECT_FALSE(CastRayAtBox(good, MakeBox(MakeVector(-100, 0, 0), 0, 10, 10, 0, 0, 0, Colours),
                              still, 1, false, true)
                     .Found);
    // A ray that only the front face could have met sees nothing once that face is invalid.
    cube.Faces[0].Valid = false;
    EXPECT_FALSE(CastRayAtFace(good, cube.Faces[0]).Found);
    EXPECT_FALSE(CastRayAtBox(good, cube, still, 1, false, true).Found);
}

TEST_F(RaycastTest, RestFrameDirectionFollowsTheLightSpeedRule) {
    struct Case {
        const char* name;
        TVector velocity;
        bool cameraMoves, relativistic, smallerRoot;
        int count;     // of SolveLightSpeed; -1 when not asked
        double speed;  // of SolveLightSpeed
        bool ok;
        double x = 0, y = 0, z = 0;  // expected direction before normalising
    };
    // Each expected direction is the light's speed times the ray direction minus the velocity. The
    // speed is a root of SolveLightSpeed when the camera moves classically and 1 otherwise.
    // Sideways at 0.6, |s(1, 0, 0) - (0, 0.6, 0)| = 1 gives s = 0.8 and so (0.8, -0.6, 0).
    const Case cases[] = {
        {"classical, camera moving sideways", MakeVector(0, 0.6, 0), true, false, false, 2, 0.8,
         true, 0.8, -0.6, 0},
        {"relativistic: light at c in the camera frame", MakeVector(0, 0.6, 0), true, true, false,
         -1, 0, true, 1, -0.6, 0},
        {"classical, words moving", MakeVector(0, 0.6, 0), false, false, false, -1, 0, true, 1,
         -0.6, 0},
        {"camera moving along the ray", MakeVector(0.5, 0, 0), true, false, false, 2, 1.5, true, 1,
         0, 0},
        {"faster than light, larger root", MakeVector(2, 0, 0), true, false, false, 2, 3, true, 1,
         0, 0},
        {"faster than light, smaller root", MakeVector(2, 0, 0), true, false, true, 2, 1, true, -1,
         0, 0},
        {"faster than light sideways: no light", MakeVector(0, 2, 0), true, false, false, 0, 0,
         false},
        {"light just grazing", MakeVector(0, 1, 0), true, false, false, 1, 0, true, 0, -1, 0},
    };
    const TRay ray = MakeRay(MakeVector(0, 0, 0), MakeVector(1, 0, 0));
    for (const Case& c : cases) {
        if (c.count >= 0) {
            // Along the ray at 0.5 the roots are 1.5 and -0.5, and the larger gives (1, 0, 0). At
            // 2 the roots are 3 and 1, and the smaller turns the direction to (-1, 0, 0). At 2
            // sideways no root exists, and at exactly 1 sideways the single root 0 leaves (0, -1,
            // 0).
            const LightSpeedSolution solution = SolveLightSpeed(c.velocity, ray, 1, c.smallerRoot);
            EXPECT_EQ(solution.count, c.count) << c.name;
            if (c.count > 0) {
                EXPECT_NEAR(solution.speed, c.speed, 1e-12) << c.name;
            }
        }
        const RestFrame frame =
            RestFrameDirection(ray, c.velocity, 1, c.cameraMoves, c.relativistic, c.smallerRoot);
        ASSERT_EQ(frame.ok, c.ok) << c.name;
        if (c.ok) {
            const double length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
            ExpectVector(frame.direction, c.x / length, c.y / length, c.z / length);
            EXPECT_EQ(frame.direction.Length, 1) << c.name;
        }
    }
}

TEST_F(RaycastTest, MovingBoxesAreSeenAlongTheRestFrameRay) {
    const TRay ray = MakeRay(MakeVector(0, 0, 0), MakeVector(1, 0, 0));
    const TBox cube = Cube();
    const THit still = CastRayAtBox(ray, cube, MakeVector(0, 0, 0), 1, false, false);
    ASSERT_TRUE(still.Found);
    // Without motion the flags and the light speed play no part.
    for (const bool cameraMoves : {false, true}) {
        for (const bool relativistic : {false, true}) {
            // The last argument, the root choice, follows cameraMoves so that both choices are
            // covered.
            const THit hit = CastRayAtBox(ray, cube, MakeVector(0, 0, 0), 7, cameraMoves,
                                          relativistic, cameraMoves);
            ASSERT_TRUE(hit.Found);
            EXPECT_EQ(hit.Point.X, still.Point.X);
            EXPECT_EQ(hit.U, still.U);
            EXPECT_EQ(hit.V, still.V);
        }
    }

    // Light from a solid moving along +y left it when it stood further right.
    const TVector sideways = MakeVector(0, 0.6, 0);
    // At 0.6 along +y the rest-frame direction is (1, -0.6, 0) normalised. Followed back to x =
    // -95 it reaches y = 57, well above the cube at y = 0, which is therefore missed.
    EXPECT_FALSE(CastRayAtBox(ray, cube, sideways, 1, false, true).Found);
    const TBox right = MakeBox(MakeVector(-100, 57, 0), 10, 10, 10, 0, 0, 0, Colours);
    const THit seen = CastRayAtBox(ray, right, sideways, 1, false, true);
    ASSERT_TRUE(seen.Found);
    ExpectVector(seen.Point, -95, 57, 0, 1e-9);
    // The caller's ray is left alone.
    ExpectVector(ray.Direction, 1, 0, 0, 0);

    // No real light speed, and a rest-frame direction of zero length: nothing is seen.
    EXPECT_FALSE(CastRayAtBox(ray, cube, MakeVector(0, 2, 0), 1, true, false).Found);
    EXPECT_FALSE(CastRayAtBox(ray, cube, MakeVector(1, 0, 0), 1, false, true).Found);
    // The far image of a faster-than-light camera: the smaller root turns the ray around.
    const TBox behind = MakeBox(MakeVector(100, 0, 0), 10, 10, 10, 0, 0, 0, Colours);
    // At (2, 0, 0) the larger root keeps the direction along +x, so the box at x = +100 lies ahead
    // of the origin and is not seen.
    EXPECT_FALSE(CastRayAtBox(ray, behind, MakeVector(2, 0, 0), 1, true, false).Found);
    const THit far = CastRayAtBox(ray, behind, MakeVector(2, 0, 0), 1, true, false, true);
    ASSERT_TRUE(far.Found);
    // The smaller root reverses the direction to -x, so the light leaves the box's -x face (colour
    // 11) at x = 95, behind the origin.
    EXPECT_EQ(far.Colour, 11);
    ExpectVector(far.Point, 95, 0, 0);
}

}  // namespace
}  // namespace relcam
