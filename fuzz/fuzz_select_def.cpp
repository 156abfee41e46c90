// The roster file read, written back and read again: the second reading gives the tables of
// the first, apart from the changes the writer's line formats make by rule, and from then on
// reading and writing change nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "deffile/def_value.h"
#include "ini_reference.h"
#include "roster/roster_model.h"
#include "roster/select_def.h"

namespace {

using kdr::fuzz::Check;

bool Placeholder(const std::string& text) {
    return text == "blank" || text == "space" || text == "." || text == "espa\xE7o" ||
           text == "empty";
}

// What the first reading's rows become through a write and a read, by the line formats: the
// fields are written without quotes, so blanks that quotes kept at a field's end go; a
// character without a name reads back named by its def (unless that is a placeholder), and a
// stage name loses the blanks at its ends.
kdr::RosterModel Expected(kdr::RosterModel roster) {
    for (kdr::CharRow& row : roster.chars) {
        for (std::string* field : {&row.def, &row.stage, &row.order, &row.music})
            *field = kdr::DefValue(*field);
        if (row.nome.empty() && !Placeholder(row.def))
            row.nome = row.def;
        if (row.include != "X")
            row.include = " ";
    }
    for (kdr::StageRow& row : roster.stages)
        row.nome = kdr::DefTrim(row.nome);
    return roster;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kdr::RosterModel first;
    kdr::ParseSelectText(text, first);
    const std::string written = kdr::BuildSelectText(text, first);
    kdr::RosterModel second;
    kdr::ParseSelectText(written, second);
    const kdr::RosterModel expected = Expected(first);
    if (!kdr::CharTableEmpty(expected.chars))
        Check(second.chars == expected.chars, "the characters read back");
    if (!kdr::StageTableEmpty(expected.stages))
        Check(second.stages == expected.stages, "the stages read back");
    // The changes by rule are made once: from the second reading on, write and read are stable.
    const std::string rewritten = kdr::BuildSelectText(written, second);
    kdr::RosterModel third;
    kdr::ParseSelectText(rewritten, third);
    Check(third.chars == second.chars && third.stages == second.stages, "the tables are stable");
    Check(kdr::BuildSelectText(rewritten, third) == rewritten, "a third write changes nothing");
    return 0;
}
