/*
 * Posts and reverses the impairment of an asset and checks both balance books, the local one in
 * SALAJUSTES and the NIIF one in SALAJUSTESNIIF, along with the accounting voucher. The helper
 * asentar answers true when the work was refused, so success reads as false here. Values written
 * straight into the tables set the net cost or break a setting, then the posting is called and the
 * fixture's readers compare the state. A refused posting must leave that state as it was, whether
 * its message goes to the screen or, in a batch, to the warnings file.
 */
#include "tests/posting/ValorPrueba.h"

namespace {

class AsentarDeterioroTest : public ValorPrueba {
protected:
    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarDeterioro(QString::number(Deterioro), asentar, interactivo);
    }
};

TEST_F(AsentarDeterioroTest, ServerAnImpairmentRaisesBothBooksWithItsVoucherAndItsReversalKeepsTheDepreciation) {
    variable("GAF_GTIPOEMPRESA", "E");
    activo(1);
    deterioro(1, 200);
    ASSERT_FALSE(asentar());
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 200"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF"), QStringLiteral("0 0 200"));
    // The fifth figure is April's depreciation. It is 0 here and becomes 9 below, when the test
    // writes it again, which shows that the reversal does not put an older copy of the row back.
    EXPECT_EQ(depreciaciones("SALAJUSTES"), QStringLiteral("100 0 7 0 0"));
    EXPECT_EQ(depreciaciones("SALAJUSTESNIIF"), QStringLiteral("100 0 7 0 0"));
    EXPECT_EQ(contabilizado(Deterioro), QStringList{QStringLiteral("S")});
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("1695.01 C 200 0 1"), QStringLiteral("5350.01 D 200 0 1")}));
    EXPECT_EQ(m_datos.BDContable
                  .scalar(QStringLiteral("SELECT OBS || ' ' || AREADID || ' ' || CAST(TOTDB AS INTEGER) FROM MOVI"))
                  .toString(),
              QStringLiteral("Deterioro de Articulo desde Dozaviv Izuvi Numero 0010 1 200"));

    // April's depreciation written again after the posting: the reversal leaves it.
    sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 9 WHERE MES = '04'"));
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 0"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF"), QStringLiteral("0 0 0"));
    EXPECT_EQ(depreciaciones("SALAJUSTES"), QStringLiteral("100 0 7 0 9"));
    EXPECT_EQ(contabilizado(Deterioro), QStringList{QStringLiteral("-")});
    EXPECT_EQ(comprobantes(), 0);
}

// The limit of each book, from the posting month's row: 1000 - 100 opening depreciation less the
// accumulated and month columns written here.
struct CasoLimiteDeterioro {
    // Picks the book whose limit applies: the E cases are held to the NIIF net cost, the O cases
    // to the local one, and with O the impairment does not reach the NIIF book.
    const char* tipo;
    double valor;
    bool interactivo;
    const char* mensaje; // empty: posted
};
class LimiteDeterioroTest : public AsentarDeterioroTest, public ::testing::WithParamInterface<CasoLimiteDeterioro> {};

TEST_P(LimiteDeterioroTest, ServerAnImpairmentUpToTheNetCostPostsAndOneAboveIsRefused) {
    const CasoLimiteDeterioro& c = GetParam();
    variable("GAF_GTIPOEMPRESA", c.tipo);
    variable("GAF_INTEGRACONTA", "N");
    activo(1);
    // Local net cost 1000 + 50 - 100 - 30 = 920 (the month's own depreciation left out); NIIF 1200 - 400 = 800.
    sql(QStringLiteral("UPDATE SALAJUSTES SET SAAUMENTO = 50, SADEPRECIACION = 100, DETERIORO = 30, DEPRECIACION = 999 "
                       "WHERE MES = '03'"));
    sql(QStringLiteral("UPDATE SALAJUSTESNIIF SET SADETERIORO = 400 WHERE MES = '03'"));
    deterioro(1, c.valor);
    if (!c.interactivo)
        enLote();
    const QStringList antes = estado(Deterioro);
    const bool refusado = asentar(true, c.interactivo);
    m_global.CerrarAdvertencias();
    const QString mensaje = QString::fromUtf8(c.mensaje);
    // True means refused, so it must go together with a message in the case.
    EXPECT_EQ(refusado, !mensaje.isEmpty());
    if (mensaje.isEmpty()) {
        // The impairment is added to the 30 already in the row: 800 gives 830 in the local book.
        // The NIIF row had none for the month, so it shows 800 for E and 0 for O.
        EXPECT_EQ(marzo("SALAJUSTES"), QStringLiteral("0 0 %1").arg(30 + c.valor));
        EXPECT_EQ(marzo("SALAJUSTESNIIF"),
                  QStringLiteral("0 0 %1").arg(QString::fromLatin1(c.tipo) == u"O" ? 0 : c.valor));
        return;
    }
    EXPECT_EQ(estado(Deterioro), antes);
    if (c.interactivo)
        EXPECT_EQ(m_ui.messageTexts(), QStringList{mensaje});
    else
        EXPECT_EQ(advertencias(), QStringList{mensaje});
}

// One cent separates posting from refusal. 800.01 is under the local limit of 920, so its refusal
// comes from NIIF; 920 is above the NIIF limit of 800 and still posts for O. The batch message is
// worded differently from the one on screen.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteDeterioroTest,
    ::testing::Values(
        CasoLimiteDeterioro{"E", 800, true, ""},
        CasoLimiteDeterioro{"E", 800.01, true,
                            "Advertencia al actualizar el Material : A1\n\nEl deterioro es mayor al costo neto NIIF"},
        CasoLimiteDeterioro{
            "E", 800.01, false,
            "Advertencia al actualizar el Material : A1\nEl valor a deteriorar es mayor al costo neto NIIF"},
        CasoLimiteDeterioro{"O", 920, true, ""},
        CasoLimiteDeterioro{"O", 920.01, true,
                            "Advertencia al actualizar el Material : A1\n\nEl deterioro es mayor al costo neto"},
        CasoLimiteDeterioro{
            "O", 920.01, false,
            "Advertencia al actualizar el Material : A1\nEl valor a deteriorar es mayor al costo neto"}));

TEST_F(AsentarDeterioroTest, ServerTheVoucherRefusesAValueNotAboveZeroAndAMissingAccount) {
    const struct {
        double valor;
        const char* cambio;
        const char* mensaje;
    } casos[] = {
        {0, "", "El Activo A1 No debe tener Valor Negativo 0"},
        {-5, "", "El Activo A1 No debe tener Valor Negativo -5"},
        {10, "UPDATE GCMAT SET CTA_DETEDB = NULL", "Debe parametrizar la Cuenta de Deterioro Debito del grupo G1"},
        {10, "UPDATE GCMAT SET CTA_DETECR = NULL", "Debe parametrizar la Cuenta de Deterioro Credito del grupo G1"},
        {10, "UPDATE PLANCUENTAS SET CODIGO = '1695.99' WHERE CODIGO = '1695.01'",
         "No Existe la Cuenta de Deterioro Credito en la Base de Datos Contable 1695.99\n\n"},
    };
    activo(1);
    deterioro(1, 0);
    const QStringList antes = estado(Deterioro);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        sql(QStringLiteral("UPDATE DETRANSA SET VALDETE = ? WHERE TRANSAID = ?"), {c.valor, Deterioro});
        if (*c.cambio)
            sql(QString::fromLatin1(c.cambio));
        m_ui.clearCalls();
        EXPECT_TRUE(asentar());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(estado(Deterioro), antes);
        // Accounts 23 and 24 and the code 1695.01 are put back after each case, so the next one
        // fails for its own reason alone.
        sql(QStringLiteral("UPDATE GCMAT SET CTA_DETEDB = 23, CTA_DETECR = 24"));
        sql(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = '1695.01' WHERE PUCID = 24"));
    }
}

TEST_F(AsentarDeterioroTest, ServerAVoucherDescribedByTheDetailIsFoundAndRemovedOnReversal) {
    // With this setting the voucher's text is the document's detail, Avaluo anual, instead of the
    // fixed wording seen in the first test. The reversal has to find the voucher without relying
    // on that wording.
    variable("GMOSTRARDETACOMPRO", "S");
    variable("GINCTERMOVCONTA", "S");
    activo(1);
    deterioro(1, 10);
    ASSERT_FALSE(asentar());
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(),
              QStringLiteral("Avaluo anual"));
    // The responsible's third party in the accounting database.
    EXPECT_EQ(lineas().first(), QStringLiteral("1695.01 C 10 0 5"));
    ASSERT_FALSE(asentar(false));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(fechaAsentado(Deterioro).isNull());
}

} // namespace
