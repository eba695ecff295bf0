// query_arguments.h - the game's command line from the query of the page's
// address.
//
//   ?size=768x1024&trace=1&dump-scene=30&dump-scene=60
//   -> pedimora --size 768x1024 --trace --dump-scene 30 --dump-scene 60
//
// Each name is an option without its two dashes, in the order given, so
// the browser reads its options with the same parser (run_options.h) and
// they mean what they mean on the command line. A switch (trace, gate,
// headless, help) is on when given alone, "=1" or "=", and left out with
// "=0". Names and values are %-decoded and '+' is a space, as forms send
// them. A name given more than once is given more than once: of an option
// that takes one value the parser keeps the last, as on the command line,
// and the page reads its own options by the same rule (packs.js). Pure
// string work, no browser in here.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The arguments, argv[0] "pedimora" first. false, with the reason in
// *error, for a broken %-escape, an empty name, a control character in a
// name or a value (once decoded) or a switch given another value; what the
// options themselves say is left to parseRunOptions.
bool argumentsFromQuery(const std::string& query, std::vector<std::string>* arguments, std::string* error);

}  // namespace engine
