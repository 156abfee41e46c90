#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "health/health_check.h"

namespace kdr {

// The health check kept up to date while the tables change in the windows. RunAll checks the
// whole installation; Update, after a table operation, checks again only the rows whose
// fields the check reads (def, stage, music, order) changed since: rows before and after the
// changed span keep their problems, and rows the change only moved (a swap, a sort) take
// theirs along.
class HealthMonitor {
public:
    void RunAll(const HealthInput& input);
    // False when no row changed.
    bool Update(const HealthInput& input);

    struct Counts {
        std::size_t errors = 0;
        std::size_t warnings = 0;
        std::size_t notes = 0;
    };
    Counts CountProblems() const;

    // The worst severity of the problems of a row of the characters or stages table, and their
    // messages one a line; nothing when the row has none.
    struct Mark {
        Severity severity = Severity::Note;
        std::string messages;
    };
    std::optional<Mark> RowMark(RowTable table, std::size_t row) const;

    // Every problem as CheckInstallation gives it, for the tables as they are now. The lines
    // of rows are those they were read from; a row added since has none.
    std::vector<Problem> Problems() const;

private:
    // What checking a row gave.
    struct RowCheck {
        std::vector<Problem> problems;
        std::size_t line = 0;
        std::string charKey;  // CharDefKey of an enabled row's def, for the duplicates
        bool disabled = false;
    };
    // A table as the monitor checked it. Each row's checked fields (the disabled state, then
    // def, stage, music and order joined) stand one after the other in one text, so that the
    // passes that look for the changed rows from both ends read memory in order.
    struct Checked {
        std::string fields;
        std::vector<std::size_t> sizes;  // of each row's part of `fields`
        std::vector<RowCheck> checks;
    };
    // The first row that changed; nothing when none did.
    template <typename Row>
    std::optional<std::size_t> UpdateTable(const std::vector<Row>& rows, bool empty, Checked& table);
    template <typename Row>
    void CheckTable(const std::vector<Row>& rows, const std::vector<std::size_t>& lines,
                    Checked& table);
    RowCheck CheckRow(const CharRow& row) const;
    RowCheck CheckRow(const StageRow& row) const;
    void CountRow(const RowCheck& check, int sign);
    // The cells of the character rows from `from` on; those before it stay.
    void PlaceCells(std::size_t from);

    HealthInput m_input;
    EngineChain m_chain;
    std::vector<Problem> m_unlisted;
    Checked m_chars;
    Checked m_stages;
    std::unordered_map<std::string, std::size_t> m_charKeys;  // rows of each character file
    std::size_t m_duplicates = 0;      // rows that repeat an earlier row's character
    std::vector<std::size_t> m_cells;  // the grid cell of each character row (disabled: none)
    std::size_t m_enabled = 0;         // character rows that take a cell
    Counts m_rowCounts;                // of the rows' own problems
};

}  // namespace kdr
