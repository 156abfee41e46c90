#include "engine/collation.h"

#include <algorithm>
#include <memory>

#include "engine/pieces.h"

namespace kdr {

namespace {

// The places of the texts in the order of their keys. Each piece makes its texts' keys one
// after the other in a buffer of its own and sorts {start, length, place}, so that a
// comparison reads the two keys and nothing else.
std::vector<std::size_t> KeyOrder(const Collation::AppendKey& appendKey, std::size_t count,
                                  const Collation::TextOf& textOf) {
    struct Key {
        std::size_t begin;
        std::size_t size;
        std::size_t place;
    };
    const std::size_t pieces = PiecesFor(count);
    std::vector<std::string> buffers(pieces);
    std::vector<std::string_view> keys(count);  // by place, for the merges
    return StableOrderInPieces(
        count, pieces,
        [&](std::size_t piece, std::size_t begin, std::size_t end, std::size_t* places) {
            std::string& buffer = buffers[piece];
            buffer.reserve(128 * (end - begin));  // about a roster row's key each
            std::vector<Key> made;
            made.reserve(end - begin);
            std::string text;
            for (std::size_t k = begin; k < end; ++k) {
                text.clear();
                textOf(k, text);
                const std::size_t at = buffer.size();
                appendKey(text, buffer);
                made.push_back({at, buffer.size() - at, k});
            }
            const std::string_view all = buffer;
            std::stable_sort(made.begin(), made.end(), [all](const Key& a, const Key& b) {
                return all.substr(a.begin, a.size) < all.substr(b.begin, b.size);
            });
            for (std::size_t i = 0; i < made.size(); ++i) {
                places[i] = made[i].place;
                keys[made[i].place] = all.substr(made[i].begin, made[i].size);
            }
        },
        [&](std::size_t, std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
}

}  // namespace

Collation Collation::ByKey(AppendKey appendKey) {
    auto key = std::make_shared<const AppendKey>(std::move(appendKey));
    return Collation(
        [key](std::string_view a, std::string_view b) {
            std::string ka, kb;
            (*key)(a, ka);
            (*key)(b, kb);
            const int sign = ka.compare(kb);
            return sign < 0 ? -1 : (sign > 0 ? 1 : 0);
        },
        [key](std::size_t count, const TextOf& textOf) { return KeyOrder(*key, count, textOf); });
}

std::vector<std::size_t> Collation::Order(std::size_t count, const TextOf& textOf) const {
    if (m_order)
        return m_order(count, textOf);
    // The texts one after the other in one buffer; the sort moves {start, length, place}, so
    // that a comparison reads the two texts and nothing else.
    struct Text {
        std::size_t begin;
        std::size_t size;
        std::size_t place;
    };
    std::string all;
    std::vector<Text> texts(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t begin = all.size();
        textOf(k, all);
        texts[k] = {begin, all.size() - begin, k};
    }
    const std::string_view text = all;
    std::stable_sort(texts.begin(), texts.end(), [&](const Text& a, const Text& b) {
        return m_compare(text.substr(a.begin, a.size), text.substr(b.begin, b.size)) < 0;
    });
    std::vector<std::size_t> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = texts[k].place;
    return order;
}

std::vector<std::size_t> Collation::Order(const std::vector<std::string_view>& texts) const {
    return Order(texts.size(), [&](std::size_t k, std::string& out) { out += texts[k]; });
}

// The pieces are sorted each on its thread, then neighbouring pieces are merged until one is
// left; a merge takes the left piece's text first among equal ones, so the whole order is
// stable.
std::vector<std::size_t> StableOrderInPieces(std::size_t n, std::size_t pieces,
                                             const SortPiece& sortPiece, const LessInPiece& less) {
    pieces = std::max<std::size_t>(1, std::min(pieces, std::max<std::size_t>(1, n)));
    std::vector<std::size_t> bounds(pieces + 1);
    for (std::size_t i = 0; i <= pieces; ++i)
        bounds[i] = n * i / pieces;

    std::vector<std::size_t> order(n);
    RunPieces(pieces, [&](std::size_t i) {
        sortPiece(i, bounds[i], bounds[i + 1], order.data() + bounds[i]);
    });

    std::vector<std::size_t> merged(n);
    while (bounds.size() > 2) {
        const std::size_t count = bounds.size() - 1;
        // Each merge of two pieces is cut into as many parts as there are threads for it: the
        // part of the result between two cuts takes a known number of places from each piece.
        // There are never more parts than pieces, so part t compares as piece t.
        struct Part {
            std::size_t a, aEnd, b, bEnd, out;
        };
        std::vector<Part> parts;
        const std::size_t merges = (count + 1) / 2;
        const std::size_t cuts = std::max<std::size_t>(1, pieces / merges);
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
                // texts take the left one first. No piece's thread runs here.
                std::size_t lo = i > nb ? i - nb : 0;
                std::size_t hi = std::min(i, na);
                while (lo < hi) {
                    const std::size_t mid = (lo + hi) / 2;
                    if (mid < na && i - mid > 0 &&
                        !less(0, order[b0 + i - mid - 1], order[a0 + mid]))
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
                       [&less, t](std::size_t x, std::size_t y) { return less(t, x, y); });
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

}  // namespace kdr
