/*
 * Checks the text rules for roster rows that name a character in a zip: splitting a row into
 * archive and .def, finding that .def and the files it names in a list of entries, and writing a
 * row back in its shortest form. It works on strings and name lists alone and opens no archive.
 * The parts must agree: a row from ZipRowDef has to lead back to the same .def through ParseZipRow
 * and FindZipDef.
 */
#include "archive/zip_row.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

TEST(ZipRow, RowFormsNameTheArchiveAndTheDefInside) {
    // Without a colon the .def takes the archive's name in its own case: SUAVE.ZIP gives
    // SUAVE.def. Blanks around both parts are dropped, a folder stays in the archive path only,
    // and ".zip" alone has no name to give.
    const struct {
        const char* def;
        const char* archive;  // nullptr: no zip row
        const char* defName;
    } cases[] = {
        {"suave.zip", "chars/suave.zip", "suave.def"},
        {"SUAVE.ZIP", "chars/SUAVE.ZIP", "SUAVE.def"},
        {"suave.zip:newsuave.def", "chars/suave.zip", "newsuave.def"},
        {"  suave.Zip :  newsuave.def  ", "chars/suave.Zip", "newsuave.def"},
        {"pack/suave.zip", "chars/pack/suave.zip", "suave.def"},
        {"pack\\suave.zip:x.def", "chars/pack\\suave.zip", "x.def"},
        {"kfm", nullptr, nullptr},
        {"kfm/kfm.def", nullptr, nullptr},
        {"kfm.zip.def", nullptr, nullptr},
        {".zip", nullptr, nullptr},
        {"randomselect", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<ZipRow> row = ParseZipRow(c.def);
        if (c.archive == nullptr) {
            EXPECT_FALSE(row) << c.def;
            continue;
        }
        ASSERT_TRUE(row) << c.def;
        EXPECT_EQ(row->archive, c.archive) << c.def;
        EXPECT_EQ(row->defName, c.defName) << c.def;
    }
}

TEST(ZipRow, TheDefIsFoundAtTheTopOrInOneFolder) {
    // Names match without regard to case or kind of slash, but the result keeps the archive's own
    // spelling. A "." part does not count as a folder, so "./kfm/./kfm.def" is one folder down;
    // ".." is not accepted as one. An empty result means not found.
    const struct {
        std::vector<std::string> names;
        const char* defName;
        const char* found;
    } cases[] = {
        {{"readme.txt", "kfm/kfm.def", "kfm.def"}, "kfm.def", "kfm.def"},  // the top first
        {{"Kfm\\KFM.DEF"}, "kfm.def", "Kfm\\KFM.DEF"},
        {{"x/kfm.def", "y/kfm.def"}, "kfm.def", "x/kfm.def"},
        {{"a/b/kfm.def"}, "kfm.def", ""},  // two folders down
        {{"../kfm.def"}, "kfm.def", ""},
        {{"./kfm/./kfm.def"}, "kfm.def", "./kfm/./kfm.def"},
        {{"a/x.def", "b/x.def"}, "b/x.def", "b/x.def"},  // a ":" part with its folder
        {{"kfm/other.def"}, "kfm.def", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindZipDef(c.names, c.defName), c.found) << c.defName;
}

TEST(ZipRow, FilesAreFoundBesideTheDefWithoutRegardToCase) {
    const std::vector<std::string> names = {"kfm/kfm.def", "kfm/Sprites/KFM.sff", "common/fx.air",
                                            "kfm.snd"};
    EXPECT_EQ(FindZipFile(names, "kfm/kfm.def", "sprites\\kfm.SFF"), "kfm/Sprites/KFM.sff");
    // Resolved from the folder of the .def: kfm/ and one step up is the root, then common/fx.air.
    EXPECT_EQ(FindZipFile(names, "kfm/kfm.def", "../common/fx.air"), "common/fx.air");
    EXPECT_EQ(FindZipFile(names, "kfm/kfm.def", "kfm.snd"), "");  // not beside the .def
    // The second step up would leave the archive, so nothing is found although kfm.snd lies at the
    // top.
    EXPECT_EQ(FindZipFile(names, "kfm/kfm.def", "../../kfm.snd"), "");
    EXPECT_EQ(FindZipFile(names, "kfm/kfm.def", "  "), "");
}

TEST(ZipRow, RowDefAndKeyNameTheSameCharacterTheEngineFinds) {
    const std::vector<std::string> names = {"kfm/kfm.def", "kfm/kfm2.def", "a/x.def", "b/x.def"};
    // The .def a bare kfm.zip leads to needs no colon part; kfm2.def does.
    EXPECT_EQ(ZipRowDef("kfm.zip", names, "kfm/kfm.def"), "kfm.zip");
    EXPECT_EQ(ZipRowDef("kfm.zip", names, "kfm/kfm2.def"), "kfm.zip:kfm2.def");
    // The second x.def is shadowed by the first: it is named with its folder.
    EXPECT_EQ(ZipRowDef("pack.zip", names, "a/x.def"), "pack.zip:x.def");
    EXPECT_EQ(ZipRowDef("pack.zip", names, "b/x.def"), "pack.zip:b/x.def");

    // The key ignores case and fills in the implied .def, so both forms compare equal. A row that
    // is no zip row has an empty key.
    EXPECT_EQ(ZipRowKey("KFM.ZIP"), ZipRowKey("kfm.zip:kfm.def"));
    EXPECT_NE(ZipRowKey("kfm.zip"), ZipRowKey("kfm.zip:kfm2.def"));
    EXPECT_EQ(ZipRowKey("kfm"), "");
    EXPECT_EQ(ZipShown(*ParseZipRow("kfm.zip"), "kfm/kfm.def"), "chars/kfm.zip:kfm/kfm.def");
    // c.def lies two folders down, where FindZipDef would not find it, so it is no candidate.
    EXPECT_EQ(ZipDefCandidates({"a.def", "f/b.def", "f/g/c.def", "readme.txt"}),
              (std::vector<std::string>{"a.def", "f/b.def"}));
}

}  // namespace
}  // namespace kdr
