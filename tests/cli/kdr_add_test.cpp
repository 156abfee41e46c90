/*
 * Runs the real kdr program's add command against a throwaway engine folder and judges it by exit
 * code, output and the files left on disk. The fixture lays out the sample engine and, in a
 * separate folder, one good archive and one with an entry that climbs out of its folder. The
 * accepting test reads the JSON on standard output, then the roster. The refusing test compares
 * snapshots of the folder taken around the runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/kdr_run.h"
#include "support/archive_writer.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::KdrRun;
using test::RunKdr;

// Every file below `folder` with its bytes, to see that a refused add writes nothing.
std::map<std::string, std::string> Snapshot(const test::TempFolder& dir) {
    // Keyed by relative path in a sorted map, so two snapshots compare equal whatever order the
    // directory is walked in. Folders themselves are not recorded: an empty one leaves the
    // snapshot unchanged.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
        if (e.is_regular_file()) {
            const std::string relative =
                e.path().lexically_relative(dir.Path()).generic_string();
            out[relative] = dir.Read(relative);
        }
    }
    return out;
}

class KdrAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        test::WriteArchive(downloads.Path("suave.zip"),
                           test::CharacterItems("suave", "suave", "SFF"));
        std::vector<test::ArchiveItem> evil = test::CharacterItems("evil", "evil", "SFF");
        // An otherwise complete character, so that this one entry is the only difference in kind
        // from the good archive.
        evil.push_back({"../../escaped.txt", "x"});
        test::WriteArchive(downloads.Path("evil.zip"), evil);
    }
    test::TempFolder dir, downloads;
};

TEST_F(KdrAddTest, AnArchiveIsUnpackedAndItsRowSavedAsSaveDoes) {
    // Single quotes because RunKdr hands the arguments to a shell.
    const KdrRun run = RunKdr(dir.Path(), "add '" + downloads.Path("suave.zip") + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto added = nlohmann::json::parse(run.out);
    ASSERT_EQ(added["chars"].size(), 1u);
    EXPECT_EQ(added["chars"][0]["def"], "suave");
    EXPECT_EQ(added["chars"][0]["nome"], "suave Shown");
    EXPECT_EQ(added["stages"], nlohmann::json::array());
    EXPECT_TRUE(dir.Exists("chars/suave/sprites/suave.sff"));
    EXPECT_NE(dir.Read("data/select.def").find("suave,random,order=1,includestage=0;suave Shown"),
              std::string::npos)
        << dir.Read("data/select.def");
    EXPECT_TRUE(dir.Exists("data/backup (select.def).txt"));

    // Kept zipped: the zip goes into chars/ and its row names it.
    const KdrRun zipped = RunKdr(dir.Path(), "add --zipped '" + downloads.Path("suave.zip") + "'");
    ASSERT_EQ(zipped.code, 0) << zipped.out;
    EXPECT_EQ(nlohmann::json::parse(zipped.out)["chars"][0]["def"], "suave.zip");
    EXPECT_EQ(dir.Read("chars/suave.zip"), downloads.Read("suave.zip"));
    // A .def and a folder below chars/ are added as the window adds them.
    const KdrRun plain =
        RunKdr(dir.Path(), "add chars/kaito/kaito.def '" + dir.Path("chars/oswin") + "'");
    ASSERT_EQ(plain.code, 0) << plain.out;
    const auto rows = nlohmann::json::parse(plain.out)["chars"];
    // The output lists this run's additions only, in argument order: two rows, though the runs
    // before added suave twice.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["def"], "kaito/kaito.def");
    EXPECT_EQ(rows[1]["def"], "oswin");
}

TEST_F(KdrAddTest, ARefusedArchiveChangesNothingAndWrongUsageExits64) {
    const auto before = Snapshot(dir);
    const KdrRun evil = RunKdr(dir.Path(), "add '" + downloads.Path("evil.zip") + "'", true);
    EXPECT_EQ(evil.code, 1);
    EXPECT_NE(evil.out.find("../../escaped.txt would land outside its folder"), std::string::npos)
        << evil.out;
    // Already there: refused unless --replace.
    std::filesystem::create_directories(dir.Path("chars/suave"));
    // Equals `before` as long as the evil archive wrote nothing, since the new folder is empty.
    const auto withFolder = Snapshot(dir);
    const KdrRun there = RunKdr(dir.Path(), "add '" + downloads.Path("suave.zip") + "'", true);
    EXPECT_EQ(there.code, 1);
    EXPECT_NE(there.out.find("chars/suave exists already"), std::string::npos) << there.out;
    EXPECT_EQ(Snapshot(dir), withFolder);
    // Throws if the folder is not empty, so leftovers in it cannot pass unnoticed.
    std::filesystem::remove(dir.Path("chars/suave"));
    EXPECT_EQ(Snapshot(dir), before);
    EXPECT_FALSE(std::filesystem::exists(downloads.Path("../escaped.txt")));

    EXPECT_EQ(RunKdr(dir.Path(), "add").code, 64);
    EXPECT_EQ(RunKdr(dir.Path(), "add --frobnicate x.zip").code, 64);
    // A well-formed command whose archive does not exist fails with 1, not with the usage code 64.
    EXPECT_EQ(RunKdr(dir.Path(), "add '" + downloads.Path("nothing.zip") + "'").code, 1);
    EXPECT_EQ(Snapshot(dir), before);
}

}  // namespace
}  // namespace kdr
