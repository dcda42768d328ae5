#pragma once
// A fixed array indexed Lo … Hi (positions 1 … 181, groups 1 … 6, elements 0 … 6), so that the
// model's own numbering never turns into "- 1" arithmetic at the call sites.
#include <array>
#include <cassert>
#include <cstddef>

template <class T, int Lo, int Hi>
struct RangeArray {
    static_assert(Lo <= Hi);
    static constexpr int First = Lo;
    static constexpr int Last = Hi;
    static constexpr std::size_t Count = std::size_t(Hi - Lo + 1);

    std::array<T, Count> Items{};

    static constexpr bool Contains(int i) { return i >= Lo && i <= Hi; }
    T &operator[](int i)
    {
        assert(Contains(i));
        return Items[std::size_t(i - Lo)];
    }
    const T &operator[](int i) const
    {
        assert(Contains(i));
        return Items[std::size_t(i - Lo)];
    }
    void Fill(const T &Value) { Items.fill(Value); }
    T *data() { return Items.data(); }
    const T *data() const { return Items.data(); }
    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    bool operator==(const RangeArray &) const = default;
};
