// text_fields.h - what the game's text files need of a reader: a whole file
// read into memory, its lines, a line's fields and the numbers in them.
//
// In place of iostreams, which would add some 80 kB of code (with their
// locales) to the browser's program for these few readers. Numbers read as
// a stream reads them from the C locale: a field must be the number whole,
// in decimal, with no "inf", "nan" or hexadecimal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class FileReading { kRead, kCannotOpen, kCannotRead, kTooLong };

// The whole file at path into *text, unless it is longer than maxBytes.
FileReading readWholeFile(const std::string& path, std::string* text,
                          std::size_t maxBytes = static_cast<std::size_t>(-1));

// The lines of a text, split at '\n', as std::getline gives them: a last
// line without its '\n' is a line, an end just after a '\n' is not.
std::vector<std::string> linesOf(const std::string& text);
// The fields of a line, between runs of white space (" \t\n\v\f\r").
std::vector<std::string> fieldsOf(const std::string& line);

// The field read whole as a decimal number; false when it is not one, or
// lies beyond a double (or, for the float, beyond a float).
bool readDecimal(const std::string& field, double* value);
bool readDecimal(const std::string& field, float* value);
// The field read whole as a whole number, with an optional sign; false when
// it is not one or lies beyond a long long.
bool readInteger(const std::string& field, long long* value);

}  // namespace engine
