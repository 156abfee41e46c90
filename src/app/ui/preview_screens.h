#pragma once

#include <memory>

#include "motif/preview_picture.h"

namespace kdr {

struct Workspace;

namespace screen {
class ScreenResources;
}

// The engine's pictures of the select and versus screens for the preview: the installation as
// the tool holds it (the motif's unsaved edits, the roster as it will be saved), the
// screenpack's sprites and fonts kept between drawings, the characters' portraits from the
// portrait loader, never read on the interface thread: one not decoded yet is asked for and
// shows when it arrives.
class PreviewScreens {
public:
    explicit PreviewScreens(Workspace& ws);
    ~PreviewScreens();

    EnginePicture Draw(PreviewMode mode, int width, int height);

private:
    Workspace& m_ws;
    std::unique_ptr<screen::ScreenResources> m_resources;
};

}  // namespace kdr
