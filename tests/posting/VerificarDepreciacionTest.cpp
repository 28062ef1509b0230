/*
 * Checks the question asked before a month is locked: VerificarDepreciacionCalculada answers true
 * when the month must stay open and false when nothing is pending. Each test creates assets with
 * activo, gives them balance rows with fila, whose defaults leave the depreciation at zero, and
 * then reads the answer, the warnings file and the calls recorded by m_ui. A true answer comes
 * either with the pending asset codes in the file or with a message telling why the check could
 * not run.
 */
#include "tests/posting/DepreciacionMesPrueba.h"

namespace {

using interaction::Call;
using interaction::MessageKind;

class VerificarDepreciacionTest : public DepreciacionMesPrueba {};

TEST_F(VerificarDepreciacionTest, ListsTheAssetsLeftAtZeroAndShowsTheFileWritingNothing) {
    // A1 left at zero; A2 depreciated; A3 reactivated in the month after a write-off in January;
    // A4 fully depreciated in the month; A5 at zero but in comodato; A6 without purchase value.
    for (int n = 1; n <= 6; ++n)
        activo({.n = n, .marca = n == 4 ? QVariant(QDate(2024, 3, 1)) : QVariant()});
    fila("SALAJUSTES", {.n = 1});
    fila("SALAJUSTES", {.n = 2, .depreciacion = 100.0});
    fila("SALAJUSTES", {.n = 3});
    fila("SALAJUSTES", {.n = 4});
    fila("SALAJUSTES", {.n = 5, .leasing = "EC"});
    fila("SALAJUSTES", {.n = 6, .valor = 0});
    reactivacion(3, QDate(2024, 3, 10), QDate(2024, 1, 15));
    // Taken once all the rows are in place, so the comparison after the call covers only what the
    // check itself might write.
    const QString antes = estado();

    EXPECT_TRUE(m_ac.VerificarDepreciacionCalculada());
    // One line for six assets: A2 to A6 each miss the list for a different reason, so an extra
    // code here points at the condition that stopped holding.
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("Material codigo: A1 no se le ha calculado depreciacion")});
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Se han producido Advertencias"));
    EXPECT_EQ(m_ui.calls().back().kind, Call::Kind::Program);
    EXPECT_TRUE(m_ui.calls().back().programArguments.contains(m_global.ArchivoAdvertencias()));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(VerificarDepreciacionTest, NothingLeftAtZeroLetsTheMonthBeLockedWithoutAWord) {
    activo({.n = 1});
    fila("SALAJUSTES", {.n = 1, .depreciacion = 100.0});
    // At zero, but reactivated in the month by a line without the earlier write-off date.
    activo({.n = 2});
    fila("SALAJUSTES", {.n = 2});
    reactivacion(2, QDate(2024, 3, 10), {});
    EXPECT_FALSE(m_ac.VerificarDepreciacionCalculada());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_TRUE(advertencias().isEmpty());
}

TEST_F(VerificarDepreciacionTest, TheConditionsOfTheCompanyTypeAndOfDepreciatingOnlyInService) {
    // A1 outside any warehouse and not in service; A2 in a warehouse-type service; A3 bought
    // after the month.
    activo({.n = 1});
    activo({.n = 2});
    activo({.n = 3});
    fila("SALAJUSTES", {.n = 1, .enServicio = "N"});
    fila("SALAJUSTES", {.n = 2, .servicio = B02});
    fila("SALAJUSTES", {.n = 3});
    // 2 April is after the month under test, March 2024.
    sql(QStringLiteral("UPDATE MATERIAL SET FECCOMPRA = '2024-04-02' WHERE MATID = ?"), {matid(3)});
    // Type "P" looks at the purchase date, so A3 drops out; "S" then also drops A1, which is not
    // in service. The other types keep A3, and with "S" they drop A2 for its service B02, while A1
    // stays in spite of its "N".
    const struct {
        const char* tipo;
        const char* soloEnServicio;
        QStringList codigos;
    } casos[] = {
        {"P", "N", {"A1", "A2"}}, {"P", "S", {"A2"}},       {"E", "N", {"A1", "A2", "A3"}},
        {"E", "S", {"A1", "A3"}}, {"O", "S", {"A1", "A3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.soloEnServicio);
        // Variables and recorded calls outlive a pass, so both are set again; the file must hold
        // this pass's codes only.
        m_ui.clearCalls();
        variable("GAF_GTIPOEMPRESA", c.tipo);
        variable("GNCALCULARDEPRE", c.soloEnServicio);
        EXPECT_TRUE(m_ac.VerificarDepreciacionCalculada());
        QStringList esperadas;
        for (const QString& codigo : c.codigos)
            esperadas << QStringLiteral("Material codigo: ") + codigo +
                             QStringLiteral(" no se le ha calculado depreciacion");
        EXPECT_EQ(advertencias(), esperadas);
    }
}

TEST_F(VerificarDepreciacionTest, WithoutWarehouseOrWarningsFileTheMonthMustNotBeLocked) {
    activo({.n = 1});
    // The asset is already depreciated, so the true answers below can come only from the missing
    // warehouse and the unusable folder.
    fila("SALAJUSTES", {.n = 1, .depreciacion = 100.0});
    variable("GAF_SERBODEGA", "");
    EXPECT_TRUE(m_ac.VerificarDepreciacionCalculada());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales")});

    m_ui.clearCalls();
    variable("GAF_SERBODEGA", "BOD");
    m_global.RutaUsuario = m_folder.path() + QStringLiteral("/no/existe/");
    EXPECT_TRUE(m_ac.VerificarDepreciacionCalculada());
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_EQ(m_ui.messageTexts().back(), QStringLiteral("No se puede generar el Archivo de temporal"));
    EXPECT_EQ(m_ui.messages().back().kind, MessageKind::Warning);
}

} // namespace
