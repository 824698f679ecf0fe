// The variable banks scripts keep the story's state in: flags F, T, E (bit arrays) and
// the 32-bit banks V, S and G.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

template <int Count>
struct FlagBank {
    static constexpr int size = Count;
    // Bit n lives in byte n / 8 at bit position n mod 8.
    std::array<uint8_t, (Count + 7) / 8> bytes{};

    bool test(int n) const { return n >= 0 && n < Count && (bytes[n >> 3] >> (n & 7)) & 1; }
    void set(int n, bool on) {
        if (n < 0 || n >= Count) return;
        if (on) bytes[n >> 3] |= uint8_t(1u << (n & 7));
        else bytes[n >> 3] &= uint8_t(~(1u << (n & 7)));
    }
    void clear() { bytes.fill(0); }
};

struct Variables {
    FlagBank<1024> F;
    FlagBank<10000> T;
    FlagBank<1024> E;
    std::array<int32_t, 1000> V{};
    std::array<int32_t, 1000> S{};
    std::array<int32_t, 10> G{};
};

}  // namespace orv
