/*
 * Fills a struct from one ini section and writes it back, driven by two tables that pair each key
 * with a member pointer, one for texts and one for flags. The reader and the writer walk the same
 * tables, so both agree on keys and fields. Writing sets every key in one document before a single
 * commit.
 */
#include "roster/extra_info.h"

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "platform/error.h"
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

// Table order is the order in which keys are written; an entry added here is both read and written
// without further code.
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
    if (AsciiLower(path).find(".def") != std::string::npos)
        return path;
    return mugenPath + "chars\\" + def + "\\" + def + ".def";
}

ExtraInfo ReadExtraInfo(const std::string& defFile) {
    const IniDocument doc = IniFile(defFile).Load();
    ExtraInfo info;
    for (const TextKey& k : kTexts)
        info.*k.field = DefValue(doc.ReadText(kSection, k.key, ""));
    for (const FlagKey& k : kFlags) {
        // Lower-casing first lets "Yes" and "ON" match; any other text, such as "true", gives
        // false and would be written back as 0.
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
        // Commit follows both loops, so an Error thrown while a key is being set leaves it
        // uncalled.
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, defFile, e);
    }
}

}  // namespace kdr
