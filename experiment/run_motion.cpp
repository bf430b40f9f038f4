#include "experiment/run_motion.h"

#include <algorithm>
#include <cmath>

#include "experiment/scene.h"

namespace relcam {

double GammaMinusOne(double speed) {
    // gamma - 1 = gamma beta^2 / (1 + sqrt(1 - beta^2)); the plain difference is 0 below
    // about 1e-8 c.
    const double root = std::sqrt(1.0 - speed * speed);
    return speed * speed / (root * (1.0 + root));
}

MotionConstants AcceleratedMotionFor(double finalSpeed, double distance) {
    // Hyperbolic motion from rest with the constant proper acceleration a reaches the Lorentz
    // factor gamma after the distance d = c^2 (gamma - 1) / a, at the coordinate time
    // t = gamma v / a.
    const double c = LightSpeed;
    const double acceleration = c * c * GammaMinusOne(finalSpeed) / distance;
    const double finalGamma = 1.0 / std::sqrt(1.0 - finalSpeed * finalSpeed);
    return {acceleration, std::fabs(finalGamma * finalSpeed * c / acceleration)};
}

bool MotionCanBeFormed(const MotionConstants& motion) {
    return std::isfinite(motion.acceleration) && motion.acceleration != 0 &&
           std::isfinite(motion.totalTime) && motion.totalTime > 0;
}

RunMotion MotionOfRun(const RunAnswers& a) {
    RunMotion m;
    m.StartX = a.WordX;
    if (a.Accelerated) {
        const MotionConstants motion = AcceleratedMotionFor(a.FinalSpeed, a.X2 - a.WordX);
        m.Acceleration = motion.acceleration;
        m.TotalTime = motion.totalTime;
        m.TimeStep = m.TotalTime / (a.PictureCount - 1);
    }
    return m;
}

PictureMoment MomentOfAnswers(const RunAnswers& a) {
    PictureMoment m;
    m.WordX = a.WordX;
    m.WordY = a.WordY;
    m.CameraVelocity = a.CameraVelocity;
    m.WordVelocity = a.WordVelocity;
    return m;
}

PictureMoment FirstMoment(const RunAnswers& a) {
    PictureMoment m = MomentOfAnswers(a);
    if (a.Accelerated) {
        TVector& v = a.CameraMoves ? m.CameraVelocity : m.WordVelocity;
        v = MakeVector(0, v.Y, v.Z);
    }
    return m;
}

PictureMoment NextMoment(const RunAnswers& a, const RunMotion& motion, const PictureMoment& now) {
    PictureMoment next = now;
    next.Time = now.Time + motion.TimeStep;
    if (!a.Accelerated) {
        next.WordX = now.WordX + a.DeltaX;
        next.WordY = now.WordY + a.DeltaY;
        return next;
    }
    // Hyperbolic motion along x with the constant proper acceleration a from rest: the proper
    // velocity u = gamma v grows linearly, u = a t, so v = u / sqrt(1 + u^2) (u in units of c)
    // and the distance covered is c^2 / a (sqrt(1 + u^2) - 1). A classical run takes the same
    // acceleration and times with v = a t and x = a t^2 / 2.
    const double c = LightSpeed;
    const double t = next.Time;
    double speed = 0, properSpeed = 0;
    if (a.Relativistic) {
        properSpeed = motion.Acceleration * t / c;
        speed = properSpeed / std::sqrt(properSpeed * properSpeed + 1);
    } else {
        speed = motion.Acceleration * t / c;
    }
    if (a.CameraMoves) {
        next.CameraVelocity = MakeVector(-speed, now.CameraVelocity.Y, now.CameraVelocity.Z);
    } else {
        next.WordVelocity = MakeVector(speed, now.WordVelocity.Y, now.WordVelocity.Z);
    }
    if (a.Relativistic) {
        // sqrt(1 + u^2) - 1 = u^2 / (sqrt(1 + u^2) + 1), which keeps small distances.
        const double u2 = properSpeed * properSpeed;
        next.WordX = motion.StartX + (c * c / motion.Acceleration) * (u2 / (std::sqrt(u2 + 1) + 1));
    } else {
        next.WordX = motion.StartX + motion.Acceleration * t * t / 2;
    }
    return next;
}

bool RunHasEnded(const RunAnswers& a, const RunMotion& motion, const PictureMoment& m) {
    if (a.SinglePicture) {
        return true;
    }
    if (a.Accelerated) {
        // An accelerated run ends after exactly PictureCount pictures, taken at the times 0,
        // TimeStep, ..., (PictureCount - 1) TimeStep = TotalTime. The accumulated time may pass
        // TotalTime by a rounding error at the last picture, so the end is tested half a step
        // beyond it.
        return m.Time > motion.TotalTime + motion.TimeStep / 2;
    }
    return m.WordX > a.X2 || m.WordY < a.Y2;
}

bool UniformRunEnds(const RunAnswers& a) {
    const auto passes = [](double from, double to, double step) {
        if (from > to) {
            return true;
        }
        const double widest = std::max(std::fabs(from), std::fabs(to));
        return step > 0 && widest + step > widest;
    };
    return passes(a.WordX, a.X2, a.DeltaX) || passes(-a.WordY, -a.Y2, -a.DeltaY);
}

TVector RelativeVelocityAt(const RunAnswers& a, const PictureMoment& m) {
    const TVector& c = m.CameraVelocity;
    const TVector& w = m.WordVelocity;
    return a.CameraMoves ? MakeVector(-c.X, -c.Y, -c.Z) : MakeVector(w.X, w.Y, w.Z);
}

}  // namespace relcam
