// Vectors that carry their own length, 3x3 matrices with the axis rotations, guarded inverse
// trigonometric functions and a solver for the real roots of a quadratic. Every operation keeps
// TVector::Length current, so callers compare distances and test for zero by reading the field.
// Angles are radians. Results are computed from copies, so they may overwrite an operand.
#pragma once

namespace relcam {

struct TVector {
    double Length;  // Euclidean length of (X, Y, Z), kept current by every operation here
    double X, Y, Z;
};

// Row-major: m[r][c] is row r, column c; acts on column vectors from the left.
struct TMatrix {
    double m[3][3];
};

TVector MakeVector(double x, double y, double z);
// Divides by the length when it is positive; Length becomes 1.0 in every case, so a zero
// vector keeps its zero components but claims unit length.
void NormalizeVector(TVector& v);
TVector AddVectors(const TVector& a, const TVector& b);
TVector SubtractVectors(const TVector& a, const TVector& b);
TVector CrossProduct(const TVector& a, const TVector& b);
double DotProduct(const TVector& a, const TVector& b);
// Scales all four fields; the length stays non-negative for negative factors.
void ScaleVector(TVector& v, double s);
void ApplyMatrix(const TMatrix& m, TVector& v);  // v := m * v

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
