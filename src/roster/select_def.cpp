#include "roster/select_def.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "app/engine_paths.h"
#include "app/workspace.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "packs/backup.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kArcadeDefault = "6,1,0,0,0,0,0,0,0,0";
constexpr const char* kTeamDefault = "4,1,0,0,0,0,0,0,0,0";

enum class Section { None, Characters, ExtraStages, Options };

// A header counts only when the whole line, less trailing blanks, is it: a blank in front or
// a comment behind makes it an ordinary line. Other sections' headers are not headers here.
std::optional<Section> Header(std::string_view line) {
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::string_view text = TrimRightView(line);
    if (EqualsNoCase(text, "[Characters]"))
        return Section::Characters;
    if (EqualsNoCase(text, "[ExtraStages]"))
        return Section::ExtraStages;
    if (EqualsNoCase(text, "[Options]"))
        return Section::Options;
    return std::nullopt;
}

// Comment lines and blank lines are no rows.
bool IsRowLine(std::string_view line) {
    for (char c : line) {
        if (!IsDefBlank(c))
            return c != ';';
    }
    return false;
}

// The text after a leading UTF-8 mark, which goes into `bom`.
std::string_view WithoutBom(std::string_view text, std::string_view& bom) {
    bom = {};
    if (text.substr(0, kBom.size()) == kBom) {
        bom = text.substr(0, kBom.size());
        text.remove_prefix(kBom.size());
    }
    return text;
}

// The lines of a file without their ends (CR LF, LF, a lone CR, or none for the last one), split
// as the definition-file reader splits them; a leading UTF-8 mark is split off into `bom`.
std::vector<std::string_view> SplitLines(std::string_view text, std::string_view& bom) {
    text = WithoutBom(text, bom);
    std::vector<std::string_view> lines;
    // About one line in 40 bytes in a roster file; the vector grows past a guess too low.
    lines.reserve(text.size() / 40 + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const LineSpan span = NextLine(text, pos);
        lines.push_back(text.substr(pos, span.end - pos));
        pos = span.next;
    }
    return lines;
}

bool IsPlaceholderName(std::string_view nome) {
    switch (nome.size()) {
        case 1:
            return nome == ".";
        case 5:
            return nome == "blank" || nome == "space" || nome == "empty";
        case 6:
            return nome == "espa\xE7o";
        default:
            return false;
    }
}

// A max-matches value: every "," ends a part, and a last part without one counts too. Parts
// past the tenth are ignored; entries the value does not reach keep their texts.
void SplitMaxMatches(const std::string& raw, std::array<std::string, 10>& entries) {
    const std::string text = raw + ",";
    std::size_t start = 0, k = 0;
    for (std::size_t i = 0; i < text.size() && k < entries.size(); ++i) {
        if (text[i] == ',') {
            entries[k++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
}

std::string JoinMaxMatches(const std::array<std::string, 10>& entries) {
    std::string out;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k > 0)
            out += ',';
        out += entries[k];
    }
    return out;
}

}  // namespace

std::string SelectFolder(const AppState& state) {
    return MotifFileFolder(state, DefValue(state.SelectFile));
}

std::string RosterFile(const AppState& state) {
    return SelectFolder(state) + DefValue(state.SelectFile);
}

namespace {

// A field's value as the definition-file rules read it. Most rows hold no quote at all: their
// fields need only the blanks around them removed.
void AssignField(std::string& out, std::string_view part, bool quotes) {
    if (quotes)
        AssignDefValue(out, part);
    else
        out.assign(TrimView(part));
}

// The parameter's name before "=", when it is one the table keeps in a column of its own.
enum class Param { Other, Order, Music, Include };

Param ParamOf(std::string_view name) {
    name = TrimView(name);
    switch (name.empty() ? '\0' : AsciiLower(name.front())) {
        case 'o':
            return EqualsNoCase(name, "order") ? Param::Order : Param::Other;
        case 'm':
            return EqualsNoCase(name, "music") ? Param::Music : Param::Other;
        case 'i':
            return EqualsNoCase(name, "includestage") ? Param::Include : Param::Other;
        default:
            return Param::Other;
    }
}

}  // namespace

void ParseCharLine(std::string_view line, CharRow& row) {
    // The comment starts at the first ";". Most rows have no quote at all, and their fields
    // are copied as they stand.
    std::size_t semicolon = FindEither(line, 0, ';', '"');
    const bool quotes = semicolon != std::string_view::npos && line[semicolon] == '"';
    if (quotes)
        semicolon = FindEither(line, semicolon, ';', ';');
    if (semicolon == std::string_view::npos)
        semicolon = line.size();
    const std::string_view fields = line.substr(0, semicolon);
    const std::string_view comment =
        semicolon == line.size() ? std::string_view() : line.substr(semicolon + 1);

    // The parts between the commas, one at a time.
    std::size_t pos = 0;
    bool more = true;
    const auto next = [&]() {
        const std::size_t at = std::min(FindEither(fields, pos, ',', ','), fields.size());
        const std::string_view part = fields.substr(pos, at - pos);
        more = at < fields.size();
        pos = more ? at + 1 : fields.size();
        return part;
    };
    AssignField(row.def, next(), quotes);
    row.stage.clear();
    if (more)
        AssignField(row.stage, next(), quotes);
    row.order.clear();
    row.music.clear();
    row.include.assign(1, ' ');
    row.extra.clear();
    bool order = false, music = false, include = false;
    while (more) {
        const std::string_view part = next();
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos) {
            // The engine reads one value of each of its parameters: a repeat is dropped.
            const std::string_view value = part.substr(eq + 1);
            switch (ParamOf(part.substr(0, eq))) {
                case Param::Order:
                    if (!std::exchange(order, true))
                        AssignField(row.order, value, quotes);
                    continue;
                case Param::Music:
                    if (!std::exchange(music, true))
                        AssignField(row.music, value, quotes);
                    continue;
                case Param::Include:
                    if (!std::exchange(include, true))
                        row.include.assign(1, TrimView(value).starts_with('1') ? 'X' : ' ');
                    continue;
                case Param::Other:
                    break;
            }
        }
        // Parameters of newer engines and of content authors travel with the row unchanged;
        // an empty part carries nothing.
        const std::string_view kept = TrimView(part);
        if (kept.empty())
            continue;
        if (!row.extra.empty())
            row.extra += ',';
        row.extra += kept;
    }
    if (comment.empty())
        row.nome = row.def;
    else
        row.nome.assign(comment);
    if (IsPlaceholderName(row.nome))
        row.nome.clear();
}

CharRow ParseCharLine(std::string_view line) {
    CharRow row;
    ParseCharLine(line, row);
    return row;
}

StageRow ParseStageLine(std::string_view line) {
    StageRow row;
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos) {
        row.nome = std::string(line);
        row.def = DefTrim(line);
    } else {
        row.nome = DefTrim(line.substr(semicolon + 1));
        row.def = DefTrim(line.substr(0, semicolon));
    }
    return row;
}

std::string FormatCharLine(const CharRow& row) {
    std::string line = row.def + "," + row.stage;
    if (!row.order.empty())
        line += ",order=" + row.order;
    if (!row.music.empty())
        line += ",music=" + row.music;
    line += DefTrim(row.include).empty() ? ",includestage=0" : ",includestage=1";
    if (!row.extra.empty())
        line += "," + row.extra;
    return line + ";" + row.nome;
}

std::string FormatStageLine(const StageRow& row) {
    return row.def + ";" + row.nome;
}

void ParseSelectText(std::string_view text, RosterModel& roster) {
    // The rows are read into the table's rows as they are, whose texts keep their storage.
    CharTable chars = std::move(roster.chars);
    if (chars.empty())
        chars.emplace_back();
    chars.front() = CharRow{};
    std::size_t used = 1;
    StageTable stages{StageRow{}};
    std::string_view bom;
    Section state = Section::None;
    std::optional<std::size_t> optionsAt;  // where the first [Options] header starts in `text`
    const std::string_view body = WithoutBom(text, bom);
    for (std::size_t pos = 0; pos < body.size();) {
        const LineSpan span = NextLine(body, pos);
        const std::string_view line = body.substr(pos, span.end - pos);
        pos = span.next;
        // A header line is never a row, also when it repeats the section it is in.
        if (const std::optional<Section> header = Header(line)) {
            state = *header;
            if (state == Section::Options && !optionsAt)
                optionsAt = static_cast<std::size_t>(line.data() - text.data());
            continue;
        }
        if (!IsRowLine(line))
            continue;
        if (state == Section::ExtraStages) {
            if (!StageTableEmpty(stages))
                stages.emplace_back();
            stages.back() = ParseStageLine(line);
        } else if (state == Section::Characters) {
            // A first row with nothing in it is the empty table's row: the next row takes it.
            if (used > 1 || !CharTableEmpty({chars.front()})) {
                if (++used > chars.size())
                    chars.emplace_back();
            }
            ParseCharLine(line, chars[used - 1]);
        }
    }
    chars.resize(used);
    roster.chars = std::move(chars);
    roster.stages = std::move(stages);

    // The keys of the [Options] section this reader recognises, as the writer puts them there:
    // a row such as "[Options] ;x" is a header to the definition-file rules, not here.
    const IniDocument doc =
        IniDocument::ParseSection(text.substr(optionsAt.value_or(text.size())), "Options");
    SplitMaxMatches(doc.ReadText("Options", "arcade.maxmatches", kArcadeDefault),
                    roster.ArcadeMaxMatches);
    SplitMaxMatches(doc.ReadText("Options", "team.maxmatches", kTeamDefault),
                    roster.TeamMaxMatches);
}

std::string BuildSelectText(std::string_view text, const RosterModel& roster) {
    std::string_view bom;
    const std::vector<std::string_view> lines = SplitLines(text, bom);
    std::string out(bom);
    out.reserve(text.size() + 64 * (roster.chars.size() + roster.stages.size()));
    auto put = [&out](std::string_view line) {
        out += line;
        out += "\r\n";
    };

    Section state = Section::None;
    bool charsWritten = false, stagesWritten = false;
    std::optional<std::size_t> optionsAt;  // where the first [Options] header starts in `out`
    for (std::string_view line : lines) {
        const std::optional<Section> header = Header(line);
        if (header == Section::Characters) {
            state = Section::Characters;
            put(line);
            // The rows go under the first header only: a repeated header would write them
            // twice, and the next read would take both copies.
            if (!std::exchange(charsWritten, true) && !CharTableEmpty(roster.chars)) {
                for (const CharRow& row : roster.chars)
                    put(FormatCharLine(row));
            }
            continue;
        }
        if (header == Section::ExtraStages) {
            state = Section::ExtraStages;
            put(line);
            if (!std::exchange(stagesWritten, true) && !StageTableEmpty(roster.stages)) {
                for (const StageRow& row : roster.stages)
                    put(FormatStageLine(row));
            }
            continue;
        }
        if (header == Section::Options) {
            state = Section::None;
            if (!optionsAt)
                optionsAt = out.size();
        }
        // The old rows of the two sections are dropped; their comments and blank lines stay.
        if ((state == Section::Characters || state == Section::ExtraStages) && IsRowLine(line))
            continue;
        put(line);
    }

    // The max-matches keys go into the [Options] section this reader recognises. A row line
    // such as "[Options],,includestage=0;x" reads as a header by the definition-file rules, so
    // they are written into the text from the recognised header on, or into a new section at
    // the end when there is none.
    const std::size_t from = optionsAt.value_or(out.size());
    IniDocument doc = IniDocument::Parse(std::string_view(out).substr(from));
    doc.WriteText("Options", "arcade.maxmatches", JoinMaxMatches(roster.ArcadeMaxMatches));
    doc.WriteText("Options", "team.maxmatches", JoinMaxMatches(roster.TeamMaxMatches));
    out.resize(from);
    return out + doc.Serialize();
}

void ReadSelectDef(Workspace& ws) {
    const std::string file = DefValue(ws.state.SelectFile);
    if (file.empty()) {
        ws.roster.chars.assign(1, CharRow{});
        ws.roster.stages.assign(1, StageRow{});
        ws.backups.select.clear();
        return;
    }
    const std::string folder = MotifFileFolder(ws.state, file);
    const std::string roster = folder + file;
    // The backup keeps its name whatever the motif calls its roster file.
    ws.backups.select = folder + "backup (select.def).txt";
    MakeBackup(ws.state, ws.options.Backup, roster, ws.backups.select);
    ParseSelectText(fs::ReadFile(roster), ws.roster);
}

void WriteSelectDef(const Workspace& ws) {
    const std::string file = DefValue(ws.state.SelectFile);
    if (file.empty())
        return;
    const std::string folder = MotifFileFolder(ws.state, file);
    const std::string roster = folder + file;
    CheckEngineWrite(ws.state, roster);
    const std::string bytes = BuildSelectText(fs::ReadFile(roster), ws.roster);

    const std::string work = folder + "select.kdr";
    // Left by an earlier run that stopped halfway, or planted as a link: nothing needs it, and
    // it is removed, never followed.
    fs::RemoveFile(folder + "select.old");
    try {
        fs::WriteWorkFile(work, bytes);
        // One rename puts the new file in place: at no moment is there no roster file.
        fs::RenameFile(work, roster);
    } catch (const Error&) {
        fs::RemoveFile(work);
        throw WriteError(roster);
    }
}

}  // namespace kdr
