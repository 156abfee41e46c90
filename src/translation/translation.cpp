/*
 * Translates the interface in both directions, between the original text of a row and the text
 * shown for it. Two tables drive this: TranslationTable ties setting keys to window controls, and
 * UiTexts holds each text in its languages. Texts from UiTexts are put once into an index by
 * column, where plain texts are found by hash and texts with "%d" or "%s" by pattern. Translator
 * looks a text up there, picks the user's own wording or the current language, and puts the
 * captured values back in. Its look-ups work in UTF-8; the message and filter methods convert from
 * and to code page 1252 around them.
 */
#include "translation/translation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "deffile/ini_document.h"
#include "platform/codepage.h"

namespace kdr {

namespace {

// Works byte by byte, which suits the keys and language codes it is used for. The lambda takes
// unsigned char because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares letter for letter, case included, and gives null when no row has the key. The search is
// linear, which is fine as it runs only while TranslationTable is first built.
const UiText* RowOfKey(const std::string& key) {
    for (const UiText& row : UiTexts()) {
        if (key == row.key)
            return &row;
    }
    return nullptr;
}

// Fills in the English of each row from UiTexts, so the table below need not repeat it. A key that
// UiTexts lacks throws, which shows a mistyped key at the table's first use instead of as a blank
// caption.
std::vector<TranslationRow> WithEnglish(std::vector<TranslationRow> rows) {
    for (TranslationRow& row : rows) {
        const UiText* text = RowOfKey(row.key);
        if (text == nullptr)
            throw std::logic_error("no interface text for the key " + row.key);
        // A row's fallback text, where it has one, goes before its English text as the default
        // caption.
        row.english = text->fallback != nullptr ? text->fallback : text->english;
    }
    return rows;
}

}  // namespace

// Each entry is a key, an empty place that WithEnglish fills, and its targets: window, control and
// an ending to append. A key must be spelled as in UiTexts and is also the name read from
// [Translate], so respelling one means changing it in both places and loses the texts users saved
// under the old name. The table is built on the first call and shared after that.
const std::vector<TranslationRow>& TranslationTable() {
    static const std::vector<TranslationRow> table = WithEnglish({
        {"chars.title", {}, {{"TfChars", "", ""}, {"TfMain", "btAbreChars", ""}}},
        {"stages.title", {}, {{"TfStages", "", ""}, {"TfMain", "btAbreStages", ""}}},
        {"options.title", {}, {{"TfOpcoes", "", ""}, {"TfMain", "btAbreOpcoes", ""}}},
        {"name",
         {},
         {{"TfChars", "lbNome", ""},
          {"TfAddchar", "lbNome2", ""},
          {"TfStages", "lbNome3", ""},
          {"TfScreenPacks", "lbNome4", ""},
          {"TfMSystem", "ckNome", ""},
          {"TfMSystem", "lbNome5", ""},
          {"TfMSystem", "lbNome6", ""},
          {"TfMSystem", "lbNome7", ""},
          {"TfMSystem", "lbNome8", ""},
          {"TfMSystem", "lbNome9", ""}}},
        {"stage",
         {},
         {{"TfChars", "lbCenario", ""},
          {"TfChars", "lbCenario3", ""},
          {"TfAddchar", "lbCenario2", ""}}},
        {"order", {}, {{"TfChars", "lbOrdem", ""}, {"TfAddchar", "lbOrdem2", ""}}},
        {"path",
         {},
         {{"TfChars", "lbCaminho", ""},
          {"TfAddchar", "lbCaminho2", ""},
          {"TfStages", "lbCaminho3", ""},
          {"TfScreenPacks", "lbCaminho4", ""}}},
        {"music", {}, {{"TfChars", "lbMusica", ""}, {"TfAddchar", "lbMusica2", ""}}},
        {"include", {}, {{"TfChars", "lbInclude", ""}, {"TfAddchar", "ckCharInclude", ""}}},
        {"move",
         {},
         {{"TfChars", "lbMover", ""},
          {"TfStages", "lbMover2", ""},
          {"TfScreenPacks", "lbMover3", ""}}},
        {"add",
         {},
         {{"TfChars", "lbAcidionar", ""},
          {"TfStages", "btAddStage", ""},
          {"TfAutoSearch", "btOK", ""},
          {"TfScreenPacks", "btAddpack", ""}}},
        {"char", {}, {{"TfChars", "btAddChar", ""}}},
        {"space", {}, {{"TfChars", "btAddSpace", ""}, {"TfMSystem", "lbSpace", ""}}},
        {"random", {}, {{"TfChars", "btAddRandom", ""}}},
        {"auto",
         {},
         {{"TfChars", "btAuto", ""},
          {"TfStages", "btAuto", ""},
          {"TfAutoSearch", "", ""},
          {"TfScreenPacks", "btAuto", ""}}},
        {"sort",
         {},
         {{"TfChars", "btSort", ""}, {"TfStages", "btSort", ""}, {"TfScreenPacks", "btSort", ""}}},
        {"change", {}, {{"TfChars", "btAlterar", ""}}},
        {"delete",
         {},
         {{"TfChars", "btDelete", ""},
          {"TfStages", "btDelete", ""},
          {"TfScreenPacks", "btDelete", ""}}},
        {"lockspaces", {}, {{"TfChars", "ckTrava", ""}}},
        {"arcademax", {}, {{"TfChars", "lbArcade", ""}}},
        {"teammax", {}, {{"TfChars", "lbTeam", ""}}},
        {"newonly", {}, {{"TfAutoSearch", "brNovos", ""}}},
        {"all", {}, {{"TfAutoSearch", "brTodos", ""}}},
        {"back", {}, {{"TfAutoSearch", "btCancel", ""}}},
        {"play", {}, {{"TfMain", "btJogar", ""}}},
        {"save", {}, {{"TfMain", "btSalvar", ""}, {"TfAddchar", "btSalvar", ""}}},
        {"difficulty", {}, {{"TfSetup", "lbDifficulty", ""}}},
        {"time", {}, {{"TfSetup", "lbTime", ""}}},
        {"gamespeed", {}, {{"TfSetup", "lbSpeed", ""}}},
        {"life", {}, {{"TfSetup", "lbLife", ""}}},
        {"Team1VS2Life", {}, {{"TfSetup", "lbP1Life", ""}}},
        {"TeamLoseOnKO", {}, {{"TfSetup", "lbP1Lose", ""}}},
        {"teammode", {}, {{"TfSetup", "gbTeamMode", ""}}},
        {"teamlose", {}, {{"TfSetup", "cbOptionsLoseko", ""}}},
        {"keepfight", {}, {{"TfSetup", "cbOptionsLoseko", ""}}},
        {"resolution", {}, {{"TfSetup", "lbRes", ""}}},
        {"load", {}, {{"TfScreenPacks", "btLoad", ""}}},
        {"default", {}, {{"TfScreenPacks", "btDefault", ""}}},
        {"autoclose", {}, {{"TfOpcoes", "ckAutoClose", ""}}},
        {"autosave", {}, {{"TfOpcoes", "ckAutoSave", ""}}},
        {"shownames", {}, {{"TfMSystem", "ckShowNomes", ""}}},
        {"showspaces", {}, {{"TfMSystem", "ckShowEspacos", ""}}},
        {"folder", {}, {{"TfMSystem", "ckPasta", ""}}},
        {"icons", {}, {{"TfMSystem", "gbIcons", ""}}},
        {"position",
         {},
         {{"TfMSystem", "lbPosition", ""},
          {"TfMSystem", "lbPosition2", ""},
          {"TfMSystem", "lbPosition3", ""},
          {"TfMSystem", "lbPosition4", ""},
          {"TfMSystem", "lbPosition5", ""},
          {"TfMSystem", "lbPosition6", ""}}},
        {"size",
         {},
         {{"TfMSystem", "lbSize", ""},
          {"TfAddchar", "lbSize", ""},
          {"TfAutoSearch", "lbSize", ""}}},
        {"title", {}, {{"TfMSystem", "gbTitle", ""}}},
        {"columns", {}, {{"TfMSystem", "lbColunas", ""}}},
        {"rows", {}, {{"TfMSystem", "lbLinhas", ""}}},
        {"scale",
         {},
         {{"TfMSystem", "lbScale", " %"},
          {"TfMSystem", "lbScale2", " %"},
          {"TfMSystem", "lbScale3", " %"},
          {"TfMSystem", "lbScale4", " %"},
          {"TfMSystem", "lbScale5", " %"}}},
        {"templates", {}, {{"TfMSystem", "lbModelos", ""}}},
        {"restore",
         {},
         {{"TfOpcoes", "btBackupMugen", " Mugen.cfg"},
          {"TfOpcoes", "btBackupSelect", " Select.def"},
          {"TfOpcoes", "btBackupSystem", " System.def"},
          {"TfOpcoes", "btBackupFight", " Fight.def"}}},
        {"cancel", {}, {{"TfAddchar", "btCancel", ""}}},
        {"checkall", {}, {{"TfAutoSearch", "btCheckAll", ""}}},
        {"uncheckall", {}, {{"TfAutoSearch", "btUncheckAll", ""}}},
        {"compatible", {}, {{"TfOpcoes", "lbCompativel", " mugen 2001.04.14"}}},
        {"manufactory", {}, {{"TfAddchar", "lbManuf", ""}, {"TfAutoSearch", "lbManuf", ""}}},
        {"game", {}, {{"TfAddchar", "lbGame", ""}, {"TfAutoSearch", "lbGame", ""}}},
        {"style", {}, {{"TfAddchar", "lbStyle", ""}, {"TfAutoSearch", "lbStyle", ""}}},
        {"race", {}, {{"TfAddchar", "lbRace", ""}, {"TfAutoSearch", "lbRace", ""}}},
        {"ailevel", {}, {{"TfAddchar", "lbAI", ""}, {"TfAutoSearch", "lbAI", ""}}},
        {"buttons", {}, {{"TfAddchar", "lbButtons", ""}, {"TfAutoSearch", "lbButtons", ""}}},
        {"combos", {}, {{"TfAddchar", "lbCombos", ""}, {"TfAutoSearch", "lbCombos", ""}}},
        {"strenght", {}, {{"TfAddchar", "lbStrenght", ""}, {"TfAutoSearch", "lbStrenght", ""}}},
        {"boss", {}, {{"TfAddchar", "ckBoss", ""}, {"TfAutoSearch", "ckBoss", ""}}},
        {"secret", {}, {{"TfAddchar", "ckSecret", ""}, {"TfAutoSearch", "ckSecret", ""}}},
        {"superjump", {}, {{"TfAddchar", "ckSuperJump", ""}, {"TfAutoSearch", "ckSuperJump", ""}}},
        {"levitate", {}, {{"TfAddchar", "ckLevitate", ""}, {"TfAutoSearch", "ckLevitate", ""}}},
        {"search", {}, {{"TfAutoSearch", "btStartFiltro", ""}}},
        {"filtro", {}, {{"TfAutoSearch", "btFiltro", " >>"}}},
        {"useextrainfo", {}, {{"TfOpcoes", "ckExtraInfo", ""}}},
    });
    return table;
}

// Gives one caption per target, in table order, with the user's [Translate] text or else the
// English one. The target's ending follows the text, so the single "restore" text makes four
// captions ending in " Mugen.cfg", " Select.def", " System.def" and " Fight.def". Two keys can
// also reach one control: "teamlose" and "keepfight" both give a caption for cbOptionsLoseko.
std::vector<TranslatedCaption> TranslatedCaptions(const IniDocument& settings) {
    std::vector<TranslatedCaption> captions;
    for (const TranslationRow& row : TranslationTable()) {
        const std::string text = settings.ReadText("Translate", row.key, row.english);
        for (const TranslationTarget& target : row.targets) {
            captions.push_back({row.key, target.window, target.control, text + target.ending});
        }
    }
    return captions;
}

// LanguageOfCode reads these codes back to the same language, so a new language needs a line in
// both. The switch has no default, which lets a compiler warn about an enumerator left out.
const char* LanguageCode(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::Spanish:
            return "es";
        case Language::Portuguese:
            return "pt_BR";
        case Language::Italian:
            return "it";
        case Language::Original:
            break;
    }
    return "original";
}

// Case and the separator do not matter: "pt-BR" becomes "pt_br" and gives Portuguese, as does
// plain "pt". Any other code, an empty one included, gives Original.
Language LanguageOfCode(const std::string& code) {
    std::string lower = Lower(code);
    std::replace(lower.begin(), lower.end(), '-', '_');
    if (lower == "en")
        return Language::English;
    if (lower == "es")
        return Language::Spanish;
    if (lower == "pt_br" || lower == "pt")
        return Language::Portuguese;
    if (lower == "it")
        return Language::Italian;
    return Language::Original;
}

// Looks at the first two letters only, so "es-MX" and "es-ES" both give Spanish. Unlike
// LanguageOfCode, it answers English for a locale it does not know.
Language LanguageForLocale(const std::string& localeName) {
    const std::string lower = Lower(localeName.substr(0, 2));
    if (lower == "pt")
        return Language::Portuguese;
    if (lower == "it")
        return Language::Italian;
    if (lower == "es")
        return Language::Spanish;
    return Language::English;
}

// May give null for a row that lacks the language. Column() puts the English text in its place,
// while TranslationKeyList leaves the field blank.
const char* TextIn(const UiText& row, Language language) {
    switch (language) {
        case Language::English:
            return row.english;
        case Language::Spanish:
            return row.spanish;
        case Language::Portuguese:
            return row.portuguese;
        case Language::Italian:
            return row.italian;
        case Language::Original:
            break;
    }
    return row.original;
}

namespace {

// A row's text cut at its "%d" and "%s" marks: the literal pieces between them, and the marks.
struct Pattern {
    // Starts with one empty piece, so there is one piece more than there are marks, before and
    // after every step of Compile. Match relies on this when it reads pieces[i + 1] for mark i.
    std::vector<std::string> pieces{1};
    std::vector<char> marks;
};

// Cuts "Add %d of %s" into the pieces "Add ", " of " and "" with the marks d and s. A "%" before
// any other character, or at the end, is ordinary text.
Pattern Compile(std::string_view pattern) {
    Pattern made;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 'd' || pattern[i + 1] == 's')) {
            // The increment steps over the mark's letter, which would otherwise begin the next
            // piece.
            made.marks.push_back(pattern[++i]);
            made.pieces.emplace_back();
        } else {
            made.pieces.back() += pattern[i];
        }
    }
    return made;
}

// A text against a row's text with marks: the texts put in for the marks, in order, or
// nothing when the text is not of that form.
std::optional<std::vector<std::string>> Match(const Pattern& pattern, std::string_view text) {
    const std::vector<std::string>& pieces = pattern.pieces;
    const std::vector<char>& marks = pattern.marks;
    // Without marks there is one piece and the whole text must equal it; success is then an empty
    // list, which differs from nullopt.
    if (marks.empty()) {
        if (pieces.front() != text)
            return std::nullopt;
        return std::vector<std::string>{};
    }
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    // The text must begin with the first piece and end with the last without the two sharing
    // characters: around a mark, "aa" and "aa" do not fit "aaa". Testing the length first also
    // keeps the subtraction below from wrapping round.
    if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
        text.compare(text.size() - last.size(), last.size(), last) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> captures;
    std::size_t at = first.size();
    const std::size_t end = text.size() - last.size();
    // For "Add %d of %s" and "Add 3 of 12 files", `at` starts at 4 and `end` is 17. " of " is
    // found at 5, giving "3" and moving `at` to 9; the last mark takes the rest, "12 files".
    for (std::size_t i = 0; i < marks.size(); ++i) {
        std::size_t stop = end;
        if (i + 1 < marks.size()) {
            // Searching from at + 1 leaves at least one character for the mark. The first place
            // found is final and no later one is tried, so "%s - %s" splits "a - b - c" into "a"
            // and "b - c".
            stop = text.find(pieces[i + 1], at + 1);
            if (stop == std::string_view::npos || stop > end)
                return std::nullopt;
        }
        // A middle piece may begin before `end` and reach past it into the last piece's part of
        // the text; `at` then lies beyond `stop` and the text does not fit. An empty capture is
        // refused here as well.
        if (stop <= at)
            return std::nullopt;
        std::string capture(text.substr(at, stop - at));
        if (marks[i] == 'd') {
            // A number is decimal digits with at most one leading minus: "-5" passes, while "-",
            // "+5" and "1.5" do not.
            const std::size_t sign = capture[0] == '-' ? 1 : 0;
            if (capture.size() == sign ||
                !std::all_of(capture.begin() + static_cast<std::ptrdiff_t>(sign), capture.end(),
                             [](unsigned char c) { return std::isdigit(c) != 0; })) {
                return std::nullopt;
            }
        }
        captures.push_back(std::move(capture));
        at = stop + pieces[i + 1].size();
    }
    return captures;
}

// Compiles the pattern anew on each call. It serves the user's texts and IsShownText, whereas
// FindRow uses the patterns kept in the index.
std::optional<std::vector<std::string>> Match(const std::string& pattern, const std::string& text) {
    return Match(Compile(pattern), text);
}

// Captures go in by position, whatever letter the mark has, so a translation must keep its marks
// in the order of the original. Marks left over when the captures run out stay as written, and
// surplus captures are dropped. Text put in is not scanned again, so a "%s" inside a capture
// survives.
std::string Fill(const std::string& pattern, const std::vector<std::string>& captures) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 'd' || pattern[i + 1] == 's') && next < captures.size()) {
            out += captures[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Has to recognize the same marks as Compile, because it decides whether a text goes into the
// exact map or among the patterns.
bool HasMarks(std::string_view text) {
    return text.find("%d") != std::string_view::npos || text.find("%s") != std::string_view::npos;
}

// The table made ready for look-ups, once: whether each row's texts have marks, its key in
// lower case, and for each column the rows by their exact text. A window's texts are then
// found without going down the whole table for each of them and each column.
enum TextColumn { kOriginal, kEnglish, kSpanish, kPortuguese, kItalian, kFallback, kColumns };

// The row pointers and the map's string_view keys refer to the texts of UiTexts without copying
// them, so that table must outlive the index and stay unchanged.
struct TextIndex {
    struct Row {
        bool marked = false;  // the original has marks
        std::string lowerKey;
        std::array<const char*, kColumns> text{};  // null where the row has none
    };
    std::vector<Row> rows;
    // Per column: the rows whose text there has no marks, by that text, in table order; and the
    // rows whose text there has marks.
    std::array<std::unordered_map<std::string_view, std::vector<std::uint32_t>>, kColumns> exact;
    // Each pattern comes with its row number, in rising order, already cut so that a look-up does
    // not compile it again.
    std::array<std::vector<std::pair<std::uint32_t, Pattern>>, kColumns> patterns;
};

// Built on the first call, and then shared by every look-up. Element r of `rows` describes element
// r of UiTexts, so one row number serves both.
const TextIndex& Index() {
    static const TextIndex index = [] {
        TextIndex made;
        const std::vector<UiText>& table = UiTexts();
        for (std::uint32_t r = 0; r < table.size(); ++r) {
            const UiText& row = table[r];
            TextIndex::Row info;
            // Original and key are read without a null check, so each row must have both; the
            // remaining columns are checked below. `marked` follows the original even where a
            // translation differs in having marks.
            info.marked = HasMarks(row.original);
            info.lowerKey = Lower(row.key);
            // The order here must be that of TextColumn, whose values index this array.
            info.text = {row.original,   row.english, row.spanish,
                         row.portuguese, row.italian, row.fallback};
            for (int c = 0; c < kColumns; ++c) {
                if (info.text[c] == nullptr)
                    continue;
                if (HasMarks(info.text[c]))
                    made.patterns[c].emplace_back(r, Compile(info.text[c]));
                else
                    made.exact[c][info.text[c]].push_back(r);
            }
            made.rows.push_back(std::move(info));
        }
        return made;
    }();
    return index;
}

// kFallback belongs to no language, so it is not reachable from here; OriginalOf names that column
// itself.
TextColumn ColumnOf(Language language) {
    switch (language) {
        case Language::English:
            return kEnglish;
        case Language::Spanish:
            return kSpanish;
        case Language::Portuguese:
            return kPortuguese;
        case Language::Italian:
            return kItalian;
        case Language::Original:
            break;
    }
    return kOriginal;
}

// `row` is a position in UiTexts and equally in Index().rows.
struct FoundRow {
    std::uint32_t row;
    std::vector<std::string> captures;  // what the text put in for the row's marks
};

// The first row that matches, in the order ForRows goes: the rows limited to `control`, then
// the rows for every control, each in table order; only rows whose original has marks or not
// as `marked` says take part.
class FirstRow {
public:
    // Keeps a reference to `control`, so the string must live as long as this object. Both finders
    // pass a parameter of their own, which does.
    FirstRow(const std::string& control, bool marked) : m_control(control), m_marked(marked) {}

    // The row takes part, and no row before it in the order matched yet.
    bool Wanted(std::uint32_t r) const {
        if (Index().rows[r].marked != m_marked)
            return false;
        const char* control = UiTexts()[r].control;
        if (control != nullptr && m_control != control)
            return false;
        // The two kinds of row are tracked apart, so a general row does not block a limited one
        // that comes later in the table. Comparing row numbers lets candidates arrive in any
        // order: if row 9 is held, row 4 of the same kind still replaces it.
        const std::optional<FoundRow>& found = control != nullptr ? m_limited : m_general;
        return !found || r < found->row;
    }
    // Asks Wanted again, so a caller may offer a row unchecked, as FindRow does for exact texts.
    // Asking beforehand is only worth it where it spares a Match.
    void Matched(std::uint32_t r, std::vector<std::string> captures) {
        if (Wanted(r))
            (UiTexts()[r].control != nullptr ? m_limited : m_general) =
                FoundRow{r, std::move(captures)};
    }
    // A row limited to the control wins over a general one, whatever their places in the table.
    // The result is moved out, so this is to be called once, at the end.
    std::optional<FoundRow> Result() {
        return m_limited ? std::move(m_limited) : std::move(m_general);
    }

private:
    const std::string& m_control;
    bool m_marked;
    std::optional<FoundRow> m_limited, m_general;
};

// The first row whose text in `column` is `text`, or takes it in for its marks.
std::optional<FoundRow> FindRow(TextColumn column, const std::string& text,
                                const std::string& control, bool marked) {
    const TextIndex& index = Index();
    FirstRow first(control, marked);
    // One text can belong to several rows, for instance one per control, so all rows under it are
    // offered and FirstRow picks. The patterns must still be tried afterwards, since one of them
    // may sit earlier in the table or be limited to the control.
    const auto exact = index.exact[column].find(text);
    if (exact != index.exact[column].end()) {
        for (std::uint32_t r : exact->second)
            first.Matched(r, {});
    }
    for (const auto& [r, pattern] : index.patterns[column]) {
        if (first.Wanted(r)) {
            if (auto captures = Match(pattern, text))
                first.Matched(r, std::move(*captures));
        }
    }
    return first.Result();
}

// The same over the user's own texts of [Translate], few or none: the rows that have one.
std::optional<FoundRow> FindUserRow(const std::map<std::string, std::string>& user,
                                    const std::string& text, const std::string& control,
                                    bool marked) {
    FirstRow first(control, marked);
    // User texts are kept by key and not by text, so the rows are walked to get from one to the
    // other. With no user texts the loop does not start.
    for (std::uint32_t r = 0; !user.empty() && r < UiTexts().size(); ++r) {
        if (!first.Wanted(r))
            continue;
        const auto own = user.find(Index().rows[r].lowerKey);
        if (own == user.end())
            continue;
        if (auto captures = Match(own->second, text))
            first.Matched(r, std::move(*captures));
    }
    return first.Result();
}

// Rows for a control: those limited to it first, then the rows for every control.
template <typename Visit>
bool ForRows(const std::string& control, Visit&& visit) {
    // Goes through the table twice, first for rows limited to `control` and then for rows without
    // a control. `visit` ends the walk by returning true, and that is also the result.
    for (int pass = 0; pass < 2; ++pass) {
        for (const UiText& row : UiTexts()) {
            const bool limited = row.control != nullptr;
            if (pass == 0 && !(limited && control == row.control))
                continue;
            if (pass == 1 && limited)
                continue;
            if (visit(row))
                return true;
        }
    }
    return false;
}

// A row's text in a language; a row that lacks the language shows its English text.
const char* Column(const UiText& row, Language language) {
    const char* text = TextIn(row, language);
    return text != nullptr ? text : row.english;
}

// Decodes UTF-8 into UTF-16 units for EncodeCp1252. The lead byte gives the length and the mask
// keeps its value bits: for C3 A9 the length is 2, C3 & 1F is 3, and 3 << 6 | 29 makes E9.
std::string Utf8ToCp1252(const std::string& utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The bound on i + k stops a sequence cut off at the end of the string from reading past
        // it.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // Code points above FFFF do not fit one UTF-16 unit, and code page 1252 has none of them,
        // so each becomes a single "?".
        text.push_back(code > 0xFFFF ? u'?' : static_cast<char16_t>(code));
        i += length;
    }
    return EncodeCp1252(text);
}

}  // namespace

// Loads the user's wording for this translator. The old texts go first, so settings with the
// Translate flag off leave none behind.
void Translator::SetUserTexts(const IniDocument& settings) {
    m_user.clear();
    if (!settings.ReadFlag("Translate", "Translate", false))
        return;
    std::set<std::string> byControl;
    // Keys of TranslationTable are left out because TranslatedCaptions already applies their
    // [Translate] texts control by control.
    for (const TranslationRow& row : TranslationTable())
        byControl.insert(Lower(row.key));
    // Used as ReadText's default, so that getting it back means the key is absent; no caption
    // would hold this control character.
    const std::string missing = "\x01";
    for (const UiText& row : UiTexts()) {
        const std::string key = Lower(row.key);
        if (byControl.count(key) != 0)
            continue;
        const std::string text = settings.ReadText("Translate", row.key, missing);
        // Stored under the lower-case key, which is how the look-ups ask for it, and in UTF-8 like
        // the texts it is compared with.
        if (text != missing)
            m_user[key] = Cp1252ToUtf8(text);
    }
}

// Gives the text to display for an original one. A text that no row knows comes back unchanged, so
// names and other free text can be passed through here.
std::string Translator::Shown(const std::string& original, const std::string& control) const {
    // The user's wording goes first, then the current language, then English where the row lacks
    // that language.
    const auto columnOf = [&](std::uint32_t r) -> std::string {
        const auto user = m_user.find(Index().rows[r].lowerKey);
        return user != m_user.end() ? user->second : std::string(Column(UiTexts()[r], m_language));
    };
    // Exact texts before the rows with marks, so that a mark never takes a whole caption.
    if (const auto found = FindRow(kOriginal, original, control, false))
        return columnOf(found->row);
    // The values found in the original are carried over: were a row's original "%d files" and its
    // shown text "Files: %d", then "12 files" would become "Files: 12".
    if (const auto found = FindRow(kOriginal, original, control, true))
        return Fill(columnOf(found->row), found->captures);
    return original;
}

// The reverse of Shown, and not tied to the current language, so a caption still on screen from
// another language is recognized after a switch. Where two rows show the same text, the first in
// the search order decides. An unknown text comes back as it is.
std::string Translator::OriginalOf(const std::string& shown, const std::string& control) const {
    // The columns in the order they are tried, over all rows each: the original first, then
    // the current language, the user's text and the rest.
    for (const bool marked : {false, true}) {
        // Step 0 is the original, 1 the current language and 2 the user's texts; steps 3 to 7 take
        // kRest[0] to kRest[4]. A column added to kRest needs this bound raised with it.
        for (int which = 0; which < 8; ++which) {
            std::optional<FoundRow> found;
            if (which == 2) {
                found = FindUserRow(m_user, shown, control, marked);
            } else {
                static constexpr TextColumn kRest[] = {kFallback, kEnglish, kSpanish, kPortuguese,
                                                       kItalian};
                const TextColumn column = which == 0   ? kOriginal
                                          : which == 1 ? ColumnOf(m_language)
                                                       : kRest[which - 3];
                found = FindRow(column, shown, control, marked);
            }
            // The captured values move into the original's marks, so a number or name on display
            // is kept.
            if (found)
                return Fill(UiTexts()[found->row].original, found->captures);
        }
    }
    return shown;
}

// Tells whether `shown` is what some row for this control displays now. Unlike OriginalOf it looks
// only at the user's wording or the current language, so a text left from another language is not
// recognized unless it reads the same.
bool Translator::IsShownText(const std::string& shown, const std::string& control) const {
    for (int marked = 0; marked < 2; ++marked) {
        if (ForRows(control, [&](const UiText& row) {
                // Returning false here only passes on to the next row; this pass takes the rows
                // whose originals agree with `marked`.
                if (HasMarks(row.original) != (marked == 1))
                    return false;
                const auto user = m_user.find(Lower(row.key));
                const std::string column =
                    user != m_user.end() ? user->second : Column(row, m_language);
                return Match(column, shown).has_value();
            })) {
            return true;
        }
    }
    return false;
}

// Wraps Shown for text held in code page 1252. When nothing was translated the caller's own bytes
// are returned, so an unknown message is not altered by the trip through UTF-8 and back.
std::string Translator::ShownMessage(const std::string& cp1252) const {
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    const std::string shown = Shown(utf8);
    return shown == utf8 ? cp1252 : Utf8ToCp1252(shown);
}

// Translates a file dialog filter, where descriptions and file patterns alternate between bars. In
// "Characters|*.def|All|*.*" parts 0 and 2 go through ShownMessage, and parts 1 and 3 are copied,
// since translating a pattern would change which files are listed.
std::string Translator::ShownFilter(const std::string& cp1252) const {
    std::string out;
    std::size_t from = 0;
    for (int part = 0;; ++part) {
        const std::size_t bar = cp1252.find('|', from);
        // Without a further bar the length is npos, which takes the rest of the string;
        // subtracting `from` there would give a wrong length for no reason other than arithmetic
        // on a marker value.
        const std::string piece = cp1252.substr(from, bar == std::string::npos ? bar : bar - from);
        out += part % 2 == 0 ? ShownMessage(piece) : piece;
        if (bar == std::string::npos)
            break;
        out += '|';
        from = bar + 1;
    }
    return out;
}

// Lists the texts as tab-separated lines, one per row under a header. The header is written out by
// hand while the columns follow kLanguages, so a change to that order or its length must be made
// here too.
std::string TranslationKeyList() {
    std::string list = "key\toriginal\tenglish\tspanish\tpt_BR\tit\n";
    for (const UiText& row : UiTexts()) {
        list += row.key;
        for (Language language : kLanguages) {
            const char* text = TextIn(row, language);
            // A language the row lacks leaves an empty field but still writes its tab, which keeps
            // the later columns under their headings.
            list += std::string("\t") + (text != nullptr ? text : "");
        }
        list += "\n";
    }
    return list;
}

}  // namespace kdr
