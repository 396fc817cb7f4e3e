#pragma once
// Seeded byte mutations for the mutation tests of readers of outside bytes:
// bit flips, bytes, telling 32-bit words, cuts, growth and copied runs, and
// a loop that runs a body on mutants of seed inputs for a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

class ByteMutator {
public:
    using Bytes = std::vector<uint8_t>;

    explicit ByteMutator(uint32_t seed) : random(seed) {}

    Bytes mutate(Bytes bytes) {
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps; ++i) step(bytes);
        return bytes;
    }
    int pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

    // Runs body on mutants (mostly of fresh seeds, sometimes of the last
    // mutant) until the time or the round limit; returns the rounds run.
    template <class Body>
    static int loop(const std::vector<Bytes>& seeds, uint32_t seed, double seconds, int maxRounds, Body body) {
        ByteMutator mutator(seed);
        const auto start = std::chrono::steady_clock::now();
        int rounds = 0;
        Bytes previous = seeds[0];
        while (rounds < maxRounds &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
            const Bytes& base = mutator.pick(4) == 0 ? previous : seeds[mutator.pick(static_cast<int>(seeds.size()))];
            previous = mutator.mutate(base);
            body(previous);
            ++rounds;
            if (testing::Test::HasFailure()) break;
        }
        return rounds;
    }

private:
    std::mt19937 random;

    void step(Bytes& bytes) {
        static const uint32_t words[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        const size_t n = bytes.size();
        switch (pick(6)) {
            case 0:
                if (n) bytes[pick(static_cast<int>(n))] ^= static_cast<uint8_t>(1u << pick(8));
                break;
            case 1:
                if (n) bytes[pick(static_cast<int>(n))] = static_cast<uint8_t>(random());
                break;
            case 2:
                if (n >= 4) {
                    const size_t at = static_cast<size_t>(pick(static_cast<int>(n - 3)));
                    const uint32_t word = words[pick(sizeof words / sizeof words[0])];
                    std::memcpy(bytes.data() + at, &word, 4);
                }
                break;
            case 3:
                bytes.resize(n ? static_cast<size_t>(pick(static_cast<int>(n))) : 0);
                break;
            case 4:
                for (int i = pick(100); i > 0; --i) bytes.push_back(static_cast<uint8_t>(random()));
                break;
            default:
                if (n > 1) {
                    const size_t from = static_cast<size_t>(pick(static_cast<int>(n)));
                    const size_t to = static_cast<size_t>(pick(static_cast<int>(n)));
                    const size_t length = std::min(n - std::max(from, to), static_cast<size_t>(pick(64)));
                    std::memmove(bytes.data() + to, bytes.data() + from, length);
                }
                break;
        }
    }
};
