// A one-line text box whose text is condensed to stay wholly in view.
#pragma once

#include <QLineEdit>

namespace forms {

// A QLineEdit that never scrolls its text out of view: while the text (with any text still being composed
// by an input method) is wider than the box, the box's font is condensed just enough to show all of it.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QFont& font, QWidget* parent);

    // Width available to the text and the cursor after it, in device-independent pixels.
    int textAreaWidth() const;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void fit();

    QFont base_;
    QString composing_;
};

} // namespace forms
