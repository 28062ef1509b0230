#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace report {

// A barcode as drawn shapes, in the encoder's own units, scaled into its box when drawn.
struct BarcodeShape {
    QSizeF size;
    std::vector<QRectF> bars;
    struct Caption {
        QPointF baseline; // centre of the text's baseline
        double fontSize;
        QString text;
    };
    std::vector<Caption> captions;

    void draw(QPainter& painter, const QRectF& box) const;
};

// Known symbologies: code128, code39, ean13, qr, datamatrix, pdf417. Null when the data cannot be
// written in the symbology (the barcode is then left blank).
std::shared_ptr<const BarcodeShape> encodeBarcode(const QString& symbology, const QString& data, bool showText);

bool knownSymbology(const QString& symbology);

} // namespace report
