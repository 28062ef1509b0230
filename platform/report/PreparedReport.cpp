/*
 * Draws finished pages whose items are measured in millimetres, and works out the names the report
 * shows outside them. Drawing goes through renderPage, which takes its scale from the painter's
 * device; pageImage prepares an image carrying the wanted resolution and hands it to the same
 * code. Items refer to styles by plain pointer and the report owns those styles, so it must
 * outlive the use of its pages.
 */
#include "platform/report/PreparedReport.h"

#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

namespace report {

QString PreparedReport::title() const {
    // Takes out a word ending in .fr3, in any case, and then the separators left at the ends:
    // "Ventas: lista.FR3" becomes "Ventas: " and then "Ventas".
    static const QRegularExpression layoutFile(QStringLiteral("\\S+\\.fr3\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression loose(QStringLiteral("^[\\s:-]+|[\\s:-]+$"));
    QString title = m_name;
    title.remove(layoutFile).remove(loose);
    if (title.isEmpty())
        title = m_layoutTitle.trimmed();
    if (title.isEmpty())
        title = QFileInfo(m_name).completeBaseName();
    return title;
}

QString PreparedReport::pdfFileName() const {
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString base = title();
    base.replace(refused, QStringLiteral("-"));
    return (base.isEmpty() ? QStringLiteral("reporte") : base) + QStringLiteral(".pdf");
}

// The pointer returned stays good while m_styles grows, because the vector moves the shared
// pointers and not the styles.
const ItemStyle* PreparedReport::addStyle(std::shared_ptr<const ItemStyle> style) {
    m_styles.push_back(std::move(style));
    return m_styles.back().get();
}

// The reference holds only until the next call, which may move the pages.
PreparedPage& PreparedReport::addPage() {
    return m_pages.emplace_back();
}

QImage PreparedReport::pageImage(int index, double dpi) const {
    const QSizeF size = m_pageSize / 25.4 * dpi;
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // renderPage reads its scale back from this: 96 dpi is stored as 3780 dots per metre, and a
    // page 210 mm wide gets 794 pixels.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderPage(index, painter);
    painter.end();
    return image;
}

void PreparedReport::renderPage(int index, QPainter& painter) const {
    const double sx = painter.device()->logicalDpiX() / 25.4;
    const double sy = painter.device()->logicalDpiY() / 25.4;
    const auto toDevice = [&](const QRectF& r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    const QPen textPen(Qt::black);
    const auto linePen = [&](const ItemStyle& style) {
        // At 96 dpi the default 0.2 mm is 0.76 of a pixel and is raised to 1, so that thin lines
        // stay visible.
        QPen pen(Qt::black, std::max(style.lineWidth * sx, 1.0));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };

    painter.setPen(textPen);
    painter.setBrush(Qt::NoBrush);
    const ItemStyle* fontOf = nullptr;
    for (const PreparedItem& item : page(index).items) {
        const QRectF box = toDevice(item.rect);
        switch (item.kind) {
        case ObjectKind::Text:
            if (item.style->frame || item.style->fill.isValid()) {
                painter.save();
                painter.setPen(item.style->frame ? linePen(*item.style) : QPen(Qt::NoPen));
                painter.setBrush(item.style->fill.isValid() ? QBrush(item.style->fill) : QBrush());
                painter.drawRect(box);
                painter.restore();
            }
            if (fontOf != item.style) {
                painter.setFont(item.style->font);
                fontOf = item.style;
            }
            painter.drawText(box.adjusted(textGap * sx, 0, -textGap * sx, 0), item.style->textFlags, item.text);
            break;
        case ObjectKind::Line:
            painter.setPen(linePen(*item.style));
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.setPen(textPen);
            break;
        case ObjectKind::Rect:
            painter.setPen(linePen(*item.style));
            painter.setBrush(item.style->fill.isValid() ? QBrush(item.style->fill) : QBrush());
            painter.drawRect(box);
            painter.setPen(textPen);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjectKind::Picture:
            if (!item.image.isNull()) {
                // A 400 by 200 image in a 100 by 100 box becomes 100 by 50, with 25 left free
                // above and below.
                const QSizeF fitted = QSizeF(item.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                const QRectF target(box.x() + (box.width() - fitted.width()) / 2,
                                    box.y() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
                painter.drawImage(target, item.image);
            }
            break;
        case ObjectKind::Barcode:
            if (item.barcode) {
                item.barcode->draw(painter, box);
                // The barcode is given the same painter and may change its font, so the next text
                // sets its own again.
                fontOf = nullptr;
            }
            break;
        }
    }
}

} // namespace report
