#pragma once

#include "documents/U_Reintegros.h"
#include "documents/U_Traslados.h"
#include "documents/U_cambioresp.h"
#include "posting/U_GlobalAC.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/ui/DBNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The document windows of transfers, changes of responsible and returns on the company of
// DocumentoPrueba, with the prefixes "02" and "05" besides the system's, the user ANA holding every
// right of the three kinds. Their posting routine is the test's own: it
// notes each call, stamps or clears the posting date when it completes, and completes unless told.
class VentanaDocumentoPrueba : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // The engine reads the program's state module.
        for (int familia : {14, 15, 22})
            for (int accion : {1, 2, 4, 6, 7, 8})
                derecho(QString::number(familia * 10 + accion));
        for (const char* prefijo : {"02", "05"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'OTRO')"),
                                     {QString::fromLatin1(prefijo)});
    }
    void TearDown() override {
        m_traslados.reset();
        m_cambio.reset();
        m_reintegros.reset();
        DocumentoPrueba::TearDown();
    }
    void derecho(const QString& codigo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {codigo});
    }
    void quitarDerecho(const char* codigo) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7 AND CODIGO = ?"),
                                 {QString::fromLatin1(codigo)});
    }
    TRutinaAsiento rutina() {
        return [this](const QString& id, bool asentar, bool interactivo) {
            m_asientos << QStringLiteral("%1 %2 %3")
                              .arg(id, asentar ? u"asentar" : u"reversar", interactivo ? u"interactivo" : u"");
            if (!m_completa)
                return false;
            m_datos.BDActual.execute(
                QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                {asentar ? QVariant(QDateTime(QDate(2024, 3, 20), QTime(0, 0))) : QVariant(), id.toInt()});
            return true;
        };
    }
    TTraslados& traslados() {
        if (!m_traslados) {
            m_traslados = std::make_unique<TTraslados>(m_global, m_globalAC, *m_documentos, rutina());
            MostrarActiva(*m_traslados);
        }
        return *m_traslados;
    }
    Tcambioresp& cambio() {
        if (!m_cambio) {
            m_cambio = std::make_unique<Tcambioresp>(m_global, m_globalAC, *m_documentos, rutina());
            MostrarActiva(*m_cambio);
        }
        return *m_cambio;
    }
    TReintegros& reintegros() {
        if (!m_reintegros) {
            m_reintegros = std::make_unique<TReintegros>(m_global, m_globalAC, *m_documentos, rutina());
            MostrarActiva(*m_reintegros);
        }
        return *m_reintegros;
    }
    // The header search of the window for a text in a field.
    static void buscar(TfrmDocumento& v, int campo, const QString& texto) {
        v.cboxBuscar->setCurrentIndex(campo);
        Q_EMIT v.cboxBuscar->activated(campo);
        v.EdBuscar->setText(texto);
        v.bbtnBuscar->click();
    }
    // An insert in the opening and in the closing month is refused with the kind's information.
    void insertarFueraDePeriodo(TfrmDocumento& v, const char* mensaje) {
        for (const char* mes : {"00", "13"}) {
            SCOPED_TRACE(mes);
            m_global.MesTrabajo = QString::fromLatin1(mes);
            m_ui.clearCalls();
            v.DBNavigator->btnClick(ui::NavigateButton::Insert);
            EXPECT_EQ(m_ui.messages(),
                      std::vector{Mensaje(interaction::MessageKind::Information, QString::fromUtf8(mensaje))});
            EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
        }
    }
    QStringList numeros(TfrmDocumento& v) { return Columna(v.Reglas().Documento().Cabecera, "NUMERO"); }
    // The chair come in by a posted entry "0001" of 1 March at that value, as the postings ask.
    void entradaAsentada(double costo) {
        const int entrada = documento(TTipoMov::EN, QStringLiteral("0001"), QStringLiteral("00"), QDate(2024, 3, 1));
        linea(entrada, m_silla, costo);
        posted(entrada);
    }
    void posted(int transaId) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                                 {QDateTime(QDate(2024, 3, 12), QTime(0, 0)), transaId});
    }

    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TTraslados> m_traslados;
    std::unique_ptr<Tcambioresp> m_cambio;
    std::unique_ptr<TReintegros> m_reintegros;
    QStringList m_asientos;
    bool m_completa = true;
};
