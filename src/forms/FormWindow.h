// The top-level widget of a loaded window, built from its catalogue entry.
#pragma once

#include "forms/Catalogue.h"

#include <QHash>
#include <QWidget>

class QPushButton;

namespace forms {

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const WindowLayout& entry);

    const WindowLayout& entry() const { return entry_; }

    // The control named `name` (with `index` for an array member), or nullptr.
    QObject* control(const QString& name, int index = -1) const;

    // The same for a control the window must have: a name that is not in the window's table, or a control
    // of another class, ends the program at once with the window's and the control's names.
    template <class T>
    T* get(const QString& name, int index = -1) const
    {
        T* found = qobject_cast<T*>(control(name, index));
        if (!found)
            MissingControl(name, index, T::staticMetaObject.className());
        return found;
    }

    // Focusable controls in focus order.
    const QList<QWidget*>& focusOrder() const { return focusOrder_; }
    QPushButton* defaultButton() const { return defaultButton_; }

signals:
    // The window system asked to close the window (title bar, window manager).
    void closeRequested();
    // Key preview: every key press in the window, as a key code, before the focused control sees it.
    void keyDown(int keyCode);
    // Pointer movement over the window's background.
    void mouseMove();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControl(const ControlLayout& entry);
    [[noreturn]] void MissingControl(const QString& name, int index, const char* className) const;

    const WindowLayout& entry_;
    QHash<QString, QObject*> controls_;
    QList<QWidget*> focusOrder_;
    QPushButton* defaultButton_ = nullptr;
};

} // namespace forms
