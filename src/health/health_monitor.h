#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "health/health_check.h"

namespace kdr {

// The health check kept up to date while the tables change in the windows. RunAll checks the
// whole installation; Update, after table operations, follows the edits they noted in the
// roster's logs (engine/row_edit.h): a reorder moves the rows' problems with them, a changed
// span checks again only the rows put there, and every other row keeps what it had.
class HealthMonitor {
public:
    void RunAll(const HealthInput& input);
    // False when no row changed.
    bool Update(const HealthInput& input);
    // How far the monitor followed the logs of the characters and the stages: the edits
    // before these places it needs no more.
    std::size_t CharsTaken() const { return m_chars.taken; }
    std::size_t StagesTaken() const { return m_stages.taken; }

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
        bool disabled = false;  // or the empty table's row: no cell of the grid
        bool pending = false;   // a row put in by an edit, checked once every edit is followed
    };
    // A table as the monitor checked it: a check for each row (the empty table's one row has
    // none to show and takes no cell), and how far its log of edits was followed.
    struct Checked {
        std::vector<RowCheck> checks;
        std::size_t taken = 0;
        bool empty = false;
    };
    template <typename Row>
    void CheckTable(const std::vector<Row>& rows, bool empty, const std::vector<std::size_t>& lines,
                    Checked& table);
    // Follows the edits noted since the table was last looked at; the first row that changed,
    // nothing when none did.
    template <typename Row>
    std::optional<std::size_t> UpdateTable(const std::vector<Row>& rows, bool empty,
                                           const EditLog<Row>& log, Checked& table);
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
