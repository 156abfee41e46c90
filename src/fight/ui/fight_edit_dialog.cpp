/*
 * Edits one value of a display section in a small modal dialog. Prepare stores the section and key
 * and fills the controls, and has to run before the dialog is shown. OK sends the stored section
 * and key with the edited text through valueStored; Cancel sends nothing. The dialog changes no
 * model itself, so whoever is connected to the signal takes the edit over.
 */
#include "fight/ui/fight_edit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "engine/app_state.h"
#include "fight/fight_def.h"
#include "fight/fight_sections.h"
#include "platform/desktop.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

QPushButton* PictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                           const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(25, 25);
    return button;
}

}  // namespace

TfFightEdit::TfFightEdit(const Models& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfFightEdit");
    setWindowTitle("Fight Edit");
    setModal(true);

    lbChave = new QLabel(this);
    lbChave->setObjectName("lbChave");
    lbChave->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbChave->setMinimumWidth(130);
    QFont bold = lbChave->font();
    bold.setBold(true);
    lbChave->setFont(bold);

    edValor = new QLineEdit(this);
    edValor->setObjectName("edValor");
    edValor->setMinimumWidth(180);

    BitBtn1 = PictureButton(this, "BitBtn1", QStyle::SP_DialogOkButton, "OK");
    BitBtn1->setDefault(true);
    BitBtn2 = PictureButton(this, "BitBtn2", QStyle::SP_DialogCancelButton, "Cancel");
    connect(BitBtn1, &QPushButton::clicked, this, &TfFightEdit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfFightEdit::BitBtn2Click);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 6, 6, 6);
    line->addWidget(lbChave);
    line->addWidget(edValor, 1);
    line->addWidget(BitBtn1);
    line->addWidget(BitBtn2);
    // The dialog follows the layout's size hint and cannot be resized by hand, so a long key makes
    // it wider.
    line->setSizeConstraint(QLayout::SetFixedSize);
}

void TfFightEdit::Prepare(const std::string& section, const std::string& key,
                          const std::string& value) {
    m_section = section;
    m_key = key;
    lbChave->setText(ToQt(key));
    edValor->setText(ToQt(value));
}

void TfFightEdit::BitBtn1Click() {
    // Sent before accept(), so a directly connected receiver has the value before exec() returns
    // to the caller.
    emit valueStored(m_section, m_key, edValor->text());
    accept();
}

void TfFightEdit::BitBtn2Click() {
    reject();
}

void TfFightEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Prepare only sets the text, so the focus is put here each time the dialog is shown, ready
    // for typing.
    edValor->setFocus();
}

}  // namespace kdr
