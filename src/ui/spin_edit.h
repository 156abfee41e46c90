#pragma once

#include <QAbstractSpinBox>
#include <optional>

#include "deffile/engine_number.h"

namespace kdr {

// The number field of the editor windows: an edit field with up and down arrows that step the
// number by 1. Typing accepts only what can become a number of the field's kind (a whole
// number unless set otherwise: digits and a sign; a decimal number also takes the decimal
// separator); any other key beeps. The text stays as typed. With limits set, typing and stepping
// keep the value inside them, while a text the program sets is shown unchanged even outside them.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    QString Text() const;
    // Sets the text as it is, without any check and without the textChanged signal.
    void SetText(const QString& text);
    void SetLimits(int minimum, int maximum);
    // What the engine reads the field's key as: Integer (the default) or Decimal.
    void SetNumbers(NumberKind kind) { m_numbers = kind; }
    NumberKind Numbers() const { return m_numbers; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // The text after each change by the user (typing or stepping).
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Allowed(QChar c) const;

    std::optional<int> m_min;
    std::optional<int> m_max;
    bool m_programmatic = false;
    NumberKind m_numbers = NumberKind::Integer;
};

}  // namespace kdr
