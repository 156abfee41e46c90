#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace kdr {

enum class SearchMode { Characters, Stages, Screenpacks };

// The Extra Info keys a character search can be narrowed by, in the order of the filter's
// fields.
inline constexpr std::array<const char*, 9> kExtraInfoTextKeys = {
    "Manufactory", "Game", "Style", "Race", "Size", "AI", "Buttons", "Combos", "Strenght"};
inline constexpr std::array<const char*, 4> kExtraInfoFlagKeys = {"Boss", "Secret", "SuperJump",
                                                                  "Levitate"};

// The filter panel: a text is tested when not empty (contained, without regard to case, in the
// candidate's value of the same key), a flag when ticked (the candidate's value is not empty,
// "no" or "0").
struct ExtraInfoFilter {
    std::array<std::string, kExtraInfoTextKeys.size()> texts;
    std::array<bool, kExtraInfoFlagKeys.size()> flags{};
};

// One file found: its path as the tables hold it and its name, for the list's "path <name";
// the name as its file writes it, in that file's code page.
struct SearchCandidate {
    std::string path;
    std::string name;
    CodePage codePage = CodePage::Windows1252;

    bool operator==(const SearchCandidate&) const = default;
};

// Told how many of the candidate folders or files are done out of how many; returns false to
// stop the search, which then gives what it found so far.
using SearchProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct SearchResult {
    std::vector<SearchCandidate> items;
    bool cancelled = false;
    // The folders to scan that do not exist, as engine paths.
    std::vector<std::string> missingFolders;
};

// The candidates of a mode below `mugenPath`, folders and files in alphabetical order without
// regard to case. `known` holds the texts the candidates are compared with (the defs of the
// table's rows, or the screenpack paths); with `newOnly` a candidate is left out when one of
// them names the same file as the engine finds it (a bare name "kfm" is chars/kfm/kfm.def,
// "\" and "/" alike, case not counted). A candidate without a name is never listed; each candidate
// file is read once. The filter applies in the character mode only.
SearchResult SearchCandidates(SearchMode mode, const std::string& mugenPath,
                              const std::vector<std::string>& known, bool newOnly,
                              const std::optional<ExtraInfoFilter>& filter = std::nullopt,
                              const SearchProgress& progress = {});

// The candidate's name in the bytes of `page` (the code page of the roster or list it goes
// into), or nothing when that code page cannot hold it.
std::optional<std::string> CandidateNameIn(const SearchCandidate& candidate, CodePage page);

// The list item of a candidate, and back.
std::string SearchItemText(const SearchCandidate& candidate);
SearchCandidate SearchItemFromText(const std::string& item);

}  // namespace kdr
