#include "app/ui/preview_screens.h"

#include <algorithm>

#include "app/workspace.h"
#include "motif/system_def.h"
#include "portrait/ui/portrait_view.h"
#include "screen/screen_scene.h"

namespace kdr {

namespace {

// A portrait asked for and not decoded yet, or not shown at all (portraits off): its place
// shows the engine's picture without it, neither a fallback box nor a tip.
constexpr const char* kPending = "the portrait is being read";

}  // namespace

PreviewScreens::PreviewScreens(Workspace& ws)
    : m_ws(ws), m_resources(std::make_unique<screen::ScreenResources>()) {}

PreviewScreens::~PreviewScreens() = default;

EnginePicture PreviewScreens::Draw(PreviewMode mode, int width, int height) {
    EnginePicture out;
    screen::SceneSource source;
    source.state = &m_ws.state;
    source.roster = &m_ws.roster;
    source.edits = [this](IniDocument& doc) { WriteSystemDefKeys(doc, m_ws.motif); };
    const bool portraits = m_ws.view.PreviewPortraits;
    source.portrait = [this, portraits](const std::string& def, PortraitSize size) {
        Portrait none;
        none.problem = kPending;
        if (!portraits)
            return none;  // shown without portraits, as asked
        PortraitLoader& loader = PortraitLoader::Shared();
        bool checked = false;
        std::optional<Portrait> held =
            loader.Cache().Peek(m_ws.state.MugenPath, def, size, &checked);
        if (!held || !checked) {
            // Starts its decoding (or its look at the files) off the interface thread; Arrived
            // draws the screen again.
            loader.Request(m_ws.state.MugenPath, def, size);
        }
        return held ? *held : none;
    };
    screen::SceneRequest request;
    request.kind =
        mode == PreviewMode::Versus ? screen::ScreenKind::Versus : screen::ScreenKind::Select;
    request.output = {width, height};
    try {
        const screen::Scene scene = screen::BuildScene(source, *m_resources, request);
        out.localWidth = scene.motif.localWidth;
        out.localHeight = scene.motif.localHeight;
        screen::ScreenPicture picture = screen::DrawScene(scene, request.kind);
        out.image = std::move(picture.image);
        out.scale = picture.scale;
        out.offsetX = picture.offsetX;
        out.offsetY = picture.offsetY;
        for (const std::string& why : scene.problems)
            out.problems.push_back({std::string(), why});
        for (const screen::DrawProblem& p : picture.problems)
            if (p.why != kPending)
                out.problems.push_back({p.item, p.why, p.area.x1, p.area.y1, p.area.x2, p.area.y2});
    } catch (const std::exception& e) {
        // The boxes stand in for the whole screen, with the reason.
        out.image = RgbaImage{};
        out.failure = e.what();
    }
    return out;
}

}  // namespace kdr
