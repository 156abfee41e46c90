#include "ui/locale_collation.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>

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

// Below this many texts a sort stays on the calling thread: starting threads costs more.
constexpr std::size_t kTextsPerThread = 2048;
constexpr unsigned kMostThreads = 8;

// Runs work(0) ... work(count - 1), each on a thread of its own but the first, which runs on
// this one; a piece whose thread cannot be started runs here as well.
template <typename Work>
void RunPieces(std::size_t count, const Work& work) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> here{0};
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    for (std::size_t i : here)
        work(i);
    for (std::thread& thread : threads)
        thread.join();
}

// The locale order of many texts. The places are sorted in pieces, one on each thread with a
// collator of its own (a collator is not shared between threads), then neighbouring pieces are
// merged until one is left; a merge takes the left piece's text first among equal ones, so the
// whole order is stable.
std::vector<std::size_t> LocaleOrder(std::size_t n, const Collation::TextOf& textOf) {
    const std::size_t pieces = std::clamp<std::size_t>(
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMostThreads), 1,
        std::max<std::size_t>(1, n / kTextsPerThread));
    std::vector<QCollator> collators;
    collators.reserve(pieces);
    for (std::size_t i = 0; i < pieces; ++i)
        collators.push_back(MakeCollator());
    std::vector<std::size_t> bounds(pieces + 1);
    for (std::size_t i = 0; i <= pieces; ++i)
        bounds[i] = n * i / pieces;

    // Each piece's texts are decoded by its own thread into a buffer of its own.
    static const std::array<char16_t, 256> kCharacters = [] {
        std::array<char16_t, 256> characters{};
        for (unsigned b = 0; b < 256; ++b)
            characters[b] = Cp1252ToUnicode(static_cast<unsigned char>(b));
        return characters;
    }();
    std::vector<QString> decoded(pieces);
    std::vector<QStringView> views(n);
    auto decode = [&](std::size_t piece) {
        QString& buffer = decoded[piece];
        std::string text;
        std::vector<qsizetype> ends;
        ends.reserve(bounds[piece + 1] - bounds[piece]);
        buffer.reserve(static_cast<qsizetype>(128 * (bounds[piece + 1] - bounds[piece])));
        for (std::size_t k = bounds[piece]; k < bounds[piece + 1]; ++k) {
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
        for (std::size_t k = bounds[piece], begin = 0; k < bounds[piece + 1]; ++k) {
            const std::size_t end = static_cast<std::size_t>(ends[k - bounds[piece]]);
            views[k] =
                all.sliced(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
            begin = end;
        }
    };
    auto lessWith = [&](std::size_t piece) {
        return [&collator = collators[piece], &views](std::size_t a, std::size_t b) {
            return collator.compare(views[a], views[b]) < 0;
        };
    };

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    RunPieces(pieces, [&](std::size_t i) {
        decode(i);
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                         order.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]), lessWith(i));
    });

    std::vector<std::size_t> merged(n);
    while (bounds.size() > 2) {
        const std::size_t count = bounds.size() - 1;
        // Each merge of two pieces is cut into as many parts as there are threads for it: the
        // part of the result between two cuts takes a known number of places from each piece.
        struct Part {
            std::size_t a, aEnd, b, bEnd, out;
        };
        std::vector<Part> parts;
        const std::size_t merges = (count + 1) / 2;
        const std::size_t cuts = std::max<std::size_t>(1, pieces / merges);
        const auto less = lessWith(0);
        for (std::size_t j = 0; j < merges; ++j) {
            const std::size_t a0 = bounds[2 * j];
            const std::size_t b0 = bounds[std::min(2 * j + 1, count)];
            const std::size_t end = bounds[std::min(2 * j + 2, count)];
            const std::size_t na = b0 - a0;
            const std::size_t nb = end - b0;
            std::size_t a = a0, b = b0;
            for (std::size_t c = 1; c <= cuts; ++c) {
                const std::size_t i = (na + nb) * c / cuts;
                // How many of the first i places of the merge come from the left piece: equal
                // texts take the left one first.
                std::size_t lo = i > nb ? i - nb : 0;
                std::size_t hi = std::min(i, na);
                while (lo < hi) {
                    const std::size_t mid = (lo + hi) / 2;
                    if (mid < na && i - mid > 0 && !less(order[b0 + i - mid - 1], order[a0 + mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                parts.push_back({a, a0 + lo, b, b0 + (i - lo), a + b - b0});
                a = a0 + lo;
                b = b0 + (i - lo);
            }
        }
        RunPieces(parts.size(), [&](std::size_t t) {
            const Part& part = parts[t];
            const auto at = [&](std::size_t place) {
                return order.begin() + static_cast<std::ptrdiff_t>(place);
            };
            std::merge(at(part.a), at(part.aEnd), at(part.b), at(part.bEnd),
                       merged.begin() + static_cast<std::ptrdiff_t>(part.out),
                       lessWith(t % pieces));
        });
        order.swap(merged);
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k < bounds.size(); k += 2)
            next.push_back(bounds[k]);
        if (next.back() != n)
            next.push_back(n);
        bounds = std::move(next);
    }
    return order;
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
