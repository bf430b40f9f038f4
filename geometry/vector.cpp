/*
 * Holds the out-of-line vector operations: the cross product, axis rotation matrices and their
 * product, inverse sine and cosine built on std::atan, a two-argument angle, and a quadratic
 * solver. Results are built through MakeVector or a fresh matrix, so lengths stay current.
 */
#include "geometry/vector.h"

#include <cmath>
#include <numbers>

namespace relcam {

TVector CrossProduct(const TVector& a, const TVector& b) {
    return MakeVector(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

TMatrix RotationAboutX(double rad) {
    const double s = std::sin(rad), c = std::cos(rad);
    return TMatrix{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

TMatrix RotationAboutY(double rad) {
    const double s = std::sin(rad), c = std::cos(rad);
    return TMatrix{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

TMatrix RotationAboutZ(double rad) {
    const double s = std::sin(rad), c = std::cos(rad);
    return TMatrix{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

TMatrix MultiplyMatrices(const TMatrix& a, const TMatrix& b) {
    TMatrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

double ArcSin(double x) {
    // A dot product of unit vectors may stray a rounding error beyond +/-1.
    if (x > 1) {
        x = 1;
    } else if (x < -1) {
        x = -1;
    }
    // Plus or minus 1 is handled apart, because the general formula would divide by zero.
    if (std::fabs(x) == 1) {
        return x * std::numbers::pi / 2;
    }
    if (std::fabs(x) <= 1e-7) {
        return x;
    }
    // tan(asin x) = x/sqrt(1-x²). For example, 0.5/sqrt(0.75) ≈ 0.577, whose atan is pi/6.
    return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCos(double x) {
    if (x > 1) {
        x = 1;
    } else if (x < -1) {
        x = -1;
    }
    if (x > 0) {
        // tan(acos x) = sqrt(1/x²-1). For example, x = 0.5 gives atan(sqrt 3) = pi/3, and x = 1
        // gives 0.
        return std::atan(std::sqrt(1 / (x * x) - 1));
    }
    if (x == 0) {
        return std::numbers::pi / 2;
    }
    if (x < 0) {
        return std::numbers::pi - std::atan(std::sqrt(1 / (x * x) - 1));
    }
    return x;  // NaN stays NaN
}

double AngleOf(double y, double x) {
    if (x == 0 && y == 0) {
        return 0;
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    // atan always gets a ratio of at most 1. For example, (y,x) = (-1,-1) gives pi/4, then 3pi/4
    // for x < 0, then -3pi/4 for y < 0.
    double h = ax > ay ? std::atan(ay / ax) : std::numbers::pi / 2 - std::atan(ax / ay);
    if (x < 0) {
        h = std::numbers::pi - h;
    }
    if (y < 0) {
        h = -h;
    }
    return h;
}

QuadraticRoots SolveQuadratic(double a, double b, double c) {
    if (a == 0) {
        if (b != 0) {
            const double root = -c / b;
            // A linear equation's single root fills both fields with count 1; with b also zero,
            // the count is 0.
            return {root, root, 1};
        }
        return {0, 0, 0};
    }
    const double p = b / a, q = c / a;
    // Dividing by a gives t² + pt + q = 0, whose roots are -p/2 ± sqrt((p/2)² - q). For example,
    // a=1, b=-3, c=2 gives 0.25, w = 0.5 and roots 1 and 2.
    const double discriminant = (p / 2) * (p / 2) - q;
    if (discriminant > 0) {
        const double w = std::sqrt(discriminant);
        const double plus = -p / 2 + w, minus = -p / 2 - w;
        return plus < minus ? QuadraticRoots{plus, minus, 2} : QuadraticRoots{minus, plus, 2};
    }
    if (discriminant == 0) {
        return {-p / 2, -p / 2, 1};
    }
    // A negative or NaN discriminant fails both tests above and gives no roots.
    return {0, 0, 0};
}

}  // namespace relcam
