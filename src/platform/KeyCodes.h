// Key codes of the game's key map, and the translation from Qt key events to them.
#pragma once

#include <Qt>

class QKeyEvent;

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
} // namespace vk

namespace platform {

// The key code of a key press, decided by the physical key: Shift, Ctrl and Alt do not change it, so
// Shift+1 yields the code of 1 on any layout. Keys the game has no code for yield 0.
int VirtualKeyCode(const QKeyEvent& event);

// The same from the event's parts (the X11 key code is the physical key; 0 when unknown).
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

} // namespace platform
