/*
 * Finds, reads and writes kdr.ini, and merges a save with changes another program made to the file
 * in the meantime. Reading fills the models and then records a snapshot in ws.settingsRead: the
 * file's text and each setting's value. WriteSettings compares the models, that snapshot and the
 * file as it is now to decide which side wins for a setting. ReadSettings and ReadScreenPackList
 * record separate parts of the snapshot, so both must run before a save that is to merge.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "app/workspace.h"
#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr const char* kKdr = "KDR";
constexpr const char* kScreenpacks = "Screenpacks";

// Returns the text as the file spells it, not the parsed number; a Left of "abc" comes back as the
// fallback "-2".
std::string WholeNumberOr(const IniDocument& settings, const char* key, const char* fallback) {
    std::string text = settings.ReadText(kKdr, key, fallback);
    return TryStrToInt(text) ? text : std::string(fallback);
}

int PageIndex(const IniDocument& settings, const char* key) {
    return TryStrToInt(settings.ReadText(kKdr, key, "0")).value_or(0);
}

// The number after "sp", or nothing for a key of another form.
std::optional<int> PackKeyNumber(const std::string& key) {
    // At least one character must follow the prefix, whose case does not matter: "SP12" goes on to
    // give 12, while "sp" alone gives nothing.
    if (key.size() < 3 || !EqualsNoCase(key.substr(0, 2), "sp"))
        return std::nullopt;
    const std::string digits = key.substr(2);
    // Signs and spaces are turned away before the conversion, so "sp-1" is sorted as text and not
    // as a number.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return TryStrToInt(digits);
}

// One setting as the writer writes it. An optional one joins a file that lacks it only once
// its value is not `fallback`, so that a kdr.ini of an older version stays as it was.
struct Entry {
    const char* section;
    const char* key;
    std::string value;
    bool optional = false;
    // Must equal what ReadSettings takes for a missing key, or leaving the key out would change
    // the setting at the next read.
    const char* fallback = "";
};

// Every setting of [Mugen] and [KDR], in the writer's order; the engine folder first.
std::vector<Entry> Entries(const Workspace& ws) {
    const AppState& state = ws.state;
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    // Snapshots are compared with this list by index, so its length and order must not depend on
    // the workspace's contents.
    return {
        {"Mugen", "path", state.MugenPath},
        {kKdr, "Window", state.WindowCode},
        {kKdr, "WinSetup", std::to_string(ws.view.WinSetup)},
        {kKdr, "WinSystem", std::to_string(ws.view.WinSystem)},
        {kKdr, "AutoClose", flag(ws.options.AutoClose)},
        {kKdr, "AutoSave", flag(ws.options.AutoSave)},
        {kKdr, "ExtraInfo", flag(ws.options.ExtraInfo)},
        {kKdr, "Language", ws.options.Language, true, "original"},
        {kKdr, "Maximizado", state.Maximized},
        {kKdr, "Left", state.Left},
        {kKdr, "Top", state.Top},
        {kKdr, "Backup", flag(ws.options.Backup)},
        {kKdr, "TravaEspaco", flag(ws.view.LockSpaces)},
        {kKdr, "ShowNames", flag(ws.view.ShowNames)},
        {kKdr, "ShowSpaces", flag(ws.view.ShowSpaces)},
        {kKdr, "AutoScale", flag(ws.view.AutoScale)},
        {kKdr, "Icons", ws.view.IconsNames ? "names" : "pastas"},
        // The portrait switches join the file only once they are turned off.
        {kKdr, "Portraits", flag(ws.view.Portraits), true, "1"},
        {kKdr, "PreviewPortraits", flag(ws.view.PreviewPortraits), true, "1"},
    };
}

std::vector<std::string> Values(const Workspace& ws) {
    std::vector<std::string> values;
    for (const Entry& entry : Entries(ws))
        values.push_back(entry.value);
    return values;
}

// The [Screenpacks] lines the writer makes: rows without a path are skipped and their numbers
// are not given to the next rows.
std::vector<std::string> PackLines(const ScreenPackList& packs) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < packs.rows.size(); ++i) {
        const ScreenPackEntry& row = packs.rows[i];
        // With three rows of which the second has no path, the result is sp1 and sp3.
        if (!row.path.empty())
            lines.push_back("sp" + std::to_string(i + 1) + "=" + row.name + ";" + row.path);
    }
    return lines;
}

// The section's keys and raw values as the file holds them.
std::vector<std::string> SectionLines(const IniDocument& doc, const char* section) {
    // Two sections compare equal only when their keys, their values and the order of the keys all
    // match.
    std::vector<std::string> lines;
    for (const std::string& key : doc.ReadKeys(section))
        lines.push_back(key + "=" + doc.ReadText(section, key, ""));
    return lines;
}

// An empty folder stays empty, so that "no folder" does not turn into the root folder.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += fs::Separator();
    return folder;
}

}  // namespace

std::optional<std::string> SystemEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Only an unset variable gives nothing; one set to an empty text is returned as such, and
    // UserSettingsFolder treats it as unset itself.
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string UserSettingsFolder(const EnvironmentLookup& env) {
    const auto set = [&](const char* name) {
        std::optional<std::string> value = env(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    const std::string app = kSettingsAppName;
#ifdef _WIN32
    if (const auto local = set("LOCALAPPDATA"))
        return WithSeparator(WithSeparator(*local) + app);
    return {};
#else
    std::optional<std::string> home = set("HOME");
    if (!home) {
        // Without HOME the user database names the home folder. The entry belongs to the system
        // and may be null, so its text is copied at once.
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir)
            home = std::string(user->pw_dir);
    }
#ifdef __APPLE__
    return home ? WithSeparator(WithSeparator(*home) + "Library/Preferences/" + app)
                : std::string();
#else
    // A relative XDG_CONFIG_HOME is not valid and counts as unset.
    if (const auto config = set("XDG_CONFIG_HOME"); config && config->front() == '/')
        return WithSeparator(WithSeparator(*config) + app);
    return home ? WithSeparator(WithSeparator(*home) + ".config/" + app) : std::string();
#endif
#endif
}

std::string SettingsFolderFor(const std::string& startFolder, const EnvironmentLookup& env) {
    const std::string start = WithSeparator(startFolder);
    if (fs::FileExists(start + "kdr.ini") || fs::FileExists(start + "mugen.exe"))
        return start;
    const std::string user = UserSettingsFolder(env);
    return user.empty() ? start : user;
}

std::string SettingsPath(const Workspace& ws) {
    // The file name is simply appended, so whichever folder is used must already end in a
    // separator.
    const std::string& folder =
        ws.state.SettingsFolder.empty() ? ws.state.StartPath : ws.state.SettingsFolder;
    return folder + "kdr.ini";
}

void CheckSettingsWritable(const Workspace& ws) {
    const std::string& folder = ws.state.SettingsFolder;
    // This check creates nothing: a settings folder that is still missing is only tested for
    // whether it could be made.
    if (folder.empty() || fs::FolderExists(folder)) {
        fs::CheckWritable(SettingsPath(ws));
        return;
    }
    fs::CheckFolderCreatable(folder, SettingsPath(ws));
}

IniFile SettingsFileForWrite(const Workspace& ws) {
    const std::string path = SettingsPath(ws);
    const std::string& folder = ws.state.SettingsFolder;
    if (!folder.empty() && !fs::FolderExists(folder))
        fs::CreateFolders(folder, path);
    return IniFile(path);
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
    // Link1 and Link2 are not in the writer's list, so a save leaves their lines in the file
    // alone.
    ws.options.Link1 = settings.ReadText(kKdr, "Link1", "");
    ws.options.Link2 = settings.ReadText(kKdr, "Link2", "");
    ws.view.LockSpaces = settings.ReadFlag(kKdr, "TravaEspaco", false);
    ws.view.ShowNames = settings.ReadFlag(kKdr, "ShowNames", true);
    ws.view.ShowSpaces = settings.ReadFlag(kKdr, "ShowSpaces", true);
    ws.view.AutoScale = settings.ReadFlag(kKdr, "AutoScale", true);
    // Any text other than exactly "names" reads as false, and the next save then writes it as
    // "pastas".
    ws.view.IconsNames = settings.ReadText(kKdr, "Icons", "names") == "names";
    ws.view.Portraits = settings.ReadFlag(kKdr, "Portraits", true);
    ws.view.PreviewPortraits = settings.ReadFlag(kKdr, "PreviewPortraits", true);
    SettingsRead& read = ws.settingsRead;
    read.taken = true;
    read.file = settings.Serialize();
    // Taken from the models and not from the file's text: a Left of "abc" is recorded as "-2", so
    // the correction does not look like an edit at the next save.
    read.values = Values(ws);
    read.pathKept = false;
}

void ReadScreenPackList(const IniDocument& settings, Workspace& ws) {
    std::vector<std::string> keys = settings.ReadKeys(kScreenpacks);
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        const auto na = PackKeyNumber(a), nb = PackKeyNumber(b);
        // Compared as numbers, sp2 comes before sp10, which text order would reverse. Equal
        // numbers keep the order ReadKeys gave them.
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
        // A line holds "name;path", so the path arrives as the value's comment. The first
        // character, the semicolon, is cut off, and the empty check is needed because substr(1)
        // throws on an empty string.
        const std::string value = settings.ReadText(kScreenpacks, key, "erro");
        const std::string comment = DefComment(value);
        list.rows.push_back(
            {DefValue(value), comment.empty() ? std::string() : DefTrim(comment.substr(1))});
    }
    // One row is kept at least, so that index 0 is valid and the clamp in WriteSettings never gets
    // an upper bound below 0.
    if (list.rows.empty())
        list.rows.emplace_back();
    // Built from the rows, so it has the numbering a save would give: keys sp3 and sp7 are
    // recorded as sp1 and sp2, and renumbering alone does not count as an edit.
    ws.settingsRead.packs = PackLines(list);
}

void WriteSettings(Workspace& ws) {
    IniFile file = SettingsFileForWrite(ws);
    // A kdr.ini that is there but cannot be read is refused, not replaced by the keys below
    // alone: its translation and every section of another program would be lost.
    IniDocument settings = file.LoadForWrite();
    SettingsRead& read = ws.settingsRead;
    // Another program wrote the file since this run read or wrote it: the file as this run
    // knew it tells which of its settings the other program changed.
    const bool changedOutside = read.taken && settings.Serialize() != read.file;
    const IniDocument known = changedOutside ? IniDocument::Parse(read.file) : IniDocument();
    // Tied to changedOutside because known is otherwise an empty document, from which any key in
    // the file would seem to differ.
    const auto outsideChanged = [&](const char* section, const char* key) {
        return changedOutside && settings.Find(section, key) != known.Find(section, key);
    };
    const std::vector<Entry> entries = Entries(ws);
    bool adopt = false;
    // Held in a local because the ReadSettings call below clears the stored flag.
    bool pathKept = read.pathKept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const bool isPath = i == 0;
        // Without an earlier read, or without a recorded value at this index, the model's value
        // counts as edited and gets written.
        const bool changedHere =
            !read.taken || i >= read.values.size() || entry.value != read.values[i];
        if (!changedHere) {
            // After the save that kept the other program's folder, the snapshot already contains
            // it and the file no longer looks changed. Without this test the next save would
            // overwrite that folder with this run's own.
            if (isPath && pathKept)
                continue;
            // Example: ShowNames was read as "1" and is still "1" here, but the file now says "0".
            // The line is left alone and the models are read again after the store. A changed
            // engine folder is only marked as kept.
            if (outsideChanged(entry.section, entry.key)) {
                (isPath ? pathKept : adopt) = true;
                continue;
            }
        } else if (isPath) {
            // A folder chosen in this run ends the hold and is written below.
            pathKept = false;
        }
        if (entry.optional && entry.value == entry.fallback &&
            !settings.Find(entry.section, entry.key)) {
            continue;
        }
        settings.WriteText(entry.section, entry.key, entry.value);
    }
    const std::vector<std::string> packs = PackLines(ws.packs);
    // The list is decided as a whole, not line by line: the other program's list stays only if
    // this run's list equals the one it recorded.
    const bool packsChangedHere = !read.taken || packs != read.packs;
    const bool keepPacks =
        !packsChangedHere && changedOutside &&
        SectionLines(settings, kScreenpacks) != SectionLines(known, kScreenpacks);
    if (!keepPacks) {
        // Dropped first, since writing alone would leave the lines of rows that no longer exist.
        settings.DropSection(kScreenpacks);
        for (const std::string& line : packs) {
            // The key itself has no equals sign, so splitting at the first one keeps a name or
            // path that contains another intact.
            const std::size_t eq = line.find('=');
            settings.WriteText(kScreenpacks, line.substr(0, eq), line.substr(eq + 1));
        }
    }
    // The models and the snapshot change only after this call, so an exception here leaves both as
    // they were.
    file.Store(settings);

    // The models take what the other program wrote; this run keeps its engine folder.
    if (adopt) {
        const std::string mugenPath = ws.state.MugenPath;
        // The edits of this run are already in settings, so reading it back keeps them and adds
        // the other program's values.
        ReadSettings(settings, ws);
        ws.state.MugenPath = mugenPath;
    }
    if (keepPacks) {
        // Reading the list resets the selection to 0. The old index is put back within the new
        // size: index 4 in a list of three rows becomes 2.
        const int selected = ws.packs.selected;
        ReadScreenPackList(settings, ws);
        ws.packs.selected = std::clamp(selected, 0, static_cast<int>(ws.packs.rows.size()) - 1);
    }
    if (adopt || keepPacks)
        ++read.adoptions;
    read.taken = true;
    read.file = settings.Serialize();
    // Recorded after this run's engine folder is restored, so the next save does not mistake that
    // folder for an edit.
    read.values = Values(ws);
    read.packs = PackLines(ws.packs);
    read.pathKept = pathKept;
}

}  // namespace kdr
