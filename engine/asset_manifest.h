// asset_manifest.h - what the asset build made, to check files against.
//
// The asset build writes one manifest beside the files it makes, naming
// each file with its length in bytes and its CRC-32 (zlib's), and for a
// picture the size of the whole picture as drawn and the rectangle of it
// that the file keeps (the build trims each picture to its visible content,
// see texture.h). The game checks a file against its entry when it first
// loads it, so a damaged file is caught even where it would never be
// decoded (a headless run), and a picture's size is known without reading
// its pixels.
//
// The manifest is a text file of one file a line, fields separated by tabs
// (file names may hold spaces), '#' lines being comments:
//
//   NAME  BYTES  CRC32                                  (any file)
//   NAME  BYTES  CRC32  W  H  TRIM-X  TRIM-Y  TRIM-W  TRIM-H    (a picture)
//   NAME  BYTES  CRC32  W  H  TRIM-X  TRIM-Y  TRIM-W  TRIM-H  VISIBLE  OPAQUE
//
// BYTES in decimal, CRC32 as eight hex digits, pixels from the top-left
// corner. VISIBLE and OPAQUE are each a list of rectangles "X,Y,W,H"
// separated by single spaces, or "-" for none: parts of the trimmed
// rectangle that hold every pixel of it that is not fully transparent, and
// parts that are wholly opaque (so a renderer can draw only the first and
// skip what lies under the second; see texture.h). A picture listed without
// them is visible all over its trimmed rectangle and opaque nowhere. A folder without a manifest vouches for
// nothing, and its files load unchecked. Limits: the manifest may be at most kMaxManifestBytes long, and a
// picture at most kMaxPictureSide (image.h) on a side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A rectangle of a picture's pixels, from its top-left corner, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

struct AssetEntry {
    std::string name;
    std::uint64_t bytes = 0;
    std::uint32_t crc32 = 0;
    // Pictures only (0 by 0 for other files): the whole picture's size, and
    // the part of it that the file holds.
    int width = 0, height = 0;
    PixelRect trimmed;
    // Pictures only: where in the trimmed part its visible pixels lie (empty:
    // anywhere), and which parts of it are wholly opaque.
    std::vector<PixelRect> visibleParts, opaqueParts;

    bool isPicture() const { return width > 0; }
};

class AssetManifest {
public:
    static constexpr const char* kFileName = "asset_manifest.tsv";
    static constexpr std::size_t kMaxManifestBytes = 1 << 20;
    static constexpr std::size_t kMaxParts = 1024;  // visible or opaque parts of one picture

    // Reads root/kFileName into *manifest. A folder without one gives an
    // empty manifest and true; a manifest that cannot be read or has a bad
    // line gives an empty manifest, false and the reason in *error.
    static bool load(const std::string& root, AssetManifest* manifest, std::string* error);
    // The same for the text of a manifest; a bad line is named by number.
    static bool parse(const std::string& text, AssetManifest* manifest, std::string* error);

    // The entry of a file by its name under the asset root; null if unlisted.
    const AssetEntry* find(const std::string& name) const;
    bool empty() const { return entries_.empty(); }

private:
    std::map<std::string, AssetEntry> entries_;
};

// Whether the file at path is the one its entry describes: its length
// first (no reading needed), then its CRC-32. False with the reason in
// *error when it differs or cannot be read.
bool matchesEntry(const std::string& path, const AssetEntry& entry, std::string* error);

}  // namespace engine
