/*
 * Pins down how names written in rosters and definition files turn into paths, and how those paths
 * are looked up on disk. The first tests work on text alone: from entry to path, and from path to
 * comparison key. The lookup test builds a small installation in a temporary folder and compares
 * each finder's verdict: exact, differing in case only, or missing. The last tests cover reading a
 * file name out of a definition and the short form in which paths are shown.
 */
#include "engine/engine_files.h"

#include <gtest/gtest.h>

#include "deffile/ini_document.h"
#include "platform/fs.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// An entry ending in .def, in whatever case, is a path below chars/; any other is a folder whose
// last part is repeated as the file name, so pack\kfm gives chars/pack\kfm/kfm.def. Outer blanks
// and a closing slash are dropped, while inner separators stay as written. Markers and blank
// entries name no file and give an empty path.
TEST(EngineFiles, CharDefPath_FollowsTheEngineRules) {
    struct Case {
        const char* def;
        const char* path;
    };
    const Case cases[] = {
        {"kfm", "chars/kfm/kfm.def"},
        {" kfm ", "chars/kfm/kfm.def"},
        {"kfm/", "chars/kfm/kfm.def"},
        {"kfm\\kfm2.def", "chars/kfm\\kfm2.def"},
        {"kfm/kfm2.DEF", "chars/kfm/kfm2.DEF"},
        {"pack\\kfm", "chars/pack\\kfm/kfm.def"},
        {"randomselect", ""},
        {"RandomSelect", ""},
        {"blank", ""},
        {"empty", ""},
        {".", ""},
        {"  ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharDefPath(c.def), c.path) << c.def;
}

// A bare name and its spelled-out path must share one key, or the same character would count as
// two. Doubled separators and a leading ./ make no difference either.
TEST(EngineFiles, SameFileKey_TakesSeparatorsAndCaseAlike) {
    const std::string key = CharDefKey("kaito");
    for (const char* def :
         {"kaito", "kaito\\kaito.def", "Kaito/KAITO.def", "kaito//kaito.def", "./kaito/kaito.def"})
        EXPECT_EQ(CharDefKey(def), key) << def;
    EXPECT_NE(CharDefKey("kaito/other.def"), key);
    EXPECT_NE(CharDefKey("kaito2"), key);
    EXPECT_EQ(SameFileKey("stages\\Kfm.def"), SameFileKey("stages/kfm.def"));
    // The leading slash survives while the doubled one shrinks to one, so an absolute path stays
    // absolute.
    EXPECT_EQ(SameFileKey("/x//Y"), "/x/y");
}

// Every way a roster or a definition file names a file, against one small installation.
TEST(EngineFiles, Find_ResolvesAsTheEngineAndTellsCaseDifferences) {
    test::TempFolder engine;
    engine.Write("chars/kfm/kfm.def", "");
    engine.Write("chars/kfm/kfm.cmd", "");
    engine.Write("chars/kfm/sub/kfm.air", "");
    engine.Write("chars/Ryu/Ryu.def", "");
    engine.Write("stages/kfm.def", "");
    engine.Write("data/pack/system.def", "");
    engine.Write("data/pack/title.sff", "");
    engine.Write("data/common.fnt", "");
    engine.Write("font/menu.fnt", "");
    const std::string m = engine.Path();

    struct Case {
        const char* name;
        FoundFile found;
        Found expected;
    };
    // The Windows file system ignores case itself: the engine opens those names as written.
    const Found otherCase = fs::kNamesHaveCase ? Found::OtherCase : Found::Exact;
    // The finders run while this array is being filled, so the installation above has to be on
    // disk before it.
    const Case cases[] = {
        {"bare name", FindCharDef(m, "kfm"), Found::Exact},
        {"folder and file with \\", FindCharDef(m, "kfm\\kfm.def"), Found::Exact},
        {"bare name in other case", FindCharDef(m, "ryu"), otherCase},
        {"path in its own case", FindCharDef(m, "Ryu/Ryu.def"), Found::Exact},
        {"missing character", FindCharDef(m, "ken"), Found::Missing},
        {"marker", FindCharDef(m, "randomselect"), Found::Missing},
        {"[Files] beside the .def", FindCharFile(m + "chars/kfm/kfm.def", "kfm.cmd"), Found::Exact},
        {"[Files] in a subfolder", FindCharFile(m + "chars/kfm/kfm.def", "sub\\kfm.air"),
         Found::Exact},
        {"[Files] other case", FindCharFile(m + "chars/kfm/kfm.def", "KFM.cmd"), otherCase},
        {"[Files] missing", FindCharFile(m + "chars/kfm/kfm.def", "kfm.sff"), Found::Missing},
        {"stage", FindEngineFile(m, "stages\\kfm.def"), Found::Exact},
        {"stage other case", FindEngineFile(m, "Stages/KFM.def"), otherCase},
        {"stage missing", FindEngineFile(m, "stages/none.def"), Found::Missing},
        {"a folder is no file", FindEngineFile(m, "stages"), Found::Missing},
        {"motif: its folder", FindMotifFile(m, m + "data/pack/", "title.sff"), Found::Exact},
        {"motif: then data", FindMotifFile(m, m + "data/pack/", "common.fnt"), Found::Exact},
        {"motif: then the engine", FindMotifFile(m, m + "data/pack/", "font\\menu.fnt"),
         Found::Exact},
        {"motif: missing", FindMotifFile(m, m + "data/pack/", "none.snd"), Found::Missing},
        {"folder", FindFolder(m + "chars\\kfm\\"), Found::Exact},
        {"folder other case", FindFolder(m + "CHARS/KFM/"), otherCase},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found.found, c.expected) << c.name << ": " << c.found.path;

    EXPECT_EQ(FindMotifFile(m, m + "data/pack/", "common.fnt").path, m + "data/common.fnt");
    // A file found in none of the places is reported under the motif's folder, the first one
    // tried.
    EXPECT_EQ(FindMotifFile(m, m + "data/pack/", "none.snd").path, m + "data/pack/none.snd");
}

TEST(EngineFiles, CharFileValue_ReadsTheValueOfFiles) {
    const IniDocument def = IniDocument::Parse(
        "[Files]\r\ncmd = \"kfm.cmd\" ; commands\r\nsprite=kfm.sff\r\n[Other]\r\ncns=x\r\n");
    EXPECT_EQ(CharFileValue(def, "cmd"), "kfm.cmd");
    EXPECT_EQ(CharFileValue(def, "SPRITE"), "kfm.sff");
    // cns stands only under [Other], so a search that ignored sections would return x here.
    EXPECT_EQ(CharFileValue(def, "cns"), "");
}

TEST(EngineFiles, ShownPath_IsRelativeWithOneSeparator) {
    EXPECT_EQ(ShownPath("/e/mugen/", "/e/mugen/chars/kfm\\kfm.def"), "chars/kfm/kfm.def");
    EXPECT_EQ(ShownPath("/e/mugen/", "/E/Mugen\\data/x"), "data/x");
    // A path outside the base stays whole, but its separators are still turned.
    EXPECT_EQ(ShownPath("/e/mugen/", "/elsewhere\\x"), "/elsewhere/x");
    // The folder keeps its last separator as written, so a file name can be appended directly.
    EXPECT_EQ(FolderOf("chars/kfm\\kfm.def"), "chars/kfm\\");
    EXPECT_EQ(FolderOf("kfm.def"), "");
}

}  // namespace
}  // namespace kdr
