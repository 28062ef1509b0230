/*
 * Drives headers and lines of movement kinds such as TR, TB, TC, CR and UB against a test
 * database, and checks which warning stops a post, which box gets the focus and which ids reach
 * TRANSA and DETRANSA. A test names the boxes that differ from a set of accepted values; the
 * fixture opens the document, overwrites those boxes, posts and compares. A post throws
 * data::Abort both when it is refused and when it has saved, so the recorded messages and the
 * stored rows tell the two apart. The column readers have no WHERE clause, so tests delete earlier
 * documents before storing another.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using interaction::MessageKind;

namespace {

// What the boxes hold besides the accepted values, the warning expected and the box it focuses.
struct TCaso {
    // Box name and typed text, applied in order. The pointers are kept without copying the
    // characters, so entries have to be string literals or outlive the case.
    std::vector<std::pair<const char*, const char*>> cajas;
    // Compared as a whole, down to trailing spaces such as the one ending "El Artículo no existe!!
    // ". It also labels the case when an expectation fails.
    const char* mensaje;
    const char* foco;
};

} // namespace

class ReglasTraslados : public DocumentoPrueba {
protected:
    // Overwrites the named boxes and leaves the rest as abrir left them, so an empty list means
    // the accepted values alone. Names and texts are read as Latin-1; the cases keep both to plain
    // ASCII, while accented warnings go through the texto function instead.
    void teclear(const std::vector<std::pair<const char*, const char*>>& cajas) {
        for (const auto& [caja, texto] : cajas)
            m_vista.setText(QString::fromLatin1(caja), QString::fromLatin1(texto));
    }
    // Each case refused with its one warning and focus, the header left in insert, nothing stored.
    void cabecerasRechazadas(TTipoMov tipo, const std::vector<TCaso>& casos) {
        for (const TCaso& c : casos) {
            SCOPED_TRACE(c.mensaje);
            // Reopening for each case puts the accepted values back in the boxes. Without it the
            // "BOD" typed as origin in one TR case would still be there in the next, which changes
            // only the destination, and the wrong warning would come up.
            TDocumento& d = abrir(tipo);
            teclear(c.cajas);
            // Drops whatever opening recorded, because the message list is compared whole: one
            // extra entry would fail the case.
            m_ui.clearCalls();
            nuevo(d, QStringLiteral("001"));
            EXPECT_THROW(d.Cabecera.post(), data::Abort);
            EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, texto(c.mensaje))});
            EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.foco));
            EXPECT_EQ(d.Cabecera.state(), data::State::Insert);
            // The refused post leaves the record in insert, so it is dropped before the next case
            // opens the document again.
            d.Cabecera.cancel();
        }
        // Counts the whole table, so the caller must start with TRANSA empty; a document stored
        // earlier in the same test has to be deleted first.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
    }
    // A new header stored with what the boxes hold; its row.
    void cabeceraGuardada(TTipoMov tipo, const std::vector<std::pair<const char*, const char*>>& cajas) {
        TDocumento& d = abrir(tipo);
        teclear(cajas);
        m_ui.clearCalls();
        nuevo(d, QStringLiteral("001"));
        // Abort is expected on success too: the rule writes the row itself and then stops the
        // dataset's own post. The empty message list below is what separates this from a refusal.
        EXPECT_THROW(d.Cabecera.post(), data::Abort) << "stored by its own insert";
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    }
    // Reads one column with no WHERE clause, so the answer means something only while TRANSA holds
    // a single row. The name is joined into the SQL text and must be a column name written in the
    // test.
    QVariant columna(const char* nombre) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(nombre) +
                                       QStringLiteral(" FROM TRANSA"));
    }
    // Lines of a pending document of the kind: each case refused with its warning and focus.
    void lineasRechazadas(TTipoMov tipo, const std::vector<TCaso>& casos) {
        // One document serves all the cases. It stays in TRANSA afterwards, which is why callers
        // delete it before creating another; the final count is limited to its id.
        const int transaId = documento(tipo, QStringLiteral("001"));
        for (const TCaso& c : casos) {
            SCOPED_TRACE(c.mensaje);
            TDocumento& d = abrir(tipo);
            teclear(c.cajas);
            m_ui.clearCalls();
            d.Lineas.append();
            EXPECT_THROW(d.Lineas.post(), data::Abort);
            EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, texto(c.mensaje))});
            EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.foco));
            EXPECT_EQ(d.Lineas.state(), data::State::Insert);
            d.Lineas.cancel();
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"), {transaId}), 0);
    }
    // A line stored with what the boxes hold; the document's id.
    int lineaGuardada(TTipoMov tipo, const std::vector<std::pair<const char*, const char*>>& cajas) {
        // The header row is created before abrir so that the opened document has a master for the
        // new line. As with headers, the post ends in Abort after saving, and silence is the sign
        // of success.
        const int transaId = documento(tipo, QStringLiteral("001"));
        TDocumento& d = abrir(tipo);
        teclear(cajas);
        m_ui.clearCalls();
        d.Lineas.append();
        EXPECT_THROW(d.Lineas.post(), data::Abort) << "stored by its own insert";
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
        return transaId;
    }
    // Like columna, without a WHERE clause: use it while DETRANSA holds the one line under test.
    QVariant deLinea(const char* nombre) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(nombre) +
                                       QStringLiteral(" FROM DETRANSA"));
    }
};

// Each entry spoils one box of a valid transfer. The spaces are deliberate: "  " counts as blank
// and " BOD" is still recognised as BOD, so texts are trimmed before being tested. "  S1 " equals
// the accepted origin S1 once trimmed, and that clash sends the focus to the origin although the
// destination was the box typed in.
TEST_F(ReglasTraslados, TransferBetweenServicesHeaderRefusals) {
    cabecerasRechazadas(
        TTipoMov::TR,
        {
            {{{"Edorigen", ""}}, "Debe digitar el Servicio origen !", "Edorigen"},
            {{{"Edorigen", "X9"}}, "Servicio No existe!", "Edorigen"},
            {{{"Edorigen", "BOD"}}, "Servicio Origen Seleccionado no Debe ser Igual al Servicio en Bodega", "Edorigen"},
            {{{"Eddestino", "  "}}, "Debe digitar el Servicio destino !", "Eddestino"},
            {{{"Eddestino", "X9"}}, "Servicio No existe!", "Eddestino"},
            {{{"Eddestino", " BOD"}},
             "Servicio Destino Seleccionado no Debe ser Igual al Servicio en Bodega",
             "Eddestino"},
            {{{"Eddestino", "  S1 "}}, "El servicio origen y servicio destino deben ser diferentes !", "Edorigen"},
            {{{"Edrecibe", ""}}, "Debe digitar el código del que recibe !", "Edrecibe"},
            {{{"Edrecibe", "999"}}, "Tercero No existe!", "Edrecibe"},
            {{{"Edrecibe", "300"}}, "El Tercero PEDRO RUIZ se Encuentra Inactivo", "Edrecibe"},
            {{{"Edentrega", ""}}, "Debe digitar el código del que Entrega !", "Edentrega"},
            {{{"Edentrega", "999"}}, "Tercero No existe!", "Edentrega"},
        });
}

// Swaps the accepted direction, S2 to S1, so ids cannot match by being left at their defaults. The
// receiver is not typed and comes from the accepted value 100. Third party 300 is inactive:
// refused as receiver in the test above, accepted here as deliverer.
TEST_F(ReglasTraslados, ATransferBetweenServicesStoresItsIdsAndAnInactiveDelivererPasses) {
    cabeceraGuardada(TTipoMov::TR, {{"Edorigen", " S2 "}, {"Eddestino", "S1"}, {"Edentrega", "300"}});
    EXPECT_EQ(columna("ORIGEN").toInt(), servicio("S2"));
    EXPECT_EQ(columna("DESTINO").toInt(), servicio("S1"));
    EXPECT_EQ(columna("RECIBE").toInt(), tercero("100"));
    EXPECT_EQ(columna("ENTREGA").toInt(), tercero("300"));
    EXPECT_EQ(columna("TIPOMOV").toString(), QStringLiteral("TR"));
}

// Differs from the transfer between services in two ways: both ends must be warehouses, and an
// inactive deliverer is refused as well as an inactive receiver. The accepted pair is B1 to B2, so
// typing " B1" as the final warehouse makes both ends equal after trimming.
TEST_F(ReglasTraslados, TransferBetweenWarehousesHeaderRefusals) {
    cabecerasRechazadas(TTipoMov::TB,
                        {
                            {{{"EdBodini", ""}}, "Debe digitar la Bodega Inicial !", "EdBodini"},
                            {{{"EdBodini", "X9"}}, "Servicio No existe !", "EdBodini"},
                            {{{"EdBodini", "S1"}}, "Servicio Inicial Seleccionado no es Bodega !", "EdBodini"},
                            {{{"EdBodfin", ""}}, "Debe digitar la Bodega Final !", "EdBodfin"},
                            {{{"EdBodfin", "X9"}}, "Servicio No existe !", "EdBodfin"},
                            {{{"EdBodfin", "S2"}}, "Servicio Final Seleccionado no es Bodega !", "EdBodfin"},
                            {{{"EdBodfin", " B1"}}, "La Bodega Inicial y Final deben ser diferentes !", "EdBodini"},
                            {{{"Edrecibe", "300"}}, "El Tercero PEDRO RUIZ se Encuentra Inactivo", "Edrecibe"},
                            {{{"Edentrega", ""}}, "Debe digitar el código del que Entrega !", "Edentrega"},
                            {{{"Edentrega", "300"}}, "El Tercero PEDRO RUIZ se Encuentra Inactivo", "Edentrega"},
                        });
}

// BOD is refused at either end of a TR but is a valid start for a TB. The final box is not typed,
// so the accepted B2 is stored.
TEST_F(ReglasTraslados, ATransferBetweenWarehousesMayStartAtTheMainWarehouse) {
    cabeceraGuardada(TTipoMov::TB, {{"EdBodini", "BOD"}});
    EXPECT_EQ(columna("ORIGEN").toInt(), servicio("BOD"));
    EXPECT_EQ(columna("DESTINO").toInt(), servicio("B2"));
}

TEST_F(ReglasTraslados, ARestrictedUserMovesOnlyBetweenHisWarehousesBeforeAnyBlankTest) {
    // With this variable at "S" the user, id 7, is held to the warehouses listed for him in
    // SERVPERMITIDOS, here B1 and B2. A blank box is not in that list, so it gets the permission
    // warning instead of "Debe digitar la Bodega Inicial !". BOD, valid for an unrestricted user,
    // is refused for the same reason.
    m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (7, ?)"),
                             {servicio("B1")});
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (7, ?)"),
                             {servicio("B2")});
    const char* inicial = "No Tiene Permiso Para Realizar El Movimiento En La Bodega Inicial Seleccionada";
    const char* final = "No Tiene Permiso Para Realizar El Movimiento En La Bodega Final Seleccionada";
    cabecerasRechazadas(TTipoMov::TB, {
                                          {{{"EdBodini", ""}}, inicial, "EdBodini"},
                                          {{{"EdBodini", "BOD"}}, inicial, "EdBodini"},
                                          {{{"EdBodfin", "BOD"}}, final, "EdBodfin"},
                                          {{{"EdBodfin", ""}}, final, "EdBodfin"},
                                      });
    // Both ends are on the permitted list, in the reverse of the accepted order, which shows that
    // the list is not tied to one end.
    cabeceraGuardada(TTipoMov::TB, {{"EdBodini", "B2"}, {"EdBodfin", "B1"}});

    // The administrator is not restricted: a blank box is only blank.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    // The variable and the permitted rows stay as they were; changing the user name alone brings
    // the ordinary blank warning back.
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    cabecerasRechazadas(TTipoMov::TB, {{{{"EdBodini", ""}}, "Debe digitar la Bodega Inicial !", "EdBodini"}});
}

TEST_F(ReglasTraslados, AComponentTransferIsNumberedInItsOwnSeries) {
    // Two counters are set to different values so that a mix-up shows: saving the TC must take its
    // own from 002 to 003 and leave TR at 005.
    contador(TTipoMov::TR, QStringLiteral("005"));
    contador(TTipoMov::TC, QStringLiteral("002"));
    cabeceraGuardada(TTipoMov::TC, {});
    EXPECT_EQ(consecutivo(TTipoMov::TC).toString(), QStringLiteral("003"));
    EXPECT_EQ(consecutivo(TTipoMov::TR).toString(), QStringLiteral("005"));
    EXPECT_EQ(columna("TIPOMOV").toString(), QStringLiteral("TC"));
}

// Typing " 100 " as deliverer matches the accepted receiver 100 after trimming, and the warning
// focuses the deliverer. The inactive case appears for the receiver alone, since an inactive
// deliverer is accepted for this kind.
TEST_F(ReglasTraslados, ChangeOfResponsibleHeaderRefusals) {
    cabecerasRechazadas(
        TTipoMov::CR,
        {
            {{{"Edrecibe", ""}}, "Debe digitar el código del que recibe !", "Edrecibe"},
            {{{"Edrecibe", "999"}}, "Tercero No existe!", "Edrecibe"},
            {{{"Edrecibe", "300"}}, "El Tercero PEDRO RUIZ se Encuentra Inactivo", "Edrecibe"},
            {{{"Edentrega", ""}}, "Debe digitar el código del que Entrega !", "Edentrega"},
            {{{"Edentrega", "999"}}, "Tercero No existe!", "Edentrega"},
            {{{"Edentrega", " 100 "}}, "El Responsable actual debe ser diferente al nuevo responsable !", "Edentrega"},
            {{{"EdUbicacion", "X9"}}, "La Ubicación Destino no Existe!", "EdUbicacion"},
        });
}

TEST_F(ReglasTraslados, AChangeOfResponsibleStoresItsOptionalLocation) {
    // A box of spaces stores NULL, whereas "U2" stores that location's id. An unknown code is
    // still refused, as the X9 case of the previous test shows, so the box is optional but not
    // free.
    const struct {
        const char* ubicacion;
        QVariant esperada;
    } casos[] = {{"   ", QVariant()}, {"U2", ubicacion("U2")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ubicacion);
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        // The counters go together with the documents, so each round saves from the same starting
        // point.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM CONSECUTIVO"));
        cabeceraGuardada(TTipoMov::CR, {{"EdUbicacion", c.ubicacion}, {"Edentrega", "300"}});
        EXPECT_EQ(columna("UBICACIONID"), c.esperada);
        EXPECT_EQ(columna("RECIBE").toInt(), tercero("100"));
        EXPECT_EQ(columna("ENTREGA").toInt(), tercero("300")) << "the current responsible is not tested";
    }
}

// The blank test is made on the untrimmed text here: "" gets the "asignar" warning, while "   "
// passes it, is looked up as a code and gets the "Valida" one. This is unlike the service boxes,
// where spaces count as blank.
TEST_F(ReglasTraslados, ChangeOfLocationHeaderRefusalsComeBeforeTheDate) {
    cabecerasRechazadas(TTipoMov::UB,
                        {
                            {{{"edUbicaOrigen", ""}}, "Debe asignar una Ubicacion Origen", "edUbicaOrigen"},
                            {{{"edUbicaOrigen", "   "}}, "Debe asignar una Ubicacion Origen Valida.", "edUbicaOrigen"},
                            {{{"edUbicaOrigen", "X9"}}, "Debe asignar una Ubicacion Origen Valida.", "edUbicaOrigen"},
                            {{{"edUbicaDestino", ""}}, "Debe asignar una Ubicacion Destino.", "edUbicaDestino"},
                            {{{"edUbicaDestino", " "}}, "Debe asignar una Ubicacion Destino Valida.", "edUbicaDestino"},
                        });
    TDocumento& d = abrir(TTipoMov::UB);
    m_vista.setText(QStringLiteral("edUbicaOrigen"), {});
    m_ui.clearCalls();
    // The record is appended directly instead of through nuevo, leaving the date unset. Two faults
    // are then present at once, and the single message shows which is tested first.
    d.Cabecera.append();
    d.Cabecera.setValue(u"NUMERO", QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Debe asignar una Ubicacion Origen"}) << "before the missing date";
}

TEST_F(ReglasTraslados, AStoredChangeOfLocationSendsTheFocusToItsLines) {
    // The focus goes to the first visible control, grid before search box. With both visible it is
    // DBGdDatosDe, with the search box alone EdBuscarDe, and with neither it stays on EdCampo1.
    const struct {
        QStringList visibles;
        const char* foco;
    } casos[] = {{{"DBGdDatosDe", "EdBuscarDe"}, "DBGdDatosDe"}, {{"EdBuscarDe"}, "EdBuscarDe"}, {{}, "EdCampo1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.foco);
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM CONSECUTIVO"));
        m_visibles = c.visibles;
        // Gives the third case a known place to stay in, and makes the other two prove that the
        // focus really moved.
        m_vista.focus(QStringLiteral("EdCampo1"));
        cabeceraGuardada(TTipoMov::UB, {{"edUbicaDestino", "U1"}});
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.foco));
        // For UB this column holds the origin, with the destination in UBICADESTINO; for CR the
        // same column holds the destination location.
        EXPECT_EQ(columna("UBICACIONID").toInt(), ubicacion("U1"));
        EXPECT_EQ(columna("UBICADESTINO").toInt(), ubicacion("U1")) << "origin and destination may be the same";
    }
}

// An asset counts as being in the origin service only through its row for the document's month.
// A002 has been moved elsewhere and A003 has just a February row, so both get the same warning.
// A001 passes that test, which lets the bad location X9 be reached.
TEST_F(ReglasTraslados, ATransferLineMustBeInTheOriginServiceThisMonth) {
    // The table is in S2; the shelf has a row in S1 only in February.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ? WHERE MATID = ?"),
                             {servicio("S2"), m_mesa});
    const int estante = articulo("A003", "ESTANTE");
    saldo(estante, servicio("S1"), {.mes = "02"});
    const char* fuera = "El Artículo no se encuentra en el Servicio origen seleccionado!! ";
    for (TTipoMov tipo : {TTipoMov::TR, TTipoMov::TB}) {
        SCOPED_TRACE(TipoDocumento(tipo).codigo);
        // The previous kind's document is removed before lineasRechazadas creates its own 001.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        lineasRechazadas(
            tipo, {
                      {{{"EdArticulo", "A002"}}, fuera, "EdArticulo"},
                      {{{"EdArticulo", "A003"}}, fuera, "EdArticulo"},
                      {{{"EdArticulo", "A001"}, {"DBEditUbica", "X9"}}, "La ubicación no existe!! ", "DBEditUbica"},
                  });
    }
}

// " U2 " is trimmed and stored as an id; an empty box is accepted and stored as NULL. The first
// document is deleted before the second is stored because deLinea does not choose between lines.
TEST_F(ReglasTraslados, ATransferLineTakesItsLocationOrNone) {
    lineaGuardada(TTipoMov::TR, {{"EdArticulo", "A001"}, {"DBEditUbica", " U2 "}});
    EXPECT_EQ(deLinea("UBICACIONID").toInt(), ubicacion("U2"));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    lineaGuardada(TTipoMov::TB, {{"EdArticulo", "A001"}, {"DBEditUbica", ""}});
    EXPECT_TRUE(deLinea("UBICACIONID").isNull());
    EXPECT_EQ(deLinea("MATID").toInt(), m_silla);
}

TEST_F(ReglasTraslados, ComponentTransferLineRefusals) {
    abrir(TTipoMov::TC); // the chair and the table are components of P001
    // A008 is a component with no row this month; A009 one held in the main warehouse; A010 a
    // principal in the main warehouse; A011 a principal of another group.
    const int sinFila = articulo("A008", "LAMPARA"), enBodega = articulo("A009", "CAJON");
    const int principalEnBodega = articulo("A010", "ARCHIVADOR"), otroGrupo = articulo("A011", "MUEBLE");
    for (int matId : {sinFila, enBodega})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (?, ?)"),
                                 {matId, m_principal});
    // A008 is linked to P001 but has only a February row, so it is reported as not being a
    // component, the same answer as for P001, which is not one.
    saldo(sinFila, servicio("S1"), {.mes = "02"});
    saldo(enBodega, servicio("BOD"));
    saldo(principalEnBodega, servicio("BOD"));
    // S2 is not a warehouse, so A011 fails on its group alone and not on where it stands.
    saldo(otroGrupo, servicio("S2"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('02', 'VEHICULOS')"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S', GRUPMATID = (SELECT GRUPMATID "
                                            "FROM GRUPMAT WHERE CODIGO = '02') WHERE MATID = ?"),
                             {otroGrupo});
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"),
                             {principalEnBodega});
    const char* componente = "El Artículo no es un Componente!! ";
    const char* bodega = "El Artículo está en Bodega!! ";
    // The first five cases spoil the component; the rest keep the valid component A001 and spoil
    // the principal. The group mismatch is found while testing the pair, and its focus returns to
    // the component box.
    lineasRechazadas(
        TTipoMov::TC,
        {
            {{{"EdArticuloC", ""}}, "Debe digitar el código del Artículo ", "EdArticuloC"},
            {{{"EdArticuloC", "A999"}}, "El Artículo no existe!! ", "EdArticuloC"},
            {{{"EdArticuloC", "P001"}}, componente, "EdArticuloC"},
            {{{"EdArticuloC", "A008"}}, componente, "EdArticuloC"},
            {{{"EdArticuloC", "A009"}}, bodega, "EdArticuloC"},
            {{{"EdArticuloC", "A001"}, {"EdArticuloP", " "}}, "Debe digitar el código del Artículo ", "EdArticuloP"},
            {{{"EdArticuloC", "A001"}, {"EdArticuloP", "A999"}}, "El Artículo no existe!! ", "EdArticuloP"},
            {{{"EdArticuloC", "A001"}, {"EdArticuloP", "A002"}}, "El Artículo no es Principal!! ", "EdArticuloP"},
            {{{"EdArticuloC", "A001"}, {"EdArticuloP", "A010"}}, bodega, "EdArticuloP"},
            {{{"EdArticuloC", "A001"}, {"EdArticuloP", "A011"}},
             "El Artículo Componente no Pertenece al mismo grupo del Principal!! ",
             "EdArticuloC"},
        });
}

TEST_F(ReglasTraslados, APrincipalThatIsAlsoAComponentIsAccepted) {
    abrir(TTipoMov::TC);
    // This flag is what separates the test from the refusal of A002 above: the table was a
    // component then too, and being one does not bar it from acting as principal.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"), {m_mesa});
    lineaGuardada(TTipoMov::TC, {{"EdArticuloC", "A001"}, {"EdArticuloP", "A002"}});
    EXPECT_EQ(deLinea("MATID").toInt(), m_silla);
    EXPECT_EQ(deLinea("MATIDPRINCIPAL").toInt(), m_mesa);
}

// The same disposed chair is used for both kinds, so the kind alone decides the result. The first
// document is deleted in between because lineasRechazadas leaves it stored.
TEST_F(ReglasTraslados, ADisposedAssetIsRefusedOnAChangeOfResponsibleButNotOnAChangeOfLocation) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-01-10' WHERE MATID = ?"), {m_silla});
    lineasRechazadas(TTipoMov::CR,
                     {{{{"EdArticulo", "A001"}}, "El Artículo habia sido dado de baja antes!! ", "EdArticulo"}});
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    lineaGuardada(TTipoMov::UB, {{"EdArticulo", "A001"}});
    EXPECT_EQ(deLinea("MATID").toInt(), m_silla);
}

TEST_F(ReglasTraslados, TheHeadersNameTheirServicesPersonsAndLocations) {
    // The field names are shared but their source depends on the kind: nomorigen is a service for
    // TR, TB and SN, and a location for UB. Null in campo2 marks a kind for which no second name
    // is checked.
    const struct {
        TTipoMov tipo;
        const char* campo1;
        const char* nombre1;
        const char* campo2;
        const char* nombre2;
    } casos[] = {
        {TTipoMov::TR, "nomorigen", "SISTEMAS", "nomdestino", "CONTABILIDAD"},
        {TTipoMov::TB, "nomorigen", "SISTEMAS", "nomdestino", "BODEGA SUR"},
        {TTipoMov::CR, "nomrecibe", "ANA PEREZ", "nomentrega", "LUIS GOMEZ"},
        {TTipoMov::UB, "nomorigen", "OFICINA U1", "nomdestino", "OFICINA U2"},
        {TTipoMov::SN, "nomorigen", "SISTEMAS", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoDocumento(c.tipo).codigo);
        // Earlier documents are not deleted, and all carry number 001, so each round also relies
        // on abrir showing the document of its own kind.
        documento(c.tipo, QStringLiteral("001"));
        TDocumento& d = abrir(c.tipo);
        EXPECT_EQ(d.Cabecera.value(QString::fromLatin1(c.campo1)).toString(), QString::fromLatin1(c.nombre1));
        if (c.campo2) {
            EXPECT_EQ(d.Cabecera.value(QString::fromLatin1(c.campo2)).toString(), QString::fromLatin1(c.nombre2));
        }
    }
}

TEST_F(ReglasTraslados, LinesNameTheirAssetOnlyWhileTheFormShowsOneDocumentAndThePrincipalAlways) {
    abrir(TTipoMov::TC);
    const int transaId = documento(TTipoMov::TC, QStringLiteral("001"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, MATIDPRINCIPAL) VALUES (?, ?, ?)"),
                             {transaId, m_silla, m_principal});
    for (bool lista : {false, true}) {
        SCOPED_TRACE(lista ? "list shown" : "one document");
        // Set before opening, so the dataset is opened with the list already shown or hidden. With
        // the list shown the asset's code and name come back empty, while the principal's are
        // filled in both rounds.
        m_listaVisible = lista;
        TDocumento& d = abrir(TTipoMov::TC);
        EXPECT_EQ(d.Lineas.value(u"codmat").toString(), lista ? QString() : QStringLiteral("A001"));
        EXPECT_EQ(d.Lineas.value(u"desmat").toString(), lista ? QString() : QStringLiteral("SILLA"));
        EXPECT_EQ(d.Lineas.value(u"codmatprincipal").toString(), QStringLiteral("P001"));
        EXPECT_EQ(d.Lineas.value(u"desmatprincipal").toString(), QStringLiteral("ESCRITORIO"));
    }
}
