/*
 * Checks what the header and line datasets of the exclusion, valuation, reclassification and
 * return documents accept or refuse when they are posted. There are no windows here: a test puts
 * text into the boxes of m_vista, starts a record, posts it and then looks at the messages, the
 * focus and the database rows. An accepted insert also ends in data::Abort, because the record is
 * stored by its own insert, so the exception alone does not tell success from refusal. The
 * document stored by conDocumento leaves its key in m_transaId, which the line counts depend on.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

using interaction::MessageKind;

namespace {

// A box typed and the refusal it gives.
struct TCasoCaja {
    // The first two fields are what goes in, the box and its text; the last two are what must come
    // out. The focus may land on another box than the one typed in, as when equal accounting
    // groups typed in Edentrega send it to Edrecibe.
    const char* caja;
    const char* texto;
    const char* mensaje;
    const char* foco;
};

} // namespace

// Fixture shared by the tests below. Its helpers post one line or one header and check the whole
// outcome, so a test mostly lists cases. They leave the dataset out of insert state, which lets
// the next case start with a fresh append.
class Exclusiones : public DocumentoPrueba {
protected:
    // The line of the asset is stored (by its own insert).
    void aceptada(TDocumento& d, const char* codigo) {
        // The messages are cleared first, so that the check for none below speaks of this line
        // alone.
        m_ui.clearCalls();
        m_vista.setText(QStringLiteral("EdArticulo"), QString::fromLatin1(codigo));
        d.Lineas.append();
        // Abort is expected on success too. What proves the acceptance is the absence of messages
        // and the return to Browse; a refused line would still be open for correction.
        EXPECT_THROW(d.Lineas.post(), data::Abort);
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(d.Lineas.state(), data::State::Browse);
    }
    // The refusal is checked with the line still in insert state, and only then is it cancelled.
    // Without the cancel, the next append would start on top of the refused line.
    void lineaRechazada(TDocumento& d, const char* codigo, const QString& mensaje,
                        const QString& foco = QStringLiteral("EdArticulo")) {
        m_ui.clearCalls();
        m_vista.setText(QStringLiteral("EdArticulo"), QString::fromLatin1(codigo));
        d.Lineas.append();
        rechazado(d.Lineas, mensaje, foco);
        d.Lineas.cancel();
    }
    // The kind's form on a document of its own.
    TDocumento& conDocumento(TTipoMov tipo) {
        // The header goes into the database before the form is opened, so the form finds it. Call
        // this before lineas(), which counts by m_transaId and has 0 there until then.
        m_transaId = documento(tipo, QStringLiteral("001"));
        return abrir(tipo);
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // only the key value is bound. Pass nothing but literals for the names.
    QVariant columna(const char* tabla, const char* columna, const char* llave, int id) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QLatin1String(columna), QLatin1String(tabla), QLatin1String(llave)),
                                       {id});
    }
    int lineas() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"), {m_transaId}); }
    // Each box typed in turn refuses the new header with its message and focus.
    void casosCabecera(TDocumento& d, std::span<const TCasoCaja> casos) {
        // The form is reopened for each case so that the boxes return to their usual contents.
        // Otherwise the blank origin of one case would still be there in the next and give its
        // message instead of the one under test. The callers keep using d across these calls.
        for (const TCasoCaja& c : casos) {
            SCOPED_TRACE(std::string(c.caja) + " '" + c.texto + "'");
            m_ui.clearCalls();
            abrir(d.Tipo.tipo);
            m_vista.setText(QString::fromLatin1(c.caja), QString::fromUtf8(c.texto));
            nuevo(d, QStringLiteral("001"));
            rechazado(d.Cabecera, texto(c.mensaje), QString::fromLatin1(c.foco));
            d.Cabecera.cancel();
        }
        // Messages alone would not show a header that was refused and yet written, so the table
        // must still be empty after all the cases.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
    }
    int m_transaId = 0;
};

// Runs the same tests for both kinds, EX and VD, which share the rules on origin service and
// deliverer. GetParam() gives the kind under test.
class ExclusionYValorizacion : public Exclusiones, public ::testing::WithParamInterface<TTipoMov> {};

TEST_P(ExclusionYValorizacion, TheHeaderNeedsItsOriginServiceAndAnActiveDeliverer) {
    // Two spaces count as nothing typed and get the message that asks for a code, while an unknown
    // code such as S99 gets the one that says it does not exist.
    const TCasoCaja casos[] = {
        {"Edorigen", "  ", "Debe digitar el el Servicio origen !", "Edorigen"},
        {"Edorigen", "S99", "Servicio No existe!", "Edorigen"},
        {"Edentrega", "", "Debe digitar el código del que Entrega !", "Edentrega"},
        {"Edentrega", "999", "Tercero No existe!", "Edentrega"},
    };
    TDocumento& d = abrir(GetParam());
    casosCabecera(d, casos);

    // An inactive deliverer: only the third party's own message.
    m_ui.clearCalls();
    abrir(GetParam());
    m_vista.setText(QStringLiteral("Edentrega"), QStringLiteral("300"));
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // The whole list of messages is compared, so a second, general message after the one on the
    // inactive third party would fail the test.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"El Tercero PEDRO RUIZ se Encuentra Inactivo"});
    d.Cabecera.cancel();

    m_ui.clearCalls();
    abrir(GetParam());
    // Only the origin is typed, with spaces around it. The stored ORIGEN must be the key of S1, so
    // the code is trimmed before the lookup, and the deliverer comes from what the reopened form
    // already holds.
    m_vista.setText(QStringLiteral("Edorigen"), QStringLiteral(" S1 "));
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort) << "stored by its own insert";
    EXPECT_TRUE(m_ui.messages().empty());
    // The query returns a key and not a count. It can be read this way because every header before
    // this one was refused, which leaves a single row in TRANSA.
    const int id = cuenta(QStringLiteral("SELECT TRANSAID FROM TRANSA"));
    EXPECT_EQ(columna("TRANSA", "ORIGEN", "TRANSAID", id).toInt(), servicio("S1"));
    EXPECT_EQ(columna("TRANSA", "ENTREGA", "TRANSAID", id).toInt(), tercero("200"));
    // After its own insert the dataset must show the stored header, with the names looked up from
    // the keys. The check stops the test here if there is no record to read them from.
    ASSERT_EQ(d.Cabecera.recordCount(), 1);
    EXPECT_EQ(d.Cabecera.value(u"nomorigen").toString(), QStringLiteral("SISTEMAS"));
    EXPECT_EQ(d.Cabecera.value(u"nomentrega").toString(), QStringLiteral("LUIS GOMEZ"));
}

TEST_P(ExclusionYValorizacion, ALineMustBeOfAnAssetInTheOriginService) {
    TDocumento& d = conDocumento(GetParam());
    const QString fuera = texto("El Artículo no se encuentra en el Servicio origen seleccionado!! ");
    // Two ways of not being in the origin service must give the same refusal: first the balance of
    // A001 lies in another service, then A001 has no balance at all. A002 is left untouched and is
    // accepted, which shows that the document itself takes lines.
    saldo(m_silla, servicio("BOD"));
    lineaRechazada(d, "A001", fuera);
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_silla});
    lineaRechazada(d, "A001", fuera);
    EXPECT_EQ(lineas(), 0);
    aceptada(d, "A002");
    EXPECT_EQ(lineas(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tipos, ExclusionYValorizacion, ::testing::Values(TTipoMov::EX, TTipoMov::VD), NombreTipo);

TEST_F(Exclusiones, AnExclusionLineIsRefusedAbovethePurchaseValueLimit) {
    const QString alto =
        texto("El Valor de Compra del Bien no es inferior al Valor máximo configurado para poder ser excluido !! ");
    // The limit is inclusive: with "100" a value of 100 passes and 101 does not. "-1" lifts the
    // limit, so even 1e9 passes. An empty or unreadable text acts as a limit of 0: 0 passes with
    // "" and 1 is refused with "" and with "mil". Spaces around the number do not matter.
    const struct {
        const char* limite;
        double valor;
        bool pasa;
    } casos[] = {
        {"100", 100, true}, {"100", 101, false}, {"-1", 1e9, true},    {"", 0, true},
        {"", 1, false},     {"mil", 1, false},   {" 250 ", 250, true},
    };
    TDocumento& d = conDocumento(TTipoMov::EX);
    // The exclusion limit as set before each line.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("'") + c.limite + "' " + std::to_string(c.valor));
        m_global.GrabaVariable(QStringLiteral("GAF_VREXCLUSION"), QString::fromLatin1(c.limite));
        saldo(m_silla, servicio("S1"), {.valorCompra = c.valor});
        if (c.pasa) {
            aceptada(d, "A001");
            // The accepted line is removed and the dataset read again, because an exclusion takes
            // an asset only once. If it stayed, the next case with A001 would be refused for the
            // repetition and not for its value.
            m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
            d.Lineas.refresh();
        } else {
            lineaRechazada(d, "A001", alto);
        }
    }
}

TEST_F(Exclusiones, AValuationsSecondBooksAmountMayNotFallShortOfTheLocalOne) {
    // Amounts are compared by size without their sign: -80 against -100 is refused because 80 is
    // less than 100, while -120 against -100 passes. With 0 in the local books, -50 is enough. The
    // rule holds for the types P and E, whose messages differ in one word, and not for O.
    const struct {
        const char* tipoEmpresa;
        double local;
        double niif;
        const char* mensaje; // null: accepted
    } casos[] = {
        {"P", 100, 80, "Valor Aumento/Disminución NIIF no puede ser menor."},
        {"E", 100, 80, "Valor Aumento/Disminución NICSP no puede ser menor."},
        {"O", 100, 80, nullptr},
        {"P", -100, -80, "Valor Aumento/Disminución NIIF no puede ser menor."},
        {"P", -100, -120, nullptr},
        {"P", 100, 100, nullptr},
        {"E", 0, -50, nullptr},
    };
    TDocumento& d = conDocumento(TTipoMov::VD);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoEmpresa) + " " + std::to_string(c.local) + " " + std::to_string(c.niif));
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipoEmpresa));
        // As the main window sets it for the company's type.
        m_motor.NombreNIIF = *c.tipoEmpresa == 'P' ? QStringLiteral("NIIF") : QStringLiteral("NICSP");
        m_ui.clearCalls();
        m_vista.setText(QStringLiteral("EdArticulo"), QStringLiteral("A001"));
        d.Lineas.append();
        d.Lineas.setValue(u"COSTOU", c.local);
        d.Lineas.setValue(u"COSTOUNIIF", c.niif);
        if (c.mensaje) {
            rechazado(d.Lineas, texto(c.mensaje), QStringLiteral("DBvalorcompNIIF"));
            d.Lineas.cancel();
        } else {
            EXPECT_THROW(d.Lineas.post(), data::Abort);
            EXPECT_TRUE(m_ui.messages().empty());
        }
    }
    // Four of the seven cases have a null message and so leave a line, all of A001. Nothing is
    // deleted between the cases, which is how the repetition gets tested as well.
    EXPECT_EQ(lineas(), 4) << "the same asset may stand on several lines of a valuation";
}

TEST_F(Exclusiones, AValuationsAdministrativeCostIsRefusedOnADecrease) {
    const struct {
        double local, niif, admin;
        // A decrease in one of the two books is enough for the refusal: 0 and -50 with a cost of 5
        // is refused. A cost of 0 passes even when both amounts are -100.
        bool pasa;
    } casos[] = {{-100, -100, 5, false}, {0, -50, 5, false}, {100, 100, 5, true}, {-100, -100, 0, true}};
    // With type O the comparison of the two books does not apply, so it cannot give a message of
    // its own in these cases.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TDocumento& d = conDocumento(TTipoMov::VD);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.local) + " " + std::to_string(c.niif) + " " + std::to_string(c.admin));
        m_ui.clearCalls();
        m_vista.setText(QStringLiteral("EdArticulo"), QStringLiteral("A001"));
        d.Lineas.append();
        d.Lineas.setValue(u"COSTOU", c.local);
        d.Lineas.setValue(u"COSTOUNIIF", c.niif);
        d.Lineas.setValue(u"COSTOADMIN", c.admin);
        if (!c.pasa) {
            rechazado(d.Lineas, QStringLiteral("El Costo Administrativo solo se registra en un Aumento."),
                      QStringLiteral("DBCostoAdmin"));
            d.Lineas.cancel();
        } else {
            EXPECT_THROW(d.Lineas.post(), data::Abort);
            EXPECT_TRUE(m_ui.messages().empty());
        }
    }
}

TEST_F(Exclusiones, AValuationLineIsAnImprovementWhenItsBoxIsTicked) {
    TDocumento& d = conDocumento(TTipoMov::VD);
    // m_marcadas holds the names of the boxes that count as ticked. The box is ticked for the
    // first line and cleared before the second, so both outcomes are seen on one document.
    // Unticked is stored as null and not as a second letter.
    m_marcadas << QStringLiteral("chkMejora");
    aceptada(d, "A001");
    m_marcadas.clear();
    aceptada(d, "A002");
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MEJORA FROM DETRANSA WHERE MATID = ?"), {m_silla}),
              QVariant(QStringLiteral("S")));
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT MEJORA FROM DETRANSA WHERE MATID = ?"), {m_mesa}).isNull());
}

TEST_F(Exclusiones, AReclassificationNeedsTwoDifferentGroupsAndTakesItsKindFromTheList) {
    // The last case types " G2" as origin while the destination already holds G2. The two are
    // equal once the space is trimmed, and the focus then goes to the destination, not to the box
    // just typed in.
    const TCasoCaja casos[] = {
        {"Edrecibe", "", "Debe Digitar el Código del Grupo Contable Destino !", "Edrecibe"},
        {"Edrecibe", "G9", "Grupo Contable No existe!", "Edrecibe"},
        {"Edentrega", " ", "Debe Digitar el Código del Grupo Contable Origen !", "Edentrega"},
        {"Edentrega", "G9", "Grupo Contable No existe!", "Edentrega"},
        {"Edentrega", " G2", "El grupo contable origen debe ser diferente al grupo contable destino!", "Edrecibe"},
    };
    TDocumento& d = abrir(TTipoMov::CG);
    casosCabecera(d, casos);

    m_ui.clearCalls();
    abrir(TTipoMov::CG);
    m_vista.setText(QStringLiteral("CmbTipo"), QStringLiteral("Bienes para la Venta"));
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    nuevo(d, QStringLiteral("002"));
    // The form is not reopened for the second header, so the groups stay as they were. The list is
    // emptied after the record was started and the stored kind is still null, so its text is read
    // when the header is posted.
    m_vista.setText(QStringLiteral("CmbTipo"), QString());
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // Each header becomes one string: number, origin group, destination group and kind. Joining a
    // null in SQL makes the whole string null, hence the COALESCE that shows a missing kind as
    // "-".
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT NUMERO || ' ' || ORIGENGC || ' ' || DESTINOGC || ' ' || "
                                            "COALESCE(TIPOSAL, '-') FROM TRANSA ORDER BY NUMERO")),
              (QStringList{QStringLiteral("001 %1 %2 B").arg(grupoContable("G1")).arg(grupoContable("G2")),
                           QStringLiteral("002 %1 %2 -").arg(grupoContable("G1")).arg(grupoContable("G2"))}));
    // Back to header 001. In this kind of document nomentrega and nomrecibe carry the names of the
    // two accounting groups and not those of third parties.
    d.Cabecera.first();
    EXPECT_EQ(d.Cabecera.value(u"nomentrega").toString(), QStringLiteral("MUEBLES"));
    EXPECT_EQ(d.Cabecera.value(u"nomrecibe").toString(), QStringLiteral("EQUIPOS"));
}

TEST_F(Exclusiones, AReclassificationLineMustBeOfAnAssetOfTheOriginGroup) {
    TDocumento& d = conDocumento(TTipoMov::CG);
    // Only the group in the balance of A001 is changed, and that is enough for the refusal. A002
    // keeps its group and passes.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = ? WHERE MATID = ?"),
                             {grupoContable("G2"), m_silla});
    lineaRechazada(d, "A001", texto("El Artículo no se encuentra en el grupo contable origen seleccionado!! "));
    aceptada(d, "A002");
    EXPECT_EQ(lineas(), 1);
}

TEST_F(Exclusiones, AReturnGoesIntoAPermittedWarehouse) {
    // EdEntregado has no case for an empty text, because it is optional: further down a return
    // without it is stored with ENTREGA null. When it is filled, its code must exist.
    const TCasoCaja casos[] = {
        {"Edservicio", "", "Debe digitar el codigo del Servicio !", "Edservicio"},
        {"Edservicio", "X1", "Servicio No existe!", "Edservicio"},
        {"Edservicio", "S1", "Servicio no es bodega !", "Edservicio"},
        {"Edrecibido", "", "Debe digitar el código del que recibe !", "Edrecibido"},
        {"Edrecibido", "999", "Tercero No existe!", "Edrecibido"},
        {"EdEntregado", "999", "Tercero No existe!", "EdEntregado"},
    };
    TDocumento& d = abrir(TTipoMov::RE);
    casosCabecera(d, casos);

    // ANA may use only B1; ADMIN any warehouse.
    m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) SELECT 7, SERVICIOID FROM "
                                            "SERVICIO WHERE CODSERVI = 'B1'"));
    const TCasoCaja permisos[] = {
        {"Edservicio", "BOD", "No Tiene Permiso Realizar El Movimiento En La Bodega Seleccionada", "Edservicio"},
        {"EdEntregado", "300", "El Tercero PEDRO RUIZ se Encuentra Inactivo", "EdCampo1"},
    };
    for (const TCasoCaja& c : permisos) {
        SCOPED_TRACE(c.caja);
        m_ui.clearCalls();
        abrir(TTipoMov::RE);
        // B1 is the warehouse the user may use. The first case then overwrites it with BOD and
        // fails on the permission; the second keeps it, so its only obstacle is the inactive third
        // party.
        m_vista.setText(QStringLiteral("Edservicio"), QStringLiteral("B1"));
        m_vista.setText(QString::fromLatin1(c.caja), QString::fromLatin1(c.texto));
        nuevo(d, QStringLiteral("001"));
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.mensaje)});
        d.Cabecera.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);

    m_ui.clearCalls();
    abrir(TTipoMov::RE);
    m_vista.setText(QStringLiteral("Edservicio"), QStringLiteral("B1"));
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // The user name is what changes between the two returns. The second one keeps the warehouse of
    // the reopened form, BOD, which was refused to the former user above.
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    abrir(TTipoMov::RE);
    m_vista.setText(QStringLiteral("EdEntregado"), QStringLiteral("100"));
    nuevo(d, QStringLiteral("002"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    // The first return reads "B1 <key of 100> 0", where 0 stands for no deliverer. The second
    // reads "BOD <key of 100> <key of 100>", as 100 was also typed as deliverer.
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT S.CODSERVI || ' ' || T.RECIBE || ' ' || COALESCE(T.ENTREGA, 0) "
                                      "FROM TRANSA T JOIN SERVICIO S ON S.SERVICIOID = T.DESTINO ORDER BY "
                                      "T.NUMERO")),
        (QStringList{QStringLiteral("B1 %1 0").arg(tercero("100")), QStringLiteral("BOD %1 %1").arg(tercero("100"))}));
    // One audit row for each stored header; the refused ones above leave none.
    EXPECT_EQ(auditoria(), (QStringList{"Insertar Entrada No. 001", "Insertar Entrada No. 002"}));
    d.Cabecera.last();
    EXPECT_EQ(d.Cabecera.value(u"nomdestino").toString(), QStringLiteral("BODEGA PRINCIPAL"));
}

TEST_F(Exclusiones, TheMainWarehouseTakesAReturnWhateverItsMark) {
    // S1 was refused in the test above as not being a warehouse. Naming it in GAF_SERBODEGA is
    // what makes it acceptable here, and S2 below shows that the exception covers just the service
    // named.
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("S1"));
    TDocumento& d = abrir(TTipoMov::RE);
    m_vista.setText(QStringLiteral("Edservicio"), QStringLiteral("S1"));
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT DESTINO FROM TRANSA")), servicio("S1"));

    // Another non-warehouse is still refused.
    m_vista.setText(QStringLiteral("Edservicio"), QStringLiteral("S2"));
    nuevo(d, QStringLiteral("002"));
    rechazado(d.Cabecera, QStringLiteral("Servicio no es bodega !"), QStringLiteral("Edservicio"));
}

TEST_F(Exclusiones, AReturnLineNeedsAnAssetGivenOutAndTakesItsServiceAndNewLocation) {
    TDocumento& d = conDocumento(TTipoMov::RE);
    const QString sinSalida = texto("El Artículo no tiene Salida a Servicio!! ");
    // A null mark on the balance and no balance at all are refused with the same message. The mark
    // "N" is a value, so it passes further down.
    saldo(m_silla, servicio("S1"), {.enServicio = QVariant()});
    lineaRechazada(d, "A001", sinSalida);
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_silla});
    lineaRechazada(d, "A001", sinSalida);
    // The unknown location is tried with A002, whose balance is unchanged, so the location is the
    // only reason left for the refusal.
    m_vista.setText(QStringLiteral("EditUbica"), QStringLiteral("U9"));
    lineaRechazada(d, "A002", texto("La ubicación no existe!! "), QStringLiteral("EditUbica"));
    EXPECT_EQ(lineas(), 0);

    // An asset back in its warehouse already passes here; the posting refuses it.
    saldo(m_mesa, servicio("BOD"), {.enServicio = QStringLiteral("N")});
    m_vista.setText(QStringLiteral("EditUbica"), QStringLiteral("U1"));
    aceptada(d, "A002");
    saldo(m_silla, servicio("S1"));
    m_vista.setText(QStringLiteral("EditUbica"), QString());
    aceptada(d, "A001");
    // The line takes its origin from the balance of the asset, BOD for A002 and S1 for A001, and
    // not from the header. The LEFT JOIN keeps the line without a location, and the order by key
    // is the order in which the lines were stored.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT D.ORIGEN || ' ' || COALESCE(U.CODUBICA, '-') FROM DETRANSA D "
                                            "LEFT JOIN UBICACION U ON U.UBICACIONID = D.UBICACIONID ORDER BY "
                                            "D.DETRANSAID")),
              (QStringList{QStringLiteral("%1 U1").arg(servicio("BOD")), QStringLiteral("%1 -").arg(servicio("S1"))}));
    EXPECT_EQ(auditoria(), (QStringList{texto("Inserta Reintegro del Artículo A002"),
                                        texto("Inserta Reintegro del Artículo A001")}));
}

TEST_F(Exclusiones, AnAssetStandsOnceOnAnExclusionReclassificationOrReturnButMayRepeatOnAValuation) {
    for (TTipoMov tipo : {TTipoMov::EX, TTipoMov::CG, TTipoMov::RE, TTipoMov::VD}) {
        SCOPED_TRACE(TipoDocumento(tipo).codigo);
        // Each kind starts from empty tables, so number 001 and both assets are free again. Lines
        // go before the headers they belong to.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        TDocumento& d = conDocumento(tipo);
        aceptada(d, "A001");
        aceptada(d, "A002");
        if (tipo == TTipoMov::VD) {
            aceptada(d, "A001");
            EXPECT_EQ(lineas(), 3);
            continue;
        }
        lineaRechazada(d, "A001", texto("El Artículo ya se Encuentra en el Documento!! "));
        // A line keeps its own asset on an edit, but may not take another line's.
        d.Lineas.first();
        m_vista.setText(QStringLiteral("EdArticulo"), QStringLiteral("A001"));
        d.Lineas.edit();
        // Posting an edited line returns normally, unlike an inserted one, so no Abort is
        // expected. The line is found to hold A001 already and must not count itself as a
        // repetition.
        d.Lineas.post();
        m_ui.clearCalls();
        d.Lineas.edit();
        m_vista.setText(QStringLiteral("EdArticulo"), QStringLiteral("A002"));
        rechazado(d.Lineas, texto("El Artículo ya se Encuentra en el Documento!! "), QStringLiteral("EdArticulo"));
        d.Lineas.cancel();
        EXPECT_EQ(lineas(), 2);
    }
}

TEST_F(Exclusiones, ALinesAssetNamesAreReadOnlyWhileTheFormShowsADocument) {
    for (TTipoMov tipo : {TTipoMov::SA, TTipoMov::CS, TTipoMov::RB, TTipoMov::EN, TTipoMov::EX, TTipoMov::VD,
                          TTipoMov::CG, TTipoMov::RE}) {
        SCOPED_TRACE(TipoDocumento(tipo).codigo);
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        // The line is put straight into the tables, so the rules of each kind play no part. The
        // test is only about the asset names shown when the lines are read.
        linea(documento(tipo, QStringLiteral("001")), m_silla);
        TDocumento& d = abrir(tipo);
        EXPECT_EQ(Columna(d.Lineas, "codmat"), QStringList{"A001"});
        // The names are worked out again on each refresh, so a change of this flag shows only
        // after one. With the list in front the code is blank although the line is still there.
        m_listaVisible = true;
        d.Lineas.refresh();
        EXPECT_EQ(Columna(d.Lineas, "codmat"), QStringList{""}) << "the list of headers shown";
        m_listaVisible = false;
        // Without a view the names must come out blank instead of failing. The next round relies
        // on abrir to set the view again, since its first check expects A001.
        d.Ventana.Vista = nullptr;
        d.Lineas.refresh();
        EXPECT_EQ(Columna(d.Lineas, "desmat"), QStringList{""}) << "the form closed";
    }
}
