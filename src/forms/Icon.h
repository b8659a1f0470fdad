// The icon all five windows share.
#pragma once

#include <QIcon>

namespace forms {

// The sizes made from data/com.example.quadrix.svg at build time, smallest first.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Every size of the program's icon in one QIcon, made once and kept, so each title bar and task switcher
// picks a sharp one at any scale.
QIcon SharedIcon();

} // namespace forms
