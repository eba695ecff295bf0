#include "engine/asset_manifest.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/crc32.h"
#include "engine/image.h"
#include "engine/text_fields.h"

namespace engine {

namespace {

constexpr std::size_t kFileFields = 3;
constexpr std::size_t kPictureFields = 9;
constexpr std::size_t kPictureWithPartsFields = 11;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The whole field as a number of the given base, and nothing else: no sign,
// no spaces, no overflow.
template <class Number>
bool readNumber(const std::string& field, int base, Number* value) {
    if (field.empty() || field[0] == '+' || field[0] == '-') return false;
    const char* end = field.data() + field.size();
    const auto [stop, failure] = std::from_chars(field.data(), end, *value, base);
    return failure == std::errc() && stop == end;
}

bool readSide(const std::string& field, int* side) {
    return readNumber(field, 10, side) && *side >= 1 && *side <= kMaxPictureSide;
}

// A field of rectangles "X,Y,W,H" separated by single spaces, or "-" for
// none, each within `within`, at most kMaxParts of them.
bool readParts(const std::string& field, const PixelRect& within, std::vector<PixelRect>* parts) {
    if (field == "-") return true;
    for (std::size_t start = 0;;) {
        std::size_t end = field.find(' ', start);
        if (end == std::string::npos) end = field.size();
        int numbers[4];
        std::size_t from = start;
        for (int i = 0; i < 4; ++i) {
            std::size_t stop = i < 3 ? field.find(',', from) : end;
            if (stop == std::string::npos || stop > end) return false;
            if (!readNumber(field.substr(from, stop - from), 10, &numbers[i]) || numbers[i] > kMaxPictureSide)
                return false;
            from = stop + 1;
        }
        const PixelRect part{numbers[0], numbers[1], numbers[2], numbers[3]};
        if (part.width == 0 || part.height == 0 || !within.contains(part) ||
            parts->size() == AssetManifest::kMaxParts)
            return false;
        parts->push_back(part);
        if (end == field.size()) return true;
        start = end + 1;
    }
}

// One line's entry; false with the reason in *error.
bool parseEntry(const std::string& line, AssetEntry* entry, std::string* error) {
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != kFileFields && fields.size() != kPictureFields &&
        fields.size() != kPictureWithPartsFields) {
        *error = "has " + std::to_string(fields.size()) + " fields, not 3, 9 or 11";
        return false;
    }
    entry->name = fields[0];
    if (entry->name.empty()) {
        *error = "names no file";
        return false;
    }
    if (!readNumber(fields[1], 10, &entry->bytes)) {
        *error = "has no length in bytes";
        return false;
    }
    if (fields[2].size() != 8 || !readNumber(fields[2], 16, &entry->crc32)) {
        *error = "has no CRC-32 of eight hex digits";
        return false;
    }
    if (fields.size() == kFileFields) return true;

    PixelRect& trim = entry->trimmed;
    if (!readSide(fields[3], &entry->width) || !readSide(fields[4], &entry->height) ||
        !readNumber(fields[5], 10, &trim.x) || !readNumber(fields[6], 10, &trim.y) ||
        !readSide(fields[7], &trim.width) || !readSide(fields[8], &trim.height)) {
        *error = "has a picture size or trimmed rectangle that is not a number from 1 to " +
                 std::to_string(kMaxPictureSide);
        return false;
    }
    if (trim.x > entry->width - trim.width || trim.y > entry->height - trim.height) {
        *error = "has a trimmed rectangle outside its picture";
        return false;
    }
    if (fields.size() == kPictureFields) return true;
    if (!readParts(fields[9], trim, &entry->visibleParts) ||
        !readParts(fields[10], trim, &entry->opaqueParts)) {
        *error = "has parts that are not rectangles X,Y,W,H within its trimmed rectangle";
        return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool AssetManifest::load(const std::string& root, AssetManifest* manifest, std::string* error) {
    *manifest = AssetManifest();
    const std::string path = root + "/" + kFileName;
    std::string text;
    switch (readWholeFile(path, &text, kMaxManifestBytes)) {
        case FileReading::kCannotOpen:
            return true;
        case FileReading::kCannotRead:
            *error = "cannot read " + path;
            return false;
        case FileReading::kTooLong:
            *error = path + " is longer than " + std::to_string(kMaxManifestBytes) + " bytes";
            return false;
        case FileReading::kRead:
            break;
    }
    return parse(text, manifest, error);
}

bool AssetManifest::parse(const std::string& text, AssetManifest* manifest, std::string* error) {
    AssetManifest parsed;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;

        AssetEntry entry;
        std::string reason;
        if (!parseEntry(line, &entry, &reason)) {
            *error = "manifest line " + std::to_string(lineNumber) + " " + reason;
            *manifest = AssetManifest();
            return false;
        }
        const std::string name = entry.name;
        if (!parsed.entries_.emplace(name, std::move(entry)).second) {
            *error = "manifest line " + std::to_string(lineNumber) + " names " + name + " a second time";
            *manifest = AssetManifest();
            return false;
        }
    }
    *manifest = std::move(parsed);
    return true;
}

const AssetEntry* AssetManifest::find(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

bool matchesEntry(const std::string& path, const AssetEntry& entry, std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    // Its length first, so that a file of the wrong length is not read.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        *error = "cannot read " + path;
        return false;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || static_cast<std::uint64_t>(length) != entry.bytes) {
        *error = "damaged: " + std::to_string(length) + " bytes, not the " + std::to_string(entry.bytes) +
                 " that were built";
        return false;
    }
    std::rewind(file.get());

    std::uint32_t crc = 0;
    std::vector<unsigned char> buffer(64 * 1024);
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0;)
        crc = updateCrc32(crc, buffer.data(), n);
    if (std::ferror(file.get())) {
        *error = "cannot read " + path;
        return false;
    }
    if (crc != entry.crc32) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "damaged: CRC-32 %08" PRIx32 ", not the %08" PRIx32 " that was built", crc,
                      entry.crc32);
        *error = text;
        return false;
    }
    return true;
}

}  // namespace engine
