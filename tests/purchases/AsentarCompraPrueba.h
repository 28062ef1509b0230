#pragma once

#include "tests/purchases/TesoreriaPrueba.h"

#include "platform/data/Errors.h"

#include <QFile>

// Two chairs of 100 plus VAT and a table of 50 plus VAT, each unit coded as an asset.
inline const ComprobanteCompraPrueba::TLinea kSillas{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19};
inline const ComprobanteCompraPrueba::TLinea kMesa{.articulo = "A2", .cantidad = 1, .base = 50, .iva = 9.5};

// The treasury documents' company with what a posting adds to it: the main warehouse BOD, the last
// created period April 2024, the asset 0001 with balance rows for the periods 00 to 04 and 13 of
// 2023 and 00 to 04 of 2024, and the prefix AD of additional-cost invoices. Integration is off
// unless a test turns it on.
class AsentarCompraPrueba : public TesoreriaPrueba {
protected:
    void SetUp() override {
        TesoreriaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('BOD', 'BODEGA', 'S')"));
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("04"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"));
        m_datos.BDZarn.execute(
            QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"));
        m_global.GrabaVariable(QStringLiteral("GPREFIJOAD"), QStringLiteral("AD"));
        const QVariant viejo =
            b.scalar(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('0001', 'VIEJO') RETURNING MATID"));
        const QList<QPair<int, const char*>> periodos = {{2023, "00"}, {2023, "01"}, {2023, "04"},
                                                         {2023, "13"}, {2024, "00"}, {2024, "01"},
                                                         {2024, "02"}, {2024, "03"}, {2024, "04"}};
        for (const auto& [ano, mes] : periodos)
            b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, ?, ?)"),
                      {viejo, ano, QString::fromLatin1(mes)});
        m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("N"));
    }

    void integrar() { m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S")); }

    // The posting as the purchase form calls it; a silent abort answers nothing.
    std::optional<bool> asentar(const QVariant& id, bool asentar = true, bool interactivo = true) {
        try {
            return m_motor.AsentarCompra(m_global, id, asentar, interactivo);
        } catch (const data::Abort&) {
            return std::nullopt;
        }
    }
    // The same in batch, inside a warnings file of its own: the result, the flag and the file.
    struct TLote {
        std::optional<bool> hecho;
        bool advertencias = false;
        QString archivo;
    };
    TLote lote(const QVariant& id, bool asentar = true) {
        EXPECT_TRUE(m_global.AbrirAdvertencias());
        m_global.HayAdvertencias = false;
        TLote r;
        r.hecho = this->asentar(id, asentar, false);
        m_global.CerrarAdvertencias();
        r.advertencias = m_global.HayAdvertencias;
        QFile archivo(m_global.ArchivoAdvertencias());
        if (archivo.open(QIODevice::ReadOnly))
            r.archivo = QString::fromUtf8(archivo.readAll());
        return r;
    }

    QVariant uno(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sql, valores);
    }
    QVariant kardex(const QVariant& id, const char* columna) {
        return uno(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                       QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"),
                   {id});
    }
    int contar(const char* desde) {
        return uno(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(desde)).toInt();
    }
    int zarn(const char* desde) {
        return m_datos.BDZarn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(desde)).toInt();
    }
    // What a posting leaves: the stamp, the new assets, their balance rows, the entries and their
    // lines, and the vouchers and treasury documents of the sibling database.
    QString huella(const QVariant& id) {
        return QStringList{kardex(id, "FECASENTAD").isNull() ? QStringLiteral("pendiente") : QStringLiteral("asentada"),
                           QString::number(contar("MATERIAL WHERE CODIGO STARTING WITH 'ACT'")),
                           QString::number(contar("SALAJUSTES")),
                           QString::number(contar("SALAJUSTESNIIF")),
                           QString::number(contar("TRANSA")),
                           QString::number(contar("DETRANSA")),
                           QString::number(zarn("MOVI")),
                           QString::number(zarn("DOCUMENTO"))}
            .join(u' ');
    }
    // The rows of a query, their columns joined by blanks.
    QStringList filas(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        db::Transaction tr(m_datos.BDActual);
        db::Statement q(m_datos.BDActual, sql);
        int i = 0;
        for (const QVariant& v : valores)
            q.set(i++, v);
        q.execute(tr);
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int j = 0; j < q.columnCount(); ++j)
                c << (q.isNull(j) ? QStringLiteral("-") : q.asString(j).trimmed());
            r << c.join(u' ');
        }
        return r;
    }
};
