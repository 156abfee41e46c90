#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kdr::test {

struct KdrRun {
    int code = -1;
    std::string out;
};

// Runs kdr with `arguments` (already quoted for the shell) in `folder`, standard output
// captured; standard error dropped, or with `withErrors` captured after it.
inline KdrRun RunKdr(const std::string& folder, const std::string& arguments,
                     bool withErrors = false) {
    const std::string command = "cd '" + folder + "' && '" KDR_BINARY "' " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    KdrRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace kdr::test
