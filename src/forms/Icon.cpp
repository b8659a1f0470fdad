// Draws the shared icon: four digit tiles under a blinking-cursor bar.
#include "forms/Icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace forms {

QIcon SharedIcon()
{
    static const QIcon icon = [] {
        // Indexed 16-colour image: each tile one flat colour, no anti-aliasing.
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 32, 32, QColor(255, 255, 0));
        p.fillRect(0, 0, 32, 2, Qt::black);
        p.fillRect(0, 0, 2, 32, Qt::black);
        p.fillRect(30, 0, 2, 32, QColor(128, 128, 0));
        p.fillRect(0, 30, 32, 2, QColor(128, 128, 0));
        const QColor tiles[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0), QColor(128, 0, 128)};
        for (int i = 0; i < 4; ++i) {
            const int x = 4 + (i % 2) * 13;
            const int y = 4 + (i / 2) * 12;
            p.fillRect(x, y, 11, 10, tiles[i]);
            p.fillRect(x + 3, y + 2, 5, 6, Qt::white);
        }
        p.fillRect(4, 27, 11, 2, Qt::black); // the cursor mark under the first tile
        p.end();
        return QIcon(QPixmap::fromImage(image));
    }();
    return icon;
}

} // namespace forms
