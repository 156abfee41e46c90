/*
 * Rewrites the other system's separators as this one's in a copy of the path.
 */
#include "platform/shown_path.h"

#include <algorithm>

namespace kdr {

std::string ShownPath(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#else
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

}  // namespace kdr
