#include "health/health_check.h"
#include "engine/row_moves.h"
#include "health/health_monitor.h"
#include "roster/char_table.h"
#include "roster/select_def.h"
#include "roster/stage_table.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/edit_history.h"
#include "app/health_input.h"
#include "app/settings.h"
#include "app/workspace.h"
#include "bench/sprite_writer.h"
#include "deffile/ini_file.h"
#include "platform/fs.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kSelect =
    "[Characters]\n"                                       // 1
    "kfm, stages/kfm.def, order=1, music=sound/kfm.mp3\n"  // 2
    "; a comment line is no row\n"                         // 3
    "ryu\\ryu.def ;Ryu\n"                                  // 4
    "randomselect\n"                                       // 5
    "[ExtraStages]\n"                                      // 6
    "stages/arena.def, order=1\n"                          // 7, the file and a parameter
    "[Options]\n"                                          // 8
    "arcade.maxmatches = 6,1,0,0,0,0,0,0,0,0\n"            // 9
    "team.maxmatches = 4,1,0,0,0,0,0,0,0,0\n";             // 10

constexpr const char* kFight =
    "[Files]\n"                     // 1
    "sff = fight.sff\n"             // 2
    "fightfx.sff = fightfx.sff\n"   // 3
    "common.snd = common.snd\n"     // 4
    "font1 = font/hl-small.fnt\n";  // 5

constexpr const char* kKfm =
    "[Info]\nname = KFM\n"                              // 1-2
    "[Files]\n"                                         // 3
    "cmd = kfm.cmd\ncns = kfm.cns\nsprite = kfm.sff\n"  // 4-6
    "anim = kfm.air\nsound = kfm.snd\n";                // 7-8

// Sprite 9000,0 of 4096 x 4096 pixels, whole and well coded, and a small 9000,1.
std::string HugePortraitFile() {
    std::vector<sprite_writer::V2Sprite> sprites(2);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = {4096, 4096, std::vector<std::uint8_t>(4096 * 4096, 1)};
    sprites[1].picture = {2, 2, {1, 1, 1, 1}};
    sprites[0].format = sprites[1].format = sprite_writer::kRle8;
    return sprite_writer::WriteSffV2(sprites, {sprite_writer::V2Palette{}});
}

// An installation where every file that something names exists (empty files do, but for the
// character's sprite file, which holds its portraits).
class HealthCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        dir.Write("mugen.exe", "");
        // The sample's mugen.cfg, whose line 14 names the motif.
        std::string cfg = fs::ReadFile(KDR_SAMPLE_ENGINE "/data/mugen.cfg");
        cfg.replace(cfg.find("data/system.def"), 15, "data/pack/system.def");
        dir.Write("data/mugen.cfg", cfg, false);
        // The sample's system.def: [Files] spr on line 10, snd 11, select 14, fight 15, the
        // fonts 16 to 24 (font2 on 17, kept in data/ here); a grid of 2 x 5 cells.
        dir.Write("data/pack/system.def", fs::ReadFile(KDR_SAMPLE_ENGINE "/data/system.def"),
                  false);
        dir.Write("data/pack/select.def", kSelect);
        dir.Write("data/pack/fight.def", kFight);
        for (const char* font :
             {"small", "menu", "title", "stage", "team", "win", "credits", "digits"})
            dir.Write(std::string("font/hl-") + font + ".fnt", "");
        for (const char* file :
             {"data/pack/system.sff", "data/pack/system.snd", "data/pack/logo.def",
              "data/pack/intro.def", "data/font/hl-name.fnt", "data/pack/fight.sff",
              "data/fightfx.sff", "data/common.snd", "chars/kfm/kfm.cmd", "chars/kfm/kfm.cns",
              "chars/kfm/kfm.sff", "chars/kfm/kfm.air", "chars/kfm/kfm.snd", "chars/ryu/ryu.cmd",
              "stages/kfm.def", "stages/arena.def", "sound/kfm.mp3"})
            dir.Write(file, "");
        dir.Write("chars/kfm/kfm.def", kKfm);
        dir.Write("chars/kfm/kfm.sff", sprite_writer::TinyPortraitFile(), false);
        dir.Write("chars/ryu/ryu.def", "[Info]\nname = Ryu\n[Files]\ncmd = ryu.cmd\n");
        dir.Write("kdr.ini", "[Screenpacks]\nsp1=Pack;data/pack/system.def\n");
    }

    // As kdr check reads the installation: settings, the reload (its error is the check's
    // to explain), then the check.
    std::vector<Problem> Check() {
        Workspace ws;
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        ReadScreenPackList(IniFile(dir.Path("kdr.ini")).Load(), ws);
        try {
            ReloadAll(ws);
        } catch (const std::exception& e) {
            reloadError = e.what();
        }
        return CheckInstallation(HealthInputOf(ws));
    }

    void Remove(const std::string& file) { stdfs::remove(dir.Path(file)); }
    void Rename(const std::string& from, const std::string& to) {
        stdfs::rename(dir.Path(from), dir.Path(to));
    }
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = dir.Read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.Write(file, text, false);
    }

    test::TempFolder dir;
    std::string reloadError;
};

std::string Describe(const std::vector<Problem>& problems) {
    std::ostringstream out;
    for (const Problem& p : problems)
        out << "\n  " << p.file << ":" << p.line << ": " << SeverityName(p.severity) << " "
            << KindName(p.kind) << ": " << p.message;
    return out.str();
}

TEST_F(HealthCheckTest, CleanInstallation_HasNothingToSay) {
    const std::vector<Problem> problems = Check();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    EXPECT_EQ(reloadError, "");

    // The engine's random stage is no file, however it is spelled.
    Replace("data/pack/select.def", "kfm, stages/kfm.def", "kfm, Random");
    const std::vector<Problem> random = Check();
    EXPECT_TRUE(random.empty()) << Describe(random);
}

// One fault planted at a time, and the one problem it must give.
TEST_F(HealthCheckTest, EachPlantedFault_GivesItsProblemWithFileAndLine) {
    struct Case {
        const char* name;
        std::function<void(HealthCheckTest&)> plant;
        const char* file;
        std::size_t line;
        Severity severity;
        ProblemKind kind;
        std::size_t row = 0;  // of the table the problem names, when it names one
    };
    using S = Severity;
    using K = ProblemKind;
    const Case cases[] = {
        {"configuration", [](auto& t) { t.Remove("data/mugen.cfg"); }, "data/mugen.cfg", 0,
         S::Error, K::MissingConfig},
        {"motif", [](auto& t) { t.Replace("data/mugen.cfg", "pack", "gone"); }, "data/mugen.cfg",
         14, S::Error, K::MissingMotif},
        {"roster", [](auto& t) { t.Remove("data/pack/select.def"); }, "data/pack/system.def", 14,
         S::Error, K::MissingRoster},
        {"fight", [](auto& t) { t.Remove("data/pack/fight.def"); }, "data/pack/system.def", 15,
         S::Error, K::MissingFight},
        {"motif sprites", [](auto& t) { t.Remove("data/pack/system.sff"); }, "data/pack/system.def",
         10, S::Error, K::MissingMotifFile},
        {"motif font in data", [](auto& t) { t.Remove("data/font/hl-name.fnt"); },
         "data/pack/system.def", 17, S::Error, K::MissingMotifFile},
        {"fight sound in data", [](auto& t) { t.Remove("data/common.snd"); }, "data/pack/fight.def",
         4, S::Error, K::MissingMotifFile},
        {"character", [](auto& t) { t.Remove("chars/ryu/ryu.def"); }, "data/pack/select.def", 4,
         S::Error, K::MissingCharDef, 1},
        {"character in another case", [](auto& t) { t.Rename("chars/ryu", "chars/Ryu"); },
         "data/pack/select.def", 4, S::Warning, K::OtherCase, 1},
        {"character's anim", [](auto& t) { t.Remove("chars/kfm/kfm.air"); }, "chars/kfm/kfm.def", 7,
         S::Error, K::MissingCharFile, 0},
        {"character without portraits", [](auto& t) { t.dir.Write("chars/kfm/kfm.sff", ""); },
         "chars/kfm/kfm.def", 6, S::Warning, K::NoPortrait, 0},
        {"character whose portrait is larger than the engine shows",
         [](auto& t) { t.dir.Write("chars/kfm/kfm.sff", HugePortraitFile(), false); },
         "chars/kfm/kfm.def", 6, S::Warning, K::NoPortrait, 0},
        {"character's sound in another case",
         [](auto& t) { t.Rename("chars/kfm/kfm.snd", "chars/kfm/KFM.snd"); }, "chars/kfm/kfm.def",
         8, S::Warning, K::OtherCase, 0},
        {"row's stage", [](auto& t) { t.Remove("stages/kfm.def"); }, "data/pack/select.def", 2,
         S::Error, K::MissingStage, 0},
        {"extra stage", [](auto& t) { t.Remove("stages/arena.def"); }, "data/pack/select.def", 7,
         S::Error, K::MissingStage, 0},
        {"music", [](auto& t) { t.Remove("sound/kfm.mp3"); }, "data/pack/select.def", 2, S::Warning,
         K::MissingMusic, 0},
        {"order", [](auto& t) { t.Replace("data/pack/select.def", "order=1", "order=11"); },
         "data/pack/select.def", 2, S::Warning, K::BadOrder, 0},
        {"max matches", [](auto& t) { t.Replace("data/pack/select.def", "6,1,0", "6,x,0"); },
         "data/pack/select.def", 9, S::Warning, K::BadMaxMatches},
        {"past the grid",
         [](auto& t) { t.Replace("data/pack/system.def", "columns = 5", "columns = 1"); },
         "data/pack/select.def", 5, S::Warning, K::BeyondGrid, 2},
        {"past the grid of a motif with localcoord, which hides rows on purpose",
         [](auto& t) {
             t.Replace("data/pack/system.def", "columns = 5", "columns = 1");
             t.Replace("data/pack/system.def", "[Info]", "[Info]\r\nlocalcoord = 1280,720");
         },
         "data/pack/select.def", 5, S::Note, K::BeyondGrid, 2},
        {"cells wider than the screen",
         [](auto& t) {
             t.Replace("data/pack/system.def", "cell.size = 27,27", "cell.size = 200,27");
         },
         "data/pack/system.def", 79, S::Warning, K::GridOffScreen},
        {"screenpack",
         [](auto& t) {
             t.Replace("kdr.ini", "def\r\n", "def\r\nsp2=Gone;data\\gone\\system.def\r\n");
         },
         "kdr.ini", 3, S::Warning, K::MissingPack, 1},
        {"same character twice",
         [](auto& t) { t.Replace("data/pack/select.def", "randomselect", "kfm\\kfm.def"); },
         "data/pack/select.def", 5, S::Note, K::DuplicateChar, 2},
        {"character on disk in no row",
         [](auto& t) { t.dir.Write("chars/ken/ken.def", "[Info]\nname = Ken\n"); }, "chars", 0,
         S::Note, K::UnlistedChars},
    };
    for (const Case& c : cases) {
        // A fresh installation: what the case before planted goes (before the files are
        // written again, as a file system that ignores case takes "chars/Ryu" for "chars/ryu"),
        // then every file is written again.
        for (const char* gone : {"chars/Ryu", "chars/kfm/KFM.snd", "chars/ken"})
            stdfs::remove_all(dir.Path(gone));
        SetUp();
        c.plant(*this);
        const std::vector<Problem> problems = Check();
        if (c.kind == K::OtherCase && !fs::kNamesHaveCase) {
            // Where names have no case (Windows) the engine opens them in any case.
            EXPECT_TRUE(problems.empty()) << c.name << Describe(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.name << Describe(problems);
        const Problem& p = problems[0];
        EXPECT_EQ(p.file, c.file) << c.name;
        EXPECT_EQ(p.line, c.line) << c.name << ": " << p.message;
        EXPECT_EQ(p.severity, c.severity) << c.name;
        EXPECT_EQ(p.kind, c.kind) << c.name << ": " << KindName(p.kind);
        if (p.table != RowTable::None) {
            EXPECT_EQ(p.row, c.row) << c.name;
        }
    }
}

// The cells the roster fills, not the grid's size, decide: an empty cell off the screen shows
// nothing anyway. The screen is the motif's localcoord, and the monitor counts as the check.
TEST_F(HealthCheckTest, GridOffScreen_CountsTheFilledCellsOffTheMotifsScreen) {
    Replace("data/pack/system.def", "cell.spacing = 2", "cell.spacing = 100");
    // Steps of 127 from x 90: cells 0 and 1 show, cell 2 at 344 lies past 320.
    std::vector<Problem> problems = Check();
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].message,
              "cell.size = 27,27 and cell.spacing = 100 (from pos = 90,170) put 1 of the 3 cells "
              "the roster fills off the 320x240 screen");

    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.StartPath = dir.Path();
    ReloadAll(ws);
    HealthMonitor monitor;
    monitor.RunAll(HealthInputOf(ws));
    EXPECT_EQ(monitor.CountProblems().warnings, 1u);
    ws.roster.chars.resize(2);  // the cell past the screen holds no row now
    monitor.Update(HealthInputOf(ws));
    EXPECT_EQ(monitor.CountProblems().warnings, 0u);
    EXPECT_EQ(monitor.Problems(), CheckInstallation(HealthInputOf(ws)));

    // The same grid on a 1280 x 720 screen shows whole.
    Replace("data/pack/system.def", "[Info]", "[Info]\r\nlocalcoord = 1280,720");
    problems = Check();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// A disabled row is a comment to the engine: nothing of it is checked, it takes no cell of
// the grid, and the rows after it keep their lines.
TEST_F(HealthCheckTest, DisabledRows_AreNotCheckedAndTakeNoCell) {
    Replace("data/pack/select.def", "; a comment line is no row", ";ghost, stages/gone.def");
    Replace("data/pack/select.def", "stages/arena.def", ";stages/gone.def\r\nstages/arena.def");
    Replace("data/pack/system.def", "rows = 2", "rows = 3");
    Replace("data/pack/system.def", "columns = 5", "columns = 1");  // 3 cells, 3 enabled rows
    EXPECT_TRUE(Check().empty()) << Describe(Check());

    Remove("chars/ryu/ryu.def");
    const std::vector<Problem> problems = Check();
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].line, 4u);
    EXPECT_EQ(problems[0].kind, ProblemKind::MissingCharDef);
    EXPECT_EQ(problems[0].row, 2u) << "the disabled row is row 1";
}

TEST_F(HealthCheckTest, Problems_ComeGroupedByFileWithErrorsFirst) {
    Remove("sound/kfm.mp3");         // warning in select.def
    Remove("chars/ryu/ryu.def");     // error in select.def
    Remove("data/pack/system.snd");  // error in system.def
    Remove("chars/kfm/kfm.cmd");     // error in kfm.def
    const std::vector<Problem> problems = Check();
    std::vector<std::string> order;
    for (const Problem& p : problems)
        order.push_back(p.file + ":" + std::to_string(p.line));
    EXPECT_EQ(order,
              (std::vector<std::string>{"chars/kfm/kfm.def:4", "data/pack/select.def:4",
                                        "data/pack/select.def:2", "data/pack/system.def:11"}))
        << Describe(problems);
    EXPECT_EQ(problems[0].message, "cmd file chars/kfm/kfm.cmd is missing");
    EXPECT_EQ(problems[1].message, "chars/ryu/ryu.def is missing");
}

}  // namespace
}  // namespace kdr

namespace kdr {
namespace {

// The edits a test notes as the windows' operations do.
void Note(Workspace& ws, CharEdits done) {
    ws.roster.charEdits.Add(std::move(done));
}

void EditRow(Workspace& ws, std::size_t row, const std::function<void(CharRow&)>& edit) {
    CharEdits done;
    done.Add(SpanBefore(ws.roster.chars, row, 1));
    edit(ws.roster.chars[row]);
    Note(ws, std::move(done));
}

// The rows in the order `before` puts them, as a sort would.
void Reorder(Workspace& ws, const std::function<bool(const CharRow&, const CharRow&)>& before) {
    const CharTable& chars = ws.roster.chars;
    std::vector<std::size_t> from(chars.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = i;
    std::stable_sort(from.begin(), from.end(),
                     [&](std::size_t a, std::size_t b) { return before(chars[a], chars[b]); });
    Note(ws, ReorderRows(ws.roster.chars, from));
}

// The marks a monitor keeps through table operations, and through their undo, are those a
// whole check of the same tables gives.
TEST_F(HealthCheckTest, Monitor_FollowsTableChangesAsAWholeCheckWould) {
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.StartPath = dir.Path();
    ReloadAll(ws);
    HealthMonitor monitor;
    monitor.RunAll(HealthInputOf(ws));
    EXPECT_EQ(monitor.CountProblems().errors, 0u);
    EXPECT_EQ(monitor.Problems(), CheckInstallation(HealthInputOf(ws)));

    const auto same = [&](const std::string& step) {
        HealthMonitor whole;
        whole.RunAll(HealthInputOf(ws));
        const auto a = monitor.CountProblems(), b = whole.CountProblems();
        EXPECT_EQ(std::tie(a.errors, a.warnings, a.notes), std::tie(b.errors, b.warnings, b.notes))
            << step;
        for (RowTable table : {RowTable::Chars, RowTable::Stages}) {
            for (std::size_t i = 0; i < 8; ++i) {
                const auto x = monitor.RowMark(table, i), y = whole.RowMark(table, i);
                ASSERT_EQ(x.has_value(), y.has_value()) << step << " row " << i;
                if (x) {
                    EXPECT_EQ(x->severity, y->severity) << step << " row " << i;
                    EXPECT_EQ(x->messages, y->messages) << step << " row " << i;
                }
            }
        }
    };
    CharTable& chars = ws.roster.chars;
    EditedModels last = TakeModels(ws);
    std::vector<ModelChange> steps;
    const auto step = [&] { steps.push_back(TakeChange(last, ws)); };

    std::size_t s = 1;
    Note(ws, InsertRow(chars, s, false, ParseCharLine("ken, stages/gone.def")));
    step();
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    same("insert");
    ASSERT_TRUE(monitor.RowMark(RowTable::Chars, 1));
    EXPECT_EQ(monitor.RowMark(RowTable::Chars, 1)->severity, Severity::Error);
    EXPECT_EQ(monitor.RowMark(RowTable::Chars, 1)->messages,
              "chars/ken/ken.def is missing\nstage stages/gone.def is missing");
    EXPECT_EQ(monitor.CountProblems().errors, 2u);

    s = 0;
    Note(ws, InsertRow(chars, s, false, ParseCharLine("kfm")));  // the same character as row 1
    step();
    monitor.Update(HealthInputOf(ws));
    same("duplicate");
    s = 0;
    Note(ws, MoveRowDown(chars, s, false));
    Note(ws, MoveRowDown(chars, s, false));
    step();
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    same("moves");
    Reorder(ws, [](const CharRow& a, const CharRow& b) { return a.def > b.def; });
    step();
    monitor.Update(HealthInputOf(ws));
    same("sort");
    std::size_t stage = 0;
    ws.roster.stageEdits.Add(InsertRow(ws.roster.stages, stage, {"Gone", "stages/gone.def"}));
    step();
    monitor.Update(HealthInputOf(ws));
    same("stage added");
    s = static_cast<std::size_t>(
        std::find_if(chars.begin(), chars.end(), [](const CharRow& r) { return r.def == "ken"; }) -
        chars.begin());
    Note(ws, DeleteRow(chars, s, false));
    step();
    monitor.Update(HealthInputOf(ws));
    same("delete");
    Note(ws, DisableRow(chars, 1));
    step();
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    same("disable");
    EXPECT_FALSE(monitor.Update(HealthInputOf(ws))) << "nothing changed";

    // Each undo notes what it did, which the monitor follows as it follows an operation.
    for (std::size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(UndoChange(ws, last, steps[i]));
        monitor.Update(HealthInputOf(ws));
        same("undo " + std::to_string(i));
    }
    for (ModelChange& change : steps) {
        ASSERT_TRUE(RedoChange(ws, last, change));
        monitor.Update(HealthInputOf(ws));
    }
    same("redone");

    // A table changed without an edit noted (read again) is checked whole.
    chars.push_back(ParseCharLine("ghost"));
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    same("read again");

    // Only changed rows are looked at again: a file removed behind the monitor's back shows
    // after the next whole check, not after an operation on another row.
    std::filesystem::remove(dir.Path("chars/ryu/ryu.def"));
    s = 0;
    const std::size_t errors = monitor.CountProblems().errors;
    Note(ws, InsertRow(chars, s, false, ParseCharLine("randomselect")));
    monitor.Update(HealthInputOf(ws));
    EXPECT_EQ(monitor.CountProblems().errors, errors);
    monitor.RunAll(HealthInputOf(ws));
    EXPECT_EQ(monitor.CountProblems().errors, errors + 1);
}

// After an operation the monitor checks again only the rows the operation put in or changed,
// in a table long enough that they lie between unchanged ones: a row edited in place in the
// middle, then a sort that moves every row, then an insert and an edit behind it. A file
// removed behind the monitor's back shows which rows it looked at again: the ryu rows, never
// changed, keep their clean marks until the next whole check.
TEST_F(HealthCheckTest, Monitor_ChecksAgainOnlyTheChangedRowsWhereverTheyMove) {
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.StartPath = dir.Path();
    ReloadAll(ws);
    CharTable& chars = ws.roster.chars;
    chars.clear();
    for (const char* line :
         {"kfm", "ryu", "kfm, stages/kfm.def", "ryu, stages/arena.def, order=2",
          "kfm, random, music=sound/kfm.mp3", "ryu", "kfm, stages/kfm.def, order=3",
          "ryu, stages/kfm.def", "kfm", "randomselect", "ryu, random, order=1"})
        chars.push_back(ParseCharLine(line));
    HealthMonitor monitor;
    monitor.RunAll(HealthInputOf(ws));
    ASSERT_EQ(monitor.CountProblems().errors, 0u);
    std::filesystem::remove(dir.Path("chars/ryu/ryu.def"));

    // The rows that have an error, by their def and stage.
    const auto errorRows = [&] {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const auto mark = monitor.RowMark(RowTable::Chars, i);
            if (mark && mark->severity == Severity::Error)
                rows.push_back(chars[i].def + " " + chars[i].stage);
        }
        return rows;
    };
    using Rows = std::vector<std::string>;

    EditRow(ws, 4, [](CharRow& row) { row.stage = "stages/gone.def"; });
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    EXPECT_EQ(errorRows(), Rows{"kfm stages/gone.def"});
    EXPECT_EQ(
        monitor.RowMark(RowTable::Chars, 4)->messages.rfind("stage stages/gone.def is missing", 0),
        0u);

    Reorder(ws, [](const CharRow& a, const CharRow& b) {
        return std::tie(a.def, a.stage, a.order) > std::tie(b.def, b.stage, b.order);
    });
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    EXPECT_EQ(errorRows(), Rows{"kfm stages/gone.def"}) << "every row keeps its problems";
    EXPECT_EQ(monitor.CountProblems().errors, 1u);
    // The last three rows, two of them alike, turn round: each alike row keeps a check of its own.
    ASSERT_EQ(chars[8].stage, "stages/gone.def");
    std::vector<std::size_t> turn(chars.size());
    for (std::size_t i = 0; i < turn.size(); ++i)
        turn[i] = i < 8 ? i : 8 + (i - 8 + 1) % 3;
    Note(ws, ReorderRows(chars, turn));
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    EXPECT_EQ(errorRows(), Rows{"kfm stages/gone.def"});
    for (std::size_t row : {8, 9})
        EXPECT_EQ(monitor.RowMark(RowTable::Chars, row)->messages,
                  "the roster names this character 5 times");

    // Turned round and one row changed in the same action: the moved rows keep their problems,
    // the changed one is checked again.
    Reorder(ws, [&](const CharRow& a, const CharRow& b) { return &a > &b; });
    const std::string stage = chars[1].stage;
    EditRow(ws, 1, [](CharRow& row) { row.stage = "stages/gone2.def"; });
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    Rows turned = errorRows();
    std::sort(turned.begin(), turned.end());
    Rows changed{chars[1].def + " stages/gone2.def", "kfm stages/gone.def"};
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(turned, changed);
    EditRow(ws, 1, [&](CharRow& row) { row.stage = stage; });
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    EXPECT_EQ(errorRows(), Rows{"kfm stages/gone.def"});

    std::size_t s = 5;
    Note(ws, InsertRow(chars, s, false, ParseCharLine("ken")));
    // Another kfm row, given a stage that is not there.
    std::size_t behind = 0;
    while (behind < chars.size() &&
           (chars[behind].def != "kfm" || chars[behind].stage == "stages/gone.def"))
        ++behind;
    ASSERT_LT(behind, chars.size());
    EditRow(ws, behind, [](CharRow& row) { row.stage = "st"; });
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    Rows expected{"ken ", "kfm st", "kfm stages/gone.def"};
    Rows found = errorRows();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(monitor.CountProblems().errors, 3u);
    Note(ws, DeleteRow(chars, s, false));
    EXPECT_TRUE(monitor.Update(HealthInputOf(ws)));
    EXPECT_EQ(monitor.CountProblems().errors, 2u);
    EXPECT_FALSE(monitor.Update(HealthInputOf(ws)));

    monitor.RunAll(HealthInputOf(ws));
    EXPECT_GT(monitor.CountProblems().errors, 2u) << "the ryu rows, checked afresh";
}

}  // namespace
}  // namespace kdr
