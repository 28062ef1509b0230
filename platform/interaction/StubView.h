#pragma once

#include "platform/interaction/View.h"

#include <QMap>
#include <QStringList>

namespace interaction {

// A view for tests: boxes added by name hold their text; focus moves and pages turned are kept.
class StubView : public View {
public:
    StubView& addBox(const QString& box, const QString& text = {});
    StubView& addPage(const QString& page);

    QString text(const QString& box) const override;
    void setText(const QString& box, const QString& text) override;
    void focus(const QString& box) override;
    void showPage(const QString& page) override;

    // The box that has the focus last (empty when none was given it) and every focus move in order.
    QString focused() const { return m_focusMoves.isEmpty() ? QString() : m_focusMoves.last(); }
    const QStringList& focusMoves() const noexcept { return m_focusMoves; }
    const QString& page() const noexcept { return m_page; }

private:
    void check(const QString& box) const;

    QMap<QString, QString> m_boxes;
    QStringList m_pages;
    QStringList m_focusMoves;
    QString m_page;
};

} // namespace interaction
