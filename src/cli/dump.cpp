#include "cli/dump.h"

#include "app/workspace.h"
#include "motif/system_def.h"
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
    Json motif = Json::object();
    for (const MotifKey& key : MotifKeys()) {
        if (key.text != nullptr)
            motif[key.name] = Utf8(ws.motif.*key.text);
        else if (key.flag != nullptr)
            motif[key.name] = ws.motif.*key.flag;
        else
            motif[key.name] = ws.motif.cbP2CurBlink;
    }
    for (const MotifTextField& field : MotifPreviewFields())
        motif[field.name] = Utf8(ws.motif.*field.field);
    out["motif"] = std::move(motif);
    Json motifRaw = Json::object();
    for (const MotifKey& key : MotifKeys()) {
        const auto raw = ws.motif.Raw.find(key.RawName());
        motifRaw[key.RawName()] = Utf8(raw == ws.motif.Raw.end() ? "" : raw->second);
    }
    out["motifRaw"] = std::move(motifRaw);
    Json packs = Json::array();
    for (const ScreenPackEntry& row : ws.packs.rows) {
        packs.push_back({{"name", Utf8(row.name)}, {"path", Utf8(row.path)}});
    }
    out["packs"] = std::move(packs);
    out["backups"]["system"] = Utf8(ws.backups.system);
    return out;
}

}  // namespace kdr
