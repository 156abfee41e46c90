#pragma once

// The random walk over keyed reads and writes that the two INI targets share. Each step reads
// the file's bytes before and after and holds the result against the reference reading:
// reads agree with it, a write changes exactly one line (or adds one line, or a header and
// a line), a dropped section is gone with exactly its own lines, and every other line stays
// byte for byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ini_reference.h"

namespace kdr::fuzz {

// Backend: std::string Bytes(); std::string ReadText(s, k, fallback);
// std::vector<std::string> ReadKeys(s); void ReadEntries(s, list); void WriteText(s, k, v);
// int DropSection(s) (1 dropped, 0 none, -1 not told); void Resync() after a write that
// put line breaks into the file.

inline std::string PickName(FuzzedDataProvider& in, const std::vector<std::string>& names) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
        case 1:
            if (!names.empty())
                return names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
            break;
        case 2:
            if (!names.empty()) {
                std::string name =
                    names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
                for (char& c : name) {
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - ('a' - 'A'));
                }
                return name;
            }
            break;
        default:
            break;
    }
    return in.ConsumeRandomLengthString(16);
}

inline std::string PickValue(FuzzedDataProvider& in, bool allowBreaks) {
    std::string v = in.ConsumeRandomLengthString(40);
    // The shapes the raw-value rule treats apart: quoted either way, blanks around.
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 1:
            v = "\"" + v + "\"";
            break;
        case 2:
            v = "'" + v + "'";
            break;
        case 3:
            v = " \t" + v + "\t ";
            break;
        default:
            break;
    }
    if (!allowBreaks)
        v.erase(std::remove_if(v.begin(), v.end(), [](char c) { return c == '\r' || c == '\n'; }),
                v.end());
    return v;
}

template <class Backend>
void CheckReads(Backend& b, const RefDoc& ref, const std::string& s, const std::string& k) {
    const std::string fallback = "\x01missing\x01";
    const auto expected = ref.Find(s, k);
    Check(b.ReadText(s, k, fallback) == expected.value_or(fallback), "ReadText agrees", k);
    Check(b.ReadKeys(s) == ref.Keys(s), "ReadKeys agrees", s);
}

template <class Backend>
void CheckEntries(Backend& b, const RefDoc& ref, const std::string& s,
                  std::vector<std::string> list) {
    std::vector<std::string> expected = list;
    for (const std::string& name : ref.Keys(s)) {
        const std::string value = ref.Find(s, name).value_or("");
        auto it = std::find_if(expected.begin(), expected.end(), [&](const std::string& e) {
            return SameName(std::string_view(e).substr(0, e.find('=')), name);
        });
        if (value.empty()) {
            if (it != expected.end())
                expected.erase(it);
        } else if (it != expected.end()) {
            *it = name + "=" + value;
        } else {
            expected.push_back(name + "=" + value);
        }
    }
    b.ReadEntries(s, list);
    Check(list == expected, "ReadEntries agrees", s);
}

// After WriteText(s, k, v) with v free of line breaks.
inline void CheckWrite(const RefDoc& before, const RefDoc& after, const std::string& s,
                       const std::string& k, const std::string& v) {
    Check(before.bom == after.bom, "write keeps the byte-order mark");
    const auto& a = before.lines;
    const auto& b = after.lines;
    // A last line without an end gains one when a line is added after it.
    const auto same = [&](std::size_t i, std::size_t j) {
        if (i + 1 == a.size() && a[i].end.empty() && !b[j].end.empty())
            return a[i].text == b[j].text;
        return a[i].text == b[j].text && a[i].end == b[j].end;
    };
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && same(prefix, prefix))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           same(a.size() - 1 - suffix, b.size() - 1 - suffix))
        ++suffix;
    const std::size_t removed = a.size() - prefix - suffix;
    const std::size_t added = b.size() - prefix - suffix;
    const auto keyLine = before.KeyLine(s, k);
    if (keyLine) {
        // Replaced in place: the one line, now name=v with the name as the file spelled it.
        Check(b.size() == a.size(), "replacing a key keeps the line count", k);
        Check(removed <= 1 && added == removed, "replacing a key changes one line", k);
        const RefLine& line = b[*keyLine];
        Check(line.text == a[*keyLine].name + "=" + v, "replaced key line is name=value",
              line.text);
        Check(line.end == a[*keyLine].end, "replaced key line keeps its end");
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i != *keyLine)
                Check(same(i, i), "lines beside a replaced key stay");
        }
    } else if (before.Section(s)) {
        Check(b.size() == a.size() + 1, "adding a key adds one line", k);
        // The added line is k=v somewhere inside the first section of that name.
        const auto header = before.Section(s);
        // The line may equal its neighbour; find an insertion point that explains the diff.
        bool found = false;
        for (std::size_t i = *header + 1; i <= before.SectionEnd(*header) && !found; ++i) {
            if (b[i].text != k + "=" + v)
                continue;
            bool ok = true;
            for (std::size_t j = 0; j < a.size() && ok; ++j)
                ok = same(j, j < i ? j : j + 1);
            found = ok;
        }
        Check(found, "added key line lies in its section and nothing else moved", k + "=" + v);
    } else {
        Check(b.size() == a.size() + 2, "a new section adds two lines", s);
        for (std::size_t i = 0; i < a.size(); ++i)
            Check(same(i, i), "lines before a new section stay",
                  a[i].text + a[i].end + "|" + b[i].text + b[i].end);
        Check(b[a.size()].text == "[" + s + "]", "new section header", b[a.size()].text);
        Check(b[a.size() + 1].text == k + "=" + v, "new section key line", b[a.size() + 1].text);
    }
}

inline void CheckDrop(const RefDoc& before, const RefDoc& after, const std::string& s) {
    // The bytes that stay are the file's mark and every line outside the section. (When the
    // section stood first and the next header starts with a byte-order mark, that mark now
    // starts the file: the same bytes.)
    std::string expected = before.bom ? std::string(kBom) : std::string();
    bool inside = false, firstDropped = false;
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
        const RefLine& line = before.lines[i];
        if (line.kind == RefLine::Header)
            inside = SameName(line.name, s);
        if (!inside)
            expected += line.text + line.end;
        else if (i == 0)
            firstDropped = true;
    }
    std::string got = after.bom ? std::string(kBom) : std::string();
    for (const RefLine& line : after.lines)
        got += line.text + line.end;
    // A mark before the file's first line may be that line's own (a header that came to stand
    // first): it goes with the line when the line is dropped.
    const bool markWentWithItsLine =
        firstDropped && before.bom && got == std::string_view(expected).substr(kBom.size());
    Check(expected == got || markWentWithItsLine,
          "drop removes exactly the section's lines; the others stay", s);
}

template <class Backend>
void RunOps(FuzzedDataProvider& in, Backend& b, int maxOps) {
    // Reads leave the file as it is, so the reference is parsed again only after a write.
    RefDoc ref = RefDoc::Parse(b.Bytes());
    std::vector<std::string> names = ref.Names();
    const auto reparse = [&](RefDoc after) {
        ref = std::move(after);
        names = ref.Names();
    };
    for (int step = 0; step < maxOps && in.remaining_bytes() > 0; ++step) {
        const int op = in.ConsumeIntegralInRange<int>(0, 5);
        const std::string s = PickName(in, names);
        switch (op) {
            case 0:
            case 1: {
                CheckReads(b, ref, s, PickName(in, names));
                break;
            }
            case 2: {
                std::vector<std::string> list;
                const int n = in.ConsumeIntegralInRange<int>(0, 3);
                for (int i = 0; i < n; ++i)
                    list.push_back(PickName(in, names) + "=" + PickValue(in, false));
                CheckEntries(b, ref, s, std::move(list));
                break;
            }
            case 3:
            case 4: {
                const std::string k = PickName(in, names);
                const bool breaks = in.ConsumeIntegralInRange<int>(0, 15) == 0;
                const std::string v = PickValue(in, breaks);
                b.WriteText(s, k, v);
                const bool plain = v.find_first_of("\r\n") == std::string::npos;
                if (!plain || s.find_first_of("\r\n") != std::string::npos ||
                    k.find_first_of("\r\n") != std::string::npos) {
                    // Line breaks inside a write make new lines; only the round trip of what
                    // is now on file is checked.
                    b.Resync();
                    reparse(RefDoc::Parse(b.Bytes()));
                    break;
                }
                RefDoc after = RefDoc::Parse(b.Bytes());
                CheckWrite(ref, after, s, k, v);
                reparse(std::move(after));
                if (FindableSection(s) && FindableKey(k)) {
                    Check(b.ReadText(s, k, "\x01") == RawValueRule(v),
                          "ReadText gives back the written value", v);
                }
                break;
            }
            default: {
                const int dropped = b.DropSection(s);
                Check(dropped < 0 || (dropped == 1) == ref.Section(s).has_value(),
                      "DropSection tells whether there was a section", s);
                RefDoc after = RefDoc::Parse(b.Bytes());
                CheckDrop(ref, after, s);
                Check(b.ReadKeys(s).empty(), "no key is left in a dropped section", s);
                Check(!after.Section(s), "no header of a dropped section is left", s);
                reparse(std::move(after));
                break;
            }
        }
    }
}

}  // namespace kdr::fuzz
