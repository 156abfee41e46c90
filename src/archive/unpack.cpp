/*
 * Turns a downloaded archive into installed characters and stages, in two phases. ReadArchivePlan
 * lists the entries, checks them, sorts the .def files and marks the first picks; ExistingTargets
 * and AddFromArchive then work from that plan without changing it, both through PlanWork and
 * AddStageFiles, which turn the picks into target folders, stage files and roster rows.
 * AddFromArchive streams the entries into work paths beside their targets, then swaps them in by
 * rename. A WorkSpace object owns what has been created until the swap is done, so a thrown Error
 * or a cancel cleans up by leaving the function.
 */
#include "archive/unpack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <system_error>

#include "archive/archive_contents.h"
#include "archive/zip_row.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace stdfs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The parts of an entry's name, its case kept; nothing when the name would land outside the
// folder it is unpacked into: empty, absolute ("/x", "\x"), a drive letter ("C:"), or a ".."
// part. "." parts and repeated separators are dropped.
std::optional<std::vector<std::string>> SafeParts(std::string_view name) {
    // A ":" is refused at any position, not just after a drive letter.
    if (name.empty() || IsSeparator(name.front()) || name.find(':') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    // The loop runs one step past the last character so that the final part is flushed too:
    // "a//./b.def" gives "a" and "b.def".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            if (part == "..")
                return std::nullopt;
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else {
            part += name[i];
        }
    }
    // A name such as "./" passes the checks above but leaves no part, and so names nothing that
    // could be unpacked.
    if (parts.empty())
        return std::nullopt;
    return parts;
}

// Joins the parts from `from` up to but not including `to`; an empty range gives "", which stands
// for the archive's top when it is used as a character's source.
std::string Join(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < parts.size(); ++i) {
        if (!out.empty())
            out += '/';
        out += parts[i];
    }
    return out;
}

std::string StemOf(std::string_view file) {
    std::string_view name = file;
    const std::size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    // Only the last dot cuts, so "a/kfm.v2.def" gives "kfm.v2"; a name whose only dot is its first
    // character is kept whole.
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string BaseOf(std::string_view file) {
    const std::size_t cut = file.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? file : file.substr(cut + 1));
}

// May return an empty string; ReadArchivePlan then falls back to the .def's file name.
std::string InfoName(const IniDocument& doc, bool stage) {
    if (!stage) {
        const std::string shown = DefTrim(DefValue(doc.ReadText("Info", "displayname", "")));
        if (!shown.empty())
            return shown;
    }
    return DefTrim(DefValue(doc.ReadText("Info", "name", "")));
}

// One of the four keys with a value is enough. ReadArchivePlan asks this before IsStageDef, so a
// .def that fits both counts as a character.
bool IsCharacterDef(const IniDocument& doc) {
    for (const char* key : {"cns", "cmd", "sprite", "anim"}) {
        if (!DefValue(doc.ReadText("Files", key, "")).empty())
            return true;
    }
    return false;
}

bool IsStageDef(const IniDocument& doc) {
    return !doc.ReadKeys("StageInfo").empty() || !doc.ReadKeys("BGdef").empty();
}

// A stage's files: the sprite file of [BGdef] and the music of [Music].
std::vector<std::string> StageFiles(const IniDocument& doc) {
    std::vector<std::string> out;
    for (const auto& [section, key] : {std::pair{"BGdef", "spr"}, std::pair{"Music", "bgmusic"}}) {
        const std::string value = DefTrim(DefValue(doc.ReadText(section, key, "")));
        if (!value.empty())
            out.push_back(value);
    }
    return out;
}

// The generator is seeded once and then shared by later calls. The tag uses only digits and
// lower-case letters, so two different tags never differ by case alone.
std::string RandomTag() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string tag;
    for (int i = 0; i < 10; ++i)
        tag += digits[generator() % 36];
    return tag;
}

// A work folder or file of our own naming beside `target`, not there yet.
stdfs::path WorkPathBeside(const stdfs::path& target) {
    return target.parent_path() /
           ("." + target.filename().string() + "." + RandomTag() + ".kdr-unpack");
}

std::string NativeText(const stdfs::path& path) {
    return path.string();
}

// The work files and folders made so far, removed unless the add goes through.
class WorkSpace {
public:
    // Removal runs newest first, with errors ignored because a destructor must not throw. A path
    // that was registered but never created does no harm: remove_all finds nothing there.
    ~WorkSpace() {
        if (!m_kept) {
            std::error_code ignored;
            for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
                stdfs::remove_all(*it, ignored);
        }
    }
    void Made(const stdfs::path& path) { m_made.push_back(path); }
    void Keep() { m_kept = true; }

private:
    std::vector<stdfs::path> m_made;
    bool m_kept = false;
};

// Where one entry of the archive goes: the work path of its file.
struct Destination {
    stdfs::path work;
};

// The refusal of an archive that unpacks to more than `limit` bytes.
std::string TooLarge(std::uint64_t limit) {
    const auto in = [&](std::uint64_t unit, const char* name) {
        return std::to_string(limit / unit) + " " + name;
    };
    // Picks the largest unit that divides the limit evenly: 2147483648 gives "2 GB", 1610612736
    // gives "1536 MB" and 1000 gives "1000 bytes".
    const std::string size =
        limit % (std::uint64_t{1} << 30) == 0   ? in(std::uint64_t{1} << 30, "GB")
        : limit % (std::uint64_t{1} << 20) == 0 ? in(std::uint64_t{1} << 20, "MB")
                                                : in(1, "bytes");
    return "the archive unpacks to more than " + size;
}

}  // namespace

bool IsArchiveName(const std::string& file) {
    return EndsWithNoCase(file, ".zip") || EndsWithNoCase(file, ".7z") ||
           EndsWithNoCase(file, ".rar");
}

ArchivePlan ReadArchivePlan(const std::string& file, std::uint64_t maxUnpackedBytes) {
    ArchivePlan plan;
    plan.file = file;
    plan.maxUnpackedBytes = maxUnpackedBytes;
    plan.isZip = EndsWithNoCase(file, ".zip");
    const auto isDef = [](const archive::Entry& e) { return EndsWithNoCase(e.name, ".def"); };
    // The same read collects the text of the .def entries, keyed by entry name, so sorting them
    // below needs no second pass.
    archive::Contents contents = archive::Read(fs::NativePath(file), isDef);
    plan.entries = std::move(contents.listing.entries);
    if (!contents.listing.ok()) {
        plan.refused = "the archive cannot be read: " + contents.listing.error;
        return plan;
    }
    for (const archive::Entry& e : plan.entries) {
        if (e.type == archive::EntryType::Link) {
            plan.refused = "the archive holds a link, " + e.name + ", which is not unpacked";
            return plan;
        }
        if (e.type == archive::EntryType::Other) {
            plan.refused = "the archive holds " + e.name + ", which is no file or folder";
            return plan;
        }
        if (!SafeParts(e.name)) {
            plan.refused = "the archive's entry " + e.name + " would land outside its folder";
            return plan;
        }
        // An entry of unknown size adds 0 here, so passing this test does not bound the real size;
        // AddFromArchive counts the bytes again while it unpacks.
        plan.unpackedBytes += e.size;
        if (plan.unpackedBytes > plan.maxUnpackedBytes) {
            plan.refused = TooLarge(plan.maxUnpackedBytes);
            return plan;
        }
    }
    const std::string archiveStem = StemOf(file);
    std::vector<ArchiveDef> chars, stages;
    for (const archive::Entry& e : plan.entries) {
        // Entries without collected data are not .def files and are passed over.
        auto data = contents.data.find(e.name);
        if (e.type != archive::EntryType::File || data == contents.data.end())
            continue;
        const IniDocument doc = IniDocument::ParseText(data->second);
        // The dereference is sound because the loop above has already refused a plan with a name
        // that SafeParts rejects.
        const std::vector<std::string> parts = *SafeParts(e.name);
        ArchiveDef def;
        def.entry = e.name;
        if (IsCharacterDef(doc)) {
            def.kind = ArchiveDefKind::Character;
            def.name = InfoName(doc, false);
            def.source = Join(parts, 0, parts.size() - 1);
            // "pack/kfm/kfm.def" has the source "pack/kfm" and the target "kfm"; a "kfm.def" at
            // the top of "Foo.zip" has an empty source and the target "Foo".
            def.target = parts.size() > 1 ? parts[parts.size() - 2] : archiveStem;
            chars.push_back(std::move(def));
        } else if (IsStageDef(doc)) {
            def.kind = ArchiveDefKind::Stage;
            def.name = InfoName(doc, true);
            // Only the file name is kept, so "pack/stages/temple.def" and "temple.def" both go to
            // "stages/temple.def".
            def.target = "stages/" + parts.back();
            def.picked = true;
            stages.push_back(std::move(def));
        }
        // Tested after each .def, so an empty name can only belong to the one just added, and `e`
        // is still its entry.
        if (!chars.empty() && chars.back().name.empty())
            chars.back().name = StemOf(e.name);
        if (!stages.empty() && stages.back().name.empty())
            stages.back().name = StemOf(e.name);
    }
    // One character per folder is picked; of several, the one named as its folder.
    std::map<std::string, std::vector<ArchiveDef*>> byFolder;
    // The pointers refer to elements of `chars`, so the vector must not grow or be moved from
    // until the picks are made. Lower-casing the key puts folders that differ only by case into
    // one group.
    for (ArchiveDef& def : chars)
        byFolder[AsciiLower(def.source)].push_back(&def);
    for (auto& [folder, defs] : byFolder) {
        if (defs.size() == 1) {
            defs.front()->picked = true;
            continue;
        }
        // With "kfm/kfm.def" and "kfm/alt.def", the first is picked. When no .def is named as the
        // folder, none of that folder is picked and the choice is left to the caller.
        for (ArchiveDef* def : defs) {
            if (EqualsNoCase(StemOf(def->entry), def->target)) {
                def->picked = true;
                break;
            }
        }
    }
    plan.defs = std::move(chars);
    plan.defs.insert(plan.defs.end(), stages.begin(), stages.end());
    if (plan.defs.empty())
        plan.refused = "the archive holds no character or stage";
    return plan;
}

namespace {

// What one add does: the folders of the characters, the stage files, by their targets.
struct Work {
    // chars/<target> for each picked character (one per target), with its source folder.
    std::map<std::string, std::string> charFolders;  // lower-case target -> source folder
    std::map<std::string, std::string> charTargets;  // lower-case target -> target as written
    // Each stage file: the entry and where it goes below the engine folder.
    std::vector<std::pair<std::string, std::string>> stageFiles;
    std::vector<AddedRow> chars, stages;
};

// The file of the archive a stage's .def names: beside the .def first, then as a path below
// the engine folder (archives that hold the engine's layout), then by its name anywhere.
std::string FindStageFile(const std::vector<std::string>& names, const std::string& defEntry,
                          const std::string& value) {
    // Entry names are returned as the archive stores them, and the comparisons below use
    // ZipEntryKey, which evens out case and separators.
    std::string found = FindZipFile(names, defEntry, value);
    if (!found.empty())
        return found;
    const std::string key = ZipEntryKey(value);
    const std::string base = ZipEntryKey(BaseOf(value));
    for (const std::string& name : names) {
        // A longer name matches only when the tail starts at a folder boundary: "sprites/t.sff"
        // fits "game/sprites/t.sff" but not "mysprites/t.sff".
        const std::string k = ZipEntryKey(name);
        if (k == key ||
            (k.size() > key.size() && k.compare(k.size() - key.size(), key.size(), key) == 0 &&
             k[k.size() - key.size() - 1] == '/'))
            return name;
    }
    // The loosest match runs last, after the whole list has been tried by path, so an entry with
    // the right path wins over an earlier one that shares only its file name.
    for (const std::string& name : names) {
        if (ZipEntryKey(BaseOf(name)) == base)
            return name;
    }
    return {};
}

// Does no disk access of its own. Throws when a picked character cannot be addressed inside the
// zip.
Work PlanWork(const ArchivePlan& plan, AddWay way) {
    Work work;
    std::vector<std::string> names;
    for (const archive::Entry& e : plan.entries) {
        if (e.type == archive::EntryType::File)
            names.push_back(e.name);
    }
    // Asking for Zipped with an archive that is not a zip falls back to unpacking; the callers
    // repeat this same test before they handle the zip copy.
    const bool zipped = way == AddWay::Zipped && plan.isZip;
    for (const ArchiveDef& def : plan.defs) {
        if (!def.picked)
            continue;
        if (def.kind == ArchiveDefKind::Character) {
            AddedRow row;
            row.name = def.name;
            if (zipped) {
                // The engine reads a zipped .def only at the archive's top or in one folder,
                // and finds it by its name there.
                if (ZipEntryKey(FindZipDef(names, BaseOf(def.entry))) != ZipEntryKey(def.entry))
                    throw Error(def.entry +
                                " cannot be read zipped (the engine finds a .def "
                                "only at an archive's top or in one folder, by its name): "
                                "unpack it");
                row.def = ZipRowDef(BaseOf(plan.file), names, def.entry);
            } else {
                // Two picked .defs of one folder share a target. emplace keeps a single entry for
                // them, so the folder is unpacked once while each .def still gets its own row
                // below.
                work.charFolders.emplace(AsciiLower(def.target), def.source);
                work.charTargets.emplace(AsciiLower(def.target), def.target);
                // A .def named as its folder is written as the bare folder, "kfm"; another one in
                // it is written with its file, "kfm/alt.def".
                row.def = EqualsNoCase(StemOf(def.entry), def.target)
                              ? def.target
                              : def.target + "/" + BaseOf(def.entry);
            }
            work.chars.push_back(std::move(row));
        } else {
            // Stages are unpacked in both ways of adding; Zipped changes only how characters are
            // handled.
            work.stageFiles.emplace_back(def.entry, def.target);
            work.stages.push_back({def.target, def.name});
        }
    }
    return work;
}

// The stage files of the picked stages' .defs, read from the archive's .def bytes.
void AddStageFiles(const ArchivePlan& plan, Work& work) {
    if (work.stageFiles.empty())
        return;
    std::vector<std::string> names;
    for (const archive::Entry& e : plan.entries) {
        if (e.type == archive::EntryType::File)
            names.push_back(e.name);
    }
    // Normalized keys are compared, so the filter treats names that differ only in case or
    // separators as the same entry.
    std::set<std::string> keys;
    for (const auto& [entry, target] : work.stageFiles)
        keys.insert(ZipEntryKey(entry));
    const auto wanted = [&](const archive::Entry& e) {
        return keys.count(ZipEntryKey(e.name)) != 0;
    };
    archive::Contents defs = archive::Read(fs::NativePath(plan.file), wanted);
    if (!defs.listing.ok())
        throw Error("the archive cannot be read: " + defs.listing.error);
    // The count is taken before the loop because the loop appends to the same vector; the sprite
    // and music files added at the end must not be parsed as .defs.
    const std::size_t count = work.stageFiles.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: the emplace_back below may move the vector's storage while
        // entry and target are still in use.
        const auto [entry, target] = work.stageFiles[i];
        const IniDocument doc = IniDocument::ParseText(defs.data[entry]);
        for (const std::string& value : StageFiles(doc)) {
            const std::string found = FindStageFile(names, entry, value);
            if (found.empty())
                continue;  // the health check tells the stage's missing files
            // The target follows what the .def writes, not where the archive keeps the file:
            // "temple.sff" goes to "stages/temple.sff", while "sound/t.mp3" goes to "sound/t.mp3"
            // below the engine folder.
            const bool hasFolder = value.find_first_of("\\/") != std::string::npos;
            const std::optional<std::vector<std::string>> parts =
                SafeParts(hasFolder ? value : "stages/" + value);
            if (!parts)
                throw Error("the stage " + target + " names " + value +
                            ", which lies outside the engine folder");
            work.stageFiles.emplace_back(found, Join(*parts, 0, parts->size()));
        }
    }
}

}  // namespace

std::vector<std::string> ExistingTargets(const std::string& mugenPath, const ArchivePlan& plan,
                                         AddWay way) {
    // A refused plan gives an empty list instead of an error. Otherwise this can throw like
    // AddFromArchive, since it plans the work and reads the stage .defs from the archive.
    // `mugenPath` must end in a separator, as names are appended to it directly.
    std::vector<std::string> out;
    if (!plan.refused.empty())
        return out;
    Work work = PlanWork(plan, way);
    if (way == AddWay::Zipped && plan.isZip && !work.chars.empty()) {
        const std::string target = "chars/" + BaseOf(plan.file);
        if (fs::FileExists(mugenPath + target) || fs::FolderExists(mugenPath + target))
            out.push_back(target);
    }
    // PlanWork leaves charTargets empty for a zipped add, so this loop has work only when
    // characters are unpacked.
    for (const auto& [key, target] : work.charTargets) {
        if (fs::FolderExists(mugenPath + "chars/" + target) ||
            fs::FileExists(mugenPath + "chars/" + target))
            out.push_back("chars/" + target);
    }
    AddStageFiles(plan, work);
    std::set<std::string> told;
    for (const auto& [entry, target] : work.stageFiles) {
        // The insert comes last in the condition, so only targets that exist are remembered; a
        // file shared by two stages is listed once, whatever its case.
        if ((fs::FileExists(mugenPath + target) || fs::FolderExists(mugenPath + target)) &&
            told.insert(AsciiLower(target)).second)
            out.push_back(target);
    }
    return out;
}

AddedRows AddFromArchive(const std::string& mugenPath, const ArchivePlan& plan, AddWay way,
                         bool replace, const UnpackProgress& progress) {
    if (!plan.refused.empty())
        throw Error(plan.refused);
    Work work = PlanWork(plan, way);
    if (work.chars.empty() && work.stages.empty())
        throw Error("no character or stage is picked");
    AddStageFiles(plan, work);
    // Asked before anything is written. It plans the work afresh and reads the stage .defs again,
    // so it does not depend on `work`.
    const std::vector<std::string> existing = ExistingTargets(mugenPath, plan, way);
    if (!existing.empty() && !replace)
        throw Error(existing.front() + " exists already");

    // Declared ahead of the output streams, which live in inner blocks: they are closed before
    // this destructor removes their files, as Windows needs for an open file.
    WorkSpace space;
    const stdfs::path chars = fs::NativePath(mugenPath + "chars/");
    std::error_code ec;
    if (!stdfs::is_directory(chars, ec))
        throw Error("the engine folder has no chars folder");

    // Each character's work folder, and each stage file's work file, by where they go.
    std::vector<std::pair<stdfs::path, stdfs::path>> moves;  // work -> target
    std::map<std::string, stdfs::path> charWork;             // lower-case target -> work
    for (const auto& [key, target] : work.charTargets) {
        const stdfs::path to = chars / target;
        const stdfs::path at = WorkPathBeside(to);
        // create_directory returns false without an error when the folder is already there; that
        // counts as a failure too, so the work folder is sure to start out new.
        if (!stdfs::create_directory(at, ec) || ec)
            throw Error("Unable to write to " + NativeText(at) + ": " + ec.message());
        space.Made(at);
        // Uses the same lower-case key as work.charFolders, which is how the unpacking loop finds
        // this folder.
        charWork[key] = at;
        moves.emplace_back(at, to);
    }
    std::map<std::string, std::vector<stdfs::path>> stageWork;  // entry key -> work files
    std::set<std::string> stageTargets;
    for (const auto& [entry, target] : work.stageFiles) {
        // Two stages may name the same music file; the first one to claim a target supplies it, so
        // no two stage moves end at the same place.
        if (!stageTargets.insert(AsciiLower(target)).second)
            continue;
        const stdfs::path to = fs::NativePath(mugenPath + target);
        if (!stdfs::is_directory(to.parent_path(), ec)) {
            // The first missing folder of the path is made, and goes again on failure.
            stdfs::path first = to.parent_path();
            // For "sound/bg/t.mp3" with no "sound" folder, this climbs from "sound/bg" to "sound";
            // registering that one folder removes the whole new branch on failure.
            while (!stdfs::exists(first.parent_path(), ec))
                first = first.parent_path();
            stdfs::create_directories(to.parent_path(), ec);
            if (ec)
                throw Error("Unable to write to " + NativeText(to.parent_path()) + ": " +
                            ec.message());
            space.Made(first);
        }
        const stdfs::path at = WorkPathBeside(to);
        // Registered before the file exists, so that a half-written one is removed as well.
        space.Made(at);
        // One entry can feed several targets, for example when two stages name it by different
        // paths, hence a list for each key.
        stageWork[ZipEntryKey(entry)].push_back(at);
        moves.emplace_back(at, to);
    }

    // The copy of a zip to be read zipped.
    if (way == AddWay::Zipped && plan.isZip && !work.chars.empty()) {
        const stdfs::path to = chars / BaseOf(plan.file);
        const stdfs::path at = WorkPathBeside(to);
        stdfs::copy_file(fs::NativePath(plan.file), at, ec);
        // Registered before the error test, since a failed copy may leave part of the file behind.
        space.Made(at);
        if (ec)
            throw Error("Unable to write to " + NativeText(to) + ": " + ec.message());
        moves.emplace_back(at, to);
    }

    // One pass over the archive: each entry of a picked character's folder, each stage file.
    std::uint64_t total = 0;
    // Sums the claimed sizes of the whole archive, including entries that will be skipped, so it
    // serves as an estimate for the progress display only.
    for (const archive::Entry& e : plan.entries)
        total += e.size;
    std::uint64_t done = 0;
    // A zip added for its characters alone needs no unpacking, as its copy is already in place
    // beside the target.
    if (!charWork.empty() || !stageWork.empty()) {
        archive::Stream stream;
        std::string error;
        if (!stream.Open(fs::NativePath(plan.file), error))
            throw Error("the archive cannot be read: " + error);
        std::vector<char> buffer(256 * 1024);
        for (std::size_t count = 0;; ++count) {
            archive::Entry entry;
            // The archive is opened anew here, so the plan's checks on entry types and names are
            // made again on what the stream delivers.
            const archive::Stream::Step step = stream.Next(entry, error);
            if (step == archive::Stream::Step::End)
                break;
            if (step == archive::Stream::Step::Error)
                throw Error("the archive cannot be read: " + error);
            if (count >= archive::kMaxEntries)
                throw Error("the archive holds more than 100000 entries");
            if (entry.type == archive::EntryType::Link || entry.type == archive::EntryType::Other)
                throw Error("the archive holds a link, " + entry.name + ", which is not unpacked");
            const std::optional<std::vector<std::string>> parts = SafeParts(entry.name);
            if (!parts)
                throw Error("the archive's entry " + entry.name + " would land outside its folder");
            // Where it goes: under each character whose folder holds it, and each stage file.
            std::vector<stdfs::path> to;
            for (const auto& [key, source] : work.charFolders) {
                const std::vector<std::string> sourceParts =
                    source.empty() ? std::vector<std::string>() : *SafeParts(source);
                // The entry must lie below the source folder; the source folder's own entry has as
                // many parts as the source and is skipped, its work folder being there already.
                if (parts->size() <= sourceParts.size())
                    continue;
                bool inside = true;
                for (std::size_t i = 0; inside && i < sourceParts.size(); ++i)
                    inside = EqualsNoCase((*parts)[i], sourceParts[i]);
                if (!inside)
                    continue;
                // Only the source's leading parts are dropped: with the source "pack/kfm",
                // "pack/kfm/snd/a.snd" becomes "snd/a.snd" in the work folder. An empty source
                // takes in the whole archive.
                stdfs::path file = charWork[key];
                for (std::size_t i = sourceParts.size(); i < parts->size(); ++i)
                    file /= (*parts)[i];
                to.push_back(file);
            }
            // Folder entries matter only for characters, where they keep folders that hold no
            // files.
            if (entry.type == archive::EntryType::Folder) {
                for (const stdfs::path& folder : to)
                    stdfs::create_directories(folder, ec);
                continue;
            }
            if (auto it = stageWork.find(ZipEntryKey(entry.name)); it != stageWork.end())
                to.insert(to.end(), it->second.begin(), it->second.end());
            if (to.empty())
                continue;
            // Kept in the same order as `to`, so one index finds both a stream and the path to
            // name in its error. Entry data can be read just once, so the copies are written side
            // by side.
            std::vector<std::ofstream> outs;
            for (const stdfs::path& file : to) {
                // An archive may list a file without an entry for its folder, or before it.
                stdfs::create_directories(file.parent_path(), ec);
                outs.emplace_back(file, std::ios::binary | std::ios::trunc);
                if (!outs.back())
                    throw Error("Unable to write to " + NativeText(file));
            }
            for (;;) {
                const std::ptrdiff_t n = stream.Read(buffer.data(), buffer.size(), error);
                if (n < 0)
                    throw Error("the archive cannot be read: " + error);
                if (n == 0)
                    break;
                // Counted once per block read, even when the block is written to several files.
                done += static_cast<std::uint64_t>(n);
                // The sizes an archive claims can lie: the bytes written count.
                if (done > plan.maxUnpackedBytes)
                    throw Error(TooLarge(plan.maxUnpackedBytes));
                for (std::size_t i = 0; i < outs.size(); ++i) {
                    outs[i].write(buffer.data(), n);
                    if (!outs[i])
                        throw Error("Unable to write to " + NativeText(to[i]));
                }
                // Called after each block of at most 256 KB. The larger of the two numbers is
                // passed as the total, so `done` never exceeds it when the archive claims too
                // little.
                if (progress && !progress(done, std::max(done, total))) {
                    AddedRows cancelled;
                    cancelled.cancelled = true;
                    return cancelled;  // the work space removes what was unpacked
                }
            }
            // Closing writes out what the stream still buffers, so a full disk may show up only
            // here.
            for (std::size_t i = 0; i < outs.size(); ++i) {
                outs[i].close();
                if (!outs[i])
                    throw Error("Unable to write to " + NativeText(to[i]));
            }
        }
    }
    // Stage files the archive did not hold are not made.
    for (auto it = moves.begin(); it != moves.end();) {
        // Left in the list, a missing work file would make its rename fail and undo the whole add.
        if (!stdfs::exists(it->first, ec))
            it = moves.erase(it);
        else
            ++it;
    }

    // All is there: the old targets step aside and the work takes their places.
    std::vector<std::pair<stdfs::path, stdfs::path>> asides;  // old -> aside
    for (const auto& [at, to] : moves) {
        // symlink_status looks at the link itself, so a link at the target, even one that leads
        // nowhere, is moved aside instead of followed.
        if (stdfs::exists(stdfs::symlink_status(to, ec))) {
            const stdfs::path aside = WorkPathBeside(to);
            stdfs::rename(to, aside, ec);
            if (ec) {
                // Nothing new has been placed yet, so giving the earlier targets their names back
                // is enough to undo this step.
                for (const auto& [old, away] : asides)
                    stdfs::rename(away, old, ec);
                throw Error("Unable to write to " + NativeText(to) + ": " + ec.message());
            }
            asides.emplace_back(to, aside);
        }
    }
    std::vector<std::pair<stdfs::path, stdfs::path>> placed;
    for (const auto& [at, to] : moves) {
        stdfs::rename(at, to, ec);
        if (ec) {
            // The text is saved first because the renames that undo the work reuse `ec`.
            const std::string reason = ec.message();
            // The order matters: the new files go back to their work paths first, which frees the
            // target names for the old ones, and WorkSpace then removes the work paths.
            for (const auto& [from, back] : placed)
                stdfs::rename(back, from, ec);
            for (const auto& [old, away] : asides)
                stdfs::rename(away, old, ec);
            throw Error("Unable to write to " + NativeText(to) + ": " + reason);
        }
        placed.emplace_back(at, to);
    }
    // The old targets are deleted only after the last rename has succeeded; until then they are
    // what a failure restores. An error here is ignored, as the add itself is complete.
    for (const auto& [old, away] : asides)
        stdfs::remove_all(away, ec);
    // Needed even though the work paths have been renamed away: the list also holds newly made
    // parent folders, which now contain the placed stage files and would be deleted with them.
    space.Keep();
    // The result is ignored, because it is too late to cancel.
    if (progress)
        progress(total, total);

    AddedRows rows;
    rows.chars = std::move(work.chars);
    rows.stages = std::move(work.stages);
    return rows;
}

}  // namespace kdr
