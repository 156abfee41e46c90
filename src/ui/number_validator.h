#pragma once

#include <QValidator>

#include "deffile/engine_number.h"

class QLineEdit;

namespace kdr {

// The validator of an edit field whose key the engine reads as a number: it takes what can
// become such a number while the user types ("-", "1.", "90,") and refuses every other key,
// so a field holds a number or a beginning of one. A number always uses "." as the engine's
// files do, whatever the user's locale.
class NumberValidator : public QValidator {
    Q_OBJECT

public:
    NumberValidator(NumberKind kind, QObject* parent);

    NumberKind Kind() const { return m_kind; }
    State validate(QString& input, int& pos) const override;

private:
    NumberKind m_kind;
};

// Puts a validator of `kind` on `edit` (nothing for None).
void SetNumberValidator(QLineEdit* edit, NumberKind kind);
// The kind that the validator of `edit` takes; None without one.
NumberKind ValidatedNumbers(const QLineEdit* edit);

}  // namespace kdr
