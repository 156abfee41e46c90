// kdr resave against links an unpacked archive may bring, and two saves of one installation at
// once.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/kdr_run.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;
using Json = nlohmann::json;
using test::RunKdr;

std::map<std::string, std::string> Files(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            std::FILE* f = std::fopen(entry.path().c_str(), "rb");
            std::string bytes;
            char chunk[4096];
            for (std::size_t n; f != nullptr && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                bytes.append(chunk, n);
            if (f != nullptr)
                std::fclose(f);
            files[stdfs::relative(entry.path(), root).generic_string()] = bytes;
        }
    }
    return files;
}

// Links at every work and temporary name a save might use, and at the lock file's: the save
// runs through, removes or avoids each, and writes through none.
TEST(KdrResave, PlantedLinksAtWorkNames_NeverWrittenThrough) {
    test::TempFolder dir;
    dir.CopySampleEngine("mugen");
    dir.Write("outside/victim.txt", "a file of the player", false);
    const std::string victim = dir.Path("outside/victim.txt");
    const char* names[] = {"data/select.kdr",        "data/select.old",
                           "kodrane.lock",           "kdr.ini.kdr-tmp",
                           "data/mugen.cfg.kdr-tmp", "data/system.def.kdr-tmp",
                           "data/fight.def.kdr-tmp", "data/select.def.kdr-tmp"};
    for (const char* name : names)
        stdfs::create_symlink(victim, dir.Path("mugen/") + name);
    // An edit of every engine file, so that each of them is written.
    const test::KdrRun run =
        RunKdr(dir.Path("mugen"),
               "set roster.chars.0.music=sound/changed.mp3 config.tbOptionsDifficulty=7 "
               "motif.edInfoName=Changed fight.edFightSff=changed.sff");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(dir.Read("outside/victim.txt"), "a file of the player");
    EXPECT_EQ(test::Entries(dir.Path("outside")), std::vector<std::string>{"victim.txt"});
    for (const char* file : {"data/select.def", "kdr.ini", "kodrane.lock"}) {
        EXPECT_FALSE(stdfs::is_symlink(dir.Path("mugen/") + file)) << file;
        EXPECT_TRUE(stdfs::is_regular_file(dir.Path("mugen/") + file)) << file;
    }
    for (const char* name : names) {
        if (std::string(name) != "kodrane.lock") {
            EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(dir.Path("mugen/") + name))) << name;
        }
    }
}

// data\ linked to a folder outside: the reading follows it, the save is refused with the
// outside check's message and the files there stay as they are.
TEST(KdrResave, DataFolderLinkedOutside_RefusedAndKept) {
    test::TempFolder dir;
    dir.CopySampleEngine("mugen");
    stdfs::rename(dir.Path("mugen/data"), dir.Path("outside"));
    stdfs::create_directory_symlink(dir.Path("outside"), dir.Path("mugen/data"));
    const auto before = Files(dir.Path("outside"));
    const test::KdrRun run =
        RunKdr(dir.Path("mugen"),
               "set roster.chars.0.music=sound/changed.mp3 config.tbOptionsDifficulty=7 "
               "motif.edInfoName=Changed fight.edFightSff=changed.sff");
    EXPECT_EQ(run.code, 1);
    const std::string error = Json::parse(run.out)["error"];
    EXPECT_EQ(error.rfind("data/select.def: Refused to write " + dir.Path("mugen/"), 0), 0u)
        << error;
    EXPECT_NE(error.find(": the file lies outside the engine folder " + dir.Path("mugen/")),
              std::string::npos)
        << error;
    EXPECT_EQ(Files(dir.Path("outside")), before) << "not even a backup copy is made there";
}

// Two kdr resave on one installation at once, many times: each runs through, or fails with
// the lock's message having written nothing; the files are always whole and no temporary
// file is left.
TEST(KdrResave, TwoAtOnce_EachSavesOrFindsTheOtherSaving) {
    test::TempFolder dir;
    const std::string engine = dir.Path("engine");
    const auto fresh = [&] {
        stdfs::remove_all(engine);
        dir.CopySampleEngine("engine");
    };
    fresh();
    ASSERT_EQ(RunKdr(engine, "resave").code, 0);
    auto expected = Files(engine);
    int saved = 0, busy = 0;
    for (int round = 0; round < 40; ++round) {
        fresh();
        const std::string command = "cd '" + engine + "' && '" KDR_BINARY "' resave 2>/dev/null";
        std::FILE* first = popen(command.c_str(), "r");
        std::FILE* second = popen(command.c_str(), "r");
        ASSERT_TRUE(first != nullptr && second != nullptr);
        for (std::FILE* pipe : {first, second}) {
            std::string out;
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
                out.append(chunk, n);
            const int status = pclose(pipe);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const Json json = Json::parse(out);
            if (code == 0) {
                ++saved;
            } else {
                EXPECT_EQ(code, 1);
                EXPECT_EQ(json["error"], "Another Kodrane is saving this installation")
                    << "round " << round;
                ++busy;
            }
        }
        EXPECT_EQ(Files(engine), expected) << "round " << round;
    }
    EXPECT_EQ(saved + busy, 80);
}

// Two kdr set at once, each of its own key of one file, many times: each holds the folder from
// its reading to its save, so the second reads what the first saved and both edits survive.
TEST(KdrSet, TwoAtOnce_BothEditsSurvive) {
    const struct {
        const char* first;
        const char* second;
        const char* firstPointer;
        const char* secondPointer;
        Json firstValue;
        Json secondValue;
    } pairs[] = {
        {"roster.arcade.0=9", "roster.team.0=9", "/roster/arcade/0", "/roster/team/0", "9", "9"},
        {"config.tbOptionsDifficulty=7", "config.edOptionsLife=120", "/config/tbOptionsDifficulty",
         "/config/edOptionsLife", 7, "120"},
    };
    test::TempFolder dir;
    const std::string engine = dir.Path("engine");
    for (const auto& p : pairs) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(p.first) + " round " + std::to_string(round));
            stdfs::remove_all(engine);
            dir.CopySampleEngine("engine");
            const auto command = [&](const char* edit) {
                return "cd '" + engine + "' && '" KDR_BINARY "' set '" + edit +
                       "' >/dev/null 2>&1; echo $?";
            };
            std::FILE* first = popen(command(p.first).c_str(), "r");
            std::FILE* second = popen(command(p.second).c_str(), "r");
            ASSERT_TRUE(first != nullptr && second != nullptr);
            for (std::FILE* pipe : {first, second}) {
                char code[16] = {};
                EXPECT_NE(std::fgets(code, sizeof code, pipe), nullptr);
                pclose(pipe);
                EXPECT_EQ(std::string(code), "0\n");
            }
            const test::KdrRun dump = RunKdr(engine, "dump");
            ASSERT_EQ(dump.code, 0);
            const Json json = Json::parse(dump.out);
            EXPECT_EQ(json.at(Json::json_pointer(p.firstPointer)), p.firstValue);
            EXPECT_EQ(json.at(Json::json_pointer(p.secondPointer)), p.secondValue);
        }
    }
}

}  // namespace
}  // namespace kdr
