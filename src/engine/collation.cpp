#include "engine/collation.h"

#include <algorithm>
#include <numeric>

namespace kdr {

std::vector<std::size_t> Collation::Order(std::size_t count, const TextOf& textOf) const {
    if (m_order)
        return m_order(count, textOf);
    std::string all;
    std::vector<std::size_t> ends(count);
    for (std::size_t k = 0; k < count; ++k) {
        textOf(k, all);
        ends[k] = all.size();
    }
    const std::string_view text = all;
    auto textAt = [&](std::size_t k) {
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        return text.substr(begin, ends[k] - begin);
    };
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return m_compare(textAt(a), textAt(b)) < 0;
    });
    return order;
}

std::vector<std::size_t> Collation::Order(const std::vector<std::string_view>& texts) const {
    return Order(texts.size(), [&](std::size_t k, std::string& out) { out += texts[k]; });
}

}  // namespace kdr
