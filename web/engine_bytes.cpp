/*
 * Reads a written file whole into one module-wide buffer, which engine_bytes hands to the page
 * until the next TakeFileBytes clears it.
 */
#include "web/engine_bytes.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace relcam {

namespace {
std::vector<std::uint8_t> bytes;
}

int TakeFileBytes(std::string_view name, bool remove) {
    const std::string path(name);
    bytes.clear();
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t block[65536];
        // Copies 64 KiB blocks until fread returns 0, at end of file or on a read error.
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
            bytes.insert(bytes.end(), block, block + n);
        }
        std::fclose(file);
    }
    if (remove) {
        std::remove(path.c_str());
    }
    return static_cast<int>(bytes.size());
}

}  // namespace relcam

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* engine_bytes() {
    return relcam::bytes.data();
}
