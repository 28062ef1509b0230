#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// A box typed as the clerk types it: focused, its text replaced, and left with Return.
inline void Digitar(QWidget* caja, const QString& texto) {
    caja->setFocus();
    if (auto* linea = qobject_cast<QLineEdit*>(caja))
        linea->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
}
