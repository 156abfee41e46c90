#include "health/def_lines.h"

#include "deffile/def_value.h"
#include "platform/text.h"
#include "roster/select_def.h"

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
    line = TrimView(line);
    if (line.empty() || line.front() != '[')
        return false;
    const std::size_t close = line.find(']');
    name = TrimView(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
    return true;
}

// The roster reader's headers: the whole line, less trailing blanks, in any case.
enum class RosterSection { Other, Characters, ExtraStages, Options };

RosterSection RosterHeader(std::string_view line) {
    if (line.empty() || line.front() != '[')
        return RosterSection::Other;
    const std::string_view text = TrimRightView(line);
    if (EqualsNoCase(text, "[Characters]"))
        return RosterSection::Characters;
    if (EqualsNoCase(text, "[ExtraStages]"))
        return RosterSection::ExtraStages;
    if (EqualsNoCase(text, "[Options]"))
        return RosterSection::Options;
    return RosterSection::Other;
}

bool IsRowLine(std::string_view line) {
    for (char c : line) {
        if (!IsDefBlank(c))
            return c != ';';
    }
    return false;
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

RosterLines RosterRowLines(std::string_view text) {
    RosterLines lines;
    RosterSection state = RosterSection::Other;
    bool options = false;  // inside the first [Options] section the reader recognises
    bool optionsSeen = false;
    std::string_view firstChar, firstStage;
    ForEachLine(text, [&](std::string_view line, std::size_t number) {
        const RosterSection header = RosterHeader(line);
        if (header != RosterSection::Other) {
            state = header;
            options = header == RosterSection::Options && !optionsSeen;
            optionsSeen = optionsSeen || options;
            return true;
        }
        std::string_view name;
        if (options && HeaderName(line, name)) {
            options = false;
        } else if (options) {
            const std::string_view trimmed = TrimView(line);
            const std::size_t eq = trimmed.find('=');
            if (eq != std::string_view::npos && trimmed.front() != ';') {
                const std::string_view key = TrimView(trimmed.substr(0, eq));
                if (EqualsNoCase(key, "arcade.maxmatches") && lines.arcade == 0)
                    lines.arcade = number;
                if (EqualsNoCase(key, "team.maxmatches") && lines.team == 0)
                    lines.team = number;
            }
        }
        if (!IsRowLine(line))
            return true;
        // As the reader does, a first row that reads as the empty table's row is taken by the
        // next one.
        if (state == RosterSection::Characters) {
            if (lines.chars.size() == 1 && CharTableEmpty({ParseCharLine(firstChar)}))
                lines.chars.clear();
            if (lines.chars.empty())
                firstChar = line;
            lines.chars.push_back(number);
        } else if (state == RosterSection::ExtraStages) {
            if (lines.stages.size() == 1 && StageTableEmpty({ParseStageLine(firstStage)}))
                lines.stages.clear();
            if (lines.stages.empty())
                firstStage = line;
            lines.stages.push_back(number);
        }
        return true;
    });
    return lines;
}

}  // namespace kdr
