// The main window's editing aids: the undo history and its buttons, the question before
// unsaved changes are lost, the keyboard shortcuts, F1, and the keys, find field and drag and
// drop of the list grids.

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>

#include "app/dropped_files.h"
#include "archive/unpack.h"
#include "app/ui/main_window.h"
#include "app/ui/grid_tools.h"
#include "app/ui/ui_texts.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "engine/row_moves.h"
#include "fight/ui/mfight_window.h"
#include "health/ui/health_view.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "packs/screen_pack_list.h"
#include "packs/screen_pack_ops.h"
#include "packs/ui/screen_packs_window.h"
#include "platform/desktop.h"
#include "ui/ui_language.h"
#include "roster/char_table.h"
#include "roster/ui/chars_window.h"
#include "roster/row_find.h"
#include "roster/stage_table.h"
#include "roster/ui/stages_window.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

QAction* NewShortcut(QWidget* owner, const char* name, const QList<QKeySequence>& keys) {
    // The shortcut context stays at Qt's default, so the keys work anywhere in the owner's window.
    // An action that belongs to no widget would not react to its keys, hence addAction.
    auto* action = new QAction(owner);
    action->setObjectName(name);
    action->setShortcuts(keys);
    owner->addAction(action);
    return action;
}

// The README beside the installed program, else the one of the source tree it was built from.
QString ReadmePath() {
    // The path steps up from the program's own folder, and canonicalFilePath then removes the
    // "/../" and resolves links. It gives an empty text for a file that does not exist, so the
    // check comes first.
    const QString installed = QCoreApplication::applicationDirPath() + "/../" +
                              QStringLiteral(KDR_DOC_DIR) + "/README.md";
    if (QFileInfo::exists(installed))
        return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(KDR_README);
}

}  // namespace

// The child windows and the navigation buttons must exist before this runs, as it connects to them
// directly. The history is made first because the connections below and the hooks of SetUpGrids
// use it; the caption comes last, when there is a history to ask for its state.
void TfMain::SetUpEditing() {
    m_history = new UndoHub(m_ws, this, this);
    m_history->SetRefresh([this] { ShowAfterUndo(); });
    // The tables' edits that the history and the health marks have both taken are forgotten.
    m_history->SetStepDone([this] {
        // The slower of the two readers sets the limit: with 12 character edits taken by the
        // history and 9 by the health marks, only those before 9 are forgotten. Without a health
        // view the history alone decides.
        const EditedModels& taken = m_history->Taken();
        std::size_t chars = taken.charsTaken, stages = taken.stagesTaken;
        if (m_health != nullptr) {
            // The health view hears of the change before its counts are read, so the counts are
            // those it has after this step.
            m_health->TablesChanged();
            chars = std::min(chars, m_health->CharsTaken());
            stages = std::min(stages, m_health->StagesTaken());
        }
        m_ws.roster.charEdits.ForgetBefore(chars);
        m_ws.roster.stageEdits.ForgetBefore(stages);
        // The health view gives no count for packs, so the history's count is the limit by itself.
        m_ws.packs.edits.ForgetBefore(taken.packsTaken);
    });
    connect(m_history, &UndoHub::dirtyChanged, this, [this] { UpdateCaption(); });
    // An add from an archive ran the event loop before its rows went in: the step that was
    // due may have been taken already, so the rows are taken as theirs now.
    connect(fChars, &TfChars::archiveAdded, m_history, &UndoHub::Checkpoint);
    connect(fStages, &TfStages::archiveAdded, m_history, &UndoHub::Checkpoint);
    // Every step, undo and redo changes the models the preview draws.
    connect(m_history->Stack(), &QUndoStack::indexChanged, fPreview, &TfPreview::FollowModels);
    // The count of the grid's cells follows the roster and the motif's rows and columns.
    connect(m_history->Stack(), &QUndoStack::indexChanged, fChars, &TfChars::ShowCells);

    // Undo and redo stand in the top bar in front of the navigation buttons.
    auto* top = qobject_cast<QHBoxLayout*>(btAbreChars->parentWidget()->layout());
    // Each button goes in directly in front of btAbreChars, so they stand from left to right in
    // the order of the calls: undo, then redo.
    auto newButton = [&](QToolButton** button, const char* name, const char* caption,
                         QStyle::StandardPixmap picture) {
        auto* b = new QToolButton(btAbreChars->parentWidget());
        b->setObjectName(name);
        b->setText(ToQt(caption));
        b->setIcon(style()->standardIcon(picture));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(56, 65);
        // The stack's signals come only on a change, and a new stack sends none, so the button has
        // to start disabled.
        b->setEnabled(false);
        b->setFont(btAbreChars->font());
        // Takes over the neighbour's style sheet and adds a rule for the disabled state, which the
        // button is in until there is something to undo or redo.
        b->setStyleSheet(btAbreChars->styleSheet() + " QToolButton:disabled { color: #707070; }");
        *button = b;
        // `top` is null when the bar's layout is not a QHBoxLayout. The buttons are then still
        // made, so the code that uses them needs no test, but they are not placed.
        if (top != nullptr)
            top->insertWidget(top->indexOf(btAbreChars), b);
    };
    newButton(&btDesfazer, "btDesfazer", texts::kUndo, QStyle::SP_ArrowBack);
    newButton(&btRefazer, "btRefazer", texts::kRedo, QStyle::SP_ArrowForward);
    // Comes after both buttons, so the gap falls between redo and btAbreChars and not in front of
    // undo.
    if (top != nullptr)
        top->insertSpacing(top->indexOf(btAbreChars), 8);
    QUndoStack* stack = m_history->Stack();
    connect(stack, &QUndoStack::canUndoChanged, btDesfazer, &QToolButton::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, btRefazer, &QToolButton::setEnabled);
    connect(btDesfazer, &QToolButton::clicked, this, [this] { m_history->Undo(); });
    connect(btRefazer, &QToolButton::clicked, this, [this] { m_history->Redo(); });

    const QList<QKeySequence> undoKeys = {QKeySequence(QKeySequence::Undo)};
    // QKeySequence::Redo means different keys on different platforms; these two are the same
    // everywhere, and the tip below is built from the same list.
    const QList<QKeySequence> redoKeys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                          QKeySequence(Qt::CTRL | Qt::Key_Y)};
    connect(NewShortcut(this, "acDesfazer", undoKeys), &QAction::triggered, this,
            [this] { m_history->Undo(); });
    connect(NewShortcut(this, "acRefazer", redoKeys), &QAction::triggered, this,
            [this] { m_history->Redo(); });
    SetKeysTip(btDesfazer, {undoKeys.front()});
    SetKeysTip(btRefazer, redoKeys);

    const struct {
        QAbstractButton* button;
        const char* name;
        QKeySequence keys;
    } buttons[] = {
        {btSalvar, "acSalvar", QKeySequence(QKeySequence::Save)},
        {btJogar, "acJogar", QKeySequence(Qt::Key_F5)},
        {btAbreChars, "acAbreChars", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {btAbreStages, "acAbreStages", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {btAbreMugen, "acAbreMugen", QKeySequence(Qt::CTRL | Qt::Key_3)},
        {btAbreSystem, "acAbreSystem", QKeySequence(Qt::CTRL | Qt::Key_4)},
        {btAbreFight, "acAbreFight", QKeySequence(Qt::CTRL | Qt::Key_5)},
        {btAbreScreenpacks, "acAbreScreenpacks", QKeySequence(Qt::CTRL | Qt::Key_6)},
        {btAbreOpcoes, "acAbreOpcoes", QKeySequence(Qt::CTRL | Qt::Key_7)},
    };
    // A shortcut clicks its button instead of calling the action behind it, so a disabled button
    // ignores its key too. The lambda copies the button pointer, since the table is gone when this
    // method ends.
    for (const auto& b : buttons) {
        QAbstractButton* button = b.button;
        connect(NewShortcut(this, b.name, {b.keys}), &QAction::triggered, button,
                [button] { button->click(); });
        SetKeysTip(button, {b.keys});
    }
    connect(NewShortcut(this, "acAjuda", {QKeySequence(QKeySequence::HelpContents)}),
            &QAction::triggered, this, &TfMain::ShowHelp);

    // Both windows get the same question that closeEvent asks. False means that the changes must
    // be kept: the user cancelled, or the save failed.
    fOpcoes->SetUnsavedCheck([this] { return MayDiscardChanges(); });
    fScreenPacks->SetUnsavedCheck([this] { return MayDiscardChanges(); });
    SetUpGrids();
    UpdateCaption();
}

// Builds the tools of the three list grids. The moveTo hooks share one order: change the table,
// set the model's selected row, refresh the window with ShowModel, and only then select the moved
// rows, so that the selection is made on the refreshed grid.
void TfMain::SetUpGrids() {
    // The hooks live on after this method. Capturing this reference by reference ties them to the
    // roster in the workspace, not to a local variable.
    RosterModel& roster = m_ws.roster;
    // While LockSpaces is on, loose space rows are handed to MoveRowsTo as fixed. The setting is
    // read at each call, so a change of it takes effect at the next move.
    auto charFixed = [this](const CharRow& row) {
        return m_ws.view.LockSpaces && IsLooseSpace(row);
    };
    auto noneFixed = [](const auto&) { return false; };

    // Groups of rows can be selected here, so the remove and move hooks below treat more than one
    // row apart. Those of the other two grids ignore the rows they are given and click the
    // buttons.
    fChars->sgChars->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridHooks chars;
    chars.remove = [this, &roster](const std::vector<std::size_t>& rows) {
        // One row or none takes the button's way, so the key and the button cannot drift apart.
        if (rows.size() <= 1) {
            fChars->btDelete->click();
            return;
        }
        Guard(m_desktop, [&] {
            // The edits DeleteRows returns go into charEdits, from which the history and the
            // health marks take them. A change of the table that is not added there would be
            // missed by both.
            roster.charEdits.Add(
                DeleteRows(roster.chars, rows, roster.selectedChar, m_ws.view.LockSpaces));
            fChars->ShowModel();
        });
    };
    auto showMoved = [this, &roster](const std::vector<std::size_t>& places) {
        // No places means that nothing moved, so the window and its selection are left as they
        // are.
        if (places.empty())
            return;
        roster.selectedChar = places.front();
        fChars->ShowModel();
        // m_charsTools is read through `this` when the hook runs. It is assigned further down, so
        // a copy captured here would not hold the finished tools.
        m_charsTools->SelectRows(places);
    };
    chars.moveTo = [this, &roster, charFixed, showMoved](const std::vector<std::size_t>& rows,
                                                         std::size_t to) {
        // Guard covers the move, the record and the refresh together; an exception in MoveRowsTo
        // skips both later steps.
        Guard(m_desktop, [&] {
            CharEdits done;
            const std::vector<std::size_t> places =
                MoveRowsTo(roster.chars, rows, to, charFixed, &done);
            roster.charEdits.Add(std::move(done));
            showMoved(places);
        });
    };
    chars.move = [this, &roster, showMoved](const std::vector<std::size_t>& rows, int step) {
        if (rows.size() <= 1) {
            (step < 0 ? fChars->btUP : fChars->btDown)->click();
            return;
        }
        Guard(m_desktop, [&] {
            CharEdits done;
            const std::vector<std::size_t> places =
                MoveRowsBy(roster.chars, rows, step, m_ws.view.LockSpaces, &done);
            roster.charEdits.Add(std::move(done));
            showMoved(places);
        });
    };
    chars.find = [&roster](const std::string& text, std::size_t from) {
        return FindCharRow(roster.chars, TextFinder(text), from);
    };
    chars.dropFiles = [this](const QStringList& files, std::size_t row) { DropChars(files, row); };
    // The 1 is the number of layout items above the grid that belong to it, so the find bar is
    // placed above that heading.
    m_charsTools = new GridTools(fChars->sgChars, 1, chars, this);

    GridHooks stages;
    stages.remove = [this](const std::vector<std::size_t>&) { fStages->btDelete->click(); };
    stages.move = [this](const std::vector<std::size_t>&, int step) {
        (step < 0 ? fStages->btUP : fStages->btDown)->click();
    };
    stages.moveTo = [this, &roster, noneFixed](const std::vector<std::size_t>& rows,
                                               std::size_t to) {
        StageEdits done;
        const std::vector<std::size_t> places =
            MoveRowsTo(roster.stages, rows, to, noneFixed, &done);
        roster.stageEdits.Add(std::move(done));
        if (places.empty())
            return;
        roster.selectedStage = places.front();
        fStages->ShowModel();
        m_stagesTools->SelectRows(places);
    };
    stages.find = [&roster](const std::string& text, std::size_t from) {
        return FindStageRow(roster.stages, TextFinder(text), from);
    };
    stages.dropFiles = [this](const QStringList& files, std::size_t row) {
        DropStages(files, row);
    };
    m_stagesTools = new GridTools(fStages->sgStages, 1, stages, this);

    // The find and dropFiles hooks stay empty, so this grid gets no find bar and accepts no files.
    GridHooks packs;
    packs.remove = [this](const std::vector<std::size_t>&) { fScreenPacks->btDelete->click(); };
    packs.move = [this](const std::vector<std::size_t>&, int step) {
        (step < 0 ? fScreenPacks->btUP : fScreenPacks->btDown)->click();
    };
    packs.moveTo = [this](const std::vector<std::size_t>& rows, std::size_t to) {
        // Unlike the roster moves, this takes the whole packs model and hands back no edits to be
        // added here.
        const std::vector<std::size_t> places = MovePacksTo(m_ws.packs, rows, to);
        if (places.empty())
            return;
        m_ws.packs.selected = static_cast<int>(places.front());
        fScreenPacks->ShowModel();
        m_packsTools->SelectRows(places);
    };
    m_packsTools = new GridTools(fScreenPacks->sgScreenPacks, 1, packs, this);

    // Has to come after all three tools are made, as the lambda copies the pointers. The second
    // function lists them in the same order, because rows are matched to grids by index alone.
    const GridTools* const grids[] = {m_charsTools, m_stagesTools, m_packsTools};
    m_history->SetGridRows(
        [grids] {
            UndoHub::GridRows rows;
            for (const GridTools* tools : grids)
                rows.push_back(tools->SelectedRows());
            return rows;
        },
        [this](const UndoHub::GridRows& rows) {
            GridTools* const tools[] = {m_charsTools, m_stagesTools, m_packsTools};
            // Stops at the shorter of the two, so a record with fewer grids restores only those it
            // has.
            for (std::size_t i = 0; i < rows.size() && i < std::size(tools); ++i)
                tools[i]->SelectRows(rows[i]);
        });

    const QKeySequence deleteKey(QKeySequence::Delete);
    const QKeySequence upKey(Qt::CTRL | Qt::Key_Up);
    const QKeySequence downKey(Qt::CTRL | Qt::Key_Down);
    const struct {
        QPushButton *remove, *up, *down;
    } windows[] = {
        {fChars->btDelete, fChars->btUP, fChars->btDown},
        {fStages->btDelete, fStages->btUP, fStages->btDown},
        {fScreenPacks->btDelete, fScreenPacks->btUP, fScreenPacks->btDown},
    };
    // These keys are only for the tips; the ones that act are set in the GridTools constructor, so
    // a change there needs one here.
    for (const auto& w : windows) {
        SetKeysTip(w.remove, {deleteKey});
        SetKeysTip(w.up, {upKey});
        SetKeysTip(w.down, {downKey});
    }

    // Find works in the grid of the editor shown.
    auto shownTools = [this]() -> GridTools* {
        // Asked at each key press, so the answer follows the editor that is shown. In any other
        // editor, the screen packs included, it is null and the find keys do nothing.
        if (CurrentEditor() == fChars)
            return m_charsTools;
        if (CurrentEditor() == fStages)
            return m_stagesTools;
        return nullptr;
    };
    connect(NewShortcut(this, "acLocalizar", {QKeySequence(QKeySequence::Find)}),
            &QAction::triggered, this, [shownTools] {
                if (GridTools* tools = shownTools())
                    tools->OpenFind();
            });
    connect(NewShortcut(this, "acLocalizarProximo", {QKeySequence(QKeySequence::FindNext)}),
            &QAction::triggered, this, [shownTools] {
                // Works with the find bar closed as well, since CloseFind leaves the text in the
                // field. With no text yet, FindNext returns at once.
                if (GridTools* tools = shownTools())
                    tools->FindNext(true);
            });
    // A grid window takes the keys of its grid as soon as it is shown.
    connect(m_client, &QStackedWidget::currentChanged, this, [this] {
        if (CurrentEditor() == fChars)
            fChars->sgChars->setFocus();
        else if (CurrentEditor() == fStages)
            fStages->sgStages->setFocus();
        else if (CurrentEditor() == fScreenPacks)
            fScreenPacks->sgScreenPacks->setFocus();
    });
}

// As desktop programs title a document's window: what is shown, where, then the program;
// "*" behind the engine folder while it has unsaved changes.
void TfMain::UpdateCaption() {
    QString caption = EditorTitle(CurrentEditor());
    if (EngineFolderKnown(m_ws.state)) {
        QString folder = ShownPathText(m_ws.state.MugenPath);
        // "/opt/mugen/" is shown as "/opt/mugen"; the size test leaves a lone "/" standing.
        while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
            folder.chop(1);
        caption += QString::fromUtf8(" \u2014 ") + folder;
    }
    // "[*]" is Qt's placeholder for the modified mark: setWindowModified shows it as "*" or hides
    // it. It stands right behind the folder, as in "/opt/mugen*".
    setWindowTitle(caption + QString::fromUtf8("[*] \u2014 ") + Tr("Kodrane"));
    // The null test allows a caption to be set before there is a history; the window then counts
    // as unmodified.
    setWindowModified(m_history != nullptr && m_history->Dirty());
}

void TfMain::ShowHelp() {
    const struct {
        QWidget* editor;
        const char* anchor;
    } sections[] = {
        {fChars, "characters"}, {fStages, "stages"}, {fSetup, "setup"},
        {fMSystem, "motif"},    {fMFight, "fight"},  {fScreenPacks, "screenpacks"},
        {fOpcoes, "options"},
    };
    // Stays for an editor that is not in the table. The anchors have to match headings of the
    // README, so a renamed heading there needs a change here.
    QString anchor = "the-windows";
    for (const auto& s : sections) {
        if (CurrentEditor() == s.editor)
            anchor = s.anchor;
    }
    QUrl url = QUrl::fromLocalFile(ReadmePath());
    url.setFragment(anchor);
    // Fully encoded, so a space in the path goes out as "%20" and does not break the address.
    m_desktop.OpenUrl(FromQt(url.toString(QUrl::FullyEncoded)));
}

// The checkpoint comes before the save, so that pending edits belong to the state that is marked
// as saved. When the save throws, Saved is skipped and the history stays dirty; the result of
// Guard tells MayDiscardChanges whether it may go on.
bool TfMain::SaveNow() {
    return Guard(m_desktop, [&] {
        TakePlacement();
        m_history->Checkpoint();
        SaveAllAndShowSettings();
        m_history->Saved();
    });
}

void TfMain::SaveAllAndShowSettings() {
    // Only a difference from this count matters, so it is read before SaveAll and never reset
    // here.
    const int adoptions = m_ws.settingsRead.adoptions;
    SaveAll(m_ws);
    // Settings another program wrote into kdr.ini meanwhile were kept and taken in.
    if (m_ws.settingsRead.adoptions != adoptions)
        ShowModels();
}

bool TfMain::MayDiscardChanges() {
    // Takes in edits that are not yet a step; without this, Dirty could miss the latest change and
    // it would be lost without a question.
    m_history->Checkpoint();
    if (!m_history->Dirty())
        return true;
    // Open read-only, the changes cannot be saved: only discarding them, or not, is left.
    if (!m_ws.readOnly.empty())
        return m_desktop.Confirm(texts::kUnsavedReadOnly);
    switch (m_desktop.AskSave(texts::kUnsavedQuestion)) {
        case SaveChoice::Save:
            // A failed save gives false, so the caller does not go on and the changes stay in the
            // window.
            return SaveNow();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

void TfMain::closeEvent(QCloseEvent* event) {
    // With m_ending set the question is not asked at all, as the test stops at its first half.
    if (m_ending || MayDiscardChanges())
        event->accept();
    else
        event->ignore();
}

void TfMain::ShowAfterUndo() {
    ShowModels();
    if (fPreview->State().open)
        Guard(m_desktop, [&] { fPreview->Redraw(); });
}

// Sorts the dropped files: archives are added at once, files below the chars folder become rows
// that go in together afterwards, and the rest is named in one message at the end. A file there
// for which DroppedCharRow gives no row is passed over without a message.
void TfMain::DropChars(const QStringList& files, std::size_t row) {
    Guard(m_desktop, [&] {
        const std::string chars = m_ws.state.MugenPath + "chars\\";
        std::vector<CharRow> rows;
        std::string refused;
        for (const QString& file : files) {
            const std::string native = PathFromQt(QDir::toNativeSeparators(file));
            // A downloaded archive is added as the From archive button adds one.
            if (IsArchiveName(native)) {
                // AddArchive is given only the name, so the drop row is set as the selected row
                // first. With 10 rows, a drop below the last one comes as 10 and is brought back
                // to 9, the last index.
                m_ws.roster.selectedChar = std::min(row, m_ws.roster.chars.size() - 1);
                fChars->AddArchive(native);
                continue;
            }
            if (!DefFileBelow(native, chars)) {
                refused += "\n" + FromQt(QDir::toNativeSeparators(file));
                continue;
            }
            if (std::optional<CharRow> dropped = DroppedCharRow(m_ws.state.MugenPath, native))
                rows.push_back(std::move(*dropped));
        }
        RosterModel& roster = m_ws.roster;
        if (!rows.empty()) {
            // Each goes in at the drop row, the last first, so they stand in the dropped order.
            const std::size_t at = std::min(row, roster.chars.size() - 1);
            for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
                // Made afresh for each row, so every insert starts from the same place whatever
                // the call does to `s`.
                std::size_t s = at;
                roster.charEdits.Add(AddOrChangeCharRow(roster.chars, s, m_ws.view.LockSpaces,
                                                        "add", r->name, r->def, r->music, r->stage,
                                                        r->order, r->include));
            }
            // The first dropped file went in last, at this row, so it is the one selected.
            roster.selectedChar = at;
            fChars->ShowModel();
        }
        // Comes after the accepted rows are in and shown, so a refused file does not hold back the
        // others.
        if (!refused.empty())
            m_desktop.ShowMessage(texts::kCharOutsideChars + refused);
    });
}

// Follows the same course as DropChars, but a stage may lie anywhere below the engine folder, and
// each accepted file gives a row.
void TfMain::DropStages(const QStringList& files, std::size_t row) {
    Guard(m_desktop, [&] {
        std::vector<StageRow> rows;
        std::string refused;
        for (const QString& file : files) {
            const std::string native = PathFromQt(QDir::toNativeSeparators(file));
            if (IsArchiveName(native)) {
                m_ws.roster.selectedStage = std::min(row, m_ws.roster.stages.size() - 1);
                fStages->AddArchive(native);
                continue;
            }
            if (!DefFileBelow(native, m_ws.state.MugenPath)) {
                refused += "\n" + FromQt(QDir::toNativeSeparators(file));
                continue;
            }
            rows.push_back(StageRowFor(m_ws.state.MugenPath, native));
        }
        RosterModel& roster = m_ws.roster;
        if (!rows.empty()) {
            // Worked out after the loop over the files, because archives added there may have
            // changed the number of rows.
            const std::size_t at = std::min(row, roster.stages.size() - 1);
            for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
                std::size_t s = at;
                // Files A, B and C dropped at row 5 go in as C, B, A, each at 5, and end up at 5,
                // 6 and 7. Each insert is recorded on its own.
                roster.stageEdits.Add(InsertRow(roster.stages, s, *r));
            }
            roster.selectedStage = at;
            fStages->ShowModel();
        }
        if (!refused.empty())
            m_desktop.ShowMessage(texts::kStageOutsideEngine + refused);
    });
}

}  // namespace kdr
