/*
 * Hands a row's comment text to a neighbouring row when the row leaves its place, and decides when
 * a table counts as empty, which also governs what reading and saving select.def do.
 */
#include "roster/roster_model.h"

#include "deffile/def_value.h"

namespace kdr {

namespace {

bool Blank(const std::string& text) {
    return DefTrim(text).empty();
}

}  // namespace

void MoveCommentsBefore(RowSource& from, RowSource& to) {
    to.lead.insert(0, from.tail);
    // Inserted second so that it ends up first: the result is from.lead, from.tail, then the old
    // to.lead.
    to.lead.insert(0, from.lead);
    from.lead.clear();
    from.tail.clear();
}

void MoveCommentsAfter(RowSource& from, RowSource& to) {
    to.tail += from.lead;
    to.tail += from.tail;
    from.lead.clear();
    from.tail.clear();
}

bool CharTableEmpty(const CharTable& table) {
    if (table.empty())
        return true;
    if (table.size() > 1)
        return false;
    const CharRow& row = table.front();
    return Blank(row.name) && Blank(row.stage) && Blank(row.order) && Blank(row.def) &&
           Blank(row.music) && Blank(row.include) && Blank(row.extra);
}

bool StageTableEmpty(const StageTable& table) {
    if (table.empty())
        return true;
    return table.size() == 1 && Blank(table.front().name) && Blank(table.front().def);
}

}  // namespace kdr
