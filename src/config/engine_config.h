#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/engine_number.h"

// The engine configuration held in memory: one state per setting of mugen.cfg, named after the
// setup window's control that shows it, together with the raw text each key had when it was
// last read, so that a save can put the comment behind a value back in place.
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
    int tbOptionsDifficulty = 1;
    std::string edOptionsLife = "0";
    int tbOptionsTime = 0;
    int tbOptionsSpeed = 0;
    int tbOptionsWavVol = 30;
    int tbOptionsMidiVol = 30;
    std::string edOptionsVSLife = "0";
    int cbOptionsLoseko = -1;
    std::string edMotif;
    // [Rules]
    std::string edDefAtk;
    std::string edDefGet;
    std::string edSupTar;
    // [Config]
    std::string edConfigGameSpeed = "0";
    int cbConfigDrawshad = -1;
    int cbConfigHelper = -1;
    int cbConfigFirst = -1;
    // [Debug]
    int cbDebug = -1;
    int cbDebugMode = -1;
    int cbDebugKeys = -1;
    int cbDebugSpeed = -1;
    std::string edDebugStage;
    // [Video]
    std::string edVideoWidth;
    std::string edVideoHeight;
    int cbVideoDepth = -1;
    int cbVideoStretch = -1;
    int cbVideoDouble = -1;
    int cbVideoVesa = -1;
    int cbVideoVretrace = -1;
    // [Sound]
    int cbSound = -1;
    int cbStereo = -1;
    std::string edSoundPanning = "0";
    int cbSoundReverse = -1;
    int cbSoundWavDevice = -1;
    int cbSoundWavChan = -1;
    int cbSoundModVoic = -1;
    int cbSoundMidiDevice = -1;
    int tbSoundMasterVol = 30;
    int tbSoundWavVol = 30;
    int tbSoundMidiVol = 30;
    int tbSoundMp3Vol = 30;
    int tbSoundModVol = 30;
    int tbSoundCdaVol = 30;
    bool ckSoundPlayMidi = false;
    bool ckSoundPlayMp3 = false;
    bool ckSoundPlayMod = false;
    bool ckSoundPlayCda = false;
    CdaDeviceState cbSoundCdaDevice;
    // [Misc]
    std::string edMiscCache = "0";
    int cbMiscBuffered = -1;
    int cbMiscUnload = -1;
    std::string edMiscExpires;
    // [Arcade]
    int cbArcadeAiRandcolor = -1;
    int cbArcadeAiCheat = -1;
    // [Input]
    bool ckInputP1Key = false;
    bool ckInputP2Key = false;
    int cbInputP1Joy = -1;
    int cbInputP2Joy = -1;
    int cbInputFeedBack = -1;

    // The resolution preset of the video page: a row of ResolutionPresetItems(), or -1. It
    // belongs to no key; setting the width or the height matches it (MatchResolutionPreset).
    int cbVideoRes = -1;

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
// EngineConfig::cbSoundCdaDevice.
struct ConfigKey {
    const char* section = "";
    const char* key = "";           // as read; look-up ignores case
    const char* writeKey = "";      // as a key added to the file is spelled
    const char* control = nullptr;  // the control (and state) name; nullptr for Kept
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
