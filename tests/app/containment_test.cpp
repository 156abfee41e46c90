#include <gtest/gtest.h>

#include <functional>

#include "app/workspace.h"
#include "fight/fight_def.h"
#include "fight/fight_sections.h"
#include "motif/system_def.h"
#include "platform/error.h"
#include "roster/select_def.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// A screenpack's files name a roster, a fight file or a motif that climbs out of the engine
// folder: reading them is the player's choice, a save must not rewrite them.
TEST(EngineWrites, TargetsOutsideTheEngineFolderAreRefusedAndKept) {
    test::TempFolder dir;
    dir.CopySampleEngine("mugen");
    dir.Write("outside/select.def", "[Characters]\nkaito\n[ExtraStages]\n");
    dir.Write("outside/fight.def", "[Files]\nsff = x.sff\n[Lifebar]\nx=1\n");
    dir.Write("outside/system.def", "[Info]\nname = elsewhere\n");
    const std::string select = dir.Read("outside/select.def");
    const std::string fight = dir.Read("outside/fight.def");
    const std::string system = dir.Read("outside/system.def");

    Workspace ws;
    ws.state.MugenPath = dir.Path() + "mugen/";
    ws.state.SelectFile = "../../outside/select.def";
    ws.state.FightFile = "../../outside/fight.def ; from the pack";
    ReadSelectDef(ws);
    EXPECT_EQ(ws.roster.chars[0].def, "kaito") << "reading stays allowed";
    ReadFightDef(ws);
    ws.state.MotifPath = "data/../../outside/system.def";

    const struct {
        const char* name;
        std::function<void()> write;
    } writers[] = {
        {"select", [&] { WriteSelectDef(ws); }},
        {"fight", [&] { WriteFightDef(ws); }},
        {"fight value", [&] { StoreFightValue(ws.state, "Lifebar", "x", "2"); }},
        {"system", [&] { WriteSystemDef(ws); }},
    };
    for (const auto& w : writers) {
        try {
            w.write();
            ADD_FAILURE() << w.name << " wrote outside the engine folder";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("outside the engine folder"), std::string::npos)
                << w.name << ": " << e.what();
        }
    }
    EXPECT_EQ(dir.Read("outside/select.def"), select);
    EXPECT_EQ(dir.Read("outside/fight.def"), fight);
    EXPECT_EQ(dir.Read("outside/system.def"), system);
    EXPECT_FALSE(dir.Exists("outside/select.kdr"));
}

}  // namespace
}  // namespace kdr
