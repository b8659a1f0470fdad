// The game's key codes (Windows virtual-key numbers), shared by the key map and the Qt key translation.
#pragma once

namespace vk {
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Digit0 = 48;  // 48..57: digits of the main keyboard
inline constexpr int LetterA = 65; // 65..90: letters
inline constexpr int Numpad0 = 96; // 96..105: digits of the numeric keypad
inline constexpr int F1 = 112;     // 112..123: function keys
inline constexpr int F10 = F1 + 9;

// The modifier bits handed to a key handler beside the key code.
inline constexpr int ShiftBit = 1;
inline constexpr int CtrlBit = 2;
inline constexpr int AltBit = 4;
} // namespace vk
