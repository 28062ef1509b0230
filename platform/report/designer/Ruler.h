#pragma once

#include <QWidget>

class QPainter;

namespace report::designer {

class DesignCanvas;

// A ruler in millimetres beside the canvas: across, from the left edge of the bands; down, from
// the top of each band.
class Ruler : public QWidget {
    Q_OBJECT

public:
    Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void mark(QPainter& painter, double at, int millimetre);

    Qt::Orientation m_orientation;
    DesignCanvas* m_canvas;
};

} // namespace report::designer
