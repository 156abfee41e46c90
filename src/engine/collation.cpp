#include "engine/collation.h"

#include <algorithm>

namespace kdr {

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

}  // namespace kdr
