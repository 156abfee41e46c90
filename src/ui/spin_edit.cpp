/*
 * Filters typed characters, steps whole numbers and applies optional limits on top of Qt's
 * abstract spin box. Typing passes keyPressEvent and then validate, which share one character
 * test; stepBy clamps at once, while typed numbers outside the limits stand until Qt calls fixup.
 */
#include "ui/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace kdr {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // SetText raises the flag around its change, so only changes by the user go out.
        if (!m_programmatic)
            emit textChanged(text);
    });
}

QString SpinEdit::Text() const {
    return lineEdit()->text();
}

void SpinEdit::SetText(const QString& text) {
    m_programmatic = true;
    lineEdit()->setText(text);
    m_programmatic = false;
}

void SpinEdit::SetLimits(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
}

bool SpinEdit::Allowed(QChar c) const {
    const bool decimal = m_numbers == NumberKind::Decimal || m_numbers == NumberKind::Decimals;
    return c.isDigit() || c == '+' || c == '-' ||
           (decimal && c == QLocale().decimalPoint().front());
}

void SpinEdit::stepBy(int steps) {
    bool ok = false;
    long long value = Text().toLongLong(&ok);
    // An empty field counts as 0, so one step up gives 1.
    if (!ok)
        value = 0;
    value += steps;
    if (m_min)
        value = std::max<long long>(value, *m_min);
    if (m_max)
        value = std::min<long long>(value, *m_max);
    // Written without the flag of SetText, so a step is reported like typing.
    lineEdit()->setText(QString::number(value));
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
    for (QChar c : input) {
        if (!Allowed(c))
            return QValidator::Invalid;
    }
    // "1-2" or "--" has only allowed characters and is still no number.
    if (!MayBecomeNumber(input.toStdString(), m_numbers))
        return QValidator::Invalid;
    // Without limits even "-" is acceptable, and fixup has nothing to do.
    if (!m_min && !m_max)
        return QValidator::Acceptable;
    bool ok = false;
    const long long value = input.toLongLong(&ok);
    if (!ok)
        return QValidator::Intermediate;
    // Not Invalid, since typing passes through such values: with a minimum of 10, "1" must stand
    // on the way to "12".
    if ((m_min && value < *m_min) || (m_max && value > *m_max))
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
    bool ok = false;
    long long value = input.toLongLong(&ok);
    if (!ok)
        return;
    // With limits 1 to 10, "25" becomes "10" and "0" becomes "1".
    if (m_min)
        value = std::max<long long>(value, *m_min);
    if (m_max)
        value = std::min<long long>(value, *m_max);
    input = QString::number(value);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    // Both arrows stay on even at a limit, where stepBy clamps.
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Backspace, arrows and Ctrl shortcuts give no printable text and go on to the base class.
    if (!typed.isEmpty() && typed.front().isPrint() && !Allowed(typed.front())) {
        QApplication::beep();
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace kdr
