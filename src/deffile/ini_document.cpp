#include "deffile/ini_document.h"

#include <algorithm>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "platform/error.h"
#include "platform/text.h"

namespace kdr {

namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

// Narrower than TrimView: only spaces and tabs go, so other control bytes stay part of a name or
// value.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// A value part already without its blanks, less one outer pair of equal quotes: the raw value.
std::string_view WithoutOuterQuotes(std::string_view value) {
    // The size test keeps a lone quote from counting as both ends. A quoted text with a comment
    // behind it ends in another character and is left as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string RawValue(std::string_view line) {
    // Splits at the first "=", so a=b=c yields b=c. Blanks go before the quotes do, which keeps
    // blanks inside the quotes.
    return std::string(WithoutOuterQuotes(TrimSpaces(line.substr(line.find('=') + 1))));
}

std::optional<long long> ParseHex(std::string_view digits) {
    // Eight digits give at most 0xFFFFFFFF, so the sum below can't overflow a long long.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        const char l = AsciiLower(c);
        int d;
        if (l >= '0' && l <= '9')
            d = l - '0';
        else if (l >= 'a' && l <= 'f')
            d = l - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::size_t LineLead(std::string_view line) {
    std::size_t first = 0;
    for (;;) {
        if (first < line.size() && IsSpaceOrTab(line[first]))
            ++first;
        else if (line.substr(first, kBom.size()) == kBom)
            first += kBom.size();
        else
            return first;
    }
}

std::optional<std::string_view> HeaderNameOf(std::string_view line) {
    const std::size_t first = LineLead(line);
    if (first >= line.size() || line[first] != '[')
        return std::nullopt;
    const std::string_view rest = line.substr(first + 1);
    return rest.substr(0, std::min(rest.find(']'), rest.size()));
}

std::string_view IniDocument::Name(const Line& line) {
    // The view points into line.text and is good only until that text changes or the line moves.
    // Offsets are stored instead of a view because lines do move inside m_lines.
    return std::string_view(line.text).substr(line.nameOffset, line.nameSize);
}

std::string_view IniDocument::EndText(End end) {
    switch (end) {
        case End::Lf:
            return "\n";
        case End::CrLf:
            return "\r\n";
        case End::Cr:
            return "\r";
        case End::None:
            break;
    }
    return {};
}

void IniDocument::Classify(Line& line) {
    const std::string_view text = line.text;
    line.kind = Kind::Other;
    line.nameOffset = 0;
    line.nameSize = 0;
    const std::size_t first = LineLead(text);
    if (first < text.size() && text[first] == '[') {
        const std::string_view rest = text.substr(first + 1);
        line.kind = Kind::Header;
        line.nameOffset = first + 1;
        line.nameSize = std::min(rest.find(']'), rest.size());
    } else if (first < text.size() && text[first] == ';') {
        line.kind = Kind::Other;
    } else if (const std::size_t eq = text.find('='); eq != std::string_view::npos) {
        const std::string_view name = TrimSpaces(text.substr(first, eq - first));
        line.kind = Kind::Key;
        line.nameOffset = static_cast<std::size_t>(name.data() - text.data());
        line.nameSize = name.size();
    }
}

// The lines of `text` are added at the end of the document.
void IniDocument::SplitText(std::string_view text) {
    // Files of 4 GiB and more are not definition files.
    if (text.size() >= 0xFFFFFFFFu)
        throw Error("definition file too large");
    m_lines.reserve(m_lines.size() +
                    static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const LineSpan span = NextLine(text, pos);
        Line line;
        line.text.assign(text.substr(pos, span.end - pos));
        // The line end is told from the gap between this line and the next: 0 means the text ran
        // out, 2 means CR LF, and for 1 the byte itself decides.
        line.end = span.next == span.end       ? End::None
                   : span.next == span.end + 2 ? End::CrLf
                   : text[span.end] == '\r'    ? End::Cr
                                               : End::Lf;
        Classify(line);
        // The index is taken before the line is added, so it is the place the line is about to
        // get. Appending in this order also keeps m_headers ascending.
        if (line.kind == Kind::Header)
            m_headers.push_back(m_lines.size());
        m_lines.push_back(std::move(line));
        pos = span.next;
    }
}

namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The name of the header whose "[" is at `at`, when the line has nothing but blanks (and
// byte-order marks) before it.
std::optional<std::string_view> HeaderAt(std::string_view text, std::size_t at) {
    std::size_t start = at;
    for (;;) {
        if (start > 0 && IsSpaceOrTab(text[start - 1]))
            --start;
        else if (start >= kBom.size() && text.substr(start - kBom.size(), kBom.size()) == kBom)
            start -= kBom.size();
        else
            break;
    }
    if (start > 0 && !IsLineBreak(text[start - 1]))
        return std::nullopt;
    const std::string_view name = text.substr(at + 1, NextLine(text, at).end - at - 1);
    return name.substr(0, std::min(name.find(']'), name.size()));
}

// The start of the line that holds `at`.
std::size_t LineStart(std::string_view text, std::size_t at) {
    while (at > 0 && !IsLineBreak(text[at - 1]))
        --at;
    return at;
}

// Calls found(lineStart, name) for each header line of `text` in file order, until it returns
// false. Only the "[" of the text are looked at, not every line.
template <class Found>
void ForEachHeader(std::string_view text, Found found) {
    // A further "[" in a header line is turned down by HeaderAt, because the first bracket stands
    // before it, so no line is reported twice.
    for (std::size_t at = text.find('['); at != std::string_view::npos;
         at = text.find('[', at + 1)) {
        if (const auto name = HeaderAt(text, at)) {
            if (!found(LineStart(text, at), *name))
                return;
        }
    }
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    return ParseText(std::string(bytes));
}

IniDocument IniDocument::ParseText(std::string bytes) {
    IniDocument doc;
    std::string_view text = bytes;
    // The mark is kept apart so that a header in the first line is still seen as one; Serialize
    // puts it back in front.
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_bom = std::string(kBom);
        text.remove_prefix(kBom.size());
    }
    doc.SplitText(text);
    // Must come after SplitText: text is a view into bytes, and moving the string may leave that
    // view dangling. The lines hold copies, so they are unaffected.
    doc.m_parsed = std::move(bytes);
    return doc;
}

IniDocument IniDocument::ParseSection(std::string_view bytes, std::string_view section) {
    IniDocument doc;
    // The document holds just a part of the bytes, so it is marked as not whole and its byte order
    // mark is not kept.
    doc.m_whole = false;
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    std::size_t from = std::string_view::npos;
    std::size_t to = bytes.size();
    ForEachHeader(bytes, [&](std::size_t start, std::string_view name) {
        // Checked before the name is compared, so the next header ends the section even if it has
        // the same name. For the last section no header follows, and to stays at the end of the
        // bytes.
        if (from != std::string_view::npos) {
            to = start;
            return false;
        }
        if (EqualsNoCase(name, section))
            from = start;
        return true;
    });
    if (from == std::string_view::npos)
        return doc;
    doc.SplitText(bytes.substr(from, to - from));
    return doc;
}

IniDocument IniDocument::ParseSections(std::string_view bytes,
                                       const std::vector<std::string_view>& sections) {
    IniDocument doc;
    doc.m_whole = false;
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    // One tick for each requested name, so a later section that repeats a name already found is
    // passed over, just as FindSection would stop at the first.
    std::vector<char> taken(sections.size(), 0);
    std::size_t left = sections.size();
    // The section being taken in: where its header line starts. Its lines are added to the
    // document, which holds these sections alone.
    std::optional<std::size_t> open;
    const auto close = [&](std::size_t end) {
        if (!open)
            return;
        doc.SplitText(bytes.substr(*open, end - *open));
        open.reset();
    };
    ForEachHeader(bytes, [&](std::size_t start, std::string_view name) {
        // The section in progress ends where this header starts, so it has to be closed before the
        // early stop below and before open is set again. Sections are added in file order, not in
        // the order asked for.
        close(start);
        if (left == 0)
            return false;  // the rest of the file holds no section asked for
        // There is no break on a match: a name listed twice is ticked off twice by one header.
        // Otherwise left would not reach 0, and a second section of that name would be taken in.
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (EqualsNoCase(name, sections[i]) && !taken[i]) {
                taken[i] = 1;
                --left;
                open = start;
            }
        }
        return true;
    });
    // Takes in a section that runs to the end of the bytes; does nothing when the last one was
    // already closed.
    close(bytes.size());
    return doc;
}

void IniDocument::IndexSections() {
    // A full rescan, for changes that shift the lines by more than the single step InsertLine
    // corrects itself.
    m_headers.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Header)
            m_headers.push_back(i);
    }
}

std::string IniDocument::Serialize() const {
    std::size_t size = m_bom.size();
    for (const Line& line : m_lines)
        size += line.text.size() + EndText(line.end).size();
    std::string out;
    out.reserve(size);
    out += m_bom;
    for (const Line& line : m_lines) {
        out += line.text;
        out += EndText(line.end);
    }
    return out;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
    // The first section of a name wins, with case ignored, so keys in a later section of the same
    // name are not reached by the lookups.
    for (const std::size_t header : m_headers) {
        if (EqualsNoCase(Name(m_lines[header]), section))
            return header;
    }
    return std::nullopt;
}

// Gives the index one past the section's last line, which is m_lines.size() for the last section.
// Comments and empty lines before the next header belong to the section.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Header)
        ++i;
    return i;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key) const {
    // The first of several equal keys wins here, and WriteText also changes the first, so a
    // written value is the one read back.
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Header; ++i) {
        if (m_lines[i].kind == Kind::Key && EqualsNoCase(Name(m_lines[i]), key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const auto line = FindKey(*header, key);
    if (!line)
        return std::nullopt;
    return RawValue(m_lines[*line].text);
}

// Unlike Find, this keeps the outer quotes; WriteValue needs them to tell a quoted text from a
// bare one.
std::optional<std::string> IniDocument::FindWritten(std::string_view section,
                                                    std::string_view key) const {
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const auto line = FindKey(*header, key);
    if (!line)
        return std::nullopt;
    const std::string_view text = m_lines[*line].text;
    return std::string(TrimSpaces(text.substr(text.find('=') + 1)));
}

std::string IniDocument::ReadText(std::string_view section, std::string_view key,
                                  const std::string& fallback) const {
    auto value = Find(section, key);
    // The fallback stands in for a missing section or key only. A key with nothing behind its "="
    // gives an empty string.
    return value ? std::move(*value) : fallback;
}

bool IniDocument::ReadFlag(std::string_view section, std::string_view key, bool fallback) const {
    const std::string text = ReadText(section, key, {});
    // Hexadecimal is handled here, so 0x10 is true and 0x0 is false. A bare "0x" is too short for
    // this branch, and a bad or overlong digit run gives the fallback.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto value = ParseHex(std::string_view(text).substr(2));
        return value ? *value != 0 : fallback;
    }
    const auto value = TryStrToInt(text);
    return value ? *value != 0 : fallback;
}

std::vector<std::string> IniDocument::ReadKeys(std::string_view section) const {
    std::vector<std::string> keys;
    const auto header = FindSection(section);
    if (!header)
        return keys;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key)
            keys.emplace_back(Name(m_lines[i]));
    }
    return keys;
}

void IniDocument::ReadEntries(std::string_view section, std::vector<std::string>& list) const {
    // Merges the section into a list of name=value entries. With the list a=1, b=2 and the section
    // lines A=3 and b=, the first entry becomes A=3 and the second is removed. A key that occurs
    // twice is visited twice, but both visits read its first value.
    for (const std::string& name : ReadKeys(section)) {
        const std::string value = ReadText(section, name, {});
        auto it = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
            // An entry without "=" is compared whole, since substr takes npos as "up to the end".
            return EqualsNoCase(std::string_view(entry).substr(0, entry.find('=')), name);
        });
        if (value.empty()) {
            if (it != list.end())
                list.erase(it);
        } else if (it != list.end()) {
            *it = name + "=" + value;
        } else {
            list.push_back(name + "=" + value);
        }
    }
}

IniDocument::End IniDocument::NewLineEnd() const {
    // The first line that has an end sets the style for new lines, also in a file with mixed ends;
    // a document without one gets CR LF.
    for (const Line& line : m_lines) {
        if (line.end != End::None)
            return line.end;
    }
    return End::CrLf;
}

void IniDocument::InsertLine(std::size_t at, std::string text) {
    End end = NewLineEnd();
    // A lone CR right before an empty line's LF would read as one CR LF, and that line would
    // be gone.
    if (end == End::Cr && at < m_lines.size() && m_lines[at].end == End::Lf &&
        m_lines[at].text.empty())
        end = End::CrLf;
    // A line that was the last one without an end needs one before anything follows it.
    if (at > 0 && at == m_lines.size() && m_lines[at - 1].end == End::None)
        m_lines[at - 1].end = end;
    Line line;
    line.text = std::move(text);
    line.end = end;
    Classify(line);
    const bool header = line.kind == Kind::Header;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // Every later line moved down by one.
    for (std::size_t& index : m_headers) {
        // Has to run before the new header's own index is added, or that index would be shifted
        // too. With headers at 0 and 5, a line inserted at 3 leaves them at 0 and 6.
        if (index >= at)
            ++index;
    }
    if (header)
        m_headers.insert(std::lower_bound(m_headers.begin(), m_headers.end(), at), at);
}

void IniDocument::WriteText(std::string_view section, std::string_view key, std::string_view text) {
    // A line break inside a value would start new lines, keys or sections of the file.
    std::string value(text);
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const auto header = FindSection(section);
    if (!header) {
        InsertLine(m_lines.size(), "[" + std::string(section) + "]");
        InsertLine(m_lines.size(), std::string(key) + "=" + value);
        return;
    }
    // Starts at the header, so in a section without keys the new line goes right below it.
    // Otherwise it goes after the last key and ahead of trailing comments and empty lines: with a
    // header at 0, a key at 1 and an empty line at 2, it is inserted at 2.
    std::size_t lastKey = *header;
    for (std::size_t i = *header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Header; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        if (EqualsNoCase(Name(m_lines[i]), key)) {
            Line& line = m_lines[i];
            // The key keeps its spelling: its name now starts the line's new text.
            std::string written(Name(line));
            written += '=';
            written += value;
            // The indent and the blanks around "=" are gone from the new text, so the name moves
            // to offset 0; nameSize, the kind and the line end stay valid.
            line.nameOffset = 0;
            line.text = std::move(written);
            return;
        }
        lastKey = i;
    }
    InsertLine(lastKey + 1, std::string(key) + "=" + value);
}

std::optional<std::string> IniDocument::ValuePart(std::string_view section,
                                                  std::string_view key) const {
    const auto header = FindSection(section);
    const auto line = header ? FindKey(*header, key) : std::nullopt;
    if (!line)
        return std::nullopt;
    const std::string& text = m_lines[*line].text;
    return text.substr(text.find('=') + 1);
}

bool IniDocument::SetValuePart(std::string_view section, std::string_view key,
                               std::string_view part) {
    const auto header = FindSection(section);
    const auto line = header ? FindKey(*header, key) : std::nullopt;
    if (!line)
        return false;
    std::string value(part);
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string& text = m_lines[*line].text;
    text.resize(text.find('=') + 1);
    text += value;
    return true;
}

void IniDocument::WriteValue(std::string_view section, std::string_view key,
                             std::string_view value) {
    const std::optional<std::string> written = FindWritten(section, key);
    if (!written) {
        WriteText(section, key, value);
        return;
    }
    // A value that opens with a double quote was a quoted text: the new one is quoted too, and
    // a ";" inside the old quotes was part of that text, no comment to keep. Otherwise the
    // comment is what the readers split off, from the first ";".
    const std::string_view old = *written;
    const bool quoted = !old.empty() && old.front() == '"';
    // Skips the quoted part when looking for the comment. For "a;b" ;n the closing quote is at 4,
    // the comment is ;n, and writing c gives "c";n. With no closing quote the whole old value is
    // searched.
    const std::size_t closing = quoted ? old.find('"', 1) : std::string_view::npos;
    const std::string comment =
        DefComment(closing == std::string_view::npos ? old : old.substr(closing + 1));
    std::string text;
    // A new value that has a double quote of its own is written bare, as wrapping it would put
    // quotes inside quotes.
    if (quoted && value.find('"') == std::string_view::npos) {
        text = '"';
        text += value;
        text += '"';
    } else {
        text = value;
    }
    WriteText(section, key, text + comment);
}

bool IniDocument::DropSection(std::string_view section) {
    bool dropped = false;
    // Repeats until no section of that name is left, so duplicates go as well, each with its
    // comments and empty lines.
    while (const auto header = FindSection(section)) {
        const std::size_t end = SectionEnd(*header);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        dropped = true;
        // Needed before the loop looks again: m_headers still holds indexes from before the erase,
        // which may now name other lines or lie past the end.
        IndexSections();
    }
    return dropped;
}

}  // namespace kdr
