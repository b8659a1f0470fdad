// The program's one kind of message: a modal box over its window, with the text, OK, no icon, caption "QUADRIX".
#pragma once

#include "core/platform/Seam.h"

#include <QString>

namespace platform {

// Where messages go; tests install one that records texts and answers at once.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Returns when the message has been closed.
    virtual void Show(const QString& text) = 0;
};

// Shows the message through the sink in use and returns when the player has closed it.
void ShowMessage(const QString& text);

// The sink in use; the real one shows the box.
Seam<MessageSink*>& MessageSinkSeam();

} // namespace platform
