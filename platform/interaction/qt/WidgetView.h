#pragma once

#include "platform/interaction/View.h"

class QWidget;

namespace interaction {

// The view of a window over its widgets, found by object name: line edits, text edits, combo
// boxes and labels as boxes, spin and date edits read only; the pages of a tab widget or a
// stacked widget.
class WidgetView : public View {
public:
    explicit WidgetView(QWidget& window) : m_window(window) {}

    QString text(const QString& box) const override;
    void setText(const QString& box, const QString& text) override;
    void focus(const QString& box) override;
    void showPage(const QString& page) override;

private:
    QWidget& find(const QString& name) const;

    QWidget& m_window;
};

} // namespace interaction
