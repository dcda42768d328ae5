#pragma once
// Sizes of the mechanism model that every record shares.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shared/RangeArray.h"

constexpr int MaxStellungen = 181;   // positions 1 … 181
constexpr int MaxDGB = 6;            // two-link groups 1 … 6
constexpr int MaxGSTText = 250;      // per-position text slots 1 … 250
constexpr int MaxGSTTextLaenge = 255;
constexpr int MaxGlieder = 15;
constexpr int MaxPolPaare = 105;

// One value per position 1 … 181.
using TGstDoubles = RangeArray<double, 1, MaxStellungen>;
using TGstInts = RangeArray<int32_t, 1, MaxStellungen>;

// A heap block a record owns: copied with the record (a block of its own with the same
// contents), moved with it, none where the original has none.
template <class T>
class TEigenerBlock {
public:
    TEigenerBlock() = default;
    TEigenerBlock(const TEigenerBlock &B) : P_(B.P_ ? std::make_unique<T>(*B.P_) : nullptr) {}
    TEigenerBlock(TEigenerBlock &&) noexcept = default;
    TEigenerBlock &operator=(const TEigenerBlock &B)
    {
        if (this == &B) return *this;
        if (P_ && B.P_)
            *P_ = *B.P_;
        else
            P_ = B.P_ ? std::make_unique<T>(*B.P_) : nullptr;
        return *this;
    }
    TEigenerBlock &operator=(TEigenerBlock &&) noexcept = default;
    TEigenerBlock &operator=(std::unique_ptr<T> P)
    {
        P_ = std::move(P);
        return *this;
    }

    T *get() const { return P_.get(); }
    T &operator*() const { return *P_; }
    T *operator->() const { return P_.get(); }
    explicit operator bool() const { return P_ != nullptr; }
    bool operator==(std::nullptr_t) const { return P_ == nullptr; }
    void reset() { P_.reset(); }

private:
    std::unique_ptr<T> P_;
};
