/*
 * Generates a complete engine folder from a seed: stages, characters, the four engine files with
 * their backups, screenpacks and kdr.ini. GenerateEngine runs the steps; the functions before it
 * build a file's bytes in memory, and WriteBytes puts them on the disk. They share one Rng, so a
 * draw added, dropped or moved anywhere changes what comes after it. Stages and characters are
 * made first, because the rosters pick from the manifest that GenerateEngine fills. The key tables
 * are also handed to the benchmarks, so they must agree with what is written.
 */
#include "bench/engine_generator.h"
#include "bench/health_planting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

#include "bench/sprite_writer.h"

namespace kdr::bench {

namespace stdfs = std::filesystem;

namespace {

// Draws from std::mt19937 only through Below(), so the sequence of every file is fixed by the
// seed alone.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_gen(seed) {}

    // Uniform in 0..n-1 (n > 0), without the bias of a plain modulo.
    std::uint32_t Below(std::uint32_t n) {
        // For n = 100 the 2^32 values of the generator leave a rest of 96, so limit is 4294967200
        // and a draw among the top 96 is thrown away and repeated. What remains splits evenly over
        // the hundred results. The sums need 64 bits, since 2^32 itself does not fit in 32. With n
        // = 0 the modulo would divide by zero.
        const std::uint64_t range = std::uint64_t(1) << 32;
        const std::uint64_t limit = range - range % n;
        std::uint64_t v;
        do {
            v = m_gen();
        } while (v >= limit);
        return static_cast<std::uint32_t>(v % n);
    }
    // Both ends are included: Between(-1, 255) is -1 plus a draw from 257 values. hi must not be
    // below lo, or the count passed to Below is zero or wraps round.
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(hi - lo + 1)); }
    // Percent(15) is true for the draws 0 to 14. Whatever p is, the call takes a draw, so changing
    // a percentage alone does not shift the sequence at this point.
    bool Percent(int p) { return static_cast<int>(Below(100)) < p; }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        // The vector must not be empty, since Below(0) has no valid result. The reference returned
        // points into the vector, so it has to be used before the vector grows.
        return items[Below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    std::mt19937 m_gen;
};

// An engine file under construction: every line ends in CR LF.
class Text {
public:
    // One insertion is one line, so an empty string writes a blank line, and two adjacent literals
    // without << between them make a single line. A text with a line break of its own would still
    // count as one line.
    Text& operator<<(std::string_view line) {
        m_bytes.append(line);
        m_bytes.append("\r\n");
        ++m_lines;
        return *this;
    }
    // Takes over the line count along with the bytes, because CharDef fills its file up to a
    // number of lines and has its [Info] section appended this way.
    void Append(const Text& other) {
        m_bytes += other.m_bytes;
        m_lines += other.m_lines;
    }
    std::size_t Size() const { return m_bytes.size(); }
    int Lines() const { return m_lines; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    int m_lines = 0;
};

// Creates the folders on the way to the file, so callers can write in any order. An existing file
// is replaced. Binary mode matters on Windows, where text mode would turn the CR LF that Text
// writes into CR CR LF.
void WriteBytes(const stdfs::path& path, const std::string& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, since the last buffered bytes may reach the disk only here, and a
    // full disk would otherwise go unnoticed until the destructor, which reports nothing.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Changes ASCII letters alone, without asking the locale. A word that starts with a Windows-1252
// byte such as \xE7 comes back as it was, and so does an empty one.
std::string Capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Like Capitalised this leaves bytes outside A to Z alone, so accented letters keep their
// Windows-1252 value and the result does not depend on the machine's locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Words

constexpr std::array<const char*, 40> kSyllables = {
    "ka",  "ri",   "to", "ren", "na",  "os", "win", "bel", "mar", "dor", "ze",  "lu", "vik", "sa",
    "mi",  "ra",   "jo", "tha", "gor", "el", "ix",  "fen", "dra", "ko",  "sha", "ul", "bra", "nim",
    "tor", "quel", "an", "zu",  "ven", "ki", "lo",  "ser", "gal", "ty",  "mo",  "rek"};

// Windows-1252 syllables: the engine's files are in that code page, and names with these bytes
// must survive every read and write.
constexpr std::array<const char*, 4> kAccented = {"\xE7o",
                                                  "\xE7"
                                                  "a",
                                                  "l\xE9", "n\xE3o"};

constexpr std::array<const char*, 16> kEpithets = {
    "the Wanderer", "of the Quarry", "Kid",          "EX",      "the Bell Keeper", "Alpha",
    "(Boss)",       "the Red",       "of the North", "Mk II",   "the Silent",      "Zero",
    "the Younger",  "Prime",         "of Ashes",     "the Tide"};

constexpr std::array<const char*, 16> kFirstNames = {
    "Mara", "Tobin", "Ines", "Jonas", "Rui",  "Alba",  "Kenji", "Lotte",
    "Odo",  "Sefa",  "Yara", "Piet",  "Nuno", "Irena", "Caio",  "Fran\xE7oise"};
// A hex escape takes in as many hex digits as follow it. The last name is therefore split into two
// literals: joined, the "a" after \xE7 would become part of the escape. "Fran\xE7oise" above can
// stay whole, because "o" is no hex digit.
constexpr std::array<const char*, 12> kLastNames = {"Quill",
                                                    "Hale",
                                                    "Corvo",
                                                    "Varga",
                                                    "Moss",
                                                    "Ito",
                                                    "Brandt",
                                                    "Lune",
                                                    "Okafor",
                                                    "Reyes",
                                                    "Sauer",
                                                    "Gon\xE7"
                                                    "alves"};

constexpr std::array<const char*, 16> kAdjectives = {"Old",
                                                     "Red",
                                                     "Frozen",
                                                     "Sunken",
                                                     "High",
                                                     "Hidden",
                                                     "Burning",
                                                     "Silent",
                                                     "Grey",
                                                     "Iron",
                                                     "Golden",
                                                     "Broken",
                                                     "Night",
                                                     "Low",
                                                     "Windy",
                                                     "Pra\xE7"
                                                     "a"};
constexpr std::array<const char*, 16> kPlaces = {
    "Harbor", "Quarry", "Belltower", "Temple", "Market", "Bridge", "Dojo",   "Rooftop",
    "Forest", "Canyon", "Station",   "Arena",  "Garden", "Palace", "Shrine", "Docks"};

// None of the words holds a semicolon, an equals sign or a bracket, so a generated comment cannot
// pass for a key or a section header. Keep it so when adding words.
constexpr std::array<const char*, 24> kCommentWords = {
    "the",    "value",  "gives", "position", "of",       "element", "sprite", "offset",
    "screen", "player", "font",  "sound",    "when",     "set",     "to",     "this",
    "layer",  "ticks",  "is",    "drawn",    "relative", "cursor",  "x,y",    "default"};

// Two numbers "x,y". Each draw is its own statement: the operands of + are evaluated in an
// unspecified order, which would make the bytes depend on the compiler.
std::string Pair(Rng& rng, int xlo, int xhi, int ylo, int yhi) {
    const int x = rng.Between(xlo, xhi);
    const int y = rng.Between(ylo, yhi);
    return std::to_string(x) + "," + std::to_string(y);
}

std::string Author(Rng& rng) {
    // The first name is drawn in a statement of its own, for the reason given at Pair: with both
    // draws in one expression a compiler could swap them.
    const std::string first = rng.Pick(kFirstNames);
    return first + " " + rng.Pick(kLastNames);
}

std::string Word(Rng& rng) {
    std::string word;
    const int syllables = rng.Between(2, 3);
    for (int i = 0; i < syllables; ++i) {
        // One syllable in 200 is accented, so with two or three syllables about one word in eighty
        // holds a Windows-1252 byte. Among thousands of characters that gives a few dozen or more
        // folder names with such bytes.
        word += (rng.Below(200) == 0) ? rng.Pick(kAccented) : rng.Pick(kSyllables);
    }
    return word;
}

// A word not handed out before: a number is added where the syllables repeat.
std::string UniqueWord(Rng& rng, std::set<std::string>& used) {
    std::string word = Word(rng);
    std::string candidate = word;
    // insert tests and records in one step. With "karen" and "karen2" taken, a third "karen" fails
    // twice and leaves as "karen3". Repeats are common in large sets, as two plain syllables give
    // just 40 x 40 = 1600 words. The loop draws nothing, so a repeat does not shift the sequence.
    // The syllables are lower case, so the names also stay distinct where the file system ignores
    // case.
    for (int n = 2; !used.insert(candidate).second; ++n) {
        candidate = word + std::to_string(n);
    }
    return candidate;
}

// The result has the form "; word word", with four to fourteen words. Callers rely on that start:
// substr(1) drops the semicolon and keeps the space, substr(2) drops both.
std::string Sentence(Rng& rng) {
    std::string text = ";";
    const int words = rng.Between(4, 14);
    for (int i = 0; i < words; ++i) {
        text += ' ';
        text += rng.Pick(kCommentWords);
    }
    return text;
}

// With lines = 0 nothing is written and nothing drawn, which CharDef uses for files without a
// leading comment.
void CommentBlock(Text& out, Rng& rng, int lines) {
    for (int i = 0; i < lines; ++i) {
        out << Sentence(rng);
    }
}

// A key spelled as content made by hand often spells it: "P2.Cursor.StartCell", "MENU.POS".
std::string OddCase(const std::string& key, Rng& rng) {
    std::string out = key;
    // "p2.cursor.startcell" becomes "P2.CURSOR.STARTCELL", "P2.Cursor.Startcell" or
    // "P2.cursor.startcell", each in a third of the calls. The key tables keep the plain spelling,
    // so a look-up succeeds only if it ignores case.
    switch (rng.Below(3)) {
        case 0:
            for (char& c : out) {
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            }
            break;
        case 1: {
            bool start = true;
            for (char& c : out) {
                if (start && c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                // The letter after a dot is raised next; after any other character the flag falls,
                // so the rest of a part keeps its case.
                start = c == '.';
            }
            break;
        }
        default:
            out = Capitalised(out);
            break;
    }
    return out;
}

// "key = value", with the spacing and the comments that hand-edited files have.
std::string KeyLine(Rng& rng, const std::string& key, const std::string& value,
                    const std::string& comment = std::string()) {
    std::string line;
    // Of ten lines about one reads "key=value", one "key =value" and eight "key = value", so a
    // reader meets the equals sign with and without spaces round it.
    switch (rng.Below(10)) {
        case 0:
            line = key + "=" + value;
            break;
        case 1:
            line = key + " =" + value;
            break;
        default:
            line = key + " = " + value;
            break;
    }
    if (!comment.empty()) {
        // Pads short lines so that the semicolon lands in column 33: "Life = 100" has 10
        // characters and gets 22 spaces. A line of 32 or more gets one space or tab instead, and
        // just that case takes a draw, so the length of a key or value can influence the sequence
        // after it.
        if (line.size() < 32)
            line.append(32 - line.size(), ' ');
        else
            line += rng.Percent(50) ? " " : "\t";
        line += ";" + comment;
    }
    return line;
}

// ---------------------------------------------------------------------------------------------
// mugen.cfg

const std::vector<KeyRef> kMugenCfgKeys = [] {
    // A list beside the text that MugenCfg writes, not its source: a key added here must be added
    // there too, in the same section. The section is part of the identity, since GameSpeed stands
    // in both [Options] and [Config], and WavVolume and MidiVolume in both [Options] and [Sound].
    std::vector<KeyRef> keys = {
        {"Options", "Difficulty"},
        {"Options", "Life"},
        {"Options", "Time"},
        {"Options", "GameSpeed"},
        {"Options", "WavVolume"},
        {"Options", "MidiVolume"},
        {"Options", "Team.1VS2Life"},
        {"Options", "Team.LoseOnKO"},
        {"Options", "motif"},
        {"Rules", "GameType"},
        {"Rules", "Default.Attack.LifeToPowerMul"},
        {"Rules", "Default.GetHit.LifeToPowerMul"},
        {"Rules", "Super.TargetDefenceMul"},
        {"Config", "GameSpeed"},
        {"Config", "DrawShadows"},
        {"Config", "HelperFrameEffects"},
        {"Config", "FirstRun"},
        {"Debug", "Debug"},
        {"Debug", "AllowDebugMode"},
        {"Debug", "AllowDebugKeys"},
        {"Debug", "Speedup"},
        {"Debug", "StartStage"},
        {"Video", "Width"},
        {"Video", "Height"},
        {"Video", "Depth"},
        {"Video", "Stretch"},
        {"Video", "DoubleRes"},
        {"Video", "Vesamode"},
        {"Video", "VRetrace"},
        {"Sound", "Sound"},
        {"Sound", "StereoEffects"},
        {"Sound", "PanningWidth"},
        {"Sound", "ReverseStereo"},
        {"Sound", "WavDevice"},
        {"Sound", "WavChannels"},
        {"Sound", "ModVoices"},
        {"Sound", "MidiDevice"},
        {"Sound", "MasterWavVolume"},
        {"Sound", "WavVolume"},
        {"Sound", "MidiVolume"},
        {"Sound", "MP3Volume"},
        {"Sound", "ModVolume"},
        {"Sound", "CDAVolume"},
        {"Sound", "PlayMIDI"},
        {"Sound", "PlayMP3"},
        {"Sound", "PlayMOD"},
        {"Sound", "PlayCDA"},
        {"Sound", "CDADevice"},
        {"Misc", "PlayerCache"},
        {"Misc", "BufferedRead"},
        {"Misc", "UnloadSystem"},
        {"Misc", "Expires"},
        {"Arcade", "AI.RandomColor"},
        {"Arcade", "AI.Cheat"},
        {"Input", "P1.UseKeyboard"},
        {"Input", "P2.UseKeyboard"},
        {"Input", "P1.Joystick.type"},
        {"Input", "P2.Joystick.type"},
        {"Input", "ForceFeedback"},
    };
    static const char* const inputSections[] = {"P1 Keys", "P2 Keys", "P1 Joystick", "P2 Joystick"};
    static const char* const inputKeys[] = {"Jump", "Crouch", "Left", "Right", "A",    "B",
                                            "C",    "X",      "Y",    "Z",     "Start"};
    // Four sections with the same eleven keys add 44 entries, in the order in which MugenCfg
    // writes them.
    for (const char* section : inputSections) {
        for (const char* key : inputKeys) {
            keys.push_back({section, key});
        }
    }
    return keys;
}();

// Builds the whole mugen.cfg in memory. `stage` becomes the value of StartStage and may be empty.
// Values are drawn within the ranges that the trailing comments state, such as 1 to 8 for
// Difficulty, so that a reader finds a plausible file whatever the seed.
std::string MugenCfg(Rng& rng, const std::string& stage) {
    const auto bit = [&] { return std::string(rng.Percent(50) ? "1" : "0"); };
    const auto num = [&](int lo, int hi) { return std::to_string(rng.Between(lo, hi)); };
    // Since C++17 the operands of << are evaluated from left to right, so the draws in a chain
    // happen in reading order. The value passed to KeyLine is drawn before KeyLine draws its
    // spacing. Both orders are part of the file's content.
    Text out;
    out << "; Engine configuration"
        << "; Lines starting with a semicolon are comments. Most "
           "settings can also"
        << "; be changed from the options screen inside the game."
        << "";

    out << "[Options]";
    out << KeyLine(rng, "Difficulty", num(1, 8), "1 (easiest) to 8 (hardest)");
    out << KeyLine(rng, "Life", num(50, 300), "percentage of the normal life");
    out << KeyLine(rng, "Time", rng.Percent(20) ? "-1" : num(30, 99),
                   "round time, -1 for no time limit");
    out << KeyLine(rng, "GameSpeed", rng.Percent(70) ? "0" : num(-9, 9), "-9 to 9");
    out << KeyLine(rng, "WavVolume", num(0, 100), "0 to 100");
    out << KeyLine(rng, "MidiVolume", num(0, 100), "0 to 100");
    out << KeyLine(rng, "Team.1VS2Life", num(100, 200));
    out << KeyLine(rng, "Team.LoseOnKO", bit(), "1 = the team loses when one member is KO");
    out << KeyLine(rng, "motif", "data/system.def", "screenpack to use") << "";

    out << "[Rules]"
        << "GameType = VS"
        << "Default.Attack.LifeToPowerMul = .7"
        << "Default.GetHit.LifeToPowerMul = .6"
        << "Super.TargetDefenceMul = 1.5"
        << "";

    out << "[Config]" << KeyLine(rng, "GameSpeed", "60", "frames per second")
        << KeyLine(rng, "DrawShadows", bit()) << KeyLine(rng, "HelperFrameEffects", bit())
        << KeyLine(rng, "FirstRun", "0") << "";

    out << "[Debug]"
        << "; Keep Debug at 0 for normal play." << KeyLine(rng, "Debug", "0")
        << KeyLine(rng, "AllowDebugMode", bit()) << KeyLine(rng, "AllowDebugKeys", bit())
        << KeyLine(rng, "Speedup", "0") << KeyLine(rng, "StartStage", stage) << "";

    static const std::array<std::array<const char*, 2>, 4> resolutions = {
        {{"320", "240"}, {"640", "480"}, {"800", "600"}, {"1024", "768"}}};
    static const std::array<const char*, 4> depths = {"8", "16", "24", "32"};
    static const std::array<const char*, 5> vesa = {"1", "Linear", "Banked", "3", "linear"};
    // One draw picks the whole pair, so that width and height belong together: 640 comes with 480,
    // not with 768.
    const auto& res = rng.Pick(resolutions);
    out << "[Video]" << KeyLine(rng, "Width", res[0]) << KeyLine(rng, "Height", res[1])
        << KeyLine(rng, "Depth", rng.Pick(depths), "8, 16, 24 or 32")
        << KeyLine(rng, "Stretch", bit()) << KeyLine(rng, "DoubleRes", num(0, 3))
        << KeyLine(rng, "Vesamode", rng.Pick(vesa), "1, Linear, Banked or 3")
        << KeyLine(rng, "VRetrace", bit()) << "";

    static const std::array<const char*, 10> wav = {"NONE", "AUTO",  "SB",   "SB10", "SB15",
                                                    "SB20", "SBPRO", "SB16", "GUS",  "audiodrive"};
    static const std::array<const char*, 11> midi = {
        "NONE", "AUTO", "ADLIB", "OPL2", "2xopl2", "OPL3", "SB", "MPU", "GUS", "DIGMID", "AWE32"};
    // CDADevice is left empty with a chance of 80 percent while a comment follows on the same
    // line, so a reader that did not cut comments off would take the comment for the value.
    out << "[Sound]" << KeyLine(rng, "Sound", "1") << KeyLine(rng, "StereoEffects", bit())
        << KeyLine(rng, "PanningWidth", num(0, 255)) << KeyLine(rng, "ReverseStereo", bit())
        << KeyLine(rng, "WavDevice", rng.Pick(wav)) << KeyLine(rng, "WavChannels", num(1, 16))
        << KeyLine(rng, "ModVoices", num(1, 16)) << KeyLine(rng, "MidiDevice", rng.Pick(midi))
        << KeyLine(rng, "MasterWavVolume", num(0, 255)) << KeyLine(rng, "WavVolume", num(0, 255))
        << KeyLine(rng, "MidiVolume", num(0, 255)) << KeyLine(rng, "MP3Volume", num(0, 255))
        << KeyLine(rng, "ModVolume", num(0, 255))
        << KeyLine(rng, "CDAVolume", num(-1, 255), "-1 leaves the drive volume alone")
        << KeyLine(rng, "PlayMIDI", bit()) << KeyLine(rng, "PlayMP3", bit())
        << KeyLine(rng, "PlayMOD", bit()) << KeyLine(rng, "PlayCDA", bit())
        << KeyLine(rng, "CDADevice", rng.Percent(80) ? "" : "D:", "blank for the default drive")
        << "";

    out << "[Misc]" << KeyLine(rng, "PlayerCache", num(0, 8)) << KeyLine(rng, "BufferedRead", bit())
        << KeyLine(rng, "UnloadSystem", bit()) << KeyLine(rng, "Expires", "0") << "";

    out << "[Arcade]" << KeyLine(rng, "AI.RandomColor", bit()) << KeyLine(rng, "AI.Cheat", bit())
        << "";

    static const std::array<const char*, 9> joy = {"0", "1", "4", "6", "8", "20", "21", "22", "23"};
    out << "[Input]" << KeyLine(rng, "P1.UseKeyboard", "1") << KeyLine(rng, "P2.UseKeyboard", bit())
        << KeyLine(rng, "P1.Joystick.type", rng.Pick(joy), "0 disabled, 4/6/8 buttons")
        << KeyLine(rng, "P2.Joystick.type", rng.Pick(joy)) << KeyLine(rng, "ForceFeedback", "0")
        << "";

    // The first index is the player, the second the position in inputKeys, so the columns must
    // keep the order of that list: scanCodes[0][4], which is 44, is written as "A" under [P1
    // Keys]. The loops below count to 11, the length of both.
    static const int scanCodes[2][11] = {{200, 208, 203, 205, 44, 45, 46, 30, 31, 32, 28},
                                         {72, 80, 75, 77, 23, 24, 25, 36, 37, 38, 156}};
    static const char* const inputKeys[] = {"Jump", "Crouch", "Left", "Right", "A",    "B",
                                            "C",    "X",      "Y",    "Z",     "Start"};
    out << "; Keyboard scan codes.";
    for (int p = 0; p < 2; ++p) {
        out << (p == 0 ? "[P1 Keys]" : "[P2 Keys]");
        for (int k = 0; k < 11; ++k) {
            out << KeyLine(rng, inputKeys[k], std::to_string(scanCodes[p][k]));
        }
        out << "";
    }
    out << "; Joystick buttons.";
    for (int p = 0; p < 2; ++p) {
        out << (p == 0 ? "[P1 Joystick]" : "[P2 Joystick]");
        for (int k = 0; k < 11; ++k) {
            // The first player gets the numbers 1 to 11, the second starts 32 higher with 33 to
            // 43, so no number occurs in both sections.
            out << KeyLine(rng, inputKeys[k], std::to_string(p * 32 + k + 1));
        }
        // The last section gets no blank line behind it, so the file ends with the line of its
        // Start key.
        if (p == 0)
            out << "";
    }
    return out.Bytes();
}

// ---------------------------------------------------------------------------------------------
// system.def

// Value kinds: 't' text as given, 'q' text in quotes, 'f' flag, 's' scale pair, 'b' the
// p2 cursor blink choice, 'r' rows, 'c' columns, 'p' a position pair.
struct SysKey {
    const char* section;
    const char* key;
    char kind;
    // Written as it stands for the kinds 't' and 'q', and for most draws of 'p'. For the other
    // kinds it is empty, since SysValue makes their value itself, as it does for name and author
    // in [Info]. The pointers are not owned, so the strings must live as long as the table.
    const char* value;
};

const std::vector<SysKey> kSystemKeys = [] {
    // The table gives the order of the file. SystemDef opens a new header whenever the section
    // differs from that of the entry before, so the entries of a section have to stand together;
    // one placed elsewhere would produce the same header twice. The section and key names are also
    // the list that SystemDefKeys returns.
    std::vector<SysKey> keys = {
        {"Info", "name", 'q', ""},
        {"Info", "author", 'q', ""},
        {"Files", "spr", 't', "system.sff"},
        {"Files", "snd", 't', "system.snd"},
        {"Files", "logo.storyboard", 't', "logo.def"},
        {"Files", "intro.storyboard", 't', "intro.def"},
        {"Files", "select", 't', "select.def"},
        {"Files", "fight", 't', "fight.def"},
        {"Files", "font1", 't', "font/small.fnt"},
        {"Files", "font2", 't', "font/name.fnt"},
        {"Files", "font3", 't', "font/menu.fnt"},
        {"Files", "font4", 't', "font/title.fnt"},
        {"Files", "font5", 't', "font/stage.fnt"},
        {"Files", "font6", 't', "font/team.fnt"},
        {"Files", "font7", 't', "font/win.fnt"},
        {"Files", "font8", 't', "font/credits.fnt"},
        {"Files", "font9", 't', "font/digits.fnt"},
        {"Music", "title.bgm", 't', "sound/title.mp3"},
        {"Music", "title.bgm.loop", 'f', ""},
        {"Music", "select.bgm", 't', "sound/select.mid"},
        {"Music", "select.bgm.loop", 'f', ""},
        {"Music", "vs.bgm", 't', "sound/versus.mp3"},
        {"Music", "vs.bgm.loop", 'f', ""},
        {"Title Info", "menu.pos", 't', "159,158"},
        {"Title Info", "menu.item.font", 't', "3,0,0"},
        {"Title Info", "menu.item.active.font", 't', "3,5,0"},
        {"Title Info", "menu.item.spacing", 't', "0,13"},
        {"Title Info", "menu.itemname.arcade", 'q', "ARCADE"},
        {"Title Info", "menu.itemname.versus", 'q', "VS MODE"},
        {"Title Info", "menu.itemname.teamarcade", 'q', "TEAM ARCADE"},
        {"Title Info", "menu.itemname.teamversus", 'q', "TEAM VS"},
        {"Title Info", "menu.itemname.teamcoop", 'q', "TEAM CO-OP"},
        {"Title Info", "menu.itemname.training", 'q', "TRAINING"},
        {"Title Info", "menu.itemname.watch", 'q', "WATCH"},
        {"Title Info", "menu.itemname.options", 'q', "OPTIONS"},
        {"Title Info", "menu.itemname.exit", 'q', "EXIT"},
        {"Title Info", "menu.window.margins.y", 't', "12,8"},
        {"Title Info", "menu.window.visibleitems", 't', "5"},
        {"Title Info", "menu.boxcursor.visible", 'f', ""},
        {"Title Info", "menu.boxcursor.coords", 't', "-40,-10,39,2"},
        {"Title Info", "cursor.move.snd", 't', "100,0"},
        {"Title Info", "cursor.done.snd", 't', "100,1"},
        {"Title Info", "cancel.snd", 't', "100,2"},
        {"Select Info", "rows", 'r', ""},
        {"Select Info", "columns", 'c', ""},
        {"Select Info", "wrapping", 'f', ""},
        {"Select Info", "pos", 'p', "90,170"},
        {"Select Info", "showemptyboxes", 'f', ""},
        {"Select Info", "moveoveremptyboxes", 'f', ""},
        {"Select Info", "cell.size", 't', "27,27"},
        {"Select Info", "cell.spacing", 't', "2"},
        {"Select Info", "cell.bg.spr", 't', "150,0"},
        {"Select Info", "cell.random.spr", 't', "151,0"},
        {"Select Info", "cell.random.switchtime", 't', "4"},
        {"Select Info", "p1.cursor.startcell", 't', "0,0"},
        {"Select Info", "p1.cursor.active.spr", 't', "160,0"},
        {"Select Info", "p1.cursor.done.spr", 't', "161,0"},
        {"Select Info", "p1.cursor.move.snd", 't', "100,0"},
        {"Select Info", "p1.cursor.done.snd", 't', "100,1"},
        {"Select Info", "p1.random.move.snd", 't', "100,0"},
        {"Select Info", "p2.cursor.startcell", 't', "0,4"},
        {"Select Info", "p2.cursor.active.spr", 't', "170,0"},
        {"Select Info", "p2.cursor.done.spr", 't', "171,0"},
        {"Select Info", "p2.cursor.blink", 'b', ""},
        {"Select Info", "p2.cursor.move.snd", 't', "100,0"},
        {"Select Info", "p2.cursor.done.snd", 't', "100,1"},
        {"Select Info", "p2.random.move.snd", 't', "100,0"},
        {"Select Info", "random.move.snd.cancel", 'f', ""},
        {"Select Info", "stage.move.snd", 't', "100,0"},
        {"Select Info", "stage.done.snd", 't', "100,1"},
        {"Select Info", "cancel.snd", 't', "100,2"},
        {"Select Info", "portrait.offset", 't', "0,0"},
        {"Select Info", "portrait.scale", 's', ""},
        {"Select Info", "title.offset", 'p', "159,13"},
        {"Select Info", "title.font", 't', "3,0,0"},
        {"Select Info", "p1.face.offset", 'p', "18,13"},
        {"Select Info", "p1.face.scale", 's', ""},
        {"Select Info", "p1.face.facing", 't', "1"},
        {"Select Info", "p2.face.offset", 'p', "302,13"},
        {"Select Info", "p2.face.scale", 's', ""},
        {"Select Info", "p2.face.facing", 't', "-1"},
        {"Select Info", "p1.name.offset", 'p', "10,162"},
        {"Select Info", "p1.name.font", 't', "2,4,1"},
        {"Select Info", "p2.name.offset", 'p', "310,162"},
        {"Select Info", "p2.name.font", 't', "2,1,-1"},
        {"Select Info", "stage.pos", 't', "160,232"},
        {"Select Info", "stage.active.font", 't', "5,0,0"},
        {"Select Info", "stage.active2.font", 't', "5,2,0"},
        {"Select Info", "stage.done.font", 't', "5,0,0"},
        {"Select Info", "teammenu.move.wrapping", 'f', ""},
    };
    // Keys that both players have, written once with a value for each side. The loop below expands
    // a row into two entries, such as "p1.teammenu.pos" with "2,20" and "p2.teammenu.pos" with
    // "318,20".
    struct TeamKey {
        const char* suffix;
        const char* p1;
        const char* p2;
    };
    static const TeamKey team[] = {
        {"pos", "2,20", "318,20"},
        {"bg.spr", "180,0", "190,0"},
        {"selftitle.font", "6,0,1", "6,0,-1"},
        {"selftitle.text", "TEAM MODE", "TEAM MODE"},
        {"enemytitle.font", "6,0,1", "6,0,-1"},
        {"enemytitle.text", "RIVAL TEAM", "RIVAL TEAM"},
        {"move.snd", "100,0", "100,0"},
        {"value.snd", "100,0", "100,0"},
        {"done.snd", "100,1", "100,1"},
        {"item.offset", "0,20", "0,20"},
        {"item.spacing", "0,15", "0,15"},
        {"item.font", "6,0,1", "6,0,-1"},
        {"item.active.font", "6,3,1", "6,1,-1"},
        {"item.active2.font", "6,0,1", "6,0,-1"},
        {"item.cursor.offset", "-10,0", "10,0"},
        {"item.cursor.anim", "180", "190"},
        {"value.icon.offset", "60,1", "-60,1"},
        {"value.icon.spr", "181,0", "191,0"},
        {"value.empty.icon.offset", "60,1", "-60,1"},
        {"value.empty.icon.spr", "182,0", "192,0"},
        {"value.spacing", "6,0", "-6,0"},
    };
    // The key names must outlive the table; they are kept in a static store.
    static std::vector<std::string> teamNames;
    // 21 suffixes for two players make 42 names. The reservation must cover them all: keys holds
    // c_str() pointers into these strings, and a growing vector would move the strings and leave
    // pointers to short ones dangling. A new row in the team table needs two more here.
    teamNames.reserve(42);
    for (int p = 1; p <= 2; ++p) {
        for (const TeamKey& t : team) {
            teamNames.push_back("p" + std::to_string(p) + ".teammenu." + t.suffix);
            // The two title texts are written in quotes, like the other texts shown on the screen;
            // fonts, offsets, sprites and sounds go without.
            const bool text = std::strstr(t.suffix, ".text") != nullptr;
            keys.push_back(
                {"Select Info", teamNames.back().c_str(), text ? 'q' : 't', p == 1 ? t.p1 : t.p2});
        }
    }
    // Kept apart from the first list because the team keys belong to [Select Info] and have to
    // come before the next section starts. Together the parts make 90 + 42 + 39 = 171 entries.
    const std::vector<SysKey> rest = {
        {"VS Screen", "time", 't', "150"},
        {"VS Screen", "p1.pos", 'p', "20,30"},
        {"VS Screen", "p1.facing", 't', "1"},
        {"VS Screen", "p1.scale", 's', ""},
        {"VS Screen", "p2.pos", 'p', "300,30"},
        {"VS Screen", "p2.facing", 't', "-1"},
        {"VS Screen", "p2.scale", 's', ""},
        {"VS Screen", "p1.name.pos", 'p', "80,180"},
        {"VS Screen", "p1.name.font", 't', "2,0,0"},
        {"VS Screen", "p2.name.pos", 'p', "240,180"},
        {"VS Screen", "p2.name.font", 't', "2,0,0"},
        {"Demo Mode", "enabled", 'f', ""},
        {"Demo Mode", "select.enabled", 'f', ""},
        {"Demo Mode", "vsscreen.enabled", 'f', ""},
        {"Demo Mode", "title.waittime", 't', "600"},
        {"Demo Mode", "fight.endtime", 't', "1500"},
        {"Demo Mode", "fight.playbgm", 'f', ""},
        {"Demo Mode", "fight.bars.display", 'f', ""},
        {"Demo Mode", "intro.waitcycles", 't', "1"},
        {"Demo Mode", "debuginfo", 'f', ""},
        {"Continue Screen", "enabled", 'f', ""},
        {"Game Over Screen", "enabled", 'f', ""},
        {"Game Over Screen", "storyboard", 't', "gameover.def"},
        {"Win Screen", "enabled", 'f', ""},
        {"Win Screen", "wintext.text", 'q', "Well fought!"},
        {"Win Screen", "wintext.font", 't', "4,0,0"},
        {"Win Screen", "wintext.offset", 't', "159,70"},
        {"Win Screen", "wintext.displaytime", 't', "-1"},
        {"Win Screen", "wintext.layerno", 't', "2"},
        {"Win Screen", "fadein.time", 't', "32"},
        {"Win Screen", "pose.time", 't', "300"},
        {"Win Screen", "fadeout.time", 't', "64"},
        {"Default Ending", "enabled", 'f', ""},
        {"Default Ending", "storyboard", 't', "ending.def"},
        {"End Credits", "enabled", 'f', ""},
        {"End Credits", "storyboard", 't', "credits.def"},
        {"Option Info", "cursor.move.snd", 't', "100,0"},
        {"Option Info", "cursor.done.snd", 't', "100,1"},
        {"Option Info", "cancel.snd", 't', "100,2"},
    };
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}();

const std::vector<KeyRef> kSystemKeyRefs = [] {
    // Reads kSystemKeys while the program starts, so this definition must stay below that one:
    // within a source file such objects are initialised in the order they are defined.
    std::vector<KeyRef> refs;
    for (const SysKey& k : kSystemKeys) {
        refs.push_back({k.section, k.key});
    }
    return refs;
}();

// Lines of sections that the tool does not read but every screenpack has, placed where they
// belong so that the tool's keys are found among them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSectionExtras = {
    {"Title Info", {"fadein.time = 10", "fadeout.time = 10"}},
    {"Select Info", {"fadein.time = 10", "fadeout.time = 10"}},
    {"VS Screen",
     {"fadein.time = 15", "fadeout.time = 15", "match.text = \"Match %i\"", "match.offset = 159,12",
      "match.font = 1,0,0"}},
};

struct Grid {
    int rows;
    int columns;
};

std::string SysValue(const SysKey& k, Rng& rng, const std::string& packName,
                     const std::string& author, const std::string& folder, Grid grid) {
    // The same kind of pair in several spellings: "1, 1" has a space behind the comma, ".5,.5" no
    // digit before the point. A reader has to take them all as two numbers.
    static const std::array<const char*, 6> scales = {"1,1",    "0.5,0.5", "0.75,0.75",
                                                      "1.25,1", "1, 1",    ".5,.5"};
    const std::string section = k.section;
    const std::string key = k.key;
    // The number of draws depends on the kind: none for 't' and 'q', one for a flag or a scale,
    // one or three for a position. Changing the kind of a single key therefore changes the rest of
    // the file and what is generated after it.
    switch (k.kind) {
        case 'f':
            return rng.Percent(60) ? "1" : "0";
        case 'b':
            return rng.Percent(70) ? "1" : "0";
        case 's':
            return rng.Pick(scales);
        case 'r':
            return std::to_string(grid.rows);
        case 'c':
            return std::to_string(grid.columns);
        case 'p':
            // Four in five keep the usual position from the table; the others land anywhere from
            // 0,0 to 320,240.
            return rng.Percent(80) ? std::string(k.value) : Pair(rng, 0, 320, 0, 240);
        case 'q':
            // [Info] has two quoted keys in the table, name and author, so whatever is not "name"
            // gets the author. A third quoted key there would need a case of its own.
            if (section == "Info")
                return "\"" + (key == "name" ? packName : author) + "\"";
            return "\"" + std::string(k.value) + "\"";
        default:
            break;
    }
    // The sprite, sound and storyboard files of a pack lie in its folder.
    if (section == "Files" && !folder.empty() && key != "select" && key != "fight" &&
        key.rfind("font", 0) != 0) {
        // With the folder "pack3/" the key spr gets "pack3/system.sff", while select, fight and
        // the fonts fall through and keep the table's value. The rfind call at position 0 tests
        // whether the key starts with "font". The main screenpack passes an empty folder and skips
        // this branch.
        return folder + k.value;
    }
    return k.value;
}

void BgLayer(Text& out, Rng& rng, const char* prefix, int index) {
    // "normal" is listed twice to be drawn twice as often as "parallax".
    static const std::array<const char*, 3> types = {"normal", "normal", "parallax"};
    static const std::array<const char*, 8> names = {"Sky",  "Clouds", "Floor", "Light",
                                                     "Logo", "Stars",  "Fog",   "Frame"};
    // The index rises within a group of layers, so the headers differ even when the drawn name
    // repeats: "[TitleBG Sky 3]" and "[TitleBG Sky 7]".
    out << "[" + std::string(prefix) + "BG " + rng.Pick(names) + " " + std::to_string(index) + "]";
    out << "type = " + std::string(rng.Pick(types));
    out << "spriteno = " + std::to_string(rng.Between(0, 30)) + "," + std::to_string(index);
    out << "layerno = " + std::to_string(rng.Between(0, 1));
    out << "start = " + Pair(rng, -160, 160, -20, 240);
    // The digit is put behind a point, so the first number runs from .1 to .9 without a leading
    // zero.
    out << "delta = ." + std::to_string(rng.Between(1, 9)) + ",1";
    if (rng.Percent(40))
        out << "trans = add";
    out << "mask = " + std::to_string(rng.Between(0, 1));
    out << "tile = " + std::to_string(rng.Between(0, 1)) + ",0";
    if (rng.Percent(50))
        out << "velocity = -." + std::to_string(rng.Between(1, 9)) + ",0";
    if (rng.Percent(20))
        out << "window = 0,0,319,239";
    if (rng.Percent(30))
        out << Sentence(rng);
    out << "";
}

// A system.def of about `bytes` bytes: every key the tool reads with a valid value, then
// background layers and documentation comments up to the size.
std::string SystemDef(Rng& rng, const std::string& packName, const std::string& author,
                      const std::string& folder, Grid grid, std::size_t bytes) {
    // Pieces in file order; the background groups grow until the file has its size.
    struct Piece {
        Text text;
        // Null for a piece that holds keys. A piece with a prefix holds background layers and is
        // the only kind that grows after the keys are written.
        const char* bgPrefix = nullptr;
        // Layers written so far, which is also the index of the next one.
        int layers = 0;
    };
    std::vector<Piece> pieces;
    // The first piece takes the heading and then the first section as well, because no new piece
    // is begun while `current` is still empty.
    pieces.emplace_back();
    pieces.back().text << "; " + packName + " screenpack"
                       << "; by " + author;
    CommentBlock(pieces.back().text, rng, rng.Between(10, 30));
    pieces.back().text << "";

    std::string current;
    for (std::size_t i = 0; i < kSystemKeys.size(); ++i) {
        const SysKey& k = kSystemKeys[i];
        if (current != k.section) {
            // A section has just ended. What follows it is decided by the name of the old section,
            // so this has to run before `current` takes the new one.
            if (!current.empty()) {
                // Backgrounds follow the section of their screen.
                const char* prefix = current == "Title Info"    ? "Title"
                                     : current == "Select Info" ? "Select"
                                     : current == "VS Screen"   ? "Versus"
                                     : current == "Option Info" ? "Option"
                                                                : nullptr;
                if (prefix) {
                    pieces.back().text << "[" + std::string(prefix) + "BGdef]"
                                       << "spr = " + folder + "system.sff"
                                       << "bgclearcolor = 0,0,0"
                                       << "";
                    // An empty piece holds the place of the layers between this screen and the
                    // next section. It is filled further down, once the size of the keys is known.
                    pieces.emplace_back();
                    pieces.back().bgPrefix = prefix;
                }
                // The next section starts in a piece of its own. Without it the keys would go into
                // the group of layers, and layers added later would stand behind them in the wrong
                // section.
                pieces.emplace_back();
            }
            current = k.section;
            // Taken after the vector has grown, since emplace_back may move the pieces and leave
            // an earlier reference dangling.
            Text& out = pieces.back().text;
            out << ";-------------------------------------------------------------------";
            CommentBlock(out, rng, rng.Between(3, 25));
            std::string header = current;
            // Just the written header changes, as in "[title info]"; `current` keeps the table's
            // spelling, on which the comparisons here depend. Readers have to find sections
            // whatever their case.
            if (rng.Percent(15))
                header = Lower(header);
            out << "[" + header + "]";
            // These lines come directly behind the header, ahead of the keys from the table. A
            // name here must match the table's section exactly, or its lines are left out without
            // notice.
            for (const auto& [section, lines] : kSectionExtras) {
                if (section == current) {
                    for (const std::string& line : lines) {
                        out << line;
                    }
                }
            }
        }
        Text& out = pieces.back().text;
        // Gives a line such as "; rows: the value of sprite", which names the key right above the
        // real one. A reader that searched for the name without regard to comments would stop
        // here.
        if (rng.Percent(25))
            out << "; " + std::string(k.key) + ":" + Sentence(rng).substr(1);
        const std::string key = rng.Percent(15) ? OddCase(k.key, rng) : std::string(k.key);
        // KeyLine adds its own semicolon, so the first two characters of the sentence are dropped.
        // An empty string means no comment.
        const std::string comment = rng.Percent(30) ? Sentence(rng).substr(2) : std::string();
        out << KeyLine(rng, key, SysValue(k, rng, packName, author, folder, grid), comment);
    }
    // The loop adds backgrounds when a section is followed by another, which never happens to
    // [Option Info], the last one. Its background header and its group are added here. This also
    // ensures that there is at least one group for the loop below.
    pieces.back().text << "[OptionBGdef]"
                       << "bgclearcolor = 0,0,0"
                       << "";
    pieces.emplace_back();
    pieces.back().bgPrefix = "Option";

    std::size_t size = 0;
    for (const Piece& p : pieces) {
        size += p.text.Size();
    }
    std::vector<Piece*> groups;
    for (Piece& p : pieces) {
        // Pointers into the vector, valid because no piece is added from here on.
        if (p.bgPrefix)
            groups.push_back(&p);
    }
    // Hands the layers out in turn to the Title, Select, Versus and Option groups, so that they
    // grow evenly. The size is checked before a layer is added, so the file ends up at or above
    // `bytes` by less than one layer and its comment block. If the keys alone reach the size, no
    // layers are written.
    for (std::size_t i = 0; size < bytes; ++i) {
        Piece& p = *groups[i % groups.size()];
        const std::size_t before = p.text.Size();
        // After 12, 24, 36 and so on layers of a group a comment block comes in between. The test
        // for more than zero keeps one from opening the group.
        if (p.layers > 0 && p.layers % 12 == 0)
            CommentBlock(p.text, rng, rng.Between(2, 12));
        BgLayer(p.text, rng, p.bgPrefix, p.layers++);
        size += p.text.Size() - before;
    }
    std::string all;
    all.reserve(size);
    for (const Piece& p : pieces) {
        all += p.text.Bytes();
    }
    return all;
}

// ---------------------------------------------------------------------------------------------
// fight.def

const std::vector<std::string> kFightSections = {
    "Lifebar", "Simul Lifebar", "Turns Lifebar", "Powerbar", "Face",  "Simul Face", "Turns Face",
    "Name",    "Simul Name",    "Turns Name",    "Time",     "Combo", "Round",      "WinIcon"};

void PlayerKeys(Text& out, Rng& rng, int player, const std::vector<std::string>& suffixes) {
    const std::string p = "p" + std::to_string(player) + ".";
    // p1 and p3 get 1, p2 and p4 get -1. The value also turns the range round: "0,-127" for the
    // first side and "0,127" for the second.
    const int facing = player % 2 == 1 ? 1 : -1;
    for (const std::string& s : suffixes) {
        std::string value;
        // The kind of value is read off the suffix. "pos" is compared as a whole, the other words
        // may stand anywhere in it, so "counter.offset" and "iconoffset" both get a position. What
        // matches nothing, such as "mid.spr", gets a pair from 10 to 90 and 0 to 9.
        if (s == "pos" || s.find("offset") != std::string::npos ||
            s.find("spacing") != std::string::npos)
            value = Pair(rng, -20, 320, -20, 240);
        else if (s.find("facing") != std::string::npos)
            value = std::to_string(facing);
        else if (s.find("font") != std::string::npos)
            value = std::to_string(rng.Between(1, 6)) + ",0," + std::to_string(facing);
        else if (s.find("range") != std::string::npos)
            value = "0," + std::to_string(facing * -127);
        else if (s.find("scale") != std::string::npos)
            value = "1,1";
        else if (s.find("anim") != std::string::npos)
            value = std::to_string(rng.Between(10, 90));
        else
            value = Pair(rng, 10, 90, 0, 9);
        out << KeyLine(rng, p + s, value, rng.Percent(8) ? Sentence(rng).substr(2) : "");
    }
}

// Like SystemDef this puts `folder` in front of the pack's own sprite and sound file, while the
// fightfx, common and font files are named the same for every pack. The length varies with the
// number of comments and animations; there is no target size.
std::string FightDef(Rng& rng, const std::string& packName, const std::string& folder) {
    Text out;
    out << "; " + packName + " fight screen";
    CommentBlock(out, rng, rng.Between(5, 20));
    out << ""
        << "[Files]";
    out << KeyLine(rng, "sff", folder + "fight.sff", "life bars, power bars and faces");
    out << KeyLine(rng, "snd", folder + "fight.snd");
    out << KeyLine(rng, "fightfx.sff", "fightfx.sff");
    out << KeyLine(rng, "fightfx.air", "fightfx.air");
    out << KeyLine(rng, "common.snd", "common.snd");
    const int fonts = rng.Between(5, 9);
    // All nine font keys are written, but just the first five to nine have a file. With fonts = 6,
    // font7 to font9 are present with an empty value, which a reader must tell from a missing key.
    for (int f = 1; f <= 9; ++f) {
        out << KeyLine(rng, "font" + std::to_string(f),
                       f <= fonts ? "font/fight" + std::to_string(f) + ".fnt" : "");
    }
    out << "";

    const std::vector<std::string> bar = {"pos",     "bg0.anim",  "bg0.facing", "bg1.spr",
                                          "mid.spr", "front.spr", "range.x",    "bg0.offset"};
    const std::vector<std::string> power = {
        "pos",       "bg0.anim", "bg1.spr",        "mid.spr",
        "front.spr", "range.x",  "counter.offset", "counter.font"};
    const std::vector<std::string> face = {"pos",        "bg.spr",      "bg.facing",
                                           "face.spr",   "face.offset", "face.facing",
                                           "face.scale", "face.layerno"};
    const std::vector<std::string> turnsFace = {"pos",
                                                "bg.spr",
                                                "face.spr",
                                                "face.facing",
                                                "teammate.pos",
                                                "teammate.spacing",
                                                "teammate.bg.spr",
                                                "teammate.ko.spr",
                                                "teammate.face.spr",
                                                "teammate.face.scale",
                                                "teammate.ko.offset"};
    const std::vector<std::string> name = {"pos", "name.font", "bg.spr", "name.offset"};
    const std::vector<std::string> icon = {
        "pos",         "iconoffset",   "counter.offset", "counter.font", "n.spr",
        "s.spr",       "h.spr",        "throw.spr",      "c.spr",        "t.spr",
        "suicide.spr", "teammate.spr", "perfect.spr"};

    // Writes the same suffixes for p1 up to `count`, one player after the other. The Simul
    // sections pass 4, the other sections that have players pass 2.
    const auto players = [&](const std::vector<std::string>& keys, int count) {
        for (int p = 1; p <= count; ++p) {
            PlayerKeys(out, rng, p, keys);
        }
    };
    // The list is also what FightDisplaySections returns. A section added to it needs a branch
    // below; without one it comes out as a header with no keys.
    for (const std::string& section : kFightSections) {
        CommentBlock(out, rng, rng.Between(1, 6));
        out << "[" + section + "]";
        if (section == "Lifebar" || section == "Turns Lifebar") {
            players(bar, 2);
        } else if (section == "Simul Lifebar") {
            players(bar, 4);
        } else if (section == "Powerbar") {
            players(power, 2);
            // Gives level1.snd the value "20,0", level2.snd "20,1" and level3.snd "20,2".
            for (int l = 1; l <= 3; ++l) {
                out << KeyLine(rng, "level" + std::to_string(l) + ".snd",
                               "20," + std::to_string(l - 1));
            }
        } else if (section == "Face") {
            players(face, 2);
        } else if (section == "Simul Face") {
            players(face, 4);
        } else if (section == "Turns Face") {
            players(turnsFace, 2);
        } else if (section == "Name" || section == "Turns Name") {
            players(name, 2);
        } else if (section == "Simul Name") {
            players(name, 4);
        } else if (section == "Time") {
            out << KeyLine(rng, "pos", "160,9") << KeyLine(rng, "counter.font", "3,0,0")
                << KeyLine(rng, "bg.spr", "50,0")
                << KeyLine(rng, "framespercount", "60", "one count per second");
        } else if (section == "Combo") {
            out << KeyLine(rng, "pos", "10,80") << KeyLine(rng, "start.x", "-20")
                << KeyLine(rng, "counter.font", "4,0,1") << KeyLine(rng, "counter.shake", "1")
                << KeyLine(rng, "text.font", "1,0,1") << KeyLine(rng, "text.text", "\"HITS\"")
                << KeyLine(rng, "displaytime", "90");
        } else if (section == "Round") {
            out << KeyLine(rng, "match.wins", "2") << KeyLine(rng, "match.maxdrawgames", "1")
                << KeyLine(rng, "start.waittime", "30") << KeyLine(rng, "pos", "160,100")
                << KeyLine(rng, "round.time", "60") << KeyLine(rng, "round.default.font", "5,0,0")
                << KeyLine(rng, "round.default.text", "\"ROUND %i\"")
                << KeyLine(rng, "round.default.displaytime", "60");
            // round1.text to round9.text stand beside round.default.text, so the file has both the
            // general text with its %i and a fixed one per round. The placeholders are written as
            // they are; nothing here fills them in.
            for (int r = 1; r <= 9; ++r) {
                out << KeyLine(rng, "round" + std::to_string(r) + ".text",
                               "\"ROUND " + std::to_string(r) + "\"");
            }
            out << KeyLine(rng, "fight.time", "30") << KeyLine(rng, "fight.font", "5,0,0")
                << KeyLine(rng, "fight.text", "\"FIGHT!\"")
                << KeyLine(rng, "fight.displaytime", "40") << KeyLine(rng, "fight.snd", "5,0")
                << KeyLine(rng, "ctrl.time", "30") << KeyLine(rng, "ko.time", "0")
                << KeyLine(rng, "ko.font", "5,0,0") << KeyLine(rng, "ko.text", "\"K.O.\"")
                << KeyLine(rng, "ko.snd", "6,0") << KeyLine(rng, "dko.text", "\"Double K.O.\"")
                << KeyLine(rng, "to.text", "\"Time Over\"") << KeyLine(rng, "slow.time", "60")
                << KeyLine(rng, "over.waittime", "45") << KeyLine(rng, "over.hittime", "10")
                << KeyLine(rng, "over.wintime", "45") << KeyLine(rng, "over.time", "210")
                << KeyLine(rng, "win.font", "2,0,0") << KeyLine(rng, "win.text", "\"%s Wins\"")
                << KeyLine(rng, "win2.text", "\"%s and %s Win\"")
                << KeyLine(rng, "draw.text", "\"Draw Game\"");
        } else if (section == "WinIcon") {
            players(icon, 2);
            out << KeyLine(rng, "useiconupto", "4");
        }
        out << "";
    }
    // Animations of the bars, as every fight.def ends with them.
    const int actions = rng.Between(20, 60);
    // Twenty to sixty blocks numbered from 10 upwards. The third has the header "[Begin Action
    // 12]" and lines such as "12,0, 0,0, 5", where the second number counts the frames from 0 and
    // the last is drawn from 2 to 10.
    for (int a = 0; a < actions; ++a) {
        out << "[Begin Action " + std::to_string(10 + a) + "]";
        const int frames = rng.Between(1, 6);
        for (int f = 0; f < frames; ++f) {
            out << std::to_string(10 + a) + "," + std::to_string(f) + ", 0,0, " +
                       std::to_string(rng.Between(2, 10));
        }
        out << "";
    }
    return out.Bytes();
}

// ---------------------------------------------------------------------------------------------
// Characters and stages

constexpr std::array<const char*, 5> kManufactory = {"CAPCOM", "SNK", "BANDAI", "KONAMI",
                                                     "ORIGINALe"};
constexpr std::array<const char*, 6> kGames = {
    "Street Fighter", "King of Fighters", "Marvels", "Marvels vs Capcom", "X-Men", "Dragon Ball"};
constexpr std::array<const char*, 7> kStyles = {"Misc Fight", "Sword", "Karate", "Fung-fu",
                                                "Capoeira",   "Magic", "Weapon"};
constexpr std::array<const char*, 8> kRaces = {"Umano",   "Alieno", "Robot",   "Cyborg",
                                               "Mutante", "Demone", "Animale", "Mystic"};
constexpr std::array<const char*, 3> kSizes = {"Normale", "Pocket", "Gigante"};
// Flags as numbers and as words, with "yes" in two cases, so a reader has to understand more than
// 0 and 1.
constexpr std::array<const char*, 6> kFlagTexts = {"0", "1", "yes", "no", "on", "Yes"};

// Writes one state followed by one to four controllers, between 13 and 57 lines in all. CharDef
// uses it as bulk. Its lines repeat plain key names such as "type", "value" and "anim" in many
// sections, so a reader must mind the section a key stands in.
void StateBlock(Text& out, Rng& rng, int state) {
    static const std::array<const char*, 3> types = {"S", "C", "A"};
    static const std::array<const char*, 3> moves = {"I", "A", "H"};
    static const std::array<const char*, 5> controllers = {"ChangeState", "VelSet", "PlaySnd",
                                                           "HitDef", "PosAdd"};
    out << Sentence(rng);
    out << "[Statedef " + std::to_string(state) + "]";
    out << "type = " + std::string(rng.Pick(types));
    out << "movetype = " + std::string(rng.Pick(moves));
    out << "physics = " + std::string(rng.Pick(types));
    out << "anim = " + std::to_string(state);
    out << "ctrl = " + std::to_string(rng.Between(0, 1));
    if (rng.Percent(50))
        out << "velset = 0,0";
    out << "";
    const int controllerCount = rng.Between(1, 4);
    for (int c = 0; c < controllerCount; ++c) {
        const std::string type = rng.Pick(controllers);
        out << "[State " + std::to_string(state) + ", " + std::to_string(c) + "]";
        out << "type = " + type;
        out << "trigger1 = AnimElem = " + std::to_string(rng.Between(1, 6));
        // The parameters depend on the drawn type. VelSet and PosAdd share the last branch and get
        // an x value; a type added to the list lands there too unless it is given its own.
        if (type == "HitDef") {
            out << "attr = S, NA"
                << "damage = " + std::to_string(rng.Between(10, 90)) + ", 0"
                << "animtype = Light"
                << "guardflag = MA"
                << "hitflag = MAF"
                << "pausetime = 12,12"
                << "sparkxy = -10,-70"
                << "ground.velocity = -4";
        } else if (type == "ChangeState") {
            out << "value = " + std::to_string(rng.Between(0, 20)) << "ctrl = 1";
        } else if (type == "PlaySnd") {
            out << "value = " + std::to_string(rng.Between(0, 9)) + ", 0";
        } else {
            out << "x = " + std::to_string(rng.Between(-5, 5));
        }
        out << "";
    }
}

std::string CharDef(Rng& rng, const GeneratedChar& c, bool nameQuoted) {
    Text out;
    out << "; " + c.name + " - character definition";
    CommentBlock(out, rng, rng.Between(0, 4));
    out << "";
    const std::string author = Author(rng);
    // Built apart from `out`, because its place in the file is settled later. The draws for it are
    // made here in either case, so the position does not change its content.
    Text info;
    info << "[Info]";
    info << KeyLine(rng, "name", nameQuoted ? "\"" + c.name + "\"" : c.name);
    // A character without a displayname gets no such key at all, so readers must cope with its
    // absence.
    if (!c.displayname.empty())
        info << KeyLine(rng, "displayname", "\"" + c.displayname + "\"");
    // Month and day are drawn together and the year in the next statement, which keeps the order
    // of the draws fixed. Stopping at day 28 gives a valid date in any month.
    const std::string date = Pair(rng, 1, 12, 1, 28);
    info << "versiondate = " + date + "," + std::to_string(rng.Between(1999, 2012));
    info << "mugenversion = 04,14,2001";
    info << KeyLine(rng, "author", "\"" + author + "\"") << "";

    // One file in ten has [Info] behind [Files], so a reader cannot count on finding the name in
    // the first section.
    const bool infoFirst = rng.Percent(90);
    if (infoFirst)
        out.Append(info);
    const std::string f = c.folder;
    out << "[Files]"
        << "cmd = " + f + ".cmd"
        << "cns = " + f + ".cns"
        << "st = " + f + ".cns"
        << "stcommon = common1.cns"
        << "sprite = " + f + ".sff"
        << "anim = " + f + ".air"
        << "sound = " + f + ".snd";
    // At least one palette, which the keymap below needs as its divisor.
    const int palettes = rng.Between(1, 12);
    for (int p = 1; p <= palettes; ++p) {
        out << "pal" + std::to_string(p) + " = " + f + std::to_string(p) + ".act";
    }
    out << "";
    if (!infoFirst)
        out.Append(info);
    out << "[Arcade]"
        << "intro.storyboard = " + std::string(rng.Percent(30) ? "intro.def" : "")
        << "ending.storyboard = " + std::string(rng.Percent(50) ? "ending.def" : "") << "";
    out << "[Palette Keymap]";
    static const char* const buttons[] = {"a", "b", "c", "x", "y", "z"};
    for (int i = 0; i < 6; ++i) {
        // Spreads the six buttons over the palettes and starts again when these run out: with 4
        // palettes a, b, c, x, y and z get 1, 2, 3, 4, 1 and 2. With more than six, the higher
        // ones have no button.
        out << std::string(buttons[i]) + " = " + std::to_string(i % palettes + 1);
    }
    out << "";
    out << "[Data]"
        << "life = " + std::to_string(rng.Between(800, 1200))
        << "attack = " + std::to_string(rng.Between(80, 120))
        << "defence = " + std::to_string(rng.Between(80, 120)) << "fall.defence_up = 50"
        << "liedown.time = 60"
        << "airjuggle = 15"
        << "sparkno = 2"
        << "guard.sparkno = 40"
        << "KO.echo = 0"
        << "volume = 0"
        << "IntPersistIndex = 60"
        << "FloatPersistIndex = 40"
        << "";
    out << "[Size]"
        << "xscale = 1"
        << "yscale = 1"
        << "ground.back = 15"
        << "ground.front = 16"
        << "air.back = 12"
        << "air.front = 12"
        << "height = 60"
        << "attack.dist = 160"
        << "proj.attack.dist = 90"
        << "proj.doscale = 0"
        << "head.pos = -5, -90"
        << "mid.pos = -5, -60"
        << "shadowoffset = 0"
        << "draw.offset = 0,0"
        << "";
    out << "[Velocity]"
        << "walk.fwd = 2.4"
        << "walk.back = -2.2"
        << "run.fwd = 4.6, 0"
        << "run.back = -4.5,-3.8"
        << "jump.neu = 0,-8.4"
        << "jump.back = -2.55"
        << "jump.fwd = 2.5"
        << "runjump.back = -2.55,-8.1"
        << "runjump.fwd = 4,-8.1"
        << "airjump.neu = 0,-8.1"
        << "airjump.back = -2.55"
        << "airjump.fwd = 2.5"
        << "";
    out << "[Movement]"
        << "airjump.num = " + std::to_string(rng.Between(0, 2)) << "airjump.height = 35"
        << "yaccel = .44"
        << "stand.friction = .85"
        << "crouch.friction = .82"
        << "";

    // The character's states: most files keep them elsewhere, but large .def files that hold
    // them are common, and the readers must pass over them.
    const int lines = rng.Between(150, 400);
    // Adds whole states, numbered 200, 210, 220 and so on, until the file has the drawn number of
    // lines. The sections already written count too. As a state is not cut off, the file can pass
    // the mark by up to 56 lines.
    for (int state = 200; out.Lines() < lines; state += 10) {
        StateBlock(out, rng, state);
    }

    // Comes last, behind the states, so a reader that wants this section has to get through the
    // whole file. Characters without it have no header either.
    if (c.extraInfo) {
        out << "[Extra Info]";
        out << "Manufactory = " + std::string(rng.Pick(kManufactory));
        out << "Game = " + std::string(rng.Pick(kGames));
        out << "Style = " + std::string(rng.Pick(kStyles));
        out << "AI = " + std::to_string(rng.Between(1, 10));
        out << "Race = " + std::string(rng.Pick(kRaces));
        out << "Size = " + std::string(rng.Pick(kSizes));
        out << "Strenght = " + std::to_string(rng.Between(1, 10));
        // Multiplying after the draw gives 2, 4 or 6.
        out << "Buttons = " + std::to_string(rng.Between(1, 3) * 2);
        out << "Combos = " + std::to_string(rng.Between(0, 40));
        out << "Boss = " + std::string(rng.Pick(kFlagTexts));
        out << "SuperJump = " + std::string(rng.Pick(kFlagTexts));
        out << "Levitate = " + std::string(rng.Pick(kFlagTexts));
        out << "Secret = " + std::string(rng.Pick(kFlagTexts));
    }
    return out.Bytes();
}

// `name` is the title to show and `file` the bare file name without folder or ending. "Old Harbor"
// and "old_harbor" give the music "sound/old_harbor.mp3" and the sprites "stages/old_harbor.sff".
std::string StageDef(Rng& rng, const std::string& name, const std::string& file) {
    Text out;
    out << "; " + name + " - stage definition"
        << "";
    out << "[Info]" << KeyLine(rng, "name", "\"" + name + "\"")
        << KeyLine(rng, "author", "\"" + Author(rng) + "\"") << "";
    out << "[Camera]"
        << "startx = 0"
        << "starty = 0"
        << "boundleft = -" + std::to_string(rng.Between(100, 300))
        << "boundright = " + std::to_string(rng.Between(100, 300)) << "boundhigh = -25"
        << "boundlow = 0"
        << "verticalfollow = .2"
        << "tension = 50"
        << "";
    out << "[PlayerInfo]"
        << "p1startx = -70"
        << "p1starty = 0"
        << "p1facing = 1"
        << "p2startx = 70"
        << "p2starty = 0"
        << "p2facing = -1"
        << "leftbound = -1000"
        << "rightbound = 1000"
        << "";
    out << "[Bound]"
        << "screenleft = 15"
        << "screenright = 15"
        << "";
    out << "[StageInfo]"
        << "zoffset = " + std::to_string(rng.Between(180, 230)) << "autoturn = 1"
        << "resetBG = 1"
        << "";
    out << "[Shadow]"
        << "intensity = 96"
        << "yscale = .4"
        << "";
    out << "[Music]"
        << "bgmusic = sound/" + file + ".mp3"
        << "bgvolume = 0"
        << "";
    out << "[BGdef]"
        << "spr = stages/" + file + ".sff"
        << "debugbg = 0"
        << "";
    const int layers = rng.Between(2, 8);
    for (int l = 0; l < layers; ++l) {
        out << "[BG " + std::to_string(l) + "]"
            << "type = normal"
            << "spriteno = " + std::to_string(l) + ",0"
            << "start = 0," + std::to_string(l * 10)
            << "delta = ." + std::to_string(rng.Between(1, 9)) + ",1"
            << "";
    }
    return out.Bytes();
}

// ---------------------------------------------------------------------------------------------
// select.def

std::string CharLine(Rng& rng, const GeneratedChar& c, const std::vector<std::string>& stages,
                     std::vector<std::string>& musics) {
    // Builds a roster row in one of many forms, from a bare "karen" to "karen/karen.def,
    // stages/old_harbor.def, order=3, includestage=1 ;Karen the Red". One row in ten writes the
    // path with a backslash, three with a slash, and six name just the folder.
    std::string def;
    switch (rng.Below(10)) {
        case 0:
            def = c.folder + "\\" + c.folder + ".def";
            break;
        case 1:
        case 2:
        case 3:
            def = c.folder + "/" + c.folder + ".def";
            break;
        default:
            def = c.folder;
            break;
    }
    // Content from Windows names its folders in any case.
    if (rng.Percent(3))
        def = Capitalised(def);
    // Drawn once for the row, so its separators are alike within the line but differ between
    // lines.
    const std::string sep = rng.Percent(70) ? ", " : ",";
    std::string line = def;
    // One row in five has no parameters at all. Those that have some start with the stage, which
    // is told by its position, while the rest carry their name.
    if (rng.Percent(80)) {
        line += sep + (rng.Percent(40) ? std::string("random") : rng.Pick(stages));
        if (rng.Percent(70))
            line += sep + "order=" + std::to_string(rng.Between(1, 10));
        if (rng.Percent(10)) {
            // `musics` is shared by the rows of a roster. A new track is added for the first use
            // and in about three of ten later ones; the row then picks from the whole list, so
            // tracks come up more than once. The test for empty also keeps Pick from getting an
            // empty vector.
            if (musics.empty() || rng.Percent(30))
                musics.push_back("sound/" + Lower(c.folder) + ".mp3");
            line += sep + "music=" + rng.Pick(musics);
        }
        if (rng.Percent(40))
            line += sep + "includestage=" + (rng.Percent(70) ? "1" : "0");
    }
    if (rng.Percent(70)) {
        // The text behind the semicolon is the name that lists show: the displayname, or the plain
        // name where there is none. Three rows in ten go without it, so the name has to be found
        // elsewhere.
        line += rng.Percent(50) ? " ;" : ";";
        line += c.displayname.empty() ? c.name : c.displayname;
    }
    return line;
}

// `order` gives the characters of the rows; `markListed` records them in the manifest.
std::string SelectDef(Rng& rng, GeneratedEngine& engine, int rows,
                      const std::vector<std::size_t>& order, bool markListed,
                      const std::string& title) {
    Text out;
    out << "; " + title << ";";
    out << "; [Characters]: one character per line, in the order of the select grid.";
    out << ";   folder or folder/file.def, stage, order=n, music=file, includestage=0/1";
    out << ";   A comment behind the line is the name shown in lists.";
    out << ";   \"randomselect\" is the random cell, \"blank\" leaves a cell empty.";
    CommentBlock(out, rng, rng.Between(2, 10));
    out << ""
        << "[Characters]";
    std::vector<std::string> musics;
    // Index of the next character in `order`. It moves on only when a character is written, so
    // blank and random cells use up a row but no character, and no character is listed twice in a
    // roster if `order` has no repeats.
    std::size_t next = 0;
    for (int row = 0; row < rows; ++row) {
        // A comment every 40 rows, with a blank line before it half of the time: at row 80 it
        // reads "; row 3". These lines are added to the rows, so the section has more lines than
        // cells.
        if (row > 0 && row % 40 == 0) {
            if (rng.Percent(50))
                out << "";
            out << "; row " + std::to_string(row / 40 + 1);
        }
        // Draws 0 to 2 leave the cell empty, 3 makes it random and the other 96 of 100 take a
        // character. In a roster of 5000 rows about 4800 characters are listed. Once `order` is
        // used up the remaining rows are empty, whatever was drawn.
        const std::uint32_t r = rng.Below(100);
        if (r < 3 || next >= order.size()) {
            out << (rng.Percent(90) ? "blank" : "empty");
        } else if (r < 4) {
            out << "randomselect";
        } else {
            GeneratedChar& c = engine.chars[order[next++]];
            // Set for the main roster alone. The rosters of the screenpacks list characters too,
            // but pass false and leave the manifest as it is.
            if (markListed)
                c.listed = true;
            out << CharLine(rng, c, engine.stages, musics);
        }
    }
    out << ""
        << "[ExtraStages]"
        << "; stages that can be picked in versus mode";
    for (std::size_t s = 0; s < engine.stages.size(); ++s) {
        // stages and stageNames run in parallel, so index s must mean the same stage in both.
        // About one stage in seven is written without its name.
        if (rng.Percent(85))
            out << engine.stages[s] + (rng.Percent(50) ? " ;" : ";") + engine.stageNames[s];
        else
            out << engine.stages[s];
        if (s % 50 == 49)
            out << "";
    }
    out << ""
        << "[Options]";
    out << "; Matches of each order group in arcade mode, groups 1 to 10.";
    // Ten numbers, one per order group: the first is drawn, groups 2 and 3 have one match, and the
    // remaining seven have none.
    out << KeyLine(rng, "arcade.maxmatches",
                   std::to_string(rng.Between(4, 8)) + ",1,1,0,0,0,0,0,0,0");
    out << KeyLine(rng, "team.maxmatches", std::to_string(rng.Between(2, 5)) + ",1,1,0,0,0,0,0,0,0",
                   "team mode");
    return out.Bytes();
}

}  // namespace

const std::vector<std::string>& EngineFiles() {
    static const std::vector<std::string> files = {"data/mugen.cfg", "data/system.def",
                                                   "data/select.def", "data/fight.def"};
    return files;
}

// Lists the keys in file order, from the same table that SystemDef writes, so each has a line in a
// generated file. The vector is filled at program start; code that initialises globals in other
// source files must not count on it yet.
const std::vector<KeyRef>& SystemDefKeys() {
    return kSystemKeyRefs;
}

const std::vector<KeyRef>& MugenCfgKeys() {
    return kMugenCfgKeys;
}

const std::vector<std::string>& FightDisplaySections() {
    return kFightSections;
}

// Fills `folder` and returns the manifest of what was put there. The same options give the same
// content, apart from the folder's own path, which kdr.ini contains. A file that cannot be written
// ends the run with an exception and leaves behind what was already made.
GeneratedEngine GenerateEngine(const stdfs::path& folder, const EngineOptions& options) {
    Rng rng(options.seed);
    stdfs::create_directories(folder);
    GeneratedEngine engine;
    engine.engineFolder = stdfs::absolute(folder).string();
    // File names are appended directly to engineFolder, so it has to end in a separator. An
    // absolute path is not empty, which back() needs.
    if (engine.engineFolder.back() != stdfs::path::preferred_separator)
        engine.engineFolder += static_cast<char>(stdfs::path::preferred_separator);

    std::set<std::string> used;
    for (int s = 0; s < options.stages; ++s) {
        // Adjective and place are drawn in separate statements, which fixes their order as in
        // Author.
        const std::string adjective = rng.Pick(kAdjectives);
        const std::string name = adjective + " " + rng.Pick(kPlaces);
        std::string file = Lower(name);
        for (char& c : file) {
            if (c == ' ')
                c = '_';
        }
        std::string unique = file;
        // There are 16 x 16 = 256 names, so larger sets repeat them. The second "Old Harbor" is
        // written to "old_harbor2.def", while its title stays without the number: titles may
        // repeat, files may not.
        for (int n = 2; !used.insert(unique).second; ++n) {
            unique = file + std::to_string(n);
        }
        engine.stages.push_back("stages/" + unique + ".def");
        engine.stageNames.push_back(name);
        WriteBytes(folder / "stages" / (unique + ".def"), StageDef(rng, name, unique));
    }

    // Characters and stages lie in different folders, so the same name may occur in both and the
    // set can start afresh.
    used.clear();
    for (int i = 0; i < options.chars; ++i) {
        GeneratedChar c;
        c.folder = UniqueWord(rng, used);
        c.name = Capitalised(c.folder);
        if (rng.Percent(85))
            c.displayname = c.name + " " + rng.Pick(kEpithets);
        c.extraInfo = rng.Percent(15);
        // Drawn ahead of the call, so that CharDef gets a finished value and the order of the
        // draws is plain.
        const bool quoted = rng.Percent(70);
        WriteBytes(folder / "chars" / c.folder / (c.folder + ".def"), CharDef(rng, c, quoted));
        if (options.portraits) {
            // Taken from the index, not the random sequence, so the other files stay as they were.
            static constexpr int kFormats[] = {-1,
                                               sprite_writer::kRaw,
                                               sprite_writer::kRle8,
                                               sprite_writer::kRle5,
                                               sprite_writer::kLz5,
                                               sprite_writer::kPng8,
                                               sprite_writer::kPng24,
                                               sprite_writer::kPng32};
            // The formats go round in steps of eight, so neighbouring characters differ: character
            // 9 gets entry 1, kRaw, as 9 % 8 is 1.
            WriteBytes(folder / "chars" / c.folder / (c.folder + ".sff"),
                       sprite_writer::PortraitSpriteFile(i, kFormats[i % 8]));
        }
        // Added in the order of generation, so that the index in engine.chars is i. The shuffled
        // order below refers to characters by that index.
        engine.chars.push_back(std::move(c));
    }

    // The roster lists the characters in a shuffled order; a few percent of the rows are
    // empty or random cells, so as many characters are left for the automatic search to find.
    std::vector<std::size_t> order(engine.chars.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // A Fisher-Yates shuffle: from the end, each place is swapped with a drawn one at or before
    // it, which makes all orders equally likely. std::shuffle would leave the use of the generator
    // to the library, and the roster could then differ between platforms. With fewer than two
    // characters nothing is drawn.
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[rng.Below(static_cast<std::uint32_t>(i))]);
    }
    engine.selectRows = options.chars;
    const std::string stage = engine.stages.empty() ? std::string() : engine.stages.front();
    const std::string data = "data";

    // The bytes are kept until the backups are written from them. The order of the entries fixes
    // the order of the draws and has to match the list of backup names below.
    std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
    files.emplace_back("data/mugen.cfg", MugenCfg(rng, stage));
    const std::string mainName = Capitalised(Word(rng)) + "light";
    // No folder is passed, so the sprite, sound and storyboard names stay as the table has them.
    // The select grid has 22 x 31 = 682 cells.
    files.emplace_back("data/system.def", SystemDef(rng, mainName, Author(rng), "", Grid{22, 31},
                                                    options.systemDefBytes));
    // Besides building the text this sets `listed` on the characters it places, so the manifest is
    // complete only after this call.
    files.emplace_back("data/select.def", SelectDef(rng, engine, options.chars, order, true,
                                                    "Character and stage list"));
    files.emplace_back("data/fight.def", FightDef(rng, mainName, ""));
    for (const auto& [path, bytes] : files) {
        WriteBytes(folder / path, bytes);
    }
    if (options.backups) {
        static const char* const backups[] = {"backup (mugen.cfg).txt", "backup (system.def).txt",
                                              "backup (select.def).txt", "backup (fight.def).txt"};
        // Pairs the lists by index: files[1], system.def, goes to "backup (system.def).txt". Each
        // backup equals its engine file byte for byte.
        for (std::size_t i = 0; i < files.size(); ++i) {
            WriteBytes(folder / data / backups[i], files[i].second);
        }
    }

    static const std::array<Grid, 6> grids = {
        {{2, 5}, {3, 8}, {4, 10}, {6, 12}, {10, 20}, {22, 31}}};
    // Counting from 1 makes pack4, pack8 and so on get a roster of their own and pack3, pack6 and
    // so on a fight.def; pack12 has both. Of 40 packs that is 10 rosters and 13 fight screens.
    for (int k = 1; k <= options.packs; ++k) {
        const std::string dir = "pack" + std::to_string(k);
        std::string name = Capitalised(Word(rng));
        name += rng.Percent(50) ? " " : " v";
        name += std::to_string(rng.Between(1, 3));
        // From 20480 to 122880 bytes. SystemDef treats it as the size to reach, and a pack whose
        // keys already fill it comes out without layers.
        const std::size_t size = static_cast<std::size_t>(rng.Between(20, 120)) * 1024;
        const std::string author = Author(rng);
        WriteBytes(folder / data / dir / "system.def",
                   SystemDef(rng, name, author, dir + "/", rng.Pick(grids), size));
        if (k % 4 == 0) {
            // The packs share the first 300 characters of the shuffled order, so their rosters
            // stay small whatever the size of the installation and name characters that exist. The
            // row count is capped at the number of characters for small ones.
            std::vector<std::size_t> packOrder(
                order.begin(), order.begin() + std::min<std::size_t>(order.size(), 300));
            const int rows = std::min(options.chars, rng.Between(50, 300));
            WriteBytes(folder / data / dir / "select.def",
                       SelectDef(rng, engine, rows, packOrder, false, name + " roster"));
        }
        if (k % 3 == 0)
            WriteBytes(folder / data / dir / "fight.def", FightDef(rng, name, dir + "/"));
        // Drawn once per pack and used twice, giving "data/pack3/system.def" or the same with
        // backslashes. The file was written through a path object; this form is just for the
        // manifest and kdr.ini.
        const char sep = rng.Percent(25) ? '\\' : '/';
        engine.packs.push_back(data + sep + dir + sep + "system.def");
        engine.packNames.push_back(name);
    }

    WriteBytes(folder / "mugen.exe", std::string());

    // Comes after the packs, whose names and paths it lists, and after engineFolder has its final
    // form.
    Text ini;
    ini << "[Mugen]"
        << "Path=" + engine.engineFolder << "[KDR]"
        << "Window=0"
        << "WinSetup=0"
        << "WinSystem=0"
        << "AutoClose=0"
        << "AutoSave=1"
        << "ExtraInfo=1"
        << "Maximizado=0"
        << "Left=-2"
        << "Top=-2"
        << "Backup=1"
        << "TravaEspaco=0"
        << "ShowNames=1"
        << "ShowSpaces=1"
        << "AutoScale=1"
        << "Icons=names"
        << "[Screenpacks]";
    for (std::size_t i = 0; i < engine.packs.size(); ++i) {
        // A pack's entry looks like "sp3=Karen v2;data/pack3/system.def", numbered from 1 like the
        // folders. The semicolon divides name and path, which works because generated names
        // contain none.
        ini << "sp" + std::to_string(i + 1) + "=" + engine.packNames[i] + ";" + engine.packs[i];
    }
    WriteBytes(folder / "kdr.ini", ini.Bytes());
    // Runs last, when the files are on the disk and the manifest is filled, as it is given both.
    // Zero counts as a request as well; just a negative value leaves the folder as generated.
    if (options.broken >= 0)
        PlantHealthProblems(folder, engine, options.broken);
    return engine;
}

}  // namespace kdr::bench
