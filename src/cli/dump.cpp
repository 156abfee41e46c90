#include "cli/dump.h"

#include "app/workspace.h"
#include "platform/codepage.h"

namespace kdr {

namespace {

std::string Utf8(const std::string& bytes) {
    return Cp1252ToUtf8(bytes);
}

}  // namespace

nlohmann::ordered_json DumpWorkspace(const Workspace& ws, const std::optional<std::string>& error) {
    using Json = nlohmann::ordered_json;
    const AppState& s = ws.state;
    Json out;
    out["error"] = error ? Json(Utf8(*error)) : Json(nullptr);
    out["state"] = {
        {"MugenPath", Utf8(s.MugenPath)},   {"StartPath", Utf8(s.StartPath)},
        {"MotifPath", Utf8(s.MotifPath)},   {"MotifFolder", Utf8(s.MotifFolder)},
        {"PackName", Utf8(s.PackName)},     {"PackAuthor", Utf8(s.PackAuthor)},
        {"SelectFile", Utf8(s.SelectFile)}, {"FightFile", Utf8(s.FightFile)},
        {"WindowCode", Utf8(s.WindowCode)}, {"Loading", s.Loading},
    };
    out["options"] = {
        {"AutoClose", ws.options.AutoClose},  {"AutoSave", ws.options.AutoSave},
        {"Backup", ws.options.Backup},        {"ExtraInfo", ws.options.ExtraInfo},
        {"TravaEspaco", ws.view.TravaEspaco},
    };
    Json chars = Json::array();
    for (const CharRow& row : ws.roster.chars) {
        chars.push_back({{"nome", Utf8(row.nome)},
                         {"stage", Utf8(row.stage)},
                         {"order", Utf8(row.order)},
                         {"def", Utf8(row.def)},
                         {"music", Utf8(row.music)},
                         {"include", Utf8(row.include)},
                         {"extra", Utf8(row.extra)}});
    }
    Json stages = Json::array();
    for (const StageRow& row : ws.roster.stages)
        stages.push_back({{"nome", Utf8(row.nome)}, {"def", Utf8(row.def)}});
    Json arcade = Json::array();
    Json team = Json::array();
    for (const std::string& text : ws.roster.ArcadeMaxMatches)
        arcade.push_back(Utf8(text));
    for (const std::string& text : ws.roster.TeamMaxMatches)
        team.push_back(Utf8(text));
    out["roster"] = {{"chars", std::move(chars)},
                     {"stages", std::move(stages)},
                     {"arcade", std::move(arcade)},
                     {"team", std::move(team)}};
    Json packs = Json::array();
    for (const ScreenPackEntry& row : ws.packs.rows) {
        packs.push_back({{"name", Utf8(row.name)}, {"path", Utf8(row.path)}});
    }
    out["packs"] = std::move(packs);
    out["backups"]["select"] = Utf8(ws.backups.select);
    return out;
}

}  // namespace kdr
