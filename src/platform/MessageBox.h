// The program's one kind of message: a modal box with the text, an OK button, no icon, caption "QUADRIX".
#pragma once

#include <QString>

namespace platform {

// Receives the messages instead of real boxes; tests install one to record texts and answer at once.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text) = 0;
};

// Shows the message and returns when the player has closed it.
void ShowMessage(const QString& text);

// nullptr restores the real message box.
void SetMessageSink(MessageSink* sink);

} // namespace platform
