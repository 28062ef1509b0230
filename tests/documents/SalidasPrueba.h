#pragma once

#include "documents/U_Salidas.h"
#include "posting/U_GlobalAC.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QPushButton>

// The exit window on the company of DocumentoPrueba, the user ANA holding every right of exits.
// Its posting routine is the engine's unless a test gives its own.
class SalidasVentana : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        for (int accion : {1, 2, 3, 4, 6, 7, 8})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::number(130 + accion)});
    }
    void TearDown() override {
        m_ventana.reset();
        DocumentoPrueba::TearDown();
    }
    TSalidas& ventana(TRutinaAsiento rutina = {}) {
        if (!m_ventana) {
            m_ventana = std::make_unique<TSalidas>(m_global, m_globalAC, *m_documentos, std::move(rutina));
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // An exit of the kind, from S1 to S2, received by 100.
    int salida(const char* numero, const char* tipoSal, const QDate& fecha = QDate(2024, 3, 10)) {
        const int id = documento(TTipoMov::SA, QString::fromLatin1(numero), QStringLiteral("00"), fecha);
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = ? WHERE TRANSAID = ?"),
                                 {QString::fromLatin1(tipoSal), id});
        if (m_ventana)
            m_ventana->Reglas().Abrir();
        return id;
    }
    // The header's boxes typed for a new exit: service S1, receiver 100.
    void teclear(TSalidas& v, const char* servicio = "S1", const char* recibe = "100") {
        v.EdCampo1->setText(QStringLiteral("0009"));
        v.Servicio->Caja->setText(QString::fromLatin1(servicio));
        v.Recibido->Caja->setText(QString::fromLatin1(recibe));
    }
    void salir(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Tab);
        w->clearFocus();
    }
    QString tipoGuardado() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT TIPOSAL FROM TRANSA WHERE TRANSAID = (SELECT MAX(TRANSAID) FROM TRANSA)"))
            .toString();
    }

    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TSalidas> m_ventana;
};
