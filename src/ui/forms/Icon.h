// The icon all five windows share.
#pragma once

#include <QIcon>

namespace forms {

// The sizes made from data/com.example.quadrix.svg at build time, smallest first, each built into the
// program as ":/icons/<size>.png".
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The sizes the windows carry: enough for title bars and task switchers at 2x. The window system gets
// every size as raw pixels with every window, so the 256 px picture, which launchers take from the icon
// theme, would only add start-up time and memory.
inline constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128};

// The window sizes of the program's icon in one QIcon, made once and kept.
QIcon SharedIcon();

} // namespace forms
