#pragma once

#include "tests/reports/DocumentosPrueba.h"

#include <QFile>

// The report company of the document lists with what the expiry and write-off reports read: the
// balance rows of every asset in the charge of ANA ENTREGA (201), the policy type "RIESGO TOTAL",
// the insurer SEGUROS (205, NIT 860) and the layouts of the reports, copied in.
class ActivosPrueba : public DocumentosPrueba {
protected:
    void SetUp() override {
        DocumentosPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            b.execute(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                      QStringLiteral(" SET RESPONSABLE = 201"));
        b.execute(QStringLiteral("INSERT INTO TIPOPOLIZA (TIPOPOLIZAID, CODIGO, DESCRIPCION) VALUES (901, 'TR', "
                                 "'RIESGO TOTAL')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (205, '860', '860', "
                                 "'SEGUROS')"));
        for (const char* layout : {"RepAF_ActAseg.fr3", "RepAF_GarantiaAct.fr3", "RepAF_GarantiaActAgr.fr3",
                                   "RepAF_ConfirmBajas.fr3", "RepAF_ConfirmBajasAgr.fr3", "RepAF_VencimArmamento.fr3",
                                   "RepAF_VencimSOATRTM.fr3", "RepAF_BajaBienes.fr3", "RepAF_BajaBienesAgr.fr3"})
            copiarLayout(QString::fromLatin1(layout));
    }

    // A column of the asset's companion row, made when it is missing.
    void ficha(int activo, const char* columna, const QVariant& valor) {
        db::Attachment& b = m_datos.BDActual;
        if (b.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALSELF WHERE MATID = ?"), {activo}).toInt() == 0)
            b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID) VALUES (?)"), {activo});
        b.execute(QStringLiteral("UPDATE MATERIALSELF SET ") + QString::fromLatin1(columna) +
                      QStringLiteral(" = ? WHERE MATID = ?"),
                  {valor, activo});
    }

    // The column of the rows left in QGeneral, in their order.
    QStringList columna(const char* campo) {
        data::ClientDataSet& q = m_datos.QGeneral;
        QStringList lista;
        const int c = q.fieldIndex(QString::fromLatin1(campo));
        EXPECT_GE(c, 0) << campo;
        for (int r = 0; r < q.recordCount(); ++r)
            lista << q.valueAt(r, c).toString();
        return lista;
    }

    // With BIENOR_CAPTURAS set, the last preview is kept there as a PDF under `nombre`.
    void guardarVista(const QString& nombre) {
        const QString carpeta = qEnvironmentVariable("BIENOR_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        QFile::remove(carpeta + u'/' + nombre + QStringLiteral(".pdf"));
        QFile::copy(m_folder.file(QStringLiteral("vista.pdf")), carpeta + u'/' + nombre + QStringLiteral(".pdf"));
    }

    static QString Hoy(int dias = 0) {
        return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    static QVariant DiaHoy(int dias) { return Fecha(QDate::currentDate().addDays(dias)); }
};
