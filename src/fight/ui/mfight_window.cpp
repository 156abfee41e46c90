/*
 * Shows the [Files] fields, the section list and the rows of the chosen section, and keeps them in
 * step with FightFiles. Typing or picking a file reaches the model through each field's
 * textChanged handler; ShowModel goes the other way with those signals blocked. ListBox1Click
 * fills the grid from the file on disk with the noted edits laid over it. A double click hands a
 * row to the value dialog, whose valueStored signal comes back to ShowValueStored, so SetFightEdit
 * must have been called first. Edits stay in the model here; fight.def itself is not written.
 */
#include "fight/ui/mfight_window.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "fight/fight_def.h"
#include "fight/fight_files.h"
#include "fight/fight_sections.h"
#include "fight/ui/fight_edit_dialog.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

// The controls of one [Files] row of kFightFileKeys, by member.
struct FieldControls {
    // Pointers to members rather than to widgets, so one constant table serves the constructor
    // before any control exists.
    QLabel* TfMFight::*label;
    QLineEdit* TfMFight::*edit;
    QPushButton* TfMFight::*button;
    const char* buttonName;
    void (TfMFight::*click)();
};

// Row i has to describe the same key as row i of kFightFileKeys, since the constructor joins the
// two by index. A row left out at the end would still compile and leave null member pointers.
const FieldControls kFieldControls[FightFiles::kCount] = {
    {&TfMFight::lbFightSff, &TfMFight::edFightSff, &TfMFight::btPesqSff, "btPesqSff",
     &TfMFight::btPesqSffClick},
    {&TfMFight::lbFightSnd, &TfMFight::edFightSnd, &TfMFight::btPesqSnd, "btPesqSnd",
     &TfMFight::btPesqSndClick},
    {&TfMFight::lbFightFXSff, &TfMFight::edFightFXSff, &TfMFight::Button1, "Button1",
     &TfMFight::Button1Click},
    {&TfMFight::lbFightFXAir, &TfMFight::edFightFXAir, &TfMFight::Button2, "Button2",
     &TfMFight::Button2Click},
    {&TfMFight::lbFightCommonSnd, &TfMFight::edFightCommonSnd, &TfMFight::Button4, "Button4",
     &TfMFight::Button4Click},
    {&TfMFight::lbFightFont1, &TfMFight::edFightFont1, &TfMFight::Button5, "Button5",
     &TfMFight::Button5Click},
    {&TfMFight::lbFightFont2, &TfMFight::edFightFont2, &TfMFight::Button6, "Button6",
     &TfMFight::Button6Click},
    {&TfMFight::lbFightFont3, &TfMFight::edFightFont3, &TfMFight::Button7, "Button7",
     &TfMFight::Button7Click},
    {&TfMFight::lbFightFont4, &TfMFight::edFightFont4, &TfMFight::Button8, "Button8",
     &TfMFight::Button8Click},
    {&TfMFight::lbFightFont5, &TfMFight::edFightFont5, &TfMFight::Button9, "Button9",
     &TfMFight::Button9Click},
    {&TfMFight::lbFightFont6, &TfMFight::edFightFont6, &TfMFight::Button10, "Button10",
     &TfMFight::Button10Click},
    {&TfMFight::lbFightFont7, &TfMFight::edFightFont7, &TfMFight::Button11, "Button11",
     &TfMFight::Button11Click},
    {&TfMFight::lbFightFont8, &TfMFight::edFightFont8, &TfMFight::Button12, "Button12",
     &TfMFight::Button12Click},
    {&TfMFight::lbFightFont9, &TfMFight::edFightFont9, &TfMFight::Button13, "Button13",
     &TfMFight::Button13Click},
};

constexpr int kKeyWidth = 133;
constexpr int kValueWidth = 163;
constexpr int kRowHeight = 16;

// A field with its "..." button on one line.
QHBoxLayout* FieldLine(QLineEdit* edit, QPushButton* button) {
    // Made without a parent; the addLayout call that receives it takes ownership.
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(edit, 1);
    line->addWidget(button);
    return line;
}

}  // namespace

TfMFight::TfMFight(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfMFight");
    setWindowTitle("fight.def");

    for (std::size_t i = 0; i < FightFiles::kCount; ++i) {
        const FightFileKey& key = kFightFileKeys[i];
        const FieldControls& c = kFieldControls[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(key.field);
        auto* label = new QLabel(key.caption, this);
        // Adding 2 skips the "ed" of the field name: "edFightSff" gives the label "lbFightSff".
        label->setObjectName(QString("lb") + (key.field + 2));
        label->setBuddy(edit);
        auto* button = new QPushButton("...", this);
        button->setObjectName(c.buttonName);
        button->setFixedSize(22, 21);
        this->*c.label = label;
        this->*c.edit = edit;
        this->*c.button = button;
        m_fields[i] = edit;
        // textChanged also fires for a setText from code, which is how a file picked in ChooseFile
        // gets into the model.
        connect(edit, &QLineEdit::textChanged, this, [this, i, edit](const QString& text) {
            // Written in fight.def's own code page; a text it cannot hold is refused and the
            // field shows the text it had.
            const CodePage page = m_ws.fight.codePage;
            std::optional<std::string> bytes = FromQt(text, page);
            if (!bytes) {
                {
                    // Without the block, putting the old text back would run this handler again
                    // from inside itself.
                    const QSignalBlocker block(edit);
                    edit->setText(ToQt(m_ws.fight.Field(i), page));
                }
                m_desktop.ShowError(std::string("The text of [Files] ") + kFightFileKeys[i].key +
                                    " cannot be written in the code page of fight.def (" +
                                    CodePageName(page) + ")");
                return;
            }
            m_ws.fight.Field(i) = std::move(*bytes);
        });
        connect(button, &QPushButton::clicked, this, c.click);
    }

    // Sprites and sounds side by side at the top, the effect files under them.
    auto* files = new QGridLayout;
    files->setHorizontalSpacing(10);
    files->setVerticalSpacing(2);
    // Row and column of each label. The rows go up in twos because the field sits in the row
    // below: fightfx.air, index 3, has its label in row 2 and its field in row 3, both in column
    // 1.
    const int fileRows[][2] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {4, 0}};
    for (std::size_t i = 0; i < kFirstFightFont; ++i) {
        const int row = fileRows[i][0], column = fileRows[i][1];
        files->addWidget(this->*kFieldControls[i].label, row, column);
        files->addLayout(FieldLine(m_fields[i], this->*kFieldControls[i].button), row + 1, column);
    }
    // The nine fonts in a column.
    auto* fonts = new QGridLayout;
    fonts->setVerticalSpacing(2);
    for (std::size_t i = kFirstFightFont; i < FightFiles::kCount; ++i) {
        const int row = static_cast<int>(i - kFirstFightFont);
        fonts->addWidget(this->*kFieldControls[i].label, row, 0);
        fonts->addLayout(FieldLine(m_fields[i], this->*kFieldControls[i].button), row, 1);
    }
    auto* left = new QVBoxLayout;
    left->addLayout(files);
    left->addSpacing(12);
    left->addLayout(fonts);
    left->addStretch(1);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    ListBox1 = new QListWidget(panel);
    ListBox1->setObjectName("ListBox1");
    for (const char* section : kFightSections)
        ListBox1->addItem(section);
    ListBox1->setFixedWidth(110);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(ListBox1);
    // The current row also changes from the keyboard, which the itemClicked connection below does
    // not see.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TfMFight::ListBox1Click);
    // A click on the section already chosen reads it again (the file may have changed since);
    // a click on another one was read when the choice changed.
    ListBox1->viewport()->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // With row 2 chosen, a press on row 5 stores 2 and the change of choice reads the section;
        // the click then compares 5 with 2 and does not read it twice. A click on row 2 itself
        // finds 2 equal to 2 and reads again.
        if (ListBox1->row(item) == m_sectionAtPress)
            ListBox1Click();
    });

    StringGrid1 = new QTableWidget(1, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A style's own minimum can be taller than kRowHeight, so it is lowered along with the default
    // height.
    StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->setColumnWidth(0, kKeyWidth);
    StringGrid1->setColumnWidth(1, kValueWidth);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    // The columns take 133 + 163 = 296 pixels; the frame and the room for a scroll bar are added
    // so that both columns stay in full view when the vertical bar appears.
    StringGrid1->setFixedWidth(kKeyWidth + kValueWidth + 2 * StringGrid1->frameWidth() +
                               StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TfMFight::StringGrid1DblClick);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(panel);
    layout->addWidget(StringGrid1);

    // No section is chosen yet, so this fills the fields alone and leaves the grid as it is.
    ShowModel();
}

void TfMFight::SetFightEdit(TfFightEdit* dialog) {
    m_fightEdit = dialog;
    // Each call adds a connection, so call this once per dialog; a second call with the same one
    // would handle every OK twice.
    connect(dialog, &TfFightEdit::valueStored, this, &TfMFight::ShowValueStored);
}

void TfMFight::ShowModel() {
    for (std::size_t i = 0; i < FightFiles::kCount; ++i) {
        // Loading the model must not pass for typing: unblocked, setText would send the text
        // through the handler and back into the model.
        const QSignalBlocker blocker(m_fields[i]);
        m_fields[i]->setText(ToQt(m_ws.fight.Field(i), m_ws.fight.codePage));
    }
    // The values noted in the dialog change with an undo or a redo.
    if (ListBox1->currentItem() != nullptr) {
        // ListBox1Click ends on the first row, so the user's row is remembered here and chosen
        // again if the refilled grid still has it.
        const int row = StringGrid1->currentRow();
        ListBox1Click();
        if (row >= 0 && row < StringGrid1->rowCount())
            StringGrid1->setCurrentCell(row, 1);
    }
}

void TfMFight::ShowLifebar() {
    {
        // setCurrentRow signals only when the row really changes. Blocking it and calling
        // ListBox1Click directly gives exactly one read, whether or not the first section was
        // already chosen.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    ListBox1Click();
}

void TfMFight::ListBox1Click() {
    Guard(m_desktop, [&] {
        const QListWidgetItem* section = ListBox1->currentItem();
        if (section == nullptr)
            return;
        const std::string name = FromQt(section->text());
        std::vector<FightSectionRow> rows = ReadFightSection(m_ws.state, name);
        // The rows come fresh from the file and know nothing of unsaved edits; a noted value is
        // put in here, in front of the comment its line has now.
        ShowSectionValues(rows, m_ws.fight, name);
        // ReadFightSection returns at least one row, so the cell (0, 1) chosen at the end exists
        // even for a section that is missing from the file.
        StringGrid1->setRowCount(static_cast<int>(rows.size()));
        const QBrush fixed = palette().button();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            auto* key = new QTableWidgetItem(ToQt(rows[r].key));
            key->setBackground(fixed);
            // The table owns its items: setItem deletes the one it replaces, and a smaller row
            // count has already deleted those of the dropped rows.
            StringGrid1->setItem(r, 0, key);
            auto* value = new QTableWidgetItem(ToQt(rows[r].value));
            value->setToolTip(value->text());  // a long value shows whole in the tip
            StringGrid1->setItem(r, 1, value);
        }
        StringGrid1->setCurrentCell(0, 1);
    });
}

void TfMFight::StringGrid1DblClick() {
    Guard(m_desktop, [&] {
        const int row = StringGrid1->currentRow();
        const QListWidgetItem* section = ListBox1->currentItem();
        // Before a section is first chosen the grid has one row without items, for which item()
        // returns null; the test for a section returns before that.
        if (row < 0 || section == nullptr || m_fightEdit == nullptr)
            return;
        const QString key = StringGrid1->item(row, 0)->text();
        // The single row of a section with nothing to list has an empty key, and there is no line
        // to edit behind it.
        if (key.isEmpty())
            return;
        // The dialog edits the value alone; the line's comment and blanks are not its part.
        m_fightEdit->Prepare(FromQt(section->text()), FromQt(key),
                             SectionValueOf(FromQt(StringGrid1->item(row, 1)->text())));
        // The result is not needed: OK has already reached ShowValueStored through the signal
        // while exec() was running, and Cancel sends nothing.
        m_fightEdit->exec();
    });
}

bool TfMFight::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events of a list go to its viewport, and a filter sees them before the list does, so
    // the current row here is still the one from before the press. The event is passed on, and the
    // list then moves its choice as usual.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonPress)
        m_sectionAtPress = ListBox1->currentRow();
    return QWidget::eventFilter(watched, event);
}

void TfMFight::ShowValueStored(const std::string& section, const std::string& key,
                               const QString& value) {
    Guard(m_desktop, [&] {
        // Compared with the file's own line, so that typing the old value back leaves nothing
        // to save.
        std::string raw;
        // The grid will not do as the source, since it may show an earlier edit. With "10,20 ;pos"
        // in the file and "5,5" noted, typing "10,20" must match the file's line to drop the note;
        // the grid would offer "5,5 ;pos".
        for (const FightSectionRow& r : ReadFightSection(m_ws.state, section)) {
            if (EqualsNoCase(r.key, key)) {
                raw = r.value;
                break;
            }
        }
        // If the key has gone from the file, raw is empty: an empty value then drops the note, and
        // another value is noted but passed over by WriteSectionValues while the key is absent.
        SetSectionValue(m_ws.fight, section, key, raw, FromQt(value));
        const int row = StringGrid1->currentRow();
        // Refills the grid so that the row shows the value just noted, or the file's own value
        // once the note is dropped.
        ListBox1Click();
        if (row >= 0 && row < StringGrid1->rowCount())
            StringGrid1->setCurrentCell(row, 1);
    });
}

void TfMFight::ChooseFile(std::size_t field) {
    Guard(m_desktop, [&] {
        const FightFilePick pick = FightFilePickFor(m_ws.state, field);
        // No chosen path leaves the field alone. A chosen one is set as text rather than stored in
        // the model, so it goes through the same code page check as typing.
        if (const std::optional<std::string> chosen = PickRelative(m_desktop, pick))
            m_fields[field]->setText(ToQt(*chosen, m_ws.fight.codePage));
    });
}

}  // namespace kdr
