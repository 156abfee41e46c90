// The roster file read and written back. A save right after a read gives the same bytes. Then
// the tables are edited as the windows edit them: every line outside the two tables stays as
// it was, what is written reads back as the edited tables (apart from the changes the row
// format makes by rule), and from then on reading and writing change nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/def_value.h"
#include "ini_reference.h"
#include "roster/char_table.h"
#include "roster/roster_model.h"
#include "roster/select_def.h"
#include "roster/stage_table.h"
#include "split_input.h"

namespace {

using kdr::fuzz::Check;
using kdr::fuzz::RefDoc;
using kdr::fuzz::RefLine;

bool Placeholder(const std::string& text) {
    return text == "blank" || text == "space" || text == "." || text == "espa\xE7o" ||
           text == "empty";
}

// The lines outside the bodies of the first [Characters] and the first [ExtraStages], by an
// independent reading of the sections.
std::vector<RefLine> Outside(std::string_view text) {
    const RefDoc doc = RefDoc::Parse(text);
    std::vector<bool> inside(doc.lines.size(), false);
    for (const char* name : {"Characters", "ExtraStages"}) {
        if (const auto header = doc.Section(name)) {
            for (std::size_t i = *header + 1; i < doc.SectionEnd(*header); ++i)
                inside[i] = true;
        }
    }
    std::vector<RefLine> lines;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        if (!inside[i])
            lines.push_back(doc.lines[i]);
    }
    return lines;
}

// The same line, but for the end a line without one gets when something follows it now.
bool Kept(const RefLine& before, const RefLine& after) {
    return before.kind == after.kind && before.text == after.text &&
           (before.end == after.end || before.end.empty() ||
            (before.end == "\r" && after.end == "\r\n"));
}

// What an edited row reads back as: the row format writes the fields without quotes, so blanks
// that quotes kept at a field's end go; a character without a name reads back named by its def
// (unless that is a placeholder); the include mark is "X" or " ".
kdr::CharRow Normal(kdr::CharRow row) {
    for (std::string* field : {&row.stage, &row.order, &row.music})
        *field = kdr::DefValue(*field);
    // A def that would begin a section header is written in quotes and comes back whole.
    const std::string_view def = kdr::fuzz::TrimSpaces(row.def);
    if (def.empty() || def.front() != '[')
        row.def = kdr::DefValue(row.def);
    if (row.name.empty() && !Placeholder(row.def))
        row.name = row.def;
    row.include = kdr::DefTrim(row.include).empty() ? " " : "X";
    return row;
}

// A row written as its own line reads back as that line reads.
bool KeptLine(const kdr::CharRow& row, kdr::CharRow& read) {
    std::string_view line = row.source.line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    kdr::ParseCharLine(line.front() == ';' ? line.substr(1) : line, read);
    read.disabled = row.disabled;
    return read.name == row.name && read.stage == row.stage && read.order == row.order &&
           read.def == row.def && read.music == row.music && read.extra == row.extra &&
           kdr::DefTrim(read.include).empty() == kdr::DefTrim(row.include).empty();
}

// The characters as a read gives them back.
kdr::CharTable Expected(kdr::CharTable table) {
    for (kdr::CharRow& row : table) {
        kdr::CharRow read;
        row = KeptLine(row, read) ? read : Normal(row);
    }
    return table;
}

// The edits the windows make, driven by the operation bytes.
void Edit(std::string_view ops, kdr::RosterModel& roster) {
    std::size_t at = 0;
    const auto next = [&]() -> unsigned {
        return at < ops.size() ? static_cast<unsigned char>(ops[at++]) : 0u;
    };
    for (int step = 0; step < 48 && at < ops.size(); ++step) {
        const unsigned op = next();
        const bool lock = (op & 0x10) != 0;
        kdr::CharTable& chars = roster.chars;
        kdr::StageTable& stages = roster.stages;
        std::size_t& s = roster.selectedChar;
        std::size_t& t = roster.selectedStage;
        s = chars.empty() ? 0 : next() % chars.size();
        t = stages.empty() ? 0 : next() % stages.size();
        switch (op % 12) {
            case 0:
                kdr::DeleteRow(chars, s, lock);
                break;
            case 1:
                kdr::InsertRow(chars, s, lock, kdr::NewRandomRow());
                break;
            case 2:
                kdr::MoveRowUp(chars, s, lock);
                break;
            case 3:
                kdr::MoveRowDown(chars, s, lock);
                break;
            case 4:
                if (!kdr::DisableRow(chars, s))
                    kdr::EnableRow(chars, s);
                break;
            case 5:
                if (!chars.empty() && !kdr::CharTableEmpty(chars))
                    chars[s].name += "x";
                break;
            case 6:
                kdr::DeleteRow(stages, t);
                break;
            case 7:
                kdr::InsertRow(stages, t, kdr::StageRow{"N", "stages/n.def"});
                break;
            case 8:
                kdr::MoveRowDown(stages, t);
                break;
            case 9:
                if (!kdr::DisableRow(stages, t))
                    kdr::EnableRow(stages, t);
                break;
            case 10:
                chars.assign(1, kdr::CharRow{});
                break;
            case 11:
                stages.assign(1, kdr::StageRow{});
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [text, ops] = kdr::fuzz::SplitInput(data, size);
    kdr::RosterModel first;
    kdr::ParseSelectText(text, first);
    Check(kdr::BuildSelectText(text, first) == text, "a save right after a read changes nothing");

    kdr::RosterModel edited = first;
    Edit(ops, edited);
    const std::string written = kdr::BuildSelectText(text, edited);
    const std::vector<RefLine> before = Outside(text), after = Outside(written);
    Check(before.size() == after.size(), "the lines outside the tables stay", written);
    for (std::size_t i = 0; i < before.size(); ++i)
        Check(Kept(before[i], after[i]), "a line outside the tables stays", after[i].text);

    kdr::RosterModel second;
    kdr::ParseSelectText(written, second);
    const RefDoc doc = RefDoc::Parse(text);
    if (doc.Section("Characters")) {
        if (kdr::CharTableEmpty(edited.chars))
            Check(kdr::CharTableEmpty(second.chars), "an empty character table stays empty");
        else
            Check(second.chars == Expected(edited.chars), "the characters read back");
    }
    if (doc.Section("ExtraStages")) {
        if (kdr::StageTableEmpty(edited.stages))
            Check(kdr::StageTableEmpty(second.stages), "an empty stage table stays empty");
        else
            Check(second.stages == edited.stages, "the stages read back");
    }
    Check(kdr::BuildSelectText(written, second) == written,
          "a save after the next read changes nothing");
    return 0;
}
