/*
 * Checks how the text changes through typing, stepping and SetText, and that textChanged reports
 * typing and steps but not SetText. Each test builds its own widgets, so no state carries over.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/spin_edit.h"

namespace kdr {
namespace {

TEST(SpinEdit, TypingTakesOnlyNumberCharactersAndKeepsTheText) {
    SpinEdit spin;
    std::vector<QString> seen;
    QObject::connect(&spin, &SpinEdit::textChanged, [&](const QString& t) { seen.push_back(t); });
    QTest::keyClicks(&spin, "-0a1x2");
    EXPECT_EQ(spin.Text(), "-012") << "letters are refused, the rest stays as typed";
    // Only the last signal is compared; how many come while typing is left open.
    EXPECT_EQ(seen.back(), "-012");
}

TEST(SpinEdit, StepsByOneWithoutLimitsAndClampsWithThem) {
    SpinEdit spin;
    spin.SetText("1000");
    spin.stepBy(1);
    EXPECT_EQ(spin.Text(), "1001");
    spin.SetText("abc");
    spin.stepBy(-1);
    EXPECT_EQ(spin.Text(), "-1") << "a text that is not a number steps from 0";

    SpinEdit limited;
    limited.SetLimits(1, 1000);
    limited.SetText("5000");
    EXPECT_EQ(limited.Text(), "5000") << "the program's value is shown unchanged";
    // The limits apply to the step's result: 5001 is cut to 1000, and below, 0 is raised to 1.
    limited.stepBy(1);
    EXPECT_EQ(limited.Text(), "1000");
    limited.SetText("1");
    limited.stepBy(-1);
    EXPECT_EQ(limited.Text(), "1");
}

TEST(SpinEdit, SetText_DoesNotSignalAChange) {
    SpinEdit spin;
    int changes = 0;
    QObject::connect(&spin, &SpinEdit::textChanged, [&] { ++changes; });
    spin.SetText("12");
    EXPECT_EQ(changes, 0);
    // The step also proves the lambda is connected, so the zero above means something.
    spin.stepBy(1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kdr
