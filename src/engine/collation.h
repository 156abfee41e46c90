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
// putting many texts in order, which prepares each text once before sorting them.
class Collation {
public:
    using Compare = std::function<int(std::string_view a, std::string_view b)>;
    // Appends the k-th of the texts to order to `out`.
    using TextOf = std::function<void(std::size_t k, std::string& out)>;
    // The places 0 .. count-1 of the texts in their order, equal texts in the order they came.
    using StableOrder =
        std::function<std::vector<std::size_t>(std::size_t count, const TextOf& textOf)>;

    template <typename F>
    requires std::is_invocable_r_v<int, const F&, std::string_view, std::string_view> &&
        (!std::same_as<std::remove_cvref_t<F>, Collation>)Collation(F compare)
        : m_compare(std::move(compare)) {}
    Collation(Compare compare, StableOrder order)
        : m_compare(std::move(compare)), m_order(std::move(order)) {}

    int operator()(std::string_view a, std::string_view b) const { return m_compare(a, b); }

    // The places of the `count` texts in their stable order under this collation.
    std::vector<std::size_t> Order(std::size_t count, const TextOf& textOf) const;
    std::vector<std::size_t> Order(const std::vector<std::string_view>& texts) const;

private:
    Compare m_compare;
    StableOrder m_order;
};

}  // namespace kdr
