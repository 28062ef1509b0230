/*
 * Encodes data with the zint library into a list of rectangles and captions, and paints them
 * scaled into a box. encodeBarcode looks up the symbology, lets zint build its vector form and
 * copies that into a BarcodeShape, which no longer depends on zint. draw can then be called
 * repeatedly, with boxes of different sizes.
 */
#include "platform/report/Barcode.h"

#include <QFont>
#include <QPainter>

#include <zint.h>

namespace report {

namespace {

struct Symbology {
    QLatin1String name;
    int code;
};

const Symbology symbologies[] = {
    {QLatin1String("code128"), BARCODE_CODE128},
    {QLatin1String("code39"), BARCODE_CODE39},
    {QLatin1String("ean13"), BARCODE_EANX},
    {QLatin1String("qr"), BARCODE_QRCODE},
    {QLatin1String("datamatrix"), BARCODE_DATAMATRIX},
    {QLatin1String("pdf417"), BARCODE_PDF417},
};

// The result 0 stands for an unknown name, which is what both callers test for, so no table entry
// may have that code.
int symbologyCode(const QString& name) {
    for (const Symbology& s : symbologies)
        if (name.compare(s.name, Qt::CaseInsensitive) == 0)
            return s.code;
    return 0;
}

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

bool knownSymbology(const QString& symbology) {
    return symbologyCode(symbology) != 0;
}

std::shared_ptr<const BarcodeShape> encodeBarcode(const QString& symbology, const QString& data, bool showText) {
    const int code = symbologyCode(symbology);
    if (code == 0 || data.isEmpty())
        return nullptr;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    symbol->symbology = code;
    // Tells zint that the input is UTF-8, as the bytes below are.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    const QByteArray bytes = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Results below ZINT_ERROR are success or warnings, and a symbol made with a warning is still
    // used.
    if (result >= ZINT_ERROR || !symbol->vector)
        return nullptr;
    auto shape = std::make_shared<BarcodeShape>();
    shape->size = QSizeF(symbol->vector->width, symbol->vector->height);
    // The rectangles and strings are linked lists owned by the symbol and freed with it on return,
    // hence the copies.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        shape->bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next)
        shape->captions.push_back(
            {QPointF(s->x, s->y), s->fsize, QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    return shape;
}

void BarcodeShape::draw(QPainter& painter, const QRectF& box) const {
    if (size.isEmpty())
        return;
    // Each axis has its own factor, so the symbol fills the box even if its proportions change: a
    // 100 by 50 symbol in a 200 by 50 box doubles the widths and keeps the heights.
    const double sx = box.width() / size.width();
    const double sy = box.height() / size.height();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& bar : bars)
        painter.drawRect(QRectF(box.x() + bar.x() * sx, box.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
    painter.setPen(Qt::black);
    for (const Caption& caption : captions) {
        QFont font(QStringLiteral("Helvetica"));
        // Text follows the vertical factor only and is kept to at least 1 pixel, since
        // setPixelSize does not accept 0.
        font.setPixelSize(std::max(1, int(caption.fontSize * sy)));
        painter.setFont(font);
        // The caption's x is its centre while drawText starts at the left, so half the measured
        // width is taken off.
        const double width = painter.fontMetrics().horizontalAdvance(caption.text);
        painter.drawText(QPointF(box.x() + caption.baseline.x() * sx - width / 2, box.y() + caption.baseline.y() * sy),
                         caption.text);
    }
    painter.restore();
}

} // namespace report
