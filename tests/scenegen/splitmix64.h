#pragma once
// The generator's random numbers: SplitMix64, a 64-bit state advanced by a fixed odd constant and
// mixed by two multiply-xorshift rounds. It is integer arithmetic only, so a seed gives the same
// sequence with every compiler, standard library and machine; std::uniform_*_distribution gives no
// such promise, so nothing here uses the standard distributions.

#include <cstdint>

namespace solimbra::scenegen {

class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // A whole number in [low, high], both included, without modulo bias: draws that fall into the
    // incomplete last block of the 64-bit range are drawn again.
    int64_t between(int64_t low, int64_t high) {
        if (high <= low) return low;
        const uint64_t span = static_cast<uint64_t>(high - low) + 1u;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t draw = next();
        while (draw >= limit) draw = next();
        return low + static_cast<int64_t>(draw % span);
    }

    // True with the given chance in percent.
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    uint64_t state_;
};

}  // namespace solimbra::scenegen
