// printable_line.h - keeps a line of text one line.
//
// Every line the game writes (the trace, the log, its messages on standard
// error) goes through printableLine() as it is formatted. Parts of those
// lines come from outside the game (links, file names, store keys, replay
// text), and a newline among them would start a line the game never wrote;
// an escape character could steer the terminal showing them. Escaping the
// whole line where it is formatted, rather than each field where it is
// filled in, leaves no field to forget.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text with every control character written as \xHH: the C0 controls
// (newline, carriage return, tab, escape, ...), DEL, and the C1 controls
// U+0080 to U+009F and the line and paragraph separators U+2028 and
// U+2029, byte by byte. A byte that is no part of well-formed
// UTF-8 is written as \xHH too, since a terminal reading bytes alone could
// take it for a C1 control. Everything else, the backslash included, is
// kept as it is: a field's own quoting reads the same, and ordinary lines
// do not change.
std::string printableLine(std::string_view text);

}  // namespace engine
