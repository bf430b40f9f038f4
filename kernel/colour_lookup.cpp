#include "kernel/colour_lookup.h"

#include <cstring>

namespace relcam {

// A direct-mapped table answers most colours with one load, so a fine pattern of colours costs
// no mispredicted branches; a colour whose slot went to another entry's colour, or one of no
// entry, goes on to a hash table with linear probing.
ColourLookup::ColourLookup(const std::array<ColourValue, 256>& palette) {
    static_assert(Hash(0xFFFFFF) != Hash(0xFFFFFE));
    slots_.fill(Empty);
    for (int i = 255; i >= 0; --i) {
        const ColourValue colour = palette[static_cast<std::size_t>(i)];
        std::size_t h = ProbeHash(colour);
        while (slots_[h].index != Empty.index && slots_[h].colour != colour) {
            h = (h + 1) & Mask;
        }
        slots_[h] = {colour, i};  // lower indices overwrite higher ones
    }
    // A slot no entry takes holds a colour of another slot, which no query of it matches.
    direct_.fill(0xFFFFFFu << 8);
    direct_[Hash(0xFFFFFF)] = 0xFFFFFEu << 8;
    std::array<bool, DirectSize> taken{};
    for (int i = 0; i < 256; ++i) {
        const ColourValue colour = palette[static_cast<std::size_t>(i)];
        const std::size_t h = Hash(colour);
        if (colour <= 0xFFFFFF && !taken[h]) {  // the first entry of a colour comes first
            taken[h] = true;
            direct_[h] = colour << 8 | static_cast<std::uint32_t>(i);
        }
    }
}

std::uint8_t ColourLookup::Probe(ColourValue colour) const {
    std::size_t h = ProbeHash(colour);
    while (slots_[h].index != Empty.index) {
        if (slots_[h].colour == colour) {
            return static_cast<std::uint8_t>(slots_[h].index);
        }
        h = (h + 1) & Mask;
    }
    return 255;
}

// Most groups of eight neighbours share one colour and take the answer of the group before.
void ColourLookup::FindRow(const ColourValue* colours, int count, std::uint8_t* indices) const {
    if (count <= 0) {
        return;
    }
    ColourValue last = ~colours[0];  // no first group matches it
    std::uint8_t index = 0;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const std::uint64_t twice = last * 0x100000001ull;  // last in both halves
        std::uint64_t differ = 0;
        for (int i = 0; i < 8; i += 2) {
            std::uint64_t two = 0;
            std::memcpy(&two, colours + x + i, sizeof two);
            differ |= two ^ twice;
        }
        if (differ == 0) {
            std::memset(indices + x, index, 8);
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            indices[x + i] = Find(colours[x + i]);
        }
        last = colours[x + 7];
        index = indices[x + 7];
    }
    for (; x < count; ++x) {
        indices[x] = Find(colours[x]);
    }
}

}  // namespace relcam
