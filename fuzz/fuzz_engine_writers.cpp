// The mugen.cfg, system.def and fight.def writers on any file: a save right after a read gives
// back every byte, and after edits of the model no line that the writer does not own changes
// (its key lines: the first line of each of its keys in the first section of that name, and
// the header of a section it adds), while a second save of the same model changes nothing.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/engine_config.h"
#include "config/mugen_cfg.h"
#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "fight/fight_def.h"
#include "ini_reference.h"
#include "motif/motif_model.h"
#include "motif/system_def.h"
#include "platform/error.h"
#include "split_input.h"

namespace {

using kdr::fuzz::Check;
using kdr::fuzz::RefDoc;
using kdr::fuzz::RefLine;

using Keys = std::vector<std::pair<std::string, std::string>>;

// Takes bytes off the front of the operations.
struct Ops {
    std::string_view bytes;

    bool Empty() const { return bytes.empty(); }
    unsigned char Byte() {
        if (bytes.empty())
            return 0;
        const auto b = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        return b;
    }
    // A text as a field can hold one that reads back as itself: no ";" (a comment starts
    // there), no double quote, no blank at either end.
    std::string Text() {
        const std::size_t n = std::min<std::size_t>(Byte() % 12, bytes.size());
        std::string text;
        for (char c : bytes.substr(0, n)) {
            if (c != ';' && c != '"' && c != '\r' && c != '\n')
                text.push_back(c);
        }
        bytes.remove_prefix(n);
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
            text.pop_back();
        while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
            text.erase(0, 1);
        return text;
    }
};

// The lines of `doc` the writer owns: the first line of each of its keys in the first section
// of that name, and the header of each of its sections that `input` does not have.
std::vector<char> OwnedLines(const RefDoc& doc, const Keys& keys, const RefDoc& input) {
    std::vector<char> owned(doc.lines.size(), 0);
    for (const auto& [section, key] : keys) {
        if (const auto at = doc.KeyLine(section, key))
            owned[*at] = 1;
    }
    for (const auto& [section, key] : keys) {
        if (const auto at = doc.Section(section); at && !input.Section(section))
            owned[*at] = 1;
    }
    return owned;
}

// Every line the writer does not own is in the output as in the input, in the same order; only
// the input's last line may have gained the line end that a line added after it needs.
void CheckOnlyOwnedLinesChange(std::string_view before, const std::string& after,
                               const Keys& keys) {
    const RefDoc in = RefDoc::Parse(before);
    const RefDoc out = RefDoc::Parse(after);
    Check(in.bom == out.bom, "the byte order mark stays");
    std::vector<const RefLine*> kept[2];
    const std::vector<char> ownedIn = OwnedLines(in, keys, in);
    const std::vector<char> ownedOut = OwnedLines(out, keys, in);
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        if (!ownedIn[i])
            kept[0].push_back(&in.lines[i]);
    }
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        if (!ownedOut[i])
            kept[1].push_back(&out.lines[i]);
    }
    Check(kept[0].size() == kept[1].size(), "the lines the writer does not own stay", after);
    for (std::size_t i = 0; i < kept[0].size(); ++i) {
        const RefLine& a = *kept[0][i];
        const RefLine& b = *kept[1][i];
        Check(a.text == b.text, "a line the writer does not own keeps its text", a.text);
        const bool lastGainedEnd = a.end.empty() && &a == &in.lines.back();
        Check(a.end == b.end || lastGainedEnd, "a line the writer does not own keeps its end",
              a.text);
    }
}

void MugenCfg(std::string_view file, Ops ops) {
    const kdr::IniDocument read = kdr::IniDocument::Parse(file);
    kdr::EngineConfig config;
    std::string motif;
    try {
        kdr::ReadEngineConfig(read, config, motif);
    } catch (const kdr::Error&) {
        return;
    }
    kdr::IniDocument doc = read;
    kdr::WriteEngineConfig(config, doc);
    Check(doc.Serialize() == file, "mugen.cfg: a save right after a read changes nothing");
    Check(doc.IsAsParsed(doc.Serialize()), "mugen.cfg: an unchanged file is not written");

    const auto& rows = kdr::ConfigKeys();
    Keys keys;
    for (const kdr::ConfigKey& row : rows) {
        keys.emplace_back(row.section, row.key);
        // A file with [Video Win] or [Sound Win] and no plain section keeps those keys there.
        if (std::string_view(row.section) == "Video" || std::string_view(row.section) == "Sound")
            keys.emplace_back(std::string(row.section) + " Win", row.key);
    }
    while (!ops.Empty()) {
        const kdr::ConfigKey& row = rows[ops.Byte() % rows.size()];
        if (row.kind == kdr::KeyKind::CdaDevice)
            config.cdaDevice = {ops.Byte() % 2 == 0 ? 0 : -1, ops.Text()};
        else if (row.number != nullptr)
            config.*row.number = static_cast<signed char>(ops.Byte());
        else if (row.text != nullptr)
            config.*row.text = ops.Text();
        else if (row.flag != nullptr)
            config.*row.flag = !(config.*row.flag);
    }
    kdr::WriteEngineConfig(config, doc);
    const std::string saved = doc.Serialize();
    CheckOnlyOwnedLinesChange(file, saved, keys);
    kdr::IniDocument again = kdr::IniDocument::Parse(saved);
    kdr::WriteEngineConfig(config, again);
    Check(again.Serialize() == saved, "mugen.cfg: a second save of the same model changes nothing");
}

void SystemDef(std::string_view file, Ops ops) {
    const kdr::IniDocument read = kdr::IniDocument::Parse(file);
    kdr::MotifModel model;
    kdr::AppState state;
    try {
        kdr::ReadSystemDefKeys(read, model, state, true);
    } catch (const kdr::Error&) {
        return;
    }
    kdr::IniDocument doc = read;
    kdr::WriteSystemDefKeys(doc, model);
    Check(doc.Serialize() == file, "system.def: a save right after a read changes nothing");

    const auto& motifKeys = kdr::MotifKeys();
    Keys keys;
    for (const kdr::MotifKey& key : motifKeys)
        keys.emplace_back(key.section, key.key);
    while (!ops.Empty()) {
        const kdr::MotifKey& key = motifKeys[ops.Byte() % motifKeys.size()];
        if (key.text != nullptr)
            model.*key.text = ops.Text();
        else if (key.flag != nullptr)
            model.*key.flag = !(model.*key.flag);
        else
            model.selectP2CursorBlink = static_cast<signed char>(ops.Byte());
    }
    kdr::WriteSystemDefKeys(doc, model);
    const std::string saved = doc.Serialize();
    CheckOnlyOwnedLinesChange(file, saved, keys);
    kdr::IniDocument again = kdr::IniDocument::Parse(saved);
    kdr::WriteSystemDefKeys(again, model);
    Check(again.Serialize() == saved,
          "system.def: a second save of the same model changes nothing");
}

void FightDef(std::string_view file, Ops ops) {
    const kdr::IniDocument read = kdr::IniDocument::Parse(file);
    kdr::FightFiles files;
    kdr::ReadFightFiles(read, files);
    kdr::IniDocument doc = read;
    kdr::WriteFightFiles(doc, files);
    Check(doc.Serialize() == file, "fight.def: a save right after a read changes nothing");

    Keys keys;
    for (const kdr::FightFileKey& key : kdr::kFightFileKeys)
        keys.emplace_back("Files", key.key);
    while (!ops.Empty())
        files.Field(ops.Byte() % kdr::FightFiles::kCount) = ops.Text();
    kdr::WriteFightFiles(doc, files);
    const std::string saved = doc.Serialize();
    CheckOnlyOwnedLinesChange(file, saved, keys);
    kdr::IniDocument again = kdr::IniDocument::Parse(saved);
    kdr::WriteFightFiles(again, files);
    Check(again.Serialize() == saved, "fight.def: a second save of the same model changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [file, ops] = kdr::fuzz::SplitInput(data, size);
    MugenCfg(file, Ops{ops});
    SystemDef(file, Ops{ops});
    FightDef(file, Ops{ops});
    return 0;
}
