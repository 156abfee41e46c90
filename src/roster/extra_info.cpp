/*
 * Turns the Extra Info section of a character's .def into a struct and back. Reading and writing
 * walk the same two tables of keys and members, so a key added there is handled in both
 * directions. Parsing works on bytes, which lets a file on disk and one inside an archive share
 * it, while writing takes only a file path.
 */
#include "roster/extra_info.h"

#include "archive/zip_row.h"
#include "archive/zipped_char.h"
#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr const char* kSection = "Extra Info";

struct TextKey {
    const char* key;
    std::string ExtraInfo::*field;
};
struct FlagKey {
    const char* key;
    bool ExtraInfo::*field;
};

// The order of the entries is the order in which WriteExtraInfo sets the keys; the search filter
// has its own, different order.
constexpr TextKey kTexts[] = {
    {"Manufactory", &ExtraInfo::Manufactory},
    {"Game", &ExtraInfo::Game},
    {"Style", &ExtraInfo::Style},
    {"AI", &ExtraInfo::AI},
    {"Race", &ExtraInfo::Race},
    {"Size", &ExtraInfo::Size},
    {"Strenght", &ExtraInfo::Strenght},
    {"Buttons", &ExtraInfo::Buttons},
    {"Combos", &ExtraInfo::Combos},
};
constexpr FlagKey kFlags[] = {
    {"Boss", &ExtraInfo::Boss},
    {"SuperJump", &ExtraInfo::SuperJump},
    {"Levitate", &ExtraInfo::Levitate},
    {"Secret", &ExtraInfo::Secret},
};

}  // namespace

std::string CharDefFile(const std::string& mugenPath, const std::string& def) {
    const std::string path = mugenPath + "chars\\" + def;
    // The lower-cased copy serves the test only: "kfm/Alt.DEF" matches and keeps its case in the
    // path returned.
    if (AsciiLower(path).find(".def") != std::string::npos)
        return path;
    return mugenPath + "chars\\" + def + "\\" + def + ".def";
}

ExtraInfo ReadExtraInfo(const std::string& defFile) {
    return ExtraInfoFromText(fs::TryReadFile(defFile).value_or(std::string()));
}

std::optional<std::string> ReadCharDefText(const std::string& mugenPath, const std::string& def) {
    // Must come before CharDefFile, which would take "x.zip" for a folder and give
    // chars\x.zip\x.zip.def.
    if (const std::optional<ZipRow> zip = ParseZipRow(def)) {
        ZippedChar zipped = OpenZippedChar(mugenPath, *zip);
        if (!zipped.HasDef())
            return std::nullopt;
        return std::move(zipped.defBytes);
    }
    return fs::TryReadFile(CharDefFile(mugenPath, def));
}

bool IsZippedCharDef(const std::string& def) {
    return ParseZipRow(def).has_value();
}

ExtraInfo ExtraInfoFromText(std::string bytes) {
    const IniDocument doc = IniDocument::ParseText(std::move(bytes));
    ExtraInfo info;
    for (const TextKey& k : kTexts)
        info.*k.field = DefValue(doc.ReadText(kSection, k.key, ""));
    for (const FlagKey& k : kFlags) {
        // "Yes" turns the flag on; "true" or a missing key leaves it off.
        const std::string text = AsciiLower(DefValue(doc.ReadText(kSection, k.key, "")));
        info.*k.field = text == "yes" || text == "on" || text == "1";
    }
    return info;
}

void WriteExtraInfo(const AppState& state, const std::string& defFile, const ExtraInfo& info) {
    try {
        EngineFileWriter file(state, defFile);
        IniDocument& doc = file.Document();
        for (const TextKey& k : kTexts)
            doc.WriteText(kSection, k.key, info.*k.field);
        for (const FlagKey& k : kFlags)
            doc.WriteText(kSection, k.key, info.*k.field ? "1" : "0");
        file.Commit();
    } catch (const Error& e) {
        // Only an Error gets the file's name put in front; other exceptions pass through
        // unchanged.
        throw FileError(state.MugenPath, defFile, e);
    }
}

}  // namespace kdr
