// picture_header.h - what a PNG file tells of its picture before its pixels.
//
// The chunks before the pixel data give the file's size (IHDR) and, for a
// picture the asset build trimmed, the size of the whole picture (vpAg, a
// virtual page in pixels) and where the file's pixels lie in it (oFFs, an
// offset in pixels from the top-left corner), as image tools record a
// trimmed picture's page. So a trimmed file places itself even without
// the asset manifest. A file without them is its whole picture. A file
// kept at a lower resolution than its picture says so in a deNs chunk, one
// byte: how many of the picture's pixels one of its own spans on each side
// (its stored part is then that many times its own size).
//
// Limits: only the chunks before the first IDAT are read, at most
// kMaxHeaderChunks of them, each checked against its CRC; a picture larger
// than kMaxPictureSide (image.h) on a side is refused. Nothing is decoded,
// so a file whose header is sound may still fail when its pixels are read.
#pragma once

#include <string>

#include "engine/asset_manifest.h"

namespace engine {

struct PictureHeader {
    int width = 0, height = 0;  // the whole picture
    PixelRect stored;           // the file's pixels in it
};

constexpr int kMaxHeaderChunks = 64;
constexpr int kMaxPictureScale = 8;

// On failure returns false and says why in *error.
bool readPictureHeader(const std::string& path, PictureHeader* header, std::string* error);

}  // namespace engine
