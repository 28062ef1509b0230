#pragma once

#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// The report fixture with the inventory accounts, for dialogs driven with keys: the previews are
// read back as PDF text.
class DialogoInformePrueba : public InformePrueba {
protected:
    void SetUp() override {
        InformePrueba::SetUp();
        cuentasInventario();
    }
    static QString foco() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The controls Return goes through, from the focused one to the print button.
    static QStringList recorrido() {
        QStringList orden{foco()};
        while (orden.last() != u"Btnimprimir" && orden.size() < 30) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            orden << foco();
        }
        return orden;
    }

    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};
