#pragma once

#include <QByteArray>
#include <QImage>

namespace ui {

// JPEG pictures through libjpeg: a null image for bytes libjpeg cannot read as a picture, and
// the picture written in the JPEG format at the given quality (1 to 100; empty for a null image).
QImage decodeJpeg(const QByteArray& bytes);
QByteArray encodeJpeg(const QImage& image, int quality = 90);
bool isJpeg(const QByteArray& bytes);

// A stored picture: JPEG through libjpeg, any other format Qt reads (BMP, PNG, ICO …) by itself.
QImage decodePicture(const QByteArray& bytes);

} // namespace ui
