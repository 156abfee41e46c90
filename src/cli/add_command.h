#pragma once

#include <string>
#include <vector>

namespace kdr {

// kdr add FILE... [--zipped] [--replace] [--engine DIR]: adds characters and stages as the
// windows do, then saves as the Save button does. A FILE is a character's .def or its folder
// below chars/, a stage's .def below the engine folder, or an archive (.zip, .7z, .rar) whose
// picked characters are unpacked into chars/ and stages into stages/ (--zipped keeps a zip
// zipped in chars/; --replace replaces what is there already instead of refusing). Prints the
// added rows as JSON. Exit 0 with rows added, 1 when nothing could be added (each reason on
// standard error), 2 when no engine folder is known, 64 for wrong usage. A refused file
// changes nothing, in the roster or on disk.
int RunAddCommand(const std::vector<std::string>& args);

}  // namespace kdr
