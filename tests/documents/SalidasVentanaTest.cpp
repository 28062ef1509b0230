/*
 * Drives the window of exit documents through its own widgets: tests click navigators and buttons,
 * type in boxes, and then read back labels, datasets and the TRANSA and DETRANSA tables. Documents
 * a test needs are written with helpers such as salida and linea or with direct SQL, and a row
 * changed behind an open window is followed by a refresh of its dataset. The object m_ui answers
 * dialogs and file choices from a queue and records messages, dialogs and started programs.
 * Answers must therefore be queued before the click that uses them, and clearCalls separates the
 * record of one step from the next.
 */
#include "documents/U_OpcFiltro.h"
#include "posting/U_GlobalAC.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/documents/SalidasPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/ui/DBNavigator.h"

#include "platform/ui/DBControls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The kind list is locked while browsing. Insert unlocks it and carries over the kind of the exit
// on screen, so HU, shown as Hurto at position 2, is saved again as HU without being chosen.
TEST_F(SalidasVentana, ANewExitStartsWithTheKindOfTheExitShown) {
    salida("0001", "HU");
    TSalidas& v = ventana();
    EXPECT_EQ(v.cmbtiposal->currentText(), QStringLiteral("Hurto"));
    EXPECT_FALSE(v.cmbtiposal->isEnabled());
    v.DBNavigator->btnClick(B::Insert);
    EXPECT_TRUE(v.cmbtiposal->isEnabled());
    EXPECT_EQ(v.cmbtiposal->currentIndex(), 2);
    EXPECT_FALSE(v.ChkTrasEnt->isEnabled());
    teclear(v);
    v.DBNavigator->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // On failure the number and kind of the TRANSA rows are printed. COALESCE matters there, since
    // joining a NULL TIPOSAL would turn the whole SQL string into NULL.
    EXPECT_EQ(tipoGuardado(), QStringLiteral("HU"))
        << PrimeraColumna(m_datos.BDActual,
                          QStringLiteral("SELECT NUMERO || ' ' || COALESCE(TIPOSAL, '-') FROM TRANSA"))
               .join(u'|')
               .toStdString();
}

// Positions count from 0, so the eleventh entry is index 10. Its caption is empty, which means the
// kind is recognised by position and not by text; removing the blank entry would shift
// Transferencia from 11 to 10.
TEST_F(SalidasVentana, TheEmptyEleventhEntryStillStandsForASaleAndIsRefusedWithoutBuyer) {
    TSalidas& v = ventana();
    EXPECT_EQ(v.cmbtiposal->count(), 13);
    EXPECT_TRUE(v.cmbtiposal->itemText(10).isEmpty());
    EXPECT_EQ(v.cmbtiposal->itemText(11), QStringLiteral("Transferencia"));
    v.DBNavigator->btnClick(B::Insert);
    teclear(v);
    v.cmbtiposal->setCurrentIndex(10);
    salir(v.cmbtiposal);
    // The buyer panel stays hidden although the blank entry is chosen, yet the save still demands
    // a buyer. The check does not depend on whether the panel can be seen.
    EXPECT_TRUE(v.pnlComprador->isHidden());
    m_ui.clearCalls();
    v.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe digitar el código del Comprador !")});
    v.DBNavigator->btnClick(B::Cancel);
    // The refused save leaves the insert pending; after Cancel no row may remain.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
}

TEST_F(SalidasVentana, ABrowsedSaleShowsBuyerAndAccountWhateverTheSetting) {
    for (const char* circular : {"S", "N"}) {
        SCOPED_TRACE(circular);
        m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QString::fromLatin1(circular));
        // The setting is written before the old window is dropped, so that the next ventana()
        // opens under it. TRANSA is emptied as well, because both passes create an exit 0001.
        m_ventana.reset();
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        const int id = salida("0001", "PV");
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET COMPRADOR = ? WHERE TRANSAID = ?"),
                                 {tercero("200"), id});
        TSalidas& v = ventana();
        // Called by the test itself, here and after each move to another row, so that the checks
        // on panels and labels do not depend on when the window would refresh them.
        v.ActualizaLookup();
        EXPECT_FALSE(v.pnlComprador->isHidden());
        EXPECT_FALSE(v.pnlCuenta->isHidden());
        EXPECT_EQ(v.Comprador->Caja->text(), QStringLiteral("200"));
        EXPECT_EQ(v.Comprador->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
        EXPECT_EQ(v.cmbtiposal->currentIndex(), 10);
        // Moving from a PV exit to a BJ one must swap the panels: the buyer's goes away, the one
        // for the kind of write-off appears and ChkTrasEnt becomes available.
        salida("0002", "BJ");
        v.DBGdDatos->setFocus();
        v.DataSet()->locate(QStringLiteral("NUMERO"), {QStringLiteral("0002")});
        v.ActualizaLookup();
        EXPECT_TRUE(v.pnlComprador->isHidden());
        EXPECT_FALSE(v.pnlTipoBaja->isHidden());
        EXPECT_TRUE(v.ChkTrasEnt->isEnabled());
    }
}

TEST_F(SalidasVentana, AServiceTypedReplacesTheReceiverByItsResponsible) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET TERID = ? WHERE CODSERVI = 'S1'"), {tercero("200")});
    TSalidas& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    // The receiver starts as 100, so finding 200 after the service box is left proves a
    // replacement and not just the filling of an empty box.
    teclear(v, "", "100");
    QTest::keyClicks(v.Servicio->Caja, QStringLiteral("S1"));
    salir(v.Servicio->Caja);
    EXPECT_EQ(v.Recibido->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Servicio->Etiqueta->text(), QStringLiteral("SISTEMAS"));
    // A service without responsible clears the receiver.
    v.Servicio->Caja->clear();
    QTest::keyClicks(v.Servicio->Caja, QStringLiteral("S2"));
    salir(v.Servicio->Caja);
    EXPECT_TRUE(v.Recibido->Caja->text().isEmpty());
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(SalidasVentana, ATenureWarningDoesNotStopTheLine) {
    // The LEASING code of the balance row selects the wording: RL on the chair A001 gives
    // "Recibido Leasing", EC on the table A002 gives "Entregado en Comodato".
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'RL' WHERE MATID = ?"), {m_silla});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'EC' WHERE MATID = ?"), {m_mesa});
    const int id = salida("0001", "CO");
    TSalidas& v = ventana();
    v.ActualizaLookup();
    EXPECT_FALSE(v.GrpComodato->isHidden());
    const struct {
        const char* codigo;
        const char* aviso;
    } casos[] = {{"A001", "El bien A001 fue Recibido Leasing, no se puede hacer salida Comodato"},
                 {"A002", "El bien A002 fue Entregado en Comodato, no se puede hacer salida Comodato"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        m_ui.clearCalls();
        v.DBNavigatorDe->btnClick(B::Insert);
        QTest::keyClicks(v.EdArticulo, QString::fromLatin1(c.codigo));
        // Losing the focus is what triggers the check, so the warning is already recorded before
        // Post is clicked.
        v.EdArticulo->clearFocus();
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QString::fromUtf8(c.aviso))})
            << m_ui.messageTexts().join(u'|').toStdString();
        v.DBNavigatorDe->btnClick(B::Post);
    }
    // Both lines were saved despite their warnings: 2 cases, 2 rows.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"), {id}), 2);
}

TEST_F(SalidasVentana, TheYearFilterTitlesTheSearchAndListsTheWholeYear) {
    salida("0001", "BJ");
    salida("0002", "BJ", QDate(2024, 1, 20));
    salida("0003", "BJ", QDate(2023, 3, 10));
    TSalidas& v = ventana();
    // Before a filter is chosen the list holds 0001 alone. 0002 is dated January 2024 and 0003
    // March 2023, so the year filter may add 0002 but not 0003.
    EXPECT_EQ(Columna(v.DataSet() ? *v.DataSet() : v.Reglas().Documento().Cabecera, "NUMERO"), QStringList{"0001"});
    m_ui.answerModal(QStringLiteral("TOpcFiltro"), {true, {{QStringLiteral("opcion"), 2}}});
    v.btnVer->click();
    EXPECT_EQ(m_globalAC.OpcionFiltro, 2);
    QStringList numeros = Columna(v.Reglas().Documento().Cabecera, "NUMERO");
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"0001", "0002"}));
    v.cboxBuscar->setCurrentIndex(1);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, so the
    // test emits it to make the window react as it would to a real choice.
    Q_EMIT v.cboxBuscar->activated(1);
    v.EdBuscar->setText(QStringLiteral("000"));
    v.bbtnBuscar->click();
    // The title joins the search and the period still in force. The text matches as a beginning:
    // 000 finds both 0001 and 0002, while 0003 stays out because of its year.
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: NUMERO='000'.  AÑO ACTUAL"));
    EXPECT_EQ(Columna(v.Reglas().Documento().Cabecera, "NUMERO").size(), 2);
    // Cancelled, the toggle's own period stays: the month again.
    m_ui.answerModal(QStringLiteral("TOpcFiltro"), {false, {}});
    v.btnVer->click();
    // A cancelled dialog leaves 0 and not the earlier 2, so the year does not linger as a hidden
    // filter.
    EXPECT_EQ(m_globalAC.OpcionFiltro, 0);
    EXPECT_EQ(Columna(v.Reglas().Documento().Cabecera, "NUMERO"), QStringList{"0001"});
    // The receiver's name begins with the text; exits without receiver are not listed.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET RECIBE = NULL WHERE NUMERO = '0002'"));
    m_ui.answerModal(QStringLiteral("TOpcFiltro"), {true, {{QStringLiteral("opcion"), 3}}});
    v.btnVer->click();
    v.cboxBuscar->setCurrentIndex(4);
    Q_EMIT v.cboxBuscar->activated(4);
    v.EdBuscar->setText(QStringLiteral("ANA"));
    v.bbtnBuscar->click();
    numeros = Columna(v.Reglas().Documento().Cabecera, "NUMERO");
    numeros.sort();
    // Option 3 lifts the date limit, which brings in 0003 from 2023. 0002 drops out for its
    // missing receiver, not for its date.
    EXPECT_EQ(numeros, (QStringList{"0001", "0003"}));
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: NOMBRE='ANA'.  TODOS LOS MESES"));
}

// The three choices map to the numbers that the window receives as "opcion": 1 for the period, 2
// for the year, 3 for all. A dialog accepted untouched therefore means 3.
TEST_F(SalidasVentana, TheFilterDialogStartsOnAllAndKeepsTheLastChoice) {
    TOpcFiltro d;
    EXPECT_TRUE(d.rbTodos->isChecked());
    EXPECT_EQ(d.Opcion(), 3);
    d.rbAno->click();
    EXPECT_EQ(d.Opcion(), 2);
    d.rbPeriodo->click();
    EXPECT_EQ(d.Opcion(), 1);
}

TEST_F(SalidasVentana, AnImportedExitCannotBeChangedButItsLinesAreRefusedAfterTheLock) {
    const int id = salida("0001", "BJ");
    linea(id, m_silla, 10);
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET IMPORTADO = 'S' WHERE TRANSAID = ?"), {id});
    TSalidas& v = ventana();
    // Pairs each navigator with the buttons that must be refused, since header and lines have
    // separate navigators but share one refusal text.
    const struct {
        ui::DBNavigator* navegador;
        B boton;
    } casos[] = {{v.DBNavigator, B::Edit},
                 {v.DBNavigator, B::Delete},
                 {v.DBNavigatorDe, B::Insert},
                 {v.DBNavigatorDe, B::Edit},
                 {v.DBNavigatorDe, B::Delete}};
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.boton));
        m_ui.clearCalls();
        c.navegador->btnClick(c.boton);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Salida Importada. No se puede Modificar")});
    }
    // The refused line delete must not have touched the table, so the one line is still there.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
}

} // namespace

namespace {

TEST_F(SalidasVentana, ImportOpensTheEntryChoiceForAnExitIntoServiceAndRefusesAPostedExit) {
    const int servicio = salida("0001", "ES");
    TSalidas& v = ventana();
    m_ui.answerModal(QStringLiteral("TImportarArtEnt"), {true, {}});
    v.BtnImportar->click();
    QStringList modales;
    // Keeps the dialogs alone and joins the name of each with the document id it was given, which
    // shows both which dialog opened and for which exit. A kind ES leads to TImportarArtEnt, while
    // the BJ exit further down leads to TImpArtxEnt.
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            modales << c.name + u' ' + c.arguments.value(QStringLiteral("idDocumento")).toString();
    EXPECT_EQ(modales, QStringList{QStringLiteral("TImportarArtEnt ") + QString::number(servicio)});
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = FECHA WHERE TRANSAID = ?"), {servicio});
    // The posting date was written by SQL, so the open dataset would still show the exit as
    // pending without this refresh.
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.BtnImportar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Salida Asentada. No puede importar Bienes.")});
    // No queued answer is left over, so the first click did consume the one prepared for the
    // dialog.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

} // namespace

namespace {

TEST_F(SalidasVentana, TheAttachmentIsChosenWhileEditingAndOpenedByItsLastExtension) {
    QDir().mkpath(carpetaAdjuntos());
    // The lambda returns nothing because ASSERT_TRUE needs a void function. A failed open leaves
    // the lambda only, not the test.
    const auto archivo = [](const QString& ruta) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Two extensions on purpose: going by the last one starts the PDF reader "lector", going by
    // the first would start the spreadsheet "hoja".
    archivo(carpetaAdjuntos() + QStringLiteral("/ACTA.XLS.PDF"));
    archivo(m_folder.file(QStringLiteral("FOTO.png")));
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::PdfReader, QStringLiteral("lector"));
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    programas.setProgram(interaction::ProgramRole::ImageViewer, QStringLiteral("visor"));
    m_ui.setPrograms(programas);
    const int id = salida("0001", "BJ");
    TSalidas& v = ventana();
    // Lists the programs started, each with the file name of its first argument. The folder is cut
    // off, so the expected texts do not depend on where the test runs.
    const auto programa = [this] {
        QStringList p;
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                p << c.name + u' ' + QFileInfo(c.programArguments.value(0)).fileName();
        return p;
    };
    v.btnVerArchivo->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Entrada No Registra un Archivo")});

    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = 'ACTA.XLS.PDF' WHERE TRANSAID = ?"), {id});
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnVerArchivo->click();
    EXPECT_EQ(programa(), QStringList{QStringLiteral("lector ACTA.XLS.PDF")});

    // Browsing, a name the folder does not hold.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = 'OTRO.PNG' WHERE TRANSAID = ?"), {id});
    v.DataSet()->refresh();
    m_ui.clearCalls();
    v.btnVerArchivo->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Archivo OTRO.PNG No ha Sido Encontrado en la Ruta ") +
                                               carpetaAdjuntos() + u'/'});

    // Chosen only while editing; the chosen file opens from its own folder until saved.
    m_ui.clearCalls();
    v.btnArchivo->click();
    // While browsing, the button does nothing at all: neither a file dialog nor a message is
    // recorded.
    EXPECT_TRUE(m_ui.calls().empty());
    v.DBNavigator->btnClick(ui::NavigateButton::Edit);
    m_ui.answerFile(m_folder.file(QStringLiteral("FOTO.png")));
    v.btnArchivo->click();
    // The field takes the bare name in capitals, without its folder. The program started below
    // still receives FOTO.png, so the chosen path is kept apart from the field until the save.
    EXPECT_EQ(v.DataSet()->value(u"ARCHIVO").toString(), QStringLiteral("FOTO.PNG"));
    m_ui.clearCalls();
    v.btnVerArchivo->click();
    EXPECT_EQ(programa(), QStringList{QStringLiteral("visor FOTO.png")});
    v.DBNavigator->btnClick(ui::NavigateButton::Cancel);
}

} // namespace

namespace {

TEST_F(SalidasVentana, TheBuyerPickerOffersEveryThirdPartyAndTheAreaOpensOnTheCodeTyped) {
    m_ui.offerModal(QStringLiteral("TTerceros")).offerModal(QStringLiteral("TAread"));
    // Two answers are queued for the same dialog and used in order: the buyer's button gets code
    // 200, the receiver's gets an acceptance without a code.
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("200")}}});
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {}});
    m_ui.answerModal(QStringLiteral("TAread"), {false, {}});
    m_global.ManejaAreas = true;
    TSalidas& v = ventana();
    v.DBNavigator->btnClick(B::Insert);
    v.Comprador->Boton->click();
    EXPECT_EQ(v.Comprador->Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Comprador->Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    v.Recibido->Boton->click();
    v.Area->Caja->setText(QStringLiteral("AR1"));
    v.Area->Boton->click();
    QStringList modales;
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            modales << c.name + u' ' + c.arguments.value(QStringLiteral("terceros")).toString() +
                           c.arguments.value(QStringLiteral("codigo")).toString();
    EXPECT_EQ(modales, (QStringList{QStringLiteral("TTerceros todos"), QStringLiteral("TTerceros empleados"),
                                    QStringLiteral("TAread AR1")}));
    v.DBNavigator->btnClick(B::Cancel);
}

} // namespace

namespace {

TEST_F(SalidasVentana, AnEditKeepsThePrefixOpenWithoutRenumberingAndTheKindListEnabled) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('02', 'OTRO')"));
    // The other prefix gets a counter of its own at 0041, so a renumbering on the change of prefix
    // would be visible: the number would no longer be 0001.
    contador(TTipoMov::SA, QStringLiteral("0041"), QStringLiteral("02"));
    salida("0001", "TR");
    TSalidas& v = ventana();
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_TRUE(v.DBPrefijo->isEnabled());
    EXPECT_TRUE(v.cmbtiposal->isEnabled());
    EXPECT_EQ(v.cmbtiposal->currentText(), QStringLiteral("Traspaso"));
    v.DBPrefijo->selectAll();
    QTest::keyClicks(v.DBPrefijo, QStringLiteral("02"));
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("0001"));
    v.DBNavigator->btnClick(B::Cancel);
    EXPECT_FALSE(v.cmbtiposal->isEnabled());
}

} // namespace

namespace {

TEST_F(SalidasVentana, ASalesLinePickerOffersOnlyTheAssetsMarkedForSaleThisMonth) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S' WHERE MATID = ?"), {m_silla});
    saldo(m_mesa, servicio("S1"), {.mes = "02"});
    // The table is marked on its month 02 row alone, so the picker must look at the working month
    // and list just the chair A001.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S' WHERE MATID = ? AND MES = '02'"),
                             {m_mesa});
    salida("0001", "PV");
    TSalidas& v = ventana();
    v.ActualizaLookup();
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("A001")}}});
    v.DBNavigatorDe->btnClick(B::Insert);
    v.btnArticulo->click();
    EXPECT_EQ(Columna(v.Reglas().General(), "CODIGO"), QStringList{"A001"});
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    QString titulo;
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            titulo = c.arguments.value(QStringLiteral("titulo")).toString();
    EXPECT_EQ(titulo, QStringLiteral("Material"));
    v.DBNavigatorDe->btnClick(B::Cancel);
}

} // namespace

namespace {

TEST_F(SalidasVentana, ImportingIntoAnExitLeavesItsTotalUntilALineChanges) {
    const int id = salida("0001", "BJ");
    TSalidas& v = ventana();
    // The checklist's work: a line written directly while it is shown.
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    // The line is written after the window opened, as the dialog would do. The import must reload
    // the lines, giving 1, while COSTOT stays at 0 although that line costs 100.
    linea(id, m_silla, 100);
    v.BtnImportar->click();
    EXPECT_EQ(v.DataSet()->value(u"COSTOT").toDouble(), 0.0);
    EXPECT_EQ(v.DataSetDe()->recordCount(), 1);
    QStringList accion;
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            accion << c.name + u' ' + c.arguments.value(QStringLiteral("accion")).toString();
    EXPECT_EQ(accion, QStringList{QStringLiteral("TImpArtxEnt INSERTAR")});
}

} // namespace
