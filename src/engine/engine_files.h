#pragma once

#include <array>
#include <string>
#include <string_view>

// The engine's rules for finding the files its definition files name. Every path here is an
// engine path text (MugenPath + what a file holds, "\" and "/" mixed as written); platform/fs
// turns it into a native path, on POSIX without regard to case.
namespace kdr {

class IniDocument;

// How a path was found: as written, only because the disk holds its names in another case
// (which breaks where names are case-sensitive; "\" for "/" is the engine's own separator and
// counts as written), or not at all. Never OtherCase where names have no case
// (fs::kNamesHaveCase, false on Windows): the engine there opens the name as written.
enum class Found { Missing, Exact, OtherCase };

struct FoundFile {
    std::string path;  // the engine path text that was looked up
    Found found = Found::Missing;
    std::string onDisk;  // for OtherCase, the native path the case search found

    bool Exists() const { return found != Found::Missing; }
};

// Looks up a file (not a folder) at the engine path text `path`.
FoundFile FindFile(const std::string& path);
// The same for a folder.
FoundFile FindFolder(const std::string& path);

// True for the roster `def` values that name no file: "randomselect" and the space markers
// ("blank", "space", "empty", "."), without regard to case, and the empty text.
bool IsRosterMarker(std::string_view def);

// The .def a roster row's `def` names, relative to the engine folder: a name that does not end
// in ".def" is a folder below chars/ holding the .def of its last part's name ("kfm" is
// "chars/kfm/kfm.def"), any other path lies below chars/ ("kfm\kfm2.def" is
// "chars/kfm\kfm2.def"). Blanks at both ends and separators at the end are dropped. Empty for
// the values of IsRosterMarker.
std::string CharDefPath(std::string_view def);
// CharDefPath found below `mugenPath`; Missing with an empty path for a marker.
FoundFile FindCharDef(const std::string& mugenPath, std::string_view def);

// The [Files] keys of a character .def that name the files the engine loads with it.
inline constexpr std::array<const char*, 5> kCharFileKeys = {"cmd", "cns", "sprite", "anim",
                                                             "sound"};
// The value of a [Files] key of a character's .def (DefValue of its raw text); empty when the
// key is missing.
std::string CharFileValue(const IniDocument& def, std::string_view key);
// A file a character's [Files] names: relative to the folder of its .def at `defPath`.
FoundFile FindCharFile(const std::string& defPath, std::string_view value);

// A stage or music file of the roster: relative to the engine folder.
FoundFile FindEngineFile(const std::string& mugenPath, std::string_view value);

// A file the [Files] of system.def or fight.def names: looked up in the motif's folder (the
// folder of its system.def, an engine path text ending in a separator), then in data/, then in
// the engine folder; the first that holds it wins. Missing with the motif folder's path when
// none does.
FoundFile FindMotifFile(const std::string& mugenPath, const std::string& motifFolder,
                        std::string_view value);

// The part of a path text up to and including its last "\" or "/"; empty when it has none.
std::string FolderOf(std::string_view path);

// The key by which two path texts relative to the same folder name the same file: "\" made
// "/", repeated separators and "./" parts dropped, ASCII case lowered.
std::string SameFileKey(std::string_view path);
// SameFileKey of CharDefPath: "kfm", "KFM/kfm.def" and "kfm\kfm.def" have one key; empty for
// a marker.
std::string CharDefKey(std::string_view def);

// `path` as the user is shown it: relative to `mugenPath` when it lies below it (compared as
// SameFileKey compares), every separator "/".
std::string ShownPath(const std::string& mugenPath, std::string_view path);

}  // namespace kdr
