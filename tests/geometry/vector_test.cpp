/*
 * Checks the vector library behind the casts: that every operation keeps the stored Length in step
 * with the components, that a result may be assigned over one of its own operands, which way
 * rotations turn and in what order products apply, how the inverse trigonometry clamps its inputs,
 * and how quadratic roots are counted and ordered. Each test compares against hand-worked numbers
 * through ExpectVector or EXPECT_NEAR.
 */
#include "geometry/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace relcam {
namespace {

constexpr double kPi = std::numbers::pi;

// Length is compared with the norm of the expected components, so a stale Length fails even when
// X, Y and Z match; a tolerance of 0 demands bit-equal values.
void ExpectVector(const TVector& v, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
    EXPECT_NEAR(v.Length, std::sqrt(x * x + y * y + z * z), tolerance);
}

TEST(Vector, EveryOperationKeepsTheLengthCurrent) {
    TVector v = MakeVector(3, 4, 0);
    // sqrt(9 + 16) = 5 is exact in floating point, so plain equality is tested.
    EXPECT_EQ(v.Length, 5);
    // A negative factor still leaves Length positive: 5 times |-2| gives 10.
    ScaleVector(v, -2);
    ExpectVector(v, -6, -8, 0);
    EXPECT_EQ(v.Length, 10);

    ExpectVector(AddVectors(MakeVector(1, 2, 3), MakeVector(-1, 2, 1)), 0, 4, 4);
    ExpectVector(SubtractVectors(MakeVector(1, 2, 3), MakeVector(-1, 2, 1)), 2, 0, 2);
    ExpectVector(CrossProduct(MakeVector(1, 0, 0), MakeVector(0, 1, 0)), 0, 0, 1);
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    ExpectVector(CrossProduct(MakeVector(1, 2, 3), MakeVector(4, 5, 6)), -3, 6, -3);
    EXPECT_EQ(DotProduct(MakeVector(1, 2, 3), MakeVector(4, -5, 6)), 12);

    TVector n = MakeVector(0, 3, -4);
    NormalizeVector(n);
    // (0, 3, -4) has length 5, hence (0, 0.6, -0.8).
    ExpectVector(n, 0, 0.6, -0.8);
    EXPECT_EQ(n.Length, 1);
}

TEST(Vector, NormalizingTheZeroVectorKeepsItsComponents) {
    TVector zero = MakeVector(0, 0, 0);
    NormalizeVector(zero);
    EXPECT_EQ(zero.X, 0);
    EXPECT_EQ(zero.Y, 0);
    EXPECT_EQ(zero.Z, 0);
    // The zero vector cannot be scaled to unit length, yet its Length is set to 1 while its
    // components stay 0, so Length is not its true norm here.
    EXPECT_EQ(zero.Length, 1);
}

TEST(Vector, ResultsMayOverwriteAnOperand) {
    const TVector b = MakeVector(4, 5, 6);
    TVector a = MakeVector(1, 2, 3);
    // fresh is built from untouched operands, so the tolerance-0 checks below show that writing
    // back into a leaves the result unchanged.
    const TVector fresh = CrossProduct(a, b);
    a = CrossProduct(a, b);
    ExpectVector(a, fresh.X, fresh.Y, fresh.Z, 0);
    a = AddVectors(a, a);
    ExpectVector(a, 2 * fresh.X, 2 * fresh.Y, 2 * fresh.Z, 0);

    const TMatrix x = RotationAboutX(0.3), z = RotationAboutZ(1.1);
    const TMatrix product = MultiplyMatrices(x, z);
    // The left and then the right operand are overwritten, and each entry must still equal the
    // product of the untouched matrices.
    TMatrix left = x, right = z;
    left = MultiplyMatrices(left, z);
    right = MultiplyMatrices(x, right);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(left.m[r][c], product.m[r][c]);
            EXPECT_EQ(right.m[r][c], product.m[r][c]);
        }
    }
}

TEST(Vector, RotationsTurnRightHandedAndProductsApplyTheRightFactorFirst) {
    struct Case {
        TMatrix m;
        TVector in;
        double x, y, z;
    };
    // A quarter turn about z sends +x to +y and one about y sends +x to -z; MultiplyMatrices(A, B)
    // applies B first.
    const Case cases[] = {
        {RotationAboutZ(kPi / 2), MakeVector(1, 0, 0), 0, 1, 0},
        {RotationAboutX(kPi / 2), MakeVector(0, 0, 1), 0, -1, 0},
        {RotationAboutY(kPi / 2), MakeVector(0, 0, 1), 1, 0, 0},
        {RotationAboutY(kPi / 2), MakeVector(1, 0, 0), 0, 0, -1},
        // x first turns +y into +z, then z leaves it alone.
        {MultiplyMatrices(RotationAboutZ(kPi / 2), RotationAboutX(kPi / 2)), MakeVector(0, 1, 0), 0,
         0, 1},
        // z first turns +y into -x, then x leaves it alone.
        {MultiplyMatrices(RotationAboutX(kPi / 2), RotationAboutZ(kPi / 2)), MakeVector(0, 1, 0),
         -1, 0, 0},
    };
    for (const Case& c : cases) {
        TVector v = c.in;
        ApplyMatrix(c.m, v);
        ExpectVector(v, c.x, c.y, c.z);
    }
}

TEST(Vector, InverseTrigonometryFollowsItsGuards) {
    struct Case {
        const char* name;
        double value, expected;
    };
    // Inputs a rounding step beyond ±1 still give ±pi/2 or pi; AngleOf(a, b) equals atan2(a, b).
    const Case cases[] = {
        {"ArcSin(1)", ArcSin(1), kPi / 2},
        {"ArcSin(-1)", ArcSin(-1), -kPi / 2},
        {"ArcSin(0.5)", ArcSin(0.5), kPi / 6},
        {"ArcSin(-0.5)", ArcSin(-0.5), -kPi / 6},
        {"ArcSin(1 + rounding)", ArcSin(1 + 1e-15), kPi / 2},
        {"ArcCos(0)", ArcCos(0), kPi / 2},
        {"ArcCos(1)", ArcCos(1), 0},
        {"ArcCos(-1)", ArcCos(-1), kPi},
        {"ArcCos(-0.5)", ArcCos(-0.5), 2 * kPi / 3},
        {"ArcCos(0.5)", ArcCos(0.5), kPi / 3},
        {"ArcCos(-1 - rounding)", ArcCos(-1 - 1e-15), kPi},
        {"AngleOf(0, 0)", AngleOf(0, 0), 0},
        {"AngleOf(0, -1)", AngleOf(0, -1), kPi},
        {"AngleOf(-1, 0)", AngleOf(-1, 0), -kPi / 2},
        {"AngleOf(1, 0)", AngleOf(1, 0), kPi / 2},
        {"AngleOf(1, 1)", AngleOf(1, 1), kPi / 4},
        {"AngleOf(-1, -1)", AngleOf(-1, -1), -3 * kPi / 4},
        {"AngleOf(1, -3)", AngleOf(1, -3), std::atan2(1, -3)},
        {"AngleOf(-3, 1)", AngleOf(-3, 1), std::atan2(-3, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.value, c.expected, 1e-14) << c.name;
    }
    // Tiny arguments are returned unchanged.
    EXPECT_EQ(ArcSin(5e-8), 5e-8);
    EXPECT_EQ(ArcSin(-1e-7), -1e-7);
}

TEST(Vector, SolveQuadraticCountsRealRootsInAscendingOrder) {
    struct Case {
        double a, b, c;
        int count;
        double root1, root2;
    };
    // Each row is a, b, c, count, root1, root2. With a = 0 the linear root of 2x - 4 is reported
    // once; -2x^2 + 6x + 8 gives -1 then 4 even though a is negative; double roots count as one;
    // with no roots both are 0.
    const Case cases[] = {
        {1, -3, 2, 2, 1, 2}, {1, 2, 1, 1, -1, -1}, {1, 0, 1, 0, 0, 0},   {0, 2, -4, 1, 2, 2},
        {0, 0, 5, 0, 0, 0},  {-1, 0, 4, 2, -2, 2}, {-2, 6, 8, 2, -1, 4}, {2, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const QuadraticRoots roots = SolveQuadratic(c.a, c.b, c.c);
        EXPECT_EQ(roots.count, c.count) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(roots.root1, c.root1, 1e-12) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(roots.root2, c.root2, 1e-12) << c.a << " " << c.b << " " << c.c;
    }
}

}  // namespace
}  // namespace relcam
