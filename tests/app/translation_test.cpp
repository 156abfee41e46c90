/*
 * Checks that the translation table has no repeated keys and that a [Translate] section becomes
 * the right captions. CaptionsOf parses an INI text, passes it to TranslatedCaptions and files the
 * results by window and control, so that a test can look up one caption by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/translation.h"
#include "deffile/ini_document.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

std::map<std::string, std::string> CaptionsOf(const std::string& translate) {
    std::map<std::string, std::string> byControl;
    for (const auto& c : TranslatedCaptions(IniDocument::Parse(test::Crlf(translate)))) {
        // A caption for the window itself has an empty control, which gives keys such as
        // "TfChars." with nothing behind the dot.
        byControl[c.window + "." + c.control] = c.text;
    }
    return byControl;
}

TEST(TranslationTable, HasEveryKeyOnceWithItsTargets) {
    std::set<std::string> keys;
    for (const TranslationRow& row : TranslationTable()) {
        // insert reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        EXPECT_FALSE(row.targets.empty()) << row.key;
    }
    // This count has to change together with the table.
    EXPECT_EQ(keys.size(), 72u);
}

TEST(TranslatedCaptions, MissingKeysGiveEnglishWithTheirEndings) {
    const auto captions = CaptionsOf("[Translate]\nTranslate=1\n");
    EXPECT_EQ(captions.at("TfMain.btJogar"), "Play");
    EXPECT_EQ(captions.at("TfChars."), "Characters");
    EXPECT_EQ(captions.at("TfMain.btAbreChars"), "Characters");
    EXPECT_EQ(captions.at("TfOpcoes.ckAutoClose"), "Close KDR when game start");
    EXPECT_EQ(captions.at("TfOpcoes.ckExtraInfo"), "Use \"Extra Info\" in Chars");
    EXPECT_EQ(captions.at("TfOpcoes.lbCompativel"), "compatible with mugen 2001.04.14");
    EXPECT_EQ(captions.at("TfOpcoes.btBackupMugen"), "Restore Mugen.cfg");
    EXPECT_EQ(captions.at("TfOpcoes.btBackupFight"), "Restore Fight.def");
    EXPECT_EQ(captions.at("TfAutoSearch.btFiltro"), "Filter >>");
    EXPECT_EQ(captions.at("TfAutoSearch.lbSize"), "Size");
}

TEST(TranslatedCaptions, GivenTextsAsReadTextReturnsThem) {
    // Keys match without regard to case, blanks and quotes around a text are dropped, and a
    // semicolon does not start a comment here.
    const auto captions = CaptionsOf(
        "[Translate]\n"
        "Translate=1\n"
        "SCALE=Escala\n"
        "play=  \"Jouer\"  \n"
        "save=\n"
        "delete=Apagar ; remove a row\n");
    // One key feeds five labels, and the ending is added to the given text: Escala becomes "Escala
    // %".
    for (const char* label : {"lbScale", "lbScale2", "lbScale3", "lbScale4", "lbScale5"}) {
        EXPECT_EQ(captions.at(std::string("TfMSystem.") + label), "Escala %");
    }
    EXPECT_EQ(captions.at("TfMain.btJogar"), "Jouer");
    EXPECT_EQ(captions.at("TfMain.btSalvar"), "") << "a key with nothing behind = empties";
    EXPECT_EQ(captions.at("TfStages.btDelete"), "Apagar ; remove a row");
}

}  // namespace
}  // namespace kdr
