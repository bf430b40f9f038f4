// Vectors that carry their own length, 3x3 matrices with the axis rotations, guarded inverse
// trigonometric functions and a solver for the real roots of a quadratic. Every operation keeps
// TVector::Length current, so callers compare distances and test for zero by reading the field.
// Angles are radians. Results are computed from copies, so they may overwrite an operand.
#pragma once

#include <cmath>

namespace relcam {

struct TVector {
    double Length;  // Euclidean length of (X, Y, Z), kept current by every operation here
    double X, Y, Z;
};

// Row-major: m[r][c] is row r, column c; acts on column vectors from the left.
struct TMatrix {
    double m[3][3];
};

// The small operations are defined here, inline: the scene and its bounds are built of them
// (the row kernel works on packets of rays instead, see ray_packet.h).
inline TVector MakeVector(double x, double y, double z) {
    return TVector{std::sqrt(x * x + y * y + z * z), x, y, z};
}
// Divides by the length when it is positive; Length becomes 1.0 in every case, so a zero
// vector keeps its zero components but claims unit length.
inline void NormalizeVector(TVector& v) {
    if (v.Length > 0) {
        v.X /= v.Length;
        v.Y /= v.Length;
        v.Z /= v.Length;
    }
    v.Length = 1.0;
}
inline TVector AddVectors(const TVector& a, const TVector& b) {
    return MakeVector(a.X + b.X, a.Y + b.Y, a.Z + b.Z);
}
inline TVector SubtractVectors(const TVector& a, const TVector& b) {
    return MakeVector(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}
TVector CrossProduct(const TVector& a, const TVector& b);
inline double DotProduct(const TVector& a, const TVector& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
// Scales all four fields; the length stays non-negative for negative factors.
inline void ScaleVector(TVector& v, double s) {
    v.Length = std::fabs(v.Length * s);
    v.X *= s;
    v.Y *= s;
    v.Z *= s;
}
// v := m * v
inline void ApplyMatrix(const TMatrix& m, TVector& v) {
    const double w0 = m.m[0][0] * v.X + m.m[0][1] * v.Y + m.m[0][2] * v.Z;
    const double w1 = m.m[1][0] * v.X + m.m[1][1] * v.Y + m.m[1][2] * v.Z;
    const double w2 = m.m[2][0] * v.X + m.m[2][1] * v.Y + m.m[2][2] * v.Z;
    v = MakeVector(w0, w1, w2);
}

// Right-handed rotations of a column vector by +rad about the named axis.
TMatrix RotationAboutX(double rad);
TMatrix RotationAboutY(double rad);
TMatrix RotationAboutZ(double rad);
TMatrix MultiplyMatrices(const TMatrix& a, const TMatrix& b);  // a * b: applies b first

// Arguments a rounding error outside -1..1 are taken as -1 or 1.
double ArcSin(double x);  // -pi/2..pi/2
double ArcCos(double x);  // 0..pi
// Angle of the direction (x, y) from +x towards +y, in (-pi, pi]; (0, 0) gives 0.
double AngleOf(double y, double x);

// Real roots of a*t^2 + b*t + c = 0. count is 0, 1 or 2; with two roots root1 < root2 (root1 <=
// root2 in any case); without a root both are 0.
struct QuadraticRoots {
    double root1, root2;
    int count;
};
QuadraticRoots SolveQuadratic(double a, double b, double c);

}  // namespace relcam
