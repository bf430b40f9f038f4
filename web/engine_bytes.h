// The bytes of a file the engine wrote (a GIF picture or film, a picture of a sequence), handed
// to the page: read into one buffer that the page copies out before the next call.
#pragma once

#include <cstdint>
#include <string_view>

namespace relcam {

// Reads the file into the buffer (and removes it when asked); the number of bytes (0 when it is
// missing).
int TakeFileBytes(std::string_view name, bool remove);

}  // namespace relcam

extern "C" {
// The buffer of the last TakeFileBytes.
std::uint8_t* engine_bytes();
}
