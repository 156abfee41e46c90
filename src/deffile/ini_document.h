#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdr {

// Where the text of a line begins for recognising its kind: after its blanks and after any
// byte-order mark among them. Files joined from pieces saved by other editors carry a mark
// before a line in the middle of the file, and that line is a header all the same.
std::size_t LineLead(std::string_view line);

// The name of the section whose header `line` is (the text between "[" and the next "]", or
// to the end without one), or nothing for a line of another kind.
std::optional<std::string_view> HeaderNameOf(std::string_view line);

// One INI-style definition file held as its lines, each with its own line end, so that a
// write changes only the line it must and every other byte stays as it was. A line ends at
// CR LF, at LF or at a lone CR, so that how a line reads never depends on the rest of the file.
//
// Section header: first non-blank character "[" (a byte-order mark counts as a blank); the
// name runs to the next "]". Comment line: first non-blank character ";". Key line: any other
// line of a section with "="; the name is the text before the first "=" without its blanks,
// the raw value the text after it without blanks and without one outer pair of equal quotes.
// Names are compared without regard to case; the first section and the first key of a name
// win.
class IniDocument {
public:
    static IniDocument Parse(std::string_view bytes);
    // Parse of bytes the caller has no further use for.
    static IniDocument ParseText(std::string bytes);
    // Only the first section of that name, header and lines, for reading: its keys read as in
    // the whole document, without the cost of taking in every other line.
    static IniDocument ParseSection(std::string_view bytes, std::string_view section);
    // Only the first section of each of these names, for reading: a pass that reads a few
    // sections of a long file takes in only their lines.
    static IniDocument ParseSections(std::string_view bytes,
                                     const std::vector<std::string_view>& sections);
    std::string Serialize() const;
    // Whether `bytes` (a Serialize of this document) are the bytes it was parsed from: nothing
    // it holds has changed. A document made empty, for a missing file, was parsed from nothing.
    bool IsAsParsed(std::string_view bytes) const { return m_whole && bytes == m_parsed; }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value part of the key's line with only its blanks removed: quotes kept.
    std::optional<std::string> FindWritten(std::string_view section, std::string_view key) const;
    std::string ReadText(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
    // A whole number (decimal, or hexadecimal after "0x") read as yes when not 0; any other
    // text, an empty or missing value included, gives `fallback`.
    bool ReadFlag(std::string_view section, std::string_view key, bool fallback) const;
    // Key names of the first section of that name, in file order, repeats included.
    std::vector<std::string> ReadKeys(std::string_view section) const;
    // Sets "name=value" entries of `list` from the section (an empty value removes the entry).
    void ReadEntries(std::string_view section, std::vector<std::string>& list) const;

    // Replaces the key's line in place as key=value (keeping the key's spelling and the
    // line's end), else adds it after the last key line of its section, else adds the section
    // at the end of the file. A line break in the value becomes a blank.
    void WriteText(std::string_view section, std::string_view key, std::string_view value);
    // WriteText of a changed value of an engine key: behind it the comment of the line it
    // replaces, and in double quotes when that line held a quoted text (the engine reads many
    // texts quoted) and the value has none of its own. A key the file lacks is added bare.
    void WriteValue(std::string_view section, std::string_view key, std::string_view value);
    // The text of the key's line after its "=", blanks and comment included, as it stands.
    std::optional<std::string> ValuePart(std::string_view section, std::string_view key) const;
    // Puts `part` after the "=" of the key's line, the key's spelling, the blanks before the
    // "=" and the line's end kept. False, and nothing changed, when the file lacks the key. A
    // line break in `part` becomes a blank.
    bool SetValuePart(std::string_view section, std::string_view key, std::string_view part);
    // Removes every section of that name, header and lines up to the next header. False when
    // there was none.
    bool DropSection(std::string_view section);

private:
    enum class Kind : unsigned char { Other, Header, Key };
    enum class End : unsigned char { None, Lf, CrLf, Cr };
    // One line: its text without its end, and the place of its name in that text (a section's
    // between the brackets, a key's before the "=").
    struct Line {
        std::string text;
        std::size_t nameOffset = 0;
        std::size_t nameSize = 0;
        Kind kind = Kind::Other;
        End end = End::None;
    };

    static std::string_view Name(const Line& line);
    static std::string_view EndText(End end);
    static void Classify(Line& line);
    void SplitText(std::string_view text);
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;
    End NewLineEnd() const;
    void InsertLine(std::size_t at, std::string text);
    void IndexSections();

    std::string m_bom;
    // The bytes the document was parsed from, when it was parsed from a whole file.
    std::string m_parsed;
    bool m_whole = true;
    std::vector<Line> m_lines;
    // The header lines, in file order: the first one whose name matches is the section.
    std::vector<std::size_t> m_headers;
};

}  // namespace kdr
