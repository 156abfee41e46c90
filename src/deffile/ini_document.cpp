#include "deffile/ini_document.h"

#include <algorithm>
#include <stdexcept>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "platform/text.h"

namespace kdr {

namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// A value part already without its blanks, less one outer pair of equal quotes: the raw value.
std::string_view WithoutOuterQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string RawValue(std::string_view line) {
    return std::string(WithoutOuterQuotes(TrimSpaces(line.substr(line.find('=') + 1))));
}

std::optional<long long> ParseHex(std::string_view digits) {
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

// FNV-1a of the name in lower case.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string_view IniDocument::Text(const Line& line) const {
    if (line.owned != kInText)
        return m_owned[line.owned];
    return std::string_view(m_text).substr(line.offset, line.size);
}

std::string_view IniDocument::Name(const Line& line) const {
    return Text(line).substr(line.nameOffset, line.nameSize);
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

void IniDocument::Classify(Line& line, std::string_view text) {
    line.kind = Kind::Other;
    line.nameOffset = 0;
    line.nameSize = 0;
    std::size_t first = 0;
    while (first < text.size() && IsSpaceOrTab(text[first]))
        ++first;
    if (first < text.size() && text[first] == '[') {
        const std::string_view rest = text.substr(first + 1);
        line.kind = Kind::Header;
        line.nameOffset = static_cast<std::uint32_t>(first + 1);
        line.nameSize = static_cast<std::uint32_t>(std::min(rest.find(']'), rest.size()));
    } else if (first < text.size() && text[first] == ';') {
        line.kind = Kind::Other;
    } else if (const std::size_t eq = text.find('='); eq != std::string_view::npos) {
        const std::string_view name = TrimSpaces(text.substr(0, eq));
        line.kind = Kind::Key;
        line.nameOffset = static_cast<std::uint32_t>(name.data() - text.data());
        line.nameSize = static_cast<std::uint32_t>(name.size());
    }
}

void IniDocument::SetText(Line& line, std::string text) {
    if (Text(line) == text)
        return;
    if (line.owned != kInText) {
        m_owned[line.owned] = std::move(text);
        return;
    }
    line.owned = static_cast<std::uint32_t>(m_owned.size());
    m_owned.push_back(std::move(text));
}

IniDocument::Line IniDocument::NewLine(std::string text, End end) {
    Line line;
    line.end = end;
    line.owned = static_cast<std::uint32_t>(m_owned.size());
    m_owned.push_back(std::move(text));
    Classify(line, m_owned.back());
    return line;
}

void IniDocument::SplitText(std::size_t from, std::size_t to) {
    if (m_text.size() >= 0xFFFFFFFFu)
        throw std::length_error("definition file too large");
    const std::string_view text = std::string_view(m_text).substr(0, to);
    // About one line in 24 bytes in the engine's files; the vector grows past a guess too low.
    m_lines.reserve(m_lines.size() + (to - from) / 24 + 1);
    std::size_t pos = from;
    while (pos < text.size()) {
        const LineSpan span = NextLine(text, pos);
        Line line;
        line.offset = static_cast<std::uint32_t>(pos);
        line.size = static_cast<std::uint32_t>(span.end - pos);
        line.end = span.next == span.end       ? End::None
                   : span.next == span.end + 2 ? End::CrLf
                   : text[span.end] == '\r'    ? End::Cr
                                               : End::Lf;
        Classify(line, text.substr(pos, span.end - pos));
        if (line.kind == Kind::Header)
            m_sections.emplace_back(NameHash(text.substr(pos + line.nameOffset, line.nameSize)),
                                    m_lines.size());
        m_lines.push_back(line);
        pos = span.next;
    }
}

namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The name of the header whose "[" is at `at`, when the line has nothing but blanks before it.
std::optional<std::string_view> HeaderAt(std::string_view text, std::size_t at) {
    std::size_t start = at;
    while (start > 0 && IsSpaceOrTab(text[start - 1]))
        --start;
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
    std::size_t from = 0;
    if (std::string_view(bytes).substr(0, kBom.size()) == kBom) {
        doc.m_bom = std::string(kBom);
        from = kBom.size();
    }
    doc.m_text = std::move(bytes);
    doc.SplitText(from, doc.m_text.size());
    std::sort(doc.m_sections.begin(), doc.m_sections.end());
    return doc;
}

IniDocument IniDocument::ParseSection(std::string_view bytes, std::string_view section) {
    IniDocument doc;
    doc.m_whole = false;
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    std::size_t from = std::string_view::npos;
    std::size_t to = bytes.size();
    ForEachHeader(bytes, [&](std::size_t start, std::string_view name) {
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
    doc.m_text = std::string(bytes.substr(from, to - from));
    doc.SplitText(0, doc.m_text.size());
    return doc;
}

IniDocument IniDocument::ParseSections(std::string_view bytes,
                                       const std::vector<std::string_view>& sections) {
    IniDocument doc;
    doc.m_whole = false;
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    std::vector<char> taken(sections.size(), 0);
    std::size_t left = sections.size();
    // The section being taken in: where its header line starts. Its text is copied into the
    // document's own, which holds these sections alone.
    std::optional<std::size_t> open;
    const auto close = [&](std::size_t end) {
        if (!open)
            return;
        const std::size_t at = doc.m_text.size();
        doc.m_text.append(bytes.substr(*open, end - *open));
        doc.SplitText(at, doc.m_text.size());
        open.reset();
    };
    ForEachHeader(bytes, [&](std::size_t start, std::string_view name) {
        close(start);
        if (left == 0)
            return false;  // the rest of the file holds no section asked for
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (EqualsNoCase(name, sections[i]) && !taken[i]) {
                taken[i] = 1;
                --left;
                open = start;
            }
        }
        return true;
    });
    close(bytes.size());
    std::sort(doc.m_sections.begin(), doc.m_sections.end());
    return doc;
}

void IniDocument::IndexSections() {
    m_sections.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Header)
            m_sections.emplace_back(NameHash(Name(m_lines[i])), i);
    }
    std::sort(m_sections.begin(), m_sections.end());
}

std::string IniDocument::Serialize() const {
    std::size_t size = m_bom.size();
    for (const Line& line : m_lines)
        size += Text(line).size() + EndText(line.end).size();
    std::string out;
    out.reserve(size);
    out += m_bom;
    for (const Line& line : m_lines) {
        out += Text(line);
        out += EndText(line.end);
    }
    return out;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
    const std::uint64_t hash = NameHash(section);
    for (auto it = std::lower_bound(m_sections.begin(), m_sections.end(),
                                    std::pair<std::uint64_t, std::size_t>(hash, 0));
         it != m_sections.end() && it->first == hash; ++it) {
        if (EqualsNoCase(Name(m_lines[it->second]), section))
            return it->second;
    }
    return std::nullopt;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Header)
        ++i;
    return i;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key) const {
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
    return RawValue(Text(m_lines[*line]));
}

std::optional<std::string> IniDocument::FindWritten(std::string_view section,
                                                    std::string_view key) const {
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const auto line = FindKey(*header, key);
    if (!line)
        return std::nullopt;
    const std::string_view text = Text(m_lines[*line]);
    return std::string(TrimSpaces(text.substr(text.find('=') + 1)));
}

std::string IniDocument::ReadText(std::string_view section, std::string_view key,
                                  const std::string& fallback) const {
    auto value = Find(section, key);
    return value ? std::move(*value) : fallback;
}

bool IniDocument::ReadFlag(std::string_view section, std::string_view key, bool fallback) const {
    const std::string text = ReadText(section, key, {});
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
    for (const std::string& name : ReadKeys(section)) {
        const std::string value = ReadText(section, name, {});
        auto it = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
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
        Text(m_lines[at]).empty())
        end = End::CrLf;
    // A line that was the last one without an end needs one before anything follows it.
    if (at > 0 && at == m_lines.size() && m_lines[at - 1].end == End::None)
        m_lines[at - 1].end = end;
    const Line line = NewLine(std::move(text), end);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    // Moving every later line by one keeps the order of the entries.
    for (auto& [hash, index] : m_sections) {
        if (index >= at)
            ++index;
    }
    if (line.kind == Kind::Header) {
        const std::pair<std::uint64_t, std::size_t> entry(NameHash(Name(line)), at);
        m_sections.insert(std::lower_bound(m_sections.begin(), m_sections.end(), entry), entry);
    }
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
            line.nameOffset = 0;
            SetText(line, std::move(written));
            return;
        }
        lastKey = i;
    }
    InsertLine(lastKey + 1, std::string(key) + "=" + value);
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
    const std::size_t closing = quoted ? old.find('"', 1) : std::string_view::npos;
    const std::string comment =
        DefComment(closing == std::string_view::npos ? old : old.substr(closing + 1));
    std::string text;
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
    while (const auto header = FindSection(section)) {
        const std::size_t end = SectionEnd(*header);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        dropped = true;
        IndexSections();
    }
    return dropped;
}

}  // namespace kdr
