#include "engine/key_value_store.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/trace.h"

namespace engine {

namespace {
constexpr const char* kHeader = "pedimora-store 1";

bool isValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}
}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) { load(); }

void KeyValueStore::load() {
    if (path_.empty()) return;
    std::ifstream in(path_);
    if (!in) return;  // first run: nothing stored yet
    std::string line;
    std::map<std::string, int> loaded;
    bool damaged = !std::getline(in, line) || line != kHeader;
    while (!damaged && std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, rest;
        long long value = 0;
        if (!(fields >> key >> value) || (fields >> rest) || value < INT_MIN || value > INT_MAX) {
            damaged = true;
            break;
        }
        loaded[key] = static_cast<int>(value);
    }
    if (damaged) {
        log("store %s is damaged; starting with an empty store", path_.c_str());
        return;
    }
    values_ = std::move(loaded);
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    if (!isValidKey(key)) {
        log("store key \"%s\" is not valid; value not kept", key.c_str());
        return;
    }
    values_[key] = value;
    trace("store %s %d", key.c_str(), value);
}

int KeyValueStore::getInteger(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool KeyValueStore::flush() {
    trace("store-flush");
    if (path_.empty()) return true;
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) text += key + " " + std::to_string(value) + "\n";

    const std::string temporary = path_ + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    // The new file must be on the disk before it replaces the old one, or a
    // power cut could leave an empty store where a good one was.
    const bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    if (out != nullptr) std::fclose(out);
    if (!written) {
        log("store %s could not be written", temporary.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        log("store %s could not be replaced", path_.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
