/*
 * Holds the installed Platform in a plain global and forwards FileNameTaken to it, falling back to
 * NameIsTaken when none is set.
 */
#include "kernel/platform.h"

#include "kernel/console.h"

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

bool Platform::FileNameTaken(std::string_view name) {
    return NameIsTaken(name);
}

bool FileNameTaken(std::string_view name) {
    return currentPlatform != nullptr ? currentPlatform->FileNameTaken(name) : NameIsTaken(name);
}

}  // namespace relcam
