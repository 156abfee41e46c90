/*
 * Judges files dropped on the grids. DefFileBelow goes by the path's suffix and folder alone,
 * while DroppedCharRow loads the file and turns its [Info] names into a roster row.
 */
#include "app/dropped_files.h"

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"

namespace kdr {

namespace {

bool EndsWithDef(const std::string& file) {
    // With a shorter text, size() - 4 would wrap round and substr would throw.
    if (file.size() < 4)
        return false;
    std::string end = file.substr(file.size() - 4);
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".def";
}

std::string InfoName(const IniDocument& doc, const char* key) {
    return DefTrim(DefValue(doc.ReadText("Info", key, "erro")));
}

}  // namespace

bool DefFileBelow(const std::string& file, const std::string& folder) {
    if (!EndsWithDef(file) || folder.empty())
        return false;
    // CutBasePath gives a path outside the folder back whole, so only a shorter result shows that
    // the file lies below it; an empty one names nothing.
    const std::string cut = CutBasePath(file, folder);
    return cut.size() < file.size() && !cut.empty();
}

std::optional<CharRow> DroppedCharRow(const std::string& mugenPath, const std::string& file) {
    const std::string chars = mugenPath + "chars\\";
    const IniDocument doc = IniFile(file).Load();
    const std::string name = InfoName(doc, "name");
    const std::string displayName = InfoName(doc, "displayname");
    // "erro" is InfoName's default, so this means that neither key gave a name.
    if (name == "erro" && displayName == "erro")
        return std::nullopt;
    CharRow row;
    row.name = displayName != "erro" ? displayName : name;
    row.def = CutBasePath(file, chars);
    row.stage = "random";
    row.order = "1";
    row.include = " ";
    return row;
}

}  // namespace kdr
