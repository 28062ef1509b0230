/*
 * Drives the entry window TEntradas through its buttons, boxes and focus changes, then checks the
 * messages shown, the state of its data sets and the rows left in TRANSA and DETRANSA. A test
 * seeds its documents with SQL helpers first and then calls entradas(), which builds the window on
 * first use. Header rows changed by SQL while the window is open are followed by
 * DataSet()->refresh() before the window is expected to react. m_ui records messages, modal
 * windows and started programs in one list, so clearCalls() marks where the evidence of the next
 * step begins, while m_asientos shows what reached the test's posting routine.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "documents/U_Entradas.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The entry window on the company of DocumentoPrueba, ANA holding every right of entries; its
// posting routine the test's own (VentanaDocumentoPrueba) unless `motor` asks for the engine's.
class EntradasVentana : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        // The rights granted are 191, 192, 194, 196, 197 and 198. Tests that need one missing take
        // it away by its full number, such as quitarDerecho("192").
        for (int accion : {1, 2, 4, 6, 7, 8})
            derecho(QString::number(190 + accion));
    }
    void TearDown() override {
        // The window holds references to m_global, m_globalAC and *m_documentos, so it must be
        // destroyed before the base fixture takes those down.
        m_entradas.reset();
        VentanaDocumentoPrueba::TearDown();
    }
    TEntradas& entradas(bool motor = false) {
        // The window is built once per test and then reused, so `motor` counts only on the first
        // call. Rows seeded before that call are there when the window opens; later ones need a
        // refresh.
        if (!m_entradas) {
            m_entradas =
                std::make_unique<TEntradas>(m_global, m_globalAC, *m_documentos, motor ? TRutinaAsiento{} : rutina());
            MostrarActiva(*m_entradas);
        }
        return *m_entradas;
    }
    // A pending entry of the working month into the main warehouse, received by 100.
    int entrada(const char* numero, const char* tipo = "FC", const char* importado = "N") {
        // The date, month 03 and year 2024 are fixed and COSTOT starts at 0, so a total found
        // later was computed and not seeded. `tipo` fills TIPOSAL and `importado` is the mark that
        // blocks changes when it is S.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, COSTOT, DESTINO, RECIBE, "
                           "TIPOSAL, IMPORTADO) VALUES (?, 'EN', '00', ?, '03', 2024, 0, ?, ?, ?, ?)"),
            {QDateTime(QDate(2024, 3, 10), QTime(0, 0)), QString::fromLatin1(numero), servicio("BOD"), tercero("100"),
             QString::fromLatin1(tipo), QString::fromLatin1(importado)});
        // The new id is read back as the highest TRANSAID, which holds because the row was
        // inserted just before on the same connection and ids grow.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(TRANSAID) FROM TRANSA")).toInt();
    }
    // An asset not yet in service: its March row names the system's service, it starts in March.
    int sinServicio(const char* codigo, double valor) {
        // The code doubles as the asset's description, since these tests look only at its id and
        // value.
        const int matId = articulo(codigo, codigo);
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '03', ANOINI = 2024 WHERE MATID = ?"),
                                 {matId});
        // Service id 1 and an empty enServicio are what make the asset a candidate for the import;
        // `valor` is the purchase value the import copies to the line.
        saldo(matId, 1, {.enServicio = {}, .valorCompra = valor});
        return matId;
    }
    // btnLista toggles between list and record, so it is clicked only when the list is showing; an
    // unconditional click would hide the record if it were already open.
    void registro(TEntradas& v) {
        if (v.ModoLista())
            v.btnLista->click();
    }

    std::unique_ptr<TEntradas> m_entradas;
};

// The shared helper tries the insert in the periods outside the normal months; only the refusal
// text belongs to this window.
TEST_F(EntradasVentana, AnInsertInTheOpeningOrClosingMonthIsRefused) {
    insertarFueraDePeriodo(entradas(), "No puede Insertar Entradas en este periodo.");
}

TEST_F(EntradasVentana, ANewEntryGoesToTheMainWarehouseWithTheKindShownBeforeAndACappedDay) {
    // This earlier entry, moved to April below, is the one on display when Insert is pressed. Its
    // kind DO, shown as Donaciones, is what the new entry must take over instead of the usual FC.
    const int anterior = entrada("0001", "DO");
    m_global.MesTrabajo = QStringLiteral("04");
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHA = ?, MES = '04' WHERE TRANSAID = ?"),
                             {QDateTime(QDate(2024, 4, 2), QTime(0, 0)), anterior});
    // The warehouse gets third party 200 as its responsible, different from the 100 that entrada()
    // writes, so a proposed receiver can be told from one copied from the earlier entry.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'BOD'"), {tercero("200")});
    TEntradas& v = entradas();
    registro(v);
    ASSERT_EQ(v.cmbtipo->currentText(), QStringLiteral("Donaciones"));
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(v.DataSet()->state(), data::State::Insert);
    // The proposed date is today's day number within the working month, capped at its last day.
    // April has 30 days, so a run on the 31st expects April 30 and a run on the 12th expects April
    // 12.
    EXPECT_EQ(v.DataSet()->value(u"FECHA").toDateTime().date(),
              QDate(2024, 4, std::min(QDate::currentDate().day(), 30)));
    EXPECT_EQ(v.Servicio->Caja->text(), QStringLiteral("BOD"));
    // The destination is fixed to the warehouse: its box is read-only and its search button
    // disabled, yet the box still takes focus, because leaving it is what fills the receiver.
    EXPECT_TRUE(v.Servicio->Caja->isReadOnly());
    EXPECT_FALSE(v.Servicio->Boton->isEnabled());
    EXPECT_TRUE(v.Recibido->Caja->text().isEmpty());
    EXPECT_EQ(v.cmbtipo->currentText(), QStringLiteral("Donaciones"));
    EXPECT_TRUE(v.cmbtipo->isEnabled());
    // The prefix numbers the entry; passing the destination proposes its responsible.
    QTest::keyClicks(v.DBPrefijo, QStringLiteral("00"));
    // Return walks from the prefix to the number, the date and the destination. The order matters,
    // as each key is sent to the box that should hold the focus by then.
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Servicio->Caja);
    // Before this key the receiver is empty; leaving the destination looks up its responsible and
    // brings both code and name.
    QTest::keyClick(v.Servicio->Caja, Qt::Key_Return);
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Recibido->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    m_ui.clearCalls();
    v.DBNavigator->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // Ordering by TRANSAID puts the earlier entry first, still with receiver 100, and the new one
    // second with 200. Both carry kind DO and the same warehouse, which shows that the kind was
    // saved and not just displayed.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT TIPOSAL || ' ' || DESTINO || ' ' || RECIBE "
                                                              "FROM TRANSA ORDER BY TRANSAID")),
              (QStringList{QStringLiteral("DO %1 %2").arg(servicio("BOD")).arg(tercero("100")),
                           QStringLiteral("DO %1 %2").arg(servicio("BOD")).arg(tercero("200"))}));
}

// The line's serial, which an entry does not show, is hidden with its caption, while the asset's
// caption stays beside its box.
TEST_F(EntradasVentana, TheSerialItHidesTakesItsCaptionAlong) {
    TEntradas& v = entradas();
    registro(v);
    auto* serial = v.findChild<QLabel*>(QStringLiteral("lblSerial"));
    ASSERT_NE(serial, nullptr);
    QLabel* titulo = nullptr;
    // The caption is looked up through its buddy, the label it belongs to, so the test does not
    // depend on the caption's object name.
    for (QLabel* l : v.findChildren<QLabel*>())
        if (l->buddy() == serial)
            titulo = l;
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), QStringLiteral("Serial"));
    // isVisibleTo() asks whether the label would show if the panel did, so the answer does not
    // depend on the panel's own visibility at this moment.
    EXPECT_FALSE(serial->isVisibleTo(v.pnCamposDe));
    EXPECT_FALSE(titulo->isVisibleTo(v.pnCamposDe));
    auto* articulo = v.findChild<QLabel*>(QStringLiteral("EtiquetapnArticulo"));
    ASSERT_NE(articulo, nullptr);
    // The asset's caption is tied to the container around the edit box and not to the box itself,
    // hence the parentWidget().
    EXPECT_EQ(articulo->buddy(), v.EdArticulo->parentWidget());
    EXPECT_TRUE(articulo->isVisibleTo(v.pnCamposDe));
}

TEST_F(EntradasVentana, OpeningEntriesShowTheOpeningValuesAndReturnGoesOnToThem) {
    // Both entries get the same asset and value; only the number differs. INI001 is treated as an
    // opening entry and 0002 as an ordinary one.
    const struct {
        const char* numero;
        bool inicial;
    } casos[] = {{"INI001", true}, {"0002", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const int id = entrada(c.numero);
        linea(id, m_silla, 100);
    }
    TEntradas& v = entradas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // The second pass starts from the record left open by the first, so the window goes back
        // to the list before locating the next number.
        if (!v.ModoLista())
            v.btnLista->click();
        ASSERT_TRUE(v.DataSet()->locate(QStringLiteral("NUMERO"), {QString::fromLatin1(c.numero)}));
        v.btnLista->click();
        // The line must be in its own record view too, or its boxes would not count as visible
        // whatever the kind of entry.
        if (v.ModoListaDe())
            v.btnListaDe->click();
        EXPECT_EQ(v.DBAjustexinf->isVisibleTo(&v), c.inicial);
        EXPECT_EQ(v.DBDisminucion->isVisibleTo(&v), c.inicial);
        EXPECT_FALSE(v.DBDepreciacionNiif->isVisibleTo(&v)) << "company of type O";
        v.DBNavigatorDe->btnClick(B::Edit);
        ASSERT_EQ(v.DataSetDe()->state(), data::State::Edit);
        v.ServicioSal->Caja->setFocus();
        // Return in the destination is where the two kinds part: an opening entry moves on to its
        // opening values, an ordinary one has nothing more to ask and saves the line.
        QTest::keyClick(v.ServicioSal->Caja, Qt::Key_Return);
        if (c.inicial) {
            EXPECT_EQ(QApplication::focusWidget(), v.DBAjustexinf);
            ASSERT_TRUE(v.DataSetDe()->value(u"AJUSTEXINF").isNull());
            QTest::keyClick(v.DBAjustexinf, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), v.DBAjusteadep);
            EXPECT_EQ(v.DataSetDe()->value(u"AJUSTEXINF").toDouble(), 0.0) << "left empty, it reads 0";
            // The null check is needed beside the comparison above, because a null QVariant also
            // converts to 0.0. Only the two together show that a real zero was written.
            EXPECT_FALSE(v.DataSetDe()->value(u"AJUSTEXINF").isNull());
            // The edit is dropped so that the next pass can move to another entry with no line
            // pending.
            v.DBNavigatorDe->btnClick(B::Cancel);
        } else {
            EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse) << "Return in the destination saved the line";
        }
    }
}

// Four candidates are seeded and two must come through: A010 at 250 and A011 at 0, so a purchase
// value of zero does not exclude an asset.
TEST_F(EntradasVentana, TheImportAddsOneLinePerAssetNotInServiceAtItsPurchaseValue) {
    const int nuevo = sinServicio("A010", 250);
    const int otro = sinServicio("A011", 0);
    const int enServicio = sinServicio("A012", 90);
    // A012 differs from the accepted assets only in being marked as in service.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = 'S' WHERE MATID = ?"), {enServicio});
    const int viejo = sinServicio("A013", 70);
    // A013 differs only in its starting month, 02 instead of the entry's 03, which is enough to
    // leave it out.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '02' WHERE MATID = ?"), {viejo});
    const int id = entrada("0001");
    TEntradas& v = entradas();
    v.BtnImportar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // Each line is read as asset id and unit cost, which checks in one comparison which assets
    // came in and at what value.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT MATID || ' ' || CAST(COSTOU AS INTEGER) FROM DETRANSA ORDER BY "
                                            "MATID")),
              (QStringList{QStringLiteral("%1 250").arg(nuevo), QStringLiteral("%1 0").arg(otro)}));
    // The header total follows the import at once: 250 + 0 = 250.
    EXPECT_EQ(v.DataSet()->value(u"COSTOT").toDouble(), 250.0);
    EXPECT_EQ(v.DataSetDe()->recordCount(), 2);
    // Again: nothing more, the assets are on the entry.
    v.BtnImportar->click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 2);
    // A posted entry takes nothing and says nothing.
    posted(id);
    v.DataSet()->refresh();
    // The lines are removed first so that both assets would be candidates again. Without this, a
    // count that stayed the same could come from the check for duplicates and not from the posted
    // state.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
    m_ui.clearCalls();
    v.BtnImportar->click();
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
}

TEST_F(EntradasVentana, AnImportedEntryRefusesEveryChangeOfItsHeaderAndLines) {
    // An asset ready to import is seeded so that the import button has something it could add; the
    // single line found at the end then proves the refusal.
    sinServicio("A010", 250);
    const int id = entrada("0001", "FC", "S");
    linea(id, m_silla, 100);
    TEntradas& v = entradas();
    registro(v);
    // Each case pairs a button with its exact warning. The lambdas hold the window by reference,
    // so they are valid only while the fixture keeps it.
    const struct {
        std::function<void()> accion;
        const char* mensaje;
    } casos[] = {
        {[&v] { v.DBNavigator->btnClick(B::Edit); }, "Entrada Importada. No se puede Modificar"},
        {[&v] { v.DBNavigator->btnClick(B::Delete); }, "Entrada Importada. No se puede Borrar"},
        {[&v] { v.DBNavigatorDe->btnClick(B::Insert); }, "Entrada Importada. No se pueden insertar artículos"},
        {[&v] { v.DBNavigatorDe->btnClick(B::Edit); }, "Entrada Importada. No puede modificar el artículo."},
        {[&v] { v.DBNavigatorDe->btnClick(B::Delete); }, "Entrada Importada. No puede eliminar el artículo."},
        {[&v] { v.BtnImportar->click(); }, "Entrada Importada. No puede insertar artículos."},
        {[&v] { v.BtnEliminar->click(); }, "Entrada Importada. No puede insertar artículos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        c.accion();
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, texto(c.mensaje))});
        // A refusal must also leave both data sets browsing, as a warning shown after the edit had
        // begun would leave the record open.
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
        EXPECT_EQ(v.DataSetDe()->state(), data::State::Browse);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 1);
    // Once posted, the posted state answers before the import mark.
    posted(id);
    v.DataSet()->refresh();
    m_ui.clearCalls();
    // The entry is now both posted and imported, and both texts speak of the posted state, so that
    // check has to run first for the header and for the lines.
    v.DBNavigator->btnClick(B::Edit);
    v.DBNavigatorDe->btnClick(B::Delete);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{texto("Entrada Asentada. No se puede Modificar"),
                                                texto("Entrada asentada. No puede eliminar el artículo.")}));
}

TEST_F(EntradasVentana, TheImportAndTheRemovalNeedTheModifyRight) {
    // The import has A010 to add and the removal has the chair's line to delete, so a count still
    // at 1 rules out either one having run.
    sinServicio("A010", 250);
    const int id = entrada("0001");
    linea(id, m_silla, 100);
    // 192 is the modify right from SetUp (190 + 2). It is taken away before the window is built.
    quitarDerecho("192");
    TEntradas& v = entradas();
    for (QPushButton* b : {v.BtnImportar, v.BtnEliminar}) {
        SCOPED_TRACE(b->objectName().toStdString());
        m_ui.clearCalls();
        b->click();
        ASSERT_EQ(m_ui.messages().size(), 1u);
        // Only the start of the text is compared, which leaves the rest of the refusal open.
        EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Operación de ")));
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
}

TEST_F(EntradasVentana, PostingPreparesTheTotalAndAskedForIntegrationChecksItFirst) {
    const int id = entrada("0001");
    linea(id, m_silla, 40);
    linea(id, m_mesa, 60);
    TEntradas& v = entradas();
    // With integration switched on, the check runs before the posting routine. The empty
    // m_asientos below shows that the routine was not reached.
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
    v.btnAsentar->click();
    EXPECT_TRUE(m_asientos.isEmpty()) << "stopped by the integration check";
    ASSERT_FALSE(m_ui.messages().empty());
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("N"));
    m_ui.clearCalls();
    v.btnAsentar->click();
    // The routine is called once with the entry's id, in interactive mode; the stopped attempt
    // left no trace here or in the audit.
    EXPECT_EQ(m_asientos, QStringList{QString::number(id) + QStringLiteral(" asentar interactivo")});
    // entrada() wrote COSTOT as 0; the value expected now is the sum of the two lines, 40 + 60 =
    // 100.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(),
              100.0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Entrada No. 0001")});
}

TEST_F(EntradasVentana, TheSystemsOwnEntryIsNotReversedAndAPendingOneIsNotPrinted) {
    const int id = entrada("0001");
    linea(id, m_silla, 40);
    TEntradas& v = entradas();
    v.btnImprimir->click();
    // The trailing blank is part of the message and the comparison is exact.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Entrada ")});
    posted(id);
    // The entry is posted first, so that reversing it would otherwise be in order and the refusal
    // can come only from the DELSISTEMA mark.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET DELSISTEMA = 'S' WHERE TRANSAID = ?"), {id});
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnReversar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Entrada del sistema, no se puede modificar")});
    EXPECT_TRUE(m_asientos.isEmpty());
}

TEST_F(EntradasVentana, ThePrincipalPickerTakesOnlyAPrincipalAsset) {
    // Seeds the component data, including the principal asset P001, whose id is compared at the
    // end.
    componentes();
    const int id = entrada("0001");
    linea(id, m_silla, 40);
    TEntradas& v = entradas();
    registro(v);
    if (v.ModoListaDe())
        v.btnListaDe->click();
    v.DBNavigatorDe->btnClick(B::Edit);
    ASSERT_EQ(v.DataSetDe()->state(), data::State::Edit);
    // The picker depends on the component box: a line that is no component has no principal to
    // choose.
    EXPECT_FALSE(v.BtnArticuloPrincipal->isEnabled());
    v.DBChkComponente->click();
    EXPECT_TRUE(v.BtnArticuloPrincipal->isEnabled());
    // The answer is queued before the click, because the picker asks for it while the click is
    // being handled. `true` accepts the dialog and the map carries the code chosen.
    m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("A002")}}});
    v.BtnArticuloPrincipal->click();
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Custom, QStringLiteral("Bien seleccionado no es principal"))});
    // The rejected choice must not stay in the box, or saving could store it.
    EXPECT_TRUE(v.EdArticuloPrincipal->text().isEmpty());
    m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("P001")}}});
    v.BtnArticuloPrincipal->click();
    EXPECT_EQ(v.EdArticuloPrincipal->text(), QStringLiteral("P001"));
    v.DBNavigatorDe->btnClick(B::Post);
    // The box shows the code, but the line stores the asset's id.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MATIDPRINCIPAL FROM DETRANSA")).toInt(), m_principal);
}

TEST_F(EntradasVentana, TheAttachmentOpensByItsFinalExtension) {
    QDir().mkpath(carpetaAdjuntos());
    interaction::ExternalPrograms programas;
    // Each role gets its own invented program name, so the name recorded later tells which role
    // was chosen. The opener takes the extensions without a role, here DOCX.
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    programas.setProgram(interaction::ProgramRole::PdfReader, QStringLiteral("lector"));
    programas.setProgram(interaction::ProgramRole::ImageViewer, QStringLiteral("visor"));
    programas.setOpener(QStringLiteral("abridor"));
    m_ui.setPrograms(programas);
    const int id = entrada("0001");
    TEntradas& v = entradas();
    registro(v);
    v.BtnArchivo->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Entrada No Registra un Archivo")});
    const struct {
        const char* nombre;
        const char* programa;
    } casos[] = {
        {"INFORME.XLS.PDF", "lector"}, {"ACTA.DOCX", "abridor"}, {"FOTO.JPG", "visor"}, {"LIBRO.XLSX", "hoja"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = QDir(carpetaAdjuntos()).filePath(QString::fromLatin1(c.nombre));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = ? WHERE TRANSAID = ?"),
                                 {QString::fromLatin1(c.nombre), id});
        v.DataSet()->refresh();
        m_ui.clearCalls();
        // The file does not exist yet on this first click, so the message names it together with
        // the folder searched.
        v.BtnArchivo->click();
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El Archivo ") + QString::fromLatin1(c.nombre) +
                              QStringLiteral(" No ha Sido Encontrado en la Ruta ") + carpetaAdjuntos()});
        QFile f(ruta);
        // An empty file is enough, since the programs are only recorded and not run.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        m_ui.clearCalls();
        v.BtnArchivo->click();
        // Messages count as calls too, so exactly one call means that the program was started and
        // nothing was said.
        ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'|').toStdString();
        EXPECT_EQ(m_ui.calls().front().name, QString::fromLatin1(c.programa));
        EXPECT_EQ(m_ui.calls().front().programArguments, QStringList{ruta});
    }
    // A name that leads out of the shared folder finds nothing there.
    QFile fuera(m_folder.file(QStringLiteral("FUERA.PDF")));
    // The file is really created, so the message expected below is not explained by a file missing
    // from the disk.
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.close();
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = '../FUERA.PDF' WHERE TRANSAID = ?"), {id});
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.BtnArchivo->click();
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral("El Archivo ../FUERA.PDF No ha Sido Encontrado en la Ruta ") + carpetaAdjuntos()});
    // The single call is the message itself; no program was started.
    EXPECT_EQ(m_ui.calls().size(), 1u);
}

TEST_F(EntradasVentana, SearchesKeepToEntriesWithReceiverAndDestination) {
    entrada("0001");
    const int sinReceptor = entrada("0002");
    // Clearing the receiver of 0002 makes it the entry that the plain browse shows and the
    // searches leave out.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET RECIBE = NULL WHERE TRANSAID = ?"), {sinReceptor});
    TEntradas& v = entradas();
    EXPECT_EQ(numeros(v), (QStringList{"0001", "0002"})) << "the browse lists both";
    buscar(v, 0, QStringLiteral("*"));
    EXPECT_EQ(numeros(v), QStringList{"0001"});
    // The number picks the search field: 3 is the NIT, 4 the name and 5 the service. Part of a
    // value is enough, as 10 finds the receiver 100.
    buscar(v, 3, QStringLiteral("10"));
    EXPECT_EQ(numeros(v), QStringList{"0001"});
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: NIT='10'.  MES ACTUAL"));
    buscar(v, 5, QStringLiteral("BODEGA P"));
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: SERVICIO='BODEGA P'.  MES ACTUAL"));
    m_ui.clearCalls();
    // LUIS is third party 200, who receives neither entry, so the search ends in the not-found
    // message.
    buscar(v, 4, QStringLiteral("LUIS"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Entrada no Encontrada!!!")});
}

TEST_F(EntradasVentana, ALinesAssetGivesItsValueToAnEmptyLineAndTheValueToAnEmptySecondBook) {
    entrada("0001");
    TEntradas& v = entradas();
    registro(v);
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(v.DataSetDe()->state(), data::State::Insert);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("A001"));
    // Return in the asset box looks the code up, shows its name and, as the new line has no cost,
    // proposes the asset's value of 100.
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(v.lblArticulo->text(), QStringLiteral("SILLA"));
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), 100.0);
    v.DBCostou->setFocus();
    // Moving the focus away from the cost box is what copies the cost to the empty second-books
    // value.
    v.DBNrocompra->setFocus();
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOUNIIF").toDouble(), 100.0);
    // A value typed is kept when the asset is entered again, and so is a second-books value.
    v.DataSetDe()->setValue(u"COSTOU", 80.0);
    v.DataSetDe()->setValue(u"COSTOUNIIF", 55.0);
    // The same focus path runs again over filled fields. 80 and 55 differ from each other and from
    // the asset's 100, so an overwrite of either would show.
    v.EdArticulo->setFocus();
    v.DBCostou->setFocus();
    v.DBNrocompra->setFocus();
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), 80.0);
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOUNIIF").toDouble(), 55.0);
    v.DBNavigatorDe->btnClick(B::Cancel);
}

TEST_F(EntradasVentana, TheComponentsOfALineOpenForAPendingEntryOnly) {
    const int id = entrada("0001");
    const int detalle = linea(id, m_silla, 40);
    TEntradas& v = entradas();
    // An accepted answer without values is enough, because the test looks only at what the window
    // was opened with.
    m_ui.answerModal(QStringLiteral("TDeEntradaActComp"), {true, {}});
    v.MenuItem1->trigger();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'|').toStdString();
    EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("TDeEntradaActComp"));
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("idDetalle")).toInt(), detalle);
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Entrada:0001"));
    // The line's id also reaches the shared components module, not just the arguments of the modal
    // window.
    EXPECT_EQ(m_documentos->Componentes().IdDetalle.toInt(), detalle);
    posted(id);
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.MenuItem1->trigger();
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Custom, QStringLiteral("Entrada asentada no se puede modificar"))});
    // The pop-up itself needs its right.
    quitarDerecho("196");
    m_ui.clearCalls();
    // The hook is called directly, which avoids opening a real menu; false is its way of refusing.
    EXPECT_FALSE(v.DBGdDatosDe->beforePopup());
}

} // namespace
