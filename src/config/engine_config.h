#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/engine_number.h"

// The engine configuration held in memory: one state per setting of mugen.cfg, together with
// the raw text each key had when it was last read, so that a save can put the comment behind a
// value back in place. A state is named after its key in lower camel case, without the dots
// and the section ("Team.1VS2Life" is team1Vs2Life); a key that two sections share takes its
// section's word first (optionsGameSpeed, configGameSpeed). The setup window's control names
// ("tbOptionsDifficulty") stay the names of the key table, which kdr and the tests use.
namespace kdr {

// The editable list of the CD-audio device: its one row, or any text the user typed.
struct CdaDeviceState {
    int row = -1;  // 0 (the default drive) or -1
    std::string text;

    bool operator==(const CdaDeviceState&) const = default;
};

// A player's control as the engine stores it: the raw text of the key and the name shown.
struct InputAssignment {
    std::string raw;
    std::string name;

    bool operator==(const InputAssignment&) const = default;
};

constexpr std::size_t kInputCount = 44;

// Index states are 0-based rows, -1 when no row is selected. Text states hold the value as
// shown (without comment). The initial states are those of the setup window before any read.
struct EngineConfig {
    // [Options]
    int difficulty = 1;
    std::string life = "0";
    int time = 0;
    int optionsGameSpeed = 0;
    int optionsWavVolume = 30;
    int optionsMidiVolume = 30;
    std::string team1Vs2Life = "0";
    int teamLoseOnKo = -1;
    std::string motif;
    // [Rules]
    std::string defaultAttackLifeToPowerMul;
    std::string defaultGetHitLifeToPowerMul;
    std::string superTargetDefenceMul;
    // [Config]
    std::string configGameSpeed = "0";
    int drawShadows = -1;
    int helperFrameEffects = -1;
    int firstRun = -1;
    // [Debug]
    int debug = -1;
    int allowDebugMode = -1;
    int allowDebugKeys = -1;
    int speedup = -1;
    std::string startStage;
    // [Video]
    std::string width;
    std::string height;
    int depth = -1;
    int stretch = -1;
    int doubleRes = -1;
    int vesaMode = -1;
    int vRetrace = -1;
    // [Sound]
    int sound = -1;
    int stereoEffects = -1;
    std::string panningWidth = "0";
    int reverseStereo = -1;
    int wavDevice = -1;
    int wavChannels = -1;
    int modVoices = -1;
    int midiDevice = -1;
    int masterWavVolume = 30;
    int soundWavVolume = 30;
    int soundMidiVolume = 30;
    int mp3Volume = 30;
    int modVolume = 30;
    int cdaVolume = 30;
    bool playMidi = false;
    bool playMp3 = false;
    bool playMod = false;
    bool playCda = false;
    CdaDeviceState cdaDevice;
    // [Misc]
    std::string playerCache = "0";
    int bufferedRead = -1;
    int unloadSystem = -1;
    std::string expires;
    // [Arcade]
    int aiRandomColor = -1;
    int aiCheat = -1;
    // [Input]
    bool p1UseKeyboard = false;
    bool p2UseKeyboard = false;
    int p1JoystickType = -1;
    int p2JoystickType = -1;
    int forceFeedback = -1;

    // The resolution preset of the video page: a row of ResolutionPresetItems(), or -1. It
    // belongs to no key; setting the width or the height matches it (MatchResolutionPreset).
    int resolutionPreset = -1;

    // The kept raw text of each row of ConfigKeys(), by row. The motif row's raw text is the
    // tool's current motif path (AppState::MotifPath) and is not kept here.
    std::vector<std::string> raw;

    // In InputLabels() order; until the first read each shows its own label name.
    std::array<InputAssignment, kInputCount> inputs;

    EngineConfig();
    bool operator==(const EngineConfig&) const = default;
};

// How a key's value becomes its state and back.
enum class KeyKind {
    Position,        // whole number clamped into min..max
    Time,            // a position 0..100 where "-1" stands for 100 (no time limit)
    Text,            // the value as it stands
    Index,           // whole number used as the row; outside the rows no row
    Depth,           // the row whose text equals the value; another value keeps the row
    Coded,           // the first row whose read code equals the value in lower case
    WavChannels,     // n selects row n - 1; written as row + 1 ("0" without a row)
    ModVoices,       // n selects row n - 1; written as the row's text (empty without a row)
    FlagUnlessZero,  // on unless the value is "0"
    FlagOnlyOne,     // on only if the value is "1"
    CdaDevice,       // empty selects row 0, any other value is the list's text
    Kept,            // raw text only: read and kept, never shown nor written
};

// A row of a coded list: the text shown, the code a value is compared with (lower case) and
// the code written for it.
struct CodedRow {
    const char* shown;
    const char* code;
    const char* written;
};

// One setting of mugen.cfg. Exactly one of the member pointers is set for the kinds that have
// a state (`number` for positions and rows, `text`, `flag`); CdaDevice uses
// EngineConfig::cdaDevice.
struct ConfigKey {
    const char* section = "";
    const char* key = "";           // as read; look-up ignores case
    const char* writeKey = "";      // as a key added to the file is spelled
    const char* control = nullptr;  // the setup window's control; nullptr for Kept
    KeyKind kind = KeyKind::Kept;
    int min = 0;
    int max = 0;
    std::vector<std::string> items;  // the rows of the lists
    std::vector<CodedRow> codes;     // Coded only, in row order
    int EngineConfig::*number = nullptr;
    std::string EngineConfig::*text = nullptr;
    bool EngineConfig::*flag = nullptr;
    // A Text key whose value the engine reads as a number.
    NumberKind numbers = NumberKind::None;
};

// The 59 keys that are read, in reading and writing order (which is also the order in which a
// missing key is added to its section).
const std::vector<ConfigKey>& ConfigKeys();
// Row of the key table whose control has that name.
std::optional<std::size_t> FindConfigKey(std::string_view control);
// Row of the `motif` key: its kept raw text is the tool's current motif path.
std::size_t MotifKeyRow();

// The four input sections, read after [Input], and the eleven keys of each, in order.
const std::array<const char*, 4>& InputSections();
const std::array<const char*, 11>& InputKeys();
// Label names lbP1KeyJump ... lbP2JoyStart, in reading order (section by section).
const std::array<std::string, kInputCount>& InputLabels();
// Whether assignment i is a joystick one (named through the joystick-button table).
bool IsJoystickInput(std::size_t i);

// Resolution presets: "320x240" ... "1024x768", then "(custom)".
const std::vector<std::string>& ResolutionPresetItems();
// Selects the preset whose width and height are exactly the two texts; any other pair leaves
// the preset as it was, so nothing but the user ever selects "(custom)".
void MatchResolutionPreset(EngineConfig& config);
// The user's choice of a preset: rows 0 to 4 set the width, then the height, each followed by
// the match; "(custom)" leaves both fields.
void ChooseResolutionPreset(EngineConfig& config, int row);

// The value label beside each track bar, a text derived from the bar's position alone.
enum class ValueLabelRule { Difficulty, Time, Speed, Volume, CdaVolume };
struct TrackBarLabel {
    const char* bar;
    const char* label;
    ValueLabelRule rule;
};
const std::vector<TrackBarLabel>& TrackBarLabels();
// Code-page text ("m\xE9dio", "r\xE1pido").
std::string ValueLabelText(ValueLabelRule rule, int position);

}  // namespace kdr
