#include "health/def_lines.h"

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Calls `each(line, number)` for every line of `text`, a leading UTF-8 mark left out.
template <typename F>
void ForEachLine(std::string_view text, F&& each) {
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    std::size_t number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const LineSpan span = NextLine(text, pos);
        if (!each(text.substr(pos, span.end - pos), ++number))
            return;
        pos = span.next;
    }
}

// The section name of a header line, or nothing for another line.
bool HeaderName(std::string_view line, std::string_view& name) {
    line = TrimView(line.substr(LineLead(line)));
    if (line.empty() || line.front() != '[')
        return false;
    const std::size_t close = line.find(']');
    name = TrimView(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
    return true;
}

}  // namespace

std::vector<KeyLine> SectionKeyLines(std::string_view text, std::string_view section) {
    std::vector<KeyLine> keys;
    bool inside = false, seen = false;
    ForEachLine(text, [&](std::string_view line, std::size_t number) {
        std::string_view name;
        if (HeaderName(line, name)) {
            if (inside)
                return false;  // only the first section of the name counts
            inside = !seen && EqualsNoCase(name, section);
            seen = seen || inside;
            return true;
        }
        if (!inside)
            return true;
        const std::string_view trimmed = TrimView(line);
        const std::size_t eq = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == ';' || eq == std::string_view::npos)
            return true;
        const std::string_view raw = TrimView(trimmed.substr(eq + 1));
        keys.push_back({std::string(TrimView(trimmed.substr(0, eq))), DefValue(raw),
                        std::string(raw), number});
        return true;
    });
    return keys;
}

const KeyLine* FindKeyLine(const std::vector<KeyLine>& lines, std::string_view key) {
    for (const KeyLine& line : lines) {
        if (EqualsNoCase(line.key, key))
            return &line;
    }
    return nullptr;
}

namespace {

// The lines of the rows of one table: each row's comment lines and its own line stand in the
// text in table order, so each is looked for from where the one before ended.
template <typename Row>
std::vector<std::size_t> RowLines(std::string_view text, const std::vector<Row>& rows) {
    std::vector<std::size_t> lines;
    lines.reserve(rows.size());
    std::size_t cursor = 0, line = 1, counted = 0;  // `line` is the line at `counted`
    const auto lineAt = [&](std::size_t offset) {
        while (counted < offset) {
            const LineSpan span = NextLine(text, counted);
            if (span.next > offset)
                break;
            counted = span.next;
            ++line;
        }
        return line;
    };
    std::string wanted;
    for (const Row& row : rows) {
        if (row.source.line.empty()) {
            lines.push_back(0);
            continue;
        }
        wanted.assign(row.source.lead).append(row.source.line);
        const std::size_t at = text.find(wanted, cursor);
        if (at == std::string_view::npos) {
            lines.push_back(0);
            continue;
        }
        lines.push_back(lineAt(at + row.source.lead.size()));
        cursor = at + wanted.size();
    }
    return lines;
}

}  // namespace

RosterLines RosterRowLines(std::string_view text, const RosterModel& roster) {
    RosterLines lines;
    lines.chars = RowLines(text, roster.chars);
    lines.stages = RowLines(text, roster.stages);
    // The max-matches keys of the first [Options] section.
    bool options = false, optionsSeen = false;
    ForEachLine(text, [&](std::string_view line, std::size_t number) {
        std::string_view name;
        if (HeaderName(line, name)) {
            options = !optionsSeen && EqualsNoCase(name, "Options");
            optionsSeen = optionsSeen || options;
            return true;
        }
        const std::string_view trimmed = TrimView(line);
        const std::size_t eq = trimmed.find('=');
        if (!options || eq == std::string_view::npos || trimmed.front() == ';')
            return true;
        const std::string_view key = TrimView(trimmed.substr(0, eq));
        if (EqualsNoCase(key, "arcade.maxmatches") && lines.arcade == 0)
            lines.arcade = number;
        if (EqualsNoCase(key, "team.maxmatches") && lines.team == 0)
            lines.team = number;
        return true;
    });
    return lines;
}

}  // namespace kdr
