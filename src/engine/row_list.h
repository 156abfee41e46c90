#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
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
// do not move megabytes. The rows themselves are made in blocks, one after the other, so that
// a pass over a table reads its rows from a few pages as a vector's would; a row that leaves
// the table is emptied and kept for the next one. Every place always holds a row.
template <typename Row>
class RowList {
    using Slots = std::vector<Row*>;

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
        pointer operator->() const { return *m_base; }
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
    RowList(const RowList& other) {
        m_slots.reserve(other.size());
        for (const Row& row : other)
            m_slots.push_back(m_store.Make(row));
    }
    RowList(RowList&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_store(std::move(other.m_store)) {
        other.m_slots.clear();
    }
    RowList& operator=(const RowList& other) {
        if (this != &other) {
            RowList copy(other);
            swap(copy);
        }
        return *this;
    }
    RowList& operator=(RowList&& other) noexcept {
        RowList taken(std::move(other));
        swap(taken);
        return *this;
    }
    void swap(RowList& other) noexcept {
        m_slots.swap(other.m_slots);
        m_store.Swap(other.m_store);
    }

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

    void push_back(const Row& row) { m_slots.push_back(m_store.Make(row)); }
    void push_back(Row&& row) { m_slots.push_back(m_store.Make(std::move(row))); }
    template <typename... Args>
    Row& emplace_back(Args&&... args) {
        return *m_slots.emplace_back(m_store.Make(std::forward<Args>(args)...));
    }
    void pop_back() {
        m_store.Release(m_slots.back());
        m_slots.pop_back();
    }
    void clear() { erase(begin(), end()); }
    void resize(std::size_t count) {
        if (count < size()) {
            erase(begin() + static_cast<std::ptrdiff_t>(count), end());
            return;
        }
        m_slots.reserve(count);
        while (m_slots.size() < count)
            m_slots.push_back(m_store.Make());
    }
    void assign(std::size_t count, const Row& row) {
        RowList made;
        made.m_slots.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            made.m_slots.push_back(made.m_store.Make(row));
        swap(made);
    }

    iterator insert(const_iterator at, const Row& row) {
        return iterator(m_slots.insert(at.base(), m_store.Make(row)));
    }
    iterator insert(const_iterator at, Row&& row) {
        return iterator(m_slots.insert(at.base(), m_store.Make(std::move(row))));
    }
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator at, It first, It last) {
        // The new rows are made before any place changes: the source may be this table.
        Slots made;
        for (; first != last; ++first)
            made.push_back(m_store.Make(*first));
        return iterator(m_slots.insert(at.base(), made.begin(), made.end()));
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        for (auto it = first.base(); it != last.base(); ++it)
            m_store.Release(*it);
        return iterator(m_slots.erase(first.base(), last.base()));
    }

    // The rows at places a and b change places; no row is moved in memory.
    void SwapRows(std::size_t a, std::size_t b) { std::swap(m_slots[a], m_slots[b]); }
    // The row at place from[i] goes to place i, for every i; `from` holds every place once.
    void Reorder(const std::vector<std::size_t>& from) {
        Slots fresh;
        fresh.reserve(m_slots.size());
        for (std::size_t i : from)
            fresh.push_back(m_slots[i]);
        m_slots = std::move(fresh);
    }

    // Rows [at, at + count) become `take.size()` rows: where take[k] is below `count`, the row
    // that stood at place at + take[k] goes to place at + k (each row of the span once at
    // most), moved as a handle; where it is kMake, a new row is made there from make(k), called
    // in the order of the places. The rows of the span that no entry names leave the table.
    static constexpr std::size_t kMake = static_cast<std::size_t>(-1);
    template <typename Make>
    void Rebuild(std::size_t at, std::size_t count, const std::vector<std::size_t>& take,
                 Make make) {
        const auto first = m_slots.begin() + static_cast<std::ptrdiff_t>(at);
        std::vector<char> kept(count, 0);
        Slots rows;
        rows.reserve(take.size());
        for (std::size_t k = 0; k < take.size(); ++k) {
            if (take[k] == kMake) {
                rows.push_back(m_store.Make(make(k)));
            } else {
                rows.push_back(first[static_cast<std::ptrdiff_t>(take[k])]);
                kept[take[k]] = 1;
            }
        }
        for (std::size_t j = 0; j < count; ++j) {
            if (!kept[j])
                m_store.Release(first[static_cast<std::ptrdiff_t>(j)]);
        }
        if (rows.size() == count) {
            std::copy(rows.begin(), rows.end(), first);
            return;
        }
        m_slots.erase(first, first + static_cast<std::ptrdiff_t>(count));
        m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
    }

    // Each row of the table has a number below Numbers() that no other row of the table has,
    // and keeps it while its place in the table changes; a row that leaves the table leaves its
    // number to the next row made. Rows of consecutive numbers stand one after the other in
    // memory, so a pass over the rows in the order of their numbers reads memory in order.
    std::size_t Number(std::size_t place) const { return m_store.NumberOf(m_slots[place]); }
    std::size_t Numbers() const { return m_store.Made(); }

    friend bool operator==(const RowList& a, const RowList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Where the rows live: blocks of rows made one after the other, each as large as half the
    // rows made before it, and the rows that left the table, emptied, for the next ones.
    class Store {
    public:
        Row* Make() { return Take(); }
        template <typename From>
        Row* Make(From&& from) {
            Row* row = Take();
            *row = std::forward<From>(from);
            return row;
        }
        void Release(Row* row) {
            *row = Row();
            m_free.push_back(row);  // never grows: room for every row was made with its block
        }
        std::size_t NumberOf(const Row* row) const {
            // The last block that starts at or before the row holds it.
            const auto it = std::upper_bound(
                m_starts.begin(), m_starts.end(), row,
                [](const Row* r, const Start& start) { return std::less<>()(r, start.at); });
            const Start& start = *std::prev(it);
            return start.number + static_cast<std::size_t>(row - start.at);
        }
        std::size_t Made() const { return m_made; }
        void Swap(Store& other) noexcept {
            m_blocks.swap(other.m_blocks);
            m_starts.swap(other.m_starts);
            m_free.swap(other.m_free);
            std::swap(m_used, other.m_used);
            std::swap(m_made, other.m_made);
        }

    private:
        Row* Take() {
            if (!m_free.empty()) {
                Row* row = m_free.back();
                m_free.pop_back();
                return row;
            }
            if (m_blocks.empty() || m_used == m_blocks.back().size) {
                const std::size_t size = std::max<std::size_t>(16, m_made / 2);
                m_free.reserve(m_made + size);
                m_blocks.push_back({std::make_unique<Row[]>(size), size});
                const Start start{m_blocks.back().rows.get(), m_made};
                m_starts.insert(std::upper_bound(m_starts.begin(), m_starts.end(), start,
                                                 [](const Start& a, const Start& b) {
                                                     return std::less<>()(a.at, b.at);
                                                 }),
                                start);
                m_used = 0;
                m_made += size;
            }
            return &m_blocks.back().rows[m_used++];
        }

        struct Block {
            std::unique_ptr<Row[]> rows;
            std::size_t size;
        };
        // Where each block starts in memory and the number of its first row, by their places
        // in memory.
        struct Start {
            const Row* at;
            std::size_t number;
        };
        std::vector<Block> m_blocks;
        std::vector<Start> m_starts;
        std::vector<Row*> m_free;
        std::size_t m_used = 0;  // rows of the last block handed out
        std::size_t m_made = 0;  // rows of all blocks
    };

    Slots m_slots;
    Store m_store;
};

}  // namespace kdr
