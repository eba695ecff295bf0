// key_value_store.h - integers kept between runs.
//
// Values live in memory and reach the file on flush(), which writes a new
// file beside the old one, syncs it, renames it over and syncs the folder,
// so a crash mid-write leaves the old file whole and a flush that returned
// true survives a power cut. A file that cannot be read as a store is
// logged and replaced by the next flush; the store then starts empty. Keys
// are non-empty and contain no white space.
//
// File format, text: the line "pedimora-store 1", then one "KEY VALUE" line
// per key, in key order.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    // An empty path keeps the values in memory only. `written`, when given,
    // is called after every flush that wrote the file (a platform whose
    // files must be copied somewhere to last does it there).
    explicit KeyValueStore(std::string path, std::function<void()> written = {});

    void setInteger(const std::string& key, int value);
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // Returns false (and logs why) when the values may not be on the disk.
    bool flush();

    const std::string& path() const { return path_; }

private:
    void load();

    std::string path_;
    std::function<void()> written_;
    std::map<std::string, int> values_;
};

// The store's rules and file text, also for checks of the format: a key it
// keeps, the text of a file holding these values, and the values a text
// holds (false for text that is not a store file, leaving *values as it was).
bool isValidStoreKey(const std::string& key);
std::string storeText(const std::map<std::string, int>& values);
bool parseStoreText(const std::string& text, std::map<std::string, int>* values);

}  // namespace engine
