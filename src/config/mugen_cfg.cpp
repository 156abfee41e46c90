#include "config/mugen_cfg.h"

#include <algorithm>
#include <limits>

#include "config/key_tables.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_paths.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/fs.h"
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

// The sign and digits a value starts with (after its blanks), or the whole value when it starts
// with none.
std::string_view LeadingNumberText(std::string_view value) {
    std::size_t from = value.find_first_not_of(" \t");
    if (from == std::string_view::npos)
        return value;
    std::size_t end = from;
    if (value[end] == '+' || value[end] == '-')
        ++end;
    const std::size_t digits = end;
    while (end < value.size() && value[end] >= '0' && value[end] <= '9')
        ++end;
    return end > digits ? value.substr(from, end - from) : value;
}

// What follows the leading number of a value; empty when it has none, or when only blanks
// follow it (left where quotes stood), which would not read back as part of the value.
std::string AfterLeadingNumber(const std::string& value) {
    const std::string_view number = LeadingNumberText(value);
    if (number.size() == value.size())
        return {};
    const std::size_t end = static_cast<std::size_t>(number.data() - value.data()) + number.size();
    if (std::all_of(value.begin() + static_cast<std::ptrdiff_t>(end), value.end(), IsDefBlank))
        return {};
    return value.substr(end);
}

// Whether the engine reads the key's value as a whole number.
bool ReadsNumber(KeyKind kind) {
    switch (kind) {
        case KeyKind::Position:
        case KeyKind::Time:
        case KeyKind::Index:
        case KeyKind::WavChannels:
        case KeyKind::ModVoices:
        case KeyKind::FlagUnlessZero:
        case KeyKind::FlagOnlyOne:
            return true;
        default:
            return false;
    }
}

// The value of one key into the state it reads as, `state` holding the state before the read
// (a coded list or Depth that matches no row keeps it). A number is read as the engine reads
// it, its leading digits with the rest ignored; false, and nothing changed, when a key that
// takes a number has none, so that it shows its default.
bool ReadValue(const ConfigKey& row, const std::string& value, RowState& state) {
    const std::optional<LeadingInt> number = ReadLeadingInt(value);
    if (!number && ReadsNumber(row.kind) && row.kind != KeyKind::FlagUnlessZero &&
        row.kind != KeyKind::FlagOnlyOne)
        return false;
    const int n = number ? number->value : 0;
    switch (row.kind) {
        case KeyKind::Position:
            state.number = std::clamp(n, row.min, row.max);
            break;
        case KeyKind::Time:
            state.number = n == -1 ? row.max : std::clamp(n, row.min, row.max);
            break;
        case KeyKind::Text:
            state.text = value;
            break;
        case KeyKind::Index:
            state.number = RowOrNone(n, row.items.size());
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
            state.number =
                n > std::numeric_limits<int>::min() ? RowOrNone(n - 1, row.items.size()) : -1;
            break;
        // A flag's rule compares the text of its number; a flag without one compares the
        // whole value.
        case KeyKind::FlagUnlessZero:
            state.flag = LeadingNumberText(value) != "0";
            break;
        case KeyKind::FlagOnlyOne:
            state.flag = LeadingNumberText(value) == "1";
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
    return true;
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
    if (!ReadValue(row, DefValue(*raw), read))
        read = MissingState(i);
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
        } else if (!ReadValue(row, DefValue(raw), state)) {
            state = MissingState(i);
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

std::vector<LooseNumber> LooseNumbers(const IniDocument& doc) {
    std::vector<LooseNumber> out;
    const KeySections sections(doc);
    for (const ConfigKey& row : ConfigKeys()) {
        if (!ReadsNumber(row.kind))
            continue;
        const std::string_view section = sections.Of(row);
        const std::optional<std::string> found = doc.Find(section, row.key);
        if (!found)
            continue;
        const std::string value = DefValue(*found);
        const std::optional<LeadingInt> number = ReadLeadingInt(value);
        if (number && number->whole)
            continue;
        // A flag's word ("yes") is no number either, but the engine's rule for it is known.
        if (!number && (row.kind == KeyKind::FlagUnlessZero || row.kind == KeyKind::FlagOnlyOne))
            continue;
        out.push_back({std::string(section), row.key, value,
                       number ? std::optional<int>(number->value) : std::nullopt});
    }
    return out;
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
        const std::optional<std::string> raw = doc.Find(section, row.key);
        if (ReadsAsNow(i, raw, config))
            continue;
        // What followed the number without a ";" (a comment behind a full-width semicolon)
        // stays behind the new one, which the engine reads the same way.
        std::string written = *value;
        if (raw && ReadsNumber(row.kind))
            written += AfterLeadingNumber(DefValue(*raw));
        doc.WriteValue(section, row.writeKey, written);
    }
}

void ReadMugenCfg(AppState& state, EngineConfig& config) {
    std::string bytes = fs::TryReadFile(MugenCfgPath(state.MugenPath)).value_or(std::string());
    config.codePage = DetectCodePage(bytes);
    ReadEngineConfig(IniDocument::ParseText(std::move(bytes)), config, state.MotifPath);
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
