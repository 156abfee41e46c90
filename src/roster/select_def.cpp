#include "roster/select_def.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kArcadeDefault = "6,1,0,0,0,0,0,0,0,0";
constexpr const char* kTeamDefault = "4,1,0,0,0,0,0,0,0,0";

enum class Section { None, Characters, ExtraStages, Other };

// A section header as the engine reads it: blanks (a byte-order mark among them), then "[",
// the name up to the next "]"; whatever follows is ignored.
std::optional<std::string_view> HeaderName(std::string_view line) {
    return HeaderNameOf(line);
}

// The tables are the first [Characters] and the first [ExtraStages] section; a later section
// of either name is, like every other section, left as it stands.
struct SectionState {
    bool charsSeen = false;
    bool stagesSeen = false;
    // Where the first [Options] header starts: its keys are read from there on, so that the
    // rest of a long file is not looked through a second time.
    std::size_t optionsAt = std::string_view::npos;

    Section Enter(std::string_view name, std::size_t at) {
        if (optionsAt == std::string_view::npos && EqualsNoCase(name, "Options"))
            optionsAt = at;
        if (!charsSeen && EqualsNoCase(name, "Characters")) {
            charsSeen = true;
            return Section::Characters;
        }
        if (!stagesSeen && EqualsNoCase(name, "ExtraStages")) {
            stagesSeen = true;
            return Section::ExtraStages;
        }
        return Section::Other;
    }
};

// Comment lines and blank lines are no rows.
bool IsRowLine(std::string_view line) {
    for (char c : line) {
        if (!IsDefBlank(c))
            return c != ';';
    }
    return false;
}

// A path or name as a commented-out row starts with: no blank, no quote, no "[", "]" or "=",
// and a letter or digit somewhere.
bool IsPlainPath(std::string_view text) {
    bool alnum = false;
    for (char c : text) {
        if (IsDefBlank(c) || c == '"' || c == '[' || c == ']' || c == '=')
            return false;
        alnum = alnum || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    }
    return alnum;
}

bool EndsWithDef(std::string_view path) {
    return path.size() > 4 && EqualsNoCase(path.substr(path.size() - 4), ".def");
}

bool IsRow(Section section, std::string_view line) {
    if (IsRowLine(line))
        return true;
    return section == Section::Characters ? IsCommentedCharLine(line) : IsCommentedStageLine(line);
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

// The end of the first line that has one: what new lines end with. CR LF in a file of one
// line without end.
std::string_view FileLineEnd(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n";
    if (text[at] == '\r')
        return text.substr(at, at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    return "\n";
}

// A kept line split into its text and its end.
std::pair<std::string_view, std::string_view> SplitEnd(std::string_view line) {
    std::size_t n = line.size();
    if (line.ends_with("\r\n"))
        n -= 2;
    else if (line.ends_with('\n') || line.ends_with('\r'))
        n -= 1;
    return {line.substr(0, n), line.substr(n)};
}

// The written text. A line without end (the file's last one, or a row read from it) gets the
// file's line end as soon as anything follows it.
class TextOut {
public:
    TextOut(std::string& out, std::string_view newEnd) : m_out(out), m_newEnd(newEnd) {}

    // Lines as they stand, each with its end (the last one possibly without).
    void Put(std::string_view lines) {
        if (lines.empty())
            return;
        Close(lines.front());
        m_out += lines;
        m_open = lines.back() != '\n' && lines.back() != '\r';
    }
    // One line and its end, which may be empty.
    void Line(std::string_view text, std::string_view end) {
        if (text.empty() && end.empty())
            return;
        Close(text.empty() ? end.front() : text.front());
        m_out += text;
        m_out += end;
        m_open = end.empty();
    }
    std::string_view NewEnd() const { return m_newEnd; }

private:
    void Close(char next) {
        if (m_open) {
            m_out += m_newEnd;
            m_open = false;
        }
        // A lone CR followed by an empty line's LF would read as one CR LF, and that empty
        // line would be gone.
        if (next == '\n' && !m_out.empty() && m_out.back() == '\r')
            m_out += '\n';
    }

    std::string& m_out;
    std::string_view m_newEnd;
    bool m_open = false;
};

bool IsPlaceholderName(std::string_view name) {
    switch (name.size()) {
        case 1:
            return name == ".";
        case 5:
            return name == "blank" || name == "space" || name == "empty";
        case 6:
            return name == "espa\xE7o";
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
    std::size_t semicolon = line.find(';');
    const bool quotes = line.find('"') < semicolon;
    if (semicolon == std::string_view::npos)
        semicolon = line.size();
    const std::string_view fields = line.substr(0, semicolon);
    const std::string_view comment =
        semicolon == line.size() ? std::string_view() : line.substr(semicolon + 1);

    // The parts between the commas, one at a time.
    std::size_t pos = 0;
    bool more = true;
    const auto next = [&]() {
        const std::size_t at = std::min(fields.find(',', pos), fields.size());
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
    // The engine includes the character's stage unless the line says otherwise.
    row.include.assign(1, 'X');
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
        row.name = row.def;
    else
        row.name.assign(comment);
    if (IsPlaceholderName(row.name))
        row.name.clear();
}

CharRow ParseCharLine(std::string_view line) {
    CharRow row;
    ParseCharLine(line, row);
    return row;
}

StageRow ParseStageLine(std::string_view line) {
    StageRow row;
    const std::size_t semicolon = line.find(';');
    std::string_view fields = line;
    if (semicolon == std::string_view::npos) {
        row.name = std::string(line);
    } else {
        row.name = DefTrim(line.substr(semicolon + 1));
        fields = line.substr(0, semicolon);
    }
    // Later engines allow parameters behind the stage file ("stages/a.def, order=1"): the file
    // is the text before the first ",". A line with no file before its first "," has no
    // parameters either: it is kept whole as the row's text.
    const std::size_t comma = fields.find(',');
    const std::string path = DefTrim(fields.substr(0, comma));
    if (comma == std::string_view::npos || path.empty()) {
        row.def = DefTrim(fields);
    } else {
        row.def = path;
        row.params = std::string(fields.substr(comma));
    }
    return row;
}

std::string FormatCharLine(const CharRow& row) {
    // A def that would make the line a section header goes in quotes, which the reader removes.
    std::string line = HeaderName(row.def) ? '"' + row.def + '"' : row.def;
    line += "," + row.stage;
    if (!row.order.empty())
        line += ",order=" + row.order;
    if (!row.music.empty())
        line += ",music=" + row.music;
    line += DefTrim(row.include).empty() ? ",includestage=0" : ",includestage=1";
    if (!row.extra.empty())
        line += "," + row.extra;
    line += ";" + row.name;
    // A line break inside a field would end the row there and start a line of its own (a
    // section header, a row of its own): every field is kept on the one line, as the INI
    // writers keep a value.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string FormatStageLine(const StageRow& row) {
    std::string line = row.def + row.params + ";" + row.name;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string RosterFieldFault(std::string_view field, std::string_view value,
                             [[maybe_unused]] bool stageRow) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return "a line break would end the row there";
    if (field == "nome" || field == "include")
        return {};
    if (value.find(';') != std::string_view::npos)
        return "';' would end the row's fields and start its name";
    // A stage's file ends at its first ",", where its parameters begin.
    if (field != "extra" && value.find(',') != std::string_view::npos)
        return "',' would end the field and start another";
    return {};
}

bool IsCommentedCharLine(std::string_view line) {
    if (line.size() < 2 || line.front() != ';')
        return false;
    const std::string_view body = line.substr(1);
    const std::string_view fields = body.substr(0, body.find(';'));
    const std::size_t comma = fields.find(',');
    if (!IsPlainPath(TrimRightView(fields.substr(0, comma))))
        return false;
    // A single word is as likely a remark as a character: only a .def file counts alone.
    if (comma == std::string_view::npos)
        return EndsWithDef(TrimRightView(fields));
    // The stage, when given, is a path too; prose has blanks there ("; Note, the bosses").
    const std::string_view rest = fields.substr(comma + 1);
    const std::string_view stage = TrimView(rest.substr(0, rest.find(',')));
    for (char c : stage) {
        if (IsDefBlank(c))
            return false;
    }
    return true;
}

bool IsCommentedStageLine(std::string_view line) {
    if (line.size() < 2 || line.front() != ';')
        return false;
    const std::string_view body = line.substr(1);
    const std::string_view fields = body.substr(0, body.find(';'));
    const std::string_view path = TrimRightView(fields.substr(0, fields.find(',')));
    return IsPlainPath(path) && EndsWithDef(path);
}

namespace {

// The same roster entry: the fields the windows show and the further parameters. The include
// mark counts by what it writes, includestage=1 or =0.
bool SameEntry(const CharRow& a, const CharRow& b) {
    return a.name == b.name && a.stage == b.stage && a.order == b.order && a.def == b.def &&
           a.music == b.music && a.extra == b.extra &&
           DefTrim(a.include).empty() == DefTrim(b.include).empty();
}

bool SameEntry(const StageRow& a, const StageRow& b) {
    return a.name == b.name && a.def == b.def && a.params == b.params;
}

void ParseRow(std::string_view line, CharRow& row) {
    ParseCharLine(line, row);
}
void ParseRow(std::string_view line, StageRow& row) {
    row = ParseStageLine(line);
}
std::string FormatRow(const CharRow& row) {
    return FormatCharLine(row);
}
std::string FormatRow(const StageRow& row) {
    return FormatStageLine(row);
}
bool IsCommented(const CharRow&, std::string_view line) {
    return IsCommentedCharLine(line);
}
bool IsCommented(const StageRow&, std::string_view line) {
    return IsCommentedStageLine(line);
}

// Whether `line` (without end) reads as `row`, its disabled state included.
template <class Row>
bool LineReadsAs(std::string_view line, const Row& row, Row& scratch) {
    bool disabled = false;
    if (IsCommented(row, line))
        disabled = true;
    else if (!IsRowLine(line))
        return false;
    ParseRow(disabled ? line.substr(1) : line, scratch);
    return disabled == row.disabled && SameEntry(scratch, row);
}

// The text of the line a row is written as, and whether it is the row's own line with its
// end. A row that reads as its own line is written as that line; one only disabled or enabled
// since is that line with or without the ";" in front; any other row is written in the row
// format, behind ";" when disabled.
template <class Row>
std::string_view RowText(const Row& row, Row& scratch, std::string& buffer) {
    const auto [body, end] = SplitEnd(row.source.line);
    if (!row.source.line.empty()) {
        const bool was = !body.empty() && body.front() == ';';
        const std::string_view active = was ? body.substr(1) : body;
        ParseRow(active, scratch);
        if (SameEntry(scratch, row)) {
            if (row.disabled == was)
                return body;
            if (!row.disabled)
                return active;
            // A row line with blanks in front would, behind ";", read as a remark.
            buffer.assign(1, ';');
            buffer += TrimView(active);
            if (LineReadsAs(buffer, row, scratch))
                return buffer;
        }
    }
    buffer.clear();
    if (row.disabled)
        buffer += ';';
    buffer += FormatRow(row);
    return buffer;
}

template <class Row>
void PutRows(TextOut& out, const std::vector<Row>& rows, bool empty) {
    Row scratch;
    std::string buffer;
    if (empty) {
        // The empty table writes no row, but the comments that its row holds stay, and so does
        // a line the reader took for the empty table's row.
        if (!rows.empty()) {
            const Row& row = rows.front();
            out.Put(row.source.lead);
            const std::string_view line = row.source.line;
            if (!line.empty() && RowText(row, scratch, buffer) == SplitEnd(line).first)
                out.Put(line);
            out.Put(row.source.tail);
        }
        return;
    }
    for (const Row& row : rows) {
        out.Put(row.source.lead);
        const std::string_view text = RowText(row, scratch, buffer);
        const std::string_view end = SplitEnd(row.source.line).second;
        out.Line(text, row.source.line.empty() ? out.NewEnd() : end);
        out.Put(row.source.tail);
    }
}

IniDocument OptionsOf(std::string_view body, const SectionState& sections) {
    return IniDocument::ParseSection(body.substr(std::min(sections.optionsAt, body.size())),
                                     "Options");
}

// A max-matches value reads as the ten entries when its line gives them: the entries it does
// not reach are empty. A missing key gives the default's. A comment behind the value is no
// part of its last entry.
std::array<std::string, 10> ReadMaxMatches(const IniDocument& options, std::string_view key,
                                           const char* fallback) {
    std::array<std::string, 10> entries;
    SplitMaxMatches(DefValue(options.ReadText("Options", key, fallback)), entries);
    return entries;
}

}  // namespace

std::string CharRowLine(const CharRow& row) {
    CharRow scratch;
    std::string buffer;
    return std::string(RowText(row, scratch, buffer));
}

std::string StageRowLine(const StageRow& row) {
    StageRow scratch;
    std::string buffer;
    return std::string(RowText(row, scratch, buffer));
}

bool CharLineReadsAs(std::string_view line, const CharRow& row) {
    CharRow scratch;
    return LineReadsAs(line, row, scratch);
}

bool StageLineReadsAs(std::string_view line, const StageRow& row) {
    StageRow scratch;
    return LineReadsAs(line, row, scratch);
}

void ParseSelectText(std::string_view text, RosterModel& roster) {
    roster.codePage = DetectCodePage(text);
    // The rows are read into the table's rows as they are, whose texts keep their storage.
    CharTable chars = std::move(roster.chars);
    if (chars.empty())
        chars.emplace_back();
    chars.front() = CharRow{};  // the empty table's row, when no row line follows
    std::size_t used = 0;
    StageTable stages{StageRow{}};
    std::string_view bom;
    const std::string_view body = WithoutBom(text, bom);
    SectionState sections;
    Section state = Section::None;
    std::size_t leadFrom = 0;  // where the comment lines in front of the next row start
    for (std::size_t pos = 0; pos < body.size();) {
        const LineSpan span = NextLine(body, pos);
        const std::string_view line = body.substr(pos, span.end - pos);
        const std::size_t from = pos;
        pos = span.next;
        if (const std::optional<std::string_view> name = HeaderName(line)) {
            state = sections.Enter(*name, from);
            leadFrom = pos;
            continue;
        }
        if (state != Section::Characters && state != Section::ExtraStages)
            continue;
        const bool active = IsRowLine(line);
        const std::string_view lead = body.substr(leadFrom, from - leadFrom);
        const std::string_view source = body.substr(from, pos - from);
        if (state == Section::ExtraStages) {
            if (!active && !IsCommentedStageLine(line))
                continue;
            if (!StageTableEmpty(stages))
                stages.emplace_back();
            StageRow& row = stages.back();
            row = ParseStageLine(active ? line : line.substr(1));
            row.disabled = !active;
            row.source.line.assign(source);
            row.source.lead.assign(lead);
        } else {
            if (!active && !IsCommentedCharLine(line))
                continue;
            // Every row line is a row, one whose fields are all blank included.
            if (used == chars.size())
                chars.emplace_back();
            CharRow& row = chars[used++];
            ParseCharLine(active ? line : line.substr(1), row);
            row.disabled = !active;
            row.source.line.assign(source);
            row.source.lead.assign(lead);
            row.source.tail.clear();
        }
        leadFrom = pos;
    }
    chars.resize(std::max<std::size_t>(used, 1));
    roster.chars = std::move(chars);
    roster.stages = std::move(stages);

    const IniDocument options = OptionsOf(body, sections);
    roster.ArcadeMaxMatches = ReadMaxMatches(options, "arcade.maxmatches", kArcadeDefault);
    roster.TeamMaxMatches = ReadMaxMatches(options, "team.maxmatches", kTeamDefault);
}

std::string BuildSelectText(std::string_view text, const RosterModel& roster) {
    std::string_view bom;
    const std::string_view body = WithoutBom(text, bom);
    std::string out(bom);
    out.reserve(text.size() + 64);
    TextOut put(out, FileLineEnd(body));

    // Everything but the rows of the two tables (and the comment lines in front of them, which
    // the rows carry) is copied as it stands.
    SectionState sections;
    std::size_t copyFrom = 0;
    for (std::size_t pos = 0; pos < body.size();) {
        const LineSpan span = NextLine(body, pos);
        const std::optional<std::string_view> name = HeaderName(body.substr(pos, span.end - pos));
        const std::size_t start = pos;
        pos = span.next;
        if (!name)
            continue;
        const Section section = sections.Enter(*name, start);
        if (section != Section::Characters && section != Section::ExtraStages)
            continue;
        put.Put(body.substr(copyFrom, pos - copyFrom));
        // The section's comment lines after its last row stay at its end.
        std::size_t rowsEnd = pos;
        while (pos < body.size()) {
            const LineSpan next = NextLine(body, pos);
            const std::string_view line = body.substr(pos, next.end - pos);
            if (HeaderName(line))
                break;
            pos = next.next;
            if (IsRow(section, line))
                rowsEnd = pos;
        }
        if (section == Section::Characters)
            PutRows(put, roster.chars, CharTableEmpty(roster.chars));
        else
            PutRows(put, roster.stages, StageTableEmpty(roster.stages));
        copyFrom = rowsEnd;
    }
    put.Put(body.substr(copyFrom));

    // The max-matches keys are rewritten only when their lines no longer read as the model's
    // entries; a missing key is added only when the entries differ from what it reads as.
    const IniDocument options = OptionsOf(body, sections);
    const bool arcade =
        ReadMaxMatches(options, "arcade.maxmatches", kArcadeDefault) != roster.ArcadeMaxMatches;
    const bool team =
        ReadMaxMatches(options, "team.maxmatches", kTeamDefault) != roster.TeamMaxMatches;
    if (!arcade && !team)
        return out;
    IniDocument doc = IniDocument::ParseText(std::move(out));
    if (arcade)
        doc.WriteValue("Options", "arcade.maxmatches", JoinMaxMatches(roster.ArcadeMaxMatches));
    if (team)
        doc.WriteValue("Options", "team.maxmatches", JoinMaxMatches(roster.TeamMaxMatches));
    return doc.Serialize();
}

namespace {

// An error of the roster file, named as the user knows it, in front of the message.
[[noreturn]] void ThrowAt(const AppState& state, const std::string& path, const Error& error) {
    throw FileError(state.MugenPath, path, error);
}

}  // namespace

void ReadSelectDef(const AppState& state, RosterModel& roster) {
    if (DefValue(state.SelectFile).empty()) {
        roster.chars.assign(1, CharRow{});
        roster.stages.assign(1, StageRow{});
        roster.codePage = CodePage::Windows1252;
        return;
    }
    const std::string path = RosterFile(state);
    std::string text;
    try {
        text = fs::ReadFile(path);
    } catch (const Error& error) {
        ThrowAt(state, path, error);
    }
    ParseSelectText(text, roster);
}

namespace {

void WriteRosterFile(const AppState& state, const RosterModel& roster) {
    const std::string file = DefValue(state.SelectFile);
    if (file.empty())
        return;
    const std::string folder = MotifFileFolder(state, file);
    EngineFileWriter writer(state, folder + file);
    // The roster file must be there to be rewritten: a missing one is an error, not a new file.
    if (!fs::FileExists(writer.Path()))
        fs::ReadFile(writer.Path());
    std::string bytes = BuildSelectText(writer.Original(), roster);
    // A file that nothing changed is not written at all.
    if (bytes == writer.Original())
        return;
    // Left by an earlier version that put the file in place through them, or planted as links:
    // nothing needs them, and they are removed, never followed; only beside a roster file the
    // save may write.
    CheckEngineWrite(state, writer.Path());
    RemoveLeftWorkFile(folder + "select.kdr");
    RemoveLeftWorkFile(folder + "select.old");
    writer.SetText(std::move(bytes));
    writer.Commit();
}

}  // namespace

void WriteSelectDef(const AppState& state, const RosterModel& roster) {
    try {
        WriteRosterFile(state, roster);
    } catch (const Error& error) {
        ThrowAt(state, RosterFile(state), error);
    }
}

}  // namespace kdr
