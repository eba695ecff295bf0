// key_value_store.h - integers kept between runs.
//
// Values live in memory and reach the file on flush(), which writes a new
// file beside the old one and renames it over, so a crash mid-write leaves
// the old file whole. A file that cannot be read as a store is logged and
// replaced by the next flush; the store then starts empty. Keys are
// non-empty and contain no white space.
//
// File format, text: the line "pedimora-store 1", then one "KEY VALUE" line
// per key, in key order.
#pragma once

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    // An empty path keeps the values in memory only.
    explicit KeyValueStore(std::string path);

    void setInteger(const std::string& key, int value);
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // Returns false (and logs why) when the file could not be written.
    bool flush();

    const std::string& path() const { return path_; }

private:
    void load();

    std::string path_;
    std::map<std::string, int> values_;
};

}  // namespace engine
