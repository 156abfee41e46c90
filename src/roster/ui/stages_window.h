#pragma once

#include <string>

#include <QWidget>
#include <cstddef>

class QLabel;
class QPushButton;
class QTableView;

namespace kdr {

class Desktop;
struct RosterModel;
struct AppState;
class RepeatButton;
class StageGridModel;
class TfAutoSearch;

// The stage list window: the extra stages of the roster file.
class TfStages : public QWidget {
    Q_OBJECT

public:
    // What the stages window shows and changes.
    struct Models {
        RosterModel& roster;
        const AppState& state;
    };

    TfStages(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // Refills the grid from the stage table; the selection stays, inside the table.
    void ShowModel();

    StageGridModel* GridModel() const { return m_grid; }
    void SetAutoSearch(TfAutoSearch* dialog) { m_autoSearch = dialog; }

    QLabel* lbNome3 = nullptr;
    QLabel* lbCaminho3 = nullptr;
    QTableView* sgStages = nullptr;
    QPushButton* btUP = nullptr;
    QLabel* lbMover2 = nullptr;
    QPushButton* btDown = nullptr;
    QPushButton* btAddStage = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btDisable = nullptr;
    QPushButton* btEnable = nullptr;
    QPushButton* btAuto = nullptr;
    QPushButton* btFromArchive = nullptr;
    QPushButton* btSort = nullptr;
    RepeatButton* btFoco = nullptr;

public slots:
    void btUPClick();
    void btDownClick();
    void btAddStageClick();
    void btDeleteClick();
    void btDisableClick();
    void btEnableClick();
    void btAutoClick();
    void btFromArchiveClick();
    // Adds the stages of an archive (.zip, .7z, .rar) at the selected row, as one step.
    void AddArchive(const std::string& file);
    void btSortClick();

signals:
    // The rows of an archive went in: the end of a step, though the action ran the event
    // loop meanwhile (its dialogs, the progress of its unpacking).
    void archiveAdded();

private:
    void BuildLayout();
    void ShowRows();

    Models m_ws;
    Desktop& m_desktop;
    StageGridModel* m_grid = nullptr;
    TfAutoSearch* m_autoSearch = nullptr;
    class TfFromArchive* m_fromArchive = nullptr;
    bool m_selecting = false;
};

}  // namespace kdr
