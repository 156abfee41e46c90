#include "config/mugen_cfg.h"

#include <algorithm>

#include "config/key_tables.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "engine/engine_file_writer.h"
#include "platform/error.h"
#include "platform/text.h"

namespace kdr {

namespace {

int RowOrNone(int n, std::size_t rows) {
    return n >= 0 && static_cast<std::size_t>(n) < rows ? n : -1;
}

bool HasRow(int n, std::size_t rows) {
    return RowOrNone(n, rows) >= 0;
}

// The state of one row, whatever its kind: the reader and the writer's check work on it.
struct RowState {
    int number = 0;
    std::string text;
    bool flag = false;
    CdaDeviceState cda;

    bool operator==(const RowState&) const = default;
};

RowState StateOf(const ConfigKey& row, const EngineConfig& config) {
    RowState state;
    if (row.kind == KeyKind::CdaDevice)
        state.cda = config.cdaDevice;
    else if (row.number != nullptr)
        state.number = config.*row.number;
    else if (row.text != nullptr)
        state.text = config.*row.text;
    else if (row.flag != nullptr)
        state.flag = config.*row.flag;
    return state;
}

void PutState(const ConfigKey& row, const RowState& state, EngineConfig& config) {
    if (row.kind == KeyKind::CdaDevice)
        config.cdaDevice = state.cda;
    else if (row.number != nullptr)
        config.*row.number = state.number;
    else if (row.text != nullptr)
        config.*row.text = state.text;
    else if (row.flag != nullptr)
        config.*row.flag = state.flag;
}

// The value of one key into the state it reads as, `state` holding the state before the read
// (a coded list or Depth that matches no row keeps it); throws before changing anything when a
// whole number does not convert.
void ReadValue(const ConfigKey& row, const std::string& value, RowState& state) {
    switch (row.kind) {
        case KeyKind::Position:
            state.number = std::clamp(StrToInt(value), row.min, row.max);
            break;
        case KeyKind::Time:
            state.number = value == "-1" ? row.max : std::clamp(StrToInt(value), row.min, row.max);
            break;
        case KeyKind::Text:
            state.text = value;
            break;
        case KeyKind::Index:
            state.number = RowOrNone(StrToInt(value), row.items.size());
            break;
        case KeyKind::Depth: {
            const auto it = std::find(row.items.begin(), row.items.end(), value);
            if (it != row.items.end())
                state.number = static_cast<int>(it - row.items.begin());
            break;
        }
        case KeyKind::Coded: {
            const std::string lower = AsciiLower(value);
            for (std::size_t i = 0; i < row.codes.size(); ++i) {
                if (lower == row.codes[i].code) {
                    state.number = static_cast<int>(i);
                    break;
                }
            }
            break;
        }
        case KeyKind::WavChannels:
        case KeyKind::ModVoices:
            state.number = RowOrNone(StrToInt(value) - 1, row.items.size());
            break;
        case KeyKind::FlagUnlessZero:
            state.flag = value != "0";
            break;
        case KeyKind::FlagOnlyOne:
            state.flag = value == "1";
            break;
        case KeyKind::CdaDevice:
            if (value.empty())
                state.cda = {0, row.items[0]};
            else
                state.cda = {-1, value};
            break;
        case KeyKind::Kept:
            break;
    }
}

constexpr const char* kDefaultMotif = "system.def";

// The state a key the file lacks reads as: the one the setup window has before any read, so a
// later release's file without a key opens; `motif` alone reads as the engine's own default.
RowState MissingState(std::size_t i) {
    static const EngineConfig initial;
    const ConfigKey& row = ConfigKeys()[i];
    RowState state = StateOf(row, initial);
    if (i == MotifKeyRow())
        ReadValue(row, kDefaultMotif, state);
    return state;
}

// Whether reading the key's line (its raw text, or nothing for a key the file lacks) gives the
// row the state `config` holds now.
bool ReadsAsNow(std::size_t i, const std::optional<std::string>& raw, const EngineConfig& config) {
    const ConfigKey& row = ConfigKeys()[i];
    const RowState now = StateOf(row, config);
    if (!raw)
        return MissingState(i) == now;
    // A Depth or coded value that matches no row reads as no row here: "the selection stays"
    // would make such a line read as whatever the user chose.
    RowState read = now;
    if (row.kind == KeyKind::Depth || row.kind == KeyKind::Coded)
        read.number = -1;
    try {
        ReadValue(row, DefValue(*raw), read);
    } catch (const Error&) {
        return false;
    }
    return read == now;
}

// The value a state is written as; nothing for a key that is not written.
std::optional<std::string> WrittenValue(const ConfigKey& row, const EngineConfig& config) {
    switch (row.kind) {
        case KeyKind::Position:
            return std::to_string(config.*row.number);
        case KeyKind::Time:
            return config.*row.number == row.max ? "-1" : std::to_string(config.*row.number);
        case KeyKind::Text:
            return config.*row.text;
        case KeyKind::Index: {
            const int n = RowOrNone(config.*row.number, row.items.size());
            return std::to_string(n);
        }
        case KeyKind::Depth:
        case KeyKind::ModVoices: {
            const int n = config.*row.number;
            return HasRow(n, row.items.size()) ? row.items[static_cast<std::size_t>(n)]
                                               : std::string();
        }
        case KeyKind::Coded: {
            const int n = config.*row.number;
            if (!HasRow(n, row.codes.size()))
                return std::nullopt;
            return std::string(row.codes[static_cast<std::size_t>(n)].written);
        }
        case KeyKind::WavChannels:
            return std::to_string(RowOrNone(config.*row.number, row.items.size()) + 1);
        case KeyKind::FlagUnlessZero:
        case KeyKind::FlagOnlyOne:
            return std::string(config.*row.flag ? "1" : "0");
        case KeyKind::CdaDevice:
            return config.cdaDevice.row == 0 ? std::string() : config.cdaDevice.text;
        case KeyKind::Kept:
            return std::nullopt;
    }
    return std::nullopt;
}

// The sections the file keeps a table section's keys in. WinMUGEN's mugen.cfg has its video
// and sound keys in [Video Win] and [Sound Win]; a file that has the plain section too is of a
// later release, which reads the plain one.
class KeySections {
public:
    explicit KeySections(const IniDocument& doc)
        : m_video(Pick(doc, "Video", "Video Win")), m_sound(Pick(doc, "Sound", "Sound Win")) {}

    std::string_view Of(const ConfigKey& row) const {
        const std::string_view section = row.section;
        if (section == "Video")
            return m_video;
        if (section == "Sound")
            return m_sound;
        return section;
    }

private:
    static const char* Pick(const IniDocument& doc, const char* plain, const char* win) {
        return doc.ReadKeys(plain).empty() && !doc.ReadKeys(win).empty() ? win : plain;
    }

    const char* m_video;
    const char* m_sound;
};

}  // namespace

std::string MugenCfgInMessage() {
    return FileInMessage("", "data\\mugen.cfg");
}


void ReadEngineConfig(const IniDocument& doc, EngineConfig& config, std::string& motifPath) {
    const std::vector<ConfigKey>& keys = ConfigKeys();
    const KeySections sections(doc);
    config.raw.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& row = keys[i];
        const bool motif = i == MotifKeyRow();
        const std::string_view section = sections.Of(row);
        const std::optional<std::string> found = doc.Find(section, row.key);
        std::string& raw = motif ? motifPath : config.raw[i];
        raw = found ? *found : motif ? kDefaultMotif : "";
        RowState state = StateOf(row, config);
        if (!found) {
            state = MissingState(i);
        } else {
            try {
                ReadValue(row, DefValue(raw), state);
            } catch (const Error& e) {
                throw KeyError(MugenCfgInMessage(), section, row.key, e.what());
            }
        }
        PutState(row, state, config);
        if (row.text == &EngineConfig::width || row.text == &EngineConfig::height)
            MatchResolutionPreset(config);
    }
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const std::size_t section = i / InputKeys().size();
        InputAssignment& input = config.inputs[i];
        input.raw = doc.ReadText(InputSections()[section], InputKeys()[i % InputKeys().size()], "");
        const std::string code = DefValue(input.raw);
        input.name = IsJoystickInput(i) ? JoyButtonName(code) : KeyCodeName(code);
    }
}

void WriteEngineConfig(const EngineConfig& config, IniDocument& doc) {
    const std::vector<ConfigKey>& keys = ConfigKeys();
    const KeySections sections(doc);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& row = keys[i];
        const std::string_view section = sections.Of(row);
        const std::optional<std::string> value = WrittenValue(row, config);
        if (!value)
            continue;
        // A line that reads as the state the setup window holds stays as it is, byte for byte;
        // a key the file lacks is added only once its state is no longer the one it reads as.
        if (ReadsAsNow(i, doc.Find(section, row.key), config))
            continue;
        doc.WriteValue(section, row.writeKey, *value);
    }
}

void ReadMugenCfg(AppState& state, EngineConfig& config) {
    ReadEngineConfig(IniFile(MugenCfgPath(state.MugenPath)).Load(), config, state.MotifPath);
}

void WriteMugenCfg(const AppState& state, const EngineConfig& config) {
    const std::string path = MugenCfgPath(state.MugenPath);
    try {
        EngineFileWriter file(state, path);
        WriteEngineConfig(config, file.Document());
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, path, e);
    }
}

}  // namespace kdr
