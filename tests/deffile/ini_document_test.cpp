/*
 * Checks an in-memory INI document: bytes are parsed into lines, looked up by section and key,
 * changed line by line and serialized back. The read tests fix how a value is cut out of its line
 * and when the fallback is returned. The write tables compare the whole serialized text, so a
 * change to a neighbouring line shows too. Later tests chain edits on one document and compare it
 * with a fresh parse of its bytes. The last test holds the parsers for chosen sections to the
 * answers of the full parser.
 */
#include "deffile/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Crlf;

// A section of the engine's files in every shape the readers meet.
const std::string kMixed = Crlf(
    "; leading comment\n"
    "[Options]\n"
    "Difficulty = 6 ; level\n"
    "Name=\"Kung Fu Man\"\n"
    "Quoted = \"a b\" ; c\n"
    "Single='x'\n"
    "Mixed=\"a'\n"
    "Lone=\"\n"
    "Empty=\n"
    "Spaces =   \n"
    "Tab\t=\tv\t\n"
    ";Commented=1\n"
    "  ; Indented=1\n"
    "NoEquals line\n"
    "Dup=first\n"
    "dup=second\n"
    "Path=c:\\mugen\\data=x\n"
    "High=\xE7\xE3o\n"
    "\n"
    "[options]\n"
    "Second=s\n"
    "[Other] trailing text\n"
    "Key=other ; [not a header]\n"
    "'Disabled = 1\n"
    "  [Indented]\n"
    "k=indented\n");

// Strips spaces from the end only; a tab or a leading blank stays. The WriteValue test uses it to
// get the key from the text before "=": "Difficulty = 4" is cut to "Difficulty " and then to
// "Difficulty".
std::string TrimSpacesForTest(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// One lookup and the text it must give. A case that must not be found expects the fallback itself.
struct ReadCase {
    std::string section;
    std::string key;
    std::string expected;
};

// The raw value is the text behind the first "=", without the blanks at its ends and without one
// pair of equal quotes around the whole of it. A ";" does not end it. So "6 ; level" comes back
// complete, and "a b" ; c keeps its quotes because the value ends in c, not in a quote. A lone
// quote is no pair and stays.
TEST(IniDocument, ReadText_ReturnsRawValue) {
    const IniDocument doc = IniDocument::Parse(kMixed);
    // This text occurs nowhere in kMixed, so getting it back proves that the key was not found.
    // Empty and Spaces expect "" instead: a key with no value is found, and the fallback is not
    // used for it.
    const std::string fallback = "<default>";
    const std::vector<ReadCase> cases = {
        {"Options", "Difficulty", "6 ; level"},
        {"OPTIONS", "difficulty", "6 ; level"},
        {"Options", "Name", "Kung Fu Man"},
        {"Options", "Quoted", "\"a b\" ; c"},
        {"Options", "Single", "x"},
        {"Options", "Mixed", "\"a'"},
        {"Options", "Lone", "\""},
        {"Options", "Empty", ""},
        {"Options", "Spaces", ""},
        {"Options", "Tab", "v"},
        {"Options", "Commented", fallback},
        {"Options", ";Commented", fallback},
        {"Options", "Indented", fallback},
        {"Options", "NoEquals line", fallback},
        {"Options", "Dup", "first"},
        {"Options", "DUP", "first"},
        {"Options", "Path", "c:\\mugen\\data=x"},
        {"Options", "High", "\xE7\xE3o"},
        // Only the first section of a name is looked at.
        {"Options", "Second", fallback},
        {"Other", "Key", "other ; [not a header]"},
        {"Other", "k", fallback},
        {"Other", "Disabled", fallback},
        {"Other", "'Disabled", "1"},
        {"Indented", "k", "indented"},
        {"Missing", "Key", fallback},
        {"Options", "Missing", fallback},
    };
    for (const ReadCase& c : cases) {
        // Names the section and key in a failure, since the cases share one expectation line.
        SCOPED_TRACE("[" + c.section + "] " + c.key);
        EXPECT_EQ(doc.ReadText(c.section, c.key, fallback), c.expected);
    }
}

TEST(IniDocument, ReadText_AcceptsCrLfLfAndLastLineWithoutEnd) {
    // Each line end is judged by itself: the first two lines end in LF, the next two in CR LF, and
    // the last has none. The CR must not become part of the value, or crlf would read as "2\r".
    const IniDocument doc = IniDocument::Parse("[A]\nlf=1\n[B]\r\ncrlf=2\r\nlast=3");
    EXPECT_EQ(doc.ReadText("A", "lf", "-"), "1");
    EXPECT_EQ(doc.ReadText("B", "crlf", "-"), "2");
    EXPECT_EQ(doc.ReadText("B", "last", "-"), "3");
}

TEST(IniDocument, ReadText_ByteOrderMarkIsNotPartOfFirstLine) {
    // With the three mark bytes counted as text, the first line would not begin with "[", the
    // section would not be found, and both lookups would come back empty-handed.
    const IniDocument doc = IniDocument::Parse("\xEF\xBB\xBF[Info]\r\nname=kfm\r\n");
    EXPECT_EQ(doc.ReadText("Info", "name", "-"), "kfm");
    EXPECT_EQ(doc.ReadKeys("Info"), std::vector<std::string>{"name"});
}

// Pieces joined from files saved by other editors: a mark before a header in the middle of the
// file leaves it a header, for reading, for the section readers and for a write.
TEST(IniDocument, ByteOrderMarkBeforeAHeaderInsideTheFile_StillStartsTheSection) {
    // The mark stands directly before a header, between blanks before a header, and before a key.
    // In the last case the key must read as name, without the three bytes in front.
    const std::string text = Crlf(
        "[Characters]\nkfm\n\xEF\xBB\xBF[Options]\narcade.maxmatches=6\n"
        " \xEF\xBB\xBF [Info]\n\xEF\xBB\xBFname=x\n");
    IniDocument doc = IniDocument::Parse(text);
    EXPECT_EQ(doc.ReadText("Options", "arcade.maxmatches", "-"), "6");
    EXPECT_EQ(doc.ReadText("Info", "name", "-"), "x");
    EXPECT_EQ(
        IniDocument::ParseSection(text, "Options").ReadText("Options", "arcade.maxmatches", "-"),
        "6");
    EXPECT_EQ(IniDocument::ParseSections(text, {"Info"}).ReadText("Info", "name", "-"), "x");
    // If the write did not recognize the marked header, it would add a second [Options] at the end
    // of the file. Equal first and last positions mean there is just one, and the next check shows
    // that it is present and still carries its mark.
    doc.WriteText("Options", "arcade.maxmatches", "5");
    const std::string written = doc.Serialize();
    EXPECT_EQ(written.find("[Options]"), written.rfind("[Options]")) << written;
    EXPECT_NE(written.find("\xEF\xBB\xBF[Options]\r\narcade.maxmatches=5\r\n"), std::string::npos)
        << written;
    // A mark inside a line's text is no blank.
    EXPECT_FALSE(HeaderNameOf("x\xEF\xBB\xBF[Options]"));
    // Blanks and the mark before the bracket are skipped, and text behind the closing bracket is
    // ignored. The result is optional, so a line that is no header differs from a header with an
    // empty name.
    EXPECT_EQ(HeaderNameOf("\t\xEF\xBB\xBF[Options] ; c").value_or("-"), "Options");
}

// The same key is read with both fallbacks. Equal results mean the value decided; false and true
// mean the fallback was returned.
struct FlagCase {
    std::string key;
    bool withNo;   // fallback no
    bool withYes;  // fallback yes
};

// The whole value has to be a number, decimal with an optional minus or hexadecimal behind 0x, and
// anything but zero is true. "1 ; on" falls back because the comment is part of the raw value,
// while "1" in quotes counts because reading removes the quotes. 0xFFFFFFFF must be true although
// it does not fit a signed 32-bit integer, and a sign behind 0x is refused.
TEST(IniDocument, ReadFlag_ReadsWholeNumbersElseFallback) {
    const IniDocument doc =
        IniDocument::Parse(Crlf("[F]\n"
                                "one=1\n"
                                "zero=0\n"
                                "two=2\n"
                                "word=yes\n"
                                "empty=\n"
                                "negative=-1\n"
                                "spaced = 1 \n"
                                "commented=1 ; on\n"
                                "decimal=1.0\n"
                                "hex=0x10\n"
                                "hexzero=0x0\n"
                                "hexupper=0X1f\n"
                                "hexlong=0xFFFFFFFF\n"
                                "hexbare=0x\n"
                                "hexbad=0xZZ\n"
                                "hexsigned=0x-1\n"
                                "zeros=000\n"
                                "quoted=\"1\"\n"));
    const std::vector<FlagCase> cases = {
        {"one", true, true},      {"zero", false, false},     {"two", true, true},
        {"word", false, true},    {"empty", false, true},     {"missing", false, true},
        {"negative", true, true}, {"spaced", true, true},     {"commented", false, true},
        {"decimal", false, true}, {"hex", true, true},        {"hexzero", false, false},
        {"hexupper", true, true}, {"hexlong", true, true},    {"hexbare", false, true},
        {"hexbad", false, true},  {"hexsigned", false, true}, {"zeros", false, false},
        {"quoted", true, true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(doc.ReadFlag("F", c.key, false), c.withNo);
        EXPECT_EQ(doc.ReadFlag("F", c.key, true), c.withYes);
    }
    // A missing section behaves like a missing key: the fallback comes back in both directions.
    EXPECT_FALSE(doc.ReadFlag("NoSection", "one", false));
    EXPECT_TRUE(doc.ReadFlag("NoSection", "one", true));
}

// Keys keep the spelling of their own line, so Dup and dup are both listed, although a lookup of
// either gives the first. Comment lines and the line without "=" are left out. Second is missing
// from the list because it stands in the second section of that name, which is not read.
TEST(IniDocument, ReadKeys_ListsKeyLinesInOrderWithRepeats) {
    const IniDocument doc = IniDocument::Parse(kMixed);
    const std::vector<std::string> expected = {"Difficulty", "Name",  "Quoted", "Single", "Mixed",
                                               "Lone",       "Empty", "Spaces", "Tab",    "Dup",
                                               "dup",        "Path",  "High"};
    EXPECT_EQ(doc.ReadKeys("options"), expected);
    // Only ";" starts a comment line. A leading apostrophe belongs to the key, so 'Disabled is
    // listed with it.
    EXPECT_EQ(doc.ReadKeys("Other"), (std::vector<std::string>{"Key", "'Disabled"}));
    EXPECT_TRUE(doc.ReadKeys("Missing").empty());
}

// Merges a section into a list of "key=value" strings, matching names without regard to case. A
// match is replaced at its place and takes the file's spelling, an empty value removes the entry,
// and an unknown name is appended.
TEST(IniDocument, ReadEntries_ReplacesAddsAndRemovesByName) {
    const IniDocument doc =
        IniDocument::Parse(Crlf("[Screenpacks]\n"
                                "Kfm=data/kfm/system.def\n"
                                "gone=\n"
                                "none=\n"
                                "; hidden=1\n"
                                "added = \"new pack\"\n"
                                "dup=first\n"
                                "dup=second\n"));
    // KFM=old becomes Kfm=data/kfm/system.def in second place, GONE=x is removed by "gone=", and
    // keep=2=3 stays because the section does not name it. "none=" has nothing to remove and adds
    // nothing. Of the two dup lines one entry remains, with the first value.
    std::vector<std::string> list = {"first=1", "KFM=old", "GONE=x", "keep=2=3"};
    doc.ReadEntries("screenpacks", list);
    const std::vector<std::string> expected = {"first=1", "Kfm=data/kfm/system.def", "keep=2=3",
                                               "added=new pack", "dup=first"};
    EXPECT_EQ(list, expected);

    std::vector<std::string> untouched = {"a=1"};
    // A missing section is not an empty list: the entries already there stay.
    doc.ReadEntries("Missing", untouched);
    EXPECT_EQ(untouched, std::vector<std::string>{"a=1"});
}

// Files the tool must hand back byte for byte when nothing is changed.
TEST(IniDocument, Serialize_WithoutEdits_GivesBackEveryByte) {
    // The inputs hold what a rebuild from keys and values would lose: blanks around "=", mixed
    // line ends, a lone CR, a missing last line end, a mark with nothing behind it, and bytes that
    // are not valid UTF-8.
    const std::vector<std::string> files = {
        "",
        "\r\n",
        "\n\n",
        "no end",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF[A]\r\nk=1\r\n",
        "lone\rcr\r\n[A]\r\nk = v \t\r\n",
        "mixed\nends\r\n\n\r\nlast",
        "\r\n\r\n; c\n[S]  ; x\r\n\tkey\t=\t\"q\"\t\r\n\xE7\xFF\x01\r\n",
        kMixed,
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(IniDocument::Parse(file).Serialize(), file);
    }
}

// One write on a small file. The text after it is compared in full, which also fixes the place of
// a new line and its line end.
struct WriteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

TEST(IniDocument, WriteText_ChangesOnlyTheLinesItMust) {
    // The blank line between the two sections matters: a new key in [Options] has to land between
    // Life=100 and that blank line, not directly above [Video].
    const std::string cfg = Crlf(
        "; Engine settings\n"
        "\n"
        "[Options]\n"
        "Difficulty = 6 ; level\n"
        "Life=100\n"
        "\n"
        "[Video]\n"
        "Width=640\n");
    // A replaced line is rebuilt as key=value with the key's old spelling and its own line end,
    // which may be none. A new key goes behind the last key line of the first section of that
    // name, or behind the header if there is no key line, as with [Empty], where it lands above
    // the note. A last line without an end must get one first, or "k=1" and "j=2" would run
    // together.
    const std::vector<WriteCase> cases = {
        {"replaced key keeps its spelling and place", cfg, "options", "DIFFICULTY", "8",
         Crlf("; Engine settings\n\n[Options]\nDifficulty=8\nLife=100\n\n[Video]\nWidth=640\n")},
        {"new key goes after the last key line, before blank lines", cfg, "Options", "Speed", "5",
         Crlf("; Engine settings\n\n[Options]\nDifficulty = 6 ; level\nLife=100\nSpeed=5\n\n"
              "[Video]\nWidth=640\n")},
        {"new key in the last section", cfg, "VIDEO", "Height", "480",
         Crlf("; Engine settings\n\n[Options]\nDifficulty = 6 ; level\nLife=100\n\n"
              "[Video]\nWidth=640\nHeight=480\n")},
        {"new section goes at the end without a blank line", cfg, "Sound", "Volume", "7",
         Crlf("; Engine settings\n\n[Options]\nDifficulty = 6 ; level\nLife=100\n\n"
              "[Video]\nWidth=640\n[Sound]\nVolume=7\n")},
        {"LF file: replaced line keeps LF", "[A]\nk=1\nj=2\n", "A", "k", "x", "[A]\nk=x\nj=2\n"},
        {"LF file: new key takes LF", "[A]\nk=1\n\n[B]\n", "A", "j", "2", "[A]\nk=1\nj=2\n\n[B]\n"},
        {"LF file: new section takes LF", "[A]\nk=1\n", "B", "j", "2", "[A]\nk=1\n[B]\nj=2\n"},
        {"replaced last line keeps having no end", "[A]\r\nk=1", "A", "k", "2", "[A]\r\nk=2"},
        {"last line without end gets one before a new key", "[A]\r\nk=1", "A", "j", "2",
         "[A]\r\nk=1\r\nj=2\r\n"},
        {"last line without end gets one before a new section", "[A]\nk=1", "B", "j", "2",
         "[A]\nk=1\n[B]\nj=2\n"},
        {"empty file gets CR LF lines", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"section without key lines: right after the header",
         Crlf("[Empty]\n; note\n\n[Next]\nn=1\n"), "empty", "k", "v",
         Crlf("[Empty]\nk=v\n; note\n\n[Next]\nn=1\n")},
        {"a commented key is not the key", Crlf("[A]\n;Life=1\n"), "A", "Life", "2",
         Crlf("[A]\nLife=2\n;Life=1\n")},
        {"replaced line loses blanks around = and its comment",
         Crlf("[A]\n  Name \t=  \"old\" ; c\n"), "A", "name", "new", Crlf("[A]\nName=new\n")},
        {"first of two equal keys is replaced", Crlf("[A]\nk=1\nK=2\n"), "A", "k", "3",
         Crlf("[A]\nk=3\nK=2\n")},
        {"first of two equal sections is written", Crlf("[A]\na=1\n[B]\n[a]\nb=2\n"), "A", "b", "3",
         Crlf("[A]\na=1\nb=3\n[B]\n[a]\nb=2\n")},
        {"same key of another section is left", Crlf("[A]\nw=1\n[B]\nw=2\n"), "B", "w", "9",
         Crlf("[A]\nw=1\n[B]\nw=9\n")},
        {"header with trailing text", Crlf("[A] ; main\nk=1\n"), "A", "k", "2",
         Crlf("[A] ; main\nk=2\n")},
        {"byte-order mark kept on replace", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "2",
         "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        {"byte-order mark kept when adding", "\xEF\xBB\xBF[A]\r\n", "B", "k", "2",
         "\xEF\xBB\xBF[A]\r\n[B]\r\nk=2\r\n"},
        {"8-bit bytes and empty value written as given", Crlf("[A]\nn=x\n"), "A", "n", "\xE7\xE3",
         Crlf("[A]\nn=\xE7\xE3\n")},
        {"empty value", Crlf("[A]\nn=x\n"), "A", "n", "", Crlf("[A]\nn=\n")},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A write changes the document, so every case parses its own.
        IniDocument doc = IniDocument::Parse(c.before);
        doc.WriteText(c.section, c.key, c.value);
        EXPECT_EQ(doc.Serialize(), c.after);
    }
}

// A changed engine value: the line's comment (as the readers split it, from the first ";" of
// the raw value) goes behind it, and a line that held a quoted text keeps its quotes; a ";"
// inside those quotes belonged to the text.
TEST(IniDocument, WriteValue_KeepsTheCommentAndTheQuotesOfTheLine) {
    const std::vector<std::vector<std::string>> cases = {
        // line as in the file, value, line after the write
        {"Difficulty = 4   ; hard", "6", "Difficulty=6; hard"},
        {"name = \"My Pack\"", "Other", "name=\"Other\""},
        {"name = \"My Pack\"   ;pack name ", "Other", "name=\"Other\";pack name"},
        {"name=\"My Pack\"", "say \"hi\"", "name=say \"hi\""},
        {"name = 'My Pack' ;c", "Other", "name=Other;c"},
        {"name = \"a;b\"", "v", "name=\"v\""},
        {"Author = \"Jos\xE9 ;x\"", "Bob", "Author=\"Bob\""},
        {"name = \"a ;c", "v", "name=\"v\";c"},
        {"sff = fight.sff ;sprites", "", "sff=;sprites"},
        {"ko.snd =   ", "5,0", "ko.snd=5,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // The header above and z=1 below show that only the line in the middle changes and that
        // the LF ends stay.
        IniDocument doc = IniDocument::Parse("[A]\n" + c[0] + "\nz=1\n");
        const std::string key = TrimSpacesForTest(c[0].substr(0, c[0].find('=')));
        doc.WriteValue("a", key, c[1]);
        EXPECT_EQ(doc.Serialize(), "[A]\n" + c[2] + "\nz=1\n");
    }
    // With no old line there are no quotes or comment to carry over. The value is written as
    // given, and the comment of the z line stays where it is.
    IniDocument missing = IniDocument::Parse("[A]\nz=1 ;c\n");
    missing.WriteValue("A", "name", "\"x\"");
    EXPECT_EQ(missing.Serialize(), "[A]\nz=1 ;c\nname=\"x\"\n");
}

// Whether a document still holds the bytes it was parsed from: what lets a store skip a file
// that nothing changed.
TEST(IniDocument, IsAsParsed_OnlyUntilALineChanges) {
    const std::string text = "\xEF\xBB\xBF[A]\r\nk = 1\nj=2";
    IniDocument doc = IniDocument::Parse(text);
    EXPECT_TRUE(doc.IsAsParsed(doc.Serialize()));
    // The value is the same, but a replaced line loses the blanks around "=": "k = 1" becomes
    // "k=1". The bytes differ, so the answer must be false.
    doc.WriteText("A", "k", "1");
    EXPECT_FALSE(doc.IsAsParsed(doc.Serialize()));
    EXPECT_TRUE(IniDocument().IsAsParsed(IniDocument().Serialize()));
    // A document read for one section answers false even for the full text it was taken from.
    EXPECT_FALSE(IniDocument::ParseSection(text, "A").IsAsParsed(text));
}

// Several writes in one pass see each other: a key added by the first write is the key the
// second one replaces.
TEST(IniDocument, WriteText_SecondWriteReplacesAddedKey) {
    IniDocument doc = IniDocument::Parse("");
    doc.WriteText("S", "k", "1");
    // Section and key are found in another case, and the line keeps the first spelling, so the
    // result holds k=2 and not K=2.
    doc.WriteText("s", "K", "2");
    doc.WriteText("S", "j", "3");
    EXPECT_EQ(doc.Serialize(), "[S]\r\nk=2\r\nj=3\r\n");
    EXPECT_EQ(doc.ReadText("S", "k", "-"), "2");
}

// A section runs from its header to the next header or the end of the text, so its blank lines and
// comments go with it. Lines above the first header belong to no section and stay.
TEST(IniDocument, DropSection_RemovesEverySectionOfThatName) {
    IniDocument doc =
        IniDocument::Parse(Crlf("; top\n[A]\na=1\n\n[B]\nb=1\n; b note\n[a]\nx=2\n[C]\nc=1"));
    // Both [A] and [a] go with one call. The blank line behind a=1 goes too, while "; b note"
    // stays because it follows the header of [B].
    EXPECT_TRUE(doc.DropSection("A"));
    EXPECT_EQ(doc.Serialize(), Crlf("; top\n[B]\nb=1\n; b note\n[C]\nc=1"));
    EXPECT_TRUE(doc.ReadKeys("a").empty());
    EXPECT_EQ(doc.ReadText("A", "a", "-"), "-");

    // The dropped section held the last line, which had no end. The line before it keeps its own
    // CR LF, so the text now ends with one.
    EXPECT_TRUE(doc.DropSection("c"));
    EXPECT_EQ(doc.Serialize(), Crlf("; top\n[B]\nb=1\n; b note\n"));

    // The result tells whether a section was removed; false leaves the text as it was.
    EXPECT_FALSE(doc.DropSection("Missing"));
    EXPECT_EQ(doc.Serialize(), Crlf("; top\n[B]\nb=1\n; b note\n"));
}

// Every CR and every LF in the value becomes one space, so CR LF gives two. Written as it is, the
// value would put a real [B] header into the file, and the keys below would move into that
// section.
TEST(IniDocument, WriteText_LineBreakInValue_StaysOneLine) {
    IniDocument doc = IniDocument::Parse(Crlf("[A]\nk=1\n"));
    doc.WriteText("A", "k", "x\r\n[B]\nevil=1");
    doc.WriteText("A", "new", "y\nz");
    EXPECT_EQ(doc.Serialize(), Crlf("[A]\nk=x  [B] evil=1\nnew=y z\n"));
    EXPECT_TRUE(doc.ReadKeys("B").empty());
}

TEST(IniDocument, CrOnlyLineEnds_AreLinesAndStayOnWrite) {
    IniDocument doc = IniDocument::Parse("[A]\rk=1\r; note\r");
    EXPECT_EQ(doc.ReadText("A", "k", "missing"), "1");
    doc.WriteText("A", "k", "2");
    // The new key goes behind the k line, above the note, and takes the lone CR the other lines
    // end with.
    doc.WriteText("A", "n", "3");
    EXPECT_EQ(doc.Serialize(), "[A]\rk=2\rn=3\r; note\r");
}

// A lone CR ends a line also in a file with LF ends, so an edit that removes or adds the file's
// last LF cannot change how the other lines read.
TEST(IniDocument, LoneCrAmongLfEnds_IsALineEndWhateverTheEditsDo) {
    // Dropping [A] and [B] takes away every LF in this text, and what is left has only lone CRs.
    // The lines of [C] must still be separate, and the new [D] takes CR ends.
    const std::string text = "[A]\rk=1\n[B]\nb=2\r[C]\rc=3\r";
    IniDocument doc = IniDocument::Parse(text);
    EXPECT_EQ(doc.ReadText("C", "c", "-"), "3");
    doc.DropSection("A");
    doc.DropSection("B");
    const std::string dropped = doc.Serialize();
    EXPECT_EQ(dropped, "[C]\rc=3\r");
    doc.WriteText("D", "d", "4");
    doc.WriteText("C", "c", "5");
    const std::string bytes = doc.Serialize();
    EXPECT_EQ(bytes, "[C]\rc=5\r[D]\rd=4\r");
    EXPECT_EQ(IniDocument::Parse(bytes).Serialize(), bytes);
    EXPECT_EQ(IniDocument::Parse(bytes).ReadText("D", "d", "-"), "4");

    // The new section takes the LF of the first line, while k=1 keeps its CR. The CR is followed
    // by "[", so the two ends cannot merge into one CR LF.
    IniDocument last = IniDocument::Parse("[A]\nk=1\r");
    last.WriteText("B", "x", "1");
    EXPECT_EQ(last.Serialize(), "[A]\nk=1\r[B]\nx=1\n");
    EXPECT_EQ(IniDocument::Parse(last.Serialize()).ReadText("A", "k", "-"), "1");

    // New lines end as the first line does, a lone CR, except before an empty line's LF.
    IniDocument blank = IniDocument::Parse("; x\r[A]\nk=1\n\n[B]\n");
    blank.WriteText("A", "n", "2");
    EXPECT_EQ(blank.Serialize(), "; x\r[A]\nk=1\nn=2\r\n\n[B]\n");
    EXPECT_EQ(IniDocument::Parse(blank.Serialize()).Serialize(), blank.Serialize());
}

// Edits move the lines below them; after each one the document must find every section and
// key exactly where a fresh reading of its bytes finds them.
TEST(IniDocument, EditedDocument_ReadsAsItsWrittenBytes) {
    IniDocument doc =
        IniDocument::Parse(Crlf("[A]\na=1\n[B]\nb=1\n[a]\nx=9\n[C]\nc=1\n[B]\nb=2\n[D]\nd=1"));
    struct Edit {
        const char* section;
        const char* key;  // nullptr: drop the section
        const char* value;
    };
    // The order matters. A and B exist twice at the start, so the drops remove two separate blocks
    // each. The writes of back and again come after those drops and must create their sections
    // anew, and the second write to e must find the section an earlier write added.
    const std::vector<Edit> edits = {
        {"A", "n1", "1"},   {"a", "n2", "2"},   {"B", "n3", "3"},    {"D", "n4", "4"},
        {"E", "e", "5"},    {"A", nullptr, ""}, {"c", "n5", "6"},    {"A", "back", "7"},
        {"B", nullptr, ""}, {"e", "e", "8"},    {"b", "again", "9"},
    };
    // Keys that get dropped, such as n1, are probed too: both documents must then give "-".
    const std::vector<std::pair<std::string, std::string>> probes = {
        {"A", "a"}, {"A", "n1"}, {"A", "n2"},    {"A", "x"}, {"A", "back"},
        {"B", "b"}, {"B", "n3"}, {"B", "again"}, {"C", "c"}, {"C", "n5"},
        {"D", "d"}, {"D", "n4"}, {"E", "e"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.section) + "/" + (e.key ? e.key : "(dropped)"));
        if (e.key != nullptr)
            doc.WriteText(e.section, e.key, e.value);
        else
            doc.DropSection(e.section);
        const IniDocument fresh = IniDocument::Parse(doc.Serialize());
        for (const auto& [section, key] : probes) {
            EXPECT_EQ(doc.ReadText(section, key, "-"), fresh.ReadText(section, key, "-"))
                << section << "/" << key;
            EXPECT_EQ(doc.ReadKeys(section), fresh.ReadKeys(section)) << section;
        }
    }
    // Agreement with the fresh parse would also hold if a write had been lost, so the last values
    // are checked by themselves.
    EXPECT_EQ(doc.ReadText("A", "back", "-"), "7");
    EXPECT_EQ(doc.ReadText("B", "again", "-"), "9");
    EXPECT_EQ(doc.ReadText("E", "e", "-"), "8");
}

// A section read alone, or with some others, reads as in the whole document, whatever
// surrounds it.
TEST(IniDocument, ParseSection_ReadsTheSectionAsTheWholeDocument) {
    // The texts hold header-like text inside a comment and a value, a header with blanks inside
    // its brackets, one without a closing bracket, sections that repeat in another case, and lone
    // CR ends. Taking any of these differently would start or end the section at the wrong line.
    const std::vector<std::string> texts = {
        Crlf("[Files]\nx=1\n[Info]\nname=\"A\"\n; c\ndisplayname = B ; d\n[Data]\nname=no\n"),
        Crlf("\xEF\xBB\xBF[Info]\nname=first\n[info]\nname=second\n"),
        Crlf("; [Info]\nk=[Info]\n  \t[ Info ]\nname=spaced\n [INFO] ; main\nname=here\n"),
        "[A]\rname=cr\r[Info]\rname=cr only\rk=2",
        "[A]\n[Info]\rname=one line\n[B]\nname=no",
        Crlf("[Info\nname=open header\n[Other]\nname=no"),
        "[Info]\r\nname=last line without end",
        Crlf("[Data]\nname=no section here\n"),
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const IniDocument whole = IniDocument::Parse(text);
        // A and Other are missing from some texts, where the partial parsers must find nothing,
        // just as the full one does.
        for (const char* section : {"Info", "info", " Info ", "Info ", "INFO", "A", "Other"}) {
            const IniDocument part = IniDocument::ParseSection(text, section);
            // Several sections at once, one of them asked for twice in another case.
            const IniDocument some =
                IniDocument::ParseSections(text, {"Other", section, "a", "INFO"});
            EXPECT_EQ(part.ReadKeys(section), whole.ReadKeys(section)) << section;
            EXPECT_EQ(some.ReadKeys(section), whole.ReadKeys(section)) << section;
            for (const char* key : {"name", "displayname", "k", "x"}) {
                EXPECT_EQ(part.ReadText(section, key, "-"), whole.ReadText(section, key, "-"))
                    << section << "/" << key;
                EXPECT_EQ(some.ReadText(section, key, "-"), whole.ReadText(section, key, "-"))
                    << section << "/" << key;
            }
        }
    }
    // The comparisons above would also pass if every parser found nothing, so one value is checked
    // outright. It is raw, with the comment still in it.
    EXPECT_EQ(IniDocument::ParseSection(texts[0], "Info").ReadText("Info", "displayname", "-"),
              "B ; d");
}

}  // namespace
}  // namespace kdr
