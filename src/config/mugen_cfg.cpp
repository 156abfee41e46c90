#include "config/mugen_cfg.h"

#include <algorithm>

#include "app/engine_paths.h"
#include "app/workspace.h"
#include "config/key_tables.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "packs/backup.h"
#include "platform/text.h"

namespace kdr {

namespace {

int RowOrNone(int n, std::size_t rows) {
    return n >= 0 && static_cast<std::size_t>(n) < rows ? n : -1;
}

bool HasRow(int n, std::size_t rows) {
    return RowOrNone(n, rows) >= 0;
}

// The value of one key into its state; throws before changing anything when a whole number
// does not convert.
void SetState(const ConfigKey& row, const std::string& value, EngineConfig& config) {
    switch (row.kind) {
        case KeyKind::Position:
            config.*row.number = std::clamp(StrToInt(value), row.min, row.max);
            break;
        case KeyKind::Time:
            config.*row.number =
                value == "-1" ? row.max : std::clamp(StrToInt(value), row.min, row.max);
            break;
        case KeyKind::Text:
            config.*row.text = value;
            break;
        case KeyKind::Index:
            config.*row.number = RowOrNone(StrToInt(value), row.items.size());
            break;
        case KeyKind::Depth: {
            const auto it = std::find(row.items.begin(), row.items.end(), value);
            if (it != row.items.end())
                config.*row.number = static_cast<int>(it - row.items.begin());
            break;
        }
        case KeyKind::Coded: {
            const std::string lower = AsciiLower(value);
            for (std::size_t i = 0; i < row.codes.size(); ++i) {
                if (lower == row.codes[i].code) {
                    config.*row.number = static_cast<int>(i);
                    break;
                }
            }
            break;
        }
        case KeyKind::WavChannels:
        case KeyKind::ModVoices:
            config.*row.number = RowOrNone(StrToInt(value) - 1, row.items.size());
            break;
        case KeyKind::FlagUnlessZero:
            config.*row.flag = value != "0";
            break;
        case KeyKind::FlagOnlyOne:
            config.*row.flag = value == "1";
            break;
        case KeyKind::CdaDevice:
            if (value.empty())
                config.cbSoundCdaDevice = {0, row.items[0]};
            else
                config.cbSoundCdaDevice = {-1, value};
            break;
        case KeyKind::Kept:
            break;
    }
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
            return config.cbSoundCdaDevice.row == 0 ? std::string() : config.cbSoundCdaDevice.text;
        case KeyKind::Kept:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string MugenCfgPath(const std::string& mugenPath) {
    return mugenPath + "data\\mugen.cfg";
}

std::string MugenCfgBackupPath(const std::string& mugenPath) {
    return mugenPath + "data\\backup (mugen.cfg).txt";
}

void ReadEngineConfig(const IniDocument& doc, EngineConfig& config, std::string& motifPath) {
    const std::vector<ConfigKey>& keys = ConfigKeys();
    config.raw.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& row = keys[i];
        const bool motif = i == MotifKeyRow();
        std::string& raw = motif ? motifPath : config.raw[i];
        raw = doc.ReadText(row.section, row.key, motif ? "system.def" : "");
        SetState(row, DefValue(raw), config);
        if (row.text == &EngineConfig::edVideoWidth || row.text == &EngineConfig::edVideoHeight)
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

void WriteEngineConfig(const EngineConfig& config, const std::string& motifPath, IniDocument& doc) {
    const std::vector<ConfigKey>& keys = ConfigKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& row = keys[i];
        const std::optional<std::string> value = WrittenValue(row, config);
        if (!value)
            continue;
        const std::string& raw = i == MotifKeyRow()      ? motifPath
                                 : i < config.raw.size() ? config.raw[i]
                                                         : std::string();
        doc.WriteText(row.section, row.writeKey, *value + DefComment(raw));
    }
}

void ReadMugenCfg(Workspace& ws) {
    const std::string file = MugenCfgPath(ws.state.MugenPath);
    ws.backups.mugen = MugenCfgBackupPath(ws.state.MugenPath);
    MakeBackup(ws.state, ws.options.Backup, file, ws.backups.mugen);
    ReadEngineConfig(IniFile(file).Load(), ws.config, ws.state.MotifPath);
}

void WriteMugenCfg(const Workspace& ws) {
    IniFile file(MugenCfgPath(ws.state.MugenPath));
    CheckEngineWrite(ws.state, file.Path());
    IniDocument doc = file.LoadForWrite();
    WriteEngineConfig(ws.config, ws.state.MotifPath, doc);
    file.Store(doc);
}

}  // namespace kdr
