// The program's messages: a modal box with the text, an OK button, no icon, caption "QUADRIX"; and its
// one question, the same box with はい and いいえ.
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
    // True when the player answered はい; いいえ is the default, which Enter, Space and Esc choose.
    virtual bool Ask(const QString& question) = 0;
};

// Shows the message through the sink in use and returns when the player has closed it.
void ShowMessage(const QString& text);

// Asks through the sink in use and returns the answer: true for はい.
bool AskQuestion(const QString& question);

// The sink in use; the real one shows the box.
Seam<MessageSink*>& MessageSinkSeam();

} // namespace platform
