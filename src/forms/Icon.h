// The icon all five windows share.
#pragma once

#include <QIcon>

namespace forms {

// 32 x 32 pixels in the 16 colours of the classic palette, drawn once and kept.
QIcon SharedIcon();

} // namespace forms
