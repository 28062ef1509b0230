/*
 * Keeps named boxes and pages in memory and lets the code under test use just those added
 * beforehand: reading, writing and focusing a box share one check, so a wrong name throws instead
 * of quietly creating an entry.
 */
#include "platform/interaction/StubView.h"

#include <stdexcept>

namespace interaction {

namespace {

[[noreturn]] void unknown(const char* what, const QString& name) {
    throw std::invalid_argument(std::string(what) + " not in the view: " + name.toStdString());
}

} // namespace

StubView& StubView::addBox(const QString& box, const QString& text) {
    m_boxes.insert(box, text);
    return *this;
}

StubView& StubView::addPage(const QString& page) {
    m_pages.append(page);
    return *this;
}

void StubView::check(const QString& box) const {
    if (!m_boxes.contains(box))
        unknown("box", box);
}

QString StubView::text(const QString& box) const {
    check(box);
    return m_boxes.value(box);
}

void StubView::setText(const QString& box, const QString& text) {
    check(box);
    m_boxes.insert(box, text);
}

void StubView::focus(const QString& box) {
    check(box);
    // Repeated moves to the same box stay as separate entries, in call order.
    m_focusMoves.append(box);
}

void StubView::showPage(const QString& page) {
    if (!m_pages.contains(page))
        unknown("page", page);
    m_page = page;
}

} // namespace interaction
