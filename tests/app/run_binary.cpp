#include "run_binary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

BinaryRun runPedimora(const std::string& arguments) {
    // Tests run in parallel: each run gets its own file for standard error.
    char errPath[] = "/tmp/pedimora-stderr-XXXXXX";
    const int errFile = mkstemp(errPath);
    if (errFile < 0) return {};
    close(errFile);

    const std::string command = std::string(PEDIMORA_BINARY) + " " + arguments + " 2>" + errPath;
    BinaryRun run;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::remove(errPath);
    return run;
}
