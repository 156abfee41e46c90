#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "packs/screen_pack_list.h"

class QLabel;
class QPushButton;
class QTableView;

namespace kdr {

struct AppState;
class Desktop;
class RepeatButton;

// The screenpack list as its grid sees it: name and path, read in place.
class PackGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    PackGridModel(const ScreenPackList& list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Refresh();

private:
    const ScreenPackList& m_list;
    int m_rows = 0;
};

// The screenpack list window: the installed screenpacks, which one the tool works on (Load)
// and which one the engine starts by default (Set default).
class TfScreenPacks : public QWidget {
    Q_OBJECT

public:
    // What the screenpack window shows and changes.
    struct Models {
        ScreenPackList& packs;
        const AppState& state;
    };
    // The sequences of the whole tool that its buttons start; each one must be set.
    struct Sequences {
        // Load: the selected pack's motif becomes the current one and its files are read;
        // false, with nothing changed, when its system.def does not exist.
        std::function<bool()> loadScreenPack;
        // Set default: the engine configuration takes the selected row's motif.
        std::function<void()> setDefaultMotif;
    };

    TfScreenPacks(const Models& models, Sequences sequences, Desktop& desktop,
                  QWidget* parent = nullptr);

    void ShowModel();
    // The automatic search for screenpacks (the roster's search dialog, which the main window
    // owns): true when it put rows into the list.
    void SetAutoSearch(std::function<bool()> searchPacks) { m_autoSearch = std::move(searchPacks); }
    // Asked before Load reads another screenpack's files: false leaves everything as it is.
    void SetUnsavedCheck(std::function<bool()> check) { m_unsavedCheck = std::move(check); }

    QLabel* lbNome4 = nullptr;
    QLabel* lbCaminho4 = nullptr;
    QTableView* sgScreenPacks = nullptr;
    QPushButton* btUP = nullptr;
    QLabel* lbMover3 = nullptr;
    QPushButton* btDown = nullptr;
    QPushButton* btAddpack = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btAuto = nullptr;
    QPushButton* btSort = nullptr;
    QPushButton* btLoad = nullptr;
    QPushButton* btDefault = nullptr;
    RepeatButton* btFoco = nullptr;

signals:
    // A pack was loaded: its motif, roster and fight files were read.
    void reloaded();
    // Set default changed the engine configuration's motif: an edit, saved by Save.
    void defaultMotifSet();

public slots:
    void btUPClick();
    void btDownClick();
    void btAddpackClick();
    void btDeleteClick();
    void btAutoClick();
    void btSortClick();
    void btLoadClick();
    void btDefaultClick();

private:
    void BuildLayout();
    void ShowRows();
    // Set default is offered only for a row whose system.def exists; its tip says why not.
    void ShowDefaultState();

    Models m_ws;
    Sequences m_sequences;
    Desktop& m_desktop;
    PackGridModel* m_grid = nullptr;
    std::function<bool()> m_autoSearch;
    bool m_selecting = false;
    std::function<bool()> m_unsavedCheck;
};

}  // namespace kdr
