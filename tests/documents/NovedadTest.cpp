/*
 * Drives the novelty window and its type catalogue with keys, clicks and navigator buttons, then
 * checks the focus, the filtered list, the messages, the stored rows and the audit. NovedadTest
 * makes the window on first use, so a test can store novelties and change the program's settings
 * before the window reads them. TipoNovedadesTest shows the catalogue modally and runs its checks
 * while it is up. ImpresionNovedadTest puts a PDF preview service in place, and its messages and
 * printed text are read from there. The list is read through the dataset of the novelties service
 * that the window was built on.
 */
#include "documents/U_Novedad.h"
#include "documents/U_TipoNovedades.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/interaction/qt/ModalWindows.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The novelty window on the company of DocumentoPrueba with the types T1 "DANO" and T2 "REPARACION",
// the user ANA holding every right of novelties ("171" to "178").
class NovedadTest : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // Each text is split at its blank into code and description, so "T1 DANO" gives T1 and
        // DANO; a description of two words would lose the second.
        for (const char* t : {"T1 DANO", "T2 REPARACION"}) {
            const QStringList partes = QString::fromLatin1(t).split(u' ');
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES (?, ?)"),
                                     {partes.at(0), partes.at(1)});
        }
        // Right 178 is the one the reversal asks for; a later test deletes it to see the reversal
        // refused.
        for (const char* d : {"171", "172", "174", "176", "177", "178"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(d)});
    }
    void TearDown() override {
        // The window was built on m_global and the novelties service, so it goes before the base
        // fixture takes its own things down.
        m_ventana.reset();
        DocumentoPrueba::TearDown();
    }
    // Returns the same window on every call of a test. Rows written straight to the table after
    // the first call do not show until the list is read again.
    TNovedad& ventana() {
        if (!m_ventana) {
            m_ventana = std::make_unique<TNovedad>(m_global, m_documentos->Novedades());
            // The window must be the active one, because the tests send it keys and read
            // QApplication::focusWidget().
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // A novelty stored directly, of A001 by 100 of type T1, pending unless posted.
    int novedad(const char* numero, const QDate& fecha, const QVariant& asentada = {}, const char* importado = "N",
                const char* imagen = nullptr, int matId = 0) {
        // The type's id comes from the SELECT, so without a type T1 no row would be inserted. MES
        // is the month in two digits, "03" for March. The values follow the placeholders: after
        // the reviewer come the asset, the image, the imported mark and the posting date. A matId
        // of 0 stands for the chair, and a null image is stored as NULL.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO NOVEDAD (CODPREFIJO, NUMERO, FECHA, MES, TERID, REVISADO, TIPONOVEDADID, "
                           "MATID, NOVEDAD, IMAGEN, IMPORTADO, FECHASENTAD) SELECT '00', ?, ?, ?, ?, ?, TIPONOVEDADID, "
                           "?, 'PANTALLA ROTA', ?, ?, ? FROM TIPONOVEDAD WHERE CODIGO = 'T1'"),
            {QString::fromLatin1(numero), QDateTime(fecha, QTime(0, 0)),
             QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')), tercero("100"), tercero("200"),
             matId ? matId : m_silla, imagen ? QVariant(QString::fromLatin1(imagen)) : QVariant(),
             QString::fromLatin1(importado), asentada});
        // The highest id is the new row's as long as ids grow with each insert.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(NOVEDADID) FROM NOVEDAD")).toInt();
    }
    // Midnight of a day in 2024, the form in which the dates are stored here, so a stored value
    // can be compared with it directly.
    static QVariant dia(int mes, int d) { return QDateTime(QDate(2024, mes, d), QTime(0, 0)); }
    // Gives the numbers in the order of the list, so the expectations check the sorting as well as
    // the filter.
    QStringList numeros() { return Columna(m_documentos->Novedades().TNovedad, "NUMERO"); }
    // A search typed in the box, in the field chosen with its function key.
    void buscar(TNovedad& v, Qt::Key campo, const QString& texto) {
        // The function key goes to the grid, so the grid takes the focus first. F5 searches by
        // number, F6 by date and F7 by asset.
        v.DBGdDatos->setFocus();
        QTest::keyClick(v.DBGdDatos, campo);
        v.EdBuscar->setFocus();
        // Without this the new text would be added to that of the previous search.
        v.EdBuscar->clear();
        QTest::keyClicks(v.EdBuscar, texto);
        QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    }
    // Reads the table and not the window's list, which may be out of date.
    QVariant asentada(int id) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM NOVEDAD WHERE NOVEDADID = ?"), {id});
    }
    void ir(TNovedad& v, const char* numero) {
        // A failed ASSERT leaves only this helper; the test that called it goes on with the cursor
        // where it was.
        ASSERT_TRUE(v.DataSet()->locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)}));
    }

    std::unique_ptr<TNovedad> m_ventana;
};

TEST_F(NovedadTest, ANewNoveltysDayIsTodaysCappedToTheWorkingMonth) {
    TNovedad& v = ventana();
    // Only the day is taken from today; the year and month are the working ones. The 31st becomes
    // 30 in April and 29 in February, 2024 being a leap year, while the 7th fits in March and
    // stays.
    const struct {
        const char* mes;
        QDate hoy, propuesta;
    } casos[] = {{"04", QDate(2026, 5, 31), QDate(2024, 4, 30)},
                 {"02", QDate(2026, 1, 31), QDate(2024, 2, 29)},
                 {"03", QDate(2026, 12, 7), QDate(2024, 3, 7)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        // The window is already open, so this also shows that the rule reads the working month at
        // each call.
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        EXPECT_EQ(v.Reglas().FechaNueva(c.hoy), c.propuesta);
    }
    // The insert proposes it, the same as the event's date, and the number of the prefix typed.
    m_global.MesTrabajo = QStringLiteral("03");
    // The table keeps the last number used, so 0041 makes the next novelty 0042.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('NV', '00', '0041')"));
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    ASSERT_EQ(v.DataSet()->state(), data::State::Insert);
    const QDateTime fecha = v.DataSet()->value(u"FECHA").toDateTime();
    // The insert works from the current day, so the expected date is worked out by the rule
    // checked above and not written as a constant.
    EXPECT_EQ(fecha.date(), v.Reglas().FechaNueva(QDate::currentDate()));
    EXPECT_EQ(v.DataSet()->value(u"FECHANOV").toDateTime(), fecha);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCodPrefijo);
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Return);
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("0042"));
    // Ends the pending insert before the window is destroyed.
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(NovedadTest, AUserBoundToAPrefixSeesItsNoveltiesAndGetsItsNumberLocked) {
    // The variable's name ends in the user's name and its value is the prefix. It is set before
    // the window is made.
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("05"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('05', 'OTRO')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('NV', '05', '0007')"));
    novedad("0001", QDate(2024, 3, 5));
    // The helper stores both under prefix 00, and this one is then moved to 05. It lies in
    // February, outside the working month, so its being listed is due to the prefix and not to the
    // period.
    const int otra = novedad("0002", QDate(2024, 2, 5));
    m_datos.BDActual.execute(QStringLiteral("UPDATE NOVEDAD SET CODPREFIJO = '05' WHERE NOVEDADID = ?"), {otra});
    TNovedad& v = ventana();
    EXPECT_EQ(numeros(), QStringList{"0002"});
    // Both novelties are of A001, yet the search stays within the user's prefix.
    buscar(v, Qt::Key_F7, QStringLiteral("A001"));
    EXPECT_EQ(numeros(), QStringList{"0002"});
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    EXPECT_FALSE(v.EdCodPrefijo->isEnabled());
    EXPECT_EQ(v.EdCodPrefijo->text(), QStringLiteral("05"));
    // The number follows 0007 at once: with the prefix fixed there is no box to leave first, and
    // the focus starts on the number.
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("0008"));
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(NovedadTest, AnInsertIsRefusedInTheOpeningAndClosingMonthsAsInformation) {
    TNovedad& v = ventana();
    for (const char* mes : {"00", "13"}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        // Each month must give its own single message, so the calls of the previous one are
        // cleared.
        m_ui.clearCalls();
        QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Information,
                                                       QStringLiteral("No puede Novedades en este periodo."))});
        // The refusal comes before the dataset changes state, so nothing is left to cancel.
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    }
}

TEST_F(NovedadTest, ANoveltyTypedInTheWindowIsStoredWithItsNumberAndTheEventsDate) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('NV', '00', '0041')"));
    // The barcode is a run of zeros ending in 77, and 77 is all that is typed for the asset below.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000000077' WHERE MATID = ?"),
                             {m_mesa});
    TNovedad& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.EdCodPrefijo);
    // Leaving the prefix fetches the number, so the number box needs nothing typed and is passed
    // with Return.
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v.DBFecha);
    // The box already holds the proposed date; selecting it makes the typed one replace it.
    v.DBFecha->selectAll();
    QTest::keyClicks(v.DBFecha, QStringLiteral("12/03/2024"));
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(v.DataSet()->value(u"FECHANOV"), dia(3, 12)) << "leaving the date copies it";
    // The codes typed box after box; the asset by its barcode without its leading zeros.
    for (const auto& [caja, texto] :
         {std::pair{&v.Tipo, "t2"}, {&v.Tercero, "100"}, {&v.Revisa, "200"}, {&v.Articulo, "77"}}) {
        // A wrong focus would send the following keys to another box, so the test stops here
        // instead of failing later for a reason hard to trace.
        ASSERT_EQ(QApplication::focusWidget(), caja->Caja) << texto;
        QTest::keyClicks(caja->Caja, QString::fromLatin1(texto));
        QTest::keyClick(caja->Caja, Qt::Key_Return);
    }
    EXPECT_EQ(v.Tipo.Etiqueta->text(), QStringLiteral("REPARACION"));
    EXPECT_EQ(v.Tercero.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    // The box ends up with the asset's own code in place of the barcode typed.
    EXPECT_EQ(v.Articulo.Caja->text(), QStringLiteral("A002"));
    EXPECT_EQ(v.Articulo.Etiqueta->text(), QStringLiteral("MESA"));
    // These boxes are passed with Return and left as they are; the date of the event already has
    // its value.
    for (QWidget* w : std::initializer_list<QWidget*>{v.DBFechanov, v.DBValor, v.DBArchivo}) {
        ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
        QTest::keyClick(w, Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), v.DBNovedad);
    QTest::keyClicks(v.DBNovedad, QStringLiteral("PATA"));
    // In this box Return adds a line, which is why the stored text holds a line break. Tab is the
    // key that leaves it, and leaving it stores the novelty without a press of Post.
    QTest::keyClick(v.DBNovedad, Qt::Key_Return);
    QTest::keyClicks(v.DBNovedad, QStringLiteral("ROTA"));
    QTest::keyClick(v.DBNovedad, Qt::Key_Tab);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // One text covers the whole row: prefix 00 and number 0042 run together as 000042, followed by
    // the codes of type and asset and by the description.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT N.CODPREFIJO || N.NUMERO || ' ' || T.CODIGO || ' ' || M.CODIGO || "
                                            "' ' || N.NOVEDAD FROM NOVEDAD N JOIN TIPONOVEDAD T ON T.TIPONOVEDADID = "
                                            "N.TIPONOVEDADID JOIN MATERIAL M ON M.MATID = N.MATID")),
              QStringList{"000042 T2 A002 PATA\nROTA"});
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHANOV FROM NOVEDAD")), dia(3, 12));
    EXPECT_EQ(auditoria(), QStringList{"Insertar Novedad 0042"});
}

TEST_F(NovedadTest, EditAndDeleteAreRefusedOutsideThePeriodAndOnceItIsPosted) {
    novedad("0001", QDate(2024, 2, 5));
    novedad("0002", QDate(2024, 3, 5), dia(3, 6));
    TNovedad& v = ventana();
    // Each novelty has one reason to be refused: 0001 is pending but of February, while 0002 is of
    // the working month, March, but posted. Outside the period edit and delete share a message;
    // once posted each has its own.
    const struct {
        const char* numero;
        B boton;
        const char* mensaje;
    } casos[] = {{"0001", B::Edit, "La Fecha no Corresponde al Periodo y Año Seleccionados"},
                 {"0001", B::Delete, "La Fecha no Corresponde al Periodo y Año Seleccionados"},
                 {"0002", B::Edit, "Novedad Asentada. No se puede Modificar"},
                 {"0002", B::Delete, "La Novedad no se puede Borrar"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The navigator's buttons act on the current row, so the cursor is moved before the press.
        ir(v, c.numero);
        m_ui.clearCalls();
        v.DBNavigator->btnClick(c.boton);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QString::fromUtf8(c.mensaje))});
        EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM NOVEDAD")), 2);
}

TEST_F(NovedadTest, AnUnknownAssetCodeListsTheWholePeriodInForce) {
    novedad("0001", QDate(2024, 3, 5));
    // The three rows tell the filters apart: 0001 and 0003 are of the chair, while 0001 and 0002
    // are of March. Asset and month together leave 0001 alone.
    novedad("0002", QDate(2024, 3, 9), {}, "N", nullptr, m_mesa);
    novedad("0003", QDate(2024, 2, 9));
    TNovedad& v = ventana();
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002", "0003"})) << "every period when the window opens";
    // No period clause: an unknown code lists every novelty, a known one that asset's.
    buscar(v, Qt::Key_F7, QStringLiteral("Z9"));
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002", "0003"}));
    // The title names the code typed even though no asset has it.
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: Numero=Z9"));
    buscar(v, Qt::Key_F7, QStringLiteral("A001"));
    EXPECT_EQ(numeros(), (QStringList{"0001", "0003"}));
    // The first press keeps every period, the second restricts the list to the working month.
    v.btnVer->click();
    // The caption offers the other view, not the one shown: it names the current period while all
    // of them are listed.
    EXPECT_EQ(v.btnVer->text(), QStringLiteral("Ver el Periodo Actual"));
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002", "0003"}));
    // The menu entry takes the same step as the button, and both captions change together.
    v.VerTodos1->trigger();
    EXPECT_EQ(v.btnVer->text(), QStringLiteral("Ver Todos los Periodos"));
    EXPECT_EQ(v.VerTodos1->text(), QStringLiteral("Ver Todos los Periodos"));
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002"}));
    buscar(v, Qt::Key_F7, QStringLiteral("Z9"));
    // The code still matches no asset, but now the month's clause applies and 0003 of February
    // drops out.
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002"}));
    buscar(v, Qt::Key_F7, QStringLiteral("A001"));
    EXPECT_EQ(numeros(), QStringList{"0001"});
    // The number looks through every period; a typed quote is the user's text.
    buscar(v, Qt::Key_F5, QStringLiteral("000"));
    // The month is still in force, yet 0003 of February is listed; the search by number leaves the
    // period clause out.
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002", "0003"}));
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: PREF+NUMERO='000'"));
    m_ui.clearCalls();
    // Pasted into the statement, this text would make the condition true for every row. Finding
    // nothing shows that it is compared as a plain value.
    buscar(v, Qt::Key_F5, QStringLiteral("0' OR '1'='1"));
    EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QStringLiteral("Novedad no Encontrado!!!"))});
    EXPECT_EQ(numeros(), (QStringList{"0001", "0002", "0003"})) << "the previous list back";
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: PREF+NUMERO='000'"));
    // A new working period moves the clause in force.
    v.ReactivarPeriodo(TPeriodo{2024, 2});
    // The restriction to one month survived the searches and now means February 2024, the month of
    // 0003 alone.
    EXPECT_EQ(numeros(), QStringList{"0003"});
}

TEST_F(NovedadTest, ATextThatIsNotADateIsRefusedAndSearchesNothing) {
    novedad("0001", QDate(2024, 3, 5));
    novedad("0002", QDate(2024, 2, 5));
    TNovedad& v = ventana();
    // The date is read day first, so this is 5 February, outside the working month.
    buscar(v, Qt::Key_F6, QStringLiteral("05/02/2024"));
    EXPECT_EQ(numeros(), QStringList{"0002"}) << "every period";
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: FECHA=05/02/2024"));
    m_ui.clearCalls();
    buscar(v, Qt::Key_F6, QStringLiteral("hoy"));
    // The message quotes the text in capitals, though it was typed in small letters.
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Error, QString::fromUtf8("'HOY' no es una fecha válida"))});
    // The refused text leaves both the list and the title of the last good search in place.
    EXPECT_EQ(numeros(), QStringList{"0002"});
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: FECHA=05/02/2024"));
}

TEST_F(NovedadTest, PostingAndReversalReadTheStoredStateAndAuditOnlyWhatTheyChange) {
    const int id = novedad("0001", QDate(2024, 3, 5));
    TNovedad& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // Only the day is compared, since the server's clock moves on between the posting and this
    // reading.
    EXPECT_EQ(asentada(id).toDateTime().date(), m_global.FechaHoraServidor().date());
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the list refreshed";
    EXPECT_EQ(auditoria(), QStringList{"Asentar Novedad No. 0001"});
    // Posted again: refused, no second row.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QStringLiteral("Novedad YA ASENTADA!!!"))});
    EXPECT_EQ(auditoria(), QStringList{"Asentar Novedad No. 0001"});
    // Reversed, then reversed again.
    m_ui.clearCalls();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_TRUE(asentada(id).isNull());
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    // Nothing was cleared between the two presses, so a single message means that the first
    // reversal went through silently.
    EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QStringLiteral("Novedad YA REVERSADA!!!"))});
    EXPECT_EQ(auditoria(), (QStringList{"Asentar Novedad No. 0001", "Reversa Novedad No. 0001"}));
    // Another user posts it while this window still shows it pending: refused, the list read again.
    m_datos.BDActual.execute(QStringLiteral("UPDATE NOVEDAD SET FECHASENTAD = ? WHERE NOVEDADID = ?"), {dia(3, 6), id});
    m_ui.clearCalls();
    // The window's row still looks pending, so the refusal can only come from reading the table
    // again. The list then shows the other user's date, and the audit stays at two rows.
    v.btnAsentar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Novedad YA ASENTADA!!!"});
    EXPECT_EQ(asentada(id), dia(3, 6)) << "not stamped again";
    EXPECT_EQ(v.DataSet()->value(u"FECHASENTAD"), dia(3, 6));
    EXPECT_EQ(auditoria().size(), 2);
    // Without the right nothing is written.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '178'"));
    m_ui.clearCalls();
    // The row is posted and not imported, so the missing right is what stops the reversal.
    v.btnReversar->click();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    // Only the beginning of the text is compared.
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Operación de ")));
    EXPECT_EQ(asentada(id), dia(3, 6));
}

TEST_F(NovedadTest, AnImportedNoveltyIsNotReversedEvenWithTheRight) {
    // The mark "S" makes it imported. It is also posted and the user holds the right, so the mark
    // alone explains the refusal.
    const int id = novedad("0001", QDate(2024, 3, 5), dia(3, 5), "S");
    TNovedad& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Warning,
                                  QStringLiteral("Novedad Importada de otro modulo, No se puede Reversar!!!"))});
    EXPECT_EQ(asentada(id), dia(3, 5));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(NovedadTest, AnImageNameAnotherNoveltyUsesIsNotTakenItsOwnIs) {
    // The name is stored in capitals while the file below is in small letters, so the two clash
    // only if case is set aside.
    novedad("0001", QDate(2024, 3, 5), {}, "N", "GOLPE.JPG");
    novedad("0002", QDate(2024, 3, 6));
    QDir().mkpath(m_folder.file(QStringLiteral("FOTOS")));
    const QString golpe = m_folder.file(QStringLiteral("FOTOS/golpe.jpg"));
    QFile f(golpe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    TNovedad& v = ventana();
    v.btnLista->click();
    ir(v, "0002");
    v.DBNavigator->btnClick(B::Edit);
    m_ui.clearCalls();
    // The answer is queued before the key press, because the file dialog takes it as soon as it
    // opens.
    m_ui.answerFile(golpe);
    v.DBArchivo->setFocus();
    QTest::keyClick(v.DBArchivo, Qt::Key_Space);
    // One call is the file dialog and the other the warning that follows it.
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls().front().file.title, QStringLiteral("Abrir Archivos Imagenes de Novedades"));
    EXPECT_EQ(
        m_ui.messages(),
        std::vector{Mensaje(MessageKind::Warning,
                            QStringLiteral("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad."))});
    // A refused name leaves the box as it was, here empty.
    EXPECT_TRUE(v.DBArchivo->text().isEmpty());
    v.DBNavigator->btnClick(B::Cancel);
    // The novelty that holds the name takes it again.
    ir(v, "0001");
    v.DBNavigator->btnClick(B::Edit);
    m_ui.clearCalls();
    m_ui.answerFile(golpe);
    // The button opens the same dialog as Space in the box. The name belongs to the novelty being
    // edited, so it is accepted and written in capitals.
    v.btnArchivo->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(v.DBArchivo->text(), QStringLiteral("GOLPE.JPG"));
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(NovedadTest, TheViewOpensTheImageByItsFinalExtensionOrSaysWhyNot) {
    // The name holds two extensions, and the last one must decide. If .XLS were taken instead, the
    // file would go to the other program set below, "hoja".
    novedad("0001", QDate(2024, 3, 5), {}, "N", "ACTA.XLS.PDF");
    novedad("0002", QDate(2024, 3, 6), {}, "N", "FALTA.JPG");
    novedad("0003", QDate(2024, 3, 7));
    QDir().mkpath(carpetaAdjuntos());
    // An empty file is enough, as m_ui records the call to the program and its arguments.
    QFile f(carpetaAdjuntos() + QStringLiteral("/ACTA.XLS.PDF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::PdfReader, QStringLiteral("lectorpdf"));
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    m_ui.setPrograms(programas);
    TNovedad& v = ventana();
    v.btnLista->click();
    // A null message marks the case that opens the file. The image of 0002 is named but not
    // created, and 0003 has none.
    const struct {
        const char* numero;
        const char* mensaje;
    } casos[] = {{"0001", nullptr},
                 {"0002", "El Archivo FALTA.JPG No ha Sido Encontrado en la Ruta "},
                 {"0003", "La Novedad No Registra una Imagen"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        ir(v, c.numero);
        v.ActualizaLookup();
        m_ui.clearCalls();
        v.btnVerImagen->click();
        if (c.mensaje) {
            ASSERT_EQ(m_ui.messages().size(), 1u);
            // The message goes on after this beginning, so only the start is compared.
            EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QString::fromLatin1(c.mensaje)))
                << m_ui.messageTexts().front().toStdString();
        } else {
            ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
            EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("lectorpdf"));
            // The file is looked for as the last argument of the program.
            EXPECT_TRUE(m_ui.calls().front().programArguments.back().endsWith(QStringLiteral("ACTA.XLS.PDF")));
        }
    }
}

TEST_F(NovedadTest, ARecordShowsItsCodesAndTheTypePickerOpensOnTheTypedCode) {
    novedad("0001", QDate(2024, 3, 5));
    TNovedad& v = ventana();
    // Return on the grid leaves the list for the record, where each stored id must show as its
    // code or name.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    EXPECT_EQ(v.Tipo.Caja->text(), QStringLiteral("T1"));
    EXPECT_EQ(v.Tipo.Etiqueta->text(), QStringLiteral("DANO"));
    EXPECT_EQ(v.Tercero.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(v.Revisa.Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    EXPECT_EQ(v.Articulo.Caja->text(), QStringLiteral("A001"));
    EXPECT_EQ(v.Articulo.Etiqueta->text(), QStringLiteral("SILLA"));
    v.DBNavigator->btnClick(B::Edit);
    // The picker is answered by the test and the catalogue is not really shown: it is accepted
    // with T2. The catalogue's own behaviour is tested further down.
    m_ui.answerModal(QStringLiteral("TTipoNovedades"), {true, {{QStringLiteral("codigo"), QStringLiteral("T2")}}});
    v.Tipo.Caja->setFocus();
    m_ui.clearCalls();
    QTest::keyClick(v.Tipo.Caja, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("TTipoNovedades"));
    // The picker receives the code that stood in the box, not the one it gives back.
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("codigo")).toString(), QStringLiteral("T1"));
    EXPECT_EQ(v.Tipo.Caja->text(), QStringLiteral("T2"));
    EXPECT_EQ(v.Tipo.Etiqueta->text(), QStringLiteral("REPARACION"));
    // Saved with the new type, the event's date following the record's.
    v.DBNavigator->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // The picker returned just a code; the stored row must hold the id of that type, so the code
    // is read back through the join.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT T.CODIGO FROM NOVEDAD N JOIN TIPONOVEDAD T ON T.TIPONOVEDADID = "
                                         "N.TIPONOVEDADID"))
                  .toString(),
              QStringLiteral("T2"));
}

// The type catalogue of the novelties, with the types T1, T2 and A1, registered as the program
// registers it and shown modally.
class TipoNovedadesTest : public DocumentoPrueba {
protected:
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // Stored out of order, so A1 coming first in the full list shows that it is sorted by
        // code.
        for (const char* t : {"T1", "T2", "A1"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES (?, 'X')"),
                                     {QString::fromLatin1(t)});
        // The catalogue is registered on the same service whose dataset codigos() reads, which
        // lets the checks see the window's own filter.
        RegistrarTipoNovedades(m_ventanas, m_global, m_documentos->Novedades());
    }
    QStringList codigos() { return Columna(m_documentos->Novedades().TTiponovedad, "CODIGO"); }
    // Unlike the novelty window's search, no field is chosen first: the text is taken as a code.
    static void buscar(TTipoNovedades& v, const QString& texto) {
        v.EdBuscar->setFocus();
        v.EdBuscar->clear();
        QTest::keyClicks(v.EdBuscar, texto);
        QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    }
    // The window shown with the arguments, `paso` run on it while it is up; what it answered.
    interaction::ModalResult mostrar(const QVariantMap& argumentos, std::function<void(TTipoNovedades&)> paso) {
        // The step is handed over before the window is shown, because show returns only when the
        // window has closed. The step must therefore close it itself, with Esc or Tab.
        AlMostrarModal([paso = std::move(paso)](QWidget& w) { paso(static_cast<TTipoNovedades&>(w)); });
        return m_ventanas.show(QStringLiteral("TTipoNovedades"), argumentos);
    }
    interaction::ModalWindows m_ventanas;
};

TEST_F(TipoNovedadesTest, ThePickersCodeStaysInForceAcrossShowingsUntilStar) {
    // Opened as a picker from a novelty whose type box held T1, closed with Esc.
    mostrar({{QStringLiteral("codigo"), QStringLiteral("T1")}}, [this](TTipoNovedades& v) {
        EXPECT_EQ(codigos(), QStringList{"T1"});
        EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: CODIGO=T1"));
        // Esc closes the window but leaves its filter behind, which the next showing depends on.
        QTest::keyClick(v.DBGdDatos, Qt::Key_Escape);
    });
    // Opened next from the menu: still T1 alone until "*"; a search by code; Tab returns the code.
    const interaction::ModalResult r = mostrar({}, [this](TTipoNovedades& v) {
        // No code was passed this time, so the filter comes from the earlier showing.
        EXPECT_EQ(codigos(), QStringList{"T1"});
        buscar(v, QStringLiteral("*"));
        EXPECT_EQ(codigos(), (QStringList{"A1", "T1", "T2"}));
        EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Tipo de Novedades"));
        // A small letter finds A1, and the title shows it as a capital.
        buscar(v, QStringLiteral("a"));
        EXPECT_EQ(codigos(), QStringList{"A1"});
        EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: CODIGO=A"));
        m_ui.clearCalls();
        buscar(v, QStringLiteral("Z"));
        EXPECT_EQ(m_ui.messages(),
                  std::vector{Mensaje(MessageKind::Warning, QStringLiteral("Tipo de Novedad no Encontrada!!!"))});
        // A search that finds nothing keeps the previous list, so A1 is still the current row when
        // Tab takes it.
        EXPECT_EQ(codigos(), QStringList{"A1"});
        QTest::keyClick(v.DBGdDatos, Qt::Key_Tab);
    });
    // Tab accepts the window and hands back the current row's code under "codigo", the same key
    // that carries the code in.
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("A1"));
}

// The print of a novelty, written to a PDF and read back.
class ImpresionNovedadTest : public NovedadTest {
protected:
    void SetUp() override {
        NovedadTest::SetUp();
        // The program's folder becomes the test's own, so the layout is copied there for the print
        // to find it.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_Novedad.fr3"),
                    m_folder.file(QStringLiteral("RepAF_Novedad.fr3")));
    }
    // Declared before the scope that refers to it, so it is also destroyed after it.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // While this lives, messages and previews go to m_vista, which is why the test below reads its
    // messages there and not in m_ui.
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(ImpresionNovedadTest, OnlyAPostedNoveltyPrintsWithItsThirdPartiesAndAsset) {
    const int id = novedad("0007", QDate(2024, 3, 5));
    TNovedad& v = ventana();
    v.btnImprimir->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{"Debe Asentar la Novedad "});
    // The refusal comes before any preview is made.
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
    m_datos.BDActual.execute(QStringLiteral("UPDATE NOVEDAD SET FECHASENTAD = ? WHERE NOVEDADID = ?"), {dia(3, 6), id});
    // The posting was written straight to the table, so the window has to read its row again
    // before it can print.
    v.DataSet()->refresh();
    v.btnImprimir->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    const QString& t = m_vista.m_textos.front();
    // Each text must appear somewhere in the page, whatever its place. The codes and names come
    // from the rows the novelty points to, and the date is printed day first.
    for (const char* esperado : {"NOVEDAD", "0007", "MUNICIPIO DE PRUEBA", "890123456", "TERCERO", "100", "ANA PEREZ",
                                 "REVISADO", "LUIS GOMEZ", "05/03/2024", "A001", "SILLA", "PANTALLA ROTA"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
}

} // namespace
