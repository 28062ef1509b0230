#pragma once

#include "app/U_Contable.h"
#include "app/U_Lib.h"
#include "posting/U_Asientos.h"
#include "purchases/U_GlobalI.h"

#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <map>
#include <vector>

// A company whose purchases write their vouchers into the sibling product's database, both made
// from their scripts; the accounting database of the year is connected as BDContable beside them.
// The two charts hold the same codes under other ids. The company has:
// - the groups G1 (inventory 1435.01), G2 (1435.02) and G3 without an inventory account; the VAT
//   types 19 (deductible 2408.01) and 00; the articles A1 (G1), A2 (G2, factor 12), A3 (no group)
//   and A4 (G1, VAT type 00);
// - the suppliers 900 "PROVEEDOR", 903 "SIMPLIFICADO" (simplified regime) and 905 "PROPIO" with its
//   own supplier account 2205.02; the banks B1 (1110.01) and B2 (no account); the ICA type I1
//   (2368.01); the concepts RF (2380.01), RI of kind "I" (2380.02) and NC (no account); the
//   payment forms EF (cash, bank B1), CR1 (credit, third party 901), TC (credit card, bank B1);
// - the cost centres 00 and "CENTRO UNO", the areas 00, A1 and A2 (the sibling database knows 00 and A1 only);
// - the parent accounts of the sibling chart (the code before the point);
// - the purchase settings: supplier 2205.01, withholding 2365.01, VAT withholding 2367.01, VAT of
//   the simplified regime 2408.09 and its withholding 2367.09.
class ComprobanteCompraPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        crearZarn();
        crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        AbrirZarn(m_global);
        ConectarAsientos(m_global);
        // The third party the posting services give the balances of accounts without third parties.
        m_global.TerceroSistema = QStringLiteral("1");
        m_global.AnoFiscal = 2024;
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        db::Attachment& b = m_datos.BDActual;
        db::Attachment& z = m_datos.BDZarn;
        int zarnId = 500;
        for (const char* codigo : {"1435.01", "1435.02", "2408.01", "1110.01", "2205.01", "2205.02", "2365.01",
                                   "2367.01", "2368.01", "2380.01", "2380.02", "2408.09", "2367.09", "9999.99"}) {
            const QString c = QString::fromLatin1(codigo);
            m_puc[c] =
                b.scalar(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?) RETURNING PUCID"),
                         {c, c})
                    .toString();
            if (c != u"9999.99") // known to the company only
                z.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (?, ?, ?)"),
                          {++zarnId, c, c});
        }
        // The parent accounts the posting services carry the balances into.
        for (const char* mayor : {"1435", "2408", "1110", "2205", "2365", "2367", "2368", "2380"})
            z.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (?, ?, ?)"),
                      {++zarnId, QString::fromLatin1(mayor), QString::fromLatin1(mayor)});
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, CTA_INV) VALUES ('G1', 'UNO', ?)"),
                  {m_puc[QStringLiteral("1435.01")]});
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, CTA_INV) VALUES ('G2', 'DOS', ?)"),
                  {m_puc[QStringLiteral("1435.02")]});
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G3', 'TRES')"));
        b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA, PUCIDIVADES) VALUES ('19', 19, ?)"),
                  {m_puc[QStringLiteral("2408.01")]});
        const struct {
            const char *codigo, *grupo, *iva;
            QVariant factor;
        } articulos[] = {
            {"A1", "G1", "19", {}}, {"A2", "G2", "19", 12}, {"A3", nullptr, "19", {}}, {"A4", "G1", "00", {}}};
        for (const auto& a : articulos)
            b.execute(QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, GCMATID, TIPOIVAID, FACTOR) VALUES (?, "
                                     "?, (SELECT GCMATID FROM GCMAT WHERE CODIGO = ?), (SELECT TIPOIVAID FROM TIPOIVA "
                                     "WHERE CODIGO = ?), ?)"),
                      {QString::fromLatin1(a.codigo), QString::fromLatin1(a.codigo),
                       a.grupo ? QVariant(QString::fromLatin1(a.grupo)) : QVariant(), QString::fromLatin1(a.iva),
                       a.factor});
        const struct {
            const char *nit, *nombre, *simplificado, *ctaPro;
        } terceros[] = {{"900", "PROVEEDOR", "N", nullptr},
                        {"901", "RECIBE", "N", nullptr},
                        {"903", "SIMPLIFICADO", "S", nullptr},
                        {"905", "PROPIO", "N", "2205.02"}};
        for (const auto& t : terceros)
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, DIRECC1, TELEF1, REPLEG, FECHACT, "
                                     "TIPODOCIDEN, REGSIMPLIF, CTAPRO) VALUES (?, ?, ?, 'CALLE 1', '555', 'GERENTE', "
                                     "'2024-01-15', 'N', ?, ?)"),
                      {QString::fromLatin1(t.nit), QString(QString::fromLatin1(t.nit) + QStringLiteral("-1")),
                       QString::fromLatin1(t.nombre), QString::fromLatin1(t.simplificado),
                       t.ctaPro ? QVariant(m_puc[QString::fromLatin1(t.ctaPro)]) : QVariant()});
        b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE, PUCID) VALUES ('B1', 'BANCO UNO', ?)"),
                  {m_puc[QStringLiteral("1110.01")]});
        b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES ('B2', 'BANCO DOS')"));
        b.execute(QStringLiteral("INSERT INTO TIPOICA2 (CODICA, PORCICA, PUCID) VALUES ('I1', 9.66, ?)"),
                  {m_puc[QStringLiteral("2368.01")]});
        b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('GC', 'GRUPO')"));
        const struct {
            const char *codigo, *rettipo, *cuenta;
        } conceptos[] = {{"RF", "R", "2380.01"}, {"RI", "I", "2380.02"}, {"NC", "R", nullptr}};
        for (const auto& c : conceptos)
            b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, RETTIPO, CTAVAL, GRUPOCONCEPTOID) "
                                     "SELECT ?, 'I', 'CONCEPTO', ?, ?, MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"),
                      {QString::fromLatin1(c.codigo), QString::fromLatin1(c.rettipo),
                       c.cuenta ? QVariant(m_puc[QString::fromLatin1(c.cuenta)]) : QVariant()});
        b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, BCOID) VALUES ('EF', 'EFECTIVO', '1', "
                                 "(SELECT BCOID FROM BANCO WHERE CODIGO = 'B1'))"));
        b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, TERID) VALUES ('CR1', 'CREDITO', '2', "
                                 "(SELECT TERID FROM TERCEROS WHERE NIT = '901'))"));
        b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, BCOID) VALUES ('TC', 'TARJETA', '3', "
                                 "(SELECT BCOID FROM BANCO WHERE CODIGO = 'B1'))"));
        b.execute(QStringLiteral("INSERT INTO CENTROS (CODCEN, DESCEN) VALUES ('C1', 'CENTRO UNO')"));
        b.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES ('A1', 'AREA UNO')"));
        b.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES ('A2', 'AREA DOS')"));
        z.execute(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD, NOMAREAD) VALUES (10, '00', 'SISTEMA')"));
        z.execute(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD, NOMAREAD) VALUES (11, 'A1', 'AREA UNO')"));
        m_motor.CuentaProveedor = m_puc[QStringLiteral("2205.01")];
        m_motor.CuentaRetProveedor = m_puc[QStringLiteral("2365.01")];
        m_motor.CuentaReteIva = m_puc[QStringLiteral("2367.01")];
        m_motor.CuentaIvaRS = m_puc[QStringLiteral("2408.09")];
        m_motor.CuentaReteIvaRS = m_puc[QStringLiteral("2367.09")];
    }

public:
    // One purchase line: article, quantity, list price, unit base and VAT, the unit (with "M" the
    // unit values are those of the larger unit) and the areas of its asset units (one per unit;
    // as many units of area 00 as the quantity when none is given).
    struct TLinea {
        const char* articulo = "A1";
        double cantidad = 1;
        double base = 0;
        double iva = 0;
        double porcIva = 19;
        std::vector<const char*> areas = {};
        const char* unidad = "D";
        double precioLista = -1; // -1: the base
    };
    struct TConcepto {
        const char* codigo;
        double valor;
    };
    struct TPago {
        const char* forma;
        double valor;
    };
    // A purchase; the header's figures follow from its lines as the purchase form computes them.
    struct TCompra {
        const char* numero = "0001";
        const char* formaPago = "CO";
        const char* proveedor = "900";
        const char* banco = "B1";
        const char* concepto = nullptr;
        double retFte = 0, retIva = 0, retIca = 0;
        std::vector<TLinea> lineas = {};
        std::vector<TConcepto> conceptos = {};
        std::vector<TPago> pagos = {};
        const char* area = "00";
        const char* centro = "00";
        const char* observ = "";
        const char* nroFacProv = "";
        double vrRivaSimplificado = 0; // the VAT withholding of a simplified-regime purchase
        double ajusteNeto = 0;         // added to the computed one
        int sucursal = 1;
    };

protected:
    QVariant compra(const TCompra& c) {
        db::Attachment& b = m_datos.BDActual;
        const bool simplificado = QByteArray(c.proveedor) == "903";
        double base = 0, iva = 0;
        for (const TLinea& l : c.lineas) {
            const double q = l.cantidad == 0 ? 1 : l.cantidad;
            base += l.base * q;
            iva += l.iva * q;
        }
        base = RedondearDosDecimales(base);
        iva = RedondearDosDecimales(iva);
        double conceptos = 0;
        for (const TConcepto& x : c.conceptos)
            conceptos += x.valor;
        const double rfte = RedondearDosDecimales(base * c.retFte / 100);
        const double riva = simplificado ? c.vrRivaSimplificado : RedondearDosDecimales(iva * c.retIva / 100);
        const double rica = RedondearDosDecimales(base * c.retIca / 1000);
        const double total = RedondearDosDecimales(base + iva - rfte - riva - rica - conceptos);
        const double ajusteNeto = (simplificado ? RedondearDosDecimales(base - rfte - rica - total) : 0) + c.ajusteNeto;
        const QVariant id = b.scalar(
            QStringLiteral(
                "INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, FECHA, FECEMI, OBSERV, NROFACPROV, PERIODO, "
                "CENID, AREADID, CLIENTE, FORMAPAGO, BCOID, CONCEPTO, TIPODOC, DOCUMENTO, RETFTE, RETIVA, RETICA, "
                "TIPOICA2ID, VRBASE, VRIVA, VRICONSUMO, VRRFTE, VRRIVA, VRRICA, TOTAL, AJUSTEBASE, AJUSTEIVA, "
                "AJUSTENETO, NROCONTROL, NROCOMVEN) VALUES (?, 'FC', ?, '00', '2024-03-05', '2024-03-04', ?, ?, '03', "
                "(SELECT CENID FROM CENTROS WHERE CODCEN = ?), (SELECT AREADID FROM AREAD WHERE CODAREAD = ?), (SELECT "
                "TERID FROM TERCEROS WHERE NIT = ?), ?, (SELECT BCOID FROM BANCO WHERE CODIGO = ?), (SELECT CONCID "
                "FROM "
                "CONCEPTO WHERE CODIGO = ?), 'CH', '777', ?, ?, ?, (SELECT TIPOICA2ID FROM TIPOICA2 WHERE CODICA = "
                "'I1'), ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, 'NC1', 'CV1') RETURNING KARDEXID"),
            {c.sucursal,
             QString::fromLatin1(c.numero),
             QString::fromUtf8(c.observ),
             QString::fromLatin1(c.nroFacProv),
             QString::fromLatin1(c.centro),
             QString::fromLatin1(c.area),
             QString::fromLatin1(c.proveedor),
             QString::fromLatin1(c.formaPago),
             QString::fromLatin1(c.banco),
             c.concepto ? QVariant(QString::fromLatin1(c.concepto)) : QVariant(),
             c.retFte,
             c.retIva,
             c.retIca,
             base,
             iva,
             rfte,
             riva,
             rica,
             total,
             ajusteNeto});
        int activo = 0;
        for (const TLinea& l : c.lineas) {
            const double q = l.cantidad;
            const double lista = l.precioLista < 0 ? l.base : l.precioLista;
            const QVariant linea = b.scalar(
                QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANMAT, CANLISTA, PRECIOLISTA, "
                               "PRECIOBASE, PRECIOIVA, PRECIOICO, PRECIONETO, PARCVTA, PORCIVA) VALUES (?, (SELECT "
                               "MATID FROM MATERIALCOM WHERE CODIGO = ?), ?, ?, ?, ?, ?, ?, 0, ?, ?, ?) RETURNING "
                               "DEKARDEXID"),
                {id, QString::fromLatin1(l.articulo), QString::fromLatin1(l.unidad), q, q, lista, l.base, l.iva,
                 l.base + l.iva, (l.base + l.iva) * (q == 0 ? 1 : q), l.porcIva});
            std::vector<const char*> areas = l.areas;
            if (areas.empty())
                areas.assign(static_cast<std::size_t>(q), "00");
            for (const char* area : areas)
                b.execute(QStringLiteral("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV, AREADID) VALUES (?, ?, "
                                         "(SELECT AREADID FROM AREAD WHERE CODAREAD = ?))"),
                          {linea, QStringLiteral("ACT%1").arg(++activo), QString::fromLatin1(area)});
        }
        for (const TConcepto& x : c.conceptos)
            b.execute(
                QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO, BASERETD, PORCRETD, PORIVAD) "
                               "VALUES (?, (SELECT CONCID FROM CONCEPTO WHERE CODIGO = ?), ?, ?, 2.5, 19)"),
                {id, QString::fromLatin1(x.codigo), x.valor, base});
        for (const TPago& p : c.pagos)
            b.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR, TERID) VALUES (?, (SELECT "
                                     "FORMAPAGOID FROM FORMAPAGO WHERE CODIGO = ?), ?, (SELECT TERID FROM TERCEROS "
                                     "WHERE NIT = '900'))"),
                      {id, QString::fromLatin1(p.forma), p.valor});
        return id;
    }

    // Writes (or removes) the purchase's voucher in one transaction over the company and the
    // sibling database, committed when it answers true.
    bool generar(const QVariant& id, bool asentar = true, bool interactivo = true) {
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        const bool hecho = m_motor.GenerarComprobanteCompra(m_global, tr, asentar, interactivo, id);
        if (hecho)
            tr.commit();
        return hecho;
    }

    // The lines of the purchase vouchers in the sibling database, in the order written: account code,
    // side and amount, then the columns asked for.
    QStringList lineas(const QString& columnas = {}) {
        db::Transaction tr(m_datos.BDZarn);
        db::Statement q(m_datos.BDZarn,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA") +
                            (columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas) +
                            QStringLiteral(" FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID ORDER BY D.DMVID"));
        q.execute(tr);
        QStringList filas;
        while (q.next())
            filas << q.asString(0) + u' ' + q.asString(1) + u' ' + QString::number(q.asDouble(2), 'f', 2) +
                         (columnas.isEmpty() ? QString() : u' ' + q.asString(3));
        return filas;
    }
    // An amount as the tests write it.
    static QString Importe(const QVariant& v) {
        return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2);
    }
    int cuenta(db::Attachment& base, const char* sql) { return base.scalar(QString::fromLatin1(sql)).toInt(); }

    std::map<QString, QString> m_puc;
    TGlobalI m_motor;
};
