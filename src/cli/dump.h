#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kdr {

struct Workspace;

// The JSON of `kdr dump`: the models as the tool holds them, texts turned from Windows-1252
// into UTF-8.
nlohmann::ordered_json DumpWorkspace(const Workspace& ws, const std::optional<std::string>& error);

}  // namespace kdr
