#include "health/health_monitor.h"

#include <algorithm>
#include <string_view>

#include "engine/engine_files.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// A row's checked fields as the monitor keeps them: the disabled state ("0" or "1"), then the
// fields, each but the last ended by a '\0'.
void AppendFields(const CharRow& row, std::string& to) {
    to.append(1, row.disabled ? '1' : '0');
    to.append(row.def).append(1, '\0').append(row.stage).append(1, '\0');
    to.append(row.music).append(1, '\0').append(row.order);
}

void AppendFields(const StageRow& row, std::string& to) {
    to.append(1, row.disabled ? '1' : '0');
    to.append(row.def);
}

// Each piece is compared where the row's sizes put it, with the separators between; the
// passes over a whole table make this the monitor's hottest code.
bool SameFields(const CharRow& row, std::string_view fields) {
    const std::size_t def = row.def.size(), stage = row.stage.size(), music = row.music.size();
    if (fields.size() != def + stage + music + row.order.size() + 4)
        return false;
    const char* at = fields.data();
    return at[0] == (row.disabled ? '1' : '0') && at[1 + def] == '\0' &&
           at[2 + def + stage] == '\0' && at[3 + def + stage + music] == '\0' &&
           std::string_view(at + 1, def) == row.def &&
           std::string_view(at + 2 + def, stage) == row.stage &&
           std::string_view(at + 3 + def + stage, music) == row.music &&
           std::string_view(at + 4 + def + stage + music, row.order.size()) == row.order;
}

bool SameFields(const StageRow& row, std::string_view fields) {
    return fields.size() == row.def.size() + 1 && fields[0] == (row.disabled ? '1' : '0') &&
           fields.substr(1) == row.def;
}

// The rows of a changed span as they were, found by their fields, each taken once and the
// first of equal rows first: a row that only moved (a sort, a drag, an undo of them) is found
// so and keeps its problems. A span of a few rows is
// looked through; a longer one is indexed when first asked. The fields are compared whole
// either way.
class SpanRows {
public:
    SpanRows(std::string_view fields, const std::vector<std::size_t>& sizes, std::size_t first,
             std::size_t count)
        : m_fields(fields), m_sizes(sizes), m_first(first), m_taken(count, false) {}

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The row of the span whose fields these are and that is not taken yet; kNone if none.
    std::size_t Take(std::string_view fields) {
        if (m_rows.empty() && !m_taken.empty())
            Index();
        if (m_taken.size() <= kLookedThrough) {
            for (std::size_t i = 0; i < m_rows.size(); ++i) {
                if (!m_taken[i] && m_rows[i] == fields) {
                    m_taken[i] = true;
                    return i;
                }
            }
            return kNone;
        }
        const auto it = m_byFields.find(fields);
        if (it == m_byFields.end() || it->second == kNone)
            return kNone;
        const std::size_t row = it->second;
        it->second = m_next[row];
        m_taken[row] = true;
        return row;
    }
    bool Taken(std::size_t row) const { return m_taken[row]; }

private:
    static constexpr std::size_t kLookedThrough = 8;

    void Index() {
        const std::size_t count = m_taken.size();
        m_rows.reserve(count);
        for (std::size_t i = 0, at = 0; i < count; at += m_sizes[m_first + i], ++i)
            m_rows.push_back(m_fields.substr(at, m_sizes[m_first + i]));
        if (count <= kLookedThrough)
            return;
        m_next.assign(count, kNone);
        m_byFields.reserve(count);
        for (std::size_t i = count; i-- > 0;) {
            if (m_taken[i])
                continue;
            auto [it, made] = m_byFields.try_emplace(m_rows[i], i);
            if (!made) {
                m_next[i] = it->second;
                it->second = i;
            }
        }
    }

    std::string_view m_fields;
    const std::vector<std::size_t>& m_sizes;
    std::size_t m_first;
    std::vector<bool> m_taken;
    std::vector<std::string_view> m_rows;
    std::unordered_map<std::string_view, std::size_t> m_byFields;  // the first row with these
    std::vector<std::size_t> m_next;                               // the next row with the same
};

// Puts `with` in the place of `count` items of `items` from `at`, moving the items behind the
// place once.
template <typename T>
void Splice(std::vector<T>& items, std::size_t at, std::size_t count, std::vector<T>& with) {
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(at);
    if (with.size() > count)
        items.insert(first + static_cast<std::ptrdiff_t>(count), with.size() - count, T{});
    else
        items.erase(first + static_cast<std::ptrdiff_t>(with.size()),
                    first + static_cast<std::ptrdiff_t>(count));
    std::move(with.begin(), with.end(), items.begin() + static_cast<std::ptrdiff_t>(at));
}

void Add(HealthMonitor::Counts& counts, Severity severity, long sign) {
    std::size_t& n = severity == Severity::Error     ? counts.errors
                     : severity == Severity::Warning ? counts.warnings
                                                     : counts.notes;
    n = static_cast<std::size_t>(static_cast<long>(n) + sign);
}

}  // namespace

HealthMonitor::RowCheck HealthMonitor::CheckRow(const CharRow& row) const {
    return {CheckCharRow(m_input.mugenPath, row), 0,
            row.disabled ? std::string() : RowCharKey(row.def), row.disabled};
}

HealthMonitor::RowCheck HealthMonitor::CheckRow(const StageRow& row) const {
    return {CheckStageRow(m_input.mugenPath, row), 0, {}, row.disabled};
}

void HealthMonitor::PlaceCells(std::size_t from) {
    const std::vector<RowCheck>& checks = m_chars.checks;
    m_cells.resize(checks.size());
    m_enabled = from == 0 ? 0 : m_cells[from - 1] + (checks[from - 1].disabled ? 0 : 1);
    for (std::size_t i = from; i < checks.size(); ++i) {
        m_cells[i] = m_enabled;
        if (!checks[i].disabled)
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

template <typename Row>
void HealthMonitor::CheckTable(const std::vector<Row>& rows, const std::vector<std::size_t>& lines,
                               Checked& table) {
    table.sizes.reserve(rows.size());
    table.checks.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t at = table.fields.size();
        AppendFields(rows[i], table.fields);
        table.sizes.push_back(table.fields.size() - at);
        table.checks.push_back(CheckRow(rows[i]));
        table.checks.back().line = i < lines.size() ? lines[i] : 0;
        CountRow(table.checks.back(), 1);
    }
}

void HealthMonitor::RunAll(const HealthInput& input) {
    // Missing characters and names in another case would each list chars/ again.
    const fs::ListingCache listings;
    m_input = input;
    m_chain = CheckEngineChain(input);
    m_unlisted.clear();
    m_chars = {};
    m_stages = {};
    m_charKeys.clear();
    m_cells.clear();
    m_enabled = 0;
    m_duplicates = 0;
    m_rowCounts = {};
    if (!m_chain.rosterRead || input.roster == nullptr)
        return;
    const RosterModel& roster = *input.roster;
    if (!CharTableEmpty(roster.chars))
        CheckTable(roster.chars, m_chain.charLines, m_chars);
    if (!StageTableEmpty(roster.stages))
        CheckTable(roster.stages, m_chain.stageLines, m_stages);
    PlaceCells(0);
    m_unlisted = CheckUnlistedChars(input.mugenPath, roster);
}

template <typename Row>
std::optional<std::size_t> HealthMonitor::UpdateTable(const std::vector<Row>& rows, bool empty,
                                                      Checked& table) {
    const std::size_t n = empty ? 0 : rows.size();
    const std::size_t old = table.checks.size();
    const std::string_view fields = table.fields;
    const std::vector<std::size_t>& sizes = table.sizes;
    // The rows that stay at either end, and where the changed span lies in `fields`.
    std::size_t front = 0, head = 0;
    while (front < n && front < old && SameFields(rows[front], fields.substr(head, sizes[front])))
        head += sizes[front++];
    if (front == n && front == old)
        return std::nullopt;
    std::size_t back = 0, tail = fields.size();
    while (back < n - front && back < old - front &&
           SameFields(rows[n - 1 - back],
                      fields.substr(tail - sizes[old - 1 - back], sizes[old - 1 - back])))
        tail -= sizes[old - 1 - back++];

    const std::size_t count = old - back - front;  // rows of the span before
    const std::size_t here = n - back - front;     // and after
    SpanRows before(fields.substr(head, tail - head), sizes, front, count);

    // A row of the span that was there before keeps what it had: a move changes no count.
    std::string spanFields;
    spanFields.reserve(tail - head);
    std::vector<std::size_t> spanSizes(here);
    std::vector<std::size_t> take(here);  // the row before that each row now is, or kNone
    for (std::size_t j = 0; j < here; ++j) {
        const std::size_t at = spanFields.size();
        AppendFields(rows[front + j], spanFields);
        take[j] = before.Take(std::string_view(spanFields).substr(at));
        spanSizes[j] = spanFields.size() - at;
    }
    std::vector<RowCheck> spanChecks;
    spanChecks.reserve(here);
    for (std::size_t j = 0; j < here; ++j) {
        if (take[j] != SpanRows::kNone) {
            spanChecks.push_back(std::move(table.checks[front + take[j]]));
        } else {
            spanChecks.push_back(CheckRow(rows[front + j]));
            CountRow(spanChecks.back(), 1);
        }
    }
    for (std::size_t p = 0; p < count; ++p) {
        if (!before.Taken(p))
            CountRow(table.checks[front + p], -1);
    }
    table.fields.replace(head, tail - head, spanFields);
    Splice(table.sizes, front, count, spanSizes);
    Splice(table.checks, front, count, spanChecks);
    return front;
}

bool HealthMonitor::Update(const HealthInput& input) {
    m_input = input;
    if (!m_chain.rosterRead || input.roster == nullptr)
        return false;
    const RosterModel& roster = *input.roster;
    const auto chars = UpdateTable(roster.chars, CharTableEmpty(roster.chars), m_chars);
    const auto stages = UpdateTable(roster.stages, StageTableEmpty(roster.stages), m_stages);
    if (chars)
        PlaceCells(*chars);
    return chars || stages;
}

HealthMonitor::Counts HealthMonitor::CountProblems() const {
    Counts counts = m_rowCounts;
    for (const Problem& p : m_chain.problems)
        Add(counts, p.severity, 1);
    for (const Problem& p : m_unlisted)
        Add(counts, p.severity, 1);
    if (m_chain.gridCells > 0 && m_enabled > m_chain.gridCells)
        Add(counts, m_chain.beyondGridSeverity, static_cast<long>(m_enabled - m_chain.gridCells));
    if (m_chain.rosterRead && m_input.roster != nullptr && !CharTableEmpty(m_input.roster->chars) &&
        CheckGridOnScreen(m_chain, m_enabled))
        counts.warnings += 1;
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
    const std::vector<RowCheck>& checks =
        table == RowTable::Chars ? m_chars.checks : m_stages.checks;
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
            add(m_chain.beyondGridSeverity, BeyondGridMessage(m_chain, row));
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
    place(m_chars.checks, RowTable::Chars, chain.charLines);
    place(m_stages.checks, RowTable::Stages, chain.stageLines);
    for (Problem& p : CheckRosterAsWhole(chain, *m_input.roster))
        problems.push_back(std::move(p));
    problems.insert(problems.end(), m_unlisted.begin(), m_unlisted.end());
    SortProblems(problems);
    return problems;
}

}  // namespace kdr
