// The control kinds the windows are made of: labels, lines, decorative rectangles and chart bars (buttons and text
// boxes are Qt's own).
#pragma once

#include "ui/forms/Catalogue.h"

#include <QLabel>
#include <QWidget>

namespace forms {

QFont MakeFont(const FontStyle& entry);

// Static text. Reports presses, movements and clicks, which Qt labels leave to their window.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const ControlLayout& entry, QWidget* parent);

    // Sets the text; an auto-size label then takes the size of its text, keeping its top-left corner.
    // A label with a fitting width draws the text within that width (condensed, then cut with an
    // ellipsis) while text() and the accessible name keep all of it.
    void setCaption(const QString& text);
    QString caption() const { return text(); }
    // True when the text did not fit even condensed and is drawn cut.
    bool isCut() const { return cut_; }
    void setForeColor(const QColor& color);
    QColor foreColor() const;

    // A link is reached with Tab, shows a focus frame while focused from the keyboard, and Enter or Space
    // click it.
    void setLink(bool link);
    bool isLink() const { return link_; }

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseMove();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();
    void narrowDigits();

    bool autoSize_ = false;
    bool pressed_ = false;
    int fitWidth_ = 0; // pixels, 0 for none
    QFont baseFont_;
    QString shown_; // the text as drawn when fitted: one line
    bool cut_ = false;
    bool link_ = false;
    bool focusFromKeyboard_ = false;
};

// A straight line of a given width in the window text colour; passes the mouse through.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(const ControlLayout& entry, QWidget* parent);
    QLine line() const { return line_; } // in the window's coordinates

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine line_;
    int width_;
};

// A decorative rectangle: optional fill, dark outline drawn inside its edge; passes the mouse through.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    ShapeControl(const ControlLayout& entry, QWidget* parent);
    std::optional<QColor> fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fill_;
    int outline_;
};

// One column of a bar chart: a bar as high as its count is of the chart's scale, the count above it (written
// short when long, and condensed to the column's width), its own text below, on a base line shared with the
// bars beside it. A Tab stop: what a screen reader says of it is its accessible name, set with the count.
class Bar : public QWidget {
    Q_OBJECT
public:
    Bar(const ControlLayout& entry, QWidget* parent);

    // The count, the count the full height stands for (the largest of the chart), and the count as written.
    void setCount(quint64 count, quint64 scale, const QString& countText);
    quint64 count() const { return count_; }
    QString countText() const { return countText_; }
    QString caption() const { return caption_; }
    QColor fill() const { return fill_; }
    // Where the bar itself is drawn, in the control's coordinates: empty for a count of 0.
    QRect barRect() const;
    // The room the full height takes: from the top of the tallest bar to the base line.
    QRect barArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int lineHeight() const;

    QString caption_;
    QColor fill_;
    quint64 count_ = 0;
    quint64 scale_ = 0;
    QString countText_;
};

} // namespace forms
