#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deffile/engine_number.h"
#include "motif/motif_model.h"

namespace kdr {

class IniDocument;
struct AppState;

// How a key's raw value reaches its field and how the field is written back.
enum class MotifKind {
    Text,    // the DefValue
    Flag,    // true exactly when the DefValue is "1"; written "1" or "0"
    Font,    // as Text, but an empty field is not written
    Copy,    // as Text, the whole value also into one preview field
    Pair,    // as Text, the value also cut by SplitPair into two preview fields
    Scale,   // as Pair, each part turned into a percentage
    Choice,  // p2.cursor.blink: the value as an index, -1 when neither 0 nor 1
};

struct MotifKey {
    const char* section;
    const char* key;
    MotifKind kind;
    const char* name;  // the field's control
    MotifText text = nullptr;
    MotifFlag flag = nullptr;
    MotifText previewX = nullptr;  // also the one field of a Copy key
    MotifText previewY = nullptr;
    // The versus scales: an absent or empty key reads as "1,1".
    bool defaultOneOne = false;
    // What the engine reads the value as: numbers for every key but the texts and file names
    // (names, files, music, menu and team titles, the win text, storyboards); sprite, sound
    // and font references are lists of numbers too.
    NumberKind numbers = NumberKind::None;

    std::string RawName() const { return std::string(section) + "/" + key; }
};

// The 171 keys in the order they are written, section by section.
const std::vector<MotifKey>& MotifKeys();
// Indexes into MotifKeys() in the order they are read. The order differs from the writing
// order in four sections; it decides where a stopped read ends, and the cell scale that
// portrait.scale gives replaces the automatic one worked out when cell.size was read.
const std::vector<std::size_t>& MotifReadOrder();

// The motif's folder below data, from the motif value (a DefValue): the folder that follows
// the first folder of the path, with its separator ("data/kfm/system.def" gives "kfm/"), or
// empty.
std::string MotifFolderOf(const std::string& motif);

// (x, y) of a value: x the text before its first ",", as it stands; y the text after it,
// trimmed. Without a ",", x is empty and y the whole value trimmed.
std::pair<std::string, std::string> SplitPair(std::string_view value);

// A scale ("0.35", blanks around it allowed, "." whatever the locale) as a whole percentage
// ("35"), halfway to even. Throws "'%s' is not a valid floating point value".
std::string ScaleToPercent(const std::string& scale);
// A percentage as a scale: times 0.01, in the shortest decimal form of at most fifteen
// significant digits, without exponent ("35" gives "0.35", "100" gives "1"). Throws
// "'%s' is not a valid floating point value".
std::string PercentToScale(const std::string& percent);

// Reads every key from `doc` in the reading order into the model, keeping each raw value, and
// the raw [Info] name, author and [Files] select, fight into the state's PackName, PackAuthor,
// SelectFile and FightFile. With `autoScale` on, reading cell.size also works out the cell
// scale. A key the file lacks never stops the read: its field takes the value a missing key
// reads as (empty, off, "1,1" for the five scales, NO for p2.cursor.blink). A scale part that
// is there but not a number, or a
// p2.cursor.blink that is not a whole number, stops the read at that key with its message after
// the file and the key ("data/kfm/system.def, [Select Info] portrait.scale: ..."); what came
// before it stays read.
void ReadSystemDefKeys(const IniDocument& doc, MotifModel& model, AppState& state, bool autoScale);
// Writes, in table order, each key whose line would not read as its field now: a changed value
// replaces its line as key=value followed by the line's comment (quoted when the line held a
// quoted text); a key the file lacks is added only when its field is not what a missing key
// reads as. Every other line stays byte for byte; empty font fields are left as the file has
// them.
void WriteSystemDefKeys(IniDocument& doc, const MotifModel& model);

// The motif's system.def as an error of one of its keys names it ("data/pack/system.def").
std::string SystemDefInMessage(const AppState& state);

// Derives MotifFolder, then reads the keys of the file (SystemDefPath) into `motif`
// (ReadSystemDefKeys, with `autoScale`), and the file's code page into `motif.codePage`.
void ReadSystemDef(AppState& state, bool autoScale, MotifModel& motif);
// Writes the model into the motif's system.def in one piece; throws "Unable to write to %s"
// and leaves the file as it was when it cannot be written.
void WriteSystemDef(const AppState& state, const MotifModel& motif);

}  // namespace kdr
