// crc32.h - the CRC-32 that PNG chunks and the asset manifest carry (zlib's:
// the reflected polynomial 0xEDB88320, started and finished with all bits
// set), so that the engine core needs no zlib: the browser's build, which
// decodes no PNG of its own, carries none.
//
//   std::uint32_t crc = updateCrc32(0, header, 4);
//   crc = updateCrc32(crc, data, length);  // the CRC of both, one after the other
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The CRC-32 of the bytes that gave `crc` followed by `size` more (0 before
// any).
std::uint32_t updateCrc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace engine
