#pragma once

#include <QIcon>

namespace kdr {

// The pictures of the main window's navigation buttons, drawn in one style.
enum class NavPicture { Characters, Stages, Config, System, Fight, Screenpacks, Options };

QIcon NavIcon(NavPicture picture);

}  // namespace kdr
