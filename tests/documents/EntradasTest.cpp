/*
 * Checks how entry documents (type EN) are validated and stored, with stub views in place of
 * windows: boxes are filled by name, a dataset is posted, and messages, focus and database rows
 * are read back. Entradas covers the header and its lines, Componentes the coded assets that
 * belong to one line. A new row that is stored also ends its post with data::Abort, so the
 * exception alone does not mean a refusal; the messages and the rows tell the two apart.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <functional>

using interaction::Result;

class Entradas : public DocumentoPrueba {
protected:
    QVariant valor(const char* consulta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta), valores);
    }
    int m_transaId = 0;
    // The code serves as the name too. The id is not set here, so later checks join AREAD and
    // compare the code.
    void area(const char* codigo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES (?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
    }
};

TEST_F(Entradas, AnEntryHeaderChecksItsServiceReceiverAreaAndTheSharedFolder) {
    area("AR1");
    // Each case breaks one thing in the header and gives the message and the control that should
    // take the focus.
    const TCasoRechazo casos[] = {
        {[this] { m_vista.setText("Edservicio", ""); }, "Debe digitar el codigo del Servicio !", "Edservicio"},
        {[this] { m_vista.setText("Edservicio", "Z1"); }, "Servicio No existe!", "Edservicio"},
        {[this] { m_vista.setText("Edrecibido", " "); }, "Debe digitar el código del que recibe !", "Edrecibido"},
        {[this] { m_vista.setText("Edrecibido", "4"); }, "Tercero No existe!", "Edrecibido"},
        {[this] { m_global.ManejaAreas = true; }, "Debe asignar el area administrativa al documento", "edtAreaAdm"},
        {[this] {
             // Only AR1 was inserted, so AR2 gets past the check for a missing area and fails the
             // one for an unknown area.
             m_global.ManejaAreas = true;
             m_vista.setText("edtAreaAdm", "AR2");
         },
         "Area administrativa no existe documento", "edtAreaAdm"},
        {[this] { m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), QString()); },
         "Debe Configurar la Ruta de la Carpeta Compartida en Configuraciones Generales", "DBArchivo"},
    };
    rechazosCabecera(TTipoMov::EN, casos);
    TDocumento& d = m_documentos->Documento(TTipoMov::EN);

    // Any service takes an entry, the main warehouse too.
    abrir(TTipoMov::EN);
    m_global.ManejaAreas = true;
    m_vista.setText("edtAreaAdm", "AR1");
    m_vista.setText("Edservicio", "BOD");
    // The text of the combo is stored as a short code: this one becomes TF in TIPOSAL, as the
    // query below shows.
    m_vista.setText("cmbtipo", "Compra por Transferencia");
    m_ui.clearCalls();
    nuevo(d, QStringLiteral("001"));
    // Abort is the normal end of an accepted insert here: there is no message, and the row is
    // found in TRANSA.
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    // Joining the columns into one string lets a single comparison check the values and also that
    // there is exactly one row.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT T.TIPOSAL || ' ' || T.DESTINO || ' ' || T.RECIBE || ' ' || "
                                            "TRIM(A.CODAREAD) FROM TRANSA T JOIN AREAD A ON A.AREADID = T.AREADID")),
              QStringList{QStringLiteral("TF %1 %2 AR1").arg(servicio("BOD")).arg(tercero("100"))});
    ASSERT_EQ(d.Cabecera.recordCount(), 1);
    // The dataset has to show the stored row with the name that belongs to service BOD, not just
    // the code that was typed.
    EXPECT_EQ(d.Cabecera.value(u"nomdestino").toString(), QStringLiteral("BODEGA PRINCIPAL"));
}

TEST_F(Entradas, EachEntryLineCheckRefusesWithItsMessageAndFocus) {
    area("AR1");
    // preparar runs after the append and before the row is posted, so it can set fields of the new
    // line as well as boxes. The two purchase dates mark the limit: 10 March 2024, the entry's own
    // day, is accepted, and 11 March is refused.
    const struct {
        const char* caso;
        std::function<void(TDocumento&)> preparar;
        const char* mensaje; // null: accepted
        const char* foco;
    } casos[] = {
        {"component without principal", [](TDocumento& d) { d.Lineas.setValue(u"COMPONENTE", QStringLiteral("S")); },
         "Debe asignar el Código del Activo principal", "EdArticuloPrincipal"},
        {"component of an unknown principal",
         [this](TDocumento& d) {
             // With a code in the box the line gets past the check for a missing principal and
             // fails the one for an unknown principal.
             d.Lineas.setValue(u"COMPONENTE", QStringLiteral("S"));
             m_vista.setText("EdArticuloPrincipal", "A999");
         },
         "Debe asignar un Código del Activo principal valido", "EdArticuloPrincipal"},
        {"unknown supplier", [this](TDocumento&) { m_vista.setText("Edproveedor", "77"); }, "El Proveedor no existe!! ",
         "Edproveedor"},
        {"unknown responsible", [this](TDocumento&) { m_vista.setText("Edresponsable", "77"); },
         "El Empleado no existe!! ", "Edresponsable"},
        {"unknown destination", [this](TDocumento&) { m_vista.setText("edserviciosal", "Q1"); },
         "El servicio no existe!! ", "edserviciosal"},
        {"bought the day after",
         [](TDocumento& d) { d.Lineas.setValue(u"FECCOMPRA", QDateTime(QDate(2024, 3, 11), QTime(0, 0))); },
         "La fecha de compra No debe ser mayor a la fecha de la entrada!! ", "DBfeccompra"},
        {"bought the entry's day",
         [](TDocumento& d) { d.Lineas.setValue(u"FECCOMPRA", QDateTime(QDate(2024, 3, 10), QTime(0, 0))); }, nullptr,
         nullptr},
        {"areas per line, none typed", [this](TDocumento&) { m_global.AreasMultinivel = true; },
         "Debe asignar el area administrativa", "edtAreadet"},
        {"areas per line, unknown",
         [this](TDocumento&) {
             m_global.AreasMultinivel = true;
             m_vista.setText("edtAreadet", "AR7");
         },
         "Area administrativa no existe documento", "edtAreadet"},
        {"restricted user, other service",
         [this](TDocumento&) {
             // With GMANBODPERM at S the user's permitted services count. User 7 is given B1 only
             // and the header is not set to B1, so the line is refused; the next case differs only
             // in setting it.
             m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
             m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) SELECT 7, "
                                                     "SERVICIOID FROM SERVICIO WHERE CODSERVI = 'B1'"));
         },
         "El Usuario no tiene Permitido Usar Esta Bodega!!", "EdArticulo"},
        {"restricted user, his warehouse",
         [this](TDocumento&) {
             m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
             m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) SELECT 7, "
                                                     "SERVICIOID FROM SERVICIO WHERE CODSERVI = 'B1'"));
             m_vista.setText("Edservicio", "B1");
         },
         nullptr, nullptr},
        {"ADMIN, any service",
         [this](TDocumento&) {
             m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("S"));
             m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) SELECT 7, "
                                                     "SERVICIOID FROM SERVICIO WHERE CODSERVI = 'B1'"));
             // The permissions are the same as in the refused case and only the user name changes,
             // so the name alone lifts the restriction.
             m_global.UsuarioNombre = QStringLiteral("ADMIN");
         },
         nullptr, nullptr},
    };
    m_transaId = documento(TTipoMov::EN, QStringLiteral("001"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The database and m_global are shared by all the cases, so whatever a case may have
        // changed is put back here. Without this, AreasMultinivel or the ADMIN name would carry
        // over and alter the outcome of later cases.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SERVPERMITIDOS"));
        m_global.GrabaVariable(QStringLiteral("GMANBODPERM"), QStringLiteral("N"));
        m_global.AreasMultinivel = false;
        m_global.UsuarioNombre = QStringLiteral("ANA");
        TDocumento& d = abrir(TTipoMov::EN);
        // A known asset is filled in for each case, so that a refusal comes from what preparar did
        // and not from an empty article.
        m_vista.setText("EdArticulo", "A001");
        m_ui.clearCalls();
        d.Lineas.append();
        c.preparar(d);
        lineaNueva(d, c.mensaje, c.foco);
    }
}

TEST_F(Entradas, ALineStoresItsThirdPartiesDestinationPrincipalOpeningValuesAndSecondBooksCost) {
    area("AR1");
    m_transaId = documento(TTipoMov::EN, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::EN);
    m_global.AreasMultinivel = true;
    m_vista.setText("edtAreadet", "AR1");
    m_vista.setText("Edproveedor", "100");
    // The blanks around the code must not matter: the query below expects the same id as for the
    // supplier, typed without them.
    m_vista.setText("Edresponsable", " 100 ");
    m_vista.setText("edserviciosal", "BOD");
    m_vista.setText("EdArticuloPrincipal", "A002");
    m_vista.setText("EdArticulo", "A001");
    d.Lineas.append();
    d.Lineas.setValue(u"COMPONENTE", QStringLiteral("S"));
    d.Lineas.setValue(u"COSTOU", 250.0);
    d.Lineas.setValue(u"AUMENTO", 12.0);
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // Code 100 was typed for supplier and responsible, hence %2 twice. COSTOUNIIF was not set and
    // takes 250 from COSTOU, while AUMENTO keeps its 12. The amounts left alone, such as
    // DISMINUCION, must be stored as 0: a null in any column would turn the whole joined string
    // into null.
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT D.MATIDPRINCIPAL || ' ' || D.PROVEE || ' ' || D.RESPONS || ' ' || "
                                      "D.ORIGEN || ' ' || TRIM(A.CODAREAD) || ' ' || CAST(D.COSTOUNIIF AS "
                                      "INTEGER) || ' ' || CAST(D.AJUSTEXINF AS INTEGER) || ' ' || "
                                      "CAST(D.AUMENTO AS INTEGER) || ' ' || CAST(D.DISMINUCION AS INTEGER) || "
                                      "' ' || CAST(D.AJUSTEADEP AS INTEGER) || ' ' || CAST(D.DEPRECIACION AS "
                                      "INTEGER) FROM DETRANSA D JOIN AREAD A ON A.AREADID = D.AREADID")),
        QStringList{
            QStringLiteral("%1 %2 %2 %3 AR1 250 0 12 0 0 0").arg(m_mesa).arg(tercero("100")).arg(servicio("BOD"))});
    ASSERT_EQ(d.Lineas.recordCount(), 1);
    EXPECT_EQ(d.Lineas.value(u"nomProveedor").toString(), QStringLiteral("ANA PEREZ"));

    // Unmarked as component, without third parties and areas per line; a negative cost is copied too.
    m_global.AreasMultinivel = false;
    // Emptying a box on an existing line has to clear the id stored earlier, not leave it as it
    // was.
    for (const char* caja : {"Edproveedor", "Edresponsable", "edserviciosal"})
        m_vista.setText(QString::fromLatin1(caja), QString());
    d.Lineas.edit();
    // EdArticuloPrincipal is not among the boxes emptied above, so it is this mark that has to
    // clear the stored principal.
    d.Lineas.setValue(u"COMPONENTE", QStringLiteral("N"));
    d.Lineas.setValue(u"COSTOU", -40.0);
    // Set to 0 so that the -40 expected below can only come from COSTOU; copying only positive
    // costs would leave 0 here.
    d.Lineas.setValue(u"COSTOUNIIF", 0.0);
    // Unlike the insert above, posting a change to an existing line returns normally, without
    // Abort.
    d.Lineas.post();
    // COALESCE turns the cleared ids into 0, since a null would blank the whole string. AREAD is
    // no longer joined, because a line without an area would drop out of the result.
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT COALESCE(MATIDPRINCIPAL, 0) || ' ' || COALESCE(PROVEE, 0) || ' ' || "
                                      "COALESCE(RESPONS, 0) || ' ' || COALESCE(ORIGEN, 0) || ' ' || "
                                      "COALESCE(AREADID, 0) || ' ' || CAST(COSTOUNIIF AS INTEGER) FROM DETRANSA")),
        QStringList{"0 0 0 0 0 -40"});
}

// Works on one entry with one line, for m_silla, whose components are opened on a stub view of
// their own, separate from the document's.
class Componentes : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // ComboEstado and CMBDEPRE are filled by the tests; DBcodigoact is the box that must
        // receive the focus when the code is missing.
        m_componentes.addBox(QStringLiteral("ComboEstado")).addBox(QStringLiteral("CMBDEPRE"));
        m_componentes.addBox(QStringLiteral("DBcodigoact"));
        const int transaId = documento(TTipoMov::EN, QStringLiteral("001"));
        m_detalle = linea(transaId, m_silla, 300);
        // These values, with the VUTIL of 60 set below, are what the first component of the line
        // has to take from its asset.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MARCA = 'ACME', MODELO = 'X1', TGARANTIA = 12 "
                                                "WHERE MATID = ?"),
                                 {m_silla});
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 60 WHERE MATID = ?"), {m_silla});
        // A reference to the object inside m_documentos, so the view and the callback are in place
        // before AbrirComponentes uses it. Enfocar only records its name, which lets the tests
        // check that it was called.
        TComponentesEntrada& c = m_documentos->Componentes();
        c.Vista = &m_componentes;
        c.Enfocar = [this] { m_llamadas << QStringLiteral("Enfocar"); };
        m_documentos->AbrirComponentes(m_detalle);
    }
    // Inserts straight into the table, so an open dataset sees the row only after refresh. OTRA
    // and 24 differ from the asset's ACME and 60, which shows where a proposed value came from.
    void componente(const char* codigo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, CODIGOCOMP, MARCA, VUTIL) "
                                                "VALUES (?, ?, 'OTRA', 24)"),
                                 {m_detalle, QString::fromLatin1(codigo)});
    }
    interaction::StubView m_componentes;
    // Id of the entry line that owns the components, stored in their DETRANSAID.
    int m_detalle = 0;
};

TEST_F(Componentes, ANewRowProposesTheCodeAfterTheLinesLastOrTheAssetsFirst) {
    data::ClientDataSet& ds = m_documentos->Componentes().Datos;
    // The line has no components yet, so the code starts at 0001 and the other values come from
    // the asset; its VUTIL of 60 fills VUTILNIIF as well.
    ds.append();
    EXPECT_EQ(ds.value(u"CODIGOCOMP").toString(), QStringLiteral("0001"));
    EXPECT_EQ(ds.value(u"MARCA").toString(), QStringLiteral("ACME"));
    EXPECT_EQ(ds.value(u"MODELO").toString(), QStringLiteral("X1"));
    EXPECT_EQ(ds.value(u"DESMAT").toString(), QStringLiteral("SILLA"));
    EXPECT_EQ(ds.value(u"TGARANTIA").toDouble(), 12);
    EXPECT_EQ(ds.value(u"VUTIL").toDouble(), 60);
    EXPECT_EQ(ds.value(u"VUTILNIIF").toDouble(), 60);
    // Drops the proposed row, so that the cases below begin with no components and an idle
    // dataset.
    ds.cancel();

    // The number at the end goes up by one and keeps its zeros: PC-009 gives PC-010, 0999 gives
    // 1000. The rows pile up from case to case, so the last one is the latest inserted and not the
    // highest by text: 0999 counts although PC-009, which sorts after it, is still there.
    const struct {
        const char* ultimo;
        const char* propuesto;
    } casos[] = {{"PC-009", "PC-010"}, {"0999", "1000"}, {"A7", "A8"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultimo);
        componente(c.ultimo);
        ds.refresh();
        ds.append();
        EXPECT_EQ(ds.value(u"CODIGOCOMP").toString(), QString::fromLatin1(c.propuesto));
        // Once the line has a component, the proposal copies from that one and no longer from the
        // asset.
        EXPECT_EQ(ds.value(u"MARCA").toString(), QStringLiteral("OTRA"));
        EXPECT_EQ(ds.value(u"VUTILNIIF").toDouble(), 24);
        ds.cancel();
    }
}

TEST_F(Componentes, ARowNeedsItsCodeTakesItsConditionAndMethodAndIsStoredAudited) {
    data::ClientDataSet& ds = m_documentos->Componentes().Datos;
    ds.append();
    // A code made only of blanks counts as missing.
    ds.setValue(u"CODIGOCOMP", QStringLiteral("  "));
    EXPECT_THROW(ds.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto("Debe asignar el Código del Activo Codificado")});
    EXPECT_EQ(m_componentes.focused(), QStringLiteral("DBcodigoact"));
    // The refused row stays open for correction, and the first round of the loop below goes on
    // with it.
    EXPECT_EQ(ds.state(), data::State::Insert);
    const struct {
        const char* estado;
        const char* metodo;
        const char* tipoDepre;
    } casos[] = {
        {"R", "Por Horas de Trabajo", "2"},
        {"M", "Por Unidades de Producción", "3"},
        {"", "Por Linea Recta", "1"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        m_ui.clearCalls();
        m_llamadas.clear();
        m_componentes.setText(QStringLiteral("ComboEstado"), QString::fromLatin1(c.estado));
        // The text chosen here decides TIPODEPRE: hours of work are stored as 2, units of
        // production as 3 and the straight line as 1.
        m_componentes.setText(QStringLiteral("CMBDEPRE"), texto(c.metodo));
        // Only the later rounds need a new row; the first still has the refused one in Insert.
        if (ds.state() == data::State::Browse)
            ds.append();
        ds.setValue(u"CODIGOCOMP", QStringLiteral("c-%1").arg(++n));
        // The field says B while the combo says R, M or nothing. A filled combo wins and an empty
        // one leaves the field alone, so the rows end up with R, M and B.
        ds.setValue(u"ESTADO", QStringLiteral("B"));
        // As with the entry lines, Abort closes a successful insert: no message appears, the
        // dataset is back in Browse and it stands on the new row.
        EXPECT_THROW(ds.post(), data::Abort);
        EXPECT_TRUE(m_ui.messages().empty());
        EXPECT_EQ(ds.state(), data::State::Browse);
        EXPECT_EQ(ds.value(u"CODIGOCOMP").toString(), QStringLiteral("c-%1").arg(n)) << "on the row stored";
        EXPECT_EQ(m_llamadas, QStringList{"Enfocar"});
    }
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT CODIGOCOMP || ' ' || DETRANSAID || ' ' || TRIM(ESTADO) || ' ' || "
                                            "TIPODEPRE FROM DEENTRADAACTCOMP ORDER BY CODIGOCOMP")),
              (QStringList{QStringLiteral("c-1 %1 R 2").arg(m_detalle), QStringLiteral("c-2 %1 M 3").arg(m_detalle),
                           QStringLiteral("c-3 %1 B 1").arg(m_detalle)}));
    // Three stored rows give three audit texts; the attempt with the blank code leaves none.
    EXPECT_EQ(auditoria(), (QStringList{texto("Inserta Código de Activo c-1"), texto("Inserta Código de Activo c-2"),
                                        texto("Inserta Código de Activo c-3")}));
}

TEST_F(Componentes, ADeletionIsAskedForAndAChangeMadeFirstElsewhereIsRefused) {
    componente("0001");
    data::ClientDataSet& ds = m_documentos->Componentes().Datos;
    ds.refresh();
    // The answer is queued before remove, because the question is asked during that call. With No,
    // the deletion aborts and the row stays.
    m_ui.answer(Result::No);
    EXPECT_THROW(ds.remove(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Eliminar Activo Codificado"});
    EXPECT_EQ(m_llamadas, QStringList{"Enfocar"});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEENTRADAACTCOMP")), 1);

    // Another user changes the row first.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEENTRADAACTCOMP SET MARCA = 'AJENA'"));
    m_ui.clearCalls();
    // The dataset still holds OTRA as the brand it read, while the table now says AJENA; that
    // difference is what makes the post fail.
    ds.edit();
    ds.setValue(u"MARCA", QStringLiteral("MIA"));
    EXPECT_ANY_THROW(ds.post());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Los datos han sido modificados por otro usuario"});
    // The typed MIA is given up and the row shows the other user's value.
    EXPECT_EQ(ds.value(u"MARCA").toString(), QStringLiteral("AJENA")) << "read again";

    m_ui.answer(Result::Yes);
    // The row was read again after the conflict and now agrees with the table, so with Yes the
    // deletion goes through.
    ds.remove();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEENTRADAACTCOMP")), 0);
}
