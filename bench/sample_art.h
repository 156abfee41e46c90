#pragma once

#include <string>
#include <utility>
#include <vector>

// The sample engine's screenpack pictures and fonts, as (path below the engine folder, bytes).
namespace kdr::screenpack_art {

std::vector<std::pair<std::string, std::string>> SampleArtFiles();

}  // namespace kdr::screenpack_art
