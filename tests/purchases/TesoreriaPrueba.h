#pragma once

#include "tests/purchases/ComprobanteCompraPrueba.h"

// The purchase company and the sibling product's database of ComprobanteCompraPrueba, with what
// their treasury documents need. Both databases know, under other ids:
// - the third parties 900 (id 30 there), 901 (31) and 903 (33); the supplier 905 only the company;
// - the purchase concepts CP (40 there), CX (41, of exports) and CF (42, of the credit forms); the
//   company also has CQ, which the sibling database lacks, and RC, an ICA withholding ("C");
// - the cost centre 00 (20 there) and the areas 00 (10) and the first area of its own (11); the
//   company also has a second centre and a second area, and a centre and an area without code;
// - the prefix 00; the company also has 01.
// The groups G1 and G2 buy under CP, G3 under none. Credit forms: CR1 (third party 901, concept CF,
// exports CX), CR2 (901, CF, CX), CR3 (903, CF, no export concept), CR0 (no concept), CR4 (concept
// CQ) and CNC (no concept). Purchases fall due on 2024-04-05; their forms on the 10th of April, May,
// June ... in the order given.
class TesoreriaPrueba : public ComprobanteCompraPrueba {
protected:
    void SetUp() override {
        ComprobanteCompraPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        db::Attachment& z = m_datos.BDZarn;
        for (const auto& [id, nit] : {std::pair{30, "900"}, {31, "901"}, {33, "903"}})
            z.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, ?, ?, 'ZARN')"),
                      {id, QString::fromLatin1(nit), QString(QString::fromLatin1(nit) + QStringLiteral("-1"))});
        for (const auto& [id, codigo] : {std::pair{40, "CP"}, {41, "CX"}, {42, "CF"}})
            z.execute(QStringLiteral("INSERT INTO CONCEPTO (CONCID, CODIGO, TIPOIE, DESCRIP) VALUES (?, ?, 'E', ?)"),
                      {id, QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
        z.execute(QStringLiteral("INSERT INTO CENTROS (CENID, NRO, NOMBRE, DESCRIP) VALUES (20, '00', 'SISTEMA', "
                                 "'SISTEMA')"));
        for (const char* codigo : {"CP", "CX", "CF", "CQ", "RC"})
            b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, RETTIPO, GRUPOCONCEPTOID) SELECT "
                                     "?, 'E', 'CONCEPTO', ?, MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(QByteArray(codigo) == "RC" ? "C" : "")});
        b.execute(QStringLiteral("UPDATE GCMAT SET CONCOMPRAS = (SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'CP') "
                                 "WHERE CODIGO IN ('G1', 'G2')"));
        b.execute(
            QStringLiteral("UPDATE FORMAPAGO SET CONCID = (SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'CF'), "
                           "CONEXPORTA = (SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'CX') WHERE CODIGO = 'CR1'"));
        const struct {
            const char *codigo, *tercero, *concepto, *exporta;
        } formas[] = {{"CR2", "901", "CF", "CX"},
                      {"CR3", "903", "CF", nullptr},
                      {"CR0", "901", nullptr, nullptr},
                      {"CR4", "901", "CQ", "CQ"},
                      {"CNC", nullptr, nullptr, nullptr}};
        for (const auto& f : formas)
            b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, TERID, CONCID, CONEXPORTA) VALUES "
                                     "(?, 'CREDITO', '2', (SELECT TERID FROM TERCEROS WHERE NIT = ?), (SELECT CONCID "
                                     "FROM CONCEPTO WHERE CODIGO = ?), (SELECT CONCID FROM CONCEPTO WHERE CODIGO = "
                                     "?))"),
                      {QString::fromLatin1(f.codigo), f.tercero ? QVariant(QString::fromLatin1(f.tercero)) : QVariant(),
                       f.concepto ? QVariant(QString::fromLatin1(f.concepto)) : QVariant(),
                       f.exporta ? QVariant(QString::fromLatin1(f.exporta)) : QVariant()});
        b.execute(QStringLiteral("INSERT INTO CENTROS (CODCEN, DESCEN) VALUES (NULL, 'SIN CODIGO')"));
        b.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES (NULL, 'SIN CODIGO')"));
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
    }

    // The purchase, falling due on 2024-04-05, its payment forms on the 10th of the months after.
    QVariant compraTesoreria(const TCompra& c) {
        const QVariant id = compra(c);
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE KARDEX SET FECVENCE = '2024-04-05' WHERE KARDEXID = ?"), {id});
        const QStringList formas =
            PrimeraColumna(b, QStringLiteral("SELECT DEKARDEXFPID FROM DEKARDEXFP WHERE KARDEXID = ") + id.toString() +
                                  QStringLiteral(" ORDER BY DEKARDEXFPID"));
        for (qsizetype i = 0; i < formas.size(); ++i)
            b.execute(QStringLiteral("UPDATE DEKARDEXFP SET FECVENCE = ? WHERE DEKARDEXFPID = ?"),
                      {QDate(2024, 4, 10).addMonths(static_cast<int>(i)), formas.at(i)});
        return id;
    }

    // Writes (or deletes) the purchase's treasury document in one transaction over the company and
    // the sibling database, committed when it answers true.
    bool tesoreria(const QVariant& id, bool asentar = true, bool interactivo = true) {
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        const bool hecho = m_motor.GenerarDocumentoTesoreria(m_global, tr, asentar, interactivo, id);
        if (hecho)
            tr.commit();
        return hecho;
    }

    // The rows a query gives, each the columns joined by blanks: "-" for null, amounts with two
    // decimals, dates without their time.
    static QStringList Filas(db::Attachment& base, const QString& consulta) {
        QStringList filas;
        db::Transaction tr(base);
        db::Statement q(base, consulta);
        q.execute(tr);
        while (q.next()) {
            QStringList columnas;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = q.isNull(i) ? QVariant() : q.value(i);
                if (v.isNull())
                    columnas << QStringLiteral("-");
                else if (v.typeId() == QMetaType::Double)
                    columnas << QString::number(v.toDouble(), 'f', 2);
                else if (v.typeId() == QMetaType::QDateTime)
                    columnas << v.toDateTime().date().toString(Qt::ISODate);
                else
                    columnas << v.toString().trimmed();
            }
            filas << columnas.join(u' ');
        }
        return filas;
    }

    // The treasury documents there: third party, prefix, text, value, net, balance and initial
    // value, the class, service date, concept, receiver, instalments and first one, centre, area,
    // seller, base, factor and due date.
    QStringList documentos() {
        return Filas(
            m_datos.BDZarn,
            QStringLiteral("SELECT TERID, CODPREFIJO, DETALLE, VALOR, NETO, SALDO, VRINICIAL, CLASDOC, FECSERV, "
                           "CONCARID, DESPACHAR_A, NROCUOTAS, CUOTAINI, CENID, AREADID, VENDEDOR, VRBASE, "
                           "FACTORCONV, FECVENCE FROM DOCUMENTO ORDER BY DOCUID"));
    }
    // Their instalments: item, concept, value, outstanding and initial value, base, due date, area.
    QStringList cuotas() {
        return Filas(m_datos.BDZarn, QStringLiteral("SELECT ITEM, CONCID, VALOR, SALVAL, VALORINI, VRBASE, FECVENCE, "
                                                    "AREADID FROM DEDOCUM ORDER BY DOCUID, ITEM"));
    }
};
