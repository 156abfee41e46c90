#pragma once

#include <string>

#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kdr {

class CharGridModel;
class Desktop;
struct RosterModel;
struct AppState;
struct ViewSettings;
class PortraitFrame;
class RepeatButton;
class TfAddchar;
class TfAutoSearch;
class TfFromArchive;

// The characters window: the fighters of the select screen in select-grid order, the
// operations on them, the space lock and the max-matches rows of the roster.
class TfChars : public QWidget {
    Q_OBJECT

public:
    // What the characters window shows and changes.
    struct Models {
        RosterModel& roster;
        const AppState& state;
        ViewSettings& view;
    };

    TfChars(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The add or change dialog that btAddChar and btAlterar open.
    void SetAddchar(TfAddchar* dialog);
    void SetAutoSearch(TfAutoSearch* dialog) { m_autoSearch = dialog; }
    // Refills the grid, the max-matches fields and the lock from the model; the selection stays
    // where it was, inside the table.
    void ShowModel();

    CharGridModel* GridModel() const { return m_grid; }

    QLabel* lbNome = nullptr;
    QLabel* lbCenario = nullptr;
    QLabel* lbOrdem = nullptr;
    QLabel* lbCaminho = nullptr;
    QLabel* lbMusica = nullptr;
    QLabel* lbInclude = nullptr;
    QLabel* lbCenario3 = nullptr;
    QTableView* sgChars = nullptr;
    QPushButton* btUP = nullptr;
    QLabel* lbMover = nullptr;
    QPushButton* btDown = nullptr;
    QLabel* lbAcidionar = nullptr;
    QPushButton* btAddChar = nullptr;
    QPushButton* btAddSpace = nullptr;
    QPushButton* btAddRandom = nullptr;
    QPushButton* btAuto = nullptr;
    QPushButton* btFromArchive = nullptr;
    QPushButton* btSort = nullptr;
    QPushButton* btAlterar = nullptr;
    QPushButton* btDelete = nullptr;
    // A disabled row stays in its place as a comment line of select.def, greyed in the grid.
    QPushButton* btDisable = nullptr;
    QPushButton* btEnable = nullptr;
    QCheckBox* ckTrava = nullptr;
    QLabel* lbArcade = nullptr;
    std::array<QLineEdit*, 10> edArcadeOrd{};
    QLabel* lbTeam = nullptr;
    std::array<QLineEdit*, 10> edTeamOrd{};
    RepeatButton* btFoco = nullptr;
    QCheckBox* ckRetratos = nullptr;     // the portraits are shown
    PortraitFrame* imRetrato = nullptr;  // the selected row's big portrait
    QLabel* lbCells = nullptr;           // "N of M cells used" of the active screenpack's grid

    // How many of the select grid's cells the roster takes, and how many the grid has (0 when
    // the screenpack gives none): the grid belongs to the motif, which this window does not see.
    using CellCount = std::function<std::pair<std::size_t, std::size_t>()>;
    void SetCellCount(CellCount count) { m_cellCount = std::move(count); }
    // Shows the count again (after a change of the roster or of the motif's grid).
    void ShowCells();

public slots:
    void btAddCharClick();
    void btAddSpaceClick();
    void btAddRandomClick();
    void btUPClick();
    void btDownClick();
    void btDeleteClick();
    void btDisableClick();
    void btEnableClick();
    void btAlterarClick();
    void sgCharsDblClick();
    void btAutoClick();
    void btFromArchiveClick();
    // Adds the characters of an archive (.zip, .7z, .rar) at the selected row, as one step:
    // the From archive button's work after its file dialog, and a dropped archive's.
    void AddArchive(const std::string& file);
    void btSortClick();
    void sgCharsClick();
    void ckTravaClick();
    void ckRetratosClick();

signals:
    // The rows of an archive went in: the end of a step, though the action ran the event
    // loop meanwhile (its dialogs, the progress of its unpacking).
    void archiveAdded();

private:
    void BuildLayout();
    // Repaints the grid after an operation and moves the grid to the model's selected row; a
    // change of the row runs sgCharsClick.
    void ShowRows(std::size_t before);
    void SelectRow(std::size_t row);
    void CurrentRowChanged(int row);
    void ShowRetrato();

    Models m_ws;
    Desktop& m_desktop;
    CharGridModel* m_grid = nullptr;
    TfAddchar* m_addchar = nullptr;
    TfAutoSearch* m_autoSearch = nullptr;
    TfFromArchive* m_fromArchive = nullptr;
    CellCount m_cellCount;
    bool m_selecting = false;
    int m_gridWidth = 0;  // without the portrait column
    bool m_portraitsShown = false;
};

}  // namespace kdr
