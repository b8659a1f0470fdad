// What assistive technology is told about the windows' controls, and the accessible interfaces Qt lacks.
#pragma once

#include <QString>

namespace forms {

// A control's accessible name and description for a screen reader. An empty name means the control's own
// text (a button's caption, a label's text); link controls are reached with Tab and pressed with Enter or Space.
struct AccessibleText {
    QString name;
    QString description;
    bool link = false;
};

// The entry for control `key` ("lblNumber(2)") of window `window` ("frmGame"), or nullptr when the control
// has nothing to add to its own text. Internal names are never handed on.
const AccessibleText* AccessibleTextFor(const QString& window, const QString& key);

// Installs the interfaces for the program's own widget classes; call before the first window is built.
void InstallAccessibleInterfaces();

} // namespace forms
