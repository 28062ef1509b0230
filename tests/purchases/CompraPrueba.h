#pragma once

#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include "platform/interaction/StubView.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

// A company in March 2024 with what a purchase invoice names: the suppliers 900 "PROVEEDOR", 901
// "RECIBE", the inactive 902 "INACTIVO", the simplified-regime 903 "SIMPLIFICADO" and the
// self-withholding 904 "AUTORRETENEDOR"; the bank B1; the VAT rates 0 and 19 and the consumption-tax
// rate 0; the ICA type I1 of 9.66 per mil; the articles A1 "SILLA" (unit "UNIDAD", wholesale "DOCENA"
// of 12), A2 "MESA" without a factor and the inactive A3; the concepts RF, RI (VAT withholding) and
// RC of kind "I"; the payment forms EF (cash), CR1 (credit, "2") and USD (foreign currency) and the
// reserved ones. The purchase datasets are open on the month with their window's boxes in a view.
class CompraPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        const struct {
            const char *nit, *nombre, *inactivo, *simplificado, *autorretenedor;
        } terceros[] = {{"900", "PROVEEDOR", "N", "N", "N"},
                        {"901", "RECIBE", "N", "N", "N"},
                        {"902", "INACTIVO", "S", "N", "N"},
                        {"903", "SIMPLIFICADO", "N", "S", "N"},
                        {"904", "AUTORRETENEDOR", "N", "N", "S"}};
        for (const auto& t : terceros)
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO, REGSIMPLIF, AUTORRETEN) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(t.nit), QString::fromLatin1(t.nit), QString::fromLatin1(t.nombre),
                       QString::fromLatin1(t.inactivo), QString::fromLatin1(t.simplificado),
                       QString::fromLatin1(t.autorretenedor)});
        b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES ('B1', 'BANCO UNO')"));
        b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('00', 0)"));
        b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)"));
        b.execute(QStringLiteral("INSERT INTO TIPOICO (CODIGO, PORCICO) VALUES ('00', 0)"));
        b.execute(QStringLiteral("INSERT INTO TIPOICA2 (CODICA, PORCICA) VALUES ('I1', 9.66)"));
        const QVariant iva = b.scalar(QStringLiteral("SELECT MIN(TIPOIVAID) FROM TIPOIVA"));
        const struct {
            const char *codigo, *nombre, *inactivo;
            QVariant factor;
        } articulos[] = {{"A1", "SILLA", "N", 12}, {"A2", "MESA", "N", {}}, {"A3", "VIEJO", "S", {}}};
        for (const auto& a : articulos)
            b.execute(QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, UNIDAD, UNIMAY, FACTOR, INACTIVO, "
                                     "TIPOIVAID) VALUES (?, ?, 'UNIDAD', 'DOCENA', ?, ?, ?)"),
                      {QString::fromLatin1(a.codigo), QString::fromLatin1(a.nombre), a.factor,
                       QString::fromLatin1(a.inactivo), iva});
        b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('GC', 'GRUPO')"));
        for (const char* r : {"R", "I", "C"})
            b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, RETTIPO, GRUPOCONCEPTOID) SELECT "
                                     "?, 'I', 'RETENCION', ?, MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"),
                      {QString(QStringLiteral("R") + QString::fromLatin1(r)), QString::fromLatin1(r)});
        const struct {
            const char *codigo, *tipo, *extranjera;
        } formas[] = {{"EF", "1", "N"},  {"CR1", "2", "N"}, {"USD", "1", "S"}, {"CIA1", "1", "N"},
                      {"CNC", "1", "N"}, {"CC", "1", "N"},  {"CT", "1", "N"},  {"CEA", "1", "N"}};
        for (const auto& f : formas)
            b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, MONEDAEXT) VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(f.codigo), QString::fromLatin1(f.codigo), QString::fromLatin1(f.tipo),
                       QString::fromLatin1(f.extranjera)});
        for (const char* caja :
             {"EdCodPrefijo", "EdCampo1",    "EdFecha",   "DBfactorConv", "EdConceptoc", "EdCentro",      "EdArea",
              "EdNitTer",     "EdNitTer2",   "EdBanco",   "DBFecVen",     "DBRFte",      "DBCODICA",      "DBGdDatos",
              "EdBuscar",     "EdArticulo",  "cmbTipund", "DBVrUnidad",   "DBCantidad",  "EdTasaConvDet", "edPorcIva",
              "edPorcICO",    "EdFormaPago", "EdValor",   "EdTerFP"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_compras = std::make_unique<TDatosCompras>(m_global, m_motor);
        m_compras->Ventana.Vista = &m_vista;
        m_compras->AbrirCompras(TPeriodo{2024, 3}, {});
    }

    data::ClientDataSet& cabecera() { return m_compras->TCompras; }
    // Post, edit and delete as a navigator presses them: a refusal or a rule's own store stops
    // the dataset's operation silently.
    static void grabar(data::ClientDataSet& ds) {
        Navegar([&ds] { ds.post(); });
    }
    static void editar(data::ClientDataSet& ds) {
        Navegar([&ds] { ds.edit(); });
    }
    static void borrar(data::ClientDataSet& ds) {
        Navegar([&ds] { ds.remove(); });
    }
    template <class F> static void Navegar(F accion) {
        try {
            accion();
        } catch (const data::Abort&) {
        }
    }
    data::ClientDataSet& lineas() { return m_compras->TDCompras; }
    data::ClientDataSet& pagos() { return m_compras->TDComprasFP; }

    // A new invoice in insert with what its rules accept: number, 5 March 2024, supplier 900,
    // receiver 901, bank B1.
    void nueva(const QString& numero = QStringLiteral("00000001")) {
        cabecera().insert();
        cabecera().setValue(u"NUMERO", numero);
        cabecera().setValue(u"FECHA", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        caja("EdCodPrefijo", "00");
        caja("EdNitTer", "900");
        caja("EdNitTer2", "901");
        caja("EdBanco", "B1");
        caja("EdArea", "00");
        caja("EdCentro", "00");
        caja("EdConceptoc", "");
        caja("DBCODICA", "");
    }
    // A stored invoice, current in the header.
    QVariant guardada(const QString& numero = QStringLiteral("00000001")) {
        nueva(numero);
        grabar(cabecera());
        EXPECT_EQ(cabecera().state(), data::State::Browse);
        return cabecera().value(u"KARDEXID");
    }
    // A line in insert of the current invoice: article, quantity, list price and VAT.
    void linea(const char* articulo, double cantidad, double precio, double porcIva = 19) {
        lineas().insert();
        lineas().setValue(u"CANLISTA", cantidad);
        lineas().setValue(u"PRECIOLISTA", precio);
        lineas().setValue(u"PORCIVA", porcIva);
        lineas().setValue(u"PORCICO", 0.0);
        caja("EdArticulo", articulo);
        caja("edPorcIva", QString::number(porcIva).toLatin1().constData());
        caja("edPorcICO", "0");
        m_compras->CalcularLinea();
    }
    void caja(const char* nombre, const char* texto) {
        m_vista.setText(QString::fromLatin1(nombre), QString::fromUtf8(texto));
    }
    void caja(const char* nombre, const QString& texto) { m_vista.setText(QString::fromLatin1(nombre), texto); }

    QVariant kardex(const QVariant& id, const char* columna) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"),
                                       {id});
    }
    int filas(const char* tabla) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
    QString consecutivo() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'FC' AND CODPREFIJO = '00'"))
            .toString()
            .trimmed();
    }
    QStringList avisos() { return m_ui.messageTexts(); }

    TGlobalI m_motor;
    interaction::StubView m_vista;
    std::unique_ptr<TDatosCompras> m_compras;
};
