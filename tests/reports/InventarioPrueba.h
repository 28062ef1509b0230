#pragma once

#include "tests/reports/DialogoInformePrueba.h"

#include "platform/data/ClientDataSet.h"

// The report company with what the inventory listings read: the service group "G1" of the service
// S01, whose responsible is ANA GOMEZ (201, NIT 1001, an employee of Bogotá in the zone "Z1"); LUIS
// PEREZ (202, NIT 1002, no employee) holds the pickup and the building; two locations (U01 "OFICINA 1"
// for the desk, U02 "ALMACEN CENTRAL" for the pickup); the desk in good condition with make and
// model; the building with its companion row; and the layouts of the three listings.
class InventarioPrueba : public DialogoInformePrueba {
protected:
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        const char* sentencias[] = {
            "INSERT INTO GRUPOSER (GRUPOSERID, CODIGO, DESCRIPCION) VALUES (901, 'G1', 'ADMINISTRATIVOS')",
            "INSERT INTO CIUDANE (CIUDANEID, CODIGO, NOMBRE) VALUES (901, '11001', 'BOGOTA')",
            "INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (901, 'Z1', 'NORTE')",
            "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT, EMPLEADO, CIUDADLAB, ZONAID) VALUES (201, "
            "'1001', "
            "'1001', 'ANA GOMEZ', 'E', 'S', 901, 901)",
            "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT, EMPLEADO) VALUES (202, '1002', '1002', "
            "'LUIS PEREZ', 'E', 'N')",
            "UPDATE SERVICIO SET GRUPOSERID = 901, TERID = 201 WHERE SERVICIOID = 101",
            "UPDATE SERVICIO SET TIPOBODEGA = 'Disponible' WHERE SERVICIOID = 103",
            "INSERT INTO UBICACION (UBICACIONID, CODUBICA, NOMUBICA) VALUES (901, 'U01', 'OFICINA 1')",
            "INSERT INTO UBICACION (UBICACIONID, CODUBICA, NOMUBICA) VALUES (902, 'U02', 'ALMACEN CENTRAL')",
            "UPDATE MATERIAL SET MARCA = 'HP', MODELO = 'Z1' WHERE MATID = 101",
            "INSERT INTO MATERIALSELF (MATID, CODIDENTIF, ESCRITURA, CODNOTARIA, CODDEPARTAMENTO2, CODMUNICIPIO2, "
            "MATRICULA) VALUES (103, 'ID-77', '123', 'N5', '05', '001', 'M-9')",
        };
        for (const char* s : sentencias)
            b.execute(QString::fromUtf8(s));
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            const QString t = QString::fromLatin1(tabla);
            b.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET RESPONSABLE = 201"));
            b.execute(QStringLiteral("UPDATE ") + t +
                      QStringLiteral(" SET RESPONSABLE = 202 WHERE MATID IN (102, 103)"));
            b.execute(QStringLiteral("UPDATE ") + t +
                      QStringLiteral(" SET ESTADO = 'B', UBICACIONID = 901 WHERE MATID = 101"));
            b.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET UBICACIONID = 902 WHERE MATID = 102"));
        }
        for (const char* layout : {"RepAF_ArtxServicio.fr3", "RepAF_ArtxServicioSinDetalle.fr3",
                                   "RepAF_DevxUbicacion.fr3", "RepAF_ArtxResponsable.fr3"})
            copiarLayout(QString::fromLatin1(layout));
    }

    // The controls Return goes through, from the focused one to the print button `boton`.
    static QStringList recorridoHasta(const QString& boton) {
        QStringList orden{foco()};
        while (orden.last() != boton && orden.size() < 40) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            orden << foco();
        }
        return orden;
    }

    // The asset codes of the rows left in QGeneral, in their order.
    QStringList codigos() {
        data::ClientDataSet& q = m_datos.QGeneral;
        QStringList lista;
        const int c = q.fieldIndex(QStringLiteral("CODIGO"));
        for (int r = 0; r < q.recordCount(); ++r)
            lista << q.valueAt(r, c).toString();
        return lista;
    }

    // The codes `presentes` listed in `filas`, the codes `ausentes` not.
    static void listados(const QStringList& filas, const QStringList& presentes, const QStringList& ausentes) {
        for (const QString& codigo : presentes)
            EXPECT_TRUE(filas.contains(codigo)) << codigo.toStdString() << " listed";
        for (const QString& codigo : ausentes)
            EXPECT_FALSE(filas.contains(codigo)) << codigo.toStdString() << " left out";
    }

    // A document of the kind and date to a service and a receiver, posted or pending, with a line
    // per asset numbered after the document.
    void movimiento(int id, const char* tipo, const QDate& fecha, int destino, int recibe, bool asentado,
                    std::initializer_list<int> activos) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES, "
                                 "FECHASENTAD, DESTINO, RECIBE) VALUES (?, ?, ?, '00', ?, ?, ?, ?, ?, ?)"),
                  {id, Fecha(fecha), QString::fromLatin1(tipo), QString::number(id), fecha.year(),
                   QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')),
                   asentado ? Fecha(fecha) : QVariant(), destino, recibe});
        for (const int activo : activos)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (?, ?, ?)"),
                      {id * 1000 + activo, id, activo});
    }
};
