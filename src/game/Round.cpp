// Round rules.
#include "game/Round.h"

#include "platform/RandomSource.h"

#include <cstdio>
#include <limits>

void Round::MakeNumber(RandomSource& random)
{
    random.Reseed();
    int i = 0;
    while (i <= 3) {
        AnswerNumber[i] = static_cast<std::int16_t>(random.Next() * 10.0);
        for (int k = 0; k < i; ++k) {
            if (AnswerNumber[i] == AnswerNumber[k]) {
                i = 0; // the increment below resumes the draw at position 1
                break;
            }
        }
        ++i;
    }
}

void Round::DigitUp()
{
    auto& d = InputNumber[CursorPos];
    d = static_cast<std::int16_t>(d == 9 ? 0 : d + 1);
}

void Round::DigitDown()
{
    auto& d = InputNumber[CursorPos];
    d = static_cast<std::int16_t>(d == 0 ? 9 : d - 1);
}

void Round::DigitSet(int digit)
{
    if (digit >= 0 && digit <= 9)
        InputNumber[CursorPos] = static_cast<std::int16_t>(digit);
}

void Round::CursorLeft()
{
    setCursor(CursorPos == 0 ? 3 : CursorPos - 1);
}

void Round::CursorRight()
{
    setCursor(CursorPos == 3 ? 0 : CursorPos + 1);
}

void Round::setCursor(std::int16_t index)
{
    if (index >= 0 && index < Positions)
        CursorPos = static_cast<std::uint8_t>(index);
}

Round::Judged Round::Judgment(std::int16_t& attempts) const
{
    Judged result;
    for (int a = 0; a < Positions; ++a)
        for (int b = a + 1; b < Positions; ++b)
            if (InputNumber[a] == InputNumber[b])
                return result; // repeated digit: not an attempt

    for (int j = 0; j < Positions; ++j)
        for (int k = 0; k < Positions; ++k)
            if (InputNumber[j] == AnswerNumber[k])
                ++(j == k ? result.hits : result.blows);

    if (attempts < std::numeric_limits<std::int16_t>::max())
        ++attempts;

    result.outcome = Outcome::Scored;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "H%d :B%d", result.hits, result.blows);
    result.text.assign(text, static_cast<std::size_t>(length));
    result.wins = result.hits == Positions;
    return result;
}
