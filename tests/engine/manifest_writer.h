// manifest_writer.h - asset manifests for test folders, as the build writes them.
//
//   writeManifest(folder, {manifestLine(folder, "click.mp3"),
//                          manifestLine(folder, "tray.png", 768, 300, {0, 10, 768, 290})});
//
// A line names a file already in the folder, with its length and CRC-32 as
// they are now; damage the file afterwards to make it differ.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/asset_manifest.h"

inline std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's manifest line; a picture's when width is given, with its visible
// and opaque parts when they are given (as the manifest writes them).
inline std::string manifestLine(const std::string& folder, const std::string& name, int width = 0,
                                int height = 0, engine::PixelRect trimmed = {},
                                const std::string& visible = "", const std::string& opaque = "-") {
    const std::string bytes = fileContents(folder + "/" + name);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    std::string line = name + "\t" + std::to_string(bytes.size()) + "\t" + hex;
    if (width > 0) {
        for (int n : {width, height, trimmed.x, trimmed.y, trimmed.width, trimmed.height})
            line += "\t" + std::to_string(n);
        if (!visible.empty()) line += "\t" + visible + "\t" + opaque;
    }
    return line;
}

inline void writeManifest(const std::string& folder, const std::vector<std::string>& lines) {
    std::ofstream out(folder + "/" + engine::AssetManifest::kFileName, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
}

// Turns one bit of the file over, in its middle: the length stays the same.
inline void flipABit(const std::string& path) {
    std::string bytes = fileContents(path);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
