#pragma once

#include <QDialog>
#include <vector>

#include "roster/auto_search.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kdr {

class Desktop;
struct RosterModel;
struct AppState;
struct ScreenPackList;
struct ViewSettings;
class TfAddchar;

// The automatic search: lists the character, stage or screenpack files found on disk that the
// roster or the screenpack list does not have yet, and takes the ticked ones over at the
// selected row of the window that opened it.
class TfAutoSearch : public QDialog {
    Q_OBJECT

public:
    // What the automatic search shows and changes.
    struct Models {
        RosterModel& roster;
        const AppState& state;
        ScreenPackList& packs;
        ViewSettings& view;
    };

    TfAutoSearch(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    void SetAddchar(TfAddchar* dialog) { m_addchar = dialog; }

    // Shows the dialog modally in `mode`; true when the user took items over.
    bool Open(SearchMode mode);
    // What showing does before the dialog appears: filter closed, new only, the mode's search.
    void FormShow(SearchMode mode);
    SearchMode Mode() const { return m_mode; }
    bool FilterOpen() const { return m_filterOpen; }
    // The listed items, and those ticked, in list order.
    std::vector<SearchCandidate> Items() const;
    std::vector<SearchCandidate> TickedItems() const;

    QRadioButton* brNovos = nullptr;
    QRadioButton* brTodos = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QLabel* lbMissing = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btCheckAll = nullptr;
    QPushButton* btUncheckAll = nullptr;
    QPushButton* btFiltro = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* edManuf = nullptr;
    QComboBox* edGame = nullptr;
    QComboBox* edStyle = nullptr;
    QComboBox* edRace = nullptr;
    QComboBox* edSize = nullptr;
    QLineEdit* edAI = nullptr;
    QComboBox* edButtons = nullptr;
    QLineEdit* edCombos = nullptr;
    QLineEdit* edStrenght = nullptr;
    QCheckBox* ckBoss = nullptr;
    QCheckBox* ckSecret = nullptr;
    QCheckBox* ckSuperJump = nullptr;
    QCheckBox* ckLevitate = nullptr;
    QPushButton* btStartFiltro = nullptr;

signals:
    // Rows were put into the character table, the stage table or the screenpack list.
    void itemsTaken(SearchMode mode);

public slots:
    void brNovosClick();
    void brTodosClick();
    void btCheckAllClick();
    void btUncheckAllClick();
    void btFiltroClick();
    void btStartFiltroClick();
    void btOKClick();
    void PesqChar();
    void PesqStage();
    void PesqPack();

private:
    void BuildLayout();
    void SetFilterOpen(bool open);
    void Search();
    SearchResult Scan(SearchMode mode, const std::optional<ExtraInfoFilter>& filter);
    void List(const SearchResult& result);
    void TickAll(bool on);
    ExtraInfoFilter Filter() const;
    std::vector<std::string> Known() const;
    void FocusMoved(QWidget* now);

    Models m_ws;
    Desktop& m_desktop;
    TfAddchar* m_addchar = nullptr;
    SearchMode m_mode = SearchMode::Characters;
    bool m_newOnly = true;
    bool m_filterOpen = false;
};

}  // namespace kdr
