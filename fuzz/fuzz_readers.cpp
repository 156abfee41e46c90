// The key readers of mugen.cfg and system.def and the fight screen's section view on any file:
// they end with a kdr::Error or read through, never with anything else, and the section view
// lists each key once with a value.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "config/engine_config.h"
#include "config/mugen_cfg.h"
#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "fight/fight_sections.h"
#include "ini_reference.h"
#include "motif/motif_model.h"
#include "motif/system_def.h"
#include "platform/error.h"
#include "platform/text.h"

namespace {

using kdr::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kdr::IniDocument doc = kdr::IniDocument::Parse(text);

    kdr::EngineConfig config;
    std::string motif;
    try {
        kdr::ReadEngineConfig(doc, config, motif);
    } catch (const kdr::Error&) {
    }

    for (bool autoScale : {false, true}) {
        kdr::MotifModel model;
        kdr::AppState state;
        try {
            kdr::ReadSystemDefKeys(doc, model, state, autoScale);
        } catch (const kdr::Error&) {
        }
    }

    for (const char* section : {"Lifebar", "Round", "Files", "Time"}) {
        const auto rows = kdr::SectionRows(doc, section);
        Check(!rows.empty(), "the section view has a row");
        std::set<std::string> keys;
        for (const auto& row : rows) {
            if (rows.size() == 1 && row.key.empty())
                break;
            Check(!row.value.empty(), "a listed key has a value", row.key);
            Check(keys.insert(kdr::AsciiLower(row.key)).second, "a key is listed once", row.key);
        }
    }
    return 0;
}
