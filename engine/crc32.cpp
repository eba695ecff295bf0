/*
 * Computes a CRC-32 a byte at a time from a table built on the first call, with each result usable
 * as the start of the next.
 */
#include "engine/crc32.h"

#include <array>

namespace engine {

namespace {

// The remainder of each byte value, worked out once.
std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        std::uint32_t remainder = value;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 1) ? 0xEDB88320u ^ (remainder >> 1) : remainder >> 1;
        table[value] = remainder;
    }
    return table;
}

}  // namespace

std::uint32_t updateCrc32(std::uint32_t crc, const void* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = makeTable();
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Undoes the closing inversion of the call before, so its remainder carries on; a starting 0
    // becomes 0xFFFFFFFF.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace engine
