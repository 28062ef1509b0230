/*
 * Runs the card's entries against a real company database and checks which dialog each one asks
 * for, with which arguments, or which message refuses it. An entry goes through
 * TEntradasMaterial::Ejecutar with a TActivoActual built over the fixture's datasets, and the
 * interaction double m_ui records the outcome. The tests change periods, rights, balance rows and
 * exits directly in the database between runs, then read the recorded calls and the two counters.
 * The counters run on through a whole test, whereas abierto clears the recorded calls before each
 * entry.
 */
#include "app/U_DatosAc.h"
#include "register/U_EntradasBien.h"
#include "register/U_EntradasMaterial.h"
#include "tests/register/DialogosBienPrueba.h"

namespace {

// The entries as the card runs them, its refresh (which loads the balance row again) and its focus
// counted, the dialogs they open answered by the interaction double.
class EntradasBienTest : public DialogosBienPrueba {
protected:
    void SetUp() override {
        DialogosBienPrueba::SetUp();
        // The entries are given the two datasets the base SetUp has opened on A100, so the base
        // must run first.
        RegistrarEntradasBien(m_entradas, {m_material, m_salajustes});
    }
    void ejecutar(TEntradaMaterial entrada) {
        m_entradas.Ejecutar(entrada, TActivoActual(
                                         m_global, m_datosAc, m_material,
                                         [this] {
                                             ++m_refrescos;
                                             // Reopening the balance dataset is what lets an entry
                                             // see a LEASING value that tenencia has just written
                                             // to the table.
                                             abrirMes();
                                         },
                                         [this] { ++m_focos; }));
    }
    // The dialog the entry opened, with its arguments; nothing when it opened none.
    std::optional<interaction::Call> abierto(TEntradaMaterial entrada, const char* dialogo) {
        m_ui.clearCalls();
        // The answer is queued before the entry runs because the dialog is opened, and answered,
        // inside Ejecutar.
        m_ui.answerModal(QString::fromLatin1(dialogo), {});
        ejecutar(entrada);
        // Messages are recorded among the calls too, so a refusal leaves a log without a Modal
        // call and the result is empty.
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal)
                return c;
        return std::nullopt;
    }
    // The loan entry's dialog arguments; nothing when it opened none. An answer a refusal left
    // queued serves the next opening.
    std::optional<QVariantMap> comodato() {
        const std::optional<interaction::Call> c = abierto(TEntradaMaterial::InfComodato, "TInformacionComodato");
        return c ? std::optional(c->arguments) : std::nullopt;
    }
    // Sets LEASING on the asset's local rows of every month, the working month's included; a null
    // pointer stores NULL.
    void tenencia(const char* leasing) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = ? WHERE MATID = ?"),
                                 {leasing ? QVariant(QString::fromLatin1(leasing)) : QVariant(), m_matId});
    }
    // A loan-for-use exit of the asset ("SA"), posted or not.
    void salida(const char* tiposal, const char* fecha, bool asentada, const char* numdoc) {
        db::Attachment& b = m_datos.BDActual;
        // The document number serves as NUMERO and NUMDOC, and the exit date as FECHAINI and, when
        // posted, FECHASENTAD. FECHAFIN is the same for every exit.
        b.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, TIPOSAL, FECHASENTAD, NUMDOC, FECHAINI, "
                                 "FECHAFIN) VALUES (?, 'SA', ?, ?, ?, ?, ?, '2026-01-31')"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(numdoc), QString::fromLatin1(tiposal),
                   asentada ? QVariant(QString::fromLatin1(fecha)) : QVariant(), QString::fromLatin1(numdoc),
                   QString::fromLatin1(fecha)});
        // MAX(TRANSAID) picks the header inserted just above, which holds as long as ids grow with
        // each insertion.
        b.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT MAX(TRANSAID), ? FROM TRANSA"),
                  {m_matId});
    }

    TDatosAc m_datosAc{m_datos};
    TEntradasMaterial m_entradas;
    int m_refrescos = 0;
    int m_focos = 0;
};

// Each refusal opens nothing and gives the focus back to the card.
TEST_F(EntradasBienTest, TheChangesAreRefusedInALockedPeriodAndWithoutTheirRight) {
    const std::pair<TEntradaMaterial, const char*> cambios[] = {
        {TEntradaMaterial::ModificarUbicacion, "TModificarUbicacion"},
        {TEntradaMaterial::ModificarEstado, "TModificarEstado"}};
    // With the period open and the rights held both dialogs open, which shows that the refusals
    // below come from the condition changed and not from the setup.
    for (const auto& [entrada, dialogo] : cambios) {
        SCOPED_TRACE(dialogo);
        const std::optional<interaction::Call> c = abierto(entrada, dialogo);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->arguments.value(QStringLiteral("titulo")), QStringLiteral("Material:A100"));
    }
    // Closes up to March 2024, which is the working month itself.
    cerrarPeriodo();
    for (TEntradaMaterial entrada : {TEntradaMaterial::ModificarUbicacion, TEntradaMaterial::InfComodato}) {
        m_ui.clearCalls();
        ejecutar(entrada);
        EXPECT_EQ(m_ui.transcript().size(), 1) << "only the message";
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")});
    }
    EXPECT_EQ(m_refrescos, 0) << "the loan entry refreshes only after its check";
    // Moves the closing back to February 2024, so March is open again and the next refusals can
    // only come from the missing rights.
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("02"));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO IN ('X02', 'X03')"));
    m_ui.clearCalls();
    // Both entries run after a single clearCalls, so the two messages are compared together and in
    // this order.
    ejecutar(TEntradaMaterial::ModificarUbicacion);
    ejecutar(TEntradaMaterial::ModificarEstado);
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Operación de Modificar Ubicacion en Material con Barra Espaciadora No "
                                          "Válida para el Usuario"),
                           QStringLiteral("Operación de Modificar Estado en Material con Barra Espaciadora No Válida "
                                          "para el Usuario")}));
    // Two dialogs opened, two refusals for the closed period and two for the rights: the focus
    // came back after each of the six runs.
    EXPECT_EQ(m_focos, 6);
}

TEST_F(EntradasBienTest, TheDialogsOpenOnTheCurrentAssetOnly) {
    const std::optional<interaction::Call> c = abierto(TEntradaMaterial::CopiarArticulo, "TCopiarBien");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->arguments.value(QStringLiteral("codigo")), QStringLiteral("A100"));
    m_material.close();
    // No id is negative, so the dataset is open but empty, unlike one that is merely closed.
    m_material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE MATID < 0"));
    m_material.open();
    EXPECT_FALSE(abierto(TEntradaMaterial::CopiarArticulo, "TCopiarBien")) << "no asset, no dialog";
    EXPECT_FALSE(abierto(TEntradaMaterial::ModificarEstado, "TModificarEstado"));
}

TEST_F(EntradasBienTest, TheLoanEntryRefusesAnAssetNotDeliveredInLoanForUse) {
    // The cast gives the list one element type; a bare nullptr beside the string literals would
    // not compile. "RC" and "EL" each share a letter with the accepted "EC", so a check on a
    // single letter would fail here.
    for (const char* leasing : {static_cast<const char*>(nullptr), "L", "RC", "EL"}) {
        SCOPED_TRACE(leasing ? leasing : "null");
        tenencia(leasing);
        EXPECT_FALSE(comodato());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El activo NO fue entregado en COMODATO!!!")});
    }
    // One refresh for each of the four values: the refusal comes after the card has loaded the row
    // again.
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
    // Each exit rules out a wrong choice. PENDIENTE and VENTA have later dates but are unposted or
    // of another type; ULTIMA shares the winning date with a lower id; VIEJA is inserted last, so
    // it has the highest id but the oldest date.
    salida("CO", "2024-02-10", true, "PRIMERA");
    salida("CO", "2024-03-05", true, "ULTIMA");
    salida("CO", "2024-03-05", true, "ULTIMA2");
    salida("CO", "2024-03-20", false, "PENDIENTE");
    salida("VE", "2024-03-25", true, "VENTA");
    salida("CO", "2024-01-10", true, "VIEJA");
    a = comodato();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(QStringLiteral("documento")).toString(), QStringLiteral("ULTIMA2")) << "by date, then by id";
    // The start date is the exit's own, 2024-03-05, shown day first.
    EXPECT_EQ(a->value(QStringLiteral("fechaini")).toString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(a->value(QStringLiteral("fechafin")).toString(), QStringLiteral("31/01/2026"));
    // Anything stored is shown as stored.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FECHAFINSM = '2027-06-30' WHERE MATID = ?"),
                             {m_matId});
    // The end date alone is stored now, and that is enough to drop the whole proposal: the
    // document and the start date stay empty instead of being filled from ULTIMA2.
    a = comodato();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(QStringLiteral("documento")).toString(), QString());
    EXPECT_EQ(a->value(QStringLiteral("fechaini")).toString(), QString());
    EXPECT_EQ(a->value(QStringLiteral("fechafin")).toString(), QStringLiteral("30/06/2027"));
}

} // namespace
