#include "ui/locale_collation.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include "engine/pieces.h"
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

// The locale order of many texts, sorted in pieces on several threads: each piece decodes its
// texts once, on its own thread, into a buffer of its own, and compares with a collator of its
// own (a collator is not shared between threads).
std::vector<std::size_t> LocaleOrder(std::size_t n, const Collation::TextOf& textOf) {
    const std::size_t pieces = PiecesFor(n);
    std::vector<QCollator> collators;
    collators.reserve(pieces);
    for (std::size_t i = 0; i < pieces; ++i)
        collators.push_back(MakeCollator());

    static const std::array<char16_t, 256> kCharacters = [] {
        std::array<char16_t, 256> characters{};
        for (unsigned b = 0; b < 256; ++b)
            characters[b] = Cp1252ToUnicode(static_cast<unsigned char>(b));
        return characters;
    }();
    std::vector<QString> decoded(pieces);
    std::vector<QStringView> views(n);
    auto decode = [&](std::size_t piece, std::size_t first, std::size_t last) {
        QString& buffer = decoded[piece];
        std::string text;
        std::vector<qsizetype> ends;
        ends.reserve(last - first);
        buffer.reserve(static_cast<qsizetype>(128 * (last - first)));
        for (std::size_t k = first; k < last; ++k) {
            text.clear();
            textOf(k, text);
            const qsizetype at = buffer.size();
            buffer.resize(at + static_cast<qsizetype>(text.size()));
            char16_t* out = reinterpret_cast<char16_t*>(buffer.data()) + at;
            for (char c : text)
                *out++ = kCharacters[static_cast<unsigned char>(c)];
            ends.push_back(buffer.size());
        }
        const QStringView all(buffer);
        for (std::size_t k = first, begin = 0; k < last; ++k) {
            const std::size_t end = static_cast<std::size_t>(ends[k - first]);
            views[k] =
                all.sliced(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
            begin = end;
        }
    };
    const auto less = [&](std::size_t piece, std::size_t a, std::size_t b) {
        return CompareFields(collators[piece], views[a], views[b]) < 0;
    };
    return StableOrderInPieces(
        n, pieces,
        [&](std::size_t piece, std::size_t first, std::size_t last, std::size_t* places) {
            decode(piece, first, last);
            std::iota(places, places + (last - first), first);
            std::stable_sort(places, places + (last - first),
                             [&](std::size_t a, std::size_t b) { return less(piece, a, b); });
        },
        less);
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
