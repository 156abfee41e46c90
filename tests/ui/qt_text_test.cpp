#include "ui/qt_text.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/locale_collation.h"

namespace kdr {
namespace {

// Every byte of an engine text comes back from the window's text, also through a buffer that
// held a longer text before.
TEST(QtText, EveryByteSurvivesTheRoundTrip_AlsoIntoAReusedBuffer) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(FromQt(ToQt(bytes)), bytes);
    EXPECT_EQ(ToQt("\xE7\x80"), QString::fromUtf16(u"\u00E7\u20AC"));

    QString buffer = QString(300, QChar('x'));
    ToQt("a\xE9", buffer);
    EXPECT_EQ(buffer, QString::fromUtf16(u"a\u00E9"));
}

TEST(QtText, LocaleOrderComparesTheWholeTextsWithoutRegardToCase) {
    const auto collate = LocaleCollation();
    EXPECT_EQ(collate("ab", "AB"), 0);
    EXPECT_LT(collate("ab", "abc"), 0);
    EXPECT_GT(collate("longer text b", "a"), 0);  // buffers of the last call are longer
    EXPECT_LT(collate("a", "b"), 0);
}

}  // namespace
}  // namespace kdr
