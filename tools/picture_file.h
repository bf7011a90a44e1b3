#pragma once

// What the README's picture makers share: a window saved as a PNG file.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace tolvane::pictures {

// The window as it now shows, at `path`; says on stderr when it cannot.
inline bool save(QWidget* window, const char* path) {
    QApplication::processEvents();
    const QImage picture = window->grab().toImage();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "could not save %s\n", path);
        return false;
    }
    std::printf("saved %s (%d x %d)\n", path, picture.width(), picture.height());
    return true;
}

} // namespace tolvane::pictures
