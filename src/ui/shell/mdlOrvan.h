// Opening the maker's links.
#pragma once

#include <QString>

namespace mdlOrvan {

inline constexpr const char* kNoBrowserLine1 = "Webページやメールを開くプログラム（xdg-open）を起動できませんでした。";
inline constexpr const char* kNoBrowserLine2 = "（弊団体まで連絡下されば適切な処置をします。）";

// Hands a web address to the browser, or a "mailto:" address to the mail program. Reports its own
// failure in one message and never passes it on.
void OpenLink(const QString& url);

} // namespace mdlOrvan
