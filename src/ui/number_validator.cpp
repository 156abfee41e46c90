/*
 * Judges typed text in the same byte form the engine reads, and hands the edit field to Qt's
 * validator hook.
 */
#include "ui/number_validator.h"

#include <QLineEdit>

#include "ui/qt_text.h"

namespace kdr {

NumberValidator::NumberValidator(NumberKind kind, QObject* parent)
    : QValidator(parent), m_kind(kind) {}

QValidator::State NumberValidator::validate(QString& input, int& /*pos*/) const {
    const std::string text = FromQt(input);
    if (ReadsAsNumber(text, m_kind))
        return Acceptable;
    // Intermediate lets the user type on; Invalid makes the line edit drop the key.
    return MayBecomeNumber(text, m_kind) ? Intermediate : Invalid;
}

void SetNumberValidator(QLineEdit* edit, NumberKind kind) {
    // setValidator takes no ownership; the edit as parent deletes it.
    if (kind != NumberKind::None)
        edit->setValidator(new NumberValidator(kind, edit));
}

NumberKind ValidatedNumbers(const QLineEdit* edit) {
    const auto* validator = qobject_cast<const NumberValidator*>(edit->validator());
    return validator != nullptr ? validator->Kind() : NumberKind::None;
}

}  // namespace kdr
