// The top-level widget of a loaded window, built from its catalogue entry.
#pragma once

#include "forms/Catalogue.h"

#include <QHash>
#include <QWidget>

class QPushButton;

namespace forms {

class Announcer;

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const WindowLayout& entry);

    const WindowLayout& entry() const { return entry_; }

    // The control named `name` (with `index` for an array member), or nullptr.
    QObject* control(const QString& name, int index = -1) const;
    template <class T>
    T* get(const QString& name, int index = -1) const { return qobject_cast<T*>(control(name, index)); }

    // Focusable controls in focus order.
    const QList<QWidget*>& focusOrder() const { return focusOrder_; }
    QPushButton* defaultButton() const { return defaultButton_; }

    // Says `text` through the screen reader, leaving the focus and the screen as they are.
    void Announce(const QString& text);
    // The window's announcer, created on first use.
    Announcer* announcer();

signals:
    // The window system asked to close the window (title bar, window manager).
    void closeRequested();
    // Key preview: every key press in the window, as a key code, before the focused control sees it.
    void keyDown(int keyCode);
    // Pointer movement over the window's background.
    void mouseMove();
    // The window became the active window.
    void activated();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControl(const ControlLayout& entry);

    const WindowLayout& entry_;
    QHash<QString, QObject*> controls_;
    QList<QWidget*> focusOrder_;
    QPushButton* defaultButton_ = nullptr;
    Announcer* announcer_ = nullptr;
};

} // namespace forms
