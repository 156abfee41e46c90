/*
 * Checks the number fields of the workspace's configuration and motif against the raw text their
 * files hold. Two loops walk a key table each, reach the field through the key's member pointer
 * and pass it on with its raw text to one shared check. The first unreadable edit ends the whole
 * pass by exception, and the workspace itself is only read.
 */
#include "app/number_check.h"

#include "engine/engine_paths.h"

#include "app/workspace.h"
#include "config/mugen_cfg.h"
#include "deffile/def_value.h"
#include "deffile/engine_number.h"
#include "motif/system_def.h"
#include "platform/error.h"

namespace kdr {

namespace {

void Require(const std::string& value, const std::string& kept, NumberKind kind,
             const std::string& file, const char* section, const char* key) {
    if (kind == NumberKind::None || value == DefValue(kept))
        return;
    try {
        RequireNumber(value, kind);
    } catch (const Error& e) {
        throw KeyError(file, section, key, e.what());
    }
}

}  // namespace

void CheckEditedNumbers(const Workspace& ws) {
    const std::vector<ConfigKey>& keys = ConfigKeys();
    const std::string cfg = FileInMessage(ws.state.MugenPath, MugenCfgPath(ws.state.MugenPath));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& k = keys[i];
        if (k.text == nullptr)
            continue;
        // raw is matched to ConfigKeys() by index, so both must keep one order; past its end an
        // empty text is compared instead.
        const std::string kept = i < ws.config.raw.size() ? ws.config.raw[i] : std::string();
        Require(ws.config.*k.text, kept, k.numbers, cfg, k.section, k.key);
    }
    const std::string def = SystemDefInMessage(ws.state);
    for (const MotifKey& k : MotifKeys()) {
        if (k.text == nullptr)
            continue;
        const auto kept = ws.motif.Raw.find(k.RawName());
        Require(ws.motif.*k.text, kept != ws.motif.Raw.end() ? kept->second : std::string(),
                k.numbers, def, k.section, k.key);
    }
}

}  // namespace kdr
