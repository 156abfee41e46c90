/*
 * Decides whether an address may go to the browser, ignoring the case of its scheme.
 */
#include "packs/options.h"

#include "platform/text.h"

namespace kdr {

bool IsWebAddress(const std::string& url) {
    const std::string lower = AsciiLower(url);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace kdr
