/*
 * Checks that LocalizedDesktop hands calls on to the desktop it wraps, with the titles and
 * messages translated and the start folder unchanged.
 */
#include <gtest/gtest.h>

#include "app/localized_desktop.h"
#include "support/fake_desktop.h"
#include "translation/translation.h"

namespace kdr {
namespace {

TEST(LocalizedDesktop, ShowsTitlesAndMessagesInTheLanguageChosenAtEachCall) {
    test::FakeDesktop fake;
    std::string language = "es";
    const Translator texts;
    // The assignment to language further down takes effect without a new desktop, so language has
    // to outlive the desktop.
    LocalizedDesktop desktop(fake, texts, language);
    desktop.PickFile("Localizar o Mugen", "mugen.exe|mugen.exe", "/start");
    desktop.ShowError("Unknown error");
    ASSERT_EQ(fake.picks.size(), 1u);
    EXPECT_EQ(fake.picks[0].title, "Buscar MUGEN");
    EXPECT_EQ(fake.picks[0].startFolder, "/start");
    EXPECT_EQ(fake.errors, std::vector<std::string>{"Error desconocido"});
    language = "original";
    desktop.ShowError("Unknown error");
    EXPECT_EQ(fake.errors.back(), "Unknown error") << "the desktop follows the chosen language";
}

}  // namespace
}  // namespace kdr
