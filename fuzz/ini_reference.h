#pragma once

// An independent reading of the definition-file rules, kept deliberately simple, that the
// fuzz targets hold the real document against: the lines of a file, how each is classified,
// the first section and key of a name, and the raw value of a key line.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdr::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  detail: [%.*s]\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok)
        Fail(what, detail);
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

inline bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimSpaces(std::string_view t) {
    while (!t.empty() && IsSpaceOrTab(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsSpaceOrTab(t.back()))
        t.remove_suffix(1);
    return t;
}

inline char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

// Blanks and one outer pair of equal quotes removed; nothing else.
inline std::string RawValueRule(std::string_view value) {
    value = TrimSpaces(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

struct RefLine {
    enum Kind { Other, Header, Key } kind = Other;
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r" or empty (last line)
    std::string name;
};

struct RefDoc {
    bool bom = false;
    std::vector<RefLine> lines;

    static RefDoc Parse(std::string_view bytes) {
        RefDoc doc;
        if (bytes.substr(0, kBom.size()) == kBom) {
            doc.bom = true;
            bytes.remove_prefix(kBom.size());
        }
        // A line ends at CR LF, at LF or at a lone CR.
        while (!bytes.empty()) {
            RefLine line;
            const std::size_t at = bytes.find_first_of("\r\n");
            std::string_view piece = bytes.substr(0, at);
            if (at == std::string_view::npos) {
                bytes = {};
            } else if (bytes.substr(at, 2) == "\r\n") {
                bytes.remove_prefix(at + 2);
                line.end = "\r\n";
            } else {
                line.end = std::string(1, bytes[at]);
                bytes.remove_prefix(at + 1);
            }
            line.text = std::string(piece);
            // Blanks and byte-order marks before a line's first character count alike (a mark
            // is left wherever files were joined).
            std::string_view rest = piece;
            while (!rest.empty() && (IsSpaceOrTab(rest.front()) || rest.substr(0, kBom.size()) == kBom))
                rest.remove_prefix(IsSpaceOrTab(rest.front()) ? 1 : kBom.size());
            if (!rest.empty() && rest.front() == '[') {
                line.kind = RefLine::Header;
                rest.remove_prefix(1);
                line.name = std::string(rest.substr(0, rest.find(']')));
            } else if (!rest.empty() && rest.front() == ';') {
                line.kind = RefLine::Other;
            } else if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
                line.kind = RefLine::Key;
                line.name = std::string(TrimSpaces(rest.substr(0, eq - (piece.size() - rest.size()))));
            }
            doc.lines.push_back(std::move(line));
        }
        return doc;
    }

    std::optional<std::size_t> Section(std::string_view name) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == RefLine::Header && SameName(lines[i].name, name))
                return i;
        }
        return std::nullopt;
    }

    std::size_t SectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != RefLine::Header)
            ++i;
        return i;
    }

    // The index of the first key line of that name in the first section of that name.
    std::optional<std::size_t> KeyLine(std::string_view section, std::string_view key) const {
        const auto header = Section(section);
        if (!header)
            return std::nullopt;
        const std::size_t end = SectionEnd(*header);
        for (std::size_t i = *header + 1; i < end; ++i) {
            if (lines[i].kind == RefLine::Key && SameName(lines[i].name, key))
                return i;
        }
        return std::nullopt;
    }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const {
        const auto at = KeyLine(section, key);
        if (!at)
            return std::nullopt;
        const std::string& text = lines[*at].text;
        return RawValueRule(std::string_view(text).substr(text.find('=') + 1));
    }

    std::vector<std::string> Keys(std::string_view section) const {
        std::vector<std::string> keys;
        if (const auto header = Section(section)) {
            const std::size_t end = SectionEnd(*header);
            for (std::size_t i = *header + 1; i < end; ++i) {
                if (lines[i].kind == RefLine::Key)
                    keys.push_back(lines[i].name);
            }
        }
        return keys;
    }

    // Every section and key name of the file, for operations that should hit something.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RefLine& line : lines) {
            if (line.kind != RefLine::Other)
                names.push_back(line.name);
        }
        return names;
    }
};

inline bool SameLine(const RefLine& a, const RefLine& b) {
    return a.text == b.text && a.end == b.end;
}

// A name that the rules can find again after writing it: a section name without "]" and line
// breaks; a key name without blanks at its ends, without "=" and line breaks, that does not
// begin like a header or a comment, nor with a byte-order mark (which reads as a blank).
inline bool FindableSection(std::string_view s) {
    return s.find_first_of("]\r\n") == std::string_view::npos;
}

inline bool FindableKey(std::string_view k) {
    if (k.find_first_of("=\r\n") != std::string_view::npos)
        return false;
    if (!k.empty() &&
        (IsSpaceOrTab(k.front()) || IsSpaceOrTab(k.back()) || k.front() == '[' || k.front() == ';' ||
         k.substr(0, kBom.size()) == kBom))
        return false;
    return true;
}

}  // namespace kdr::fuzz
