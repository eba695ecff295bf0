// key_value_store.h - integers kept between runs.
//
// Values live in memory and reach the file on flush(), which writes a new
// file beside the old one, under a name no other flush uses (two games
// started together never share one), syncs it, renames it over and syncs
// the folder: a crash mid-write leaves the old file whole, a flush that
// returned true survives a power cut, and two games flushing at once leave
// the whole file of one of them.
//
// Reading keeps every line it can: CRLF line ends and blank lines are
// harmless, and a line that cannot be read (no number, a number beyond the
// int range, a field too many) keeps its key out and is logged once. A file
// not read whole is never lost: the first flush keeps it, byte for byte,
// beside the store as STORE.unreadable (or STORE.unreadable-2, -3, ...)
// before it replaces it, and logs where. A file that is there but cannot be
// read at all, or is no store file to read (not a regular file: a named
// pipe, a device; or larger than 1 MB), is not read, copied or replaced:
// that store, like one given no file where one was wanted, keeps its values
// in memory and says so once, naming the file and why.
//
// Keys are non-empty and contain no white space.
//
// File format, text: the line "pedimora-store 1", then one "KEY VALUE" line
// per key, in key order.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    // An empty path keeps the values in memory only. `written`, when given,
    // is called after every flush that wrote the file (a platform whose
    // files must be copied somewhere to last does it there).
    explicit KeyValueStore(std::string path, std::function<void()> written = {});
    // A store that should have had a file and has none (say, its folder
    // could not be made): logs, once, that nothing will be kept, and why
    // (which should say where it tried).
    static KeyValueStore unkept(const std::string& why);

    void setInteger(const std::string& key, int value);
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // Traces "store-flush" when the values are where they belong (the file,
    // or memory for a store without one), and returns true; traces
    // "store-unkept" when they may not be on the disk, and returns false
    // (logging why, unless it was said already).
    bool flush();

    const std::string& path() const { return path_; }

private:
    void load();
    bool keepUnreadFile();
    bool replaceFile();

    std::string path_;
    std::function<void()> written_;
    std::map<std::string, int> values_;
    bool unkept_ = false;                    // nothing will reach the disk (said once)
    std::optional<std::string> unreadFile_;  // a file not read whole, until it is kept
};

// What a store file's text holds: the values of every line that could be
// read, and for each line that could not, why, with its line number and
// key; a text that is not a store file at all (its first line is not the
// header) gives no values and one reason.
struct StoreReading {
    std::map<std::string, int> values;
    std::vector<std::string> unreadable;
};

// The store's rules and file text, also for checks of the format: a key it
// keeps, the text of a file holding these values, and what a text holds.
bool isValidStoreKey(const std::string& key);
std::string storeText(const std::map<std::string, int>& values);
StoreReading readStoreText(const std::string& text);

}  // namespace engine
