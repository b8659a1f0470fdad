// The rules of one round: the secret code, the player's digits under the cursor, and judging in hits and blows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class RandomSource;

class Round {
public:
    static constexpr int Positions = 4;
    using Digits = std::array<std::int16_t, Positions>;

    enum class Outcome { RepeatedDigit, Scored };
    struct Judged {
        Outcome outcome = Outcome::RepeatedDigit;
        int hits = 0;
        int blows = 0;
        std::string text; // "H<hits> :B<blows>"; empty for a repeated digit
        bool wins = false;
    };

    // Draws a new secret code: four different digits, position 0 drawn once, positions 1..3 drawn again
    // from position 1 whenever a digit repeats an earlier one. The source is re-seeded first.
    void MakeNumber(RandomSource& random);

    void DigitUp();
    void DigitDown();
    void DigitSet(int digit);
    void CursorLeft();
    void CursorRight();
    void setCursor(std::int16_t index);

    // Judges InputNumber. A scored guess adds one to `attempts` (the round's record keeps the count),
    // which stops at 32767 instead of overflowing.
    Judged Judgment(std::int16_t& attempts) const;

    Digits AnswerNumber{};
    Digits InputNumber{};
    std::uint8_t CursorPos = 0;
};

inline constexpr const char* kRepeatedDigitMessage = "同じ数字を使ってはいけません";
inline constexpr const char* kWinMessage = "正解です。";
