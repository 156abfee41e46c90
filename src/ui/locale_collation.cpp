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
    // Punctuation counts: "Oswin (boss)" is another name than "Oswin boss".
    collator.setIgnorePunctuation(false);
    return collator;
}

// Two texts field by field (kSortFieldEnd ends each): the first field that differs decides, and
// a text whose fields run out first sorts before. Compared as one text, the name "Kaito Arashi"
// would sort before "Kaito" whenever the character behind the name weighs more than a blank.
int CompareFields(const QCollator& collator, QStringView a, QStringView b) {
    constexpr QChar kEnd(static_cast<char16_t>(kSortFieldEnd));
    for (;;) {
        const qsizetype ea = a.indexOf(kEnd);
        const qsizetype eb = b.indexOf(kEnd);
        const QStringView fa = ea < 0 ? a : a.first(ea);
        const QStringView fb = eb < 0 ? b : b.first(eb);
        if (const int sign = collator.compare(fa, fb); sign != 0)
            return sign;
        if (ea < 0 || eb < 0)
            return ea < 0 ? (eb < 0 ? 0 : -1) : 1;
        a = a.sliced(ea + 1);
        b = b.sliced(eb + 1);
    }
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
        return CompareFields(collator, views[a], views[b]) < 0;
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
            return CompareFields(compare->collator, compare->a, compare->b);
        },
        LocaleOrder);
}

}  // namespace kdr
