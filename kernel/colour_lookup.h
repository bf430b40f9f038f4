// Colour values back to palette indices, as PointIndexAt answers them (the lowest entry of that
// colour, 255 for a colour of no entry), through tables built once from a palette: for reading a
// drawn picture back as indices, a row at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernel/surface.h"

namespace relcam {

class ColourLookup {
  public:
    explicit ColourLookup(const std::array<ColourValue, 256>& palette);

    std::uint8_t Find(ColourValue colour) const {
        const std::uint32_t entry = direct_[Hash(colour)];
        return entry >> 8 == colour ? static_cast<std::uint8_t>(entry) : Probe(colour);
    }
    // indices[x] = Find(colours[x]) for x = 0 .. count - 1.
    void FindRow(const ColourValue* colours, int count, std::uint8_t* indices) const;

  private:
    struct Slot {
        ColourValue colour;
        int index;
    };
    static constexpr std::size_t DirectSize = 4096;
    static constexpr std::size_t Size = 1024;  // at most 256 colours: short probe runs
    static constexpr std::size_t Mask = Size - 1;
    static constexpr Slot Empty{0, -1};
    // Fibonacci hashing: 12 bits for the direct table, their top 10 for the probing one.
    static constexpr std::size_t Hash(ColourValue colour) { return (colour * 2654435761u) >> 20; }
    static constexpr std::size_t ProbeHash(ColourValue colour) { return Hash(colour) >> 2; }

    std::uint8_t Probe(ColourValue colour) const;

    std::array<Slot, Size> slots_{};
    std::array<std::uint32_t, DirectSize> direct_{};  // colour << 8 | index
};

}  // namespace relcam
