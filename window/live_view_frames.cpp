#include "window/live_view_frames.h"

#include <cmath>

namespace relcam {

// Until the reentrant renderer is in: the checkered floor seen by a camera at rest, tinted by
// the speed, so that the view, its threads and its tests have pictures to work with.
struct LiveSetup {
    int width = 0, height = 0;
    double focalLength = 0.025, floorZ = -45, speed = 0;
    bool grey = false;
};

std::shared_ptr<const LiveSetup> MakeLiveSetup(const TExperiment& answers, int width, int height) {
    auto setup = std::make_shared<LiveSetup>();
    setup->width = width;
    setup->height = height;
    setup->focalLength = answers.FocalLength;
    setup->floorZ = answers.WordZ - 45;
    const TVector& v = answers.CameraMoves ? answers.CameraVelocity : answers.WordVelocity;
    setup->speed = v.Length;
    setup->grey = answers.GreyScale;
    return setup;
}

void RenderLiveRows(const LiveSetup& s, int firstRow, int lastRow, std::uint8_t* pixels,
                    std::ptrdiff_t stride, const std::atomic<bool>* cancel) {
    const double half = 0.018, halfHeight = half * 352 / 544;
    const int tint = static_cast<int>(s.speed * 20);
    for (int r = firstRow; r <= lastRow; ++r) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return;
        }
        std::uint8_t* row = pixels + r * stride;
        const double w = halfHeight - r * 2 * halfHeight / std::max(1, s.height - 1);
        for (int c = 0; c < s.width; ++c) {
            const double u = -half + c * 2 * half / std::max(1, s.width - 1);
            int colour = 0;
            if (w < 0 && s.floorZ < 0) {
                const double t = s.floorZ / w;
                const double x = -s.focalLength * t, y = u * t;
                const bool mark = (static_cast<long long>(std::floor(x / 20)) +
                                   static_cast<long long>(std::floor(y / 20))) &
                                  1;
                colour = s.grey ? (mark ? 150 : 200) : (mark ? 230 : 210) - tint;
            }
            row[c] = static_cast<std::uint8_t>(colour);
        }
    }
}

}  // namespace relcam
