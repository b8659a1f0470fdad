// The round's key map.
#include "core/game/KeyMap.h"

#include "core/platform/VirtualKeys.h"

KeyAction KeyActionFor(int keyCode)
{
    switch (keyCode) {
    case vk::Left:
    case 'Z':
        return {RoundAction::CursorLeft};
    case vk::Right:
    case vk::Tab:
    case 'X':
        return {RoundAction::CursorRight};
    case vk::Up:
        return {RoundAction::DigitUp};
    case vk::Down:
        return {RoundAction::DigitDown};
    default:
        break;
    }
    if (keyCode >= vk::Digit0 && keyCode <= vk::Digit0 + 9)
        return {RoundAction::DigitSet, keyCode - vk::Digit0};
    if (keyCode >= vk::Numpad0 && keyCode <= vk::Numpad0 + 9)
        return {RoundAction::DigitSet, keyCode - vk::Numpad0};
    return {};
}

GameCommand GameCommandFor(int keyCode, int shift)
{
    switch (keyCode) {
    case 'H':
        return GameCommand::ToggleHistory;
    case 'G':
        return GameCommand::GiveUp;
    case vk::F10:
        return shift == vk::ShiftBit ? GameCommand::ContextMenu : GameCommand::None;
    default:
        return GameCommand::None;
    }
}
