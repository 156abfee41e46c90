/*
 * Describes the engine's configuration as a table in which each row ties a section and key to a
 * window control, a value kind and, for most rows, a member of EngineConfig. Small builder
 * functions fill the rows, BuildKeys puts them in order, and ConfigKeys builds the table on first
 * use and then hands out the same one. A row's position is its identity: FindConfigKey returns it
 * and the EngineConfig constructor sizes `raw` by it. The input labels follow a similar fixed
 * order, sections outside and keys inside. The rest keeps width, height and preset row in step and
 * words the labels beside the sliders.
 */
#include "config/engine_config.h"

#include <string>

namespace kdr {

namespace {

using C = EngineConfig;

// The row number is the state, so the order matters: 0 is NO and 1 is YES. This and the code
// tables below are namespace-scope objects that BuildKeys copies from, so ConfigKeys must not be
// called first from a static initialiser in another source file, which could run before they are
// constructed.
const std::vector<std::string> kNoYes = {"NO", "YES"};

// Row and number differ by one: row 0 shows "1" and row 15 shows "16".
std::vector<std::string> Numbers1To16() {
    std::vector<std::string> rows;
    for (int n = 1; n <= 16; ++n)
        rows.push_back(std::to_string(n));
    return rows;
}

// Keeps the order of `codes`, so one row number picks the same entry in the displayed list and in
// the code table.
std::vector<std::string> Shown(const std::vector<CodedRow>& codes) {
    std::vector<std::string> rows;
    for (const CodedRow& row : codes)
        rows.emplace_back(row.shown);
    return rows;
}

// The first column is the text in the list; the other two hold the code in two spellings that
// differ at most in letter case. A new entry needs all three, and its place decides its row
// number.
const std::vector<CodedRow> kVesa = {
    {"Vesa 1", "1", "1"},
    {"Vesa 2 - Linear", "linear", "Linear"},
    {"Vesa 2 - Banked", "banked", "Banked"},
    {"Vesa 3", "3", "3"},
};

const std::vector<CodedRow> kWavDevices = {
    {"No wave device", "none", "NONE"},          {"Autodetect", "auto", "AUTO"},
    {"SoundBlaster (auto)", "sb", "SB"},         {"SoundBlaster 1.0", "sb10", "SB10"},
    {"SoundBlaster 1.5", "sb15", "SB15"},        {"SoundBlaster 2.0", "sb20", "SB20"},
    {"SoundBlaster Pro", "sbpro", "SBPRO"},      {"SoundBlaster 16", "sb16", "SB16"},
    {"GUS - (not yet supported)", "gus", "GUS"}, {"ESS Audiodrive", "audiodrive", "AUDIODRIVE"},
};

const std::vector<CodedRow> kMidiDevices = {
    {"No midi device", "none", "NONE"},
    {"Autodetect", "auto", "AUTO"},
    {"ADLIB", "adlib", "ADLIB"},
    {"OPL2", "opl2", "OPL2"},
    {"dual OPL2", "2xopl2", "2XOPL2"},
    {"OPL3", "opl3", "OPL3"},
    {"SB MIDI", "sb", "SB"},
    {"MPU-401", "mpu", "MPU"},
    {"GUS - (not yet supported)", "gus", "GUS"},
    {"Allegro's Digimid driver", "digmid", "DIGMID"},
    {"AWE32 (EMU8000)", "awe32", "AWE32"},
};

// Here the row number is not the code: "4 button" is row 2 with code "4", and "Sidewinder" is row
// 5 with code "20". Code that holds a row must go through this table to get the file's value.
const std::vector<CodedRow> kJoystickTypes = {
    {"Disable", "0", "0"},   {"Autodetect (not reliable under DOS)", "1", "1"},
    {"4 button", "4", "4"},  {"6 button", "6", "6"},
    {"8 button", "8", "8"},  {"Sidewinder", "20", "20"},
    {"SNESKey", "21", "21"}, {"PSX pad", "22", "22"},
    {"N64 pad", "23", "23"},
};

// Common base of the other builders. The written key starts out equal to the looked-up key, and
// WrittenAs is the one place that makes them differ. `control` may be null for a key without a
// window control, and no EngineConfig member is bound here.
ConfigKey Row(const char* section, const char* key, const char* control, KeyKind kind) {
    ConfigKey row;
    row.section = section;
    row.key = key;
    row.writeKey = key;
    row.control = control;
    row.kind = kind;
    return row;
}

// `state` is a pointer to member, not to a value, so one shared row serves any EngineConfig
// object.
ConfigKey Position(const char* section, const char* key, const char* control, int C::*state,
                   int min, int max) {
    ConfigKey row = Row(section, key, control, KeyKind::Position);
    row.min = min;
    row.max = max;
    row.number = state;
    return row;
}

// A position 0..100 whose top stands for "-1", the round without time limit.
ConfigKey Time(const char* section, const char* key, const char* control, int C::*state) {
    // Position sets its own kind, so the kind has to be replaced after the call. The top, 100, is
    // the same number that ValueLabelText shows as "none".
    ConfigKey row = Position(section, key, control, state, 0, 100);
    row.kind = KeyKind::Time;
    return row;
}

// Changes a copy of the row and leaves `key` alone, so finding an existing line is unaffected.
ConfigKey WrittenAs(ConfigKey row, const char* writeKey) {
    row.writeKey = writeKey;
    return row;
}

// Numeric fields are bound to strings too, so what the user typed is kept as text; `numbers` only
// records which kind of number is expected, and the default means free text.
ConfigKey Text(const char* section, const char* key, const char* control, std::string C::*state,
               NumberKind numbers = NumberKind::None) {
    ConfigKey row = Row(section, key, control, KeyKind::Text);
    row.text = state;
    row.numbers = numbers;
    return row;
}

ConfigKey List(const char* section, const char* key, const char* control, int C::*state,
               KeyKind kind, std::vector<std::string> items) {
    ConfigKey row = Row(section, key, control, kind);
    row.items = std::move(items);
    row.number = state;
    return row;
}

ConfigKey Index(const char* section, const char* key, const char* control, int C::*state,
                std::vector<std::string> items = kNoYes) {
    return List(section, key, control, state, KeyKind::Index, std::move(items));
}

// The displayed items are derived from `codes`, which keeps both lists the same length and in the
// same order. The bound int is a row in either of them.
ConfigKey Coded(const char* section, const char* key, const char* control, int C::*state,
                const std::vector<CodedRow>& codes) {
    ConfigKey row = List(section, key, control, state, KeyKind::Coded, Shown(codes));
    row.codes = codes;
    return row;
}

ConfigKey Flag(const char* section, const char* key, const char* control, bool C::*state,
               KeyKind kind) {
    ConfigKey row = Row(section, key, control, kind);
    row.flag = state;
    return row;
}

// Binds no EngineConfig member, as there is a single fixed item and no choice to store. Code
// walking the table must look at the kind before it follows a member pointer.
ConfigKey CdaDevice(const char* section, const char* key, const char* control) {
    ConfigKey row = Row(section, key, control, KeyKind::CdaDevice);
    row.items = {"default CD-ROM drive"};
    return row;
}

// Keys are unique only together with their section: "GameSpeed" stands in both Options and Config,
// "WavVolume" in both Options and Sound. Control names are unique across the table, which is what
// lets FindConfigKey search by them alone. Inserting a row shifts the index of those after it, so
// indexes must be looked up and not written into code as constants.
std::vector<ConfigKey> BuildKeys() {
    const KeyKind unlessZero = KeyKind::FlagUnlessZero;
    std::vector<ConfigKey> keys = {
        Position("Options", "Difficulty", "tbOptionsDifficulty", &C::difficulty, 1, 8),
        Text("Options", "Life", "edOptionsLife", &C::life, NumberKind::Integer),
        Time("Options", "Time", "tbOptionsTime", &C::time),
        Position("Options", "GameSpeed", "tbOptionsSpeed", &C::optionsGameSpeed, -9, 9),
        Position("Options", "WavVolume", "tbOptionsWavVol", &C::optionsWavVolume, 0, 100),
        Position("Options", "MidiVolume", "tbOptionsMidiVol", &C::optionsMidiVolume, 0, 100),
        Text("Options", "Team.1VS2Life", "edOptionsVSLife", &C::team1Vs2Life, NumberKind::Integer),
        Index("Options", "Team.LoseOnKO", "cbOptionsLoseko", &C::teamLoseOnKo,
              {"O time perde", "CPU continua lutando"}),
        Text("Options", "motif", "edMotif", &C::motif),

        Row("Rules", "GameType", nullptr, KeyKind::Kept),
        Text("Rules", "Default.Attack.LifeToPowerMul", "edDefAtk", &C::defaultAttackLifeToPowerMul,
             NumberKind::Decimal),
        Text("Rules", "Default.GetHit.LifeToPowerMul", "edDefGet", &C::defaultGetHitLifeToPowerMul,
             NumberKind::Decimal),
        Text("Rules", "Super.TargetDefenceMul", "edSupTar", &C::superTargetDefenceMul,
             NumberKind::Decimal),

        Text("Config", "GameSpeed", "edConfigGameSpeed", &C::configGameSpeed, NumberKind::Integer),
        Index("Config", "DrawShadows", "cbConfigDrawshad", &C::drawShadows),
        Index("Config", "HelperFrameEffects", "cbConfigHelper", &C::helperFrameEffects),
        Index("Config", "FirstRun", "cbConfigFirst", &C::firstRun),

        Index("Debug", "Debug", "cbDebug", &C::debug),
        Index("Debug", "AllowDebugMode", "cbDebugMode", &C::allowDebugMode),
        Index("Debug", "AllowDebugKeys", "cbDebugKeys", &C::allowDebugKeys),
        Index("Debug", "Speedup", "cbDebugSpeed", &C::speedup),
        Text("Debug", "StartStage", "edDebugStage", &C::startStage),

        Text("Video", "Width", "edVideoWidth", &C::width, NumberKind::Integer),
        Text("Video", "Height", "edVideoHeight", &C::height, NumberKind::Integer),
        List("Video", "Depth", "cbVideoDepth", &C::depth, KeyKind::Depth, {"8", "16", "24", "32"}),
        Index("Video", "Stretch", "cbVideoStretch", &C::stretch),
        Index("Video", "DoubleRes", "cbVideoDouble", &C::doubleRes,
              {"off", "diagonal edge detection", "bilinear filtering", "horizontal scanlines"}),
        Coded("Video", "Vesamode", "cbVideoVesa", &C::vesaMode, kVesa),
        Index("Video", "VRetrace", "cbVideoVretrace", &C::vRetrace),

        Index("Sound", "Sound", "cbSound", &C::sound),
        Index("Sound", "StereoEffects", "cbStereo", &C::stereoEffects),
        Text("Sound", "PanningWidth", "edSoundPanning", &C::panningWidth, NumberKind::Integer),
        Index("Sound", "ReverseStereo", "cbSoundReverse", &C::reverseStereo),
        Coded("Sound", "WavDevice", "cbSoundWavDevice", &C::wavDevice, kWavDevices),
        List("Sound", "WavChannels", "cbSoundWavChan", &C::wavChannels, KeyKind::WavChannels,
             Numbers1To16()),
        List("Sound", "ModVoices", "cbSoundModVoic", &C::modVoices, KeyKind::ModVoices,
             Numbers1To16()),
        Coded("Sound", "MidiDevice", "cbSoundMidiDevice", &C::midiDevice, kMidiDevices),
        Position("Sound", "MasterWavVolume", "tbSoundMasterVol", &C::masterWavVolume, 0, 255),
        Position("Sound", "WavVolume", "tbSoundWavVol", &C::soundWavVolume, 0, 255),
        Position("Sound", "MidiVolume", "tbSoundMidiVol", &C::soundMidiVolume, 0, 255),
        Position("Sound", "MP3Volume", "tbSoundMp3Vol", &C::mp3Volume, 0, 255),
        Position("Sound", "ModVolume", "tbSoundModVol", &C::modVolume, 0, 255),
        Position("Sound", "CDAVolume", "tbSoundCdaVol", &C::cdaVolume, -1, 255),
        Flag("Sound", "PlayMIDI", "ckSoundPlayMidi", &C::playMidi, unlessZero),
        Flag("Sound", "PlayMP3", "ckSoundPlayMp3", &C::playMp3, unlessZero),
        Flag("Sound", "PlayMOD", "ckSoundPlayMod", &C::playMod, unlessZero),
        Flag("Sound", "PlayCDA", "ckSoundPlayCda", &C::playCda, unlessZero),
        CdaDevice("Sound", "CDADevice", "cbSoundCdaDevice"),

        Text("Misc", "PlayerCache", "edMiscCache", &C::playerCache, NumberKind::Integer),
        Index("Misc", "BufferedRead", "cbMiscBuffered", &C::bufferedRead),
        Index("Misc", "UnloadSystem", "cbMiscUnload", &C::unloadSystem),
        Text("Misc", "Expires", "edMiscExpires", &C::expires, NumberKind::Integer),

        Index("Arcade", "AI.RandomColor", "cbArcadeAiRandcolor", &C::aiRandomColor),
        Index("Arcade", "AI.Cheat", "cbArcadeAiCheat", &C::aiCheat),

        Flag("Input", "P1.UseKeyboard", "ckInputP1Key", &C::p1UseKeyboard, KeyKind::FlagOnlyOne),
        Flag("Input", "P2.UseKeyboard", "ckInputP2Key", &C::p2UseKeyboard, KeyKind::FlagOnlyOne),
        Coded("Input", "P1.Joystick.type", "cbInputP1Joy", &C::p1JoystickType, kJoystickTypes),
        // Added to a file that lacks it as "p2.Joystick.type"; an existing line keeps its own
        // spelling, since look-up ignores case.
        WrittenAs(
            Coded("Input", "P2.Joystick.type", "cbInputP2Joy", &C::p2JoystickType, kJoystickTypes),
            "p2.Joystick.type"),
        Index("Input", "ForceFeedback", "cbInputFeedBack", &C::forceFeedback),
    };
    return keys;
}

// Numbers the labels section by section: index = section * 11 + key. "lbP2KeyJump" is 1 * 11 + 0 =
// 11 and "lbP1JoyA" is 2 * 11 + 4 = 26. The prefixes must stay in the order of InputSections.
std::array<std::string, kInputCount> BuildInputLabels() {
    std::array<std::string, kInputCount> labels;
    const char* prefixes[] = {"lbP1Key", "lbP2Key", "lbP1Joy", "lbP2Joy"};
    std::size_t i = 0;
    // Writes 4 * 11 = 44 names without a bounds check, so kInputCount must change together with
    // the prefixes or InputKeys.
    for (const char* prefix : prefixes) {
        for (const char* key : InputKeys())
            labels[i++] = std::string(prefix) + key;
    }
    return labels;
}

}  // namespace

// Gives `raw` one slot per table row, so a row index serves for both. Constructing a config may
// therefore build the key table; BuildKeys must never construct an EngineConfig itself, since that
// would re-enter the static initialisation in ConfigKeys.
EngineConfig::EngineConfig() : raw(ConfigKeys().size()) {
    for (std::size_t i = 0; i < kInputCount; ++i)
        inputs[i].name = InputLabels()[i];
}

// Built once, at the first call, and never changed afterwards, so references and row indexes stay
// valid for the rest of the run.
const std::vector<ConfigKey>& ConfigKeys() {
    static const std::vector<ConfigKey> keys = BuildKeys();
    return keys;
}

// The comparison is exact, including case, and an unknown name gives nullopt.
std::optional<std::size_t> FindConfigKey(std::string_view control) {
    const auto& keys = ConfigKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The null test must come first: a kept key such as GameType has no control, and comparing
        // a string_view with a null pointer is undefined. Such a row can't be found by this
        // search.
        if (keys[i].control != nullptr && control == keys[i].control)
            return i;
    }
    return std::nullopt;
}

// Dereferences the result unchecked, so the table must keep a row whose control is "edMotif";
// renaming that control means changing it here as well.
std::size_t MotifKeyRow() {
    static const std::size_t row = *FindConfigKey("edMotif");
    return row;
}

// Both keyboard sections come before the joystick ones; IsJoystickInput relies on that.
const std::array<const char*, 4>& InputSections() {
    static const std::array<const char*, 4> sections = {"P1 Keys", "P2 Keys", "P1 Joystick",
                                                        "P2 Joystick"};
    return sections;
}

const std::array<const char*, 11>& InputKeys() {
    static const std::array<const char*, 11> keys = {"Jump", "Crouch", "Left", "Right", "A",    "B",
                                                     "C",    "X",      "Y",    "Z",     "Start"};
    return keys;
}

const std::array<std::string, kInputCount>& InputLabels() {
    static const std::array<std::string, kInputCount> labels = BuildInputLabels();
    return labels;
}

// The first two sections take 2 * 11 = 22 entries, so 0 to 21 are keyboard and 22 onwards
// joystick. There is no upper check; the caller passes an index below kInputCount.
bool IsJoystickInput(std::size_t i) {
    return i >= 2 * InputKeys().size();
}

namespace {

// Held as text because the config keeps width and height as text. Matching is by characters, so
// "0640" does not equal "640".
struct Resolution {
    const char* width;
    const char* height;
};

constexpr Resolution kResolutions[] = {
    {"320", "240"}, {"400", "300"}, {"640", "480"}, {"800", "600"}, {"1024", "768"},
};
// With five resolutions this is 5, which is also the row of "(custom)" in ResolutionPresetItems.
constexpr int kPresetCount = static_cast<int>(std::size(kResolutions));

}  // namespace

// The rows must follow kResolutions one for one, with "(custom)" last, because
// ChooseResolutionPreset uses the row directly as an index into that table.
const std::vector<std::string>& ResolutionPresetItems() {
    static const std::vector<std::string> items = {"320x240", "400x300",  "640x480",
                                                   "800x600", "1024x768", "(custom)"};
    return items;
}

// Both width and height must match. Without a match the preset row is left as it was, not moved to
// "(custom)": a config on row 2 whose width becomes "1280" still has row 2.
void MatchResolutionPreset(EngineConfig& config) {
    for (int i = 0; i < kPresetCount; ++i) {
        if (config.width == kResolutions[i].width && config.height == kResolutions[i].height) {
            config.resolutionPreset = i;
            return;
        }
    }
}

// A row outside the list, such as -1 for no selection, changes nothing.
void ChooseResolutionPreset(EngineConfig& config, int row) {
    if (row < 0 || row >= static_cast<int>(ResolutionPresetItems().size()))
        return;
    config.resolutionPreset = row;
    // "(custom)" has no entry in kResolutions, so only the row is stored and the current width and
    // height stay.
    if (row >= kPresetCount)
        return;
    // Matching runs after each of the two assignments. Going from 640x480 to row 3 passes through
    // 800x480, which matches nothing and keeps row 3, then reaches 800x600, which matches row 3.
    // No two presets share a width, so the halfway state can't select a different row; if that
    // changes, the last call still settles it.
    config.width = kResolutions[row].width;
    MatchResolutionPreset(config);
    config.height = kResolutions[row].height;
    MatchResolutionPreset(config);
}

// Covers each slider that BuildKeys creates with Position or Time, under the same control names. A
// new slider needs an entry here as well to be paired with a label.
const std::vector<TrackBarLabel>& TrackBarLabels() {
    using R = ValueLabelRule;
    static const std::vector<TrackBarLabel> labels = {
        {"tbOptionsDifficulty", "lbOptionsDif", R::Difficulty},
        {"tbOptionsTime", "lbOptionsTime", R::Time},
        {"tbOptionsSpeed", "lbOptionsSpeed", R::Speed},
        {"tbOptionsWavVol", "lbOptionsWavVol", R::Volume},
        {"tbOptionsMidiVol", "lbOptionsMidiVol", R::Volume},
        {"tbSoundMasterVol", "lbSoundMasterVol", R::Volume},
        {"tbSoundWavVol", "lbSoundWavVol", R::Volume},
        {"tbSoundMidiVol", "lbSoundMidiVol", R::Volume},
        {"tbSoundMp3Vol", "lbSoundMp3Vol", R::Volume},
        {"tbSoundModVol", "lbSoundModVol", R::Volume},
        {"tbSoundCdaVol", "lbSoundCdaVol", R::CdaVolume},
    };
    return labels;
}

// The accented letters are single Windows-1252 bytes, so the result is not UTF-8 and must be
// converted before it goes anywhere that expects UTF-8.
std::string ValueLabelText(ValueLabelRule rule, int n) {
    const std::string number = std::to_string(n);
    switch (rule) {
        case ValueLabelRule::Difficulty:
            if (n <= 2)
                return number + " (facil)";
            // The literal below is split after \xE9 because a hex escape takes in every hex digit
            // that follows, and the "d" of "dio" is one. The \xE1 in the speed text needs no
            // split, as "p" is not a hex digit.
            if (n <= 5)
                return number +
                       " (m\xE9"
                       "dio)";
            return number + " (dificil)";
        case ValueLabelRule::Time:
            return n == 100 ? "none" : number;
        case ValueLabelRule::Speed:
            if (n == 0)
                return "0 (normal)";
            if (n < 0)
                return number + " (lento)";
            return number + " (r\xE1pido)";
        case ValueLabelRule::Volume:
            // 100 is "max" on the 0..255 sound bars too: the label follows the options page.
            if (n == 0)
                return "off";
            return n == 100 ? "max" : number;
        // This slider's range starts at -1, so both -1 and 0 read "off"; the Volume rule would
        // show -1 as a number.
        case ValueLabelRule::CdaVolume:
            if (n <= 0)
                return "off";
            return n == 100 ? "max" : number;
    }
    // Reached only by a rule value without a case above, which then gets the plain number.
    return number;
}

}  // namespace kdr
