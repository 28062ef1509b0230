#pragma once

#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The report fixture with movement documents for the document lists: third parties who deliver,
// receive and answer for a line, and a helper writing a document with both sides and its lines.
class DocumentosPrueba : public DialogoInformePrueba {
protected:
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        const struct {
            int id;
            const char *nit, *nombre, *tipo;
        } terceros[] = {{201, "1001", "ANA ENTREGA", "N"},
                        {202, "1002", "LUIS RECIBE", "N"},
                        {203, "1003", "RESPONSABLE LINEA", "N"},
                        {204, "900200", "PROVEEDOR DOS", "J"}};
        for (const auto& t : terceros)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT) VALUES (?, ?, ?, ?, ?)"),
                {t.id, QString::fromLatin1(t.nit), QString::fromLatin1(t.nit), QString::fromLatin1(t.nombre),
                 QString::fromLatin1(t.tipo)});
    }

    // A line of a document: its id, asset, amount and what the line itself carries.
    struct TLinea {
        int id;
        int activo;
        double costo = 0;
        QVariant respons{};
        QVariant provee{};
        const char* contabilizado = nullptr;
    };
    // A document header: the kind, date, posted or pending, both sides and the sub-kind.
    struct TDocumento {
        int id;
        const char* tipo;
        QDate fecha;
        bool asentado = true;
        QVariant origen{};
        QVariant entrega{};
        QVariant destino{};
        QVariant recibe{};
        const char* tiposal = nullptr;
        const char* delsistema = nullptr;
        double costot = 0;
        const char* registro = nullptr;
    };
    void movimiento(const TDocumento& d, std::initializer_list<TLinea> lineas) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES,"
                                 " FECHASENTAD, ORIGEN, ENTREGA, DESTINO, RECIBE, TIPOSAL, DELSISTEMA, COSTOT,"
                                 " REGISTRO, DETALLE) VALUES (?, ?, ?, '00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {d.id, Fecha(d.fecha), QString::fromLatin1(d.tipo),
                   QStringLiteral("%1").arg(d.id, 4, 10, QChar(u'0')), d.fecha.year(),
                   QStringLiteral("%1").arg(d.fecha.month(), 2, 10, QLatin1Char('0')),
                   d.asentado ? Fecha(d.fecha) : QVariant(), d.origen, d.entrega, d.destino, d.recibe, Texto(d.tiposal),
                   Texto(d.delsistema), d.costot, Texto(d.registro), QStringLiteral("DOCUMENTO %1").arg(d.id)});
        for (const TLinea& l : lineas)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, RESPONS, PROVEE,"
                                     " CONTABILIZADO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {l.id, d.id, l.activo, l.costo, l.respons, l.provee, Texto(l.contabilizado)});
    }

    // The texts of the rows left in QGeneral, each row's columns joined with "|".
    QStringList filas(std::initializer_list<const char*> columnas) {
        data::ClientDataSet& q = m_datos.QGeneral;
        QStringList resultado;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList fila;
            for (const char* c : columnas) {
                const int f = q.fieldIndex(QString::fromLatin1(c));
                EXPECT_GE(f, 0) << c;
                fila << (f < 0 ? QString() : q.valueAt(r, f).toString());
            }
            resultado << fila.join(u'|');
        }
        return resultado;
    }

    // Prints through the dialog's print button and answers the preview's text (empty: none).
    QString imprimir(QWidget& dialogo, const char* boton) {
        m_vista.m_textos.clear();
        m_vista.clearCalls();
        Hijo<QPushButton>(dialogo, boton)->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
    // The controls Return goes through, from the focused one to `ultimo`.
    static QStringList recorridoHasta(const char* ultimo) {
        QStringList orden{foco()};
        while (orden.last() != QLatin1String(ultimo) && orden.size() < 20) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            orden << foco();
        }
        return orden;
    }
    static void fechas(QWidget& dialogo, const char* inicial, const char* final_, const QString& desde,
                       const QString& hasta) {
        Hijo<QLineEdit>(dialogo, inicial)->setText(desde);
        Hijo<QLineEdit>(dialogo, final_)->setText(hasta);
    }
};
