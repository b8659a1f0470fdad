// Uniform random numbers in [0, 1), re-seeded per round; behind an interface so tests can fix the draws.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Starts a fresh sequence; the real source takes its seed from a high-resolution clock.
    virtual void Reseed() = 0;
    // Next draw, uniform in [0, 1).
    virtual double Next() = 0;
};

class ClockSeededRandom final : public RandomSource {
public:
    void Reseed() override;
    double Next() override;

private:
    std::mt19937_64 generator_;
};

// A source with a fixed seed that Reseed leaves alone, so a long series of rounds stays reproducible.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : generator_(seed) {}
    void Reseed() override {}
    double Next() override;

private:
    std::mt19937_64 generator_;
};
