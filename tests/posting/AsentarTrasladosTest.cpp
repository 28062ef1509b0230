/*
 * Posts and reverses asset documents (transfers, changes of location or responsible, appraisals,
 * component transfers) against the test company's database and compares the balance rows before
 * and after. A test creates assets and a document with its lines, calls a posting method of `m_ac`
 * with true to post or false to reverse, then reads the rows through `columna` and matches them
 * with `Esperada`. The returned bool has no common meaning: the transfers and the change of
 * location give true when not completed, the change of responsible and the appraisal give true
 * when completed. Messages accumulate in `m_ui` until `clearCalls`.
 */
#include "tests/posting/AsientoPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

using interaction::MessageKind;

namespace {

// Text forms of S1 and S2, since `columna` and `Esperada` work with strings. The numbers are
// repeated because the fixture's constants are protected and out of reach at namespace scope, so
// both places must change together.
const QString kServicioS1 = QString::number(32), kServicioS2 = QString::number(33);

// The complete list a test expects in `m_ui.messages()`. Comparing whole vectors also proves that
// no second message was shown.
std::vector<interaction::MessageRequest> CajaError(const QString& texto) {
    interaction::MessageRequest m;
    m.kind = MessageKind::Error;
    m.text = texto;
    return {m};
}

} // namespace

class AsentarTraslados : public AsientoPrueba {
protected:
    // A transfer between services from S1 to S2, from LUIS to ANA, of the assets given, each line
    // with its destination location.
    int traslado(const char* tipo, std::initializer_list<std::pair<int, QVariant>> lineas) {
        // Only the kind is given; services and people come from the defaults of `Documento`, which
        // are the ones named above.
        const int id = documento({.tipo = tipo});
        // A null `ubicacion` reaches the line as a null UBICACIONID, which a posting must tell
        // apart from a real location.
        for (const auto& [activo, ubicacion] : lineas)
            linea(id, {.activo = activo, .ubicacionId = ubicacion});
        return id;
    }
    // Names the document created last, whichever kind it was. A test that creates a second
    // document keeps that one's own id instead of relying on this.
    QString id() const { return QString::number(m_documentos); }
};

// The working month decides the first row changed: "00" starts at January because the opening row
// is not moved, "13" starts at December, and an ordinary month starts at itself. Rows run on into
// January 2025, so the change crosses the year.
TEST_F(AsentarTraslados, ATransferMovesTheRowsFromThePostingMonthOnAndItsReversalGivesThemBack) {
    const struct {
        const char* mesTrabajo;
        const char* desde;
    } casos[] = {{"00", "01"}, {"13", "12"}, {"03", "03"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesTrabajo);
        // Each case needs fresh rows, because `activo(1)` inserts the same MATID again and the
        // previous case has already rewritten the balances.
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        sql(QStringLiteral("DELETE FROM SALAJUSTESNIIF"));
        sql(QStringLiteral("DELETE FROM TRANSA"));
        sql(QStringLiteral("DELETE FROM MATERIAL"));
        m_global.MesTrabajo = QString::fromLatin1(c.mesTrabajo);
        activo(1);
        const int transaid = traslado("TR", {{1, U2}});
        EXPECT_FALSE(m_ac.AsentarTraslado(id(), true, true)) << m_ui.transcript().join(u'\n').toStdString();
        // For "00" this expects 2023/12 and 2024/00 still at 32, and 2024/01 to 2025/01 at 33.
        EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, c.desde, kServicioS1, kServicioS2));
        EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, c.desde, QString::number(LUIS), QString::number(ANA)));
        EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, c.desde, QString::number(U1), QString::number(U2)));
        EXPECT_FALSE(pendiente(transaid));

        EXPECT_FALSE(m_ac.AsentarTraslado(id(), false, true));
        // Old and new value are the same here, so each row must hold the original one, including
        // those after the posting month.
        EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, c.desde, kServicioS1, kServicioS1));
        EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, c.desde, QString::number(LUIS), QString::number(LUIS)));
        EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, c.desde, QString::number(U1), QString::number(U1)))
            << "the location the posting recorded";
        // A reversal empties FECHASENTAD again, which is what `pendiente` reads, so the document
        // could be posted once more.
        EXPECT_TRUE(pendiente(transaid));
    }
    EXPECT_TRUE(m_ui.messages().empty());
}

// The posting is all or nothing. Asset 1 can be updated and asset 2 cannot, so any change left on
// asset 1 would mean the work was not rolled back.
TEST_F(AsentarTraslados, AFailureOnTheSecondAssetLeavesTheFirstAsItWasAndTheDocumentPending) {
    activo(1);
    activo(2);
    const int transaid = traslado("TR", {{1, U2}, {2, U2}});
    // Installs a database trigger that rejects updates of asset 2 in SALAJUSTES. The exception
    // text it raises is the tail of the message expected below.
    fallaActualizacion(2);
    const QStringList antes = columna(1, "SERVICIOID");
    EXPECT_TRUE(m_ac.AsentarTraslado(id(), true, true)) << "not completed";
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Error);
    EXPECT_TRUE(m_ui.messages().front().text.startsWith(QStringLiteral("Advertencia al Asentar el Traslado \n\n")));
    EXPECT_EQ(m_ui.messages().front().text,
              QStringLiteral("Advertencia al Asentar el Traslado \n\nactualizacion rechazada"));
    EXPECT_EQ(columna(1, "SERVICIOID"), antes);
    EXPECT_TRUE(pendiente(transaid));
    // UBICACIONORGID on the line is where a posting keeps the former location for the reversal, so
    // it has to be undone together with the balance rows.
    EXPECT_TRUE(deLinea(transaid, "UBICACIONORGID").isNull()) << "nothing recorded";
}

// A missing location means two things: in a TR document the asset keeps the one it has, in a TB
// document the asset ends with none.
TEST_F(AsentarTraslados, ALineWithoutLocationLeavesItButATransferBetweenWarehousesClearsIt) {
    activo(1);
    const QStringList ubicacion = columna(1, "UBICACIONID");
    traslado("TR", {{1, QVariant()}});
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), true, true));
    EXPECT_EQ(columna(1, "UBICACIONID"), ubicacion);
    EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, "03", kServicioS1, kServicioS2));
    // The asset must be back in S1 before the next document, whose origin is S1.
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), false, true));
    EXPECT_EQ(columna(1, "UBICACIONID"), ubicacion);

    const int bodegas = documento({.tipo = "TB", .origen = S1, .destino = B2});
    linea(bodegas, {.activo = 1});
    EXPECT_FALSE(m_ac.AsentarTrasladoBodegas(QString::number(bodegas), true, true));
    // `columna` prints a null as "-", so this expects the location to be null from March on and 51
    // before.
    EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, "03", QString::number(U1), QStringLiteral("-")));
    EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, "03", kServicioS1, QString::number(B2)));
    EXPECT_FALSE(m_ac.AsentarTrasladoBodegas(QString::number(bodegas), false, true));
    // The line gave no location, so the value can only return from what the posting stored.
    EXPECT_EQ(columna(1, "UBICACIONID"), ubicacion) << "the recorded location back";
    EXPECT_TRUE(m_ui.messages().empty());
}

// The receiver is checked in both directions: PEDRO is inactive, so neither the posting nor the
// reversal may touch the rows.
TEST_F(AsentarTraslados, ATransferBetweenWarehousesNeedsAnActiveReceiver) {
    activo(1);
    const int bodegas = documento({.tipo = "TB", .destino = B2, .recibe = PEDRO});
    linea(bodegas, {.activo = 1});
    const QStringList antes = columna(1, "SERVICIOID");
    for (bool asentar : {true, false}) {
        // A reversal is of a posted document.
        if (!asentar)
            sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-20' WHERE TRANSAID = ?"), {bodegas});
        // Drops the first round's message, so that the comparison below sees only the message of
        // this round.
        m_ui.clearCalls();
        EXPECT_TRUE(m_ac.AsentarTrasladoBodegas(QString::number(bodegas), asentar, true));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{"El Tercero PEDRO se Encuentra Inactivo"});
    }
    EXPECT_EQ(columna(1, "SERVICIOID"), antes);
}

// SALAJUSTES and SALAJUSTESNIIF are treated differently by kind of document. A TR changes
// SALAJUSTES alone; a UB changes the location in both.
TEST_F(AsentarTraslados, TheNiifRowsKeepTheirPlaceOnATransferButFollowAChangeOfLocation) {
    activo(1);
    const QStringList niif = columna(1, "SERVICIOID", "SALAJUSTESNIIF");
    const QStringList ubicacionNiif = columna(1, "UBICACIONID", "SALAJUSTESNIIF");
    traslado("TR", {{1, U2}});
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), true, true));
    EXPECT_EQ(columna(1, "SERVICIOID", "SALAJUSTESNIIF"), niif);
    EXPECT_EQ(columna(1, "UBICACIONID", "SALAJUSTESNIIF"), ubicacionNiif);

    // After the transfer SALAJUSTES is at U2 from March on while SALAJUSTESNIIF is still at U1.
    // The document's origin is U2, which matches the first table only.
    const int cambio = documento({.tipo = "UB", .ubicacionId = U2, .ubicaDestino = U3});
    linea(cambio, {.activo = 1});
    EXPECT_FALSE(m_ac.AsentarCambioUbicacion(QString::number(cambio), true, true));
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(columna(1, "UBICACIONID", tabla), Esperada(2024, "03", QString::number(U1), QString::number(U3)));
        EXPECT_FALSE(pendiente(cambio));
    }
    // This reversal takes the location from the document header, not from what each row held. The
    // NIIF rows therefore end at U2 from March on, although they were at U1 before the posting.
    EXPECT_FALSE(m_ac.AsentarCambioUbicacion(QString::number(cambio), false, true));
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        EXPECT_EQ(columna(1, "UBICACIONID", tabla), Esperada(2024, "03", QString::number(U1), QString::number(U2)))
            << tabla << ": the document's origin";
    EXPECT_TRUE(pendiente(cambio));
}

// The former location is kept per line: asset 1 came from U1 and asset 2 from U3, and one shared
// value for the document could not restore both.
TEST_F(AsentarTraslados, ABatchPostedTransferReversesToTheLocationsTheAssetsHad) {
    activo(1);
    activo(2);
    // There is no month in the condition, so asset 2 is at U3 in all its rows, including those
    // before March.
    sql(QStringLiteral("UPDATE SALAJUSTES SET UBICACIONID = ? WHERE MATID = ?"), {U3, matid(2)});
    traslado("TR", {{1, U2}, {2, U2}});
    // The former locations must be recorded with the third argument false too, or the reversal
    // below would have nothing to give back.
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), true, false)) << "as the batch posting calls it";
    EXPECT_EQ(columna(2, "UBICACIONID"), Esperada(2024, "03", QString::number(U3), QString::number(U2)));
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), false, true));
    EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, "03", QString::number(U1), QString::number(U1)));
    EXPECT_EQ(columna(2, "UBICACIONID"), Esperada(2024, "03", QString::number(U3), QString::number(U3)));
}

// Repeating the same asset and destination must neither fail the posting nor give a result
// different from a single line.
TEST_F(AsentarTraslados, TwoLinesOfOneAssetAndLocationPairAreOneUpdate) {
    activo(1);
    traslado("TR", {{1, U2}, {1, U2}});
    EXPECT_FALSE(m_ac.AsentarTraslado(id(), true, true));
    EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, "03", QString::number(U1), QString::number(U2)));
}

// The check covers the lines before anything is written: asset 1 is held by LUIS as the document
// says, but asset 2 is held by ANA, and that stops asset 1 as well.
TEST_F(AsentarTraslados, AChangeOfResponsibleOfAssetsHeldBySomeoneElseIsRefusedBeforeAnyChange) {
    activo(1);
    activo(2);
    sql(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = ? WHERE MATID = ?"), {ANA, matid(2)});
    const int cr = documento({.tipo = "CR", .entrega = LUIS, .recibe = ANA, .ubicacionId = U2});
    linea(cr, {.activo = 1});
    linea(cr, {.activo = 2});
    const QStringList antes = columna(1, "RESPONSABLE");
    // False means refused here, the opposite of the transfers above.
    EXPECT_FALSE(m_ac.AsentarCambioResponsable(QString::number(cr), true, true)) << "not completed";
    EXPECT_EQ(m_ui.messages(),
              CajaError(QStringLiteral("Tercero responsable actual es diferente al responsable del activo A2")));
    EXPECT_EQ(columna(1, "RESPONSABLE"), antes);
    EXPECT_TRUE(pendiente(cr));
    EXPECT_TRUE(deLinea(cr, "UBICACIONORGID").isNull());
}

// The location comes from the header, not the lines. With none the rows stay at U1; with U3 they
// move from March on, and the reversal takes them back to U1.
TEST_F(AsentarTraslados, AChangeOfResponsibleMovesTheLocationOnlyWhenItsHeaderGivesOne) {
    activo(1);
    const QStringList ubicacion = columna(1, "UBICACIONID");
    const struct {
        QVariant ubicacion;
        QStringList tras;
    } casos[] = {{QVariant(), ubicacion}, {U3, Esperada(2024, "03", QString::number(U1), QString::number(U3))}};
    // Both cases use the same asset, so the second one depends on the first reversal having
    // restored responsible and location completely.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ubicacion.toString().toStdString());
        const int cr = documento({.tipo = "CR", .entrega = LUIS, .recibe = ANA, .ubicacionId = c.ubicacion});
        linea(cr, {.activo = 1});
        EXPECT_TRUE(m_ac.AsentarCambioResponsable(QString::number(cr), true, true)) << "completed";
        EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, "03", QString::number(LUIS), QString::number(ANA)));
        EXPECT_EQ(columna(1, "UBICACIONID"), c.tras);
        EXPECT_FALSE(pendiente(cr));
        EXPECT_TRUE(m_ac.AsentarCambioResponsable(QString::number(cr), false, true));
        EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, "03", QString::number(LUIS), QString::number(LUIS)));
        EXPECT_EQ(columna(1, "UBICACIONID"), ubicacion);
        EXPECT_TRUE(pendiente(cr));
    }
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
}

// The inactive receiver gives the same message as in a warehouse transfer, but the refusal is
// reported as false.
TEST_F(AsentarTraslados, AChangeOfResponsibleToAnInactivePersonIsRefused) {
    activo(1);
    const int cr = documento({.tipo = "CR", .entrega = LUIS, .recibe = PEDRO});
    linea(cr, {.activo = 1});
    EXPECT_FALSE(m_ac.AsentarCambioResponsable(QString::number(cr), true, true));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"El Tercero PEDRO se Encuentra Inactivo"});
    EXPECT_TRUE(pendiente(cr));
}

// The line keeps one former value, that of the posting month. March held 800 and the later months
// 500, so after the reversal April 2024 to January 2025 hold 800, not their earlier 500.
TEST_F(AsentarTraslados, AnAppraisalReversedGivesBackTheFormerValueInEveryRowItSet) {
    activo(1);
    sql(QStringLiteral("UPDATE SALAJUSTES SET AVALUO = 800 WHERE MATID = ? AND ANO = 2024 AND MES = '03'"), {matid(1)});
    const int av = documento({.tipo = "AV"});
    // The appraised value travels in the line's COSTOU.
    linea(av, {.activo = 1, .costo = 2500});
    EXPECT_TRUE(m_ac.AsentarAvaluo(QString::number(av), true, true));
    EXPECT_EQ(columna(1, "AVALUO"), Esperada(2024, "03", QStringLiteral("500"), QStringLiteral("2500")));
    // Compared as a number, so the decimals with which the database returns it do not matter.
    EXPECT_EQ(deLinea(av, "AVALUOANT").toDouble(), 800.0);
    EXPECT_TRUE(m_ac.AsentarAvaluo(QString::number(av), false, true));
    EXPECT_EQ(columna(1, "AVALUO"), Esperada(2024, "03", QStringLiteral("500"), QStringLiteral("800")));
    EXPECT_TRUE(pendiente(av));
}

// Prepares a valid component transfer that the accepted case uses as it is and the rejected cases
// break in one point each.
class AsentarComponentes : public AsentarTraslados {
protected:
    // Asset 1 a component of principal 2 (in S1 with LUIS at U1), to join principal 3 (in S2
    // with ANA at U3).
    void SetUp() override {
        // The base set-up comes first, because assets and documents refer to the services, people
        // and locations it inserts.
        AsentarTraslados::SetUp();
        activo(1);
        activo(2);
        activo(3);
        // Both the present and the future principal carry the mark; without it on asset 3 the
        // posting is refused.
        sql(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID IN (?, ?)"), {matid(2), matid(3)});
        // The component goes in MATID and its principal in MATIDCOMP.
        sql(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (?, ?)"), {matid(1), matid(2)});
        // Asset 3 must differ from asset 1 in service, responsible and location, or the test could
        // not see that the component took over each of them.
        sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?, RESPONSABLE = ?, UBICACIONID = ? WHERE MATID = ?"),
            {S2, ANA, U3, matid(3)});
        m_tc = documento({.tipo = "TC"});
        // `activo` is an asset number that `linea` converts, while `principal` is stored as given
        // and so needs the MATID itself.
        linea(m_tc, {.activo = 1, .principal = matid(3)});
    }
    QString tc() const { return QString::number(m_tc); }
    int m_tc = 0;
};

// The line names only the component and the principal, with no location: U3 has to be read from
// the principal's balance rows. The reversal returns the component to S1, LUIS and U1.
TEST_F(AsentarComponentes, AComponentTakesItsNewPrincipalsPlaceAndGetsItsOwnBack) {
    EXPECT_FALSE(m_ac.AsentarTrasladoComponentes(tc(), true, true)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, "03", kServicioS1, kServicioS2));
    EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, "03", QString::number(LUIS), QString::number(ANA)));
    EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, "03", QString::number(U1), QString::number(U3)));
    EXPECT_FALSE(pendiente(m_tc));
    EXPECT_FALSE(m_ac.AsentarTrasladoComponentes(tc(), false, true));
    EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, "03", kServicioS1, kServicioS1));
    EXPECT_EQ(columna(1, "RESPONSABLE"), Esperada(2024, "03", QString::number(LUIS), QString::number(LUIS)));
    EXPECT_EQ(columna(1, "UBICACIONID"), Esperada(2024, "03", QString::number(U1), QString::number(U1)));
    EXPECT_TRUE(pendiente(m_tc));
}

// What makes the posting refuse the document, and its message after the common prefix.
struct TRechazoComponente {
    // One SQL statement run after the set-up. It is plain text, so asset 3 appears as its MATID,
    // 103.
    const char* preparar;
    const char* mensaje;
};

class ComponenteRechazado : public AsentarComponentes, public ::testing::WithParamInterface<TRechazoComponente> {};

// Runs once per case. The preparation breaks a document that would otherwise be posted, so the
// refusal can be put down to that one change.
TEST_P(ComponenteRechazado, ChangesNothing) {
    sql(QString::fromLatin1(GetParam().preparar));
    // Read after the preparation, so the comparison isolates what the posting itself does.
    const QStringList servicio = columna(1, "SERVICIOID"), responsable = columna(1, "RESPONSABLE");
    EXPECT_TRUE(m_ac.AsentarTrasladoComponentes(tc(), true, true)) << "not completed";
    EXPECT_EQ(m_ui.messages(), CajaError(QStringLiteral("Advertencia al Asentar el Traslado \n\n") +
                                         QString::fromLatin1(GetParam().mensaje)));
    EXPECT_EQ(columna(1, "SERVICIOID"), servicio);
    EXPECT_EQ(columna(1, "RESPONSABLE"), responsable);
    EXPECT_TRUE(deLinea(m_tc, "ORIGEN").isNull()) << "nothing recorded on the line";
    EXPECT_TRUE(pendiente(m_tc));
}

// The cases are a principal in another accounting group (72 against the component's 71), a
// principal without its row for March 2024 though its other months exist, a missing component
// link, and a principal without the mark. Texts are compared exactly, spacing included.
INSTANTIATE_TEST_SUITE_P(
    Casos, ComponenteRechazado,
    ::testing::Values(TRechazoComponente{"UPDATE SALAJUSTES SET GCMATID = 72 WHERE MATID = 103",
                                         "el Articulo ComponenteA1No pertenece al mismo grupo del Articulo Principal "},
                      TRechazoComponente{"DELETE FROM SALAJUSTES WHERE MATID = 103 AND MES = '03' AND ANO = 2024",
                                         "el Articulo Principal A3 no tiene saldo en el periodo "},
                      TRechazoComponente{"DELETE FROM MATERIALSELF", "el Articulo Componente A1No es un Componente "},
                      TRechazoComponente{"UPDATE MATERIAL SET PRINCIPAL = 'N' WHERE MATID = 103",
                                         "el Articulo Principal A3No es un Articulo Principal "}));

// The failure sits in the second asset and the second table, so undoing it has to reach the other
// asset too. The attempt runs twice, with the third argument true and then false, to cover both
// ways of reporting.
TEST_F(AsentarTraslados, AChangeOfLocationWithOneFailingAssetMovesNone) {
    activo(1);
    activo(2);
    const int ub = documento({.tipo = "UB", .ubicacionId = U1, .ubicaDestino = U3});
    linea(ub, {.activo = 1});
    linea(ub, {.activo = 2});
    fallaActualizacion(2, "SALAJUSTESNIIF");
    const QStringList antes = columna(1, "UBICACIONID");

    EXPECT_TRUE(m_ac.AsentarCambioUbicacion(QString::number(ub), true, true)) << "not completed";
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Error);
    EXPECT_TRUE(
        m_ui.messages().front().text.startsWith(QStringLiteral("Advertencia al actualizar el Material : A2\n\n")))
        << m_ui.messages().front().text.toStdString();
    // The total is the two lines plus three further steps: 2 + 3 = 5.
    EXPECT_EQ(m_ui.progress().constFirst(), QStringLiteral("progress \"\" \"\" 0/5")) << "the lines and 3";
    // The error has to be the last call, since a message shown earlier would appear while the
    // progress was still open.
    EXPECT_EQ(m_ui.transcript().constLast().left(5), QStringLiteral("error")) << "after the progress closed";
    EXPECT_EQ(columna(1, "UBICACIONID"), antes);
    EXPECT_TRUE(pendiente(ub));

    m_ui.clearCalls();
    // With the third argument false the warning goes to this file instead of the screen, so it
    // must be open before the posting and closed before it is read.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    EXPECT_TRUE(m_ac.AsentarCambioUbicacion(QString::number(ub), true, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_TRUE(m_ui.progress().isEmpty());
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The file gets the heading with the asset's code and a CR LF ending; the trigger's own text
    // is not in it.
    EXPECT_EQ(archivo.readAll(), QByteArray("Advertencia al actualizar el Material : A2\n\n\r\n"));
    EXPECT_EQ(columna(1, "UBICACIONID"), antes);
    EXPECT_TRUE(pendiente(ub));
}

// The document says S2 to S1 while the asset is in S1, so the origin does not match its balance
// rows. Only the start of the message is checked.
TEST_F(AsentarTraslados, ATransferItsChainRefusesChangesNothing) {
    activo(1);
    // The asset is not in the document's origin service.
    const int tr = documento({.tipo = "TR", .origen = S2, .destino = S1});
    linea(tr, {.activo = 1, .ubicacionId = U2});
    const QStringList antes = columna(1, "SERVICIOID");
    EXPECT_TRUE(m_ac.AsentarTraslado(QString::number(tr), true, true)) << "not completed";
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messages().front().text.startsWith(QStringLiteral("Advertencia al Asentar")));
    EXPECT_EQ(columna(1, "SERVICIOID"), antes);
    EXPECT_TRUE(deLinea(tr, "UBICACIONORGID").isNull());
    EXPECT_TRUE(pendiente(tr));
}
