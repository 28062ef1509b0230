#pragma once

#include <QString>

namespace interaction {

// What a data module's rule may do with the window it serves: read and set the boxes that are not
// bound to a dataset, move the focus to a box and turn to a page, each named by its object name.
// A name the window does not have is a programming error and throws std::invalid_argument.
class View {
public:
    virtual ~View() = default;

    virtual QString text(const QString& box) const = 0;
    virtual void setText(const QString& box, const QString& text) = 0;
    virtual void focus(const QString& box) = 0;
    virtual void showPage(const QString& page) = 0;
};

} // namespace interaction
