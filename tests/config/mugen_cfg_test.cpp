#include "config/mugen_cfg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "deffile/ini_document.h"
#include "platform/error.h"
#include "platform/shown_path.h"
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
        return std::to_string(config.cdaDevice.row) + " " + config.cdaDevice.text;
    if (row.text != nullptr)
        return config.*row.text;
    if (row.flag != nullptr)
        return config.*row.flag ? "on" : "off";
    return std::to_string(config.*row.number);
}

// Sets a state from the text StateOf gives for it.
void SetStateOf(EngineConfig& config, const std::string& control, const std::string& state) {
    const ConfigKey& row = ConfigKeys()[FindConfigKey(control).value()];
    if (row.kind == KeyKind::CdaDevice) {
        const std::size_t blank = state.find(' ');
        config.cdaDevice = {std::stoi(state.substr(0, blank)), state.substr(blank + 1)};
    } else if (row.text != nullptr) {
        config.*row.text = state;
    } else if (row.flag != nullptr) {
        config.*row.flag = state == "on";
    } else {
        config.*row.number = std::stoi(state);
    }
}

struct ReadCase {
    std::string section;
    std::string key;
    std::optional<std::string> value;  // nothing: the key is missing
    std::string control;
    std::string state;
};

// One key at a time changed in an otherwise valid file: the state it reads as. A save right
// after the read leaves every byte as it was, whatever the kind, clamping and coded lists
// included.
TEST(MugenCfg, ReadsEveryKindOfKey_AndASaveWithoutEditsChangesNothing) {
    const std::vector<ReadCase> cases = {
        {"Options", "Difficulty", "0", "tbOptionsDifficulty", "1"},
        {"Options", "Difficulty", "12", "tbOptionsDifficulty", "8"},
        {"Options", "Difficulty", "+5", "tbOptionsDifficulty", "5"},
        {"Options", "GameSpeed", "12", "tbOptionsSpeed", "9"},
        {"Options", "GameSpeed", "-12", "tbOptionsSpeed", "-9"},
        {"Options", "Time", "-1", "tbOptionsTime", "100"},
        {"Options", "Time", "150", "tbOptionsTime", "100"},
        {"Options", "Time", "99", "tbOptionsTime", "99"},
        {"Options", "Time", "-5", "tbOptionsTime", "0"},
        {"Sound", "CDAVolume", "-3", "tbSoundCdaVol", "-1"},
        {"Sound", "MasterWavVolume", "300", "tbSoundMasterVol", "255"},
        {"Sound", "MP3Volume", "-1", "tbSoundMp3Vol", "0"},
        // Texts are the value: without comment, blanks and double quotes.
        {"Options", "Life", "\"120\" ; start", "edOptionsLife", "120"},
        {"Debug", "StartStage", "\"stages/my stage.def\"", "edDebugStage", "stages/my stage.def"},
        // Index rows: a number outside the rows selects none.
        {"Options", "Team.LoseOnKO", "1", "cbOptionsLoseko", "1"},
        {"Options", "Team.LoseOnKO", "2", "cbOptionsLoseko", "-1"},
        {"Config", "DrawShadows", "-1", "cbConfigDrawshad", "-1"},
        {"Video", "DoubleRes", "3", "cbVideoDouble", "3"},
        {"Video", "DoubleRes", "4", "cbVideoDouble", "-1"},
        // Depth: the exact text of a row, else the selection stays (none at first).
        {"Video", "Depth", "32", "cbVideoDepth", "3"},
        {"Video", "Depth", "016", "cbVideoDepth", "-1"},
        // Coded lists: words in lower case; no match keeps the selection.
        {"Video", "Vesamode", "LINEAR", "cbVideoVesa", "1"},
        {"Video", "Vesamode", "banked", "cbVideoVesa", "2"},
        {"Video", "Vesamode", "2", "cbVideoVesa", "-1"},
        {"Sound", "WavDevice", "sb16", "cbSoundWavDevice", "7"},
        {"Sound", "WavDevice", "AudioDrive", "cbSoundWavDevice", "9"},
        {"Sound", "WavDevice", "sb 16", "cbSoundWavDevice", "-1"},
        {"Sound", "MidiDevice", "2xopl2", "cbSoundMidiDevice", "4"},
        {"Sound", "MidiDevice", "awe32", "cbSoundMidiDevice", "10"},
        {"Input", "P1.Joystick.type", "23", "cbInputP1Joy", "8"},
        {"Input", "P2.Joystick.type", "20", "cbInputP2Joy", "5"},
        {"Input", "P2.Joystick.type", "5", "cbInputP2Joy", "-1"},
        // The two lists of 1 to 16.
        {"Sound", "WavChannels", "1", "cbSoundWavChan", "0"},
        {"Sound", "WavChannels", "17", "cbSoundWavChan", "-1"},
        {"Sound", "ModVoices", "8", "cbSoundModVoic", "7"},
        {"Sound", "ModVoices", "0", "cbSoundModVoic", "-1"},
        // Flags: on unless "0", or on only if "1".
        {"Sound", "PlayMIDI", "0", "ckSoundPlayMidi", "off"},
        {"Sound", "PlayMIDI", "2", "ckSoundPlayMidi", "on"},
        {"Sound", "PlayCDA", "no", "ckSoundPlayCda", "on"},
        {"Input", "P1.UseKeyboard", "2", "ckInputP1Key", "off"},
        {"Input", "P2.UseKeyboard", "01", "ckInputP2Key", "off"},
        {"Sound", "CDADevice", "", "cbSoundCdaDevice", "0 default CD-ROM drive"},
        {"Sound", "CDADevice", "D:", "cbSoundCdaDevice", "-1 D:"},
        {"Options", "motif", "\"data/night fall/system.def\" ; pack", "edMotif",
         "data/night fall/system.def"},
        // A key the file lacks takes the state the window has before any read: a file of a
        // later release that has no such key opens.
        {"Options", "WavVolume", std::nullopt, "tbOptionsWavVol", "30"},
        {"Options", "Difficulty", std::nullopt, "tbOptionsDifficulty", "1"},
        {"Options", "Time", std::nullopt, "tbOptionsTime", "0"},
        {"Options", "Life", std::nullopt, "edOptionsLife", "0"},
        {"Video", "Width", std::nullopt, "edVideoWidth", ""},
        {"Sound", "WavChannels", std::nullopt, "cbSoundWavChan", "-1"},
        {"Sound", "PlayMIDI", std::nullopt, "ckSoundPlayMidi", "off"},
        {"Sound", "CDADevice", std::nullopt, "cbSoundCdaDevice", "-1 "},
        {"Options", "motif", std::nullopt, "edMotif", "system.def"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key + " = [" + c.value.value_or("(missing)") + "]");
        const std::string text = CfgText(c.section, c.key, c.value);
        IniDocument doc = IniDocument::Parse(text);
        EngineConfig config;
        std::string motif;
        ASSERT_NO_THROW(ReadEngineConfig(doc, config, motif));
        EXPECT_EQ(StateOf(config, c.control), c.state);
        WriteEngineConfig(config, doc);
        EXPECT_EQ(doc.Serialize(), text);
        EXPECT_TRUE(doc.IsAsParsed(doc.Serialize()));
    }
}

// The rule of a save: a line is rewritten only when reading it would not give the state; a
// changed value keeps the line's comment (and the quotes of a quoted text); a key the file
// lacks is added only once its state is not the one a missing key reads as. Each case is the
// key's line as in the file, the state set, and the line the save leaves (nothing: no line).
struct WriteCase {
    std::string section;
    std::string key;
    std::optional<std::string> line;
    std::string control;
    std::string state;
    std::optional<std::string> expected;
};

TEST(MugenCfg, Write_RewritesOnlyTheLinesThatNoLongerReadAsTheirState) {
    const std::vector<WriteCase> cases = {
        {"Options", "Difficulty", "Difficulty = 4   ; hard", "tbOptionsDifficulty", "4",
         "Difficulty = 4   ; hard"},
        {"Options", "Difficulty", "Difficulty = 4   ; hard", "tbOptionsDifficulty", "6",
         "Difficulty=6; hard"},
        {"Options", "Difficulty", "difficulty=+4", "tbOptionsDifficulty", "4", "difficulty=+4"},
        {"Options", "Difficulty", "Difficulty = 0", "tbOptionsDifficulty", "1", "Difficulty = 0"},
        {"Options", "Difficulty", "Difficulty = 0", "tbOptionsDifficulty", "2", "Difficulty=2"},
        {"Options", "Time", "Time = 150", "tbOptionsTime", "100", "Time = 150"},
        {"Options", "Time", "Time = 99", "tbOptionsTime", "100", "Time=-1"},
        {"Options", "WavVolume", "WavVolume = 30 ; a ; b  ", "tbOptionsWavVol", "0",
         "WavVolume=0; a ; b"},
        {"Options", "Life", "Life = \"100\"  ;start", "edOptionsLife", "100",
         "Life = \"100\"  ;start"},
        {"Options", "Life", "Life = \"100\"  ;start", "edOptionsLife", "120", "Life=\"120\";start"},
        {"Options", "Life", "Life = 100", "edOptionsLife", "120", "Life=120"},
        {"Options", "motif", "motif = \"data/my pack/system.def\" ;pack", "edMotif",
         "data/kfm/system.def", "motif=\"data/kfm/system.def\";pack"},
        {"Options", "motif", std::nullopt, "edMotif", "system.def", std::nullopt},
        {"Options", "motif", std::nullopt, "edMotif", "data/system.def", "motif=data/system.def"},
        {"Video", "Depth", "Depth = 15", "cbVideoDepth", "-1", "Depth = 15"},
        {"Video", "Depth", "Depth = 15", "cbVideoDepth", "1", "Depth=16"},
        {"Video", "Vesamode", "Vesamode = LINEAR", "cbVideoVesa", "1", "Vesamode = LINEAR"},
        {"Video", "Vesamode", "Vesamode = LINEAR", "cbVideoVesa", "2", "Vesamode=Banked"},
        {"Video", "Vesamode", "Vesamode = 2", "cbVideoVesa", "-1", "Vesamode = 2"},
        {"Video", "VRetrace", std::nullopt, "cbVideoVretrace", "-1", std::nullopt},
        {"Video", "VRetrace", std::nullopt, "cbVideoVretrace", "1", "VRetrace=1"},
        {"Sound", "WavDevice", "WavDevice = auto", "cbSoundWavDevice", "7", "WavDevice=SB16"},
        {"Sound", "MidiDevice", "MidiDevice = Auto", "cbSoundMidiDevice", "4", "MidiDevice=2XOPL2"},
        {"Sound", "WavChannels", "WavChannels = 17", "cbSoundWavChan", "-1", "WavChannels = 17"},
        {"Sound", "WavChannels", "WavChannels = 8", "cbSoundWavChan", "-1", "WavChannels=0"},
        {"Sound", "ModVoices", "ModVoices = 8", "cbSoundModVoic", "-1", "ModVoices="},
        {"Config", "DrawShadows", "DrawShadows = 1", "cbConfigDrawshad", "-1", "DrawShadows=-1"},
        {"Sound", "PlayMIDI", "PlayMIDI = 2", "ckSoundPlayMidi", "on", "PlayMIDI = 2"},
        {"Sound", "PlayMIDI", "PlayMIDI = 2", "ckSoundPlayMidi", "off", "PlayMIDI=0"},
        {"Input", "P1.UseKeyboard", "P1.UseKeyboard = 2", "ckInputP1Key", "off",
         "P1.UseKeyboard = 2"},
        {"Input", "P1.UseKeyboard", "P1.UseKeyboard = 2", "ckInputP1Key", "on", "P1.UseKeyboard=1"},
        {"Sound", "CDADevice", "CDADevice = ;drive", "cbSoundCdaDevice", "0 default CD-ROM drive",
         "CDADevice = ;drive"},
        {"Sound", "CDADevice", "CDADevice = ;drive", "cbSoundCdaDevice",
         "-1 D:", "CDADevice=D:;drive"},
        {"Sound", "CDADevice", std::nullopt, "cbSoundCdaDevice", "0 default CD-ROM drive",
         "CDADevice="},
        {"Sound", "CDADevice", std::nullopt, "cbSoundCdaDevice", "-1 ", std::nullopt},
        {"Input", "ForceFeedback", std::nullopt, "cbInputFeedBack", "-1", std::nullopt},
        {"Input", "ForceFeedback", std::nullopt, "cbInputFeedBack", "0", "ForceFeedback=0"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.line.value_or("(no line)") + " set to " + c.state);
        // The file with the key's line in its place; a key added by the save goes to the end
        // of its section, so every case of a missing key is the last key of its section.
        const auto file = [&](const std::optional<std::string>& line) {
            if (!line)
                return CfgText(c.section, c.key, std::nullopt);
            const std::string marked = CfgText(c.section, c.key, "@");
            const std::string mark = c.key + " = @\r\n";
            const std::size_t at = marked.find(mark);
            return marked.substr(0, at) + *line + "\r\n" + marked.substr(at + mark.size());
        };
        IniDocument doc = IniDocument::Parse(file(c.line));
        EngineConfig config;
        std::string motif;
        ReadEngineConfig(doc, config, motif);
        SetStateOf(config, c.control, c.state);
        WriteEngineConfig(config, doc);
        EXPECT_EQ(doc.Serialize(), file(c.expected));
    }
}

// Files written in Japanese or Chinese put a comment straight after a number, behind a
// full-width semicolon (Shift-JIS 81 47) the reader does not know: the engine reads the leading
// number and ignores the rest; a value with no leading number gives the key's default. Either
// way the line stays byte for byte until the user changes its control.
TEST(MugenCfg, Read_NumbersAsTheEngineReadsThem) {
    const EngineConfig initial;
    const struct {
        const char* section;
        const char* key;
        std::string value;
        const char* control;
        int state;            // the track bar's position or the list's row
        const char* changed;  // the line once the control is moved to its other end
    } cases[] = {
        {"Sound", "Sound",
         "1\x81G\x81i\x83T\x83"
         "E\x83\x93\x83h\x81j",
         "cbSound", 1,
         "Sound=0\x81G\x81i\x83T\x83"
         "E\x83\x93\x83h\x81j"},
        {"Options", "WavVolume", "70\xA3\xBB\xD2\xF4\xC1\xBF", "tbOptionsWavVol", 70,
         "WavVolume=0\xA3\xBB\xD2\xF4\xC1\xBF"},
        {"Options", "Difficulty", "12 (hard)", "tbOptionsDifficulty", 8, "Difficulty=1 (hard)"},
        {"Options", "Time", "-1x", "tbOptionsTime", 100, "Time=0x"},
        {"Options", "GameSpeed", "loud ; speed", "tbOptionsSpeed", initial.optionsGameSpeed,
         "GameSpeed=-9; speed"},
        {"Options", "MidiVolume", "", "tbOptionsMidiVol", initial.optionsMidiVolume,
         "MidiVolume=0"},
        {"Sound", "WavChannels", "8\x81G", "cbSoundWavChan", 7, "WavChannels=1\x81G"},
        // Only blanks left behind the number where quotes stood: nothing is kept of them.
        {"Options", "Difficulty", "4   \"\"  ; level", "tbOptionsDifficulty", 4,
         "Difficulty=1; level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = CfgText(c.section, c.key, c.value);
        IniDocument doc = IniDocument::Parse(text);
        EngineConfig config;
        std::string motif;
        ReadEngineConfig(doc, config, motif);
        const ConfigKey& row = ConfigKeys()[*FindConfigKey(c.control)];
        EXPECT_EQ(config.*row.number, c.state);
        // Every key after it was read too.
        EXPECT_EQ(config.inputs[0].name, "UP");
        WriteEngineConfig(config, doc);
        EXPECT_EQ(doc.Serialize(), text);
        config.*row.number = c.state == row.min ? row.max : row.min;
        WriteEngineConfig(config, doc);
        // What followed a leading number stays behind the new one; a value without one goes.
        const std::string changed = doc.Serialize();
        const std::string line = std::string("\r\n") + c.changed + "\r\n";
        EXPECT_NE(changed.find(line), std::string::npos) << line << "\n" << changed;
        // Read again, the line reads as the state it was written for: a second save keeps it.
        IniDocument again = IniDocument::Parse(changed);
        WriteEngineConfig(config, again);
        EXPECT_EQ(again.Serialize(), changed);
    }
}

// The check warns of each such value with its line; a plain number or a flag's word does not.
TEST(MugenCfg, LooseNumbers_ListsTheValuesTheEngineReadsOnlyInPart) {
    const std::string text =
        "[Options]\nDifficulty = 4\nWavVolume = 70\xA3\xBB"
        "\n[Sound]\nSound = ;\nPlayMIDI = yes\n"
        "PlayMP3 = 0 ;off\n[Video Win]\nStretch = 1x\n";
    const std::vector<LooseNumber> loose = LooseNumbers(IniDocument::Parse(text));
    ASSERT_EQ(loose.size(), 3u);
    EXPECT_EQ(loose[0].key, "WavVolume");
    EXPECT_EQ(loose[0].number, 70);
    EXPECT_EQ(loose[1].section, "Video Win");
    EXPECT_EQ(loose[1].value, "1x");
    EXPECT_EQ(loose[2].key, "Sound");
    EXPECT_EQ(loose[2].number, std::nullopt);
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

// The sample engine's file read and saved without edits stays byte for byte and is not
// written at all; a save of one change rewrites that one line.
TEST(MugenCfg, RoundTripOfTheSample_ChangesNothingAndOneEditOneLine) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    const std::string original = dir.Read("data/mugen.cfg");
    const auto stamp = std::filesystem::last_write_time(dir.Path("data/mugen.cfg"));
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    std::filesystem::last_write_time(dir.Path("data/mugen.cfg"), stamp - std::chrono::hours(1));
    const auto older = std::filesystem::last_write_time(dir.Path("data/mugen.cfg"));
    WriteMugenCfg(ws.state, ws.config);
    EXPECT_EQ(dir.Read("data/mugen.cfg"), original);
    EXPECT_EQ(std::filesystem::last_write_time(dir.Path("data/mugen.cfg")), older);

    ws.config.difficulty = 6;
    WriteMugenCfg(ws.state, ws.config);
    std::string expected = original;
    const std::string line = "Difficulty = 4            ;1 (easiest) to 8 (hardest)";
    ASSERT_NE(expected.find(line), std::string::npos);
    expected.replace(expected.find(line), line.size(), "Difficulty=6;1 (easiest) to 8 (hardest)");
    EXPECT_EQ(dir.Read("data/mugen.cfg"), expected);
}

// WinMUGEN keeps the video and sound keys in [Video Win] and [Sound Win]; a file with the plain
// section as well is read from the plain one, as the later releases read it.
TEST(MugenCfg, WinSections_ReadAndWrittenWhereTheFileHasNoPlainSection) {
    const struct {
        std::string file;
        std::string width;  // as read
        int wavVolume;
        std::string written;  // the file once the width is 800 and the wav volume 99
    } cases[] = {
        {"[Video Win]\nWidth = 640 ;w\n[Sound Win]\nWavVolume = 128\n", "640", 128,
         "[Video Win]\nWidth=800;w\n[Sound Win]\nWavVolume=99\n"},
        {"[Video Win]\nWidth = 640\n[Video]\nWidth = 320\n[Sound]\nWavVolume = 50\n"
         "[Sound Win]\nWavVolume = 128\n",
         "320", 50,
         "[Video Win]\nWidth = 640\n[Video]\nWidth=800\n[Sound]\nWavVolume=99\n"
         "[Sound Win]\nWavVolume = 128\n"},
        {"[Video Win]\nWidth = 640\n", "640", EngineConfig().soundWavVolume,
         "[Video Win]\nWidth=800\n[Sound]\nWavVolume=99\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EngineConfig config;
        std::string motif;
        IniDocument doc = IniDocument::Parse(c.file);
        ReadEngineConfig(doc, config, motif);
        EXPECT_EQ(config.width, c.width);
        EXPECT_EQ(config.soundWavVolume, c.wavVolume);
        WriteEngineConfig(config, doc);
        EXPECT_EQ(doc.Serialize(), c.file);
        config.width = "800";
        config.soundWavVolume = 99;
        WriteEngineConfig(config, doc);
        EXPECT_EQ(doc.Serialize(), c.written);
    }
    EngineConfig config;
    config.soundWavVolume = 3;
    std::string motif;
    ReadEngineConfig(IniDocument::Parse("[Sound Win]\nWavVolume = loud\n"), config, motif);
    EXPECT_EQ(config.soundWavVolume, EngineConfig().soundWavVolume);
}

TEST(MugenCfg, Write_P2JoystickTypeAndMissingSections) {
    EngineConfig config;
    std::string motif;
    ReadEngineConfig(IniDocument::Parse(CfgText()), config, motif);
    config.p2JoystickType = 2;
    config.p1UseKeyboard = false;

    // A file that spells the key otherwise keeps its line and spelling, and its comment.
    IniDocument spelled = IniDocument::Parse(test::Crlf("[INPUT]\nP2.JOYSTICK.TYPE = 0 ; pad\n"));
    WriteEngineConfig(config, spelled);
    EXPECT_NE(spelled.Serialize().find("[INPUT]\r\nP2.JOYSTICK.TYPE=4; pad\r\n"), std::string::npos)
        << spelled.Serialize();

    // An empty file gains the keys whose state is not the one a missing key reads as, in table
    // order, P2's type with a small "p".
    IniDocument empty = IniDocument::Parse("");
    WriteEngineConfig(config, empty);
    const std::string out = empty.Serialize();
    EXPECT_NE(out.find("[Input]\r\nP2.UseKeyboard=1\r\nP1.Joystick.type=0\r\n"
                       "p2.Joystick.type=4\r\nForceFeedback=0\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("P1.UseKeyboard"), std::string::npos);
    EXPECT_EQ(out.find("GameType"), std::string::npos);
    EXPECT_EQ(out.find(" Keys]"), std::string::npos);
    EXPECT_EQ(out.find(" Joystick]"), std::string::npos);
    EXPECT_NE(out.find("[Options]\r\nDifficulty=4\r\n"), std::string::npos) << out;
}

// A missing file reads as one without keys: every state as before any read, and the reading
// goes on to the motif; a save of it creates nothing.
TEST(MugenCfg, MissingFile_ReadsTheInitialStatesAndASaveWritesNothing) {
    test::TempFolder dir;
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.config.difficulty = 5;
    ReadMugenCfg(ws.state, ws.config);
    EngineConfig initial;
    initial.raw = ws.config.raw;
    initial.inputs = ws.config.inputs;
    initial.motif = "system.def";
    EXPECT_TRUE(ws.config == initial) << "states differ from the initial ones";
    EXPECT_EQ(ws.state.MotifPath, "system.def");
    WriteMugenCfg(ws.state, ws.config);
    EXPECT_FALSE(dir.Exists("data/mugen.cfg"));
}

TEST(MugenCfg, WriteMugenCfg_ReadOnlyFile_FailsNamingTheFileAndKeepsIt) {
    test::TempFolder dir;
    dir.Write("data/mugen.cfg", CfgText(), false);
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    std::filesystem::permissions(dir.Path("data/mugen.cfg"), std::filesystem::perms::owner_read);
    // Nothing changed: nothing is written, so nothing fails.
    EXPECT_EQ(test::ErrorOf([&] { WriteMugenCfg(ws.state, ws.config); }), "<no error>");
    ws.config.difficulty = 8;
    EXPECT_EQ(test::ErrorOf([&] { WriteMugenCfg(ws.state, ws.config); }),
              ShownPath("data/mugen.cfg") + ": Unable to write to " +
                  ShownPath(dir.Path() + "data/mugen.cfg") + ": Permission denied");
    EXPECT_EQ(dir.Read("data/mugen.cfg"), CfgText());
}

}  // namespace
}  // namespace kdr
