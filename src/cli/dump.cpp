/*
 * Turns a Workspace, as loaded so far, into one ordered JSON object that `kdr dump`, `resave` and
 * `set` print. DumpWorkspace walks the models group by group, mostly through the key tables that
 * pair a name with a member pointer, so a key added to such a table shows up here without new
 * code. Most texts are decoded as Windows-1252, while roster texts go through the roster's own
 * code page. The names and array positions made here are those `kdr set` takes as config.X or
 * roster.chars.N.X, so renaming one breaks scripts.
 */
#include "cli/dump.h"

#include "app/workspace.h"
#include "config/engine_config.h"
#include "fight/fight_files.h"
#include "motif/system_def.h"
#include "platform/codepage.h"
#include "roster/own_name.h"

namespace kdr {

namespace {

// JSON strings must be UTF-8, and nlohmann's dump() throws on other bytes, so engine texts pass
// through here before they are stored.
std::string Utf8(const std::string& bytes) {
    return Cp1252ToUtf8(bytes);
}

// Each state as the window shows it: positions and rows as numbers (-1 for no row), texts,
// flags, and the CD-audio device's row with its text.
nlohmann::ordered_json DumpConfig(const EngineConfig& config) {
    using Json = nlohmann::ordered_json;
    Json out = Json::object();
    for (const ConfigKey& row : ConfigKeys()) {
        // A key without a control has no name to be listed under; it still appears in
        // DumpConfigRaw, which goes over every key.
        if (row.control == nullptr)
            continue;
        // The kind is tested first because the CD-audio row has two values. After it the pointers
        // decide, and a row with neither text nor flag is read through `number`, which must then
        // be set.
        if (row.kind == KeyKind::CdaDevice) {
            out[row.control] = {{"row", config.cdaDevice.row},
                                {"text", Utf8(config.cdaDevice.text)}};
        } else if (row.text != nullptr) {
            out[row.control] = Utf8(config.*row.text);
        } else if (row.flag != nullptr) {
            out[row.control] = config.*row.flag;
        } else {
            out[row.control] = config.*row.number;
        }
    }
    // The resolution preset is a field of the config that the loop does not reach, so it is added
    // by hand under the name SetConfig looks for.
    out["cbVideoRes"] = config.resolutionPreset;
    return out;
}

nlohmann::ordered_json DumpConfigRaw(const EngineConfig& config, const AppState& state) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const auto& keys = ConfigKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // config.raw runs parallel to ConfigKeys(): raw[i] belongs to keys[i]. The motif key is
        // the exception, its current value being the one in AppState.
        const std::string& raw = i == MotifKeyRow() ? state.MotifPath : config.raw[i];
        // The section is part of the name, so the same key in two sections gives two entries
        // instead of one overwriting the other.
        out[std::string(keys[i].section) + "/" + keys[i].key] = Utf8(raw);
    }
    return out;
}

}  // namespace

nlohmann::ordered_json DumpWorkspace(const Workspace& ws, const std::optional<std::string>& error) {
    using Json = nlohmann::ordered_json;
    const AppState& s = ws.state;
    Json out;
    // "error" is present in each dump: null when nothing failed, else the message, with the models
    // below it as far as they were loaded.
    out["error"] = error ? Json(Utf8(*error)) : Json(nullptr);
    out["state"] = {
        {"MugenPath", Utf8(s.MugenPath)},   {"StartPath", Utf8(s.StartPath)},
        {"MotifPath", Utf8(s.MotifPath)},   {"MotifFolder", Utf8(s.MotifFolder)},
        {"PackName", Utf8(s.PackName)},     {"PackAuthor", Utf8(s.PackAuthor)},
        {"SelectFile", Utf8(s.SelectFile)}, {"FightFile", Utf8(s.FightFile)},
        {"WindowCode", Utf8(s.WindowCode)}, {"Loading", s.Loading},
    };
    // TravaEspaco comes from ws.view, not ws.options, though it is listed and set among the
    // options.
    out["options"] = {
        {"AutoClose", ws.options.AutoClose}, {"AutoSave", ws.options.AutoSave},
        {"Backup", ws.options.Backup},       {"ExtraInfo", ws.options.ExtraInfo},
        {"TravaEspaco", ws.view.LockSpaces}, {"Language", ws.options.Language},
    };
    out["config"] = DumpConfig(ws.config);
    out["configRaw"] = DumpConfigRaw(ws.config, s);
    Json inputs = Json::object();
    for (std::size_t i = 0; i < kInputCount; ++i)
        inputs[InputLabels()[i]] = Utf8(ws.config.inputs[i].name);
    out["inputs"] = std::move(inputs);
    Json motif = Json::object();
    // A key with neither text nor flag is taken to be the cursor blink list. A key of another kind
    // added to the table needs its own branch here, or it would show the blink's value.
    for (const MotifKey& key : MotifKeys()) {
        if (key.text != nullptr)
            motif[key.name] = Utf8(ws.motif.*key.text);
        else if (key.flag != nullptr)
            motif[key.name] = ws.motif.*key.flag;
        else
            motif[key.name] = ws.motif.selectP2CursorBlink;
    }
    // The preview fields share the object with the keys above, so a field named like a key would
    // replace that key's value.
    for (const MotifTextField& field : MotifPreviewFields())
        motif[field.name] = Utf8(ws.motif.*field.field);
    out["motif"] = std::move(motif);
    Json motifRaw = Json::object();
    for (const MotifKey& key : MotifKeys()) {
        // find() is used since a lookup must not insert into the const model. A key missing from
        // Raw is shown as "", the same as one with an empty value.
        const auto raw = ws.motif.Raw.find(key.RawName());
        motifRaw[key.RawName()] = Utf8(raw == ws.motif.Raw.end() ? "" : raw->second);
    }
    out["motifRaw"] = std::move(motifRaw);
    // The roster's texts in select.def's code page; `shown` is the name the grid shows: the
    // row's own, else the one its .def gives in that file's code page.
    const RosterModel& roster = ws.roster;
    const auto rosterText = [&](const std::string& bytes) {
        return DecodeToUtf8(bytes, roster.codePage);
    };
    // One OwnNames, made for this engine folder, serves both the character and the stage loop.
    OwnNames names(s.MugenPath);
    const auto shownText = [](const ShownName& shown) {
        return DecodeToUtf8(shown.bytes, shown.codePage);
    };
    Json chars = Json::array();
    // No row is skipped, so a position in the array is the row number: roster.chars.4 in `kdr set`
    // and --p1 4 in `kdr screen` both mean the fifth entry.
    for (const CharRow& row : roster.chars) {
        chars.push_back({{"nome", rosterText(row.name)},
                         {"stage", rosterText(row.stage)},
                         {"order", rosterText(row.order)},
                         {"def", rosterText(row.def)},
                         {"music", rosterText(row.music)},
                         {"include", rosterText(row.include)},
                         {"extra", rosterText(row.extra)},
                         {"shown", shownText(ShownCharName(roster, row, names))}});
    }
    Json stages = Json::array();
    for (const StageRow& row : roster.stages) {
        stages.push_back({{"nome", rosterText(row.name)},
                          {"def", rosterText(row.def)},
                          {"shown", shownText(ShownStageName(roster, row, names))}});
    }
    Json arcade = Json::array();
    Json team = Json::array();
    for (const std::string& text : roster.ArcadeMaxMatches)
        arcade.push_back(rosterText(text));
    for (const std::string& text : roster.TeamMaxMatches)
        team.push_back(rosterText(text));
    out["roster"] = {{"codePage", CodePageName(roster.codePage)},
                     {"chars", std::move(chars)},
                     {"stages", std::move(stages)},
                     {"arcade", std::move(arcade)},
                     {"team", std::move(team)}};
    Json fight = Json::object();
    // Field(i) and kFightFileKeys[i] must keep the same order, as the index alone ties a value to
    // its name.
    for (std::size_t i = 0; i < FightFiles::kCount; ++i)
        fight[kFightFileKeys[i].field] = Utf8(ws.fight.Field(i));
    out["fight"] = std::move(fight);
    Json packs = Json::array();
    for (const ScreenPackEntry& row : ws.packs.rows) {
        packs.push_back({{"name", Utf8(row.name)}, {"path", Utf8(row.path)}});
    }
    out["packs"] = std::move(packs);
    out["backups"]["mugen"] = Utf8(ws.backups.mugen);
    out["backups"]["select"] = Utf8(ws.backups.select);
    out["backups"]["system"] = Utf8(ws.backups.system);
    out["backups"]["fight"] = Utf8(ws.backups.fight);
    return out;
}

}  // namespace kdr
