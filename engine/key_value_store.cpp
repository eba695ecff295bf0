#include "engine/key_value_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/log.h"
#include "engine/text_fields.h"
#include "engine/trace.h"

namespace engine {

namespace {
constexpr const char* kHeader = "pedimora-store 1";
// Names tried for a file of the store's own (a temporary file, or a file
// kept beside it) before giving up: more kept files than anyone will look
// through, and more writes at once than games running.
constexpr int kMostNamesTried = 100;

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

// Makes a file that was not there, holding text, and syncs it: 0 when done,
// else the error (EEXIST when the name is taken; a file left half written
// is removed). The new file must be on the disk before it replaces an old
// one, or a power cut could leave an empty store where a good one was.
int writeNewFile(const std::string& path, const std::string& text) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
        else if (wrote < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && fsync(descriptor) != 0) error = errno;
    if (close(descriptor) != 0 && error == 0) error = errno;
    if (error != 0) std::remove(path.c_str());
    return error;
}

// Far above any real store (a few keys of a few bytes each), and far below
// what would hold the game: a bigger file is not a store, whatever it holds.
constexpr off_t kLargestStoreFile = 1 << 20;

// What a file that is there but is not read is, or "" for a regular file
// of a store's size. A named pipe would block the game, a device or a huge
// (even sparse) file would fill its memory, and a copy of either beside the
// store would fill the disk: none of them is read, kept or replaced.
std::string whyNotAStoreFile(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "it is a folder, not a regular file";
    if (S_ISFIFO(status.st_mode)) return "it is a named pipe, not a regular file";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device, not a regular file";
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_size > kLargestStoreFile)
        return "it holds " + std::to_string(status.st_size) + " bytes, more than the " +
               std::to_string(kLargestStoreFile) + " a store may";
    return "";
}

// The whole file: nullopt when it is not there, or with *why set when it
// cannot or must not be read. Opened without blocking, so that a named pipe
// is refused rather than waited on; read at most to the bound, so that a
// file growing meanwhile cannot hold the game either.
std::optional<std::string> readFile(const std::string& path, std::string* why) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) *why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        *why = std::strerror(errno);
    else
        *why = whyNotAStoreFile(status);
    std::string text;
    char buffer[4096];
    while (why->empty()) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            if (text.size() > static_cast<std::size_t>(kLargestStoreFile))
                *why = "it grew beyond the " + std::to_string(kLargestStoreFile) + " bytes a store may hold";
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            *why = std::strerror(errno);
        }
    }
    close(descriptor);
    if (!why->empty()) return std::nullopt;
    return text;
}

// A file written on another system may end its lines in "\r\n".
std::vector<std::string> linesWithoutReturns(const std::string& text) {
    std::vector<std::string> lines = linesOf(text);
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// A name for the next temporary file, unique to this process and this
// write: the pid tells the games apart, the count the writes of one game.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> writes{0};
    return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++writes);
}
}  // namespace

bool isValidStoreKey(const std::string& key) {
    // Every character that reading a line splits fields at.
    return !key.empty() && key.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

StoreReading readStoreText(const std::string& text) {
    StoreReading reading;
    const std::vector<std::string> lines = linesWithoutReturns(text);
    if (lines.empty() || lines[0] != kHeader) {
        reading.unreadable.push_back(std::string("it does not begin with \"") + kHeader +
                                     "\", so nothing in it is read");
        return reading;
    }
    std::set<std::string> refused;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(lines[i]);
        if (fields.empty()) continue;  // a blank line
        const std::string& key = fields[0];
        long long value = 0;
        if (fields.size() != 2 || !readInteger(fields[1], &value) || value < INT_MIN || value > INT_MAX) {
            refused.insert(key);
            reading.unreadable.push_back("line " + std::to_string(i + 1) + " (key \"" + key +
                                         "\") cannot be read, so the key is left out");
            continue;
        }
        reading.values[key] = static_cast<int>(value);
    }
    // A key with one unreadable line is out even where another line reads:
    // which of them was meant cannot be known.
    for (const std::string& key : refused) reading.values.erase(key);
    return reading;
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

KeyValueStore KeyValueStore::unkept(const std::string& why) {
    log("store: %s; nothing will be kept after the game closes", why.c_str());
    KeyValueStore store("");
    store.unkept_ = true;
    return store;
}

void KeyValueStore::load() {
    if (path_.empty()) return;
    std::string why;
    std::optional<std::string> text = readFile(path_, &why);
    if (!why.empty()) {
        log("store %s cannot be read (%s); it is not replaced, so nothing will be kept", path_.c_str(),
            why.c_str());
        unkept_ = true;
        return;
    }
    if (!text) return;  // first run: nothing stored yet
    StoreReading reading = readStoreText(*text);
    values_ = std::move(reading.values);
    for (const std::string& why : reading.unreadable) log("store %s: %s", path_.c_str(), why.c_str());
    if (!reading.unreadable.empty()) unreadFile_ = std::move(text);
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
    if (unkept_ || (!path_.empty() && !(keepUnreadFile() && replaceFile()))) {
        trace("store-unkept");
        return false;
    }
    trace("store-flush");
    if (!path_.empty() && written_) written_();
    return true;
}

bool KeyValueStore::keepUnreadFile() {
    if (!unreadFile_) return true;
    for (int number = 1; number <= kMostNamesTried; ++number) {
        const std::string kept = path_ + ".unreadable" + (number == 1 ? "" : "-" + std::to_string(number));
        const int error = writeNewFile(kept, *unreadFile_);
        if (error == EEXIST) continue;
        if (error != 0) {
            log("store %s was not read whole and cannot be kept as %s (%s), so it is not replaced",
                path_.c_str(), kept.c_str(), std::strerror(error));
            return false;
        }
        log("store %s was not read whole: it is kept as %s, and replaced", path_.c_str(), kept.c_str());
        unreadFile_.reset();
        return true;
    }
    log("store %s was not read whole and %d files are kept beside it already, so it is not replaced",
        path_.c_str(), kMostNamesTried);
    return false;
}

bool KeyValueStore::replaceFile() {
    const std::string text = storeText(values_);
    std::string temporary;
    int error = EEXIST;
    for (int tries = 0; error == EEXIST && tries < kMostNamesTried; ++tries) {
        temporary = temporaryName(path_);
        error = writeNewFile(temporary, text);
    }
    if (error != 0) {
        log("store %s could not be written (%s)", temporary.c_str(), std::strerror(error));
        return false;
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        log("store %s could not be replaced (%s)", path_.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    if (!syncFolderOf(path_)) {
        log("store %s was replaced but its folder could not be synced", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
