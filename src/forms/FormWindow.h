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
    template <class T>
    T* get(const QString& name, int index = -1) const { return qobject_cast<T*>(control(name, index)); }

    // Focusable controls in focus order.
    const QList<QWidget*>& focusOrder() const { return focusOrder_; }
    QPushButton* defaultButton() const { return defaultButton_; }

signals:
    // The window system asked to close the window (title bar, window manager); never for a frameless one.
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

    const WindowLayout& entry_;
    QHash<QString, QObject*> controls_;
    QList<QWidget*> focusOrder_;
    QPushButton* defaultButton_ = nullptr;
};

} // namespace forms
