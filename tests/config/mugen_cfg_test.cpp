#include "config/mugen_cfg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "deffile/ini_document.h"
#include "platform/error.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

// A mugen.cfg where every key the tool reads has a value that reads without error.
std::vector<Entry> ValidEntries() {
    return {
        {"Options", "Difficulty", "4"},
        {"Options", "Life", "100"},
        {"Options", "Time", "99"},
        {"Options", "GameSpeed", "0"},
        {"Options", "WavVolume", "80"},
        {"Options", "MidiVolume", "60"},
        {"Options", "Team.1VS2Life", "150"},
        {"Options", "Team.LoseOnKO", "0"},
        {"Options", "motif", "data/system.def"},
        {"Rules", "GameType", "VS"},
        {"Rules", "Default.Attack.LifeToPowerMul", ".7"},
        {"Rules", "Default.GetHit.LifeToPowerMul", ".6"},
        {"Rules", "Super.TargetDefenceMul", "1.5"},
        {"Config", "GameSpeed", "60"},
        {"Config", "DrawShadows", "1"},
        {"Config", "HelperFrameEffects", "1"},
        {"Config", "FirstRun", "0"},
        {"Debug", "Debug", "0"},
        {"Debug", "AllowDebugMode", "1"},
        {"Debug", "AllowDebugKeys", "1"},
        {"Debug", "Speedup", "0"},
        {"Debug", "StartStage", "stages/harbor.def"},
        {"Video", "Width", "640"},
        {"Video", "Height", "480"},
        {"Video", "Depth", "16"},
        {"Video", "Stretch", "0"},
        {"Video", "DoubleRes", "0"},
        {"Video", "Vesamode", "Linear"},
        {"Video", "VRetrace", "1"},
        {"Sound", "Sound", "1"},
        {"Sound", "StereoEffects", "1"},
        {"Sound", "PanningWidth", "240"},
        {"Sound", "ReverseStereo", "0"},
        {"Sound", "WavDevice", "AUTO"},
        {"Sound", "WavChannels", "12"},
        {"Sound", "ModVoices", "16"},
        {"Sound", "MidiDevice", "AUTO"},
        {"Sound", "MasterWavVolume", "255"},
        {"Sound", "WavVolume", "128"},
        {"Sound", "MidiVolume", "128"},
        {"Sound", "MP3Volume", "128"},
        {"Sound", "ModVolume", "128"},
        {"Sound", "CDAVolume", "-1"},
        {"Sound", "PlayMIDI", "1"},
        {"Sound", "PlayMP3", "1"},
        {"Sound", "PlayMOD", "1"},
        {"Sound", "PlayCDA", "0"},
        {"Sound", "CDADevice", ""},
        {"Misc", "PlayerCache", "2"},
        {"Misc", "BufferedRead", "1"},
        {"Misc", "UnloadSystem", "1"},
        {"Misc", "Expires", "0"},
        {"Arcade", "AI.RandomColor", "1"},
        {"Arcade", "AI.Cheat", "1"},
        {"Input", "P1.UseKeyboard", "1"},
        {"Input", "P2.UseKeyboard", "1"},
        {"Input", "P1.Joystick.type", "0"},
        {"Input", "P2.Joystick.type", "0"},
        {"Input", "ForceFeedback", "0"},
        {"P1 Keys", "Jump", "200"},
        {"P2 Keys", "Start", "156"},
        {"P1 Joystick", "A", "5"},
        {"P2 Joystick", "Start", "44"},
    };
}

// The entries as a file, one "key = value" line each, sections in order. `missing` leaves the
// key out; `value` replaces its value.
std::string CfgText(const std::string& section = "", const std::string& key = "",
                    const std::optional<std::string>& value = std::nullopt) {
    std::string text;
    std::string current;
    for (const Entry& e : ValidEntries()) {
        if (e.section != current) {
            text += "[" + e.section + "]\r\n";
            current = e.section;
        }
        const bool chosen = e.section == section && e.key == key;
        if (chosen && !value)
            continue;
        text += e.key + " = " + (chosen ? *value : e.value) + "\r\n";
    }
    return text;
}

// A state as a text, whatever its kind, through the key table.
std::string StateOf(const EngineConfig& config, const std::string& control) {
    const ConfigKey& row = ConfigKeys()[FindConfigKey(control).value()];
    if (row.kind == KeyKind::CdaDevice)
        return std::to_string(config.cbSoundCdaDevice.row) + " " + config.cbSoundCdaDevice.text;
    if (row.text != nullptr)
        return config.*row.text;
    if (row.flag != nullptr)
        return config.*row.flag ? "on" : "off";
    return std::to_string(config.*row.number);
}

struct RuleCase {
    std::string section;
    std::string key;
    std::optional<std::string> value;  // nothing: the key is missing
    std::string control;
    std::string state;
    // What the save leaves as the key's raw text; nothing: the key is absent after the save.
    std::optional<std::string> written;
};

// One key at a time changed in an otherwise valid file: the state it reads as, and what a
// save writes back for it.
TEST(MugenCfg, ReadsAndWritesEveryKindOfKey) {
    const std::vector<RuleCase> cases = {
        {"Options", "Difficulty", "0", "tbOptionsDifficulty", "1", "1"},
        {"Options", "Difficulty", "12", "tbOptionsDifficulty", "8", "8"},
        {"Options", "Difficulty", "+5", "tbOptionsDifficulty", "5", "5"},
        {"Options", "GameSpeed", "12", "tbOptionsSpeed", "9", "9"},
        {"Options", "GameSpeed", "-12", "tbOptionsSpeed", "-9", "-9"},
        {"Options", "Time", "-1", "tbOptionsTime", "100", "-1"},
        {"Options", "Time", "150", "tbOptionsTime", "100", "-1"},
        {"Options", "Time", "100", "tbOptionsTime", "100", "-1"},
        {"Options", "Time", "99", "tbOptionsTime", "99", "99"},
        {"Options", "Time", "-5", "tbOptionsTime", "0", "0"},
        {"Sound", "CDAVolume", "-3", "tbSoundCdaVol", "-1", "-1"},
        {"Sound", "MasterWavVolume", "300", "tbSoundMasterVol", "255", "255"},
        {"Sound", "MP3Volume", "-1", "tbSoundMp3Vol", "0", "0"},
        // Texts are the value: without comment, blanks and double quotes.
        {"Options", "Life", "\"120\" ; start", "edOptionsLife", "120", "120; start"},
        {"Debug", "StartStage", "\"stages/my stage.def\"", "edDebugStage", "stages/my stage.def",
         "stages/my stage.def"},
        {"Video", "Width", std::nullopt, "edVideoWidth", "", ""},
        // Index rows: a number outside the rows selects none, written as "-1".
        {"Options", "Team.LoseOnKO", "1", "cbOptionsLoseko", "1", "1"},
        {"Options", "Team.LoseOnKO", "2", "cbOptionsLoseko", "-1", "-1"},
        {"Config", "DrawShadows", "2", "cbConfigDrawshad", "-1", "-1"},
        {"Config", "DrawShadows", "-1", "cbConfigDrawshad", "-1", "-1"},
        {"Video", "DoubleRes", "3", "cbVideoDouble", "3", "3"},
        {"Video", "DoubleRes", "4", "cbVideoDouble", "-1", "-1"},
        // Depth: the exact text of a row, else the selection stays (none at first).
        {"Video", "Depth", "32", "cbVideoDepth", "3", "32"},
        {"Video", "Depth", "15", "cbVideoDepth", "-1", ""},
        {"Video", "Depth", "016", "cbVideoDepth", "-1", ""},
        // Coded lists: words in lower case; no match keeps the selection, and a list without
        // a selection is not written, so the file keeps its value.
        {"Video", "Vesamode", "LINEAR", "cbVideoVesa", "1", "Linear"},
        {"Video", "Vesamode", "banked", "cbVideoVesa", "2", "Banked"},
        {"Video", "Vesamode", "3", "cbVideoVesa", "3", "3"},
        {"Video", "Vesamode", "2", "cbVideoVesa", "-1", "2"},
        {"Sound", "WavDevice", "sb16", "cbSoundWavDevice", "7", "SB16"},
        {"Sound", "WavDevice", "AudioDrive", "cbSoundWavDevice", "9", "AUDIODRIVE"},
        {"Sound", "WavDevice", "sb 16", "cbSoundWavDevice", "-1", "sb 16"},
        {"Sound", "WavDevice", std::nullopt, "cbSoundWavDevice", "-1", std::nullopt},
        {"Sound", "MidiDevice", "2xopl2", "cbSoundMidiDevice", "4", "2XOPL2"},
        {"Sound", "MidiDevice", "SB", "cbSoundMidiDevice", "6", "SB"},
        {"Sound", "MidiDevice", "awe32", "cbSoundMidiDevice", "10", "AWE32"},
        {"Input", "P1.Joystick.type", "23", "cbInputP1Joy", "8", "23"},
        {"Input", "P1.Joystick.type", "5", "cbInputP1Joy", "-1", "5"},
        {"Input", "P2.Joystick.type", "20", "cbInputP2Joy", "5", "20"},
        // The two lists of 1 to 16 write a missing row differently.
        {"Sound", "WavChannels", "1", "cbSoundWavChan", "0", "1"},
        {"Sound", "WavChannels", "16", "cbSoundWavChan", "15", "16"},
        {"Sound", "WavChannels", "0", "cbSoundWavChan", "-1", "0"},
        {"Sound", "WavChannels", "17", "cbSoundWavChan", "-1", "0"},
        {"Sound", "ModVoices", "8", "cbSoundModVoic", "7", "8"},
        {"Sound", "ModVoices", "0", "cbSoundModVoic", "-1", ""},
        // Flags: on unless "0", or on only if "1".
        {"Sound", "PlayMIDI", std::nullopt, "ckSoundPlayMidi", "on", "1"},
        {"Sound", "PlayMIDI", "0", "ckSoundPlayMidi", "off", "0"},
        {"Sound", "PlayMIDI", "2", "ckSoundPlayMidi", "on", "1"},
        {"Sound", "PlayCDA", "no", "ckSoundPlayCda", "on", "1"},
        {"Input", "P1.UseKeyboard", "2", "ckInputP1Key", "off", "0"},
        {"Input", "P1.UseKeyboard", "1", "ckInputP1Key", "on", "1"},
        {"Input", "P2.UseKeyboard", std::nullopt, "ckInputP2Key", "off", "0"},
        {"Input", "P2.UseKeyboard", "01", "ckInputP2Key", "off", "0"},
        {"Sound", "CDADevice", "", "cbSoundCdaDevice", "0 default CD-ROM drive", ""},
        {"Sound", "CDADevice", std::nullopt, "cbSoundCdaDevice", "0 default CD-ROM drive", ""},
        {"Sound", "CDADevice", "D:", "cbSoundCdaDevice", "-1 D:", "D:"},
        {"Options", "motif", std::nullopt, "edMotif", "system.def", "system.def"},
        {"Options", "motif", "\"data/night fall/system.def\" ; pack", "edMotif",
         "data/night fall/system.def", "data/night fall/system.def; pack"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key + " = [" + c.value.value_or("(missing)") + "]");
        IniDocument doc = IniDocument::Parse(CfgText(c.section, c.key, c.value));
        EngineConfig config;
        std::string motif;
        ASSERT_NO_THROW(ReadEngineConfig(doc, config, motif));
        EXPECT_EQ(StateOf(config, c.control), c.state);
        WriteEngineConfig(config, motif, doc);
        const std::optional<std::string> written = doc.Find(c.section, c.key);
        EXPECT_EQ(written, c.written);
    }
}

TEST(MugenCfg, Write_PutsTheKeptCommentDirectlyBehindTheNewValue) {
    std::string text = CfgText("Options", "Difficulty", "4    ; level");
    text.replace(text.find("Time = 99"), 9, "Time = -1 ;");
    text.replace(text.find("WavVolume = 80"), 14, "WavVolume = 30 ; a ; b  ");
    IniDocument doc = IniDocument::Parse(text);
    EngineConfig config;
    std::string motif;
    ReadEngineConfig(doc, config, motif);
    config.tbOptionsDifficulty = 6;
    config.edOptionsLife = "120";
    config.tbOptionsWavVol = 0;
    WriteEngineConfig(config, motif, doc);
    const std::string out = doc.Serialize();
    EXPECT_NE(out.find("\r\nDifficulty=6; level\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nLife=120\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nTime=-1;\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nWavVolume=0; a ; b\r\n"), std::string::npos) << out;
}

// A value that is not a whole number stops the reading at its key: the keys before it are
// read, that key keeps its new raw text but its old state, the rest stays as it was.
TEST(MugenCfg, Read_NotAWholeNumber_StopsAtThatKey) {
    EngineConfig config;
    std::string motif;
    ReadEngineConfig(IniDocument::Parse(CfgText()), config, motif);
    const EngineConfig before = config;

    std::string text = CfgText("Options", "WavVolume", "loud ; volume");
    text.replace(text.find("Difficulty = 4"), 14, "Difficulty = 7");
    text.replace(text.find("Life = 100"), 10, "Life = 90");
    text.replace(text.find("MidiVolume = 60"), 15, "MidiVolume = 10");
    text.replace(text.find("motif = data/system.def"), 23, "motif = other.def");
    text.replace(text.find("Jump = 200"), 10, "Jump = 201");
    try {
        ReadEngineConfig(IniDocument::Parse(text), config, motif);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'loud' is not a valid integer value");
    }
    EXPECT_EQ(config.tbOptionsDifficulty, 7);
    EXPECT_EQ(config.edOptionsLife, "90");
    const std::size_t wav = *FindConfigKey("tbOptionsWavVol");
    EXPECT_EQ(config.raw[wav], "loud ; volume");
    EXPECT_EQ(config.tbOptionsWavVol, before.tbOptionsWavVol);
    EXPECT_EQ(config.tbOptionsMidiVol, 60);
    EXPECT_EQ(config.raw[wav + 1], before.raw[wav + 1]);
    EXPECT_EQ(motif, "data/system.def");
    EXPECT_EQ(config.inputs[0].raw, "200");
    EXPECT_EQ(config.inputs[0].name, "UP");
}

TEST(MugenCfg, Read_FillsTheInputNamesAndKeepsGameType) {
    EngineConfig config;
    EXPECT_EQ(config.inputs[0].name, "lbP1KeyJump");
    EXPECT_EQ(config.inputs[kInputCount - 1].name, "lbP2JoyStart");
    std::string motif;
    ReadEngineConfig(IniDocument::Parse(CfgText()), config, motif);
    EXPECT_EQ(config.inputs[0].name, "UP");                      // [P1 Keys] Jump = 200
    EXPECT_EQ(config.inputs[1].name, "(  )");                    // [P1 Keys] Crouch missing
    EXPECT_EQ(config.inputs[21].name, "PAD ENTER");              // [P2 Keys] Start = 156
    EXPECT_EQ(config.inputs[22].name, "(  )");                   // [P1 Joystick] Jump missing
    EXPECT_EQ(config.inputs[26].name, "Button 1");               // [P1 Joystick] A = 5
    EXPECT_EQ(config.inputs[kInputCount - 1].name, "Button 8");  // [P2 Joystick] Start = 44
    EXPECT_EQ(config.raw[*FindConfigKey("edDefAtk") - 1], "VS");
}

// The sample engine's file read and saved without edits: every key line the tool writes loses
// the blanks around "=" and before the comment; every other byte stays.
TEST(MugenCfg, RoundTripOfTheSample_ChangesOnlyTheWrittenKeyLines) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    const std::string original = dir.Read("data/mugen.cfg");
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws);
    WriteMugenCfg(ws);
    const std::string saved = dir.Read("data/mugen.cfg");

    std::string expected;
    bool keySection = false;
    std::size_t pos = 0;
    while (pos < original.size()) {
        const std::size_t end = original.find("\r\n", pos);
        std::string line = original.substr(pos, end - pos);
        pos = end + 2;
        if (line.starts_with("[")) {
            keySection = line.find("Keys]") == std::string::npos &&
                         line.find("Joystick]") == std::string::npos;
        } else if (keySection && line.find(" = ") != std::string::npos &&
                   !line.starts_with("GameType")) {
            std::string value = line.substr(line.find(" = ") + 3);
            const std::size_t semi = value.find(';');
            std::string comment = semi == std::string::npos ? "" : value.substr(semi);
            value = value.substr(0, semi);
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            line = line.substr(0, line.find(" = ")) + "=" + value + comment;
        }
        expected += line + "\r\n";
    }
    EXPECT_EQ(saved, expected);
    EXPECT_NE(saved.find("\r\nDifficulty=4;1 (easiest) to 8 (hardest)\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nCDADevice=;blank for the default drive\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nGameType = VS\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nJump = 200                ;up arrow\r\n"), std::string::npos);

    // Read again, the saved file gives the same states and saves to the same bytes.
    const EngineConfig first = ws.config;
    ReadMugenCfg(ws);
    EngineConfig again = ws.config;
    again.raw = first.raw;
    for (std::size_t i = 0; i < kInputCount; ++i)
        again.inputs[i].raw = first.inputs[i].raw;
    EXPECT_TRUE(again == first);
    WriteMugenCfg(ws);
    EXPECT_EQ(dir.Read("data/mugen.cfg"), saved);
}

TEST(MugenCfg, Write_P2JoystickTypeAndMissingSections) {
    EngineConfig config;
    std::string motif;
    ReadEngineConfig(IniDocument::Parse(CfgText()), config, motif);
    config.cbInputP2Joy = 2;
    config.ckInputP1Key = false;

    // A file that spells the key otherwise keeps its line and spelling; the comment is the one
    // kept at the reading.
    IniDocument spelled = IniDocument::Parse(test::Crlf("[INPUT]\nP2.JOYSTICK.TYPE = 0 ; pad\n"));
    WriteEngineConfig(config, motif, spelled);
    EXPECT_NE(spelled.Serialize().find("[INPUT]\r\nP2.JOYSTICK.TYPE=4\r\n"), std::string::npos)
        << spelled.Serialize();

    // An empty file gains every written key, in table order, P2's type with a small "p".
    IniDocument empty = IniDocument::Parse("");
    WriteEngineConfig(config, motif, empty);
    const std::string out = empty.Serialize();
    EXPECT_NE(out.find("[Input]\r\nP1.UseKeyboard=0\r\nP2.UseKeyboard=1\r\nP1.Joystick.type=0\r\n"
                       "p2.Joystick.type=4\r\nForceFeedback=0\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("GameType"), std::string::npos);
    EXPECT_EQ(out.find(" Keys]"), std::string::npos);
    EXPECT_EQ(out.find(" Joystick]"), std::string::npos);
    EXPECT_NE(out.find("[Options]\r\nDifficulty=4\r\n"), std::string::npos) << out;
}

TEST(MugenCfg, ReadMugenCfg_MakesTheBackupOnceWithTheOption) {
    test::TempFolder dir;
    dir.Write("data/mugen.cfg", CfgText(), false);
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.options.Backup = false;
    ReadMugenCfg(ws);
    EXPECT_EQ(ws.backups.mugen, dir.Path() + "data\\backup (mugen.cfg).txt");
    EXPECT_FALSE(dir.Exists("data/backup (mugen.cfg).txt"));

    ws.options.Backup = true;
    ReadMugenCfg(ws);
    EXPECT_EQ(dir.Read("data/backup (mugen.cfg).txt"), CfgText());
    dir.Write("data/mugen.cfg", CfgText("Options", "Difficulty", "2"), false);
    ReadMugenCfg(ws);
    EXPECT_EQ(ws.config.tbOptionsDifficulty, 2);
    EXPECT_EQ(dir.Read("data/backup (mugen.cfg).txt"), CfgText());
}

TEST(MugenCfg, ReloadAll_MissingFile_StopsAtDifficultyAndLeavesLoadingSet) {
    test::TempFolder dir;
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.MotifPath = "data/old.def";
    try {
        ReloadAll(ws);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
    EXPECT_TRUE(ws.state.Loading);
    EXPECT_EQ(ws.state.MotifPath, "data/old.def");
    EXPECT_EQ(ws.config.tbOptionsDifficulty, 1);
}

TEST(MugenCfg, WriteMugenCfg_ReadOnlyFile_FailsAndKeepsIt) {
    test::TempFolder dir;
    dir.Write("data/mugen.cfg", CfgText(), false);
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws);
    ws.config.tbOptionsDifficulty = 8;
    std::filesystem::permissions(dir.Path("data/mugen.cfg"), std::filesystem::perms::owner_read);
    try {
        WriteMugenCfg(ws);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.Path() + "data\\mugen.cfg");
    }
    EXPECT_EQ(dir.Read("data/mugen.cfg"), CfgText());
}

}  // namespace
}  // namespace kdr
