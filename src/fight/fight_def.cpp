/*
 * Carries the [Files] values between fight.def and FightFiles, and chooses the file dialog's
 * filter and folders for each field. Reading, writing and picking all go by one index into
 * kFightFileKeys and FightFiles::Field, so the order of that table and of the switch must agree.
 * ReadFightDef refills the model from disk and drops the noted section values; WriteFightDef puts
 * the fields and those notes into one document and commits them together.
 */
#include "fight/fight_def.h"

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_paths.h"
#include "fight/fight_sections.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace kdr {

// Borrows the const overload so that the switch exists once; the cast back is allowed because this
// overload runs on a non-const object.
std::string& FightFiles::Field(std::size_t i) {
    return const_cast<std::string&>(static_cast<const FightFiles&>(*this).Field(i));
}

const std::string& FightFiles::Field(std::size_t i) const {
    switch (i) {
        case 0:
            return sff;
        case 1:
            return snd;
        case 2:
            return fightfxSff;
        case 3:
            return fightfxAir;
        case 4:
            return commonSnd;
        default:
            // Rows 5 to 13 come here: i = 7 gives fonts[2], the value of font3. From i = 14 on,
            // at() throws std::out_of_range.
            return fonts.at(i - kFirstFightFont);
    }
}

FightFilePick FightFilePickFor(const AppState& state, std::size_t field) {
    const std::string data = state.MugenPath + "data\\";
    const std::string key = kFightFileKeys.at(field).key;
    if (field >= kFirstFightFont)
        return {"Font (.fnt)", "*.fnt|*.fnt", state.MugenPath + "font\\", state.MugenPath};
    if (key == "fightfx.air")
        return {"Air (.air)", "*.air|*.air", data, data};
    if (key == "snd" || key == "common.snd")
        return {"Sound (.snd)", "*.snd|*.snd", data, data};
    return {"Sprites (.sff)", "*.sff|*.sff", data, data};
}

void ReadFightFiles(const IniDocument& doc, FightFiles& files) {
    for (std::size_t i = 0; i < FightFiles::kCount; ++i)
        files.Field(i) = DefValue(doc.ReadText("Files", kFightFileKeys[i].key, {}));
}

void WriteFightFiles(IniDocument& doc, const FightFiles& files) {
    for (std::size_t i = 0; i < FightFiles::kCount; ++i) {
        const std::string& value = files.Field(i);
        if (i >= kFirstFightFont && value.empty())
            continue;
        // A line that reads as the field stays as it is; a key the file lacks reads as empty.
        const std::optional<std::string> line = doc.Find("Files", kFightFileKeys[i].key);
        if (DefValue(line.value_or("")) == value)
            continue;
        doc.WriteValue("Files", kFightFileKeys[i].key, value);
    }
}

void ReadFightDef(const AppState& state, FightFiles& files) {
    std::string bytes = fs::TryReadFile(FightFilePath(state)).value_or(std::string());
    // Has to come before the next line, which moves the bytes away into the parser.
    files.codePage = DetectCodePage(bytes);
    ReadFightFiles(IniDocument::ParseText(std::move(bytes)), files);
    // The file holds what was noted before: nothing waits for a save.
    files.sectionValues.clear();
}

void WriteFightDef(const AppState& state, const FightFiles& files) {
    // Without a name the path is the data folder itself, which no write can replace.
    if (DefValue(state.FightFile).empty())
        return;
    const std::string path = FightFilePath(state);
    try {
        // Both writers change the same document, so one commit covers the fields and the section
        // values.
        EngineFileWriter file(state, path);
        WriteFightFiles(file.Document(), files);
        WriteSectionValues(file.Document(), files);
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, path, e);
    }
}

}  // namespace kdr
