#include "cli/set.h"

#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

#include "app/startup.h"
#include "app/workspace.h"
#include "cli/dump.h"
#include "cli/read_engine.h"
#include "config/engine_config.h"
#include "config/mugen_cfg.h"
#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "engine/engine_paths.h"
#include "fight/fight_def.h"
#include "fight/fight_files.h"
#include "motif/preview_fields.h"
#include "motif/system_def.h"
#include "packs/screen_pack_ops.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/silent_desktop.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

[[noreturn]] void Refuse(const FieldEdit& edit, const std::string& why) {
    throw FieldError("kdr set: " + QuotedValue(edit.name) + ": " + why);
}

// The UTF-8 text of the command line as the engine's Windows-1252 bytes, or nothing when it is
// not UTF-8 or holds a character the code page has no byte for.
std::optional<std::string> EngineBytes(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        const auto byte = UnicodeToCp1252(c);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        i += static_cast<std::size_t>(length);
    }
    return bytes;
}

std::string Text(const FieldEdit& edit) {
    if (auto bytes = EngineBytes(edit.value))
        return std::move(*bytes);
    Refuse(edit, "the value is not a text of the engine's code page (Windows-1252)");
}

// A text of an engine file written in `page`; `file` names the file in the refusal.
std::string Text(const FieldEdit& edit, CodePage page, const char* file) {
    if (auto bytes = EncodeFromUtf8(edit.value, page))
        return std::move(*bytes);
    Refuse(edit, std::string("the value is not a text of ") + file + "'s code page (" +
                     CodePageName(page) + ")");
}

// A text of the roster, in the code page select.def is written in.
std::string RosterText(const FieldEdit& edit, CodePage page) {
    if (auto bytes = EncodeFromUtf8(edit.value, page))
        return std::move(*bytes);
    Refuse(edit, std::string("the value is not a text of select.def's code page (") +
                     CodePageName(page) + ")");
}

// A text an engine key's line takes: the readers end a value at its first ";", drop its double
// quotes and trim its blanks, so a text with any of them would not read back as it was set.
// Texts of a file in another code page than Windows-1252 come in through that code page, whose
// double-byte characters never hold the bytes of ";" or a double quote.
std::string KeyText(const FieldEdit& edit, CodePage page = CodePage::Windows1252,
                    const char* file = nullptr) {
    std::string text = file != nullptr ? Text(edit, page, file) : Text(edit);
    if (text.find_first_of(";\"") != std::string::npos)
        Refuse(edit,
               "'" + QuotedValue(edit.value) +
                   "' holds a \";\" or a double quote, which would not read back from the file");
    if (!text.empty() && (IsDefBlank(text.front()) || IsDefBlank(text.back())))
        Refuse(edit, "'" + QuotedValue(edit.value) +
                         "' has blanks at an end, which would not read back from the file");
    return text;
}

bool Flag(const FieldEdit& edit) {
    if (edit.value == "true")
        return true;
    if (edit.value == "false")
        return false;
    Refuse(edit, "'" + QuotedValue(edit.value) + "' is not true or false");
}

int Number(const FieldEdit& edit, int min, int max) {
    const auto value = TryStrToInt(edit.value);
    if (!value || *value < min || *value > max) {
        Refuse(edit, "'" + QuotedValue(edit.value) + "' is not a whole number from " +
                         std::to_string(min) + " to " + std::to_string(max));
    }
    return *value;
}

// The number fields of the windows take a whole number (the window's field accepts only
// digits and signs as typed), within the limits the window gives them.
std::string WholeNumberText(const FieldEdit& edit, int min, int max) {
    return std::to_string(Number(edit, min, max));
}

constexpr int kNoLimit = std::numeric_limits<int>::max();

// The setup window's number fields, which have no limits.
bool IsConfigNumberField(std::string EngineConfig::*text) {
    return text == &EngineConfig::life || text == &EngineConfig::team1Vs2Life ||
           text == &EngineConfig::configGameSpeed || text == &EngineConfig::panningWidth ||
           text == &EngineConfig::playerCache;
}

// The lowest value of each of the motif window's preview number fields; their highest is 1000.
int PreviewFieldMinimum(MotifText field) {
    if (field == &MotifModel::previewColumns || field == &MotifModel::previewRows)
        return 1;
    if (field == &MotifModel::previewPosY || field == &MotifModel::previewCellSizeX ||
        field == &MotifModel::previewCellSizeY || field == &MotifModel::previewCellSpacing) {
        return 0;
    }
    return -1000;
}

// The row named by a part of the field's name, within a table of `size` rows.
std::size_t RowIndex(const FieldEdit& edit, std::string_view part, std::size_t size) {
    const auto value = TryStrToInt(std::string(part));
    if (!value || *value < 0 || static_cast<std::size_t>(*value) >= size) {
        Refuse(edit, "no row " + std::string(part) + " (the table has rows 0 to " +
                         std::to_string(size == 0 ? 0 : size - 1) + ")");
    }
    return static_cast<std::size_t>(*value);
}

std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t dot = name.find('.', pos);
        parts.push_back(name.substr(pos, dot == std::string_view::npos ? dot : dot - pos));
        if (dot == std::string_view::npos)
            return parts;
        pos = dot + 1;
    }
}

// The setup window: sliders within their range, lists by row, texts, check boxes; the width
// and the height match the resolution preset, and a preset sets both.
void SetConfig(EngineConfig& config, const FieldEdit& edit,
               const std::vector<std::string_view>& parts) {
    const std::string control(parts.size() > 1 ? parts[1] : "");
    if (parts.size() == 2 && control == "cbVideoRes") {
        const int last = static_cast<int>(ResolutionPresetItems().size()) - 1;
        ChooseResolutionPreset(config, Number(edit, -1, last));
        return;
    }
    const auto found = FindConfigKey(control);
    if (!found)
        Refuse(edit, "no such field");
    const ConfigKey& row = ConfigKeys()[*found];
    if (row.kind == KeyKind::CdaDevice) {
        // The editable list: its one row is the default drive, any other text is typed.
        const std::string_view part = parts.size() == 3 ? parts[2] : "";
        const std::string first = row.items.empty() ? std::string() : row.items[0];
        if (part == "text") {
            config.cdaDevice.text = KeyText(edit, config.codePage, "mugen.cfg");
            config.cdaDevice.row = config.cdaDevice.text == first ? 0 : -1;
        } else if (part == "row") {
            const int index = Number(edit, -1, 0);
            config.cdaDevice.row = index;
            config.cdaDevice.text = index == 0 ? first : std::string();
        } else {
            Refuse(edit, "no such field (cbSoundCdaDevice.text or cbSoundCdaDevice.row)");
        }
        return;
    }
    if (parts.size() != 2)
        Refuse(edit, "no such field");
    if (row.text != nullptr) {
        config.*row.text = IsConfigNumberField(row.text)
                               ? WholeNumberText(edit, -kNoLimit - 1, kNoLimit)
                               : KeyText(edit, config.codePage, "mugen.cfg");
        if (row.text == &EngineConfig::width || row.text == &EngineConfig::height)
            MatchResolutionPreset(config);
    } else if (row.flag != nullptr) {
        config.*row.flag = Flag(edit);
    } else if (row.kind == KeyKind::Position || row.kind == KeyKind::Time) {
        config.*row.number = Number(edit, row.min, row.max);
    } else {
        config.*row.number = Number(edit, -1, static_cast<int>(row.items.size()) - 1);
    }
}

// The motif window: texts take any text, the preview's number fields a whole number within
// their limits, check boxes true or false, the cursor blink list a row.
void SetMotif(Workspace& ws, const FieldEdit& edit, const std::vector<std::string_view>& parts) {
    if (parts.size() != 2)
        Refuse(edit, "no such field");
    MotifModel& motif = ws.motif;
    for (const MotifKey& key : MotifKeys()) {
        if (parts[1] != key.name)
            continue;
        if (key.text != nullptr) {
            motif.*key.text = KeyText(edit, motif.codePage, "system.def");
            ShowInPreviewFields(motif, key.text);
            // As the window's name field: the loaded pack's row takes the name.
            if (key.text == &MotifModel::infoName && !ws.state.Loading)
                RenameActivePack(ws.packs, ws.state.MotifPath, motif.infoName);
        } else if (key.flag != nullptr) {
            motif.*key.flag = Flag(edit);
        } else {
            motif.selectP2CursorBlink = Number(edit, -1, 1);
        }
        return;
    }
    for (const MotifTextField& field : MotifPreviewFields()) {
        if (parts[1] == field.name) {
            motif.*field.field = WholeNumberText(edit, PreviewFieldMinimum(field.field), 1000);
            // As in the window, the key the preview field shows takes its value, so that the
            // save writes it.
            ApplyPreviewField(motif, field.field);
            return;
        }
    }
    Refuse(edit, "no such field");
}

// A row's order and the max-matches of a group: the engine reads a whole number there, and an
// empty value (no order given, or no matches) is what the reader gives for none.
std::string RosterNumberText(const FieldEdit& edit, CodePage page) {
    if (!edit.value.empty() && !TryStrToInt(edit.value))
        Refuse(edit, "'" + QuotedValue(edit.value) + "' is not a whole number");
    return RosterText(edit, page);
}

void SetRoster(RosterModel& roster, const FieldEdit& edit,
               const std::vector<std::string_view>& parts) {
    const std::string_view table = parts.size() > 1 ? parts[1] : "";
    if ((table == "arcade" || table == "team") && parts.size() == 3) {
        auto& entries = table == "arcade" ? roster.ArcadeMaxMatches : roster.TeamMaxMatches;
        const std::size_t at = RowIndex(edit, parts[2], entries.size());
        entries[at] = RosterNumberText(edit, roster.codePage);
        return;
    }
    if (table == "chars" && parts.size() == 4) {
        CharRow& row = roster.chars[RowIndex(edit, parts[2], roster.chars.size())];
        const std::pair<const char*, std::string CharRow::*> fields[] = {
            {"nome", &CharRow::name},   {"stage", &CharRow::stage}, {"order", &CharRow::order},
            {"def", &CharRow::def},     {"music", &CharRow::music}, {"include", &CharRow::include},
            {"extra", &CharRow::extra},
        };
        for (const auto& [name, field] : fields) {
            if (parts[3] == name) {
                if (const std::string fault = RosterFieldFault(name, edit.value, false);
                    !fault.empty()) {
                    Refuse(edit, fault);
                }
                // The include mark as the reader gives it: "X" for includestage=1, a blank (or
                // nothing) for 0. Any other text would be written as includestage=1.
                if (parts[3] == "include" && edit.value != "X" && edit.value != " " &&
                    !edit.value.empty()) {
                    Refuse(edit, "'" + QuotedValue(edit.value) +
                                     "' is not X (the stage is included) or empty (it is not)");
                }
                row.*field = parts[3] == "order" ? RosterNumberText(edit, roster.codePage)
                                                 : RosterText(edit, roster.codePage);
                return;
            }
        }
    }
    if (table == "stages" && parts.size() == 4) {
        StageRow& row = roster.stages[RowIndex(edit, parts[2], roster.stages.size())];
        if (const std::string fault = RosterFieldFault(parts[3], edit.value, true);
            !fault.empty() && (parts[3] == "nome" || parts[3] == "def")) {
            Refuse(edit, fault);
        }
        if (parts[3] == "nome") {
            row.name = RosterText(edit, roster.codePage);
            return;
        }
        if (parts[3] == "def") {
            row.def = RosterText(edit, roster.codePage);
            return;
        }
    }
    Refuse(edit, "no such field");
}

void SetOption(Workspace& ws, const FieldEdit& edit, const std::vector<std::string_view>& parts) {
    const std::pair<const char*, bool*> fields[] = {
        {"AutoClose", &ws.options.AutoClose}, {"AutoSave", &ws.options.AutoSave},
        {"Backup", &ws.options.Backup},       {"ExtraInfo", &ws.options.ExtraInfo},
        {"TravaEspaco", &ws.view.LockSpaces},
    };
    if (parts.size() == 2) {
        for (const auto& [name, field] : fields) {
            if (parts[1] == name) {
                *field = Flag(edit);
                return;
            }
        }
        if (parts[1] == "Language") {
            if (edit.value != "original" && edit.value != "en" && edit.value != "es" &&
                edit.value != "pt_BR" && edit.value != "it")
                Refuse(edit, "the language is original, en, es, pt_BR or it");
            ws.options.Language = edit.value;
            return;
        }
    }
    Refuse(edit, "no such field");
}

void SetFight(FightFiles& fight, const FieldEdit& edit,
              const std::vector<std::string_view>& parts) {
    if (parts.size() == 2) {
        for (std::size_t i = 0; i < FightFiles::kCount; ++i) {
            if (parts[1] == kFightFileKeys[i].field) {
                fight.Field(i) = KeyText(edit, fight.codePage, "fight.def");
                return;
            }
        }
    }
    Refuse(edit, "no such field");
}

}  // namespace

FieldEdit ParseFieldEdit(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw FieldError("kdr set: '" + QuotedValue(argument) +
                         "' is not NAME=VALUE (a field of the dump, then its value)");
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

void SetField(Workspace& ws, const FieldEdit& edit) {
    const std::vector<std::string_view> parts = SplitName(edit.name);
    // Every engine file holds one value on one line.
    if (edit.value.find_first_of("\r\n") != std::string::npos)
        Refuse(edit, "a value cannot hold a line break");
    const std::string_view group = parts[0];
    if (group == "config")
        SetConfig(ws.config, edit, parts);
    else if (group == "motif")
        SetMotif(ws, edit, parts);
    else if (group == "roster")
        SetRoster(ws.roster, edit, parts);
    else if (group == "options")
        SetOption(ws, edit, parts);
    else if (group == "fight")
        SetFight(ws.fight, edit, parts);
    else
        Refuse(edit, "no such field (config, motif, fight, options and roster can be set)");
}

int RunSet(const std::vector<std::string>& arguments) {
    std::vector<FieldEdit> edits;
    std::optional<std::string> engine;
    try {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == "--engine" && i + 1 < arguments.size())
                engine = arguments[++i];
            else
                edits.push_back(ParseFieldEdit(arguments[i]));
        }
        if (edits.empty())
            throw FieldError("kdr set: no NAME=VALUE given");
    } catch (const FieldError& e) {
        std::cerr << e.what() << "\n";
        return 64;
    }

    Workspace ws;
    SilentDesktop desktop;
    std::optional<std::string> error;
    int code = 0;
    try {
        // The reading of `kdr resave`.
        if (!FindCommandEngine(ws, engine, desktop)) {
            std::cerr << kNoEngineFolder;
            return 2;
        }
        // From the reading to the end of the save no other save writes the folder: one that
        // ran in between would be turned back by this save, whose models were read before it.
        const fs::FolderLock lock = LockEngineFolder(ws.state);
        ReadStartupPacks(ws);
        // A refused edit writes nothing, not even the backups: they are made once every edit
        // is accepted, with the Backup option the reading had.
        ReloadAll(ws);
        const bool backup = ws.options.Backup;
        // Every edit is checked against the model that was read before anything is saved.
        try {
            for (const FieldEdit& edit : edits)
                SetField(ws, edit);
        } catch (const FieldError& e) {
            std::cerr << e.what() << "\n";
            return 64;
        }
        MakeEngineBackups(ws, backup);
        SaveAll(ws);
    } catch (const std::exception& e) {
        error = e.what();
        code = 1;
    }
    std::cout << DumpWorkspace(ws, error).dump(2) << "\n";
    return code;
}

}  // namespace kdr
