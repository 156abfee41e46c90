#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kdr {

// Ends each field of a text that a sort makes of several fields (a row's name, then its path
// ...). An order compares such texts field by field: a field that begins another sorts before
// it whatever follows ("Kaito" before "Kaito Arashi"), as a person orders names. The byte sorts
// before every character a field holds, so a plain byte order keeps this too.
inline constexpr char kSortFieldEnd = '\x1f';

// A locale ordering of texts: negative, zero or positive as a sorts before, with or after b.
// The windows pass the user's locale order; tests and kdr pass a fixed one.
//
// A sort compares each text many times. An order that is costly to apply (the locale's, which
// decodes both texts and weighs them character by character) can also give its own way of
// putting many texts in order, which prepares each text once. An order given as a byte key
// (`ByKey`) makes each text's key once and sorts the keys on several threads. A plain
// comparison is used through std::stable_sort on the calling thread only: nothing asks it to
// be safe to call from several threads at once (a comparison may keep buffers of its own).
class Collation {
public:
    using Compare = std::function<int(std::string_view a, std::string_view b)>;
    // Appends the k-th of the texts to order to `out`. An order may ask for several texts at
    // once from several threads.
    using TextOf = std::function<void(std::size_t k, std::string& out)>;
    // The places 0 .. count-1 of the texts in their order, equal texts in the order they came.
    using StableOrder =
        std::function<std::vector<std::size_t>(std::size_t count, const TextOf& textOf)>;
    // Appends the key of `text` to `out`: the order of two texts is the plain byte order of
    // their keys (std::string_view's `<`). Called from several threads at once.
    using AppendKey = std::function<void(std::string_view text, std::string& out)>;

    template <typename F>
    requires std::is_invocable_r_v<int, const F&, std::string_view, std::string_view> &&
        (!std::same_as<std::remove_cvref_t<F>, Collation>)Collation(F compare)
        : m_compare(std::move(compare)) {}
    Collation(Compare compare, StableOrder order)
        : m_compare(std::move(compare)), m_order(std::move(order)) {}

    // The order of the texts' keys: a comparison compares the two keys, and an order makes
    // every key once, on the threads that sort them.
    static Collation ByKey(AppendKey appendKey);

    int operator()(std::string_view a, std::string_view b) const { return m_compare(a, b); }

    // The places of the `count` texts in their stable order under this collation.
    std::vector<std::size_t> Order(std::size_t count, const TextOf& textOf) const;
    std::vector<std::size_t> Order(const std::vector<std::string_view>& texts) const;

private:
    Compare m_compare;
    StableOrder m_order;
};

// A stable sort in pieces, each on a thread of its own, merged on several threads.
//
// `sortPiece(piece, begin, end, places)` runs once for each piece, on that piece's thread: it
// prepares the texts begin .. end-1 and writes their places (begin .. end-1) in their stable
// order to places[0 .. end-begin). `less(piece, a, b)` tells whether the text at place a
// sorts before the one at place b, places of any piece; the merges call it once the pieces
// are sorted, for each piece number from one thread at a time, so that what a piece keeps for
// comparing (a collator) is never used by two threads at once.
using SortPiece =
    std::function<void(std::size_t piece, std::size_t begin, std::size_t end, std::size_t* places)>;
using LessInPiece = std::function<bool(std::size_t piece, std::size_t a, std::size_t b)>;

// The places 0 .. count-1 in their stable order (equal texts keep their order, also across the
// pieces), sorted in `pieces` pieces (at least one) of about equal size; `PiecesFor`
// (engine/pieces.h) tells how many a sort of `count` texts takes.
std::vector<std::size_t> StableOrderInPieces(std::size_t count, std::size_t pieces,
                                             const SortPiece& sortPiece, const LessInPiece& less);

}  // namespace kdr
