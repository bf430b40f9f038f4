#include "web/engine_bytes.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace relcam {

namespace {
std::vector<std::uint8_t> bytes;
}

int TakeFileBytes(std::string_view name, bool remove) {
    const std::string path(name);
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    if (remove) {
        std::remove(path.c_str());
    }
    return static_cast<int>(bytes.size());
}

}  // namespace relcam

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* engine_bytes() {
    return relcam::bytes.data();
}
