#include "platform/error.h"

namespace kdr {

Error WriteError(const std::string& path) {
    return Error("Unable to write to " + path);
}

}  // namespace kdr
