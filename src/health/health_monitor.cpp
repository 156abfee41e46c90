/*
 * Holds the latest check of each roster row at that row's position, so that a small change to the
 * tables need not check the whole installation again. RunAll builds this state and must come
 * first; Update then replays the roster's edit logs on the stored checks and looks only at rows
 * left pending, unless a log cannot be followed. CountRow keeps the problem totals and the rows
 * per character key in step with the stored checks. CountProblems, RowMark and Problems answer
 * from that state and do not check the rows' own files again.
 */
#include "health/health_monitor.h"

#include <algorithm>

#include "engine/engine_files.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// The sign is an amount, not just a direction: CountRow passes 1 or -1, while CountProblems passes
// the number of rows past the grid at once.
void Add(HealthMonitor::Counts& counts, Severity severity, long sign) {
    std::size_t& n = severity == Severity::Error     ? counts.errors
                     : severity == Severity::Warning ? counts.warnings
                                                     : counts.notes;
    n = static_cast<std::size_t>(static_cast<long>(n) + sign);
}

}  // namespace

// The line stays 0 here, since only CheckTable knows it. A disabled row gets an empty key, so it
// never counts as a duplicate.
HealthMonitor::RowCheck HealthMonitor::CheckRow(const CharRow& row) const {
    return {CheckCharRow(m_input.mugenPath, row), 0,
            row.disabled ? std::string() : RowCharKey(row.def), row.disabled};
}

HealthMonitor::RowCheck HealthMonitor::CheckRow(const StageRow& row) const {
    return {CheckStageRow(m_input.mugenPath, row), 0, {}, row.disabled};
}

// Each cell number is the count of enabled rows before that row, so the count resumes from row
// from - 1, whose cell must still hold. Rows enabled, disabled, enabled get cells 0, 1, 1 and
// leave m_enabled at 2.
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

// Each check must be counted in once before it is counted out, because the key lookup below relies
// on the entry being there. Three rows with one key give two duplicates, and the entry goes when
// its last row does.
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
void HealthMonitor::CheckTable(const std::vector<Row>& rows, bool empty,
                               const std::vector<std::size_t>& lines, Checked& table) {
    table.checks.clear();
    table.checks.reserve(rows.size());
    table.empty = empty;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (empty) {
            // This blank check has no problems and no key, so it is not counted in, and counting
            // it out later changes nothing.
            table.checks.push_back({{}, 0, {}, true, false});
            continue;
        }
        table.checks.push_back(CheckRow(rows[i]));
        table.checks.back().line = i < lines.size() ? lines[i] : 0;
        CountRow(table.checks.back(), 1);
    }
}

void HealthMonitor::RunAll(const HealthInput& input) {
    // Missing characters and names in another case would each list chars/ again.
    const fs::ListingCache listings;
    // The copy holds the caller's roster pointer, not the roster: it must stay valid while
    // CountProblems, RowMark or Problems may be called.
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
    // The rows are checked as they stand now, with every edit noted so far already in them, so
    // Update must start after these places or it would apply those edits twice.
    m_chars.taken = roster.charEdits.End();
    m_stages.taken = roster.stageEdits.End();
    CheckTable(roster.chars, CharTableEmpty(roster.chars), m_chain.charLines, m_chars);
    CheckTable(roster.stages, StageTableEmpty(roster.stages), m_chain.stageLines, m_stages);
    PlaceCells(0);
    m_unlisted = CheckUnlistedChars(input.mugenPath, roster);
}

template <typename Row>
std::optional<std::size_t> HealthMonitor::UpdateTable(const std::vector<Row>& rows, bool empty,
                                                      const EditLog<Row>& log, Checked& table) {
    std::vector<const RowsEdit<Row>*> edits;
    bool followed = log.Since(table.taken, edits);
    table.taken = log.End();
    std::vector<RowCheck>& checks = table.checks;
    std::size_t first = rows.size();
    for (const RowsEdit<Row>* edit : edits) {
        const std::size_t covers = edit->IsReorder() ? edit->from.size() : edit->removed.size();
        // The position is tested first so that the subtraction cannot wrap below zero. Breaking
        // off midway is harmless, since after each edit the totals still match the checks that are
        // not pending.
        if (!followed || edit->at > checks.size() || covers > checks.size() - edit->at) {
            followed = false;
            break;
        }
        first = std::min(first, edit->at);
        const auto at = checks.begin() + static_cast<std::ptrdiff_t>(edit->at);
        if (edit->IsReorder()) {
            // The indexes in from count from the start of the span, and the checks go through a
            // second list so that none is overwritten before it is moved. Problems, line and key
            // travel with the row, so the totals need no change.
            std::vector<RowCheck> moved;
            moved.reserve(edit->from.size());
            for (std::uint32_t from : edit->from)
                moved.push_back(std::move(at[from]));
            std::move(moved.begin(), moved.end(), at);
            continue;
        }
        const auto gone = at + static_cast<std::ptrdiff_t>(edit->removed.size());
        for (auto check = at; check != gone; ++check) {
            // A row put in by one edit and removed by a later one was never counted in.
            if (!check->pending)
                CountRow(*check, -1);
        }
        const auto place = checks.erase(at, gone);
        RowCheck fresh;
        fresh.pending = true;
        checks.insert(place, edit->here, fresh);
    }
    // A change that no edit accounts for (the tables read again, a log forgotten): the table
    // is checked whole.
    if (!followed || checks.size() != rows.size()) {
        // CheckTable clears the list and counts every row in again, so what is still counted must
        // come out first.
        for (const RowCheck& check : checks) {
            if (!check.pending)
                CountRow(check, -1);
        }
        CheckTable(rows, empty, {}, table);
        return 0;
    }
    // The empty table's row, or the first row of a table that was empty, is looked at anew.
    if ((empty || table.empty) && !checks.empty()) {
        // A blank check and a real one are not interchangeable, so the old result is counted out
        // and the loop below makes the right kind.
        if (!checks[0].pending)
            CountRow(checks[0], -1);
        checks[0].pending = true;
        first = 0;
    }
    table.empty = empty;
    if (first >= rows.size())
        return std::nullopt;
    // No pending row lies before first: if a row is inserted at 5 and two rows are then removed at
    // 1, it now stands at 3 while first is 1.
    for (std::size_t i = first; i < rows.size(); ++i) {
        if (!checks[i].pending)
            continue;
        if (empty) {
            checks[i] = {{}, 0, {}, true, false};
            continue;
        }
        // The new check replaces the placeholder whole, which also clears pending and leaves the
        // line at 0.
        checks[i] = CheckRow(rows[i]);
        CountRow(checks[i], 1);
    }
    return first;
}

bool HealthMonitor::Update(const HealthInput& input) {
    m_input = input;
    if (!m_chain.rosterRead || input.roster == nullptr)
        return false;
    const RosterModel& roster = *input.roster;
    // Both tables are updated before the results are combined, so a change in one cannot keep the
    // other's log from being followed.
    const auto chars =
        UpdateTable(roster.chars, CharTableEmpty(roster.chars), roster.charEdits, m_chars);
    const auto stages =
        UpdateTable(roster.stages, StageTableEmpty(roster.stages), roster.stageEdits, m_stages);
    if (chars)
        PlaceCells(*chars);
    // These are optionals, so a first changed row of 0 still counts as a change.
    return chars || stages;
}

HealthMonitor::Counts HealthMonitor::CountProblems() const {
    Counts counts = m_rowCounts;
    for (const Problem& p : m_chain.problems)
        Add(counts, p.severity, 1);
    for (const Problem& p : m_unlisted)
        Add(counts, p.severity, 1);
    // A gridCells of 0 means the size is not known, so nothing is counted. With 60 cells and 62
    // enabled rows this adds 2.
    if (m_chain.gridCells > 0 && m_enabled > m_chain.gridCells)
        Add(counts, m_chain.beyondGridSeverity, static_cast<long>(m_enabled - m_chain.gridCells));
    if (m_chain.rosterRead && m_input.roster != nullptr && !CharTableEmpty(m_input.roster->chars) &&
        CheckGridOnScreen(m_chain, m_enabled))
        counts.warnings += 1;
    counts.notes += m_duplicates;
    if (m_input.roster != nullptr && m_chain.rosterRead) {
        // The max-matches entries are few: they are looked at afresh.
        RosterModel entries;
        // With no rows in this roster, CheckRosterAsWhole sees only the max-matches entries, and
        // the duplicates and rows past the grid added above are not counted twice.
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
            // Error is the lowest value of Severity and Note the highest, so the minimum is the
            // worst.
            mark->severity = std::min(mark->severity, severity);
            mark->messages += "\n" + message;
        }
    };
    for (const Problem& p : check.problems)
        add(p.severity, p.message);
    if (table == RowTable::Chars) {
        // Cells count from 0, so with 60 cells the first row past the grid has cell 60. A disabled
        // row is left out because its entry is the cell of the next enabled row.
        if (m_chain.gridCells > 0 && !check.disabled && m_cells[row] >= m_chain.gridCells) {
            add(m_chain.beyondGridSeverity, BeyondGridMessage(m_chain, row));
        }
        if (!check.charKey.empty()) {
            const auto it = m_charKeys.find(check.charKey);
            // Every row sharing the key is marked, the first included: three such rows all say 3
            // times, while CountProblems adds two notes.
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
    // One collector serves both tables and appends straight to problems, so a file's problem
    // already told for a character is not told again for a stage.
    RowProblems rows(m_chain.rosterFile, problems);
    const auto place = [&](const Checked& checked, RowTable table,
                           std::vector<std::size_t>& lines) {
        const std::vector<RowCheck>& checks = checked.checks;
        for (std::size_t i = 0; !checked.empty && i < checks.size(); ++i) {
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
