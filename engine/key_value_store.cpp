#include "engine/key_value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/trace.h"

namespace engine {

namespace {
constexpr const char* kHeader = "pedimora-store 1";

// A rename changes the folder, not the file: until the folder is on the
// disk too, a power cut can bring back the old file or leave none.
bool syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}
}  // namespace

bool isValidStoreKey(const std::string& key) {
    // Every character that reading a line splits fields at.
    return !key.empty() && key.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

bool parseStoreText(const std::string& text, std::map<std::string, int>* values) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    std::map<std::string, int> parsed;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, rest;
        long long value = 0;
        if (!(fields >> key >> value) || (fields >> rest) || value < INT_MIN || value > INT_MAX) return false;
        parsed[key] = static_cast<int>(value);
    }
    *values = std::move(parsed);
    return true;
}

std::string storeText(const std::map<std::string, int>& values) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) text += key + " " + std::to_string(value) + "\n";
    return text;
}

KeyValueStore::KeyValueStore(std::string path, std::function<void()> written)
    : path_(std::move(path)), written_(std::move(written)) {
    load();
}

void KeyValueStore::load() {
    if (path_.empty()) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // first run: nothing stored yet
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseStoreText(text.str(), &values_))
        log("store %s is damaged; starting with an empty store", path_.c_str());
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    if (!isValidStoreKey(key)) {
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
    const std::string text = storeText(values_);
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
    if (!syncFolderOf(path_)) {
        log("store %s was replaced but its folder could not be synced", path_.c_str());
        return false;
    }
    if (written_) written_();
    return true;
}

}  // namespace engine
