#include "ui/locale_collation.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include "platform/codepage.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

QCollator MakeCollator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Punctuation counts: the sort keys join the fields with "@" and ",", and a name that
    // begins another must sort before it.
    collator.setIgnorePunctuation(false);
    return collator;
}

// A comparison of two texts decodes them into buffers that keep their storage, so it
// allocates nothing. The windows compare on the interface thread only.
struct LocaleCompare {
    QCollator collator = MakeCollator();
    QString a;
    QString b;
};

// The locale order of many texts: each text is decoded once into one buffer, then sorted
// with one collator on the calling thread.
std::vector<std::size_t> LocaleOrder(std::size_t n, const Collation::TextOf& textOf) {
    static const std::array<char16_t, 256> kCharacters = [] {
        std::array<char16_t, 256> characters{};
        for (unsigned b = 0; b < 256; ++b)
            characters[b] = Cp1252ToUnicode(static_cast<unsigned char>(b));
        return characters;
    }();
    QString buffer;
    buffer.reserve(static_cast<qsizetype>(128 * n));
    std::vector<qsizetype> ends;
    ends.reserve(n);
    std::string text;
    for (std::size_t k = 0; k < n; ++k) {
        text.clear();
        textOf(k, text);
        const qsizetype at = buffer.size();
        buffer.resize(at + static_cast<qsizetype>(text.size()));
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data()) + at;
        for (char c : text)
            *out++ = kCharacters[static_cast<unsigned char>(c)];
        ends.push_back(buffer.size());
    }
    std::vector<QStringView> views(n);
    const QStringView all(buffer);
    for (std::size_t k = 0; k < n; ++k) {
        const qsizetype begin = k == 0 ? 0 : ends[k - 1];
        views[k] = all.sliced(begin, ends[k] - begin);
    }
    const QCollator collator = MakeCollator();
    std::vector<std::size_t> places(n);
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
        return collator.compare(views[a], views[b]) < 0;
    });
    return places;
}

}  // namespace

Collation LocaleCollation() {
    auto compare = std::make_shared<LocaleCompare>();
    return Collation(
        [compare](std::string_view a, std::string_view b) {
            ToQt(a, compare->a);
            ToQt(b, compare->b);
            return compare->collator.compare(QStringView(compare->a), QStringView(compare->b));
        },
        LocaleOrder);
}

}  // namespace kdr
