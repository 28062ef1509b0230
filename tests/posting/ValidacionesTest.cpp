/*
 * Runs the checks made before a document is posted or reversed against a test database, and
 * compares the messages they leave. The fixture builds one pending document that passes; the
 * parametrised suite runs single checks on it, first as it stands and then after one change. The
 * later tests run the Validar chains, which go through several checks in order and stop at the
 * first refusal. In checks and chains alike, true means refused. Messages pile up in m_ui until
 * clearCalls, so a test that runs several chains has to clear or count them.
 */
#include "tests/posting/ImputacionPrueba.h"

#include <QFile>

#include <functional>
#include <vector>

namespace {

using Verificacion = bool (TGLobalAC::*)(const QString&, const QString&, bool) const;
using Cadena = bool (TGLobalAC::*)(const QString&, bool, bool) const;

// A pending transfer of asset A1 dated 12 March 2024 from service S01 to B02, received by third
// party 5, from group 1; the asset entered on 10 January, and in March 2024 it is in S01, held by
// 5, in group 1. Every check passes on it as it stands; each case changes one thing.
class ValidacionesTest : public ImputacionPrueba {
protected:
    // The base set-up must come first, because the update of service 32 below needs that row to
    // exist.
    void SetUp() override {
        ImputacionPrueba::SetUp();
        // Third party 5 receives the transfer and holds the asset; 6 exists so that a case can
        // name a valid receiver who is not the holder.
        for (int terid : {5, 6})
            sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, ?, ?, 'TERCERO')"),
                {terid, QString::number(terid), QString::number(terid)});
        sql(QStringLiteral("UPDATE SERVICIO SET NOMSERVI = 'Servicio uno' WHERE SERVICIOID = 32"));
        activo({.matid = 1});
        fila({.matid = 1});
        // There is no WHERE because A1 is the only asset at this point. Assets that a test adds
        // later do not get these values.
        sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = 32, RESPONSABLE = 5"));
        // This has to be the first document created, and the entry below the second: cases and
        // tests refer to them by the literal ids 1 and 2.
        m_doc = documento({.tipo = "TR", .origen = S01, .destino = B02, .asentado = false, .origenGc = 1});
        sql(QStringLiteral("UPDATE TRANSA SET RECIBE = 5 WHERE TRANSAID = ?"), {m_doc});
        linea(m_doc, {.matid = 1, .costo = 1000});
        // Without this earlier entry the check for an entry before the document's date would
        // refuse the clean fixture.
        otro("EN", QDate(2024, 1, 10));
    }

    // Another document of asset A1, posted unless said otherwise; its id (also its number).
    int otro(const char* tipo, const QDate& fecha, const char* tipoSal = nullptr, bool asentado = true) {
        const int id = documento({.tipo = tipo, .fecha = fecha, .tipoSal = tipoSal, .asentado = asentado});
        linea(id, {.matid = 1});
        return id;
    }
    // Takes the SET list as SQL text, so that one call can change several columns of the document
    // under test; only its id is bound.
    void doc(const QString& asignaciones) {
        sql(QStringLiteral("UPDATE TRANSA SET ") + asignaciones + QStringLiteral(" WHERE TRANSAID = ?"), {m_doc});
    }
    // The checks and chains take the document's id as text.
    QString id() const { return QString::number(m_doc); }

    int m_doc = 0;
};

// Caso needs this name for the parameter of preparar, while the class itself needs Caso complete
// as its test parameter, so the declaration breaks the circle.
class CadaVerificacion;

// One check together with the change that makes it refuse. The function preparar runs on the clean
// fixture, and mensaje is the full text expected afterwards.
struct Caso {
    const char* nombre;
    Verificacion verificacion;
    std::function<void(CadaVerificacion&)> preparar;
    QString mensaje; // %1: the number of the document the case adds
};

// Each case gets a fresh object and its own SetUp, so the change one case makes cannot reach the
// next. The using declarations make protected helpers public, since the lambdas in the table are
// not members.
class CadaVerificacion : public ValidacionesTest, public ::testing::WithParamInterface<Caso> {
public:
    // The fixture's helpers, for the cases.
    using ValidacionesTest::doc;
    using ValidacionesTest::otro;
    using ValidacionesTest::sql;
    // Set by the cases that add a document, to fill %1 in their message; the others leave it at 0.
    int numero = 0;
};

// Start shared by most expected messages. It must stay above kCasos, which reads it while being
// initialised. The row "generated documents" spells its text out because no comma follows there.
const QString A = QStringLiteral("Advertencia al Asentar");

// Messages are compared whole, trailing spaces included, so a change of wording in a check needs
// the same change here. Some checks have several rows, one for each way they can refuse.
const Caso kCasos[] = {
    {"creation", &TGLobalAC::VerificarFechaCreacion,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE MATERIAL SET MESINI = '04', ANOINI = 2024")); },
     A + ", la Fecha de Creacion del Material: A1, es Superior al Periodo y Año Seleccionados"},
    {"system asset", &TGLobalAC::VerificarEnAlmacen,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE MATERIAL SET DELSISTEMA = 'S'")); },
     A + ", el Material A1 se encuentra en almacen, no puede ser utilizado"},
    {"confirmation", &TGLobalAC::VerificarConfirmacionSalida,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S'")); },
     A + ", el Material A1 tiene confirmacion de salida, no puede ser utilizado"},
    {"later movement", &TGLobalAC::VerificarMovimientoPosterior,
     [](CadaVerificacion& c) { c.numero = c.otro("TR", QDate(2024, 3, 20)); },
     A + ", el Material A1 Tiene Movimiento de Traslado Numero %1 Posterior a la Fecha "},
    {"same date", &TGLobalAC::VerificarMovimientoMismaFecha,
     [](CadaVerificacion& c) { c.numero = c.otro("EX", QDate(2024, 3, 12)); },
     A + ", el Material A1 Tiene Movimiento de Exclusion Numero %1 Con la Misma Fecha "},
    {"same period reclassification", &TGLobalAC::VerificarCambioGrupoPeriodo,
     [](CadaVerificacion& c) { c.numero = c.otro("CG", QDate(2024, 3, 2), "B"); },
     A + ", el Material A1 Tiene Movimiento de RECLASIFICACION PARA LA VENTA Numero %1 En el mismo Periodo "},
    {"earlier exit", &TGLobalAC::VerificarSalidaAnterior,
     [](CadaVerificacion& c) { c.numero = c.otro("SA", QDate(2024, 2, 1), "BJ"); },
     A + ", el Material A1 Tiene Movimiento de Salida Tipo Baja Numero %1 Anterior a la Fecha "},
    {"generated documents", &TGLobalAC::VerificarMovimientoHijos,
     [](CadaVerificacion& c) {
         c.numero = c.otro("SA", QDate(2024, 3, 12), "ES");
         // The exit counts as generated through this link to its parent; 1 is the id of the
         // document under test.
         c.sql(QStringLiteral("INSERT INTO TRANSASELF (TRANSAID, TRANSAPADREID) VALUES (?, 1)"), {c.numero});
     },
     QStringLiteral("Advertencia al Asentar el Material A1 Tiene Movimiento de Salida Numero %1 ")},
    {"entry before", &TGLobalAC::VerificarEntradaAnterior,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE TRANSA SET FECHA = '2024-03-15' WHERE TIPOMOV = 'EN'")); },
     A + ", el Material A1 No Tiene Movimiento de Entrada Anterior a la Fecha"},
    {"for sale", &TGLobalAC::VerificarBienVenta,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'")); },
     A + ", el Material A1 es Bien para la Venta"},
    {"for sale into a service", &TGLobalAC::VerificarBienVenta,
     [](CadaVerificacion& c) {
         // With TIPOSAL 'PV' the check turns round and demands an asset for sale, as the next case
         // shows. The asset is therefore marked for sale below, so that the refusal left is the
         // one about the destination, service 32, which is not a warehouse.
         c.doc(QStringLiteral("TIPOSAL = 'PV', DESTINO = 32"));
         c.sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'"));
     },
     A + ", el Servicio S01 - Servicio uno no es bodega"},
    {"not for sale", &TGLobalAC::VerificarBienVenta,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("TIPOSAL = 'PV'")); },
     A + ", el Material A1 NO es Bien para la Venta"},
    {"warehouse origin", &TGLobalAC::VerificarOrigenBodega,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("TIPOMOV = 'SA', TIPOSAL = 'ES', DESTINO = 32")); },
     A + ", verifique que el Material A1 se encuentre en el Servicio Origen Bodega y el destino sea diferente de "
         "bodega"},
    {"already in warehouse", &TGLobalAC::VerificarEnBodega,
     [](CadaVerificacion& c) {
         c.doc(QStringLiteral("TIPOMOV = 'RE'"));
         // Only the balance row moves to service 31 while the document's origin stays S01, so the
         // refusal comes from where the asset is held.
         c.sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = 31"));
     },
     A + ", el material A1 se encuentra en el Servicio Bodega"},
    {"origin service", &TGLobalAC::VerificarServicioOrigen,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("ORIGEN = 33")); },
     A + ", el Material A1 No se Encuentra en el Servicio Origen Seleccionado "},
    {"no origin service", &TGLobalAC::VerificarServicioOrigen,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("ORIGEN = NULL")); },
     A + ", el Documento no tiene Servicio Origen Seleccionado"},
    {"responsible", &TGLobalAC::VerificarResponsable, [](CadaVerificacion& c) { c.doc(QStringLiteral("RECIBE = 6")); },
     A + ", el Material A1 No esta Asignado al Responsable Recibe Seleccionado "},
    {"no receiver", &TGLobalAC::VerificarResponsable,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("RECIBE = NULL")); },
     A + ", el Documento no tiene Responsable Recibe Seleccionado"},
    {"origin group", &TGLobalAC::VerificarGrupoOrigen,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("ORIGENGC = 22")); },
     A + ", el Material A1 No se Encuentra en el Grupo Contable Origen Seleccionado "},
    {"no origin group", &TGLobalAC::VerificarGrupoOrigen,
     [](CadaVerificacion& c) { c.doc(QStringLiteral("ORIGENGC = NULL")); },
     A + ", el Documento no tiene Grupo Contable Origen Seleccionado"},
    {"exclusion date", &TGLobalAC::VerificarFechaExclusion,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-05'")); },
     A + ", el material A1 tiene fecha de exclusion 05/02/2024 "},
    {"received in loan", &TGLobalAC::VerificarRecibidoComodato,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'RC'")); },
     A + ", el material A1 fue recibido en comodato"},
    {"delivered in loan", &TGLobalAC::VerificarEntregadoComodato,
     [](CadaVerificacion& c) { c.sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'C'")); },
     A + ", el material A1 fue entregado en comodato"},
    {"leasing for exit", &TGLobalAC::VerificarLeasingComodatoSalida,
     [](CadaVerificacion& c) {
         // The message is put together from the tenure and the kind of exit: 'L' with 'ES' here,
         // 'RL' with 'CO' in the next case, each with its own wording.
         c.doc(QStringLiteral("TIPOMOV = 'SA', TIPOSAL = 'ES'"));
         c.sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'L'"));
     },
     A + ", El Material A1 fue Entregado en Leasing, no esta permitido hacerle salida a A Servicio "},
    {"any tenure for a leasing exit", &TGLobalAC::VerificarLeasingComodatoSalida,
     [](CadaVerificacion& c) {
         c.doc(QStringLiteral("TIPOMOV = 'SA', TIPOSAL = 'CO'"));
         c.sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'RL'"));
     },
     A + ", El Material A1 fue Recibido Leasing, no esta permitido hacerle salida a Comodato "},
};

TEST_P(CadaVerificacion, RefusesTheOffendingFixtureAndPassesTheCleanOne) {
    const Caso& c = GetParam();
    // Running the check before the change shows that the refusal further down comes from preparar
    // and not from the fixture.
    EXPECT_FALSE((m_ac.*c.verificacion)(id(), QStringLiteral("Asentar"), true)) << "the clean fixture passes";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    c.preparar(*this);
    EXPECT_TRUE((m_ac.*c.verificacion)(id(), QStringLiteral("Asentar"), true));
    // Calling arg on a text without a placeholder makes Qt print a warning, so it is called only
    // where %1 occurs.
    const QString esperado = c.mensaje.contains(QStringLiteral("%1")) ? c.mensaje.arg(numero) : c.mensaje;
    // Comparing the whole list also proves that the refusal is reported once and that the clean
    // run left nothing.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{esperado});
    // Calling front on an empty container is undefined, so the test has to stop here if there is
    // no message.
    ASSERT_FALSE(m_ui.messages().empty());
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_ui.progress(), QStringList{QStringLiteral("progress hidden")}) << "the progress window closed first";
    // COUNT of a column skips nulls, so 0 means that the document is still pending: running the
    // check does not post it.
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(FECHASENTAD) FROM TRANSA WHERE TRANSAID = 1")).toInt(), 0);
}

// Test names may hold only letters, digits and underscores, so "later movement" becomes
// "later_movement". Two names that differ only in the replaced characters would clash.
INSTANTIATE_TEST_SUITE_P(Casos, CadaVerificacion, ::testing::ValuesIn(kCasos), [](const auto& info) {
    std::string n = info.param.nombre;
    // The cast below is needed because isalnum is undefined for a negative char.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST_F(ValidacionesTest, WithMostrarFalseTheRefusalIsAWarningsLine) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-05'"));
    EXPECT_TRUE(m_ac.VerificarFechaExclusion(id(), QStringLiteral("Reversar"), false));
    // Closed before the file is read back, so that the line has been written out.
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The verb passed by the caller, "Reversar", appears in the text. The file is opened without
    // text mode, so the line ending is compared as the two characters it holds.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Advertencia al Reversar, el material A1 tiene fecha de exclusion 05/02/2024 \r\n"));
    EXPECT_TRUE(m_global.HayAdvertencias);
}

TEST_F(ValidacionesTest, AChainStopsAtItsFirstRefusal) {
    const int posterior = otro("TR", QDate(2024, 3, 25));
    sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-05'"));
    // The second argument is true for posting and false for reversal; the third says whether the
    // run is interactive.
    EXPECT_TRUE(m_ac.ValidarAumentoDisminucion(id(), true, false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{A + QStringLiteral(", el Material A1 Tiene Movimiento de Traslado Numero %1 Posterior a la "
                                             "Fecha ")
                                  .arg(posterior)})
        << "the later movement comes before the exclusion date; the chain shows a box although not interactive";
    // Removing the line is enough, though the document's header stays: the check finds movements
    // through their lines.
    sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ?"), {posterior});
    m_ui.clearCalls();
    EXPECT_FALSE(m_ac.ValidarAumentoDisminucion(id(), false, true))
        << "the reversal runs the later-movement check alone";
    // The same data now fails when posting, so the exclusion date belongs to the posting side of
    // this chain alone.
    EXPECT_TRUE(m_ac.ValidarAumentoDisminucion(id(), true, true));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{A + QStringLiteral(", el material A1 tiene fecha de exclusion 05/02/2024 ")});
}

// Assets A2, A3 and A4 follow A1 in the document's lines: A2 has an exclusion date, A3 and A4 a later
// movement. The chain's earlier check refuses first, with the first of its offending lines.
TEST_F(ValidacionesTest, AChainReportsTheFirstOffendingLineOfItsFirstFailingCheck) {
    // Id of the entry that SetUp creates second. The added assets get a line on it so that they
    // too have an earlier entry.
    const int entrada = 2;
    for (int matid : {2, 3, 4}) {
        activo({.matid = matid});
        fila({.matid = matid});
        linea(m_doc, {.matid = matid, .costo = 1000});
        linea(entrada, {.matid = matid});
    }
    sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-05' WHERE CODIGO = 'A2'"));
    std::vector<int> posteriores;
    for (int matid : {3, 4}) {
        posteriores.push_back(documento({.tipo = "TR", .fecha = QDate(2024, 3, 25)}));
        linea(posteriores.back(), {.matid = matid});
    }
    const auto posterior = [&](int codigo, int numero) {
        return A + QStringLiteral(", el Material A%1 Tiene Movimiento de Traslado Numero %2 Posterior a la Fecha ")
                       .arg(codigo)
                       .arg(numero);
    };
    // A2 comes before A3 in the document, yet A3 is reported first, because the later-movement
    // check goes over all the lines before the exclusion date is looked at. A2 appears only once
    // both movements are gone.
    const QStringList esperados[] = {
        {posterior(3, posteriores[0])},
        {posterior(4, posteriores[1])},
        {A + QStringLiteral(", el material A2 tiene fecha de exclusion 05/02/2024 ")},
    };
    for (const QStringList& esperado : esperados) {
        SCOPED_TRACE(esperado.front().toStdString());
        m_ui.clearCalls();
        EXPECT_TRUE(m_ac.ValidarAumentoDisminucion(id(), true, true));
        EXPECT_EQ(m_ui.messageTexts(), esperado);
        // Each round drops the movement just reported, so that the next round meets the next
        // refusal. In the last round the list is already empty, and front would be undefined.
        if (!posteriores.empty()) {
            sql(QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ?"), {posteriores.front()});
            posteriores.erase(posteriores.begin());
        }
    }
}

TEST_F(ValidacionesTest, TheThreeSwitches) {
    // Same date: refused unless GASENMOVMISMAFECHA is "S".
    otro("TR", QDate(2024, 3, 12));
    EXPECT_TRUE(m_ac.ValidarTraslado(id(), true, true));
    // This stays "S" for the rest of the test; the movement of the same date is still there and
    // would otherwise refuse the transfers below.
    m_global.GrabaVariable(QStringLiteral("GASENMOVMISMAFECHA"), QStringLiteral("S"));
    EXPECT_FALSE(m_ac.ValidarTraslado(id(), true, true));

    // Delivered in loan: a transfer between services passes with GASENTSCOMOD "S", a transfer
    // between warehouses does not.
    sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'EC'"));
    m_ui.clearCalls();
    EXPECT_TRUE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_TRUE(m_ac.ValidarCambioResponsable(id(), true, true));
    m_global.GrabaVariable(QStringLiteral("GASENTSCOMOD"), QStringLiteral("S"));
    EXPECT_FALSE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_FALSE(m_ac.ValidarCambioResponsable(id(), true, true));
    EXPECT_TRUE(m_ac.ValidarTrasladoBodegas(id(), true, true));
    // The three refusals since clearCalls are the transfer and the change of holder before the
    // switch, and the warehouse transfer after it. The two accepted runs add nothing.
    EXPECT_EQ(m_ui.messageTexts().size(), 3);

    // Implementation exits: their reversal skips the confirmation check.
    doc(QStringLiteral("TIPOMOV = 'SA', TIPOSAL = 'BJ', FECHASENTAD = '2024-03-12'"));
    sql(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S'"));
    // Passing false asks for the reversal, which is why the document was given a posting date
    // above. The confirmation refuses both chains until IMPLEMENTACION is set.
    EXPECT_TRUE(m_ac.ValidarSalida(id(), false, true));
    EXPECT_TRUE(m_ac.ValidarAvaluo(id(), false, true));
    doc(QStringLiteral("IMPLEMENTACION = 'S'"));
    EXPECT_FALSE(m_ac.ValidarSalida(id(), false, true));
    EXPECT_FALSE(m_ac.ValidarAvaluo(id(), false, true));
    EXPECT_TRUE(m_ac.ValidarReactivacionSalida(id(), false, true)) << "the reactivation's reversal always checks it";
}

// Posted AV documents are ignored on a later day and on the document's own day alike, with
// GASENMOVMISMAFECHA left unset. A TR on the same day would refuse in that state.
TEST_F(ValidacionesTest, ALaterAppraisalDoesNotRefuse) {
    otro("AV", QDate(2024, 3, 28));
    otro("AV", QDate(2024, 3, 12));
    EXPECT_FALSE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    otro("TR", QDate(2024, 3, 28), nullptr, false);
    EXPECT_FALSE(m_ac.ValidarTraslado(id(), true, true)) << "a pending movement does not count";
}

// Written off on 1 February: refused while its reactivation is pending, accepted once it is
// posted; a later write-off refuses again.
TEST_F(ValidacionesTest, AnEarlierWriteOffStopsRefusingOnceItsReactivationIsPosted) {
    const int baja = otro("SA", QDate(2024, 2, 1), "BJ");
    const QString refusal = A + QStringLiteral(", el Material A1 Tiene Movimiento de Salida Tipo Baja Numero %1 "
                                               "Anterior a la Fecha ");
    const int reactivacion = otro("RB", QDate(2024, 2, 20), nullptr, false);
    EXPECT_TRUE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{refusal.arg(baja)});
    // A filled FECHASENTAD is what makes a document posted; nothing else about the reactivation
    // changes between the two runs.
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = FECHA WHERE TRANSAID = ?"), {reactivacion});
    m_ui.clearCalls();
    EXPECT_FALSE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // This exit is dated after the reactivation of 20 February, so the reactivation does not cover
    // it.
    const int otraBaja = otro("SA", QDate(2024, 3, 1), "HU");
    EXPECT_TRUE(m_ac.ValidarTraslado(id(), true, true));
    EXPECT_EQ(m_ui.messageTexts().size(), 1);
    // Either exit may be the one named: the test fixes that there is a single refusal, not which
    // of the two it reports.
    EXPECT_TRUE(m_ui.messageTexts().front().contains(QStringLiteral("Salida Tipo Baja Numero %1").arg(baja)) ||
                m_ui.messageTexts().front().contains(QStringLiteral("Salida Tipo Hurto Numero %1").arg(otraBaja)));
}

TEST_F(ValidacionesTest, AnAssetCreatedAfterThePostingPeriodStopsEveryChainAtItsFirstCheck) {
    // January 2025 has a lower month than March 2024, so a check that compared months without the
    // year would let it pass. The exclusion date and the later movement give later checks a reason
    // to refuse as well, which makes the message prove the order.
    sql(QStringLiteral("UPDATE MATERIAL SET MESINI = '01', ANOINI = 2025, FECEXCLUSION = '2024-02-05'"));
    otro("TR", QDate(2024, 3, 25));
    // The codes only label the trace. A chain not listed here is not covered by this test, so a
    // new one needs its row.
    const std::pair<const char*, Cadena> cadenas[] = {
        {"EN", &TGLobalAC::ValidarEntrada},
        {"SA", &TGLobalAC::ValidarSalida},
        {"AV", &TGLobalAC::ValidarAvaluo},
        {"CS", &TGLobalAC::ValidarConfirmacionSalida},
        {"RB", &TGLobalAC::ValidarReactivacionSalida},
        {"EX", &TGLobalAC::ValidarExclusion},
        {"TR", &TGLobalAC::ValidarTraslado},
        {"TB", &TGLobalAC::ValidarTrasladoBodegas},
        {"CR", &TGLobalAC::ValidarCambioResponsable},
        {"CG", &TGLobalAC::ValidarReclasificacion},
        {"VD", &TGLobalAC::ValidarAumentoDisminucion},
        {"DE", &TGLobalAC::ValidarDeterioro},
        {"UB", &TGLobalAC::ValidarCambioUbicacion},
        {"RE", &TGLobalAC::ValidarReintegro},
        {"CE", &TGLobalAC::ValidarCambioEstimacion},
    };
    for (const auto& [tipo, cadena] : cadenas) {
        SCOPED_TRACE(tipo);
        // Without this the messages of the chains already run would still be in the list compared
        // below.
        m_ui.clearCalls();
        EXPECT_TRUE((m_ac.*cadena)(id(), true, true));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{A + QStringLiteral(", la Fecha de Creacion del Material: A1, es Superior al Periodo y "
                                                 "Año Seleccionados")});
    }
}

} // namespace
