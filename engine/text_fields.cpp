/*
 * Reads a file into a string and breaks text into lines, fields and numbers, each step usable on
 * its own. The number readers first restrict the characters a field may hold, then let the C
 * library convert it and insist that it used the whole field. Results are stored through the
 * output pointers only on success, so a caller's earlier value survives a failure.
 */
#include "engine/text_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// Only what a stream's number may hold: strtod alone would take "inf",
// "nan" and hexadecimal too.
bool looksDecimal(const std::string& field, const char* allowed) {
    return !field.empty() && field.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

FileReading readWholeFile(const std::string& path, std::string* text, std::size_t maxBytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return FileReading::kCannotOpen;
    std::string read;
    char buffer[64 * 1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        // Checked before appending, so the string never outgrows the limit; a file of exactly
        // maxBytes is still accepted.
        if (read.size() + n > maxBytes) return FileReading::kTooLong;
        read.append(buffer, n);
    }
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart.
    if (std::ferror(file.get())) return FileReading::kCannotRead;
    *text = std::move(read);
    return FileReading::kRead;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // An empty line is kept as an empty string: "a\n\nb\n" gives "a", "" and "b". Empty text gives
    // no lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    // start always stands on the first character of a field, so no field is empty and a blank line
    // gives none.
    for (std::size_t start = line.find_first_not_of(kWhiteSpace); start != std::string::npos;) {
        const std::size_t end = line.find_first_of(kWhiteSpace, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(kWhiteSpace, end);
    }
    return fields;
}

bool readDecimal(const std::string& field, double* value) {
    if (!looksDecimal(field, "0123456789+-.eE")) return false;
    // strtod sets errno on failure but does not clear it on success, so an old ERANGE must be
    // wiped first.
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(field.c_str(), &end);
    // The character check lets "1.2.3" through, but strtod stops after "1.2" and end gives it
    // away. ERANGE is also set for numbers too close to zero, which are accepted; only overflow to
    // infinity is refused.
    if (end != field.c_str() + field.size() || (errno == ERANGE && std::isinf(read))) return false;
    *value = read;
    return true;
}

bool readDecimal(const std::string& field, float* value) {
    double read = 0;
    // The range is checked before the cast, since converting a double beyond float's range is
    // undefined: 1e39 is a fine double but is refused here.
    if (!readDecimal(field, &read) || std::fabs(read) > std::numeric_limits<float>::max()) return false;
    *value = static_cast<float>(read);
    return true;
}

bool readInteger(const std::string& field, long long* value) {
    if (!looksDecimal(field, "0123456789+-")) return false;
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(field.c_str(), &end, 10);
    // Rejects signs in the wrong place, such as "1-2", and a lone "+", for which nothing is
    // converted.
    if (end != field.c_str() + field.size() || errno == ERANGE) return false;
    *value = read;
    return true;
}

}  // namespace engine
