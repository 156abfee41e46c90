/*
 * Rewrites a generated installation on disk in two passes: the first creates the files that its
 * definitions name, the second breaks a set number of things of each kind. The .def files are
 * handled as text: read whole, split into lines, edited in place, joined and written back. The
 * order matters, since files touched in the first pass are what the second removes, and rows
 * planted too early would have their missing music created. The row count gathered from select.def
 * sizes the grid in system.def and ends up in the engine record.
 */
#include "bench/health_planting.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/sprite_writer.h"

namespace kdr::bench {

namespace {

namespace stdfs = std::filesystem;

// A file that can't be opened reads as an empty string, so to the callers a missing file looks the
// same as an empty one.
std::string Read(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps the CR LF pairs as they are in the string. Missing parent folders are made
// first, which lets callers name a path in a folder that does not exist yet.
void Write(const stdfs::path& path, const std::string& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A file that exists keeps its contents, so whatever the generator really wrote survives the first
// pass.
void Touch(const stdfs::path& path) {
    if (!stdfs::exists(path))
        Write(path, "");
}

// Works on A to Z alone and keeps the length, so a position found in the lowered text is also
// valid in the original.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trim(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const std::size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// The generator's files end every line in CR LF.
std::vector<std::string> Lines(const std::string& text) {
    // A last piece without a line end still counts as a line, while a closing CR LF adds no empty
    // one: "a\r\nb" gives two lines, "a\r\n" gives one.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The whole trimmed line has to be the header, in any case; one with a comment behind it does not
// match.
bool IsHeader(const std::string& line, const char* name) {
    return Lower(Trim(line)) == Lower(std::string("[") + name + "]");
}

// The values of the keys of a section, without comment and quotes.
std::vector<std::string> SectionValues(const std::vector<std::string>& lines, const char* name,
                                       const std::set<std::string>& skip) {
    // Keys are compared in lower case, so the names in skip must be lower case too. The line `spr
    // = "a.sff" ; main` yields a.sff; keys with an empty value yield nothing.
    std::vector<std::string> values;
    bool inside = false;
    for (const std::string& line : lines) {
        const std::string t = Trim(line);
        if (!t.empty() && t[0] == '[') {
            inside = IsHeader(line, name);
            continue;
        }
        const std::size_t eq = t.find('=');
        if (!inside || t.empty() || t[0] == ';' || eq == std::string::npos)
            continue;
        if (skip.count(Lower(Trim(t.substr(0, eq)))) != 0)
            continue;
        std::string value = t.substr(eq + 1);
        // Without a semicolon, find returns npos and substr keeps the whole value.
        value = value.substr(0, value.find(';'));
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        value = Trim(value);
        if (!value.empty())
            values.push_back(value);
    }
    return values;
}

// A character folder of its own with every file its [Files] names.
void WriteCharacter(const stdfs::path& folder, const std::string& name) {
    // For the name plants1 this makes chars/plants1/plants1.def and its five companions. The
    // sprite file gets real content, the other four are created empty.
    const stdfs::path dir = folder / "chars" / name;
    Write(dir / (name + ".def"), "[Info]\r\nname = " + name + "\r\n[Files]\r\ncmd = " + name +
                                     ".cmd\r\ncns = " + name + ".cns\r\nsprite = " + name +
                                     ".sff\r\nanim = " + name + ".air\r\nsound = " + name +
                                     ".snd\r\n");
    for (const char* ext : {".cmd", ".cns", ".air", ".snd"})
        Touch(dir / (name + ext));
    Write(dir / (name + ".sff"), sprite_writer::TinyPortraitFile());
}

}  // namespace

void PlantHealthProblems(const stdfs::path& folder, GeneratedEngine& engine, int perKind) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. With 0 the first pass still runs and the files are still rewritten.
    const std::size_t n = static_cast<std::size_t>(std::max(perKind, 0));

    // Healthy first: the files every character names.
    for (const GeneratedChar& c : engine.chars) {
        for (const char* ext : {".cmd", ".cns", ".sff", ".air", ".snd"})
            Touch(folder / "chars" / c.folder / (c.folder + ext));
    }
    // The motif's and the fight screen's files: found in data/ or, for the fonts, in the
    // engine folder.
    std::vector<std::string> motifFiles;
    // Skipping these keys keeps the files they name out of motifFiles, whose first entries are
    // deleted near the end.
    const std::set<std::string> chain = {"select", "fight"};
    for (const char* file : {"data/system.def", "data/fight.def"}) {
        for (const std::string& value : SectionValues(Lines(Read(folder / file)), "Files", chain)) {
            // A value that begins with "font" is taken from the engine folder, as in font/a.fnt;
            // another, such as a.sff, becomes data/a.sff.
            const stdfs::path path =
                value.rfind("font", 0) == 0 ? folder / value : folder / "data" / value;
            Touch(path);
            if (std::string(file) == "data/system.def")
                motifFiles.push_back(stdfs::relative(path, folder).string());
        }
    }

    // The roster: folders in their own case, every music file there.
    std::vector<std::string> select = Lines(Read(folder / "data/select.def"));
    // Index 0 doubles as "not found" for both headers; the choice of the insertion point below
    // relies on it.
    std::size_t charsHeader = 0, stagesHeader = 0, rows = 0;
    bool inChars = false;
    for (std::size_t i = 0; i < select.size(); ++i) {
        std::string& line = select[i];
        const std::string t = Trim(line);
        // Tested ahead of the general '[' case, which would end the section instead of opening it.
        if (IsHeader(line, "Characters")) {
            charsHeader = i;
            inChars = true;
            continue;
        }
        if (!t.empty() && t[0] == '[') {
            if (IsHeader(line, "ExtraStages"))
                stagesHeader = i;
            inChars = false;
            continue;
        }
        if (!inChars || t.empty() || t[0] == ';')
            continue;
        ++rows;
        // Looks at the first byte of the raw line, so a row that starts with a blank keeps its
        // case.
        if (line[0] >= 'A' && line[0] <= 'Z')
            line[0] = static_cast<char>(line[0] - 'A' + 'a');
        const std::size_t music = Lower(line).find("music=");
        if (music != std::string::npos) {
            // Skips the 6 characters of "music=" and stops at the next comma or semicolon:
            // "music=sound/a.mp3, order=2" gives sound/a.mp3. An empty value leads to the folder
            // itself, which exists, so nothing is created.
            std::string value = line.substr(music + 6);
            value = Trim(value.substr(0, value.find_first_of(",;")));
            Touch(folder / value);
        }
    }

    // The planted rows, after the generated ones.
    std::vector<std::string> planted;
    std::vector<std::string> stageLines;
    // These point into engine.chars, which must not grow or shrink while they are in use.
    std::vector<const GeneratedChar*> listed;
    for (const GeneratedChar& c : engine.chars) {
        if (c.listed && listed.size() < n)
            listed.push_back(&c);
    }
    // Each turn adds six rows, and a seventh while listed characters last: with n = 20 and 20 of
    // them listed, 140 rows.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::string id = std::to_string(k);
        planted.push_back("gone" + id + ", random");  // a character that is missing
        WriteCharacter(folder, "plants" + id);
        planted.push_back("plants" + id + ", stages/gone" + id + ".def");
        WriteCharacter(folder, "plantm" + id);
        planted.push_back("plantm" + id + ", random, music=sound/gone" + id + ".mp3");
        WriteCharacter(folder, "planto" + id);
        // Orders start at 11, just above the valid range.
        planted.push_back("planto" + id + ", random, order=" + std::to_string(10 + k));
        WriteCharacter(folder, "plantc" + id);
        planted.push_back("PlantC" + id + ", random");  // the folder in another case
        WriteCharacter(folder, "plantf" + id);
        // The .def goes on naming the .cmd that is removed here.
        stdfs::remove(folder / "chars" / ("plantf" + id) / ("plantf" + id + ".cmd"));
        planted.push_back("plantf" + id);  // a character whose cmd is missing
        if (k <= listed.size())
            planted.push_back(listed[k - 1]->folder + "/" + listed[k - 1]->folder +
                              ".def, random");  // twice in the roster
        stageLines.push_back("stages/gone" + id + ".def ;Gone " + id);
    }
    // The rows belong to [Characters] only if no other section stands between it and
    // [ExtraStages].
    const std::size_t at = stagesHeader > charsHeader ? stagesHeader : select.size();
    // Before the blank line and the header of [ExtraStages], after the last row.
    std::size_t insertAt = at;
    while (insertAt > charsHeader + 1 && Trim(select[insertAt - 1]).empty())
        --insertAt;
    select.insert(select.begin() + static_cast<std::ptrdiff_t>(insertAt), planted.begin(),
                  planted.end());
    rows += planted.size();
    // The header is looked up afresh because the rows inserted above have moved it; stagesHeader
    // no longer fits.
    for (std::size_t i = 0; i < select.size(); ++i) {
        if (IsHeader(select[i], "ExtraStages")) {
            select.insert(select.begin() + static_cast<std::ptrdiff_t>(i + 1), stageLines.begin(),
                          stageLines.end());
            break;
        }
    }
    // Max-matches entries that are not numbers.
    for (std::string& line : select) {
        if (Lower(Trim(line)).rfind("arcade.maxmatches", 0) == 0) {
            std::string entries;
            // There are always ten entries: n = 3 gives x,x,x,1,1,1,1,1,1,1.
            for (std::size_t k = 0; k < 10; ++k)
                entries += (k > 0 ? "," : "") + std::string(k < n ? "x" : "1");
            line = "arcade.maxmatches = " + entries;
        }
    }
    Write(folder / "data/select.def", Join(select));

    // The grid: one column, as many cells as rows less the planted rows past it.
    std::vector<std::string> system = Lines(Read(folder / "data/system.def"));
    bool inSelect = false;
    for (std::string& line : system) {
        const std::string t = Lower(Trim(line));
        if (!t.empty() && t[0] == '[') {
            inSelect = IsHeader(line, "Select Info");
            continue;
        }
        if (!inSelect)
            continue;
        const std::string key = Trim(t.substr(0, t.find('=')));
        // With one column, rows equal cells. 1000 generated and 140 planted rows with n = 20 give
        // 1120 cells, leaving the last 20 rows outside. The difference can't wrap, as at least 6n
        // rows were planted.
        if (key == "rows")
            line = "rows = " + std::to_string(rows - n);
        else if (key == "columns")
            line = "columns = 1";
    }
    Write(folder / "data/system.def", Join(system));

    // Missing motif files and screenpacks.
    for (std::size_t k = 0; k < n && k < motifFiles.size(); ++k)
        stdfs::remove(folder / motifFiles[k]);
    // The new entries are appended at the very end, so the file has to end in a line break and its
    // last section receives them.
    std::string ini = Read(folder / "kdr.ini");
    for (std::size_t k = 1; k <= n; ++k) {
        // Numbers run on from the packs already there: with 3 packs the first planted entry is
        // sp4.
        ini += "sp" + std::to_string(engine.packs.size() + k) + "=Gone " + std::to_string(k) +
               ";data/gone" + std::to_string(k) + "/system.def\r\n";
    }
    Write(folder / "kdr.ini", ini);
    // The full count, including the rows that the grid has no cell for.
    engine.selectRows = static_cast<int>(rows);
}

}  // namespace kdr::bench
