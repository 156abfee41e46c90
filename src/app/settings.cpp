#include "app/settings.h"

#include <algorithm>

#include "app/workspace.h"
#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr const char* kKdr = "KDR";
constexpr const char* kScreenpacks = "Screenpacks";

std::string WholeNumberOr(const IniDocument& settings, const char* key, const char* fallback) {
    std::string text = settings.ReadText(kKdr, key, fallback);
    return TryStrToInt(text) ? text : std::string(fallback);
}

int PageIndex(const IniDocument& settings, const char* key) {
    return TryStrToInt(settings.ReadText(kKdr, key, "0")).value_or(0);
}

// The number after "sp", or nothing for a key of another form.
std::optional<int> PackKeyNumber(const std::string& key) {
    if (key.size() < 3 || !EqualsNoCase(key.substr(0, 2), "sp"))
        return std::nullopt;
    const std::string digits = key.substr(2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return TryStrToInt(digits);
}

}  // namespace

std::string SettingsPath(const Workspace& ws) {
    return ws.state.StartPath + "kdr.ini";
}

void ReadSettings(const IniDocument& settings, Workspace& ws) {
    AppState& state = ws.state;
    state.MugenPath = settings.ReadText("Mugen", "Path", "erro");
    state.Maximized = settings.ReadText(kKdr, "Maximizado", "0");
    state.Left = WholeNumberOr(settings, "Left", "-2");
    state.Top = WholeNumberOr(settings, "Top", "-2");
    state.WindowCode = settings.ReadText(kKdr, "Window", "0");
    ws.view.WinSetup = PageIndex(settings, "WinSetup");
    ws.view.WinSystem = PageIndex(settings, "WinSystem");
    ws.options.AutoClose = settings.ReadFlag(kKdr, "AutoClose", false);
    ws.options.AutoSave = settings.ReadFlag(kKdr, "AutoSave", true);
    ws.options.Backup = settings.ReadFlag(kKdr, "Backup", true);
    ws.options.ExtraInfo = settings.ReadFlag(kKdr, "ExtraInfo", false);
    ws.options.Language = settings.ReadText(kKdr, "Language", "original");
    ws.options.Link1 = settings.ReadText(kKdr, "Link1", "");
    ws.options.Link2 = settings.ReadText(kKdr, "Link2", "");
    ws.view.LockSpaces = settings.ReadFlag(kKdr, "TravaEspaco", false);
    ws.view.ShowNames = settings.ReadFlag(kKdr, "ShowNames", true);
    ws.view.ShowSpaces = settings.ReadFlag(kKdr, "ShowSpaces", true);
    ws.view.AutoScale = settings.ReadFlag(kKdr, "AutoScale", true);
    ws.view.IconsNames = settings.ReadText(kKdr, "Icons", "names") == "names";
    ws.view.Portraits = settings.ReadFlag(kKdr, "Portraits", true);
    ws.view.PreviewPortraits = settings.ReadFlag(kKdr, "PreviewPortraits", true);
}

void ReadScreenPackList(const IniDocument& settings, Workspace& ws) {
    std::vector<std::string> keys = settings.ReadKeys(kScreenpacks);
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        const auto na = PackKeyNumber(a), nb = PackKeyNumber(b);
        if (na && nb)
            return *na < *nb;
        if (na || nb)
            return na.has_value();
        return LessNoCase(a, b);
    });
    ScreenPackList& list = ws.packs;
    list.rows.clear();
    list.selected = 0;
    for (const std::string& key : keys) {
        const std::string value = settings.ReadText(kScreenpacks, key, "erro");
        const std::string comment = DefComment(value);
        list.rows.push_back(
            {DefValue(value), comment.empty() ? std::string() : DefTrim(comment.substr(1))});
    }
    if (list.rows.empty())
        list.rows.emplace_back();
}

void WriteSettings(const Workspace& ws) {
    IniFile file(SettingsPath(ws));
    // A kdr.ini that is there but cannot be read is refused, not replaced by the keys below
    // alone: its translation and every section of another program would be lost.
    IniDocument settings = file.LoadForWrite();
    const AppState& state = ws.state;
    const auto flag = [&](const char* key, bool value) {
        settings.WriteText(kKdr, key, value ? "1" : "0");
    };
    settings.WriteText("Mugen", "path", state.MugenPath);
    settings.WriteText(kKdr, "Window", state.WindowCode);
    settings.WriteText(kKdr, "WinSetup", std::to_string(ws.view.WinSetup));
    settings.WriteText(kKdr, "WinSystem", std::to_string(ws.view.WinSystem));
    flag("AutoClose", ws.options.AutoClose);
    flag("AutoSave", ws.options.AutoSave);
    flag("ExtraInfo", ws.options.ExtraInfo);
    // The language joins a file that lacks it only once another than the original is chosen,
    // so a kdr.ini of an older version stays as it was.
    if (ws.options.Language != "original" || settings.Find(kKdr, "Language"))
        settings.WriteText(kKdr, "Language", ws.options.Language);
    settings.WriteText(kKdr, "Maximizado", state.Maximized);
    settings.WriteText(kKdr, "Left", state.Left);
    settings.WriteText(kKdr, "Top", state.Top);
    flag("Backup", ws.options.Backup);
    flag("TravaEspaco", ws.view.LockSpaces);
    flag("ShowNames", ws.view.ShowNames);
    flag("ShowSpaces", ws.view.ShowSpaces);
    flag("AutoScale", ws.view.AutoScale);
    settings.WriteText(kKdr, "Icons", ws.view.IconsNames ? "names" : "pastas");
    // The portrait switches join a file that lacks them only once they are turned off, so a
    // settings file of an older version stays as it was while they keep their defaults.
    const auto optionalFlag = [&](const char* key, bool value, bool fallback) {
        if (value != fallback || settings.ReadText(kKdr, key, "\x01") != "\x01")
            flag(key, value);
    };
    optionalFlag("Portraits", ws.view.Portraits, true);
    optionalFlag("PreviewPortraits", ws.view.PreviewPortraits, true);
    settings.DropSection(kScreenpacks);
    // Rows without a path are skipped and their numbers are not given to the next rows.
    for (std::size_t i = 0; i < ws.packs.rows.size(); ++i) {
        const ScreenPackEntry& row = ws.packs.rows[i];
        if (row.path.empty())
            continue;
        settings.WriteText(kScreenpacks, "sp" + std::to_string(i + 1), row.name + ";" + row.path);
    }
    file.Store(settings);
}

}  // namespace kdr
