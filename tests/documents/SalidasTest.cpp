#include "tests/documents/DocumentoPrueba.h"

#include "documents/U_ReglasSalidas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <functional>

using interaction::MessageKind;

class Salidas : public DocumentoPrueba {
protected:
    // Returns a single value, so a query without a filter makes sense only while the table holds
    // one row of interest.
    QVariant valor(const char* consulta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta), valores);
    }
    // ANA may use the warehouse B1 only, under GMANBODPERM "S".
    void restringida() {
        // The id is kept because a later check places the asset in this very warehouse.
        m_bodega2 = servicio("B1");
        m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (7, ?)"),
                                 {m_bodega2});
    }
    int m_bodega2 = 0;
};

TEST_F(Salidas, AnExitHeaderChecksItsServiceReceiverBuyerAreaAndTheSharedFolder) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES ('AR1', 'GERENCIA')"));
    // Each case spoils one thing in an otherwise valid header and names the message and the box to
    // be focused. A text of spaces counts as missing, for the service and for the shared folder's
    // path alike.
    const TCasoRechazo casos[] = {
        {[this] { m_vista.setText("Edservicio", " "); }, "Debe digitar el codigo del Servicio !", "Edservicio"},
        {[this] { m_vista.setText("Edservicio", "S99"); }, "Servicio No existe!", "Edservicio"},
        {[this] { m_vista.setText("Edrecibido", ""); }, "Debe digitar el código del que recibe !", "Edrecibido"},
        {[this] { m_vista.setText("Edrecibido", "123"); }, "Tercero No existe!", "Edrecibido"},
        {[this] { m_vista.setText("cmbtiposal", "Para la venta"); }, "Debe digitar el código del Comprador !",
         "EdComprador"},
        {[this] {
             // The buyer is looked at for a sale, so the kind has to be set before an unknown
             // buyer can be refused.
             m_vista.setText("cmbtiposal", "Para la venta");
             m_vista.setText("EdComprador", "555");
         },
         "Tercero No existe!", "EdComprador"},
        {[this] { m_global.ManejaAreas = true; }, "Debe asignar el area administrativa al documento", "edtAreaAdm"},
        {[this] {
             m_global.ManejaAreas = true;
             m_vista.setText("edtAreaAdm", "AR9");
         },
         "Area administrativa no existe documento", "edtAreaAdm"},
        {[this] { m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), QStringLiteral("  ")); },
         "Debe Configurar la Ruta de la Carpeta Compartida en Configuraciones Generales", "DBArchivo"},
    };
    rechazosCabecera(TTipoMov::SA, casos);
    TDocumento& d = m_documentos->Documento(TTipoMov::SA);

    // A sale to the third party, with areas in use, between entities.
    abrir(TTipoMov::SA);
    m_global.ManejaAreas = true;
    // Every box that one of the cases above spoiled and a sale needs is given a valid value, and
    // the transfer box is ticked through the list of marked boxes.
    m_vista.setText("edtAreaAdm", "AR1");
    m_vista.setText("cmbtiposal", "Para la venta");
    m_vista.setText("EdComprador", "100");
    m_marcadas << QStringLiteral("ChkTrasEnt");
    m_ui.clearCalls();
    nuevo(d, QStringLiteral("001"));
    // The abort is not a refusal here: no message is shown and the row is in the table. The
    // document saves the new record itself and then ends the data set's own insertion.
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // Reads kind, destination, receiver, buyer, area and transfer mark as one text. The receiver
    // and the buyer are the same third party, hence the second marker used twice.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT T.TIPOSAL || ' ' || T.DESTINO || ' ' || T.RECIBE || ' ' || "
                                            "T.COMPRADOR || ' ' || TRIM(A.CODAREAD) || ' ' || T.TRASENT FROM TRANSA T "
                                            "JOIN AREAD A ON A.AREADID = T.AREADID")),
              QStringList{QStringLiteral("PV %1 %2 %2 AR1 S").arg(servicio("S1")).arg(tercero("100"))});
    ASSERT_EQ(d.Cabecera.recordCount(), 1);
    // After the save the header has been read again, so the names joined to the codes are there as
    // well.
    EXPECT_EQ(d.Cabecera.value(u"nomdestino").toString(), QStringLiteral("SISTEMAS"));
    EXPECT_EQ(d.Cabecera.value(u"nomtiposal").toString(), QStringLiteral("Para la Venta"));

    // Without areas in use the header keeps none; an unticked box is "N".
    m_global.ManejaAreas = false;
    m_marcadas.clear();
    d.Cabecera.edit();
    // Unlike a new record, an edited one is posted without an abort.
    d.Cabecera.post();
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT COALESCE(AREADID, 0) || ' ' || TRASENT FROM TRANSA")),
        QStringList{"0 N"});
}

// The same item can be shown under another name depending on the document: "Por Responsabilidad"
// is stored as RE in all three, but appears as "Responsabilidad" on exits and confirmations and in
// full on reactivations.
TEST_F(Salidas, TheKindListGivesEachKindsCodeAndAnItemWithoutCodeKeepsTheOneThere) {
    const struct {
        TTipoMov tipo;
        const char* elegido;
        const char* tipoSal;
        const char* nombre;
    } casos[] = {
        {TTipoMov::SA, "Donacion", "DO", "A Donacion"},
        {TTipoMov::SA, "Por Responsabilidad", "RE", "Responsabilidad"},
        {TTipoMov::CS, "Por Responsabilidad", "RE", "Responsabilidad"},
        {TTipoMov::CS, "Ajuste", "AJ", "Ajuste"},
        {TTipoMov::RB, "Por Responsabilidad", "RE", "Por Responsabilidad"},
        {TTipoMov::RB, "", "HU", "Hurto"},
        {TTipoMov::SA, "", "HU", "Hurto"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(TipoDocumento(c.tipo).codigo) + " '" + c.elegido + "'");
        // One document per turn, since the kind is read below without naming its id.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        const int id = documento(c.tipo, QStringLiteral("001"));
        // Starting from HU makes both outcomes visible: a chosen item must replace it, and a
        // choice without a code must leave HU, shown as "Hurto".
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'HU' WHERE TRANSAID = ?"), {id});
        TDocumento& d = abrir(c.tipo);
        m_vista.setText("cmbtiposal", texto(c.elegido));
        m_ui.clearCalls();
        d.Cabecera.edit();
        d.Cabecera.post();
        EXPECT_TRUE(m_ui.messages().empty());
        EXPECT_EQ(valor("SELECT TIPOSAL FROM TRANSA").toString(), QString::fromLatin1(c.tipoSal));
        EXPECT_EQ(d.Cabecera.value(u"nomtiposal").toString(), texto(c.nombre));
    }
}

TEST_F(Salidas, AnEditedExitRunsItsCustomEventWithItsIdAndANewOneDoesNot) {
    QStringList corridos;
    // The executor notes the event's name with the parameter as it stands at that moment, which
    // proves that the id was set before the event ran.
    m_global.AsignarEjecutorEventos([&](const QString& nombre) {
        corridos << nombre + QStringLiteral(" ") + m_global.Parametro1;
        // With false the save is expected to go on, as the changed detail shows further down.
        return false;
    });
    TDocumento& d = abrir(TTipoMov::SA);
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // The new exit is saved by now, so the empty list means that inserting runs no event.
    EXPECT_TRUE(corridos.isEmpty());
    const int id = valor("SELECT TRANSAID FROM TRANSA").toInt();

    // The same document is edited, now that it has an id to hand to the event.
    d.Cabecera.edit();
    d.Cabecera.setValue(u"DETALLE", QStringLiteral("revisada"));
    d.Cabecera.post();
    EXPECT_EQ(corridos, QStringList{QStringLiteral("EDIT_SALACT %1").arg(id)});
    EXPECT_EQ(valor("SELECT DETALLE FROM TRANSA").toString(), QStringLiteral("revisada")) << "the save goes on";

    // A confirmation runs none.
    documento(TTipoMov::CS, QStringLiteral("001"));
    TDocumento& cs = abrir(TTipoMov::CS);
    cs.Cabecera.edit();
    cs.Cabecera.post();
    // The single entry is still that of the exit edited before.
    EXPECT_EQ(corridos.size(), 1);
}

TEST_F(Salidas, EachExitLineCheckRefusesWithItsMessage) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (51, '1110', 'CAJA')"));
    for (const char* area : {"AR5", "AR6"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES (?, ?)"),
                                 {QString::fromLatin1(area), QString::fromLatin1(area)});
    // Sets the exit's area to AR5 and the asset's to AR6, so that the two disagree. Two cases use
    // it: the line is refused in a company of type "P" and accepted in one of type "O".
    const auto areas = [this] {
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET AREADID = (SELECT AREADID FROM AREAD WHERE "
                                                "CODAREAD = 'AR5')"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET AREADID = (SELECT AREADID FROM AREAD WHERE "
                                                "CODAREAD = 'AR6')"));
    };
    // Each case names the exit's kind, a change made just before the line is added, and the
    // expected message with its box. The asset starts in service S1, which suits a write-off but
    // not an exit into service; the cases that need it elsewhere move it in their own step.
    const struct {
        const char* caso;
        const char* tipoSal;
        std::function<void()> preparar;
        const char* mensaje; // null: accepted
        const char* foco;
    } casos[] = {
        {"ES into a non-warehouse", "ES", [] {},
         "El Artículo se Encuentra asignado a un Servicio que no es Bodega, No se puede Realizar Transacción A "
         "Servicio!! ",
         "EdArticulo"},
        {"BJ in service", "BJ", [] {}, nullptr, nullptr},
        {"ES from the warehouse", "ES", [this] { saldo(m_silla, servicio("BOD"), {.enServicio = QVariant()}); },
         nullptr, nullptr},
        {"BJ not given out", "BJ", [this] { saldo(m_silla, servicio("S1"), {.enServicio = QVariant()}); },
         "El Artículo no tiene Salida a Servicio!! ", "EdArticulo"},
        {"BJ without balance row", "BJ",
         [this] { m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_silla}); },
         "El Artículo no tiene Salida a Servicio!! ", "EdArticulo"},
        {"BJ in the warehouse", "BJ", [this] { saldo(m_silla, servicio("BOD"), {.enServicio = QStringLiteral("N")}); },
         nullptr, nullptr},
        {"ES of a component", "ES",
         [this] {
             // The asset is first put in the warehouse, not given out, which the earlier case
             // shows to be acceptable. Being a component is then the only reason left to refuse
             // it.
             saldo(m_silla, servicio("BOD"), {.enServicio = QVariant()});
             m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (?, ?)"),
                                      {m_silla, m_mesa});
         },
         "Un Componente no es permitido en movimiento Salida a Servicio!! ", "EdArticulo"},
        {"PV without account", "PV", [] {}, "Debe digitar la Cuenta DB !", "EdCtaDb"},
        {"PV unknown account", "PV", [this] { m_vista.setText("EdCtaDb", "9999"); }, "Cuenta No existe!", "EdCtaDb"},
        {"PV with account", "PV", [this] { m_vista.setText("EdCtaDb", "1110"); }, nullptr, nullptr},
        {"P company, other area", "BJ",
         [this, areas] {
             // Only this case changes the company's type; the loop sets it back to "O" at the
             // start of each turn.
             m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
             areas();
         },
         "El bien no pertenece al area administrativa!! ", "EdArticulo"},
        {"O company, other area", "BJ", areas, nullptr, nullptr},
        {"unknown location", "BJ", [this] { m_vista.setText("EditUbica", "U9"); }, "La ubicación no existe!! ",
         "EditUbica"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the component link, the lines and the headers of the turn before. The lines go
        // before the headers they belong to.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM MATERIALSELF"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        // Brings the asset back to S1, undoing a case that moved it or deleted its balance rows.
        saldo(m_silla, servicio("S1"));
        const int id = documento(TTipoMov::SA, QStringLiteral("001"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = ? WHERE TRANSAID = ?"),
                                 {QString::fromLatin1(c.tipoSal), id});
        TDocumento& d = abrir(TTipoMov::SA);
        // Runs with the document already open, so box texts set by the case are the last ones
        // written. The refresh that follows brings in what it changed in the header by SQL, such
        // as the area.
        c.preparar();
        d.Cabecera.refresh();
        m_vista.setText("EdArticulo", "A001");
        m_ui.clearCalls();
        d.Lineas.append();
        // A null message means that the line must be accepted.
        lineaNueva(d, c.mensaje, c.foco);
    }
}

TEST_F(Salidas, ALineTakesTheAssetsServiceAndTheNewLocationAndASaleItsAccount) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (51, '1110', 'CAJA')"));
    const int id = documento(TTipoMov::SA, QStringLiteral("001"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'PV' WHERE TRANSAID = ?"), {id});
    TDocumento& d = abrir(TTipoMov::SA);
    // The spaces around the account must not matter: the line has to store id 51, that of 1110.
    m_vista.setText("EdCtaDb", " 1110 ");
    m_vista.setText("EditUbica", "U1");
    m_vista.setText("EdArticulo", "A001");
    d.Lineas.append();
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    // The location is emptied for the second line, to show that it is optional and not carried
    // over from the first. The account box keeps its text and serves both lines.
    m_vista.setText("EditUbica", "");
    m_vista.setText("EdArticulo", "A002");
    d.Lineas.append();
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    // Both lines take S1 as their origin from the asset, as no origin was typed. The missing
    // location of the second is shown as "-".
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT D.CTADB || ' ' || D.ORIGEN || ' ' || COALESCE(U.CODUBICA, '-') FROM "
                                      "DETRANSA D LEFT JOIN UBICACION U ON U.UBICACIONID = D.UBICACIONID ORDER "
                                      "BY D.DETRANSAID")),
        (QStringList{QStringLiteral("51 %1 U1").arg(servicio("S1")), QStringLiteral("51 %1 -").arg(servicio("S1"))}));
}

TEST_F(Salidas, ThePermittedWarehousesBindEachKindItsWayButNotAdmin) {
    // From here the user is limited to B1, so BOD is a warehouse he may not use and S1 is not a
    // warehouse at all.
    restringida();
    // The two texts differ in one letter: exits use the first, confirmations and reactivations the
    // second.
    const QString permitida = texto("El Bien Pertenece a una Bodega no Permitida Para el Usuario!!");
    const QString permitido = texto("El Bien Pertenece a una Bodega no Permitido Para el Usuario!!");
    // Exits and confirmations are stopped only when the asset lies in a warehouse that is not
    // permitted, and pass from S1. A reactivation is stopped in both places. ADMIN passes in the
    // cases that stop ANA.
    const struct {
        TTipoMov tipo;
        const char* usuario;
        bool enBodega; // the asset lies in the warehouse BOD, else in the service S1
        const QString* mensaje;
    } casos[] = {
        {TTipoMov::SA, "ANA", true, &permitida},  {TTipoMov::SA, "ADMIN", true, nullptr},
        {TTipoMov::SA, "ANA", false, nullptr},    {TTipoMov::CS, "ANA", true, &permitido},
        {TTipoMov::CS, "ANA", false, nullptr},    {TTipoMov::CS, "ADMIN", true, nullptr},
        {TTipoMov::RB, "ANA", false, &permitido}, {TTipoMov::RB, "ANA", true, &permitido},
        {TTipoMov::RB, "ADMIN", false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(TipoDocumento(c.tipo).codigo) + " " + c.usuario + (c.enBodega ? " BOD" : " S1"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        // The exemption goes by the user's name, so it is set before the document is opened and
        // the line posted.
        m_global.UsuarioNombre = QString::fromLatin1(c.usuario);
        saldo(m_silla, servicio(c.enBodega ? "BOD" : "S1"), {.enServicio = QStringLiteral("N")});
        documento(c.tipo, QStringLiteral("001"));
        TDocumento& d = abrir(c.tipo);
        m_vista.setText("EdArticulo", "A001");
        m_ui.clearCalls();
        d.Lineas.append();
        if (c.mensaje) {
            rechazado(d.Lineas, *c.mensaje, QStringLiteral("EdArticulo"));
            // A refused line stays in the data set as a pending insertion, so it is dropped before
            // the next turn.
            d.Lineas.cancel();
        } else {
            EXPECT_THROW(d.Lineas.post(), data::Abort);
            EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
        }
    }

    // A reactivation in the permitted warehouse passes.
    m_global.UsuarioNombre = QStringLiteral("ANA");
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    saldo(m_silla, m_bodega2, {.enServicio = QStringLiteral("N")});
    documento(TTipoMov::RB, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::RB);
    m_vista.setText("EdArticulo", "A001");
    m_ui.clearCalls();
    d.Lineas.append();
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    // The line was stored with B1, where the asset lies, as its origin.
    EXPECT_EQ(valor("SELECT ORIGEN FROM DETRANSA").toInt(), m_bodega2);
}

TEST_F(Salidas, AWriteOffIsConfirmedOrReactivatedOnlyForAnAssetWrittenOff) {
    for (TTipoMov tipo : {TTipoMov::CS, TTipoMov::RB}) {
        SCOPED_TRACE(TipoDocumento(tipo).codigo);
        // The turn before gave A001 a write-off date, which would let this turn's first line
        // through.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        const int id = documento(tipo, QStringLiteral("001"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'BJ' WHERE TRANSAID = ?"), {id});
        TDocumento& d = abrir(tipo);
        m_vista.setText("EdArticulo", "A001");
        m_ui.clearCalls();
        d.Lineas.append();
        rechazado(d.Lineas, texto("El Artículo no tiene baja!! "), QStringLiteral("EdArticulo"));
        // The refused line is cancelled so that the same asset can be tried again on a new one.
        d.Lineas.cancel();
        // The date alone is what makes the asset count as written off; the kind of document and
        // the line are the same as in the refused attempt.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-01' WHERE MATID = ?"),
                                 {m_silla});
        m_ui.clearCalls();
        d.Lineas.append();
        EXPECT_THROW(d.Lineas.post(), data::Abort);
        EXPECT_TRUE(m_ui.messages().empty());
        // A theft needs no write-off.
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'HU' WHERE TRANSAID = ?"), {id});
        // The kind was changed by SQL, so the header is read again before the line's check looks
        // at it.
        d.Cabecera.refresh();
        // A002 has no write-off date, so its acceptance shows that the date is not asked for when
        // the kind is a theft.
        m_vista.setText("EdArticulo", "A002");
        d.Lineas.append();
        EXPECT_THROW(d.Lineas.post(), data::Abort);
        EXPECT_TRUE(m_ui.messages().empty());
        // Both accepted lines, A001's and A002's, are on this document with the service S1 as
        // origin; the refused one left no row.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ? AND ORIGEN = ?"),
                         {id, servicio("S1")}),
                  2);
    }
}
