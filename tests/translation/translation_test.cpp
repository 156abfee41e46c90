/*
 * Checks the translation data and the code that applies it. The data tests walk the tables row by
 * row and name the key of a bad row, while the Translator tests run fixed texts through it in both
 * directions, from the original to the shown text and back. Small helpers turn a [Translate]
 * section into captions that can be looked up and cut texts into the marks and words that the
 * table tests compare. A Translator keeps its language and the user's texts between calls, so the
 * tests set these first and take a new one where cases must not influence each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "deffile/ini_document.h"
#include "support/temp_folder.h"
#include "translation/translation.h"

namespace kdr {
namespace {

// Flattens the caption list into a map keyed "window.control". A window's own caption has an empty
// control name, so its key ends in the dot, as "TfChars." does. Of two captions for the same
// control the later one would stay. Tests read the map with at(), which throws and so fails the
// test when a caption is absent, where operator[] would quietly give an empty text.
std::map<std::string, std::string> CaptionsOf(const std::string& translate) {
    std::map<std::string, std::string> byControl;
    for (const auto& c : TranslatedCaptions(IniDocument::Parse(test::Crlf(translate)))) {
        byControl[c.window + "." + c.control] = c.text;
    }
    return byControl;
}

// insert() reports in its second member whether the key was new, so a repeated key fails at its
// second row and is named there.
TEST(TranslationTable, HasEveryKeyOnceWithItsTargets) {
    std::set<std::string> keys;
    for (const TranslationRow& row : TranslationTable()) {
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        EXPECT_FALSE(row.targets.empty()) << row.key;
    }
    // The count is fixed on purpose: adding or removing a key means changing it here and in the
    // UiTexts test below, which checks the same number.
    EXPECT_EQ(keys.size(), 71u);
}

// The section is switched on but holds no other key, so what comes back is the English fallback.
// One key can serve several controls: "Characters" stands both on the window TfChars and on a
// button of TfMain. Endings such as " >>" belong to the expected caption.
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

// Covers how a given value is read: the key's case does not matter (SCALE), blanks and quotes
// around a value go ("Jouer"), an empty value is a text of its own and not a missing one, and a
// semicolon after the value is part of it.
TEST(TranslatedCaptions, GivenTextsAsReadTextReturnsThem) {
    const auto captions = CaptionsOf(
        "[Translate]\n"
        "Translate=1\n"
        "SCALE=Escala\n"
        "play=  \"Jouer\"  \n"
        "save=\n"
        "delete=Apagar ; remove a row\n");
    // One key feeds five labels, and each adds its own ending: "Escala" in the section becomes
    // "Escala %" on the control.
    for (const char* label : {"lbScale", "lbScale2", "lbScale3", "lbScale4", "lbScale5"}) {
        EXPECT_EQ(captions.at(std::string("TfMSystem.") + label), "Escala %");
    }
    EXPECT_EQ(captions.at("TfMain.btJogar"), "Jouer");
    EXPECT_EQ(captions.at("TfMain.btSalvar"), "") << "a key with nothing behind = empties";
    EXPECT_EQ(captions.at("TfStages.btDelete"), "Apagar ; remove a row");
}

// Counts the places where a value is put in, "%d" and "%s" together. "%s: %d" gives 2, while the
// plain percent sign in "Escala %" gives 0. The length check comes before the look at the next
// character, so a percent sign at the very end is passed over.
int Marks(const std::string& text) {
    int marks = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && (text[at + 1] == 'd' || text[at + 1] == 's'))
            ++marks;
    }
    return marks;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, and a
// byte above 0x7F is negative where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keys are compared in lower case, so two that differ only in case count as the same key. An
// original may stand in several rows as long as each names another control, which is why the set
// holds pairs; a null control is stored as the empty name. The English and each translation must
// have as many marks as the original, since the same values are put into all of them.
TEST(UiTexts, KeysOnceOriginalsOnceAndTheSameMarksInEveryColumn) {
    std::set<std::string> keys;
    std::set<std::pair<std::string, std::string>> originals;
    for (const UiText& row : UiTexts()) {
        EXPECT_TRUE(keys.insert(Lower(row.key)).second) << "key twice: " << row.key;
        EXPECT_TRUE(originals.insert({row.original, row.control ? row.control : ""}).second)
            << "original twice: " << row.original;
        EXPECT_EQ(Marks(row.english), Marks(row.original)) << row.key;
        for (Language language : kLanguages) {
            const char* text = TextIn(row, language);
            // A column without a text is passed over here; the test of all rows further down fails
            // for one that is missing in Spanish, Portuguese or Italian.
            if (text != nullptr) {
                EXPECT_EQ(Marks(text), Marks(row.original)) << row.key;
            }
        }
    }
    // Every key that sets named controls has its texts here, its English the one it always had.
    EXPECT_EQ(TranslationTable().size(), 71u);
    // The set holds the keys in lower case, so the key looked up has to be lowered as well.
    for (const TranslationRow& row : TranslationTable())
        EXPECT_TRUE(keys.count(Lower(row.key)) != 0) << row.key;
}

// Words a language writes as English does, each with its reason; every other text of a row in
// Spanish, Portuguese or Italian that is its English text is English left over.
struct SameWord {
    // One word as Words() cuts it, compared with its case: "Normal" and "normal" therefore need an
    // entry each, and a name of two words such as "Caps Lock" needs one for "Caps" and one for
    // "Lock".
    const char* word;
    // The word is excused in these languages alone. "Font" passes in Italian but still counts as
    // English left over in Spanish.
    std::set<Language> languages;
    const char* reason;
};
const SameWord kSameWords[] = {
    {"OK",
     {Language::Spanish, Language::Portuguese, Language::Italian},
     "the word of every dialog's button"},
    {"Screenpacks",
     {Language::Spanish, Language::Portuguese},
     "the engine's name for a set of menus and screens, used as is by its players"},
    {"Language",
     {Language::Spanish, Language::Portuguese},
     "stands beside the own word so that anyone finds the language setting"},
    {"Idioma", {Language::Spanish, Language::Portuguese}, "the own word in both"},
    {"Stage", {Language::Italian}, "the fighting-game word for an arena in Italian"},
    {"Boss", {Language::Italian}, "the fighting-game word for the last opponent in Italian"},
    {"Combos", {Language::Spanish, Language::Portuguese}, "the fighting-game word in both"},
    {"Debug", {Language::Italian}, "the Italian word of programmers"},
    {"Font", {Language::Italian}, "the Italian word for a typeface"},
    {"Sprites", {Language::Spanish, Language::Portuguese}, "the word for game graphics in both"},
    {"File", {Language::Italian}, "the Italian word for a file"},
    {"Video", {Language::Italian}, "an Italian word"},
    {"max", {Language::Italian}, "the Italian short form of massimo"},
    {"NO", {Language::Spanish, Language::Italian}, "the word in both"},
    {"ORIGINAL", {Language::Spanish, Language::Portuguese}, "the word in both"},
    {"Normal", {Language::Spanish, Language::Portuguese}, "the word in both"},
    {"normal", {Language::Spanish, Language::Portuguese}, "the word in both"},
    {"Animal", {Language::Spanish, Language::Portuguese}, "the word in both"},
    {"Cursor", {Language::Spanish, Language::Portuguese}, "the word in both"},
    {"Robot", {Language::Spanish, Language::Italian}, "the word in both"},
    {"Cyborg", {Language::Italian}, "the Italian word"},
    {"Karate", {Language::Spanish, Language::Italian}, "the name of the martial art"},
    {"Kung", {Language::Portuguese, Language::Italian}, "the name of the martial art"},
    {"fu", {Language::Portuguese, Language::Italian}, "the name of the martial art"},
    {"Volumes", {Language::Portuguese}, "the Portuguese plural of volume"},
    {"Backups", {Language::Portuguese}, "the word of Brazilian computer users"},
    {"Linear", {Language::Portuguese}, "the Portuguese word"},
    {"error", {Language::Spanish}, "the Spanish word"},
    // The names printed on the keys of the keyboards sold in Brazil, Spain and Italy.
    {"Backspace", {Language::Portuguese, Language::Italian}, "a key's print"},
    {"Enter", {Language::Portuguese}, "a key's print"},
    {"Caps", {Language::Portuguese}, "a key's print"},
    {"Num", {Language::Portuguese}, "a key's print"},
    {"Scroll", {Language::Portuguese}, "a key's print"},
    {"Lock", {Language::Portuguese}, "a key's print"},
    {"Home", {Language::Portuguese, Language::Italian}, "a key's print"},
    {"End", {Language::Portuguese}, "a key's print"},
    {"Insert", {Language::Spanish, Language::Portuguese}, "a key's print"},
    {"Delete", {Language::Portuguese}, "a key's print"},
};

// Cuts a text into runs of letters; digits, blanks and punctuation separate them, so "5 (medium)"
// gives just "medium". Bytes with the high bit set count as letters, which keeps a word with an
// accented letter in one piece.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word; without it a text that stops on a letter would lose that
    // word.
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80) != 0) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A text that equals the English one passes if each of its words is excused, either by kSameWords
// for that language or because the word stands in all the translated columns of the row. A text
// that differs from the English is taken as translated and not looked at word by word.
TEST(UiTexts, EveryRowInEveryLanguageWithNoEnglishLeft) {
    for (const UiText& row : UiTexts()) {
        // Names of files, brands and devices stand the same in every language.
        std::set<std::string> everywhere;
        for (const std::string& word : Words(row.english)) {
            bool inAll = true;
            for (Language language : kLanguages) {
                // The original column does not count: its captions mix languages, "Jogar" beside
                // "Personaggi", so a name need not appear there to be common to the rest.
                if (language == Language::Original)
                    continue;
                const char* text = TextIn(row, language);
                // A missing text yields no words, so nothing of that row counts as common to all;
                // the assertion below then reports the gap.
                const std::vector<std::string> words = Words(text != nullptr ? text : "");
                inAll = inAll && std::find(words.begin(), words.end(), word) != words.end();
            }
            if (inAll)
                everywhere.insert(word);
        }
        for (Language language : {Language::Spanish, Language::Portuguese, Language::Italian}) {
            const char* text = TextIn(row, language);
            // This has to stop the test, not just note the failure: the next line builds a
            // std::string from the pointer, which must not be null.
            ASSERT_NE(text, nullptr) << row.key << " has no " << LanguageCode(language);
            if (std::string(text) != row.english)
                continue;
            for (const std::string& word : Words(text)) {
                const bool same = std::any_of(
                    std::begin(kSameWords), std::end(kSameWords), [&](const SameWord& w) {
                        return w.word == word && w.languages.count(language) != 0;
                    });
                EXPECT_TRUE(same || everywhere.count(word) != 0)
                    << row.key << " in " << LanguageCode(language) << " is English: " << text;
            }
        }
    }
}

// Each case goes three ways: original to shown, shown back to original, and whether the shown text
// is recognised. An empty control asks for the general row; a named one can select another
// meaning, as lbManuf does for "Autore". In "-3 (lento)" the number stays and the word is
// translated, giving "-3 (slow)", but "x (lento)" has no number in front and is left alone.
TEST(Translator, ShowsEachLanguageAndFindsTheOriginalBack) {
    const struct {
        Language language;
        std::string original, control, shown;
    } cases[] = {
        {Language::English, "Jogar", "", "Play"},
        {Language::Spanish, "Jogar", "", "Jugar"},
        {Language::Original, "Jogar", "", "Jogar"},
        {Language::Portuguese, "Jogar", "", "Jogar"},
        {Language::Italian, "Jogar", "", "Gioca"},
        {Language::Portuguese, "Personaggi", "btAddChar", "Personagem"},
        // The same caption means another thing on one control.
        {Language::English, "Personaggi", "btAddChar", "Character"},
        {Language::Spanish, "Autore", "", "Autor"},
        {Language::Spanish, "Autore", "lbManuf", "Compañía"},
        // Value labels and texts with a part put in.
        {Language::English, "5 (médio)", "", "5 (medium)"},
        {Language::Spanish, "-3 (lento)", "", "-3 (lento)"},
        {Language::English, "-3 (lento)", "", "-3 (slow)"},
        {Language::Spanish, "Restora Fight.def", "", "Restaurar Fight.def"},
        {Language::Spanish, "Folder not found: /x/chars", "", "Carpeta no encontrada: /x/chars"},
        {Language::English, "320x240", "", "320x240"},
        // Names of the user and of the engine stay.
        {Language::Spanish, "Kung Fu Man", "", "Kung Fu Man"},
        {Language::Spanish, "x (lento)", "", "x (lento)"},
    };
    for (const auto& c : cases) {
        Translator translator;
        translator.SetLanguage(c.language);
        EXPECT_EQ(translator.Shown(c.original, c.control), c.shown) << c.original;
        EXPECT_EQ(translator.OriginalOf(c.shown, c.control), c.original) << c.shown;
        // The two names that belong to no row come back unchanged and are not recognised. A text
        // that is merely the same in both columns, such as "320x240", still is.
        EXPECT_EQ(translator.IsShownText(c.shown, c.control),
                  c.shown != "Kung Fu Man" && c.shown != "x (lento)")
            << c.shown;
    }
    // The misspelt captions are gone in the new languages; the way back gives the row of the
    // original column that has the text, which shows the same.
    const struct {
        Language language;
        std::string original, shown;
    } misspelt[] = {
        {Language::Portuguese, "Directoy", "Caminho"},
        {Language::Italian, "Opizoni", "Opzioni"},
        {Language::Italian, "Aggiungere  chars", "Aggiungi"},
        {Language::Portuguese, "Aggiungere  chars", "Adicionar"},
    };
    for (const auto& m : misspelt) {
        Translator translator;
        translator.SetLanguage(m.language);
        EXPECT_EQ(translator.Shown(m.original), m.shown) << m.original;
        // Several originals can share one shown text, so the original found may differ from the
        // one started with. What must hold is that it shows the same text again.
        EXPECT_EQ(translator.Shown(translator.OriginalOf(m.shown)), m.shown) << m.shown;
    }
    // A caption that is the original of one row and the English of another is the original.
    Translator english;
    english.SetLanguage(Language::English);
    EXPECT_EQ(english.OriginalOf("Stage"), "Stage");
    // Going back and forth does not end where it began here: "Stage" is found as an original, and
    // the English of that original is "Stages".
    EXPECT_EQ(english.Shown("Stage"), "Stages");
}

TEST(Translator, MessagesTitlesAndFiltersInTheCodePage) {
    Translator spanish;
    spanish.SetLanguage(Language::Spanish);
    // The escapes are single bytes of the code page. "\xF1" is closed before "adir" because a hex
    // escape takes in all the hex digits that follow, and the "ad" would otherwise become part of
    // it.
    const struct {
        std::string text, shown;
    } messages[] = {
        {"Backup Restaurado", "Copia de seguridad restaurada"},
        {"Adicionar Cen\xE1rio",
         "A\xF1"
         "adir escenario"},
        {"Unable to write to C:\\mugen\\kdr.ini", "No se puede escribir en C:\\mugen\\kdr.ini"},
        {"'1,5' is not a valid integer value", "'1,5' no es un n\xFAmero entero v\xE1lido"},
        // The system's own text after the tool's words stays.
        {"Cannot open file \"/m/a.def\". Permission denied",
         "No se puede abrir el archivo \"/m/a.def\". Permission denied"},
        {"Permission denied", "Permission denied"},
        {"Ol\xE1", "Ol\xE1"},
    };
    for (const auto& m : messages)
        EXPECT_EQ(spanish.ShownMessage(m.text), m.shown) << m.text;
    // A filter is a row of descriptions and patterns divided by bars. The words of the description
    // change, while the pattern in its brackets and the one after the bar stay as they are.
    EXPECT_EQ(spanish.ShownFilter("Cen\xE1rio (*.def)|*.def|"), "Escenario (*.def)|*.def|");
    EXPECT_EQ(spanish.ShownFilter("M\xFAsicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|"),
              "Archivos de m\xFAsica (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|");
}

TEST(Translator, UserTextsOfTranslateWinForTheKeysWithoutNamedControls) {
    Translator translator;
    translator.SetLanguage(Language::Spanish);
    translator.SetUserTexts(IniDocument::Parse(
        test::Crlf("[Translate]\nTranslate=1\nSETUP.RULES=Regeln\nplay=Jouer\nsetup.misc=\n")));
    // The user's text wins over the Spanish one, and the key is found although the section writes
    // it in capitals. The way back, two lines on, must know the user's text too.
    EXPECT_EQ(translator.Shown("Rules"), "Regeln");
    EXPECT_EQ(translator.Shown("Misc"), "") << "a key with nothing behind = empties";
    EXPECT_EQ(translator.OriginalOf("Regeln"), "Rules");
    EXPECT_EQ(translator.Shown("Jogar"), "Jugar") << "play is put on its controls by name";
    EXPECT_EQ(translator.Shown("Debug"), "Depuración");

    // The same translator is used again, so this also shows that a second call replaces the
    // earlier texts: "Rules" returns to its Spanish text instead of keeping "Regeln".
    translator.SetUserTexts(IniDocument::Parse(test::Crlf("[Translate]\nsetup.rules=Regeln\n")));
    EXPECT_EQ(translator.Shown("Rules"), "Reglas") << "off without Translate=1";
}

TEST(TranslationKeyList, IsTheListInDocs) {
    // The sample engine lies in examples/ beside docs/.
    std::ifstream file(KDR_SAMPLE_ENGINE "/../../docs/translation-keys.tsv", std::ios::binary);
    // Read in binary mode, so the comparison is byte for byte, line ends included. A list that
    // cannot be opened reads as an empty text.
    const std::string listed((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(listed, TranslationKeyList()) << "run scripts/translation-keys after changing texts";
}

// Codes are matched without regard to case. The two functions differ in their fallback: an unknown
// or empty code means the original texts, whereas an unknown or empty locale means English.
TEST(Languages, CodesAndLocales) {
    for (Language language : kLanguages)
        EXPECT_EQ(LanguageOfCode(LanguageCode(language)), language) << LanguageCode(language);
    EXPECT_EQ(LanguageOfCode("pt-br"), Language::Portuguese);
    EXPECT_EQ(LanguageOfCode("IT"), Language::Italian);
    EXPECT_EQ(LanguageOfCode("en"), Language::English);
    EXPECT_EQ(LanguageOfCode("ES"), Language::Spanish);
    EXPECT_EQ(LanguageOfCode("original"), Language::Original);
    EXPECT_EQ(LanguageOfCode("fr"), Language::Original);
    EXPECT_EQ(LanguageOfCode(""), Language::Original);
    // The language part of a locale decides; country and encoding do not matter, so "it_CH.UTF-8"
    // is Italian and "es_419" is Spanish.
    const struct {
        const char* locale;
        Language language;
    } locales[] = {
        {"pt_BR", Language::Portuguese}, {"pt_PT", Language::Portuguese},
        {"it_IT", Language::Italian},    {"it_CH.UTF-8", Language::Italian},
        {"es_ES", Language::Spanish},    {"es_419", Language::Spanish},
        {"en_GB", Language::English},    {"fr_FR", Language::English},
        {"C", Language::English},        {"", Language::English},
    };
    for (const auto& l : locales)
        EXPECT_EQ(LanguageForLocale(l.locale), l.language) << l.locale;
}

}  // namespace
}  // namespace kdr
