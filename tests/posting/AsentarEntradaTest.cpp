/*
 * Posts and reverses entries of assets and follows what they set off: the move to the warehouse,
 * the automatic exits to services, the automatic exclusion of cheap assets and the accounting
 * vouchers. The fixture holds one entry, to which the tests add assets or header changes before
 * calling asentar; true from that call means not completed. Exits are made after the entry is
 * committed, so a refused exit leaves it posted, while a failure in the entry or in its
 * exclusion's voucher undoes everything. Some tests hold rows on a second connection to check the
 * waiting and what is found afterwards.
 */
#include "platform/db/LockWait.h"
#include "posting/U_AsentarPendientes.h"
#include "tests/posting/EntradaPrueba.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

using interaction::Result;

namespace {

class AsentarEntradaTest : public EntradaPrueba {};

TEST_F(AsentarEntradaTest, AnEntryToAServiceLandsInTheWarehouseAndItsExitsMoveTheAssetsOn) {
    // Luis holds assets 1 and 2 and asset 3 has no holder, so the grouping gives two exits: 1000 +
    // 500 = 1500 for third party 41, and 250 for the default one.
    activo({.n = 1, .costo = 1000, .respons = Luis});
    activo({.n = 2, .costo = 500, .respons = Luis});
    activo({.n = 3, .costo = 250});
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();

    EXPECT_TRUE(asentada());
    // The header was addressed to service 32. The posting turns it to the warehouse and keeps the
    // service in each line's ORIGEN, from which the exits take their destination.
    EXPECT_EQ(uno(QStringLiteral("SELECT DESTINO FROM TRANSA WHERE TRANSAID = 1")).toInt(), Bodega);
    EXPECT_EQ(consulta(QStringLiteral("SELECT ORIGEN, CONTABILIZADO FROM DETRANSA WHERE TRANSAID = 1 ORDER BY "
                                      "DETRANSAID")),
              QStringLiteral("32 S | 32 S | 32 S"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT VALORCOMP, VALORCOMPNIIF, EXISTENCIA, CAST(FECCOMPRA AS DATE) FROM "
                                      "MATERIAL WHERE MATID = 101")),
              QStringLiteral("1000 1000 1 2024-03-12"));
    // One exit per (service, responsible), posted: the assets are in service with their holder, the
    // third party "00" where the line names none and the service has none.
    EXPECT_EQ(salidas(), QStringLiteral("001 32 %1 A ES Salida Automatica de la entrada 0005 250 | "
                                        "002 32 41 A ES Salida Automatica de la entrada 0005 1500")
                             .arg(sistema));
    // A posting in March also changes the April row, so a later month already opened stays in
    // step. The asset ends in service 32, not in the warehouse where the entry put it.
    EXPECT_EQ(filas(1), QStringLiteral("03 32 S - 41 1000 | 04 32 S - 41 1000"));
    EXPECT_EQ(filas(3), QStringLiteral("03 32 S - %1 250 | 04 32 S - %1 250").arg(sistema));
    EXPECT_EQ(filas(2, "SALAJUSTESNIIF"), QStringLiteral("03 32 S - 41 500 | 04 32 S - 41 500"));
    EXPECT_EQ(lineasComprobante("EN"), (QStringList{"1635.02 D 1000", "3125.01 C 1000", "1635.02 D 500",
                                                    "3125.01 C 500", "1635.02 D 250", "3125.01 C 250"}));
    // One voucher for each of the two exits, apart from the entry's own.
    EXPECT_EQ(comprobantesDe("SC"), 2);
    EXPECT_EQ(consulta(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'SA' AND CODPREFIJO = "
                                      "'01'")),
              QStringLiteral("002"));
}

TEST_F(AsentarEntradaTest, AnEntryToTheWarehouseGetsNoExitAndAComponentLineFollowsItsPrincipal) {
    encabezado("DESTINO", Bodega);
    activo({.n = 1, .costo = 1000});
    // The line names S02, but a component takes the place of its principal, asset 1, and so lands
    // in warehouse 30.
    activo({.n = 2, .costo = 100, .origen = S02, .principal = matid(1)});
    ASSERT_FALSE(asentar());
    EXPECT_TRUE(salidas().isEmpty());
    EXPECT_EQ(filas(1), QStringLiteral("03 30 N - 40 1000 | 04 30 N - 40 1000"));
    // Its principal's place, linked to it.
    EXPECT_EQ(filas(2), QStringLiteral("03 30 N - 40 100 | 04 30 N - 40 100"));
    EXPECT_EQ(uno(QStringLiteral("SELECT MATIDCOMP FROM MATERIALSELF WHERE MATID = 102")).toInt(), matid(1));
}

TEST_F(AsentarEntradaTest, AnExitRefusedByItsChecksStaysPendingLinkedAndReported) {
    activo({.n = 1, .respons = Luis});
    // Pedro is inactive, so his exit is created and numbered 002 but fails its checks. Unlike an
    // exit that the database refuses to insert, it stays as a pending document linked to the
    // entry.
    activo({.n = 2, .respons = Pedro});
    ASSERT_FALSE(asentar());
    EXPECT_EQ(salidas(), QStringLiteral("001 32 41 A ES Salida Automatica de la entrada 0005 1000 | "
                                        "002 32 42 P ES Salida Automatica de la entrada 0005 1000"));
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("El Tercero PEDRO se Encuentra Inactivo")))
        << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("Salidas Automaticas pendientes por asentar: 002")));
    EXPECT_EQ(advertencias(),
              QStringList{QStringLiteral("La Salida Automática No. 002 de la Entrada No. 0005 quedó pendiente por "
                                         "asentar")});
}

// The database refuses the exit to ANA: the entry stays posted and its other exit goes out, the
// refused group's asset stays in the warehouse, and the user is told which, with the database's
// text in the warnings file; the exit's number is not spent.
TEST_F(AsentarEntradaTest, AnExitTheDatabaseRefusesIsReportedWithItsAssetsLeftInTheWarehouse) {
    sql(QStringLiteral("CREATE EXCEPTION SALIDA_VETADA 'salida vetada por la prueba'"));
    // The trigger stops the exit at its insertion, and just for recipient 40, so the exit to Luis
    // shows that one group's failure does not take the other with it.
    sql(QStringLiteral("CREATE TRIGGER VETAR_SALIDA FOR TRANSA BEFORE INSERT AS BEGIN IF (NEW.TIPOMOV = 'SA' AND "
                       "NEW.RECIBE = 40) THEN EXCEPTION SALIDA_VETADA; END"));
    activo({.n = 1, .respons = Luis});
    activo({.n = 2, .respons = Receptor});
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(asentada());
    EXPECT_EQ(salidas(), QStringLiteral("001 32 41 A ES Salida Automatica de la entrada 0005 1000"));
    EXPECT_EQ(filas(1), QStringLiteral("03 32 S - 41 1000 | 04 32 S - 41 1000"));
    EXPECT_EQ(filas(2), QStringLiteral("03 30 N - 40 1000 | 04 30 N - 40 1000")) << "still in the warehouse";
    EXPECT_TRUE(m_ui.messageTexts().contains(
        QStringLiteral("Salidas Automaticas pendientes por asentar: sin crear al Servicio S01")))
        << m_ui.messageTexts().join(u'\n').toStdString();
    const QStringList lineas = advertencias();
    ASSERT_EQ(lineas.size(), 1) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas.front().startsWith(QStringLiteral("No se pudo crear la Salida Automática al Servicio S01 de la "
                                                         "Entrada No. 0005; sus activos siguen en la bodega: A2. ")))
        << lineas.front().toStdString();
    EXPECT_TRUE(lineas.front().contains(QStringLiteral("salida vetada por la prueba")));
    EXPECT_EQ(consulta(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'SA' AND CODPREFIJO = "
                                      "'01'")),
              QStringLiteral("001"));
}

// A failed statement inside the posting fails it: the lines' returned mark cannot be written, the
// entry is rolled back whole and the user sees the database's text.
TEST_F(AsentarEntradaTest, AFailedStatementInsideThePostingRollsItBackAndIsShown) {
    activo({.n = 1, .respons = Luis});
    sql(QStringLiteral("CREATE EXCEPTION MARCA_VETADA 'marca vetada por la prueba'"));
    // Raises the exception only when REINTEGRADO changes; IS DISTINCT FROM also counts a change
    // from or to null, which a plain comparison would miss. Other updates of the lines go through,
    // so the failure comes from that one step.
    sql(QStringLiteral("CREATE TRIGGER VETAR_MARCA FOR DETRANSA BEFORE UPDATE AS BEGIN IF (NEW.REINTEGRADO IS "
                       "DISTINCT FROM OLD.REINTEGRADO) THEN EXCEPTION MARCA_VETADA; END"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar()) << "not completed";
    EXPECT_EQ(estado(), antes);
    const QStringList textos = m_ui.messageTexts();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.last(), QStringLiteral("marca vetada por la prueba")) << textos.join(u'\n').toStdString();
}

// Another workstation holds the entry's header, or one of its assets, in a transaction it keeps
// open: the posting gives up after the bounded wait, says that another connection holds the
// document, and writes nothing.
TEST_F(AsentarEntradaTest, ARowHeldByAnotherConnectionEndsThePostingWithinTheBoundAndWritesNothing) {
    activo({.n = 1, .respons = Luis});
    activo({.n = 2, .respons = Luis});
    const struct {
        const char* nombre;
        const char* bloqueo;
        QString texto;
    } casos[] = {
        {"the header", "UPDATE TRANSA SET DETALLE = 'ocupada' WHERE TRANSAID = 1",
         QStringLiteral("Otra conexión tiene en uso el documento No. 0005 o uno de sus activos. No se guardó ningún "
                        "cambio; inténtelo de nuevo en unos momentos.")},
        {"an asset", "UPDATE MATERIAL SET DESMAT = 'ocupada' WHERE MATID = 102",
         QStringLiteral("Otra conexión tiene en uso el documento No. 0005 o uno de sus activos. No se guardó ningún "
                        "cambio; inténtelo de nuevo en unos momentos.")},
    };
    // A short limit keeps the test quick. It is not tied to a connection and would carry over to
    // later tests, so the default is set again once the loop ends.
    db::setLockTimeout(1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = estado();
        db::Attachment otra(m_datos.BDActual.location(), m_datos.BDActual.credentials());
        otra.open();
        db::Transaction tenedora(otra);
        db::Statement(otra, QString::fromLatin1(c.bloqueo)).execute(tenedora);
        m_ui.clearCalls();
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_TRUE(asentar()) << "not completed";
        EXPECT_LT(reloj.elapsed(), 10000);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.texto});
        // The other connection lets go before the state is read, so the comparison covers what the
        // posting wrote and not the row held by tenedora.
        tenedora.rollback();
        EXPECT_EQ(estado(), antes);
    }
    db::setLockTimeout(db::kDefaultLockTimeout);
    // With both rows free the same entry posts, which shows that the two attempts left nothing
    // behind to stop it.
    ASSERT_FALSE(asentar()) << "free again" << m_ui.messageTexts().join(u'\n').toStdString();
}

// Another workstation reverses the entry in the moment between its posting and the making of its
// automatic exits: the making waits for the entry the other one holds, then finds it pending and
// makes no exit; an entry let go still posted gets its exit.
TEST_F(AsentarEntradaTest, TheExitsWaitForAnotherWorkstationHoldingTheEntryAndFollowWhatItLeft) {
    activo({.n = 1, .respons = Luis});
    // As the entry's posting leaves it, just committed.
    encabezado("DESTINO", Bodega);
    encabezado("FECHASENTAD", QDate(2024, 3, 12));
    // The exits are made from each line's ORIGEN, so the service must be there as the posting
    // would have written it.
    sql(QStringLiteral("UPDATE DETRANSA SET ORIGEN = ? WHERE TRANSAID = ?"), {S01, Documento});
    const auto contador = [&] {
        return consulta(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'SA'"));
    };
    const QString antes = contador();
    // Runs one change on a second connection, keeps it uncommitted for about 500 ms and meanwhile
    // asks for the automatic exits here. It returns the pending exits reported by that call.
    const auto otraEstacion = [&](const QString& cambio) {
        db::Attachment otra(m_datos.BDActual.location(), m_datos.BDActual.credentials());
        otra.open();
        db::Transaction tenedora(otra);
        db::Statement(otra, cambio).execute(tenedora);
        // The commit comes from another thread because this one is about to block on the row that
        // tenedora holds.
        std::thread confirma([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            tenedora.commit();
        });
        QElapsedTimer reloj;
        reloj.start();
        const QStringList pendientes = m_ac.GenerarSalidasAutomaticas(QString::number(Documento), true);
        const qint64 espera = reloj.elapsed();
        // The thread uses tenedora by reference, so it must finish before the lambda returns and
        // destroys it.
        confirma.join();
        // The limit is under 500 because part of the sleep may pass before the clock starts.
        EXPECT_GE(espera, 400) << "it waited for the entry the other one held";
        return pendientes;
    };
    EXPECT_TRUE(otraEstacion(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = 1")).isEmpty());
    EXPECT_TRUE(salidas().isEmpty());
    EXPECT_EQ(contador(), antes) << "no number taken";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();

    // The first change cleared the date and was committed; it is set again so that the entry
    // counts as posted. The second change touches only DETALLE, so after the wait the exit is
    // made.
    encabezado("FECHASENTAD", QDate(2024, 3, 12));
    otraEstacion(QStringLiteral("UPDATE TRANSA SET DETALLE = 'visto' WHERE TRANSAID = 1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TRANSASELF WHERE TRANSAPADREID = 1")).toInt(), 1);
}

// In "Asentar Pendientes" an entry whose automatic exit stays pending adds its line to the batch's
// file, after the line of the entry refused before it.
TEST_F(AsentarEntradaTest, InABatchThePendingExitsLineJoinsTheEarlierDocumentsLines) {
    activo({.n = 1, .respons = Luis});
    activo({.n = 2, .respons = Pedro});
    // The second entry has a header and no lines, and its date of 5 March puts it before the other
    // one. It is refused first, and its line in the warnings file must survive the pending exit
    // reported after it.
    sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                       "DESTINO, RECIBE) VALUES (2, ?, 'EN', 'DO', '01', '0004', '03', 2024, 'Donacion', ?, ?)"),
        {QDate(2024, 3, 5), S01, Pedro});
    sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '197')"));
    TAsentarPendientes(m_global, m_ac).Ejecutar({QStringLiteral("EN")}, true);
    EXPECT_TRUE(asentada());
    EXPECT_FALSE(asentada(2));
    const QStringList lineas = advertencias();
    EXPECT_TRUE(lineas.contains(QStringLiteral(" Entrada Numero 0004"))) << lineas.join(u'\n').toStdString();
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas.last(),
              QStringLiteral("La Salida Automática No. 002 de la Entrada No. 0005 quedó pendiente por asentar"));
    // In a batch the pending exit is told in the file and not in a box of its own; the screen ends
    // with the general notice that there were warnings.
    EXPECT_FALSE(m_ui.messageTexts().contains(QStringLiteral("Salidas Automaticas pendientes por asentar: 002")));
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("Se Produjeron Advertencias al Asentar Pendientes."))
        << m_ui.messageTexts().join(u'\n').toStdString();
}

// The sub-type decides the tenure and whether the cheap movable assets are excluded at once.
struct CasoExclusion {
    const char* tipoSal;
    const char* tipoBien;
    double costo;
    // A dash stands for no value, as the query's COALESCE gives it.
    const char* tenencia;
    bool excluido;
};
class ExclusionAutomaticaTest : public EntradaPrueba, public ::testing::WithParamInterface<CasoExclusion> {};

TEST_P(ExclusionAutomaticaTest, TheKindGivesTheTenureAndTheAutomaticExclusion) {
    const CasoExclusion& c = GetParam();
    encabezado("TIPOSAL", QString::fromLatin1(c.tipoSal));
    encabezado("DESTINO", Bodega);
    variable("GAF_VREXCLUSION", "300");
    activo({.n = 1, .costo = c.costo, .tipoBien = c.tipoBien});
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    // DISTINCT must give a single value, so the rows from the posting month on all carry the same
    // tenure.
    EXPECT_EQ(consulta(QStringLiteral("SELECT DISTINCT COALESCE(LEASING, '-') FROM SALAJUSTES WHERE MATID = 101 AND "
                                      "MES >= '03'")),
              QString::fromLatin1(c.tenencia));
    // Joins the exclusion to its line and asset, so one text covers the document, its posted state
    // and the date stamped on the asset. With no exclusion the query finds no row, which the cases
    // that expect none compare with an empty text.
    const QString exclusion = consulta(QStringLiteral(
        "SELECT T.NUMERO, T.DETALLE, T.COSTOT, T.ORIGEN, T.ENTREGA, IIF(T.FECHASENTAD IS NULL, 'P', 'A'), "
        "CAST(M.FECEXCLUSION AS DATE) FROM TRANSA T JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID JOIN MATERIAL M ON "
        "M.MATID = D.MATID WHERE T.TIPOMOV = 'EX'"));
    // Posted under the default same-date setting, its entry dated as it is.
    EXPECT_EQ(exclusion,
              c.excluido ? QStringLiteral("001 entrada número:0005 %1 30 40 A 2024-03-12").arg(c.costo) : QString());
    EXPECT_EQ(comprobantesDe("EX"), c.excluido ? 1 : 0);
    EXPECT_EQ(auditoria().contains(QStringLiteral("Asentar Exclusión No. 001")), c.excluido);
}

INSTANTIATE_TEST_SUITE_P(Tipos, ExclusionAutomaticaTest,
                         ::testing::Values(CasoExclusion{"DO", "M", 300, "-", true},
                                           CasoExclusion{"DO", "M", 301, "-", false},
                                           CasoExclusion{"DO", "I", 100, "-", false},
                                           CasoExclusion{"CO", "M", 100, "RC", false},
                                           CasoExclusion{"TF", "M", 100, "-", false}));

TEST_F(AsentarEntradaTest, AnExclusionItsChecksRefuseStaysPendingAndPostsLaterDatedAsItsEntry) {
    encabezado("DESTINO", Bodega);
    activo({.n = 1, .costo = 0});
    // An asset marked for sale cannot be excluded. The exclusion is still created and stays
    // pending, while the entry itself is posted.
    sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S' WHERE MATID = 101 AND MES = '03'"));
    ASSERT_FALSE(asentar());
    EXPECT_TRUE(asentada());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Asentar, el Material A1 es Bien para la Venta")});
    const int exclusion = uno(QStringLiteral("SELECT TRANSAID FROM TRANSA WHERE TIPOMOV = 'EX'")).toInt();
    ASSERT_FALSE(asentada(exclusion));
    // Under the default same-date setting its own entry, of the same date, does not stop it.
    sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = NULL"));
    m_ui.clearCalls();
    EXPECT_FALSE(m_ac.AsentarExclusion(QString::number(exclusion), true, true))
        << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(asentada(exclusion));
}

TEST_F(AsentarEntradaTest, AnExclusionWhoseVoucherFailsFailsTheEntryWithNothingLeft) {
    encabezado("DESTINO", Bodega);
    activo({.n = 1, .costo = 0});
    // Without the group's exclusion account the voucher cannot be made. This counts as a failure
    // and not as a refused check, so the entry is rolled back too, in contrast with the test
    // above.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXCR = NULL"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("Debe parametrizar la Cuenta de Exclusion del grupo G1")));
    EXPECT_TRUE(advertencias().join(u'|').contains(QStringLiteral("Imposible generar Comprobante de Exclusión a "
                                                                  "Contabilidad: Tipo Comprobante Prefijo Numero "
                                                                  "EX001\n\n")))
        << advertencias().join(u'|').toStdString();
}

TEST_F(AsentarEntradaTest, AnAssetWithAnotherPostedDocumentIsRefusedWithNothingChanged) {
    activo({.n = 1});
    // Document 9 is a posted transfer of the same asset, which blocks the entry even though it is
    // from 2023. Its number ends with a space, and so does the expected message.
    sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                       "VALUES (9, '2023-06-01', 'TR', '01', '0009 ', '06', 2023, '2023-06-01')"));
    sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (90, 9, 101)"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Asentar, el Material A1 Tiene Movimiento de Traslado Numero "
                                         "0009 ")});
    EXPECT_EQ(estado(), antes);
}

TEST_F(AsentarEntradaTest, AFailureAfterTheVoucherLeavesNothingInEitherDatabase) {
    activo({.n = 1, .respons = Luis});
    activo({.n = 2, .respons = Luis});
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'fila rechazada'"));
    // Asset 1 passes and asset 2 fails in the NIIF book, so at that point there is work to undo in
    // both databases.
    sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR SALAJUSTESNIIF BEFORE UPDATE AS BEGIN IF (NEW.MATID = 102) THEN "
                       "EXCEPTION E_PRUEBA; END"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    ASSERT_FALSE(m_ui.messageTexts().isEmpty());
    EXPECT_TRUE(
        m_ui.messageTexts().last().startsWith(QStringLiteral("Advertencia al actualizar el Material : A2\n\n")));
    // The redirection to the warehouse, the voucher and the first asset went with it.
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(comprobantes(), 0);
}

// Which entries get a voucher, and its lines.
struct CasoComprobanteEntrada {
    const char* tipoSal;
    const char* numero;
    // A null pointer is written as a null column, which is distinct from the S of the imported
    // case.
    const char* importado;
    double costo;
    // An empty list means that no voucher is expected at all.
    QStringList lineas;
};
class ComprobanteEntradaTest : public EntradaPrueba, public ::testing::WithParamInterface<CasoComprobanteEntrada> {};

TEST_P(ComprobanteEntradaTest, OnlyTheKindsWithAVoucherWriteItWithTheirAccounts) {
    const CasoComprobanteEntrada& c = GetParam();
    encabezado("TIPOSAL", QString::fromLatin1(c.tipoSal));
    encabezado("NUMERO", QString::fromLatin1(c.numero));
    encabezado("IMPORTADO", c.importado ? QVariant(QString::fromLatin1(c.importado)) : QVariant());
    encabezado("DESTINO", Bodega);
    activo({.n = 1, .costo = c.costo});
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(lineasComprobante("EN"), c.lineas);
    EXPECT_EQ(comprobantesDe("EN"), c.lineas.isEmpty() ? 0 : 1);
    if (!c.lineas.isEmpty()) {
        EXPECT_EQ(
            m_datos.BDContable.scalar(QStringLiteral("SELECT CODPREFIJO || '/' || NUMERO || '/' || OBS FROM MOVI"))
                .toString(),
            QStringLiteral("01/%1/Entrada desde Dozaviv Izuvi Numero %1").arg(QString::fromLatin1(c.numero)));
        EXPECT_EQ(uno(QStringLiteral("SELECT ELIMINAR FROM TRANSA WHERE TRANSAID = 1")).toString(),
                  QStringLiteral("N"));
    }
}

// DO and CO share the inventory account 1635.02 and differ in the other side, 3125.01 against
// 9306.01. FC and OT write no voucher; neither does a DO entry when it is imported or its number
// is INI01.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ComprobanteEntradaTest,
    ::testing::Values(CasoComprobanteEntrada{"DO", "0005", nullptr, 1000, {"1635.02 D 1000", "3125.01 C 1000"}},
                      CasoComprobanteEntrada{"CO", "0005", nullptr, 700, {"1635.02 D 700", "9306.01 C 700"}},
                      // A negative line takes the inventory out: the sides swap.
                      CasoComprobanteEntrada{"DO", "0005", nullptr, -80, {"1635.02 C 80", "3125.01 D 80"}},
                      CasoComprobanteEntrada{"FC", "0005", nullptr, 1000, {}},
                      CasoComprobanteEntrada{"OT", "0005", nullptr, 1000, {}},
                      CasoComprobanteEntrada{"DO", "0005", "S", 1000, {}},
                      CasoComprobanteEntrada{"DO", "INI01", nullptr, 1000, {}}));

TEST_F(AsentarEntradaTest, AGroupWithoutTheSubTypesAccountRefusesTheEntryWithNothingWritten) {
    encabezado("DESTINO", Bodega);
    // The account for donations is cleared, and the entry's sub-type is the one that needs it. The
    // refusal names the group, since that is where the account is set.
    sql(QStringLiteral("UPDATE GCMAT SET ENTRADADONACR = NULL"));
    activo({.n = 1});
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Debe parametrizar la Cuenta de Entrada por Donación del grupo G1")});
    EXPECT_EQ(estado(), antes);
}

// What the posting refuses, naming the asset, instead of passing it over while the entry is stamped.
enum class Falta { SaldoComprobante, LugarPrincipal, ServicioSistema };
struct CasoRechazoEntrada {
    Falta falta;
    const char* mensaje;
};
class RechazoEntradaTest : public EntradaPrueba, public ::testing::WithParamInterface<CasoRechazoEntrada> {};

TEST_P(RechazoEntradaTest, ALineThatCannotBePlacedRefusesTheWholeEntry) {
    const CasoRechazoEntrada& c = GetParam();
    encabezado("DESTINO", Bodega);
    activo({.n = 1});
    // The missing system service matters when the asset is sent back, so that case runs a reversal
    // and the other two a posting.
    const bool reversar = c.falta == Falta::ServicioSistema;
    switch (c.falta) {
    case Falta::SaldoComprobante:
        // Takes away the asset's row for the entry's own month, leaving the posting no balance to
        // work on.
        sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 101 AND MES = '03'"));
        break;
    case Falta::LugarPrincipal:
        // The principal 150 exists as an asset but is given no balance row, so it has no place
        // that the component A2 could take.
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (150, 'P1')"));
        activo({.n = 2, .principal = 150});
        break;
    case Falta::ServicioSistema:
        // Posted first, with the service still present, because a reversal needs a posted entry.
        // The messages are then cleared so that value(0) below is the first one of the reversal.
        ASSERT_FALSE(asentar());
        m_ui.clearCalls();
        sql(QStringLiteral("UPDATE SERVICIO SET CODSERVI = 'X0' WHERE CODSERVI = '00'"));
        break;
    }
    const QStringList antes = estado();
    EXPECT_TRUE(asentar(!reversar));
    EXPECT_EQ(m_ui.messageTexts().value(0), QString::fromUtf8(c.mensaje));
    EXPECT_EQ(estado(), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoEntradaTest,
    ::testing::Values(CasoRechazoEntrada{Falta::SaldoComprobante,
                                         "Advertencia al Asentar, el Material A1 no tiene saldo en el periodo"},
                      CasoRechazoEntrada{Falta::LugarPrincipal,
                                         "Advertencia al Asentar, el Material A2 no tiene Servicio de destino"},
                      CasoRechazoEntrada{
                          Falta::ServicioSistema,
                          "Advertencia al Reversar, el Material A1 no tiene el Servicio del Sistema 00"}));

class ReversarEntradaTest : public EntradaPrueba {
protected:
    // The entry to S01 posted with its two automatic exits, the warnings and boxes forgotten.
    void asentarConSalidas() {
        // The exits are numbered by holder and not by line: Receptor, 40, gets 001 with asset 2
        // and Luis, 41, gets 002 with asset 1. This is why the question about A1 names exit 002.
        activo({.n = 1, .respons = Luis});
        activo({.n = 2, .respons = Receptor});
        ASSERT_FALSE(asentar());
        ASSERT_EQ(salidas(), QStringLiteral("001 32 40 A ES Salida Automatica de la entrada 0005 1000 | "
                                            "002 32 41 A ES Salida Automatica de la entrada 0005 1000"));
        m_ui.clearCalls();
    }
    // Asked once for the whole entry, though it names one asset and one exit; a yes covers both
    // exits.
    const QString pregunta = QStringLiteral("Advertencia al Reversar, el Material A1 Tiene Movimiento de Salida Numero "
                                            "002, se Eliminaran Todas las Salidas Automaticas Relacionadas.");
};

TEST_F(ReversarEntradaTest, ThePostedAutomaticExitsAreReversedAndDeletedWithTheEntry) {
    asentarConSalidas();
    // The answer is queued before the call, which asks in the middle of its work.
    m_ui.answer(Result::Yes);
    ASSERT_FALSE(asentar(false)) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{pregunta});
    EXPECT_FALSE(asentada());
    EXPECT_TRUE(salidas().isEmpty());
    // The exits are gone as documents, together with their links in TRANSASELF, and not just back
    // to pending.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'SA'")).toInt(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TRANSASELF")).toInt(), 0);
    // Both were the last numbers of their prefix: the numbering goes back.
    EXPECT_EQ(consulta(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'SA' AND CODPREFIJO = "
                                      "'01'")),
              QStringLiteral("000"));
    EXPECT_EQ(filas(1), QStringLiteral("03 %1 N - - 0 | 04 %1 N - - 0").arg(sistemaServicio));
    EXPECT_EQ(consulta(QStringLiteral("SELECT VALORCOMP, EXISTENCIA, FECCOMPRA FROM MATERIAL WHERE MATID = 101")),
              QStringLiteral("0 0 -"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT CONTABILIZADO FROM DETRANSA WHERE TRANSAID = 1")),
              QStringLiteral("- | -"));
    EXPECT_EQ(comprobantes(), 0);
    const QStringList audit = auditoria();
    for (const char* texto : {"Reversar Salida Automática No. 002 de Entrada No. 0005",
                              "Borrar Salida Automática No. 002 de Entrada No. 0005",
                              "Reversar Salida Automática No. 001 de Entrada No. 0005",
                              "Borrar Salida Automática No. 001 de Entrada No. 0005"})
        EXPECT_TRUE(audit.contains(QString::fromUtf8(texto))) << texto;
    // Posted again, it makes its exits anew.
    ASSERT_FALSE(asentar());
    EXPECT_EQ(salidas(), QStringLiteral("001 32 40 A ES Salida Automatica de la entrada 0005 1000 | "
                                        "002 32 41 A ES Salida Automatica de la entrada 0005 1000"));
}

// Another workstation numbers an exit of prefix "01" (its entry's automatic exit) while this one
// reverses an entry: the reversal waits for the counter the other one holds, then sees the exit
// numbered meanwhile and leaves the counter where the other one put it; nothing fails.
TEST_F(ReversarEntradaTest, AReversalWaitsForACounterAnotherWorkstationHoldsAndKeepsItsNumber) {
    asentarConSalidas();
    db::Attachment otra(m_datos.BDActual.location(), m_datos.BDActual.credentials());
    otra.open();
    db::Transaction tenedora(otra);
    // Takes number 003 and keeps the counter's row locked until the commit in the thread. The exit
    // inserted with that number is what the reversal must find once it gets the counter.
    EXPECT_EQ(m_global.GrabaConsecutivo(tenedora, QStringLiteral("SA"), QStringLiteral("01"), QStringLiteral("003")),
              QStringLiteral("003"));
    db::Statement(otra, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO) "
                                       "VALUES (900, '2024-03-12', 'SA', '01', '003', '03', 2024)"))
        .execute(tenedora);
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tenedora.commit();
    });
    m_ui.answer(Result::Yes);
    const bool noCompletado = asentar(false);
    confirma.join();
    EXPECT_FALSE(noCompletado) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{pregunta});
    EXPECT_FALSE(asentada());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'SA'")).toInt(), 1) << "the other's";
    // Were the counter set back to 000, as in the test above, later exits would come to number 003
    // again, which the other workstation has already used.
    EXPECT_EQ(consulta(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'SA' AND CODPREFIJO = "
                                      "'01'")),
              QStringLiteral("003"));
}

// The three refusals come at different depths: at the question, at an asset's check after a yes,
// and in the database while an exit is being reversed. The blocks build on one another in the same
// database, so each clears or sets what it needs first.
TEST_F(ReversarEntradaTest, ARefusedReversalLeavesTheExitsTheVoucherAndTheEntryAsTheyWere) {
    asentarConSalidas();
    const QStringList antes = estado();
    {
        SCOPED_TRACE("the user declines");
        m_ui.answer(Result::No);
        EXPECT_TRUE(asentar(false));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{pregunta});
        EXPECT_EQ(estado(), antes);
    }
    {
        SCOPED_TRACE("an asset written off");
        m_ui.clearCalls();
        sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-20' WHERE MATID = 102"));
        // Taken again after the write-off date is set, since the comparison must include the
        // test's own change.
        const QStringList deBaja = estado();
        m_ui.answer(Result::Yes);
        EXPECT_TRUE(asentar(false));
        EXPECT_EQ(
            m_ui.messageTexts(),
            (QStringList{pregunta, QStringLiteral("Advertencia al actualizar el Material esta dado de baja : A2")}));
        EXPECT_EQ(estado(), deBaja);
    }
    {
        SCOPED_TRACE("an exit whose reversal fails");
        m_ui.clearCalls();
        sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL"));
        sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'no se reversa'"));
        // Stops only the clearing of exit 001's posting date, so the reversal gets under way and
        // then fails. Anything written by then has to be undone with it, the other exit included.
        sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR TRANSA BEFORE UPDATE AS BEGIN IF (NEW.NUMERO = '001' AND "
                           "NEW.TIPOMOV = 'SA' AND NEW.FECHASENTAD IS NULL) THEN EXCEPTION E_PRUEBA; END"));
        const QStringList vigente = estado();
        m_ui.answer(Result::Yes);
        EXPECT_TRUE(asentar(false));
        EXPECT_EQ(estado(), vigente);
        EXPECT_TRUE(asentada());
    }
}

TEST_F(ReversarEntradaTest, AnEntryLeftOutsideTheWarehouseAsksBeforeItsReversal) {
    encabezado("DESTINO", Bodega);
    activo({.n = 1});
    ASSERT_FALSE(asentar());
    // Posted before entries went through the warehouse.
    encabezado("DESTINO", S01);
    m_ui.clearCalls();
    const QString pregunta = QStringLiteral("Al reversar la entrada el sistema creara la correspondiente salida a "
                                            "servicio, esta seguro de reversarla?");
    // The same posted entry serves both answers: a no must leave it unchanged, and a yes then
    // reverses it.
    const QStringList antes = estado();
    m_ui.answer(Result::No);
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{pregunta});
    EXPECT_EQ(estado(), antes);
    m_ui.answer(Result::Yes);
    EXPECT_FALSE(asentar(false));
    EXPECT_FALSE(asentada());
}

TEST_F(ReversarEntradaTest, APostedAutomaticExclusionRefusesTheReversal) {
    encabezado("DESTINO", Bodega);
    // A cost of 0 makes the entry create an exclusion and post it.
    activo({.n = 1, .costo = 0});
    ASSERT_FALSE(asentar());
    ASSERT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    m_ui.clearCalls();
    const QStringList antes = estado();
    // The posted exclusion is not removed along with the entry, as automatic exits are; the
    // reversal is refused and no question is asked.
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Reversar, el Material A1 Tiene Movimiento de Exclusion Numero "
                                         "001 ")});
    EXPECT_EQ(estado(), antes);
}

TEST_F(ReversarEntradaTest, PendingAutomaticExitsGoWithoutAQuestion) {
    // Pedro's exit could not be posted, so it is still pending and is deleted without
    // confirmation. The question is kept for exits that are posted.
    activo({.n = 1, .respons = Pedro});
    ASSERT_FALSE(asentar());
    ASSERT_EQ(salidas(), QStringLiteral("001 32 42 P ES Salida Automatica de la entrada 0005 1000"));
    m_ui.clearCalls();
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{});
    EXPECT_TRUE(salidas().isEmpty());
    EXPECT_FALSE(asentada());
}

} // namespace
