/*
 * Tests adding characters and stages from downloaded archives to an engine folder. A test writes
 * an archive, reads it into a plan with ReadArchivePlan and mostly hands that plan to
 * AddFromArchive, which reads the archive file again, so a test can change the file or the plan
 * between the two steps. A refusal is carried as text in the plan, and adding a refused plan ends
 * in an error with the same text. Where nothing may change, the listing of the engine folder is
 * compared before and after.
 */
#include "archive/unpack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "archive/archive_contents.h"
#include "support/archive_writer.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::ArchiveItem;
using test::CharacterItems;
using test::Entries;
using test::WriteArchive;

// An engine folder with chars/ and stages/, and a folder of downloads beside it.
class UnpackTest : public ::testing::Test {
protected:
    // The kept character and stage stand for what is there already; later listings expect them
    // beside whatever was added. The .keep file makes the downloads folder exist before an archive
    // is written into it.
    void SetUp() override {
        t.Write("engine/chars/kept/kept.def", "[Info]\nname = kept\n");
        t.Write("engine/stages/kept.def", "[Info]\nname = kept\n");
        t.Write("downloads/.keep", "");
    }
    std::string Engine() const { return t.Path("engine/"); }
    // The name matters beyond the path: mix.zip unpacks a top-level .def into chars/mix, and
    // suave.zip keeps its name when it stays zipped.
    std::string Download(const std::string& name, const std::vector<ArchiveItem>& items,
                         const std::string& format = "zip") const {
        const std::string path = t.Path("downloads/" + name);
        WriteArchive(path, items, format);
        return path;
    }
    // Everything below the engine folder, to see that a refused add changes nothing.
    std::vector<std::string> Tree() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(t.Path("engine")))
            out.push_back(e.path().lexically_relative(t.Path("engine")).generic_string());
        // Directory iteration has no defined order, so the list is sorted before two of them are
        // compared. It holds paths only: a file whose bytes changed under the same name would not
        // show.
        std::sort(out.begin(), out.end());
        return out;
    }
    test::TempFolder t;
};

TEST_F(UnpackTest, EntriesThatWouldLandOutsideAndLinksRefuseTheArchiveAndChangeNothing) {
    // Each case adds one bad entry to this valid character, so a refusal can only come from that
    // entry.
    const std::vector<ArchiveItem> good = CharacterItems("kfm", "kfm", "SFF");
    // The refusal is a fragment searched for in the plan's text. Backslashes count as separators:
    // in "kfm/..\..\evil.txt" the first step up leaves kfm and the second leaves the root of the
    // archive. The link has an ordinary place inside kfm, so its kind alone gets it refused.
    const struct {
        const char* what;
        ArchiveItem bad;
        const char* refusal;
    } cases[] = {
        {"dotdot", {"../../evil.txt", "x"}, "would land outside its folder"},
        {"dotdot inside", {"kfm/..\\..\\evil.txt", "x"}, "would land outside its folder"},
        {"absolute", {"/tmp/evil.txt", "x"}, "would land outside its folder"},
        {"backslash absolute", {"\\evil.txt", "x"}, "would land outside its folder"},
        {"drive letter", {"C:/evil.txt", "x"}, "would land outside its folder"},
        {"link", {"kfm/link.sff", "", ArchiveItem::Kind::Symlink, "/etc/passwd"}, "a link"},
    };
    // Taken once before the loop: the archives are written to downloads, outside the listed
    // folder, so one list serves all the cases.
    const std::vector<std::string> before = Tree();
    for (const auto& c : cases) {
        std::vector<ArchiveItem> items = good;
        items.push_back(c.bad);
        const ArchivePlan plan = ReadArchivePlan(Download(std::string("bad.zip"), items));
        EXPECT_NE(plan.refused.find(c.refusal), std::string::npos)
            << c.what << ": " << plan.refused;
        // The last argument allows replacing what exists, and even then a refused plan must fail
        // with its own text.
        EXPECT_EQ(test::ErrorOf([&] { AddFromArchive(Engine(), plan, AddWay::Unpack, true); }),
                  plan.refused)
            << c.what;
        EXPECT_EQ(Tree(), before) << c.what;
    }
    // Two steps up from engine/chars would put "../../evil.txt" here, beside the engine folder,
    // where Tree does not look.
    EXPECT_FALSE(t.Exists("evil.txt"));
    EXPECT_FALSE(t.Exists("downloads/evil.txt"));
}

TEST_F(UnpackTest, DamagedArchivesAndArchivesWithoutACharacterAreRefused) {
    const std::string whole = Download("whole.zip", CharacterItems("kfm", "kfm", "SFF"));
    std::string bytes = t.Read("downloads/whole.zip");
    // A zip keeps its central directory at the end, so the first half has lost it.
    t.Write("downloads/cut.zip", bytes.substr(0, bytes.size() / 2), false);
    // Begins with the signature of a local file header, but no proper header follows.
    t.Write("downloads/noise.zip", "PK\x03\x04 not really", false);
    // other.def has an [Info] name, and that alone does not make it a character or a stage.
    Download("readme.zip", {{"readme.txt", "hello"}, {"other.def", "[Info]\nname = x\n"}});
    for (const char* name : {"cut.zip", "noise.zip"}) {
        const ArchivePlan plan = ReadArchivePlan(t.Path(std::string("downloads/") + name));
        // rfind with position 0 can only match at the start, so this tests for a prefix; the words
        // after it are left open.
        EXPECT_EQ(plan.refused.rfind("the archive cannot be read: ", 0), 0u)
            << name << ": " << plan.refused;
    }
    EXPECT_EQ(ReadArchivePlan(t.Path("downloads/readme.zip")).refused,
              "the archive holds no character or stage");
    // The uncut archive is accepted, which shows that the cut alone spoiled its copy.
    EXPECT_TRUE(ReadArchivePlan(whole).refused.empty());
}

TEST_F(UnpackTest, CharactersUnpackIntoTheirFoldersAndTheOnesPickedAreOnePerFolder) {
    // The folders cover the cases of picking: Pack/kfm holds two .defs, one with the folder's
    // name; zed holds one; duo holds two with other names; flat.def lies at the top.
    std::vector<ArchiveItem> items = CharacterItems("Pack/kfm", "kfm", "KFM-SFF");
    for (auto& more : {CharacterItems("Pack/kfm", "kfm2", "K2"), CharacterItems("zed", "zed", "Z"),
                       CharacterItems("duo", "one", "1"), CharacterItems("duo", "two", "2"),
                       CharacterItems("", "flat", "F")})
        items.insert(items.end(), more.begin(), more.end());
    // A folder entry with no file in it, to see that an empty folder is made as well.
    items.push_back({"Pack/kfm/Sounds/", "", ArchiveItem::Kind::Folder});
    const ArchivePlan plan = ReadArchivePlan(Download("mix.zip", items));
    ASSERT_EQ(plan.refused, "");
    std::vector<std::string> picked, all;
    // The plan lists the .defs in the order they were written to the archive, picked or not; only
    // the picked ones become rows below.
    for (const ArchiveDef& def : plan.defs) {
        all.push_back(def.entry + " -> " + def.target);
        if (def.picked)
            picked.push_back(def.entry);
    }
    // The top-level .def goes into a folder of the archive's name.
    EXPECT_EQ(all, (std::vector<std::string>{"Pack/kfm/kfm.def -> kfm", "Pack/kfm/kfm2.def -> kfm",
                                             "zed/zed.def -> zed", "duo/one.def -> duo",
                                             "duo/two.def -> duo", "flat.def -> mix"}));
    // Of two .defs in one folder, the one of the folder's name; of two others, none.
    EXPECT_EQ(picked, (std::vector<std::string>{"Pack/kfm/kfm.def", "zed/zed.def", "flat.def"}));

    // Replacing is not allowed here and not needed, as none of the target folders exists yet.
    const AddedRows rows = AddFromArchive(Engine(), plan, AddWay::Unpack, false);
    ASSERT_EQ(rows.chars.size(), 3u);
    // kfm/kfm.def is named by its folder alone; flat.def does not bear the name of its folder mix,
    // so its row needs the whole path.
    EXPECT_EQ(rows.chars[0].def, "kfm");
    EXPECT_EQ(rows.chars[0].name, "kfm Shown");
    EXPECT_EQ(rows.chars[2].def, "mix/flat.def");
    // The outer folder Pack is dropped: Pack/kfm/sprites/kfm.sff lands in chars/kfm/sprites.
    EXPECT_EQ(t.Read("engine/chars/kfm/sprites/kfm.sff"), "KFM-SFF");
    EXPECT_TRUE(t.Exists("engine/chars/kfm/kfm2.def"));  // the folder comes whole
    EXPECT_TRUE(std::filesystem::is_directory(t.Path("engine/chars/kfm/Sounds")));
    EXPECT_EQ(t.Read("engine/chars/zed/zed.cns"), "[Data]\r\nlife = 1000\r\n");
    EXPECT_TRUE(t.Exists("engine/chars/mix/flat.def"));
    // Nothing else: no work folder left, the duo folder not unpacked.
    EXPECT_EQ(Entries(t.Path("engine/chars")),
              (std::vector<std::string>{"kept", "kfm", "mix", "zed"}));
}

TEST_F(UnpackTest, WhatIsThereAlreadyIsReplacedOnlyWhenAskedAndCancelLeavesNothing) {
    // old.txt marks the earlier folder: it must outlive the refusal and the cancel, and go with
    // the replacement.
    t.Write("engine/chars/kfm/old.txt", "old");
    const ArchivePlan plan =
        ReadArchivePlan(Download("kfm.zip", CharacterItems("kfm", "kfm", "N")));
    EXPECT_EQ(ExistingTargets(Engine(), plan, AddWay::Unpack),
              (std::vector<std::string>{"chars/kfm"}));
    EXPECT_EQ(test::ErrorOf([&] { AddFromArchive(Engine(), plan, AddWay::Unpack, false); }),
              "chars/kfm exists already");
    EXPECT_EQ(t.Read("engine/chars/kfm/old.txt"), "old");

    const std::vector<std::string> before = Tree();
    // A progress callback that answers false cancels the work. Replacing is allowed in this call,
    // so it also shows that the old folder is not lost when the work stops early. Cancelling is
    // reported in the result, not as an error.
    const AddedRows cancelled = AddFromArchive(Engine(), plan, AddWay::Unpack, true,
                                               [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.chars.empty());
    EXPECT_EQ(Tree(), before);

    AddFromArchive(Engine(), plan, AddWay::Unpack, true);
    // The new folder takes the place of the old one instead of being merged into it.
    EXPECT_FALSE(t.Exists("engine/chars/kfm/old.txt"));
    EXPECT_EQ(t.Read("engine/chars/kfm/sprites/kfm.sff"), "N");
    EXPECT_EQ(Entries(t.Path("engine/chars")), (std::vector<std::string>{"kept", "kfm"}));
}

TEST_F(UnpackTest, AFailureHalfwayLeavesNoHalfUnpackedFolder) {
    // A tar is read entry by entry: cut after its first files, the reading fails midway.
    std::vector<ArchiveItem> items = CharacterItems("kfm", "kfm", std::string(64 * 1024, 's'));
    // The data comes to a little over 320 KiB, so half the file ends near 160 KiB: past the whole
    // 64 KiB sprite and inside this entry.
    items.push_back({"kfm/big.snd", std::string(256 * 1024, 'b')});
    const std::string file = Download("kfm.tar", items, "ustar");
    // Read while the tar is still whole, so the plan is accepted and the failure comes only while
    // unpacking.
    const ArchivePlan plan = ReadArchivePlan(file);
    ASSERT_EQ(plan.refused, "");
    const std::string bytes = t.Read("downloads/kfm.tar");
    t.Write("downloads/kfm.tar", bytes.substr(0, bytes.size() / 2), false);
    const std::vector<std::string> before = Tree();
    const std::string error =
        test::ErrorOf([&] { AddFromArchive(Engine(), plan, AddWay::Unpack, false); });
    EXPECT_EQ(error.rfind("the archive cannot be read", 0), 0u) << error;
    EXPECT_EQ(Tree(), before);
}

TEST_F(UnpackTest, AZipKeptZippedIsCopiedWholeIntoChars) {
    std::vector<ArchiveItem> items = CharacterItems("kfm", "kfm", "S");
    // A second .def in the folder kfm, which would not be picked beside kfm.def.
    const std::vector<ArchiveItem> other = CharacterItems("kfm", "evil", "E");
    items.insert(items.end(), other.begin(), other.end());
    const std::string file = Download("suave.zip", items);
    ArchivePlan plan = ReadArchivePlan(file);
    // Picking both by hand gives two rows that share one copied archive.
    for (ArchiveDef& def : plan.defs)
        def.picked = true;
    const AddedRows rows = AddFromArchive(Engine(), plan, AddWay::Zipped, false);
    ASSERT_EQ(rows.chars.size(), 2u);
    // A bare suave.zip would mean suave.def, which is not in the archive, so each row names its
    // .def after the colon.
    EXPECT_EQ(rows.chars[0].def, "suave.zip:kfm.def");
    EXPECT_EQ(rows.chars[1].def, "suave.zip:evil.def");
    EXPECT_EQ(t.Read("engine/chars/suave.zip"), t.Read("downloads/suave.zip"));
    EXPECT_EQ(Entries(t.Path("engine/chars")), (std::vector<std::string>{"kept", "suave.zip"}));
    // Kept zipped, the target is the archive file itself and not a folder chars/kfm. It is found
    // now because the call above has just copied it.
    EXPECT_EQ(ExistingTargets(Engine(), plan, AddWay::Zipped),
              (std::vector<std::string>{"chars/suave.zip"}));
}

TEST_F(UnpackTest, StagesComeWithTheSpriteAndMusicTheirDefNames) {
    // The .def gives its paths as seen from the engine folder, while the archive holds the files
    // below Temple/, so that outer folder has to come off before the two match.
    const std::vector<ArchiveItem> items = {
        {"Temple/stages/temple.def",
         "[Info]\r\nname = \"Temple\"\r\n[StageInfo]\r\nzoffset = 200\r\n[BGdef]\r\n"
         "spr = stages/temple.sff\r\n[Music]\r\nbgmusic = sound/temple.mp3\r\n"},
        {"Temple/stages/temple.sff", "SFF"},
        {"Temple/sound/temple.mp3", "MP3"},
        {"Temple/readme.txt", "not copied"},
    };
    const std::string file = Download("temple.7z", items, "7zip");
    const ArchivePlan plan = ReadArchivePlan(file);
    ASSERT_EQ(plan.refused, "");
    const AddedRows rows = AddFromArchive(Engine(), plan, AddWay::Unpack, false);
    ASSERT_EQ(rows.stages.size(), 1u);
    EXPECT_EQ(rows.stages[0].def, "stages/temple.def");
    EXPECT_EQ(rows.stages[0].name, "Temple");
    EXPECT_EQ(t.Read("engine/stages/temple.sff"), "SFF");
    EXPECT_EQ(t.Read("engine/sound/temple.mp3"), "MP3");
    // The .def does not name readme.txt, so it must not turn up beside the stage.
    EXPECT_EQ(Entries(t.Path("engine/stages")),
              (std::vector<std::string>{"kept.def", "temple.def", "temple.sff"}));
    // Stages share their folders with others, so the check goes file by file: the .def, its sprite
    // and its music, all there since the add above.
    EXPECT_EQ(
        ExistingTargets(Engine(), plan, AddWay::Unpack),
        (std::vector<std::string>{"stages/temple.def", "stages/temple.sff", "sound/temple.mp3"}));
}

// The limit of archive bombs, 2 GB in the program, here 1 MB: an archive whose entries claim
// more is refused, and one whose entries claim less than they hold stops at the bytes written.
TEST_F(UnpackTest, AnArchiveThatUnpacksPastTheLimitIsRefusedAndChangesNothing) {
    // 2^20 = 1,048,576 bytes, the 1 MB of the message. The big file below has one byte more, so it
    // passes the limit by itself.
    constexpr std::uint64_t limit = std::uint64_t{1} << 20;
    std::vector<ArchiveItem> items = CharacterItems("kfm", "kfm", "S");
    items.push_back({"kfm/big.snd", std::string(limit + 1, 'b')});
    const std::vector<std::string> before = Tree();

    const ArchivePlan claimed = ReadArchivePlan(Download("claims.zip", items), limit);
    EXPECT_EQ(claimed.refused, "the archive unpacks to more than 1 MB");
    EXPECT_EQ(test::ErrorOf([&] { AddFromArchive(Engine(), claimed, AddWay::Unpack, true); }),
              claimed.refused);
    // Without the second argument the larger default limit holds, and the same archive is
    // accepted.
    EXPECT_EQ(ReadArchivePlan(t.Path("downloads/claims.zip")).refused, "");

    // The same archive, its local header and its central directory saying the big file holds
    // one byte.
    std::string bytes = t.Read("downloads/claims.zip");
    const std::string name = "kfm/big.snd";
    int patched = 0;
    // For each kind of zip header: its signature, then where the file name begins and where the
    // uncompressed size is stored, both counted from the signature.
    for (const auto& [signature, nameAt, sizeAt] :
         {std::tuple{"PK\x03\x04", 30, 22}, std::tuple{"PK\x01\x02", 46, 24}}) {
        for (std::size_t p = bytes.find(signature); p != std::string::npos;
             p = bytes.find(signature, p + 4)) {
            // The headers of the other entries fail this comparison and keep their true sizes.
            if (bytes.compare(p + nameAt, name.size(), name) == 0) {
                // Zip numbers are little-endian, so 01 00 00 00 reads as 1. The length 4 is given
                // because the string would otherwise end at the first zero byte.
                bytes.replace(p + sizeAt, 4, std::string("\x01\x00\x00\x00", 4));
                ++patched;
            }
        }
    }
    // One local and one central header; with any other count the altered archive would not be the
    // one this test needs.
    ASSERT_EQ(patched, 2);
    t.Write("downloads/lies.zip", bytes, false);
    const ArchivePlan lying = ReadArchivePlan(t.Path("downloads/lies.zip"), limit);
    ASSERT_EQ(lying.refused, "");
    // The plan goes by what the headers claim, so this archive gets through it, and the limit has
    // to act while the data is being written.
    ASSERT_LT(lying.unpackedBytes, limit);
    EXPECT_EQ(test::ErrorOf([&] { AddFromArchive(Engine(), lying, AddWay::Unpack, true); }),
              "the archive unpacks to more than 1 MB");
    EXPECT_EQ(Tree(), before);
}

TEST_F(UnpackTest, TenThousandEntriesAreListedAndMoreThanTheLimitRefused) {
    std::vector<ArchiveItem> items = CharacterItems("kfm", "kfm", "S");
    for (int i = 0; i < 10000; ++i)
        items.push_back({"kfm/anim/" + std::to_string(i) + ".txt", ""});
    const ArchivePlan plan = ReadArchivePlan(Download("many.zip", items));
    EXPECT_EQ(plan.refused, "");
    // CharacterItems gives 3 entries, and 3 + 10,000 = 10,003, so none is missing from the list.
    EXPECT_EQ(plan.entries.size(), 10003u);

    std::vector<ArchiveItem> bomb;
    // The <= makes one entry more than kMaxEntries, just past the limit.
    for (std::size_t i = 0; i <= archive::kMaxEntries; ++i)
        bomb.push_back({std::to_string(i), ""});
    EXPECT_EQ(ReadArchivePlan(Download("bomb.zip", bomb)).refused,
              "the archive cannot be read: it holds more than 100000 entries");
}

}  // namespace
}  // namespace kdr
