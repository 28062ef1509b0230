// The asset record rules on TDatosAc.TMaterial, run without the card: its boxes are a stub view,
// the user's answers come from the scripted service.
#include "register/U_ReglasMaterial.h"

#include "app/U_DatosAc.h"
#include "platform/data/Errors.h"
#include "platform/interaction/StubView.h"
#include "register/U_DatosMaterial.h"
#include "tests/support/CatalogoPrueba.h"

namespace {

// The list is used twice: SetUp() registers these names as boxes on the stub view, and nuevo()
// blanks them, so text typed for one asset does not carry over to the next.
const char* const kCajas[] = {"edvutil",        "edvutilNIIF",    "edSalvamento", "edSalvamentoNIIF", "Edservicio",
                              "EdGrupmat",      "EdGcmat",        "EdGcmatNIIF",  "EdNitTer",         "Edproveedor",
                              "EdAdminstrador", "cmbtipo",        "Edubicacion",  "Edubicacion2",     "cmbestado",
                              "CMBDEPRE",       "CmbMatricula",   "Edajustexinf", "EdAumento",        "EdDisminucion",
                              "EdAjusteaDep",   "Eddepreciacion", "cmbTipoHV",    "edTipoEquipo",     "Edcodidentif",
                              "Edescritura",    "Ednotaria",      "Edmatricula",  "Edarea",           "Edcedula",
                              "Edmunicipio",    "Eddepartamento", "Edmunicipio2", "Eddepartamento2",  "EdCampo1",
                              "DBDesmat",       "DBSerial"};

// A company of type "P" working in 05/2024 with periods created up to 01/2025; an accounting
// group G1, a location U1, a service S1 and an asset A0 whose rows give the months 05, 06 of 2024
// and 01/2025 in both books (07 only in the second books).
class ReglasMaterialTest : public CatalogoPrueba {
protected:
    // The base fixture goes first because the steps below write to its database and globals. The
    // rows come next and the dataset is opened last, so that the query already finds A0 and a test
    // can append at once.
    void SetUp() override {
        CatalogoPrueba::SetUp();
        m_global.MesTrabajo = QStringLiteral("05");
        // The last created period is kept as two variables, month 01 and year 2025. It lies in the
        // year after the working one, so the tests cover rows that cross a year end.
        for (const auto& [clave, valor] : {std::pair{"GAF_GTIPOEMPRESA", "P"}, std::pair{"GAF_ULTPERIODOCREA", "01"},
                                           std::pair{"GAF_ULTANOCREA", "2025"}})
            m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        e.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G2', 'EQUIPOS')"));
        e.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'PISO 1')"));
        e.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('S1', 'COMPRAS')"));
        e.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('A0', 'OTRO')"));
        // A0's rows are the months a new asset is expected to copy. The MATID is looked up by code
        // because the database assigns it; month 01 goes to 2025 and the other two to 2024.
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            for (const char* mes : {"05", "06", "01"})
                e.execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                              QStringLiteral(" (MATID, ANO, MES) SELECT MATID, ?, ? FROM MATERIAL WHERE CODIGO = 'A0'"),
                          {QString::fromLatin1(mes) == u"01" ? 2025 : 2024, QString::fromLatin1(mes)});
        // Month 07 exists in the second books alone. A save that took the months of one book for
        // both would give a wrong row count in one of them.
        e.execute(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES) SELECT MATID, 2024, '07' FROM MATERIAL "
                                 "WHERE CODIGO = 'A0'"));
        for (const char* caja : kCajas)
            m_vista.addBox(QString::fromLatin1(caja));
        m_vista.addPage(TVentanaMaterial::PaginaCompra).addPage(TVentanaMaterial::PaginaGenerales);
        // The rules reach the card through this pair: the view they read and write, and a callback
        // that here just counts its calls in m_refrescos.
        m_reglas.VentanaMaterial = {&m_vista, [this] { ++m_refrescos; }};
        abrirActivos();
    }
    // The working year and month go into the query when it is built, so a test that changes
    // MesTrabajo, or alters rows by SQL, has to call this again to see the effect. The filter
    // leaves out the asset with MATID 1.
    void abrirActivos() {
        AbrirConsulta(ds(), ConsultaMaterial(m_global.AnoTrabajo.toInt(), m_global.MesTrabajo,
                                             QStringLiteral("M.MATID > 1"), {}, QStringLiteral("M.CODIGO")));
    }
    data::ClientDataSet& ds() { return m_datosAc.TMaterial; }
    // A new asset typed on the card: code, name, useful lives, group and kind.
    void nuevo(const char* codigo) {
        // The record is left unposted, so a test can still change a field or a box before it calls
        // post().
        ds().append();
        ds().setValue(u"CODIGO", QString::fromLatin1(codigo));
        ds().setValue(u"DESMAT", QStringLiteral("SILLA"));
        for (const char* caja : kCajas)
            m_vista.setText(QString::fromLatin1(caja), {});
        // These are the values the row checks expect: lives of 60 and 48 months, group G1, state B
        // for "Bueno" and a salvage of 1000, typed with its thousands separator. edSalvamentoNIIF
        // stays blank, which is stored as 0 in the second books.
        for (const auto& [caja, texto] :
             {std::pair{"edvutil", "60"}, std::pair{"edvutilNIIF", "48"}, std::pair{"EdGcmat", "G1"},
              std::pair{"cmbtipo", "Bien Mueble"}, std::pair{"cmbestado", "Bueno"}, std::pair{"edSalvamento", "1,000"}})
            m_vista.setText(QString::fromLatin1(caja), QString::fromUtf8(texto));
    }
    // Gives one string per month row, oldest first: month/year, group id, service id, life,
    // salvage, state and the sum of six adjustment and depreciation amounts. A new asset's first
    // row reads "05/2024 <G1's id> 1 60 1000 B 0". In SQL a single NULL makes the whole
    // concatenation NULL, so a row with an unset column comes out as an empty string.
    QStringList filas(const char* tabla, const char* codigo) {
        db::Statement q(
            m_datos.BDActual,
            QStringLiteral("SELECT S.MES || '/' || S.ANO || ' ' || S.GCMATID || ' ' || S.SERVICIOID || ' ' || "
                           "CAST(S.VUTIL AS INTEGER) || ' ' || CAST(S.SALVAMENTO AS INTEGER) || ' ' || "
                           "S.ESTADO || ' ' || CAST(S.AJUSTEXINF + S.DEPRECIACION + S.DETERIORO + "
                           "S.SAAJUSTEXINF + S.SADEPRECIACION + S.SADETERIORO AS INTEGER) FROM ") +
                QString::fromLatin1(tabla) +
                QStringLiteral(" S JOIN MATERIAL M ON M.MATID = S.MATID WHERE M.CODIGO = ? ORDER BY S.ANO, S.MES"));
        q.bind(QString::fromLatin1(codigo)).execute();
        QStringList out;
        while (q.next())
            out << q.asString(0);
        return out;
    }
    // Counts by code in the table itself and not in the dataset, which may still hold a record
    // that was refused.
    int activos(const char* codigo) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIAL WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }
    // The id is assigned by the database, so the expected strings are built from this lookup and
    // not from a fixed number.
    int grupo(const char* codigo) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }

    // Members are built in the order they are declared, and m_reglas takes m_datosAc, so the two
    // must stay in this order.
    TDatosAc m_datosAc{m_datos};
    TReglasMaterial m_reglas{m_datosAc, m_global};
    interaction::StubView m_vista;
    int m_refrescos = 0;
};

TEST_F(ReglasMaterialTest, ANewAssetGetsTheRowsOfEachBooksMonthsWithItsValues) {
    // No service is typed, and the rows below are expected to carry service id 1 in its place.
    nuevo("A1");
    ds().post();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(ds().value(u"CODIGO").toString(), QStringLiteral("A1")) << "the dataset shows the stored asset";
    EXPECT_EQ(ds().value(u"MESINI").toString(), QStringLiteral("05"));
    const QString g1 = QString::number(grupo("G1"));
    // The first books follow A0's three months and take the local life 60 and salvage 1000.
    EXPECT_EQ(filas("SALAJUSTES", "A1"),
              QStringList({"05/2024 " + g1 + " 1 60 1000 B 0", "06/2024 " + g1 + " 1 60 1000 B 0",
                           "01/2025 " + g1 + " 1 60 1000 B 0"}));
    // The second books have four rows, since A0 also has 07/2024 there. They take the life 48 from
    // their own box, and salvage 0 because that box was left blank.
    EXPECT_EQ(filas("SALAJUSTESNIIF", "A1"),
              QStringList({"05/2024 " + g1 + " 1 48 0 B 0", "06/2024 " + g1 + " 1 48 0 B 0",
                           "07/2024 " + g1 + " 1 48 0 B 0", "01/2025 " + g1 + " 1 48 0 B 0"}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Artículo A1")});
    EXPECT_EQ(m_refrescos, 1);
}

TEST_F(ReglasMaterialTest, WithoutRowsOrInMonths00And13ANewAssetGetsOneRowPerBook) {
    // With no month rows to copy, the asset gets a single row in the working month. Months outside
    // the calendar move to the nearest real one: 13 becomes 12/2024 and 00 becomes 01/2024.
    const struct {
        const char* mes;
        const char* codigo;
        const char* fila;
    } casos[] = {{"05", "A1", "05/2024"}, {"13", "A2", "12/2024"}, {"00", "A3", "01/2024"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        // Both tables are emptied again for each case, because the asset saved in the previous one
        // left rows whose months would be copied.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTESNIIF"));
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        nuevo(c.codigo);
        ds().post();
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            const QStringList f = filas(tabla, c.codigo);
            // This has to be an ASSERT: with an empty list the next line would read past its end.
            ASSERT_EQ(f.size(), 1) << tabla;
            EXPECT_TRUE(f[0].startsWith(QString::fromLatin1(c.fila))) << f[0].toStdString();
        }
    }
}

TEST_F(ReglasMaterialTest, ForCompanyTypeOTheSecondBooksTakeTheLocalValuesAndTheSystemsGroup) {
    // For type "O" the second books repeat the first: life 60 and salvage 1000 instead of 48 and
    // 0, and group id 1 instead of the group typed on the card. The "x" typed as second life would
    // be refused for the company type that SetUp() sets.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    nuevo("A1");
    m_vista.setText(QStringLiteral("edvutilNIIF"), QStringLiteral("x")); // not validated
    ds().post();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(filas("SALAJUSTESNIIF", "A1").first().startsWith(QStringLiteral("05/2024 1 1 60 1000")));
}

TEST_F(ReglasMaterialTest, EachStepOfTheSaveRefusesWithItsMessageFocusAndPageWritingNothing) {
    // A9 holds serial SX and has no group. The asset typed in the last case has no group either,
    // so the two count as the same group and the serial clashes.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, SERIAL) VALUES ('A9', 'X', 'SX')"));
    // Each case spoils one value of an otherwise valid asset, so the single message expected can
    // come from that step alone. "6O" is a six followed by the letter O, and the group code with
    // quotes is looked up exactly as written. An empty foco or pagina means that the case does not
    // check it.
    const struct {
        const char* caja; // set before the save; "CODIGO", "DESMAT", "SERIAL" and "AVACATASTRAL" are fields
        const char* texto;
        QString mensaje;
        QString foco;
        QString pagina;
    } casos[] = {
        {"CODIGO", "", QStringLiteral("Debe asignar un código al Artículo  "), QStringLiteral("EdCampo1"), {}},
        {"DESMAT", "", QStringLiteral("Debe asignar un nombre al Artículo  "), QStringLiteral("DBDesmat"), {}},
        {"AVACATASTRAL", "100", QStringLiteral("Debe asignar fecha de avalúo catastral "), {}, {}},
        {"edvutil", "", QStringLiteral("Debe asignar la vida util del Artículo  "), QStringLiteral("edvutil"),
         TVentanaMaterial::PaginaCompra},
        {"edvutil", "6O", QStringLiteral("La Vida Util del Artículo Debe Contener Solo Numeros"),
         QStringLiteral("edvutil"), TVentanaMaterial::PaginaCompra},
        {"edvutilNIIF", "", QStringLiteral("Debe asignar la vida util NIIF del Artículo  "),
         QStringLiteral("edvutilNIIF"), TVentanaMaterial::PaginaCompra},
        {"edSalvamento", "abc", QStringLiteral("El valor de salvamento debe ser numérico"),
         QStringLiteral("edSalvamento"), TVentanaMaterial::PaginaCompra},
        {"edSalvamentoNIIF", "1.2.3", QStringLiteral("El valor de salvamento NIIF debe ser numérico"),
         QStringLiteral("edSalvamentoNIIF"), TVentanaMaterial::PaginaCompra},
        {"EdGrupmat", "ZZ", QStringLiteral("Grupo  No. ZZ no existe"), QStringLiteral("EdGrupmat"), {}},
        {"EdGcmat", "", QStringLiteral("Debe digitar el Grupo contable !!"), QStringLiteral("EdGcmat"), {}},
        {"EdGcmat", "G' OR ''='", QStringLiteral("Grupo  No. G' OR ''=' no existe"), QStringLiteral("EdGcmat"), {}},
        {"EdNitTer", "999", QStringLiteral("El Responsable 999 no existe"), QStringLiteral("EdNitTer"), {}},
        {"Edproveedor", "999", QStringLiteral("El Proveedor 999 no existe"), QStringLiteral("Edproveedor"), {}},
        {"EdAdminstrador",
         "999",
         QStringLiteral("El Administrador 999 no existe"),
         QStringLiteral("EdAdminstrador"),
         {}},
        {"Edubicacion", "U9", QStringLiteral("Ubicación U9 no existe"), QStringLiteral("Edubicacion"), {}},
        {"edTipoEquipo", "T9", QStringLiteral("Tipo Equipo No. T9 no existe"), QStringLiteral("edTipoEquipo"), {}},
        {"SERIAL", "SX", QStringLiteral("El Serial No. SX ya esta asignado a un Artículo del Mismo Grupo"),
         QStringLiteral("DBSerial"), TVentanaMaterial::PaginaGenerales},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        m_ui.clearCalls();
        nuevo("A1");
        const QString caja = QString::fromLatin1(c.caja);
        const QString texto = QString::fromUtf8(c.texto);
        // A name all in capitals is set as a dataset field and the others as boxes. CMBDEPRE is a
        // box written in capitals, so a case for it would take the wrong branch here.
        if (caja == caja.toUpper())
            ds().setValue(caja, texto.isEmpty() ? QVariant() : QVariant(texto));
        else
            m_vista.setText(caja, texto);
        // The user has already been told by the message, so what reaches the caller is the silent
        // Abort.
        EXPECT_THROW(ds().post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        if (!c.foco.isEmpty()) {
            EXPECT_EQ(m_vista.focused(), c.foco);
        }
        if (!c.pagina.isEmpty()) {
            EXPECT_EQ(m_vista.page(), c.pagina);
        }
        EXPECT_EQ(ds().state(), data::State::Insert) << "the record as typed";
        EXPECT_EQ(activos("A1"), 0);
        // The refused record is still in insert state; it is dropped so that the next case starts
        // from a fresh one.
        ds().cancel();
    }
    // Checked once after the loop, so a single audit row from one of the cases would show here.
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ReglasMaterialTest, AFailureAfterTheAssetRowLeavesNoAssetRowOrAuditRow) {
    db::Attachment& e = m_datos.BDActual;
    // The exception must exist before the trigger that names it. The trigger is created after
    // SetUp() has stored A0's rows, so it is the new asset's insert into the second books that
    // fails, at a point where the asset row has already been written.
    e.execute(QStringLiteral("CREATE EXCEPTION PRUEBA 'fallo de prueba'"));
    e.execute(QStringLiteral("CREATE TRIGGER FALLA FOR SALAJUSTESNIIF BEFORE INSERT AS BEGIN EXCEPTION PRUEBA; END"));
    nuevo("A1");
    EXPECT_THROW(ds().post(), data::Abort);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    // The database adds its own text around the exception's, so the message is searched and not
    // compared whole.
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("fallo de prueba")));
    EXPECT_EQ(ds().state(), data::State::Insert);
    EXPECT_EQ(activos("A1"), 0);
    // The three rows are those SetUp() gave A0. A fourth would mean that the first books were kept
    // although the second ones failed.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES")).toInt(), 3) << "only A0's rows";
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ReglasMaterialTest, ADuplicateCodeShowsTheGeneratedInsertsMessage) {
    nuevo("A1");
    ds().post();
    // The same code is typed again after a successful save. The rules' own checks let it through
    // and the insert itself fails, which is why the text is the general one for an existing record
    // and not one about assets.
    nuevo("A1");
    m_ui.clearCalls();
    EXPECT_THROW(ds().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("advertencia al Insertar.  Registro ya Existente.")});
    EXPECT_EQ(ds().state(), data::State::Insert);
}

TEST_F(ReglasMaterialTest, EditArtadicRunsOnceTheAssetIsCommittedAndAFailingEventKeepsTheSave) {
    QStringList vistos;
    // The runner captures this by reference, so changing it between the two saves turns the same
    // runner from succeeding to failing.
    bool corre = true;
    m_global.AsignarEjecutorEventos([&](const QString& nombre) {
        // Another connection sees the asset: the save was committed before the event.
        db::Attachment otra(m_datos.BDActual.location(), m_datos.Credenciales());
        otra.open();
        // Each entry holds the event's name, the MATID passed in Parametro1 and the code that the
        // second connection reads for that id. Had the save still been uncommitted, the code would
        // be missing from the entry.
        vistos << nombre + u' ' + m_global.Parametro1 + u' ' +
                      otra.scalar(QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE MATID = ?"), {m_global.Parametro1})
                          .toString();
        // A failing runner shows its own error and returns false. The rules must not show another
        // one, which the check for a single message below confirms.
        if (!corre)
            interaction::service().error(QStringLiteral("Error de compilación"));
        return corre;
    });
    nuevo("A1");
    ds().post();
    const QString id = ds().value(u"MATID").toString();
    EXPECT_EQ(vistos, QStringList{QStringLiteral("EDIT_ARTADIC ") + id + QStringLiteral(" A1")});
    corre = false;
    nuevo("A2");
    ds().post();
    // The messages were not cleared after the first save, so this list also proves that A1 was
    // stored without any.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Error de compilación")}) << "shown once";
    EXPECT_EQ(activos("A2"), 1) << "the save stays";
    // The audit row of A2 stays as well: the event runs after the commit and its failure undoes
    // nothing.
    EXPECT_EQ(auditoria(),
              QStringList({QStringLiteral("Insertar Artículo A1"), QStringLiteral("Insertar Artículo A2")}));
}

TEST_F(ReglasMaterialTest, ASerialIsOnceInEachGroupAndAmongTheAssetsWithoutOne) {
    db::Attachment& e = m_datos.BDActual;
    e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('M1', 'SILLAS')"));
    e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('M2', 'MESAS')"));
    // The cases build on each other, so their order matters. A1 takes S-1 in M1, A2 may repeat it
    // in M2, and A3 is refused because A1 has it. A4 is the first without a group and is stored;
    // A5 is refused because of A4.
    const struct {
        const char* codigo;
        const char* grupo;
        bool guardado;
    } casos[] = {{"A1", "M1", true}, {"A2", "M2", true}, {"A3", "M1", false}, {"A4", "", true}, {"A5", "", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        m_ui.clearCalls();
        nuevo(c.codigo);
        ds().setValue(u"SERIAL", QStringLiteral("S-1"));
        m_vista.setText(QStringLiteral("EdGrupmat"), QString::fromLatin1(c.grupo));
        if (c.guardado) {
            ds().post();
        } else {
            EXPECT_THROW(ds().post(), data::Abort);
            ds().cancel();
        }
        EXPECT_EQ(activos(c.codigo), c.guardado ? 1 : 0);
    }
    // The asset itself does not count when it is saved again.
    abrirActivos();
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("A1")}));
    // An edit compares the boxes with the asset's rows of the working month, so these have to be
    // opened for the located asset before edit().
    AbrirSaldos(m_datosAc, ds().value(u"MATID"), 2024, QStringLiteral("05"));
    ds().edit();
    // The boxes get the values A1 already has. No attribute changes, so no question is asked, and
    // a message could come just from a check such as the serial one finding A1 itself.
    m_vista.setText(QStringLiteral("EdGrupmat"), QStringLiteral("M1"));
    m_vista.setText(QStringLiteral("edvutil"), QStringLiteral("60"));
    m_vista.setText(QStringLiteral("edvutilNIIF"), QStringLiteral("48"));
    m_vista.setText(QStringLiteral("EdGcmat"), QStringLiteral("G1"));
    m_vista.setText(QStringLiteral("cmbtipo"), QStringLiteral("Bien Mueble"));
    m_ui.clearCalls();
    ds().post();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
}

TEST_F(ReglasMaterialTest, ARealEstateAssetIsStoredInGoodConditionWithItsIdentification) {
    nuevo("I1");
    m_vista.setText(QStringLiteral("cmbtipo"), QStringLiteral("Bien Inmueble"));
    // "Malo" is typed on purpose: real estate ignores the box and is stored as B.
    m_vista.setText(QStringLiteral("cmbestado"), QStringLiteral("Malo"));
    // The spaces around the text are expected to be trimmed and the apostrophe kept as typed.
    m_vista.setText(QStringLiteral("Edcedula"), QStringLiteral(" 0100-O'HARA "));
    m_vista.setText(QStringLiteral("Edmatricula"), QStringLiteral("50C-1"));
    ds().post();
    EXPECT_TRUE(filas("SALAJUSTES", "I1").first().contains(QStringLiteral(" B "))) << "always good";
    // The deed was left blank and must be stored as null, not as an empty text. COALESCE makes
    // that visible; without it the null would turn the whole joined string into null.
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT S.CEDULA || '|' || S.MATRICULA || '|' || COALESCE(S.ESCRITURA, 'null') "
                                   "FROM MATERIALSELF S JOIN MATERIAL M ON M.MATID = S.MATID WHERE M.CODIGO = 'I1'"))
            .toString(),
        QStringLiteral("0100-O'HARA|50C-1|null"));
}

// An asset A1 saved in 05/2024 with its rows of 05, 06/2024 and 01/2025 and its month row open.
class EdicionMaterialTest : public ReglasMaterialTest {
protected:
    void SetUp() override {
        ReglasMaterialTest::SetUp();
        nuevo("A1");
        ds().post();
        // A row for month 00 is added by hand, with the same life as the others. It comes before
        // the working month 05, so a change made "from the working period on" must leave it at 60.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VUTIL) SELECT MATID, 2024, "
                                                "'00', 60 FROM MATERIAL WHERE CODIGO = 'A1'"));
        // Opens the month row that the edits are compared with. The messages and audit rows of the
        // first save are then removed, so the tests see what their own steps produce.
        AbrirSaldos(m_datosAc, ds().value(u"MATID"), 2024, QStringLiteral("05"));
        m_ui.clearCalls();
        limpiarAuditoria();
    }
    // The audit table lives in the log database, which has its own connection, so it is emptied
    // through BDLog and not BDActual.
    void limpiarAuditoria() { m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI")); }
};

TEST_F(EdicionMaterialTest, ChangedAttributesAreWrittenFromTheWorkingPeriodOnAsAnswered) {
    // ADMIN may change the attributes in the month rows. The next test leaves the user as the base
    // fixture set it, without X04, and there the rows stay as they were.
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    ds().edit();
    m_vista.setText(QStringLiteral("edvutil"), QStringLiteral("72"));
    m_vista.setText(QStringLiteral("edvutilNIIF"), QStringLiteral("50"));
    m_vista.setText(QStringLiteral("Edubicacion"), QStringLiteral("U1"));
    m_vista.setText(QStringLiteral("cmbestado"), QStringLiteral("Malo"));
    // Answers are used in the order the questions come: Yes for the local life, 60 to 72, and No
    // for the second one, 48 to 50. Swapping them would reverse the results checked below.
    m_ui.answer(interaction::Result::Yes).answer(interaction::Result::No);
    ds().post();
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList({QStringLiteral("Esta Seguro(a) de Cambiar el Valor de la Vida Util de 60 a 72 Meses, Se "
                                    "Actualizara Desde el Periodo Actual en Adelante"),
                     QStringLiteral("Esta Seguro(a) de Cambiar el Valor de la Vida Util NIIF de 48 a 50 Meses, Se "
                                    "Actualizara Desde el Periodo Actual en Adelante")}));
    const QString g1 = QString::number(grupo("G1"));
    // The empty first entry is the month 00 row, which has unset columns and so gives a null
    // string. The three rows from 05/2024 on, including the one in the next year, show life 72 and
    // state M.
    EXPECT_EQ(filas("SALAJUSTES", "A1"),
              QStringList({QString(), "05/2024 " + g1 + " 1 72 1000 M 0", "06/2024 " + g1 + " 1 72 1000 M 0",
                           "01/2025 " + g1 + " 1 72 1000 M 0"}))
        << "month 00 untouched";
    // The string for month 00 is empty and cannot show the life, so it is read on its own.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT VUTIL FROM SALAJUSTES WHERE MES = '00'")).toInt(), 60);
    EXPECT_TRUE(filas("SALAJUSTESNIIF", "A1").first().contains(QStringLiteral(" 48 "))) << "No keeps the life";
    // The edit itself is logged first, then the changes of the first books, then those of the
    // second. The life answered with No has no line, and an attribute that was empty is written as
    // "vacio".
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Editar Artículo A1"),
                                        QStringLiteral("Cambia Vida Util de 60 a 72 del Articulo A1"),
                                        QStringLiteral("Cambia Ubicación de vacio a U1 del Articulo A1"),
                                        QStringLiteral("Cambia Estado de B a M del Articulo A1"),
                                        QStringLiteral("Cambia Ubicación NIIF de vacio a U1 del Articulo A1"),
                                        QStringLiteral("Cambia Estado NIIF de B a M del Articulo A1")}));
}

TEST_F(EdicionMaterialTest, WithoutX04TheAssetRowIsSavedAndTheRowsKept) {
    ds().edit();
    ds().setValue(u"DESMAT", QStringLiteral("SILLA ROJA"));
    m_vista.setText(QStringLiteral("edvutil"), QStringLiteral("72"));
    // Read before the save, to compare with the rows afterwards. The 72 typed above brings no
    // question and is not written, while the name, which belongs to the asset row, is.
    const QStringList antes = filas("SALAJUSTES", "A1");
    ds().post();
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(filas("SALAJUSTES", "A1"), antes);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT DESMAT FROM MATERIAL WHERE CODIGO = 'A1'")).toString(),
              QStringLiteral("SILLA ROJA"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Artículo A1")});
}

TEST_F(EdicionMaterialTest, TheGroupIsRefusedForAnAssetInAPostedDocumentOnly) {
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    db::Attachment& e = m_datos.BDActual;
    // The date literals are month first, so this is 2 May 2024. FECHASENTAD is left unset, which
    // makes the document a pending one.
    e.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO) VALUES ('05/02/2024', 'EN', '1')"));
    e.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT MAX(TRANSAID), (SELECT MATID FROM "
                             "MATERIAL WHERE CODIGO = 'A1') FROM TRANSA"));
    ds().edit();
    m_vista.setText(QStringLiteral("EdGcmat"), QStringLiteral("G2"));
    ds().post();
    EXPECT_TRUE(m_ui.messages().empty()) << "a pending document does not keep the group";
    // Setting FECHASENTAD turns the same document into a posted one; nothing else about it
    // changes.
    e.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '05/03/2024'"));
    // The month row is opened again because the first save moved the asset to G2, and the rule
    // compares the typed group with the one in that row.
    AbrirSaldos(m_datosAc, ds().value(u"MATID"), 2024, QStringLiteral("05"));
    ds().edit();
    m_vista.setText(QStringLiteral("EdGcmat"), QStringLiteral("G1"));
    EXPECT_THROW(ds().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Grupo Contable  No. G2 No Puede Ser Modificado por G1, el Material Tiene "
                                         "Movimientos")});
    // The refusal also puts the stored group back in the box, so the card does not go on showing
    // the rejected G1.
    EXPECT_EQ(m_vista.text(QStringLiteral("EdGcmat")), QStringLiteral("G2"));
}

// A second data module on the same database plays the other user. Both read the asset before
// either one saves, so whoever saves last works from old values and is refused.
TEST_F(EdicionMaterialTest, TheSecondOfTwoUsersEditingTheAssetIsRefused) {
    TDatosC otros;
    otros.AsignarCredenciales(m_datos.Credenciales());
    otros.BDActual.setLocation(m_datos.BDActual.location());
    otros.BDActual.open();
    TDatosAc suyo(otros);
    // No rules object is attached to this dataset, so its save writes no audit row and the empty
    // audit at the end speaks for the refused save.
    AbrirConsulta(suyo.TMaterial, ConsultaMaterial(2024, QStringLiteral("05"), QStringLiteral("M.CODIGO = 'A1'")));
    ds().edit();
    ds().setValue(u"DESMAT", QStringLiteral("MIA"));
    suyo.TMaterial.edit();
    suyo.TMaterial.setValue(u"DESMAT", QStringLiteral("SUYA"));
    suyo.TMaterial.post();
    EXPECT_THROW(ds().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{data::kDatosModificados.toString()});
    // After the refusal the dataset holds what the other user stored, so "MIA" is lost and the
    // edit has to be made again on current data.
    EXPECT_EQ(ds().value(u"DESMAT").toString(), QStringLiteral("SUYA")) << "refreshed";
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(EdicionMaterialTest, ADeleteAskedAndAuditedOnlyOnceAcceptedOrRefusedWithItsMessage) {
    // Answering No stops the deletion with Abort before anything is written.
    m_ui.answer(interaction::Result::No);
    EXPECT_THROW(ds().remove(), data::Abort);
    EXPECT_EQ(activos("A1"), 1);
    db::Attachment& e = m_datos.BDActual;
    e.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO) VALUES ('05/02/2024', 'EN', '1')"));
    e.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT MAX(TRANSAID), (SELECT MATID FROM "
                             "MATERIAL WHERE CODIGO = 'A1') FROM TRANSA"));
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::Yes);
    // Here the user accepts, but the asset is in a document. The refusal comes when the deletion
    // is applied, as ApplyRefused and after the question, so both texts are in the list.
    EXPECT_THROW(ds().remove(), data::ApplyRefused);
    EXPECT_EQ(m_ui.messageTexts(), QStringList({QStringLiteral("Está seguro de Eliminar el Artículo "),
                                                QStringLiteral("El Bien tiene movimiento. No se puede Eliminar!!!")}));
    // Neither the deletion answered with No nor the refused one has left an audit row.
    EXPECT_EQ(auditoria(), QStringList());
    e.execute(QStringLiteral("DELETE FROM DETRANSA"));
    m_ui.answer(interaction::Result::Yes);
    // The dataset also holds A0, so the cursor is placed on A1 again after the refusal; remove()
    // acts on the current record.
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("A1")}));
    ds().remove();
    EXPECT_EQ(activos("A1"), 0);
    EXPECT_TRUE(filas("SALAJUSTES", "A1").isEmpty());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Artículo No. A1")});
}

TEST_F(ReglasMaterialTest, TheNetValuesAreThoseOfTheWorkingMonthAsSelected) {
    db::Attachment& e = m_datos.BDActual;
    // The update needs no asset filter, since A0 is the one asset with month rows here.
    e.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 10.0049, DEPRECIACION = 0 WHERE MES = '05'"));
    e.execute(QStringLiteral("UPDATE SALAJUSTESNIIF SET VALORCOMPNIIF = 100, SADEPRECIACION = 30 WHERE MES = '05'"));
    // The local 10.0049 is expected as 10.01, where plain rounding to cents would give 10.00. The
    // second value is 100 - 30 = 70. Both are 0 when the asset was written off on 1 May, the first
    // day of the working month, when there is no row for month 13, and for June, whose row has no
    // amounts.
    const struct {
        const char* mes;
        const char* baja;
        double local, niif;
    } casos[] = {{"05", nullptr, 10.01, 70}, {"05", "05/01/2024", 0, 0}, {"13", nullptr, 0, 0}, {"06", nullptr, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        e.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?"),
                  {c.baja ? QVariant(QString::fromLatin1(c.baja)) : QVariant()});
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        abrirActivos();
        // Also shows that joining the month rows does not repeat the asset, although it has
        // several in each book.
        ASSERT_EQ(ds().recordCount(), 1);
        EXPECT_DOUBLE_EQ(ds().value(u"valorneto").toDouble(), c.local);
        EXPECT_DOUBLE_EQ(ds().value(u"valornetoniif").toDouble(), c.niif);
    }
}

TEST_F(ReglasMaterialTest, TheAdministrativeStateAndComponentOnTheFirstDayOfTheWorkingMonth) {
    db::Attachment& e = m_datos.BDActual;
    // The service is made a warehouse, because an asset that is not written off shows its
    // service's warehouse type as its state.
    e.execute(QStringLiteral("UPDATE SERVICIO SET BODEGA = 'S', TIPOBODEGA = 'BODEGA NUEVOS' WHERE CODSERVI = 'S1'"));
    e.execute(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = (SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = "
                             "'S1') WHERE MES = '05'"));
    // The limit is 1 May 2024. A write-off on 2 May does not count yet, one on 1 May gives "Baja",
    // and one on 30 April with its confirmation gives "Baja Confirmada". The third case is both a
    // main asset and a component of another, and "C" wins over "P".
    const struct {
        const char* baja;
        const char* confirma;
        const char* principal;
        bool componente;
        const char* estado;
        const char* comp;
    } casos[] = {{nullptr, nullptr, nullptr, false, "BODEGA NUEVOS", ""},
                 {"05/02/2024", nullptr, "S", false, "BODEGA NUEVOS", "P"},
                 {"05/01/2024", nullptr, "S", true, "Baja", "C"},
                 {"04/30/2024", "S", nullptr, false, "Baja Confirmada", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        e.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, CONFIRMABAJA = ?, PRINCIPAL = ?"),
                  {c.baja ? QVariant(QString::fromLatin1(c.baja)) : QVariant(),
                   c.confirma ? QVariant(QString::fromLatin1(c.confirma)) : QVariant(),
                   c.principal ? QVariant(QString::fromLatin1(c.principal)) : QVariant()});
        // The component row of the previous case has to go, or the next asset would still count as
        // a component.
        e.execute(QStringLiteral("DELETE FROM MATERIALSELF"));
        if (c.componente)
            e.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) SELECT MATID, 1 FROM MATERIAL WHERE "
                                     "CODIGO = 'A0'"));
        abrirActivos();
        EXPECT_EQ(ds().value(u"estadoadm").toString(), QString::fromLatin1(c.estado));
        EXPECT_EQ(ds().value(u"componente").toString(), QString::fromLatin1(c.comp));
        EXPECT_EQ(ds().value(u"nomservi").toString(), QStringLiteral("COMPRAS"));
    }
}

} // namespace
