// What the asset build made: a manifest that lists every file as it is, and
// trimmed pictures that keep every visible pixel of the drawings, at the
// place the manifest and their own headers record, inside a transparent
// border, with visible parts that hold all of those pixels and opaque parts
// that hold only opaque ones; and drawings quantised within the bound of
// their full-colour drawing, or left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/asset_manifest.h"
#include "engine/image.h"
#include "engine/picture_header.h"
#include "tests/engine/colour_error.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = PEDIMORA_ASSET_DIR;
const std::string kDrawn = PEDIMORA_DRAWN_PICTURE_DIR;
const std::string kFullColour = PEDIMORA_FULL_COLOUR_PICTURE_DIR;

engine::AssetManifest builtManifest() {
    engine::AssetManifest manifest;
    std::string error;
    EXPECT_TRUE(engine::AssetManifest::load(kAssets, &manifest, &error)) << error;
    return manifest;
}

std::uint8_t alphaAt(const engine::Image& image, int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

TEST(BuiltAssets, TheManifestListsEveryFileAsItIs) {
    const engine::AssetManifest manifest = builtManifest();
    std::set<std::string> files;
    for (const fs::directory_entry& file : fs::directory_iterator(kAssets)) {
        const std::string name = file.path().filename().string();
        if (name == engine::AssetManifest::kFileName) continue;
        SCOPED_TRACE(name);
        const engine::AssetEntry* entry = manifest.find(name);
        ASSERT_NE(entry, nullptr) << "not in the manifest";
        std::string error;
        EXPECT_TRUE(engine::matchesEntry(file.path().string(), *entry, &error)) << error;
        EXPECT_EQ(entry->isPicture(), file.path().extension() == ".png");
        files.insert(name);
    }
    EXPECT_GT(files.size(), 100u);
}

TEST(BuiltAssets, EachPictureKeepsAllItsDrawingShowsInsideATransparentBorder) {
    const engine::AssetManifest manifest = builtManifest();
    int trimmed = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(kAssets)) {
        if (file.path().extension() != ".png") continue;
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        const engine::AssetEntry* entry = manifest.find(name);
        ASSERT_NE(entry, nullptr);
        engine::Image kept, drawn;
        std::string error;
        ASSERT_TRUE(engine::loadPng(file.path().string(), &kept, &error)) << error;
        ASSERT_TRUE(engine::loadPng(kDrawn + "/" + name, &drawn, &error)) << error;
        // A picture drawn at half its size is kept so, and recorded whole.
        const int scale = entry->width / drawn.width;
        ASSERT_TRUE(scale == 1 || scale == 2);
        ASSERT_EQ(drawn.width * scale, entry->width);
        ASSERT_EQ(drawn.height * scale, entry->height);
        const engine::PixelRect& recorded = entry->trimmed;
        const engine::PixelRect at{recorded.x / scale, recorded.y / scale, recorded.width / scale,
                                   recorded.height / scale};
        ASSERT_EQ(kept.width, at.width);
        ASSERT_EQ(kept.height, at.height);
        // The file places itself as the manifest does.
        engine::PictureHeader header;
        ASSERT_TRUE(engine::readPictureHeader(file.path().string(), &header, &error)) << error;
        EXPECT_EQ(header.width, entry->width);
        EXPECT_EQ(header.height, entry->height);
        EXPECT_EQ(header.stored, recorded);
        if (!(at == engine::PixelRect{0, 0, drawn.width, drawn.height})) ++trimmed;
        const auto inParts = [&](const std::vector<engine::PixelRect>& parts, int x, int y) {
            return std::any_of(parts.begin(), parts.end(), [&](const engine::PixelRect& part) {
                return part.contains({x * scale, y * scale, scale, scale});
            });
        };
        // No visible part is a blank picture (the space Thai sets between the
        // gate's words), every pixel of which is then checked to show nothing.
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                const bool inside = x >= at.x && x < at.x + at.width && y >= at.y && y < at.y + at.height;
                const std::uint8_t* whole =
                    &drawn.pixels[(static_cast<std::size_t>(y) * drawn.width + x) * 4];
                if (!inside) {
                    ASSERT_EQ(whole[3], 0) << "visible pixel trimmed away at " << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(whole[3] == 0 || inParts(entry->visibleParts, x, y))
                    << "visible pixel in no visible part at " << x << "," << y;
                ASSERT_TRUE(whole[3] == 255 || !inParts(entry->opaqueParts, x, y))
                    << "see-through pixel in an opaque part at " << x << "," << y;
                const std::uint8_t* part =
                    &kept.pixels[(static_cast<std::size_t>(y - at.y) * kept.width + (x - at.x)) * 4];
                ASSERT_TRUE(std::equal(whole, whole + 4, part)) << "pixel changed at " << x << "," << y;
            }
        }
        // An edge of the kept part that is not the picture's own edge is a
        // transparent line, which bilinear filtering reads at that edge.
        const bool top = at.y > 0, bottom = at.y + at.height < drawn.height;
        const bool left = at.x > 0, right = at.x + at.width < drawn.width;
        for (int x = 0; x < kept.width; ++x) {
            EXPECT_TRUE(!top || alphaAt(kept, x, 0) == 0) << "top edge at " << x;
            EXPECT_TRUE(!bottom || alphaAt(kept, x, kept.height - 1) == 0) << "bottom edge at " << x;
        }
        for (int y = 0; y < kept.height; ++y) {
            EXPECT_TRUE(!left || alphaAt(kept, 0, y) == 0) << "left edge at " << y;
            EXPECT_TRUE(!right || alphaAt(kept, kept.width - 1, y) == 0) << "right edge at " << y;
        }
    }
    EXPECT_GT(trimmed, 0) << "no picture was trimmed";
}

// Quantising may change a drawing only within the bound, read as the game
// reads both: the palette and its transparency decoded to the same RGBA.
TEST(BuiltAssets, EachDrawingIsQuantisedWithinTheBoundOrKeptAsDrawn) {
    int quantised = 0, kept = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(kFullColour)) {
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        engine::Image fullColour, drawn;
        std::string error;
        ASSERT_TRUE(engine::loadPng(file.path().string(), &fullColour, &error)) << error;
        ASSERT_TRUE(engine::loadPng(kDrawn + "/" + name, &drawn, &error)) << error;
        ASSERT_EQ(drawn.width, fullColour.width);
        ASSERT_EQ(drawn.height, fullColour.height);
        if (drawn.pixels == fullColour.pixels) {
            ++kept;
            continue;
        }
        ++quantised;
        const ColourError change = colourError(fullColour, drawn);
        EXPECT_TRUE(change.withinQuantisingBound()) << change;
    }
    EXPECT_GT(quantised, 0) << "no picture was quantised";
    EXPECT_GT(quantised + kept, 100);
}

}  // namespace
