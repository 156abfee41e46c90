#include "deffile/ini_document.h"

#include <algorithm>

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

std::string RawValue(std::string_view line) {
    std::string_view value = TrimSpaces(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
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

}  // namespace

IniDocument::Line IniDocument::Classify(std::string text, std::string end) {
    Line line{std::move(text), std::move(end), Kind::Other, {}};
    std::string_view rest = line.text;
    while (!rest.empty() && IsSpaceOrTab(rest.front()))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '[') {
        rest.remove_prefix(1);
        line.kind = Kind::Header;
        line.name = std::string(rest.substr(0, rest.find(']')));
    } else if (!rest.empty() && rest.front() == ';') {
        line.kind = Kind::Other;
    } else if (const std::size_t eq = line.text.find('='); eq != std::string::npos) {
        line.kind = Kind::Key;
        line.name = std::string(TrimSpaces(std::string_view(line.text).substr(0, eq)));
    }
    return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.m_bom = std::string(kBom);
        bytes.remove_prefix(kBom.size());
    }
    // A file whose lines end in a lone CR, as old editors wrote them, and that has no LF at all.
    if (bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos) {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t cr = bytes.find('\r', pos);
            if (cr == std::string_view::npos) {
                doc.m_lines.push_back(Classify(std::string(bytes.substr(pos)), {}));
                break;
            }
            doc.m_lines.push_back(Classify(std::string(bytes.substr(pos, cr - pos)), "\r"));
            pos = cr + 1;
        }
        return doc;
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            doc.m_lines.push_back(Classify(std::string(bytes.substr(pos)), {}));
            break;
        }
        const bool crlf = lf > pos && bytes[lf - 1] == '\r';
        const std::size_t textEnd = crlf ? lf - 1 : lf;
        doc.m_lines.push_back(
            Classify(std::string(bytes.substr(pos, textEnd - pos)), crlf ? "\r\n" : "\n"));
        pos = lf + 1;
    }
    return doc;
}

std::string IniDocument::Serialize() const {
    std::size_t size = m_bom.size();
    for (const Line& line : m_lines)
        size += line.text.size() + line.end.size();
    std::string out;
    out.reserve(size);
    out += m_bom;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Header && EqualsNoCase(m_lines[i].name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Header)
        ++i;
    return i;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && EqualsNoCase(m_lines[i].name, key)) {
            return RawValue(m_lines[i].text);
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::FindWritten(std::string_view section,
                                                    std::string_view key) const {
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && EqualsNoCase(m_lines[i].name, key)) {
            const std::string_view line = m_lines[i].text;
            return std::string(TrimSpaces(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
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
            keys.push_back(m_lines[i].name);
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

std::string IniDocument::NewLineEnd() const {
    for (const Line& line : m_lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\r\n";
}

void IniDocument::InsertLine(std::size_t at, std::string text) {
    const std::string end = NewLineEnd();
    // A line that was the last one without an end needs one before anything follows it.
    if (at > 0 && at == m_lines.size() && m_lines[at - 1].end.empty()) {
        Line& last = m_lines[at - 1];
        // A lone CR at its end and the LF given now make CR LF, as a fresh reading will see.
        if (end == "\n" && !last.text.empty() && last.text.back() == '\r') {
            last = Classify(last.text.substr(0, last.text.size() - 1), "\r\n");
        } else {
            last.end = end;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Classify(std::move(text), end));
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
    const std::size_t end = SectionEnd(*header);
    std::size_t lastKey = *header;
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        if (EqualsNoCase(m_lines[i].name, key)) {
            Line& line = m_lines[i];
            line.text = line.name + "=" + value;
            return;
        }
        lastKey = i;
    }
    InsertLine(lastKey + 1, std::string(key) + "=" + value);
}

bool IniDocument::DropSection(std::string_view section) {
    bool dropped = false;
    while (const auto header = FindSection(section)) {
        const std::size_t end = SectionEnd(*header);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        dropped = true;
    }
    return dropped;
}

}  // namespace kdr
