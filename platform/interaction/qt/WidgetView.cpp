/*
 * Reads and changes the widgets of one window by object name. Every call looks the widget up
 * afresh through find; text and setText then try the widget classes in turn until a cast succeeds.
 * A name that is missing or belongs to an unsuitable widget ends in std::invalid_argument through
 * refuse, so callers of find need no null check.
 */
#include "platform/interaction/qt/WidgetView.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <stdexcept>

namespace interaction {

namespace {

[[noreturn]] void refuse(const char* what, const QString& name) {
    throw std::invalid_argument(std::string(what) + ": " + name.toStdString());
}

} // namespace

QWidget& WidgetView::find(const QString& name) const {
    QWidget* widget = m_window.findChild<QWidget*>(name);
    if (!widget)
        refuse("no widget in the window named", name);
    return *widget;
}

QString WidgetView::text(const QString& box) const {
    QWidget& widget = find(box);
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&widget))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(&widget))
        return rich->toPlainText();
    // Date and time edits come here too, since they derive from QAbstractSpinBox. The text is as
    // displayed, with any prefix or suffix.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget))
        return spin->text();
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text();
    refuse("not a box with text", box);
}

void WidgetView::setText(const QString& box, const QString& text) {
    QWidget& widget = find(box);
    // A combo box that is not editable can only take one of its entries: for any other text
    // findText gives -1, which leaves nothing selected.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        combo->isEditable() ? combo->setEditText(text) : combo->setCurrentIndex(combo->findText(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&widget))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(&widget))
        rich->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else
        refuse("not a box whose text can be set", box);
}

void WidgetView::focus(const QString& box) {
    find(box).setFocus(Qt::OtherFocusReason);
}

void WidgetView::showPage(const QString& page) {
    QWidget& widget = find(page);
    // A QTabWidget keeps its pages in a QStackedWidget of its own, so a page's parent is a stack
    // in both cases and the stack's parent tells them apart.
    auto* stack = qobject_cast<QStackedWidget*>(widget.parentWidget());
    if (!stack)
        refuse("not a page of a tab or stacked widget", page);
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(&widget);
    else
        stack->setCurrentWidget(&widget);
}

} // namespace interaction
