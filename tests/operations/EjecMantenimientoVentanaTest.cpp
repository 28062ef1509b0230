/*
 * Drives the maintenance execution window with real key presses and clicks, and checks the outcome
 * in the widgets, in the datasets behind them and, by SQL, in the tables. A test puts in its rows
 * first and then calls ventana() or documentoMostrado(), because the window is built on that first
 * call and reads what is there. Questions, pickers, messages and external programs go to a double:
 * its answers are queued before the action that needs them, and its recorded calls pile up until
 * clearCalls(). Later fixtures put another double in its place, one to read a printed preview as
 * text and one to test the main window's menu items.
 */
#include "operations/U_EjecMantenimiento.h"
#include "operations/U_RegistroOperaciones.h"
#include "tests/operations/MantenimientoPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using B = ui::NavigateButton;

namespace {

// The execution window over the company of MantenimientoPrueba with every right of the form: the
// posted programme 0001 of 100 (A001 on 15 March), the executions 0001 (5 March, of 100 reviewed
// by 200, cut-off dates 1 to 31 March) and 0002 (6 March) of the working month and 0003 of
// February.
class EjecMantenimientoVentana : public MantenimientoPrueba {
protected:
    // Each step needs an id returned by an earlier one: the line needs its programme, and the date
    // UPDATE needs the execution. The window is not built here, so a test can still change rows or
    // rights before it opens.
    void SetUp() override {
        MantenimientoPrueba::SetUp();
        derechosProgramacion();
        m_programa = documento({.numero = "0001", .fecha = dia(5, 3), .asentado = true});
        m_lineaProgramada = linea(m_programa, m_silla, dia(15, 3));
        m_ejecucion = documento({.tipo = "EJ", .numero = "0001", .fecha = dia(5, 3)});
        // The cut-off dates are not among the values given to documento above, so they are put on
        // the row by its id. The import test depends on them: 31 March is still inside, 1 April is
        // outside.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHAINI = ?, FECHAFIN = ? WHERE "
                                                "MANTENIMIENTOID = ?"),
                                 {dia(1, 3), dia(31, 3), m_ejecucion});
        documento({.tipo = "EJ", .numero = "0002", .fecha = dia(6, 3)});
        documento({.tipo = "EJ", .numero = "0003", .fecha = dia(7, 2)});
        // The viewer gets a plain name instead of a real program, so a start is recorded as
        // "visor" followed by the file and can be compared as text.
        interaction::ExternalPrograms programas;
        programas.setProgram(interaction::ProgramRole::ImageViewer, QStringLiteral("visor"));
        m_ui.setPrograms(programas);
    }
    // The window was given references to the fixture's data, so it has to go before the base class
    // takes that data down.
    void TearDown() override {
        m_ventanaEjec.reset();
        MantenimientoPrueba::TearDown();
    }
    // Built on the first call and the same object on each later one. Rows written by SQL after
    // that first call are not seen by the window until its dataset is refreshed.
    TEjecMantenimiento& ventana() {
        if (!m_ventanaEjec) {
            m_ventanaEjec = std::make_unique<TEjecMantenimiento>(m_global, m_datosAc, m_motor, m_reglas);
            MostrarActiva(*m_ventanaEjec);
        }
        return *m_ventanaEjec;
    }
    // The execution `numero` shown with its lines.
    TEjecMantenimiento& documentoMostrado(const char* numero = "0001") {
        TEjecMantenimiento& v = ventana();
        // The window must be in list mode with the number among its rows; "0003" of February, for
        // one, is outside the period shown at opening. These are EXPECT checks because ASSERT can
        // only be used in a function that returns void.
        EXPECT_TRUE(ejec().locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)}));
        QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
        EXPECT_FALSE(v.ModoLista());
        return v;
    }
    using MantenimientoPrueba::escribir;
    // Types into a widget as a user would. The using line above keeps the base class's overloads,
    // which write files, visible beside this one; without it this declaration would hide them.
    static void escribir(QWidget* w, const QString& texto) {
        w->setFocus();
        // Only a line edit has its text selected and so replaced. In any other widget, such as the
        // observations box, the keys go in at the cursor and the old text stays.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        QTest::keyClicks(w, texto);
    }
    QStringList lista() { return Columna(ejec(), "NUMERO"); }
    // The lines of a document: asset code, day/month and the programme line's id ("-" for none).
    QStringList lineasDe(int doc) {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT m.CODIGO || ' ' || EXTRACT(DAY FROM d.FECHAMNTO) || '/' || "
                                             "EXTRACT(MONTH FROM d.FECHAMNTO) || ' ' || COALESCE(d.PROGRAMACIONID, "
                                             "'-') FROM DEMANTENIMIENTO d INNER JOIN MATERIAL m ON m.MATID = d.MATID "
                                             "WHERE d.MANTENIMIENTOID = %1 ORDER BY d.DEMANTENIMIENTOID")
                                  .arg(doc));
    }
    // The programs the double was asked to start, with the file each was given.
    QStringList programas() const {
        // A start of the viewer on /x/VISTA.PNG gives "visor /x/VISTA.PNG". Only calls made since
        // the last clearCalls() are there to be found.
        QStringList p;
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                p << c.name + u' ' + c.programArguments.value(0);
        return p;
    }
    // Takes the first call of that name since the last clearCalls(). If the window was never
    // opened the map is empty, so the caller's comparison fails on an empty value.
    QVariantMap argumentosModal(const QString& nombre) const {
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal && c.name == nombre)
                return c.arguments;
        return {};
    }
    // A NULL image and an empty one both come back as an empty string; a test that has to tell
    // them apart asks the dataset or uses IS NULL.
    QString imagenDe(int doc) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT IMAGEN FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {doc})
            .toString();
    }
    // Goes round the window. When the document is already shown, the caller has to refresh the
    // dataset and call ActualizaLookup() before the window knows of the new name.
    void ponerImagen(int doc, const char* nombre) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET IMAGEN = ? WHERE MANTENIMIENTOID = ?"),
                                 {QString::fromLatin1(nombre), doc});
    }

    // Declared before the window because members are destroyed in reverse order: the window, which
    // holds on to this object, is then gone first even if TearDown did not run.
    TGLobalAC m_motor{m_global};
    std::unique_ptr<TEjecMantenimiento> m_ventanaEjec;
    int m_programa = 0, m_lineaProgramada = 0, m_ejecucion = 0;
};

TEST_F(EjecMantenimientoVentana, ItOpensOnTheWorkingMonthAndNoControlIsCutOrOverlapped) {
    TEjecMantenimiento& v = ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Ejecución de Mantenimiento"));
    EXPECT_EQ(v.objectName(), QStringLiteral("TEjecMantenimiento"));
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    // The working month is March, so the execution 0003, dated 7 February, is left out.
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(v.PopMenuDe, nullptr) << "no lines pop-up and no year generation";
    EXPECT_EQ(v.DBGdDatosDe->popupMenu(), nullptr);
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TEjecMantenimiento")), QStringList());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(EjecMantenimientoVentana, ANewExecutionKeepsTheReviewerClearsTheNoveltyTypeAndIsTypedWithTheKeys) {
    // The counter holds the last number used: from 0009 the new document is offered 0010, and once
    // it is saved the counter itself must read 0010.
    fijarContador("EJ", "0009");
    TEjecMantenimiento& v = documentoMostrado();
    EXPECT_EQ(v.Revisa.Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Revisa.Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    EXPECT_EQ(v.TipoNovedad.Caja->text(), QStringLiteral("T1"));
    // The shown document has all three boxes filled, which is what makes the difference visible:
    // after Insert two of them are empty and Revisa still says 200.
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(ejec().state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCodPrefijo);
    EXPECT_EQ(v.TipoNovedad.Caja->text(), QString());
    EXPECT_EQ(v.Responsable.Caja->text(), QString());
    EXPECT_EQ(v.Revisa.Caja->text(), QStringLiteral("200")) << "the reviewer shown is kept";
    // Return in the prefix box brings the next number into EdCampo1 as well as moving on, so no
    // number is typed in this test.
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Return);
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("0010"));
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Responsable.Caja);
    QTest::keyClicks(v.Responsable.Caja, QStringLiteral("100"));
    QTest::keyClick(v.Responsable.Caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Revisa.Caja);
    QTest::keyClick(v.Revisa.Caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservacion);
    QTest::keyClicks(v.DBObservacion, QStringLiteral("CAMBIO"));
    // After typing CAMBIO the cursor is at position 6, so Return belongs to the text and focus
    // stays. Only with the cursor at the very start does the same key lead to the next box, hence
    // the moveCursor below.
    QTest::keyClick(v.DBObservacion, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservacion) << "a line break away from the text's start";
    v.DBObservacion->moveCursor(QTextCursor::Start);
    QTest::keyClick(v.DBObservacion, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBFechaIni);
    EXPECT_FALSE(v.DBFechaIni->inputMask().isEmpty());
    // The box has an input mask, so only the eight digits are typed: 01032024 stands for 1 March
    // 2024. Selecting everything first makes them start at the first position of the mask.
    v.DBFechaIni->selectAll();
    QTest::keyClicks(v.DBFechaIni, QStringLiteral("01032024"));
    QTest::keyClick(v.DBFechaIni, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBFechaFin);
    v.DBFechaFin->selectAll();
    QTest::keyClicks(v.DBFechaFin, QStringLiteral("31032024"));
    QTest::keyClick(v.DBFechaFin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.TipoNovedad.Caja);
    QTest::keyClicks(v.TipoNovedad.Caja, QStringLiteral("T1"));
    QTest::keyClick(v.TipoNovedad.Caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBArchivo);
    // Return in the last box saves the document, here with no image name.
    QTest::keyClick(v.DBArchivo, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(ejec().state(), data::State::Browse);
    // The boxes take codes but the row stores ids, so the expected text is made from the ids
    // behind 100, 200 and T1, followed by the days of the two cut-off dates, 1/31.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT RESPONSABLE || ' ' || REVISADO || ' ' || TIPONOVEDADID || ' ' || "
                                            "EXTRACT(DAY FROM FECHAINI) || '/' || EXTRACT(DAY FROM FECHAFIN) FROM "
                                            "MANTENIMIENTO WHERE TIPOMOV = 'EJ' AND NUMERO = '0010'")),
              QStringList{QStringLiteral("%1 %2 %3 1/31").arg(tercero("100")).arg(tercero("200")).arg(m_tipoNovedad)});
    EXPECT_EQ(contador("EJ"), QStringLiteral("0010"));
}

TEST_F(EjecMantenimientoVentana, TabSavesFromTheObservationsOnAndF11AndEscFromAnyBox) {
    TEjecMantenimiento& v = documentoMostrado();
    // Five boxes are left with Tab and two with F11. Revisa and EdCampo1 come before the
    // observations, where Tab does not save, so they are tried with F11 only.
    const QList<std::pair<QWidget*, Qt::Key>> casos{{v.DBObservacion, Qt::Key_Tab}, {v.DBFechaIni, Qt::Key_Tab},
                                                    {v.DBFechaFin, Qt::Key_Tab},    {v.TipoNovedad.Caja, Qt::Key_Tab},
                                                    {v.DBArchivo, Qt::Key_Tab},     {v.Revisa.Caja, Qt::Key_F11},
                                                    {v.EdCampo1, Qt::Key_F11}};
    for (const auto& [caja, tecla] : casos) {
        // The previous case ended in Browse, so each case needs an edit of its own; the state is
        // asserted before the key so that a failed Edit cannot pass for a save.
        v.DBNavigator->btnClick(B::Edit);
        ASSERT_EQ(ejec().state(), data::State::Edit) << caja->objectName().toStdString();
        caja->setFocus();
        QTest::keyClick(caja, tecla);
        EXPECT_EQ(ejec().state(), data::State::Browse) << caja->objectName().toStdString();
    }
    v.DBNavigator->btnClick(B::Edit);
    v.Revisa.Caja->setFocus();
    QTest::keyClick(v.Revisa.Caja, Qt::Key_Tab);
    EXPECT_EQ(ejec().state(), data::State::Edit) << "Tab before the observations only moves on";
    // Tab has moved the focus out of Revisa, so Escape is sent to whichever box has it now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(ejec().state(), data::State::Browse);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // One audit row for each of the seven saves above; the edit given up with Escape adds none.
    EXPECT_EQ(auditoria().size(), 7);
}

TEST_F(EjecMantenimientoVentana, TheReviewerPickerListsEveryThirdPartyAndTheTypePickerReopensOnTheTypedCode) {
    // Both answers are queued before anything opens. The pickers are found by class name, and
    // "codigo" is the value each one hands back to its box.
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("300")}}});
    m_ui.answerModal(QStringLiteral("TTipoNovedades"), {true, {{QStringLiteral("codigo"), QStringLiteral("T1")}}});
    TEjecMantenimiento& v = documentoMostrado();
    // The clicks come before Edit on purpose: with nothing recorded yet, an empty call list shows
    // that neither a picker nor a message appeared.
    v.Revisa.Boton->click();
    v.TipoNovedad.Boton->click();
    EXPECT_TRUE(m_ui.calls().empty()) << "outside an edit the buttons open nothing";
    v.DBNavigator->btnClick(B::Edit);
    v.Revisa.Caja->setFocus();
    QTest::keyClick(v.Revisa.Caja, Qt::Key_Space);
    EXPECT_EQ(argumentosModal(QStringLiteral("TTerceros")).value(QStringLiteral("terceros")).toString(),
              QStringLiteral("todos"));
    EXPECT_EQ(v.Revisa.Caja->text(), QStringLiteral("300"));
    EXPECT_EQ(v.Revisa.Etiqueta->text(), QStringLiteral("PEDRO RUIZ"));
    // The code has to be in the box before Space is pressed, since the picker receives it as
    // "codigo" and can then open on that row.
    escribir(v.TipoNovedad.Caja, QStringLiteral("T1"));
    QTest::keyClick(v.TipoNovedad.Caja, Qt::Key_Space);
    EXPECT_EQ(argumentosModal(QStringLiteral("TTipoNovedades")).value(QStringLiteral("codigo")).toString(),
              QStringLiteral("T1"));
    // Typed by hand, the name follows on leaving the box.
    escribir(v.Revisa.Caja, QStringLiteral("100"));
    // Moving the focus away is what looks up the name of the typed code, so it must happen before
    // the label is read.
    v.DBObservacion->setFocus();
    EXPECT_EQ(v.Revisa.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    QTest::keyClick(v.DBObservacion, Qt::Key_Escape);
    EXPECT_EQ(ejec().state(), data::State::Browse);
}

TEST_F(EjecMantenimientoVentana, AnImageNameAnotherDocumentHoldsIsRefusedWhenChosenAndWhenTypedAtSaving) {
    // Stored in capitals while the file chosen below is foto.png, so the clash has to be found
    // whatever the case of the letters.
    const int otra = documento({.tipo = "EJ", .numero = "0004", .fecha = dia(8, 3), .imagen = "FOTO.PNG"});
    ASSERT_GT(otra, 0);
    // This is the base class's overload: it writes the file with that content and gives back its
    // path.
    const QString elegido = escribir(m_folder.file(QStringLiteral("ORIGEN/foto.png")), "imagen");
    TEjecMantenimiento& v = documentoMostrado();
    v.DBNavigator->btnClick(B::Edit);
    m_ui.answerFile(elegido);
    v.BtnArchivo->click();
    ASSERT_FALSE(m_ui.calls().empty());
    const interaction::FileRequest& pedido = m_ui.calls().front().file;
    EXPECT_EQ(pedido.title, QStringLiteral("Abrir Archivos Imagenes de Novedades"));
    EXPECT_EQ(pedido.folder, m_global.Rutas.Ruta(QStringLiteral("C:\\")));
    EXPECT_EQ(pedido.filters.value(0), QStringLiteral("Todos (*.jpg;*.ddw;*.bmp;*.png;*.xpm;*.ico)"));
    // The two refusals have different wording. Choosing a file speaks of another "Novedad" and
    // saving speaks of another "Ejecución", so the exact text tells which of the two checks
    // answered.
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad.")});
    // A refused choice leaves nothing behind: no name in the row and no source file waiting for
    // the save.
    EXPECT_TRUE(ejec().value(u"IMAGEN").isNull());
    EXPECT_EQ(m_reglas.VentanaEjec.ArchivoOrigen, QString());
    EXPECT_EQ(QApplication::focusWidget(), v.DBArchivo);
    // Typed, the name is refused by the save.
    m_ui.clearCalls();
    escribir(v.DBArchivo, QStringLiteral("foto.png"));
    // The typed name never went through the file dialog, so the check made when choosing could not
    // see it; the one made on saving has to stop it, and the stored image stays empty.
    QTest::keyClick(v.DBArchivo, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Ejecución.")});
    EXPECT_EQ(imagenDe(m_ejecucion), QString());
    // The refused save leaves the document in edit, and Escape gives that edit up so that the next
    // one starts from the stored row.
    QTest::keyClick(v.DBArchivo, Qt::Key_Escape);
    // A name of its own is taken with its folder, viewed from there and stored on saving.
    const QString nueva = escribir(m_folder.file(QStringLiteral("ORIGEN/nueva.png")), "nueva");
    v.DBNavigator->btnClick(B::Edit);
    m_ui.clearCalls();
    m_ui.answerFile(nueva);
    v.BtnArchivo->click();
    // The row gets the name alone and in capitals, while ArchivoOrigen keeps the path exactly as
    // chosen, which is needed to find the file in its own folder.
    EXPECT_EQ(ejec().value(u"IMAGEN").toString(), QStringLiteral("NUEVA.PNG"));
    EXPECT_EQ(m_reglas.VentanaEjec.ArchivoOrigen, nueva);
    EXPECT_EQ(m_reglas.VentanaEjec.CarpetaOrigen, m_folder.file(QStringLiteral("ORIGEN/")));
    v.BtnArchivoAbrir->click();
    EXPECT_EQ(programas(), QStringList{QStringLiteral("visor ") + nueva}) << "the chosen file, before its save";
    // Saving brings the chosen file into the images folder under its stored name. nueva.png
    // becomes NUEVA.PNG with the same bytes, and the pending source is then cleared so that a
    // later save does not take it again.
    QTest::keyClick(v.DBArchivo, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(imagenDe(m_ejecucion), QStringLiteral("NUEVA.PNG"));
    EXPECT_EQ(leer(carpeta() + QStringLiteral("/NUEVA.PNG")), QByteArray("nueva"));
    EXPECT_EQ(m_reglas.VentanaEjec.ArchivoOrigen, QString());
}

TEST_F(EjecMantenimientoVentana, TheViewerShowsTheStoredOrTheChosenFileAndSaysWhichIsMissing) {
    TEjecMantenimiento& v = documentoMostrado();
    // The execution 0001 starts with no image, so the button must answer with a message and start
    // nothing.
    v.BtnArchivoAbrir->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Ejecución No Registra una Imagen")});
    // Stored and present in the images folder.
    escribir(carpeta() + QStringLiteral("/VISTA.PNG"), "vista");
    ponerImagen(m_ejecucion, "VISTA.PNG");
    // The name was changed by SQL behind the open window. The refresh reads the row again and
    // ActualizaLookup() brings the window's own controls into line with it.
    ejec().refresh();
    v.ActualizaLookup();
    m_ui.clearCalls();
    v.BtnArchivoAbrir->click();
    EXPECT_EQ(programas(), QStringList{QStringLiteral("visor ") + carpeta() + QStringLiteral("/VISTA.PNG")});
    // After viewing a stored image CarpetaOrigen holds the whole path of the file, whereas after
    // choosing one it holds a folder ending in a slash. ImagenAnterior takes the name alone.
    EXPECT_EQ(m_reglas.VentanaEjec.CarpetaOrigen, carpeta() + QStringLiteral("/VISTA.PNG"));
    EXPECT_EQ(m_reglas.VentanaEjec.ImagenAnterior, QStringLiteral("VISTA.PNG"));
    // Stored but missing from the folder.
    ponerImagen(m_ejecucion, "FALTA.JPG");
    // The same two steps as for VISTA.PNG; without them the button would still go by the previous
    // name.
    ejec().refresh();
    v.ActualizaLookup();
    m_ui.clearCalls();
    v.BtnArchivoAbrir->click();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Archivo FALTA.JPG No ha Sido Encontrado en la Ruta ") + carpeta() + u'/'});
    EXPECT_TRUE(programas().isEmpty());
    // While editing, an empty name takes the focus to its box, and a typed name found nowhere is told
    // against the pending selection's folder.
    v.DBNavigator->btnClick(B::Edit);
    v.DBArchivo->clear();
    // The focus is put elsewhere first, so that finding it on DBArchivo afterwards can only be the
    // work of the button.
    v.DBFechaIni->setFocus();
    m_ui.clearCalls();
    v.BtnArchivoAbrir->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Ejecución No Registra una Imagen")});
    EXPECT_EQ(QApplication::focusWidget(), v.DBArchivo);
    escribir(v.DBArchivo, QStringLiteral("OTRA.JPG"));
    m_ui.clearCalls();
    v.BtnArchivoAbrir->click();
    // The path in the message ends in FALTA.JPG, not OTRA.JPG: it is the one kept from the stored
    // image viewed before, so this step depends on the FALTA.JPG step above.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Archivo OTRA.JPG No ha Sido Encontrado en la Ruta ") +
                                               carpeta() + QStringLiteral("/FALTA.JPG")});
    QTest::keyClick(v.DBArchivo, Qt::Key_Escape);
}

TEST_F(EjecMantenimientoVentana, InsertingAfterViewingAnImageOrEditingWithoutChoosingOneLeavesItsFileAlone) {
    escribir(carpeta() + QStringLiteral("/VISTA.PNG"), "vista");
    ponerImagen(m_ejecucion, "VISTA.PNG");
    TEjecMantenimiento& v = documentoMostrado();
    // Viewing sets ImagenAnterior to VISTA.PNG, and this is the state that the Insert below must
    // not inherit.
    v.BtnArchivoAbrir->click();
    ASSERT_EQ(programas().size(), 1);
    v.DBNavigator->btnClick(B::Insert);
    // Insert has to empty this name, since the image belongs to the document seen before and not
    // to the new one. The checks after the save look at the folder and at the bytes of the file to
    // confirm it was left alone.
    EXPECT_EQ(m_reglas.VentanaEjec.ImagenAnterior, QString());
    escribir(v.Responsable.Caja, QStringLiteral("100"));
    escribir(v.TipoNovedad.Caja, QStringLiteral("T1"));
    // The number is set straight into the dataset, so this test does not depend on the counter or
    // on the number boxes.
    ejec().setValue(u"NUMERO", QStringLiteral("0020"));
    QTest::keyClick(v.TipoNovedad.Caja, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MANTENIMIENTO WHERE NUMERO = '0020' AND IMAGEN IS NULL"), 1);
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("VISTA.PNG")});
    EXPECT_EQ(leer(carpeta() + QStringLiteral("/VISTA.PNG")), QByteArray("vista"));
    // The execution with the image changed without a file chosen keeps it.
    v.btnLista->click();
    v.EdBuscar->setFocus();
    QTest::keyClicks(v.EdBuscar, QStringLiteral("*"));
    QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    // w and v are the same window, because ventana() builds only one for each test.
    TEjecMantenimiento& w = documentoMostrado();
    w.DBNavigator->btnClick(B::Edit);
    w.DBObservacion->setFocus();
    QTest::keyClicks(w.DBObservacion, QStringLiteral("REVISADO"));
    QTest::keyClick(w.DBObservacion, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(imagenDe(m_ejecucion), QStringLiteral("VISTA.PNG"));
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("VISTA.PNG")});
    EXPECT_EQ(leer(carpeta() + QStringLiteral("/VISTA.PNG")), QByteArray("vista"));
}

TEST_F(EjecMantenimientoVentana, AnImportedLineShowsItsProgrammeAndATypedAssetIsCheckedAgainstTheTypedProgramme) {
    // The barcode has leading zeros so that two ways of entering it can be tried below: all
    // thirteen digits, and just 77. Both must end up as the code A002.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000000077' WHERE MATID = ?"),
                             {m_mesa});
    // This line already carries out the programme's only line of A001, which matters for the
    // second line of A001 saved further down.
    linea(m_ejecucion, m_silla, dia(15, 3), {}, {}, m_lineaProgramada);
    TEjecMantenimiento& v = documentoMostrado();
    // The programme stored as 0001 appears as 000001, and that longer form is also what has to be
    // typed into the box and what the messages quote.
    EXPECT_EQ(v.edProgramacion->text(), QStringLiteral("000001"));
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(dejec().state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), v.edProgramacion);
    EXPECT_EQ(v.edProgramacion->text(), QString());
    QTest::keyClicks(v.edProgramacion, QStringLiteral("000001"));
    QTest::keyClick(v.edProgramacion, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdArticulo);
    // The three ways of naming A002 are not in programme 000001 and A001 is. A001 stands last
    // because its acceptance moves on to the date box, where the rest of the test continues.
    const struct {
        const char* tecleado;
        const char* codigo;
        bool pertenece;
    } casos[] = {
        {"A002", "A002", false}, {"0000000000077", "A002", false}, {"77", "A002", false}, {"A001", "A001", true}};
    for (const auto& c : casos) {
        m_ui.clearCalls();
        escribir(v.EdArticulo, QString::fromLatin1(c.tecleado));
        QTest::keyClick(v.EdArticulo, Qt::Key_Return);
        // The box shows the asset's code whatever was typed, even when the asset is not in the
        // programme: 77 turns into A002 and the message comes as well.
        EXPECT_EQ(v.EdArticulo->text(), QString::fromLatin1(c.codigo)) << c.tecleado;
        if (c.pertenece) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList()) << c.tecleado;
            EXPECT_EQ(QApplication::focusWidget(), v.DBFechaMnto) << c.tecleado;
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Articulo no pertenece a la Programación "
                                                                      "000001!!!")})
                << c.tecleado;
            EXPECT_EQ(QApplication::focusWidget(), v.EdArticulo) << c.tecleado;
        }
    }
    // The line goes on through its date, value and observations; the check only informed.
    QTest::keyClick(v.DBFechaMnto, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBValor);
    QTest::keyClick(v.DBValor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservDet);
    // The date goes in through the dataset once the keys have passed its box, so the test needs no
    // particular date format.
    dejec().setValue(u"FECHAMNTO", dia(16, 3));
    QTest::keyClicks(v.DBObservDet, QStringLiteral("LIMPIEZA"));
    QTest::keyClick(v.DBObservDet, Qt::Key_Tab);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // The new line ends in "-" although 000001 was typed and A001 belongs to it: the programme's
    // line is already held by the imported line of this execution, and it cannot be carried out
    // twice.
    EXPECT_EQ(lineasDe(m_ejecucion),
              (QStringList{QStringLiteral("A001 15/3 %1").arg(m_lineaProgramada), QStringLiteral("A001 16/3 -")}));
    // A programme number no programme has.
    v.DBNavigatorDe->btnClick(B::Insert);
    QTest::keyClicks(v.edProgramacion, QStringLiteral("009999"));
    QTest::keyClick(v.edProgramacion, Qt::Key_Return);
    // Whatever was said on leaving the number box is dropped here, so the message below comes from
    // the asset box.
    m_ui.clearCalls();
    escribir(v.EdArticulo, QStringLiteral("A001"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Articulo no pertenece a la Programación 009999!!!")});
    QTest::keyClick(v.EdArticulo, Qt::Key_Escape);
    EXPECT_EQ(dejec().state(), data::State::Browse);
}

// A line typed by hand under a programme number carries out that programme's line of the asset,
// once: a second line of the same asset finds it taken and names none.
TEST_F(EjecMantenimientoVentana, AHandTypedLineKeepsTheProgrammeLineItWasCheckedAgainst) {
    TEjecMantenimiento& v = documentoMostrado();
    // Both passes type the same programme and the same asset. The first finds the programme's line
    // free and takes its id; by the second it is taken, so "-" is expected.
    const struct {
        int dia;
        QString esperado;
    } casos[] = {{15, QStringLiteral("A001 15/3 %1").arg(m_lineaProgramada)}, {20, QStringLiteral("A001 20/3 -")}};
    QStringList esperadas;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia);
        m_ui.clearCalls();
        // Each pass needs a new line; the one before was saved by Tab in the observations.
        v.DBNavigatorDe->btnClick(B::Insert);
        QTest::keyClicks(v.edProgramacion, QStringLiteral("000001"));
        QTest::keyClick(v.edProgramacion, Qt::Key_Return);
        escribir(v.EdArticulo, QStringLiteral("A001"));
        QTest::keyClick(v.EdArticulo, Qt::Key_Return);
        dejec().setValue(u"FECHAMNTO", dia(c.dia, 3));
        v.DBObservDet->setFocus();
        QTest::keyClick(v.DBObservDet, Qt::Key_Tab);
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        esperadas << c.esperado;
        // The expected list grows with each pass, so the second also shows that the first line
        // kept its programme line.
        EXPECT_EQ(lineasDe(m_ejecucion), esperadas);
    }
    // The dataset is moved by hand to the line of the 15th, the one with a programme line, and
    // ActualizaLookupDe() then has to find the programme's number again from the stored id.
    EXPECT_TRUE(dejec().locate(QStringLiteral("FECHAMNTO"), {dia(15, 3)}));
    v.ActualizaLookupDe();
    EXPECT_EQ(v.edProgramacion->text(), QStringLiteral("000001"));
}

TEST_F(EjecMantenimientoVentana, TheProgrammeListShowsTheResponsiblesProgrammesAndPutsTheChosenNumber) {
    documento({.numero = "0007", .fecha = dia(9, 3), .responsable = "200"});
    // The answer carries a trailing space and the box is expected to hold 000001 without it, so
    // the code is trimmed on the way in.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("000001 ")}}});
    TEjecMantenimiento& v = documentoMostrado();
    v.DBNavigatorDe->btnClick(B::Insert);
    QTest::keyClick(v.edProgramacion, Qt::Key_Space);
    const QVariantMap a = argumentosModal(QStringLiteral("TfrmMaestraSel"));
    EXPECT_EQ(a.value(QStringLiteral("titulo")).toString(), QStringLiteral("Programación"));
    EXPECT_EQ(a.value(QStringLiteral("titulos")).toStringList(),
              (QStringList{QStringLiteral("Número"), QStringLiteral("Responsable"), QStringLiteral("Fecha")}));
    // The dataset travels inside the argument map as a bare pointer. Nothing checks the cast, so
    // the type here must be the one the window put in, and the rows are read while the window is
    // still alive.
    auto* programas = static_cast<data::ClientDataSet*>(a.value(QStringLiteral("dataset")).value<void*>());
    ASSERT_NE(programas, nullptr);
    EXPECT_EQ(Columna(*programas, "numero"), QStringList{QStringLiteral("000001")}) << "only 100's programmes";
    EXPECT_EQ(v.edProgramacion->text(), QStringLiteral("000001"));
    QTest::keyClick(v.edProgramacion, Qt::Key_Escape);
}

// The import's candidates: the posted programme 0001 of 100 holds the line of A001 on 15 March
// (taken), and these others.
TEST_F(EjecMantenimientoVentana, TheImportTakesOnlyTheResponsiblesPostedLinesWithinTheCutOffDatesOnce) {
    // With the line from SetUp there are nine candidates, and three must come in: A001 on the
    // 15th, B001 on the 26th and A002 on the 31st. The others each break one condition, so a lost
    // condition shows up as one extra line.
    linea(m_programa, m_pc, dia(28, 2));                            // before the cut-off
    linea(m_programa, m_silla, dia(1, 4));                          // after it
    linea(m_programa, m_mesa, dia(20, 3));                          // the execution already has A002 on the 20th
    const int hechaAsentada = linea(m_programa, m_pc, dia(25, 3));  // carried out by a posted execution
    const int hechaPendiente = linea(m_programa, m_pc, dia(26, 3)); // by a pending one
    const int lineaCorte = linea(m_programa, m_mesa, dia(31, 3));   // the last day
    // Posted and within the dates, so only its responsible, 200 instead of 100, keeps its line
    // out.
    const int otroResponsable = documento({.numero = "0002", .responsable = "200", .asentado = true});
    linea(otroResponsable, m_silla, dia(16, 3));
    // The opposite case: the programme is not posted, which is enough to leave out its line of 18
    // March.
    const int pendiente = documento({.numero = "0003"});
    linea(pendiente, m_mesa, dia(18, 3));
    // A posted execution uses up the programme line it points to, so B001 of the 25th is no longer
    // on offer.
    const int asentada = documento({.tipo = "EJ", .numero = "0008", .asentado = true});
    linea(asentada, m_pc, dia(25, 3), {}, {}, hechaAsentada);
    // A pending execution does not use up its line, so B001 of the 26th is still imported although
    // 0009 points to it.
    const int otraPendiente = documento({.tipo = "EJ", .numero = "0009"});
    linea(otraPendiente, m_pc, dia(26, 3), {}, {}, hechaPendiente);
    // This line has no programme id, so the clash with the programme's A002 of the 20th can only
    // be found by asset and date. It is also the one line present before the import.
    linea(m_ejecucion, m_mesa, dia(20, 3));
    TEjecMantenimiento& v = documentoMostrado();
    // Taken before the import, to be compared with the audit rows after it.
    const QStringList antes = auditoria();
    // The import asks for no right.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    m_ui.answer(interaction::Result::No);
    v.BtnImportar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Desea Importar Activos ")});
    // No is the default button, so a careless Return does not import; answering No must leave the
    // single line as it was.
    ASSERT_EQ(m_ui.calls().front().message.defaultButton, interaction::Button::No);
    EXPECT_EQ(lineasDe(m_ejecucion).size(), 1);
    m_ui.answer(interaction::Result::Yes);
    v.BtnImportar->click();
    // In order of id the line that was there comes first, followed by the three imported ones by
    // date, each with the id of the programme line it carries out.
    EXPECT_EQ(lineasDe(m_ejecucion),
              (QStringList{QStringLiteral("A002 20/3 -"), QStringLiteral("A001 15/3 %1").arg(m_lineaProgramada),
                           QStringLiteral("B001 26/3 %1").arg(hechaPendiente),
                           QStringLiteral("A002 31/3 %1").arg(lineaCorte)}));
    // The window's own dataset must have read the new lines too, not just the table.
    EXPECT_EQ(dejec().recordCount(), 4);
    EXPECT_EQ(auditoria(), antes) << "the import writes no audit row";
    // The three lines now exist in this execution with the same asset and date, so nothing is left
    // to bring in.
    m_ui.answer(interaction::Result::Yes);
    v.BtnImportar->click();
    EXPECT_EQ(lineasDe(m_ejecucion).size(), 4) << "a second import adds nothing";
}

TEST_F(EjecMantenimientoVentana, TheImportIsRefusedOnAPostedExecution) {
    // Posted before the window opens, so the window already knows it as posted when the button is
    // pressed.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = FECHA WHERE MANTENIMIENTOID = ?"),
                             {m_ejecucion});
    TEjecMantenimiento& v = documentoMostrado();
    m_ui.answer(interaction::Result::Yes);
    v.BtnImportar->click();
    // The question is asked first and the posted state is looked at only after Yes, which is why
    // both texts are expected, in this order.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Desea Importar Activos "),
                           QStringLiteral("Programación de Mantenimiento Asentado. No se pueden insertar artículos")}));
    EXPECT_TRUE(lineasDe(m_ejecucion).isEmpty());
}

TEST_F(EjecMantenimientoVentana, F2PostsF3ReversesWithTheExecutionsMessagesAndAuditRows) {
    linea(m_ejecucion, m_silla, dia(15, 3), 10.0, QStringLiteral("ACEITE"), m_lineaProgramada);
    // Posting creates novelties, and this sets the counter "NV" to a known value before the first
    // F2.
    fijarContador("NV", "0041");
    TEjecMantenimiento& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_FALSE(ejec().value(u"FECHASENTAD").isNull());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD WHERE IMPORTADO = 'S' AND FECHASENTAD IS NOT NULL"), 1);
    // The window now knows the document as posted, so a second F2 is refused as already done.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    // The row changes behind the window, as if someone else had reversed it. The first F3 finds
    // the table at odds with what the window shows and says so; by the second the window knows the
    // new state, and the answer is "already reversed".
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = NULL WHERE MANTENIMIENTOID = ?"),
                             {m_ejecucion});
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    // The mirror case: the window takes the document for unposted while the table says posted, so
    // F2 reports another user. The F3 after it is then a real reversal.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = FECHA WHERE MANTENIMIENTOID = ?"),
                             {m_ejecucion});
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 0) << "the reversal deletes the novelties";
    // The execution 0002 has no lines, so posting it from the pop-up item must be refused.
    ASSERT_TRUE(ejec().locate(QStringLiteral("NUMERO"), {QStringLiteral("0002")}));
    v.Asentar1->trigger();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Ejecución de Mantenimiento YA ASENTADO!!!"),
                           QStringLiteral("Ejecución de Mantenimiento Reversado por otro Usuario"),
                           QStringLiteral("Ejecución de Mantenimiento YA REVERSADA!!!"),
                           QStringLiteral("Ejecución de Mantenimiento Asentado por otro Usuario"),
                           QStringLiteral("Programación de Mantenimiento no tiene detalles. No se puede asentar")}));
    // Only the F2 and the F3 that did their work leave an audit row; the five refused attempts
    // leave none.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Asentar Ejecución de Mantenimiento No. 0001"),
                                        QStringLiteral("Reversar Ejecución de Mantenimiento No. 0001")}));
}

TEST_F(EjecMantenimientoVentana, ThePopUpItemAndTheViewButtonToggleThePeriodViewWithOneCaption) {
    TEjecMantenimiento& v = ventana();
    EXPECT_EQ(v.VerTodosLosPeriodos1->text(), QStringLiteral("Ver Todos Los Periodos"));
    v.VerTodosLosPeriodos1->trigger();
    EXPECT_EQ(lista(), (QStringList{"0001", "0002", "0003"}));
    EXPECT_EQ(v.VerTodosLosPeriodos1->text(), v.btnVer->toolTip());
    EXPECT_EQ(v.btnVer->text(), QStringLiteral("Ver el Periodo Actual"));
    v.btnVer->click();
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(v.VerTodosLosPeriodos1->text(), QStringLiteral("Ver Todos los Periodos"));
    EXPECT_EQ(v.VerTodosLosPeriodos1->text(), v.btnVer->toolTip());
}

// The print of the execution 0001 with the layouts in the installation folder, previewed as PDF.
class ImpresionEjecMantenimiento : public EjecMantenimientoVentana {
protected:
    // The paths are changed to the temporary folder before the window is built, so a layout counts
    // as present only once a test copies it there. The company data and the line of A002 are what
    // the printed text is searched for.
    void SetUp() override {
        EjecMantenimientoVentana::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("800100200");
        linea(m_ejecucion, m_mesa, dia(20, 3));
    }
    // The base class is built first, so its temporary folder is ready when this path is formed.
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    // Messages and previews go to m_vistaPdf while this lives, so the tests of this fixture read
    // them there and not in m_ui. It is declared after the object it refers to and therefore ends
    // before it.
    interaction::ScopedService m_alcance{m_vistaPdf};
};

TEST_F(ImpresionEjecMantenimiento, OnlyAPostedExecutionPrintsAndAMissingLayoutIsSaid) {
    TEjecMantenimiento& v = ventana();
    // The three clicks pass the conditions one at a time: not posted, then posted without a
    // layout, then both in place. The first message shows that the posted state is checked before
    // the layout.
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Ejecución de Mantenimiento ")});
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = FECHA WHERE MANTENIMIENTOID = ?"),
                             {m_ejecucion});
    ejec().refresh();
    m_vistaPdf.clearCalls();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No Existe el Archivo RepAF_EjecucionMnto.fr3")});
    // QFile::copy does not overwrite and returns false if the target exists, so the assertion also
    // confirms that the layout was not there for the click before.
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_EjecucionMnto.fr3"),
                            m_folder.file(QStringLiteral("RepAF_EjecucionMnto.fr3"))));
    v.btnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    const QString& texto = m_vistaPdf.m_textos.front();
    // The words come from different sources: the title from the report, the name and NIT from
    // m_global, ANA PEREZ from the responsible 100, and the asset and its date from the line added
    // in SetUp.
    for (const char* esperado : {"EJECUCIÓN DE MANTENIMIENTO", "000001", "MUNICIPIO DE PRUEBA", "800100200",
                                 "ANA PEREZ", "A002", "MESA", "20/03/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(m_vistaPdf.m_nombres,
              QStringList{QStringLiteral("Ejecución de Mantenimiento - RepAF_EjecucionMnto.fr3")});
}

// The main window's items once the folder has registered its windows.
class MenuMantenimiento : public EmpresaPrueba {};

// The objects are declared in the order in which they depend on each other, so the main window,
// which refers to several of them, is destroyed first.
TEST_F(MenuMantenimiento, TheExecutionWindowTheTwoReportsAndTheReminderAreEnabledOnceRegistered) {
    TDatosAc datosAc{m_datos};
    TGLobalAC motor{m_global};
    TGlobalI compras;
    interaction::ModalWindows ventanas;
    Registradas registradas(ventanas);
    interaction::ScopedService alcance(registradas);
    TPrincipalAc principal(m_global, motor, compras);
    principal.show();
    const QStringList clases{QStringLiteral("TEjecMantenimiento"), QStringLiteral("TRepProgMantenimiento"),
                             QStringLiteral("TRepEjecMantenimiento")};
    auto* recordatorio = principal.findChild<QAction*>(QStringLiteral("ARecordatorio"));
    ASSERT_NE(recordatorio, nullptr);
    // Looked at before anything is registered, so that the enabled state seen later can be put
    // down to the registration.
    for (const QString& c : clases)
        EXPECT_FALSE(principal.Accion(c)->isEnabled()) << c.toStdString();
    EXPECT_FALSE(recordatorio->isEnabled());
    {
        // The registration lives in an inner block and ends before the main window and the list of
        // windows it was given references to.
        TRegistroOperaciones operaciones(m_global, datosAc, motor);
        operaciones.Registrar({.global = m_global, .datosAc = datosAc, .principal = principal, .ventanas = ventanas});
        // The main window is hidden and shown again so that its items are brought up to date with
        // the windows registered in between.
        principal.hide();
        principal.show();
        for (const QString& c : clases)
            EXPECT_TRUE(principal.Accion(c)->isEnabled()) << c.toStdString();
        EXPECT_TRUE(recordatorio->isEnabled());
        EXPECT_EQ(recordatorio->toolTip(), QStringLiteral("Recordatorio de Mantenimientos Pendientes"));
        // The reminder prints at once: without its layout, its message.
        m_global.Rutas = TRutas(m_folder.path());
        // The paths now point to a folder without layouts, so the first trigger can only end in
        // the message.
        recordatorio->trigger();
        EXPECT_EQ(registradas.messageTexts(),
                  QStringList{QStringLiteral("No se encuentra el archivo RepAF_RecordatorioMnto.fr3")});
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_RecordatorioMnto.fr3"),
                                m_folder.file(QStringLiteral("RepAF_RecordatorioMnto.fr3"))));
        // The preview's answer is queued and the earlier message cleared, so the next trigger can
        // be checked for exactly one call, the preview itself.
        registradas.answerModal(kVistaPrevia, {true, {}});
        registradas.clearCalls();
        recordatorio->trigger();
        ASSERT_EQ(registradas.calls().size(), 1);
        EXPECT_EQ(registradas.calls().front().name, kVistaPrevia) << "previewed at once, with no dialog";
        // Hidden while the registration still exists, since it is destroyed at the end of this
        // block and the window only later.
        principal.hide();
    }
}

} // namespace
