#include "app/ui/qt_desktop.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kdr {
namespace {

// The filters of the windows' pickers as the file dialog shows them: each pattern once, and
// the dialog finds the patterns in the last parentheses, split at blanks.
TEST(QtDesktop, NameFilters_ShowEachPatternOnce) {
    const struct {
        std::string filter;
        QStringList shown;
    } cases[] = {
        {"Personagem (*.def)|*.def", {"Personagem (*.def)"}},
        {"Cen\xE1rio (*.def)|*.def|", {QString::fromUtf8("Cenário (*.def)")}},
        {"*.def|*.def", {"*.def"}},
        {"mugen.exe|mugen.exe", {"mugen.exe"}},
        {"M\xFAsicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|",
         {QString::fromUtf8("Músicas (*.mp3 *.mid *.mod)")}},
        {"Screenpack|*.def|All|*.*", {"Screenpack (*.def)", "All (*.*)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtDesktop::NameFilters(c.filter), c.shown) << c.filter;
}

}  // namespace
}  // namespace kdr
