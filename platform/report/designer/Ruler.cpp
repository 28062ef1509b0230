/*
 * Paints millimetre marks along one side of the design canvas and repaints when the canvas emits
 * viewMoved. The ruler stores no scroll offset or zoom: paintEvent() asks the canvas for both on
 * every paint and hands mark() a pixel position with its millimetre. The canvas is used in every
 * paint, so it must still exist whenever the ruler is painted.
 */
#include "platform/report/designer/Ruler.h"

#include "platform/report/designer/DesignCanvas.h"

#include <QPainter>

#include <cmath>

namespace report::designer {

namespace {

constexpr int thickness = 20;

} // namespace

Ruler::Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas) {
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("reglaHorizontal") : QStringLiteral("reglaVertical"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    connect(canvas, &DesignCanvas::viewMoved, this, qOverload<>(&QWidget::update));
}

QSize Ruler::sizeHint() const {
    return {thickness, thickness};
}

void Ruler::mark(QPainter& painter, double at, int millimetre) {
    // With a thickness of 20 the lines are 16 pixels long at 0, 10, 20, 10 long at 5, 15, 25, and
    // 5 long elsewhere.
    const int length = millimetre % 10 == 0 ? thickness - 4 : millimetre % 5 == 0 ? thickness / 2 : thickness / 4;
    if (m_orientation == Qt::Horizontal) {
        painter.drawLine(QPointF(at, thickness), QPointF(at, thickness - length));
        if (millimetre % 10 == 0)
            painter.drawText(QPointF(at + 2, 9), QString::number(millimetre));
    } else {
        painter.drawLine(QPointF(thickness, at), QPointF(thickness - length, at));
        if (millimetre % 10 == 0)
            painter.drawText(QPointF(1, at + 10), QString::number(millimetre));
    }
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(245, 245, 235));
    painter.setPen(Qt::black);
    QFont small = font();
    small.setPixelSize(8);
    painter.setFont(small);
    const QWidget* viewport = m_canvas->viewport();
    // Ruler and viewport are different widgets, so a scene point goes through global coordinates
    // to reach the ruler's own.
    const auto place = [&](QPointF scenePoint) {
        return QPointF(mapFromGlobal(viewport->mapToGlobal(m_canvas->mapFromScene(scenePoint))));
    };
    const double scale = DesignCanvas::pixelsPerMillimetre * m_canvas->zoom();
    const int step = scale >= 2 ? 1 : 5;
    if (m_orientation == Qt::Horizontal) {
        const double left = -place(QPointF(0, 0)).x() / scale;
        const double right = left + width() / scale;
        for (int mm = std::max(0, int(std::floor(left))); mm <= int(right); mm += step)
            if (mm % step == 0)
                mark(painter, place(QPointF(mm, 0)).x(), mm);
        return;
    }
    // The count starts again at the top of each span: one at 40 with height 25 is marked 0 to 25
    // at scene heights 40 to 65. Marks outside the widget are skipped.
    for (const DesignCanvas::Span& span : m_canvas->spans())
        for (int mm = 0; mm <= int(span.height); mm += step) {
            const double at = place(QPointF(0, span.top + mm)).y();
            if (at >= 0 && at <= height())
                mark(painter, at, mm);
        }
}

} // namespace report::designer
