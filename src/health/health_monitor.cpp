#include "health/health_monitor.h"

#include <algorithm>

#include "engine/engine_files.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// The disabled state leads the fields: "0" or "1".
std::string Fields(const CharRow& row) {
    std::string fields;
    fields.reserve(row.def.size() + row.stage.size() + row.music.size() + row.order.size() + 4);
    fields.append(1, row.disabled ? '1' : '0');
    fields.append(row.def).append(1, '\0').append(row.stage).append(1, '\0');
    fields.append(row.music).append(1, '\0').append(row.order);
    return fields;
}

std::string Fields(const StageRow& row) {
    return (row.disabled ? "1" : "0") + row.def;
}

bool SameFields(const CharRow& row, const std::string& fields) {
    // Compared piece by piece, without building the joined text of every row.
    if (fields.empty() || fields[0] != (row.disabled ? '1' : '0'))
        return false;
    std::size_t at = 1;
    for (const std::string* part : {&row.def, &row.stage, &row.music, &row.order}) {
        if (fields.compare(at, part->size(), *part) != 0)
            return false;
        at += part->size();
        if (part != &row.order) {
            if (at >= fields.size() || fields[at] != '\0')
                return false;
            ++at;
        }
    }
    return at == fields.size();
}

bool SameFields(const StageRow& row, const std::string& fields) {
    return !fields.empty() && fields[0] == (row.disabled ? '1' : '0') &&
           fields.compare(1, std::string::npos, row.def) == 0;
}

void Add(HealthMonitor::Counts& counts, Severity severity, long sign) {
    std::size_t& n = severity == Severity::Error     ? counts.errors
                     : severity == Severity::Warning ? counts.warnings
                                                     : counts.notes;
    n = static_cast<std::size_t>(static_cast<long>(n) + sign);
}

}  // namespace

HealthMonitor::RowCheck HealthMonitor::CheckRow(const CharRow& row) const {
    return {Fields(row), CheckCharRow(m_input.mugenPath, row), 0,
            row.disabled ? std::string() : CharDefKey(row.def), row.disabled};
}

HealthMonitor::RowCheck HealthMonitor::CheckRow(const StageRow& row) const {
    return {Fields(row), CheckStageRow(m_input.mugenPath, row), 0, {}, row.disabled};
}

void HealthMonitor::PlaceCells() {
    m_cells.resize(m_chars.size());
    m_enabled = 0;
    for (std::size_t i = 0; i < m_chars.size(); ++i) {
        m_cells[i] = m_enabled;
        if (!m_chars[i].disabled)
            ++m_enabled;
    }
}

void HealthMonitor::CountRow(const RowCheck& check, int sign) {
    for (const Problem& p : check.problems)
        Add(m_rowCounts, p.severity, sign);
    if (check.charKey.empty())
        return;
    if (sign > 0) {
        if (m_charKeys[check.charKey]++ > 0)
            ++m_duplicates;
    } else {
        const auto it = m_charKeys.find(check.charKey);
        if (--it->second > 0)
            --m_duplicates;
        else
            m_charKeys.erase(it);
    }
}

void HealthMonitor::RunAll(const HealthInput& input) {
    // Missing characters and names in another case would each list chars/ again.
    const fs::ListingCache listings;
    m_input = input;
    m_chain = CheckEngineChain(input);
    m_unlisted.clear();
    m_chars.clear();
    m_stages.clear();
    m_charKeys.clear();
    m_cells.clear();
    m_enabled = 0;
    m_duplicates = 0;
    m_rowCounts = {};
    if (!m_chain.rosterRead || input.roster == nullptr)
        return;
    const RosterModel& roster = *input.roster;
    if (!CharTableEmpty(roster.chars)) {
        m_chars.reserve(roster.chars.size());
        for (std::size_t i = 0; i < roster.chars.size(); ++i) {
            m_chars.push_back(CheckRow(roster.chars[i]));
            m_chars.back().line = i < m_chain.charLines.size() ? m_chain.charLines[i] : 0;
            CountRow(m_chars.back(), 1);
        }
    }
    if (!StageTableEmpty(roster.stages)) {
        for (std::size_t i = 0; i < roster.stages.size(); ++i) {
            m_stages.push_back(CheckRow(roster.stages[i]));
            m_stages.back().line = i < m_chain.stageLines.size() ? m_chain.stageLines[i] : 0;
            CountRow(m_stages.back(), 1);
        }
    }
    PlaceCells();
    m_unlisted = CheckUnlistedChars(input.mugenPath, roster);
}

template <typename Row>
bool HealthMonitor::UpdateTable(const RowList<Row>& rows, bool empty,
                                std::vector<RowCheck>& checks) {
    const std::size_t n = empty ? 0 : rows.size();
    const std::size_t old = checks.size();
    std::size_t front = 0;
    while (front < n && front < old && SameFields(rows[front], checks[front].fields))
        ++front;
    if (front == n && front == old)
        return false;
    std::size_t back = 0;
    while (back < n - front && back < old - front &&
           SameFields(rows[n - 1 - back], checks[old - 1 - back].fields))
        ++back;

    // The rows of the changed span that were there before, by their fields: a moved row keeps
    // what it had.
    std::unordered_multimap<std::string, RowCheck> before;
    for (std::size_t i = front; i < old - back; ++i) {
        CountRow(checks[i], -1);
        std::string key = checks[i].fields;
        before.emplace(std::move(key), std::move(checks[i]));
    }
    std::vector<RowCheck> span;
    span.reserve(n - back - front);
    for (std::size_t i = front; i < n - back; ++i) {
        const auto it = before.find(Fields(rows[i]));
        if (it != before.end()) {
            span.push_back(std::move(it->second));
            before.erase(it);
        } else {
            span.push_back(CheckRow(rows[i]));
        }
        CountRow(span.back(), 1);
    }
    checks.erase(checks.begin() + static_cast<std::ptrdiff_t>(front),
                 checks.begin() + static_cast<std::ptrdiff_t>(old - back));
    checks.insert(checks.begin() + static_cast<std::ptrdiff_t>(front),
                  std::make_move_iterator(span.begin()), std::make_move_iterator(span.end()));
    return true;
}

bool HealthMonitor::Update(const HealthInput& input) {
    m_input = input;
    if (!m_chain.rosterRead || input.roster == nullptr)
        return false;
    const RosterModel& roster = *input.roster;
    const bool chars = UpdateTable(roster.chars, CharTableEmpty(roster.chars), m_chars);
    const bool stages = UpdateTable(roster.stages, StageTableEmpty(roster.stages), m_stages);
    if (chars)
        PlaceCells();
    return chars || stages;
}

HealthMonitor::Counts HealthMonitor::CountProblems() const {
    Counts counts = m_rowCounts;
    for (const Problem& p : m_chain.problems)
        Add(counts, p.severity, 1);
    for (const Problem& p : m_unlisted)
        Add(counts, p.severity, 1);
    if (m_chain.gridCells > 0 && m_enabled > m_chain.gridCells)
        counts.warnings += m_enabled - m_chain.gridCells;
    counts.notes += m_duplicates;
    if (m_input.roster != nullptr && m_chain.rosterRead) {
        // The max-matches entries are few: they are looked at afresh.
        RosterModel entries;
        entries.chars.clear();
        entries.stages.clear();
        entries.ArcadeMaxMatches = m_input.roster->ArcadeMaxMatches;
        entries.TeamMaxMatches = m_input.roster->TeamMaxMatches;
        counts.warnings += CheckRosterAsWhole(m_chain, entries).size();
    }
    return counts;
}

std::optional<HealthMonitor::Mark> HealthMonitor::RowMark(RowTable table, std::size_t row) const {
    const std::vector<RowCheck>& checks = table == RowTable::Chars ? m_chars : m_stages;
    if (table == RowTable::None || table == RowTable::Packs || row >= checks.size())
        return std::nullopt;
    const RowCheck& check = checks[row];
    std::optional<Mark> mark;
    const auto add = [&](Severity severity, const std::string& message) {
        if (!mark)
            mark = Mark{severity, message};
        else {
            mark->severity = std::min(mark->severity, severity);
            mark->messages += "\n" + message;
        }
    };
    for (const Problem& p : check.problems)
        add(p.severity, p.message);
    if (table == RowTable::Chars) {
        if (m_chain.gridCells > 0 && !check.disabled && m_cells[row] >= m_chain.gridCells) {
            add(Severity::Warning, "row " + std::to_string(row + 1) + " lies beyond the " +
                                       std::to_string(m_chain.gridCells) +
                                       " cells of the select grid: the engine never shows it");
        }
        if (!check.charKey.empty()) {
            const auto it = m_charKeys.find(check.charKey);
            if (it != m_charKeys.end() && it->second > 1) {
                add(Severity::Note,
                    "the roster names this character " + std::to_string(it->second) + " times");
            }
        }
    }
    return mark;
}

std::vector<Problem> HealthMonitor::Problems() const {
    std::vector<Problem> problems = m_chain.problems;
    if (!m_chain.rosterRead || m_input.roster == nullptr) {
        SortProblems(problems);
        return problems;
    }
    EngineChain chain = m_chain;
    chain.charLines.clear();
    chain.stageLines.clear();
    RowProblems rows(m_chain.rosterFile, problems);
    const auto place = [&](const std::vector<RowCheck>& checks, RowTable table,
                           std::vector<std::size_t>& lines) {
        for (std::size_t i = 0; i < checks.size(); ++i) {
            lines.push_back(checks[i].line);
            rows.Place(checks[i].problems, table, i, checks[i].line);
        }
    };
    place(m_chars, RowTable::Chars, chain.charLines);
    place(m_stages, RowTable::Stages, chain.stageLines);
    for (Problem& p : CheckRosterAsWhole(chain, *m_input.roster))
        problems.push_back(std::move(p));
    problems.insert(problems.end(), m_unlisted.begin(), m_unlisted.end());
    SortProblems(problems);
    return problems;
}

}  // namespace kdr
