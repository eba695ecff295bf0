// run_binary.h - runs the game binary from a test and collects what it says.
#pragma once

#include <string>

struct BinaryRun {
    int exitCode = -1;
    std::string out;  // standard output (the trace, scene dumps)
    std::string err;  // standard error (the debug log, usage text)
};

// Runs PEDIMORA_BINARY with the arguments (already shell-quoted as needed).
BinaryRun runPedimora(const std::string& arguments);
