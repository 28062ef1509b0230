#include "register/U_EntradasBien.h"
#include "tests/register/DialogosBienPrueba.h"

namespace {

// The entries as the card runs them, the dialogs they open answered by the interaction double.
class EntradasBienTest : public DialogosBienPrueba {
protected:
    TBienTarjeta tarjeta() { return {m_material, m_salajustes}; }
    // The loan entry, the card's refresh counted (it loads the balance row again); the arguments
    // of the dialog it opened, or nothing. An answer a refusal left queued serves the next opening.
    std::optional<QVariantMap> comodato() {
        m_ui.clearCalls();
        m_ui.answerModal(QStringLiteral("TInformacionComodato"), {});
        UEntradasBien::InfComodato(m_global, tarjeta(), [this] {
            ++m_refrescos;
            abrirMes();
        });
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal)
                return c.arguments;
        return std::nullopt;
    }
    void tenencia(const char* leasing) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = ? WHERE MATID = ?"),
                                 {leasing ? QVariant(QString::fromLatin1(leasing)) : QVariant(), m_matId});
    }
    // A loan-for-use exit of the asset ("SA"), posted or not.
    void salida(const char* tiposal, const char* fecha, bool asentada, const char* numdoc) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, TIPOSAL, FECHASENTAD, NUMDOC, FECHAINI, "
                                 "FECHAFIN) VALUES (?, 'SA', ?, ?, ?, ?, ?, '2026-01-31')"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(numdoc), QString::fromLatin1(tiposal),
                   asentada ? QVariant(QString::fromLatin1(fecha)) : QVariant(), QString::fromLatin1(numdoc),
                   QString::fromLatin1(fecha)});
        b.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT MAX(TRANSAID), ? FROM TRANSA"),
                  {m_matId});
    }

    int m_refrescos = 0;
};

TEST_F(EntradasBienTest, TheChangesAreRefusedInALockedPeriodAndWithoutTheirRight) {
    for (const char* permiso : {"X02", "X03"})
        EXPECT_TRUE(UEntradasBien::PuedeModificar(m_global, QString::fromLatin1(permiso)));
    cerrarPeriodo();
    EXPECT_FALSE(UEntradasBien::PuedeModificar(m_global, QStringLiteral("X02")));
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("02"));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO IN ('X02', 'X03')"));
    EXPECT_FALSE(UEntradasBien::PuedeModificar(m_global, QStringLiteral("X02")));
    EXPECT_FALSE(UEntradasBien::PuedeModificar(m_global, QStringLiteral("X03")));
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024"),
                           QStringLiteral("Operación de Modificar Ubicacion en Material con Barra Espaciadora No "
                                          "Válida para el Usuario"),
                           QStringLiteral("Operación de Modificar Estado en Material con Barra Espaciadora No Válida "
                                          "para el Usuario")}));
}

TEST_F(EntradasBienTest, TheDialogsOpenOnTheCurrentAssetOnly) {
    m_ui.answerModal(QStringLiteral("TModificarEstado"), {});
    m_ui.answerModal(QStringLiteral("TCopiarBien"), {});
    UEntradasBien::Modificar(tarjeta(), QStringLiteral("TModificarEstado"));
    UEntradasBien::CopiarArticulo(tarjeta());
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("titulo")), QStringLiteral("Material:A100"));
    EXPECT_EQ(m_ui.calls()[1].arguments.value(QStringLiteral("codigo")), QStringLiteral("A100"));
    m_material.close();
    m_material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE MATID < 0"));
    m_material.open();
    m_ui.clearCalls();
    UEntradasBien::Modificar(tarjeta(), QStringLiteral("TModificarEstado"));
    UEntradasBien::CopiarArticulo(tarjeta());
    EXPECT_TRUE(m_ui.calls().empty()) << "no asset, no dialog";
}

TEST_F(EntradasBienTest, TheLoanEntryRefusesAnAssetNotDeliveredInLoanForUse) {
    for (const char* leasing : {static_cast<const char*>(nullptr), "L", "RC", "EL"}) {
        SCOPED_TRACE(leasing ? leasing : "null");
        tenencia(leasing);
        EXPECT_FALSE(comodato());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El activo NO fue entregado en COMODATO!!!")});
    }
    EXPECT_EQ(m_refrescos, 4) << "the card refreshed first";
    // The balance row the card loads in its refresh decides.
    tenencia("EC");
    ASSERT_TRUE(comodato());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(EntradasBienTest, TheLoanEntryProposesTheLatestPostedLoanExitWhenNothingIsStored) {
    tenencia("C");
    std::optional<QVariantMap> a = comodato();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(QStringLiteral("documento")).toString(), QString()) << "no exit";
    salida("CO", "2024-02-10", true, "PRIMERA");
    salida("CO", "2024-03-05", true, "ULTIMA");
    salida("CO", "2024-03-05", true, "ULTIMA2");
    salida("CO", "2024-03-20", false, "PENDIENTE");
    salida("VE", "2024-03-25", true, "VENTA");
    salida("CO", "2024-01-10", true, "VIEJA");
    a = comodato();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(QStringLiteral("documento")).toString(), QStringLiteral("ULTIMA2")) << "by date, then by id";
    EXPECT_EQ(a->value(QStringLiteral("fechaini")).toString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(a->value(QStringLiteral("fechafin")).toString(), QStringLiteral("31/01/2026"));
    // Anything stored is shown as stored.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FECHAFINSM = '2027-06-30' WHERE MATID = ?"),
                             {m_matId});
    a = comodato();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(QStringLiteral("documento")).toString(), QString());
    EXPECT_EQ(a->value(QStringLiteral("fechaini")).toString(), QString());
    EXPECT_EQ(a->value(QStringLiteral("fechafin")).toString(), QStringLiteral("30/06/2027"));
}

} // namespace
