#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kdr {

// A table of rows with the value semantics of a std::vector<Row> (a copy copies every row),
// whose rows stay where they are in memory while their places change. A roster row carries
// its texts and the lines it came from, some hundred bytes: inserting, deleting and sorting
// move only the rows' handles, so that these operations on a roster of twenty thousand rows
// do not move megabytes. Every place always holds a row.
template <typename Row>
class RowList {
    using Slots = std::vector<std::unique_ptr<Row>>;

    template <bool Const>
    class Iter {
        using Base =
            std::conditional_t<Const, typename Slots::const_iterator, typename Slots::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Row*, Row*>;
        using reference = std::conditional_t<Const, const Row&, Row&>;

        Iter() = default;
        explicit Iter(Base base) : m_base(base) {}
        // A table's iterator turns into its const iterator.
        template <bool C = Const, typename = std::enable_if_t<C>>
        Iter(const Iter<false>& other) : m_base(other.base()) {}

        reference operator*() const { return **m_base; }
        pointer operator->() const { return m_base->get(); }
        reference operator[](difference_type n) const { return *m_base[n]; }
        Iter& operator++() { return ++m_base, *this; }
        Iter& operator--() { return --m_base, *this; }
        Iter operator++(int) { return Iter(m_base++); }
        Iter operator--(int) { return Iter(m_base--); }
        Iter& operator+=(difference_type n) { return m_base += n, *this; }
        Iter& operator-=(difference_type n) { return m_base -= n, *this; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) {
            return a.m_base - b.m_base;
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.m_base == b.m_base; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.m_base <=> b.m_base; }
        Base base() const { return m_base; }

    private:
        Base m_base{};
    };

public:
    using value_type = Row;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Row&;
    using const_reference = const Row&;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    RowList() = default;
    explicit RowList(std::size_t count) { resize(count); }
    RowList(std::initializer_list<Row> rows) : RowList(rows.begin(), rows.end()) {}
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    RowList(It first, It last) {
        insert(end(), first, last);
    }
    // The copy's rows are made first and filled after, so that they lie together in memory,
    // apart from their texts: a pass over the rows' fields then reads few pages.
    RowList(const RowList& other) {
        m_slots.reserve(other.size());
        for (std::size_t i = 0; i < other.size(); ++i)
            m_slots.push_back(std::make_unique<Row>());
        for (std::size_t i = 0; i < other.size(); ++i)
            *m_slots[i] = other[i];
    }
    RowList(RowList&&) noexcept = default;
    RowList& operator=(const RowList& other) {
        if (this != &other) {
            RowList copy(other);
            m_slots.swap(copy.m_slots);
        }
        return *this;
    }
    RowList& operator=(RowList&&) noexcept = default;

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    void reserve(std::size_t count) { m_slots.reserve(count); }

    Row& operator[](std::size_t i) { return *m_slots[i]; }
    const Row& operator[](std::size_t i) const { return *m_slots[i]; }
    Row& at(std::size_t i) { return *m_slots.at(i); }
    const Row& at(std::size_t i) const { return *m_slots.at(i); }
    Row& front() { return *m_slots.front(); }
    const Row& front() const { return *m_slots.front(); }
    Row& back() { return *m_slots.back(); }
    const Row& back() const { return *m_slots.back(); }

    iterator begin() { return iterator(m_slots.begin()); }
    iterator end() { return iterator(m_slots.end()); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(const Row& row) { m_slots.push_back(std::make_unique<Row>(row)); }
    void push_back(Row&& row) { m_slots.push_back(std::make_unique<Row>(std::move(row))); }
    template <typename... Args>
    Row& emplace_back(Args&&... args) {
        return *m_slots.emplace_back(std::make_unique<Row>(std::forward<Args>(args)...));
    }
    void pop_back() { m_slots.pop_back(); }
    void clear() { m_slots.clear(); }
    void resize(std::size_t count) {
        if (count < size()) {
            m_slots.resize(count);
            return;
        }
        m_slots.reserve(count);
        while (m_slots.size() < count)
            m_slots.push_back(std::make_unique<Row>());
    }
    void assign(std::size_t count, const Row& row) {
        Slots fresh;
        fresh.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            fresh.push_back(std::make_unique<Row>(row));
        m_slots = std::move(fresh);
    }

    iterator insert(const_iterator at, const Row& row) {
        return iterator(m_slots.insert(at.base(), std::make_unique<Row>(row)));
    }
    iterator insert(const_iterator at, Row&& row) {
        return iterator(m_slots.insert(at.base(), std::make_unique<Row>(std::move(row))));
    }
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator at, It first, It last) {
        Slots made;
        for (; first != last; ++first)
            made.push_back(std::make_unique<Row>(*first));
        return iterator(m_slots.insert(at.base(), std::make_move_iterator(made.begin()),
                                       std::make_move_iterator(made.end())));
    }
    iterator erase(const_iterator at) { return iterator(m_slots.erase(at.base())); }
    iterator erase(const_iterator first, const_iterator last) {
        return iterator(m_slots.erase(first.base(), last.base()));
    }

    // The rows at places a and b change places; no row is moved in memory.
    void SwapRows(std::size_t a, std::size_t b) { m_slots[a].swap(m_slots[b]); }
    // The row at place from[i] goes to place i, for every i; `from` holds every place once.
    void Reorder(const std::vector<std::size_t>& from) {
        Slots fresh;
        fresh.reserve(m_slots.size());
        for (std::size_t i : from)
            fresh.push_back(std::move(m_slots[i]));
        m_slots = std::move(fresh);
    }

    friend bool operator==(const RowList& a, const RowList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    Slots m_slots;
};

}  // namespace kdr
