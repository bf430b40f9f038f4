#include "kernel/platform.h"

namespace relcam {

namespace {
Platform* currentPlatform = nullptr;
}

Platform* CurrentPlatform() {
    return currentPlatform;
}

void SetPlatform(Platform* platform) {
    currentPlatform = platform;
}

}  // namespace relcam
