// The copy of a purchase document as a new one, and its dialog, on a real company database.
#include "purchases/U_CopiaDocumentoCompra.h"
#include "purchases/U_CopiarKdxComo.h"

#include "tests/purchases/PedidoPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// Order 00/00000123 of 5 March 2024 with its reference, two lines of the first article (one with
// an observation and the invoice link of an order line) and one of the second; the VAT rate of the articles' type has
// since become 19 (the lines were priced at 16).
class CopiarKdxComo : public PedidoPrueba {
protected:
    void SetUp() override {
        PedidoPrueba::SetUp();
        m_global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("12"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
        m_global.UltPeriodoCrea = QStringLiteral("12");
        m_global.UltAnoCrea = QStringLiteral("2024");
        nuevo(QStringLiteral("00000123"));
        caja("Edpedido", "R1");
        grabar(pedido());
        m_origen = pedido().value(u"KARDEXID");
        for (const auto& [articulo, cantidad, precio] :
             {std::tuple{"A1", 2.0, 1000.0}, std::tuple{"A1", 3.0, 500.0}, std::tuple{"A2", 1.0, 250.0}}) {
            renglon(articulo, cantidad, precio, 0);
            grabar(renglones());
        }
        ASSERT_EQ(filas("DEKARDEX"), 3) << avisos().join(u'|').toStdString();
        m_linea = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(DEKARDEXID) FROM DEKARDEX"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, OBSMAT) VALUES (?, "
                                                "?, 'PRIMERA')"),
                                 {m_linea, m_linea});
        // The price of every line carried VAT 16 inside it; the rate is 19 now.
        m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET PRECIOVTA = PRECIOLISTA * 1.16"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TIPOIVA SET PORCIVA = 19"));
        m_ui.clearCalls();
    }

    TCopiaDocumento copia(const char* tipo, const char* numero = "00000123", QDate fecha = QDate(2024, 3, 20)) {
        return {.origen = m_origen,
                .tipo = QString::fromLatin1(tipo),
                .prefijo = QStringLiteral("00"),
                .numero = QString::fromLatin1(numero),
                .fecha = fecha};
    }
    QVariant nuevoId(const char* tipo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT KARDEXID FROM KARDEX WHERE CODCOMP = ?"),
                                       {QString::fromLatin1(tipo)});
    }
    QVariant suma(const char* expresion, const QVariant& id) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT SUM(") + QString::fromLatin1(expresion) +
                                           QStringLiteral(") FROM DEKARDEX WHERE KARDEXID = ?"),
                                       {id});
    }

    QVariant m_origen, m_linea;
};

TEST_F(CopiarKdxComo, CadaRechazoLlegaEnSuOrdenConSuCampo) {
    const struct {
        std::function<void(TCopiaDocumento&)> danar;
        const char* mensaje;
        const char* campo;
    } casos[] = {
        {[](TCopiaDocumento& c) {
             c.tipo = QStringLiteral(" ");
             c.prefijo.clear();
         },
         "Debe ingresar un tipo de documento.", "Edtipo"},
        {[](TCopiaDocumento& c) {
             c.prefijo = QStringLiteral("  ");
             c.numero.clear();
         },
         "Debe ingresar Prefijo del documento.", "EdPrefijo"},
        {[](TCopiaDocumento& c) {
             c.numero.clear();
             c.fecha = QDate();
         },
         "Debe ingresar un número de documento.", "EdNumero"},
        {[](TCopiaDocumento& c) {
             c.fecha = QDate();
             c.tipo = QStringLiteral("X");
         },
         "Debe ingresar la fecha del documento.", "Edfecha"},
        {[](TCopiaDocumento& c) {
             c.fecha = QDate(2025, 2, 1);
             c.tipo = QStringLiteral("X");
         },
         "El Periodo No se ha Creado, El Ultimo Periodo Creado va en : Diciembre - 2024", "Edfecha"},
        {[](TCopiaDocumento& c) { c.tipo = QStringLiteral("F"); }, "Tipo de Documento No Valido", "Edtipo"},
        {[](TCopiaDocumento& c) { c.tipo = QStringLiteral("EN"); }, "Tipo de Documento No Valido", "Edtipo"},
        {[this](TCopiaDocumento&) {
             m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '341'"));
         },
         "Operación de Insertar Compras No Válida para el Usuario", "Edtipo"},
        {[](TCopiaDocumento& c) { c.fecha = QDate(2023, 6, 1); }, "Año del documento no corresponde al Año Fiscal",
         "Edfecha"},
        {[](TCopiaDocumento& c) { c.tipo = QStringLiteral("PC"); }, "Número de documento ya existe.", "EdNumero"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '341') "
                                                "MATCHING (USUID, CODIGO)"));
        TCopiaDocumento d = copia("FC");
        c.danar(d);
        const std::optional<TRechazoCopia> r = RevisarCopia(m_global, d);
        ASSERT_TRUE(r);
        // The state module tells a period's refusal itself.
        const QStringList dichos = r->mensaje.isEmpty() ? avisos() : QStringList{r->mensaje};
        EXPECT_EQ(dichos, QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(r->campo, QString::fromLatin1(c.campo));
    }
    EXPECT_FALSE(RevisarCopia(m_global, copia("FC"))) << "an invoice of the order's number is allowed";
}

TEST_F(CopiarKdxComo, UnPedidoCopiadoComoFacturaReprecioElIvaYSumaSusLineas) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET RETFTE = 2.5, OBSERV = 'ORIGEN'"));
    ASSERT_TRUE(EjecutarCopia(m_global, m_motor, copia("FC"), QStringLiteral("PC 0000000123")));
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Copia del Documento Realizada.")});
    const QVariant id = nuevoId("FC");
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
    EXPECT_EQ(kardex(id, "NUMERO").toString(), QStringLiteral("00000123"));
    EXPECT_EQ(kardex(id, "PERIODO").toString(), QStringLiteral("03"));
    EXPECT_EQ(kardex(id, "OBSERV").toString(), QStringLiteral("ORIGEN"));
    EXPECT_EQ(kardex(id, "USUARIO").toString().trimmed(), QStringLiteral("ANA"));
    // Each line: VAT 19 on its price, the net and the line's value from it.
    EXPECT_DOUBLE_EQ(suma("PRECIOIVA", id).toDouble(), 220.4 + 110.2 + 55.1);
    EXPECT_DOUBLE_EQ(suma("PARCVTA", id).toDouble(), 2 * 1380.4 + 3 * 690.2 + 1 * 345.1);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(PRIORIDAD) FROM DEKARDEX WHERE KARDEXID = ?"), {id})
                  .toString(),
              QStringLiteral("2"));
    // The header's totals are the copied lines'.
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), suma("CANLISTA * PRECIOBASE", id).toDouble());
    EXPECT_DOUBLE_EQ(kardex(id, "VRIVA").toDouble(), suma("CANLISTA * PRECIOIVA", id).toDouble());
    EXPECT_DOUBLE_EQ(kardex(id, "VRRFTE").toDouble(), RedondearCentavos(kardex(id, "VRBASE").toDouble() * 0.025));
    // The companion rows: the order's reference, the line's observation and order link.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT PEDIDO FROM KARDEXSELF WHERE KARDEXID = ?"), {id}),
              QVariant(QStringLiteral("R1")));
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM DEKARDEXSELF s JOIN DEKARDEX d ON d.DEKARDEXID = "
                                         "s.DEKARDEXID WHERE d.KARDEXID = ? AND s.PEDIDOID = ? AND s.OBSMAT = "
                                         "'PRIMERA'"),
                          {id, m_linea})
                  .toInt(),
              1);
    EXPECT_EQ(filas("DEKARDEXSELF"), 2) << "lines without a companion row get none";
    EXPECT_EQ(auditoria().last(), QStringLiteral("Copia de Documento PC 0000000123 como FC 0000000123"));
}

TEST_F(CopiarKdxComo, UnPedidoCopiadoComoPedidoSacaLaBaseDelPrecio) {
    ASSERT_TRUE(EjecutarCopia(m_global, m_motor, copia("PC", "00000124"), QStringLiteral("PC 0000000123")));
    const QVariant id =
        m_datos.BDActual.scalar(QStringLiteral("SELECT KARDEXID FROM KARDEX WHERE NUMERO = '00000124'"));
    // 1160 / 1.19 = 974.79, its VAT 185.21, the net 1160; the cascading rounding takes 580 / 1.19
    // (487.3949) to 487.395 and then to 487.40, whose VAT 92.61 makes the net 580.01.
    EXPECT_DOUBLE_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT PRECIOBASE FROM DEKARDEX WHERE KARDEXID = ? AND CANLISTA = 2"), {id})
            .toDouble(),
        974.79);
    EXPECT_NEAR(suma("PRECIONETO", id).toDouble(), 1160.0 + 580.01 + 290.0, 1e-6);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(PRIORIDAD) FROM DEKARDEX WHERE KARDEXID = ?"), {id})
                  .toString(),
              QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), suma("CANLISTA * PRECIOBASE", id).toDouble());
}

TEST_F(CopiarKdxComo, ElConsecutivoSoloAvanzaYSoloCuandoSePide) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('FC', '00', '00000040')"));
    const auto contador = [this] {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'FC' AND CODPREFIJO = '00'"))
            .toString()
            .trimmed();
    };
    const struct {
        const char* numero;
        bool actualizar;
        const char* queda;
    } casos[] = {{"00000045", false, "00000040"}, {"00000039", true, "00000040"}, {"00000046", true, "00000046"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        TCopiaDocumento d = copia("FC", c.numero);
        d.actualizarConsecutivo = c.actualizar;
        ASSERT_TRUE(EjecutarCopia(m_global, m_motor, d, QStringLiteral("PC 0000000123")));
        EXPECT_EQ(contador(), QString::fromLatin1(c.queda));
    }
}

TEST_F(CopiarKdxComo, UnFalloAMitadDeLaCopiaNoDejaNada) {
    // The third line cannot be written again.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEX SET CANLISTA = 5000 WHERE MATID = (SELECT MATID FROM "
                                            "MATERIALCOM WHERE CODIGO = 'A2')"));
    m_datos.BDActual.execute(
        QStringLiteral("ALTER TABLE DEKARDEX ADD CONSTRAINT CHK_PRUEBA CHECK (CANLISTA IS NULL OR CANLISTA < 1000)"));
    const int cabeceras = filas("KARDEX"), lineas = filas("DEKARDEX"), companeras = filas("DEKARDEXSELF");
    const QStringList antes = auditoria();
    TCopiaDocumento d = copia("FC");
    d.actualizarConsecutivo = true;
    EXPECT_FALSE(EjecutarCopia(m_global, m_motor, d, QStringLiteral("PC 0000000123")));
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos().front().startsWith(QStringLiteral("Ocurrió una Advertencia al copiar el documento: ")));
    EXPECT_EQ(filas("KARDEX"), cabeceras);
    EXPECT_EQ(filas("KARDEXSELF"), 1);
    EXPECT_EQ(filas("DEKARDEX"), lineas);
    EXPECT_EQ(filas("DEKARDEXSELF"), companeras);
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'FC'")).isNull());
    EXPECT_EQ(auditoria(), antes);
}

TEST_F(CopiarKdxComo, ElDialogoRechazaEnSuCampoYCopiaAlAceptar) {
    TCopiarKdxComo dialogo(m_global, m_motor);
    dialogo.Preparar({{QStringLiteral("kardexid"), m_origen},
                      {QStringLiteral("tipo"), QStringLiteral("PC")},
                      {QStringLiteral("prefijo"), QStringLiteral("00")},
                      {QStringLiteral("numero"), QStringLiteral("00000123")}});
    dialogo.show();
    EXPECT_EQ(dialogo.Edtipo->text(), QStringLiteral("PC"));
    dialogo.Edfecha->setText(QStringLiteral("20/03/2024"));
    dialogo.Btnaceptar->click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Número de documento ya existe.")});
    EXPECT_TRUE(dialogo.isVisible()) << "a refusal leaves the dialog open";
    m_ui.clearCalls();
    dialogo.Edtipo->setText(QStringLiteral("FC"));
    dialogo.Btnaceptar->click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Copia del Documento Realizada.")});
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_FALSE(nuevoId("FC").isNull());
    EXPECT_EQ(auditoria().last(), QStringLiteral("Copia de Documento PC 0000000123 como FC 0000000123"));
}

} // namespace
