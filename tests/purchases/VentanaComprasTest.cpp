// The purchase invoice window on a real company database and the sibling product's database,
// driven through its widgets and key events with the interaction double.
#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_Compras.h"

#include "app/U_Contable.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using B = ui::NavigateButton;

// The company of CompraPrueba in March 2024, fiscal year 2024, with every right of the purchases
// for ANA, the prefix 00 and a second prefix of hers, and the purchase window open on it. The concepts RF, RI and RC
// have the accounts 2365.01, 2367.01 and 2368.01, known in the sibling database with the
// withholding types R (rate 2.5), I (15) and C; the concept NC has no account and EX is of kind
// "E".
class VentanaCompras : public CompraPrueba {
protected:
    // The base fixture comes first because these rows go into the database it makes ready. A test
    // that needs a missing right deletes its row later, so each test starts with all five.
    void SetUp() override {
        CompraPrueba::SetUp();
        m_global.AnoFiscal = 2024;
        db::Attachment& b = m_datos.BDActual;
        // MATCHING updates the prefix if the base fixture already made it and inserts it
        // otherwise, so one row per code is left either way.
        for (const char* p : {"00", "P1"})
            b.execute(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'PREFIJO') "
                                     "MATCHING (CODPREFIJO)"),
                      {QString::fromLatin1(p)});
        for (const char* codigo : {"341", "342", "343", "344", "346"}) {
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                      {QString::fromLatin1(codigo)});
            // The description PRUEBA is what a refused operation shows: "Operación de PRUEBA No
            // Válida para el Usuario". Changing it here breaks the expected texts below.
            b.execute(QStringLiteral("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES (?, 'PRUEBA') "
                                     "MATCHING (CODIGO)"),
                      {QString::fromLatin1(codigo)});
        }
    }
    // The window was built over the engine and the datasets of the base fixture, so it has to go
    // before they are torn down.
    void TearDown() override {
        m_ventana.reset();
        CompraPrueba::TearDown();
    }

    // The window made and shown, as the menu opens it.
    TCompras& abrir() {
        // The new window is built before the pointer lets go of the old one. A test that opens a
        // second window therefore resets m_ventana first, so two of them never share the datasets.
        m_ventana = std::make_unique<TCompras>(m_global, m_globalAC, m_motor, *m_compras);
        m_ventana->resize(1024, 700);
        // Many tests depend on boxes gaining and losing the keyboard focus, which Qt gives to
        // widgets of the active window.
        MostrarActiva(*m_ventana);
        return *m_ventana;
    }
    template <class W = QWidget> W* hijo(const char* nombre) { return Hijo<W>(*m_ventana, nombre); }
    void tecla(const char* nombre, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = hijo(nombre);
        w->setFocus();
        QTest::keyClick(w, k, m);
    }
    // An invoice stored straight in the table: its id.
    QVariant factura(const char* prefijo, const char* numero, const QDate& fecha, int sucursal = 1,
                     const char* codComp = "FC", const char* periodo = nullptr) {
        // Third party 900 serves as both supplier and seller; MIN makes the SELECT give exactly
        // one row. The period defaults to the month in two digits, so 5 March gives "03". Passing
        // another one makes an invoice whose date and period disagree, which the refusal test
        // needs. No window rule runs, so invoices can be stored that the window would not accept.
        return m_datos.BDActual.scalar(
            QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, CLIENTE, "
                           "VENDEDOR, FORMAPAGO, FACTORCONV, CENID, AREADID) SELECT ?, ?, ?, ?, ?, ?, MIN(TERID), "
                           "MIN(TERID), 'CO', 1, 1, 1 "
                           "FROM TERCEROS WHERE NIT = '900' RETURNING KARDEXID"),
            {sucursal, QString::fromLatin1(codComp), QString::fromLatin1(prefijo), QString::fromLatin1(numero),
             QDateTime(fecha, QTime(0, 0)),
             periodo ? QString::fromLatin1(periodo)
                     : QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'))});
    }
    // Sorted, so the comparisons check which invoices are listed and not the order the dataset
    // gives them in.
    QStringList numeros() {
        QStringList n = Columna(cabecera(), "NUMERO");
        n.sort();
        return n;
    }

    // Holds the filter option chosen in the dialog. It belongs to the fixture and not to the
    // window, so it outlives a window that is closed and opened again within one test.
    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TCompras> m_ventana;
};

// Walks through the pages and saves a picture of each to /tmp for a person to look at; whether the
// pictures were written is not checked. The assertion covers just the mode: after VerDocumento and
// the page changes the window still shows the document, not the list.
TEST_F(VentanaCompras, SeMuestraEnteraEnSuTamanoPorOmision) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    v.grab().save(QStringLiteral("/tmp/vc_compras.png"));
    hijo("pnCabecera")->grab().save(QStringLiteral("/tmp/vc_cabecera.png"));
    v.paginas->setCurrentWidget(v.pagina2);
    v.Conceptos->BotonLista->click();
    v.grab().save(QStringLiteral("/tmp/vc_conceptos.png"));
    v.paginas->setCurrentWidget(v.pagina1);
    v.btnListaDe->click();
    v.grab().save(QStringLiteral("/tmp/vc_linea.png"));
    // The payment page belongs to invoices paid several ways (MU). The update goes past the
    // dataset, so the header has to be refreshed and the lookups rebuilt before the page is shown.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = 'MU'"));
    cabecera().refresh();
    v.ActualizaLookup();
    v.paginas->setCurrentWidget(v.ScBoxDatosDe2);
    v.Pagos->BotonLista->click();
    v.grab().save(QStringLiteral("/tmp/vc_pagos.png"));
    EXPECT_FALSE(v.ModoLista());
}

// The list at opening, after each answer of the filter dialog and after a change of period: invoices
// only, never an order; with a bound prefix only that prefix's.
TEST_F(VentanaCompras, LaListaSigueAlPeriodoALaSucursalYAlPrefijo) {
    // Each invoice differs from the first in one respect: year, branch, month, prefix or document
    // type. Whatever is missing from a list therefore names the condition that left it out.
    factura("00", "00000001", QDate(2024, 3, 5));
    factura("00", "00000002", QDate(2023, 3, 9));
    factura("00", "00000003", QDate(2024, 3, 6), 2);
    factura("00", "00000004", QDate(2024, 4, 2));
    factura("P1", "00000005", QDate(2024, 3, 7));
    factura("00", "00000006", QDate(2024, 3, 8), 1, "PC");
    TCompras& v = abrir();
    EXPECT_EQ(numeros(), (QStringList{"00000001", "00000002", "00000005"}))
        << "the branch's invoices of the month's number, of every year";
    // Option 3 takes every date, 2 the fiscal year and 1 the month of that year. After an answer
    // the branch no longer counts, so 00000003 of branch 2 appears, which was absent at opening.
    // The order PC 00000006 stays out each time.
    const struct {
        int opcion;
        QStringList esperados;
        const char* sufijo;
    } casos[] = {{3, {"00000001", "00000002", "00000003", "00000004", "00000005"}, ".  TODOS LOS MESES"},
                 {2, {"00000001", "00000003", "00000004", "00000005"}, ".  AÑO ACTUAL"},
                 {1, {"00000001", "00000003", "00000005"}, ".  PERIODO ACTUAL"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcion);
        // The answer is queued before the click, because the dialog opens and is answered inside
        // it.
        m_ui.answerModal(QStringLiteral("TOpcFiltro"), {true, {{QStringLiteral("opcion"), c.opcion}}});
        v.BtnVer->click();
        EXPECT_EQ(numeros(), c.esperados);
        EXPECT_EQ(m_globalAC.OpcionFiltro, c.opcion);
        EXPECT_TRUE(v.lbltitulo->text().endsWith(QString::fromUtf8(c.sufijo))) << v.lbltitulo->text().toStdString();
    }
    // April holds a single invoice, 00000004. The window follows the period it is handed here.
    v.ReactivarPeriodo(TPeriodo{2024, 4});
    EXPECT_EQ(numeros(), QStringList{"00000004"});
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();

    // Binds the user ANA to the prefix P1. The window is then closed and opened anew, and the
    // prefix box of the new one is disabled.
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("P1"));
    m_ventana.reset();
    TCompras& p = abrir();
    EXPECT_EQ(numeros(), QStringList{"00000005"});
    EXPECT_FALSE(p.EdCodPrefijo->isEnabled());
    m_ui.answerModal(QStringLiteral("TOpcFiltro"), {true, {{QStringLiteral("opcion"), 3}}});
    p.BtnVer->click();
    EXPECT_EQ(numeros(), QStringList{"00000005"}) << "every period, still the prefix only";
    p.EdBuscar->setText(QStringLiteral("0"));
    p.cboxBuscar->setCurrentIndex(1);
    // setCurrentIndex does not emit activated in Qt, which is kept for a choice by the user, so
    // the signal is emitted by hand for the window to react as to a real selection.
    Q_EMIT p.cboxBuscar->activated(1);
    p.bbtnBuscar->click();
    EXPECT_EQ(numeros(), QStringList{"00000005"}) << "a search keeps to the prefix";
    // The last number used for P1 is stored as 00000041, so inserting must propose 00000042 under
    // the bound prefix without the user typing either.
    m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) "
                                            "VALUES ('FC', 'P1', '00000041') MATCHING (DOCUMENTO, CODPREFIJO)"));
    p.DBNavigator->btnClick(B::Insert);
    EXPECT_EQ(cabecera().value(u"CODPREFIJO").toString().trimmed(), QStringLiteral("P1"));
    EXPECT_EQ(cabecera().value(u"NUMERO").toString().trimmed(), QStringLiteral("00000042"));
    p.DBNavigator->btnClick(B::Cancel);
}

// Index 2 searches the date and completes a lone day with the working month and year: "5" means
// 2024-03-05. Index 0 takes prefix and number run together, 00 followed by 00000002, and accepts
// the wildcard %. Index 3 finds a piece from the middle of the supplier's name, and index 1 is the
// number, where a lone asterisk lists everything.
TEST_F(VentanaCompras, LaBusquedaCompletaLaFechaNuncaFallaConAsteriscoYRestauraSinResultado) {
    factura("00", "00000001", QDate(2024, 3, 5));
    factura("00", "00000002", QDate(2024, 3, 15));
    TCompras& v = abrir();
    const struct {
        int campo;
        const char* texto;
        QStringList esperados;
    } casos[] = {{2, "5", {"00000001"}},
                 {2, "15", {"00000002"}},
                 {0, "0000000002", {"00000002"}},
                 {0, "%2", {"00000002"}},
                 {3, "ROVEE", {"00000001", "00000002"}},
                 {1, "*", {"00000001", "00000002"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        v.cboxBuscar->setCurrentIndex(c.campo);
        Q_EMIT v.cboxBuscar->activated(c.campo);
        v.EdBuscar->setText(QString::fromLatin1(c.texto));
        v.bbtnBuscar->click();
        EXPECT_EQ(numeros(), c.esperados);
    }
    // Checked after the whole table, so it also shows that the asterisk raises no message of its
    // own.
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    v.cboxBuscar->setCurrentIndex(1);
    Q_EMIT v.cboxBuscar->activated(1);
    // Sets up a filtered list of one invoice with a known title, the state that the failing
    // searches below must give back.
    v.EdBuscar->setText(QStringLiteral("00000001"));
    v.bbtnBuscar->click();
    const QString titulo = v.lbltitulo->text();
    EXPECT_EQ(titulo, QStringLiteral("Modo Filtrado: NUMERO='00000001'.  TODOS LOS MESES"));
    // "9" matches no number, and the quote in "O'B" would end an SQL text early if it were pasted
    // in as it stands. Both must end as an ordinary search without result: one message each, with
    // list and title as before.
    for (const char* texto : {"9", "O'B"}) {
        v.EdBuscar->setText(QString::fromLatin1(texto));
        v.bbtnBuscar->click();
        EXPECT_EQ(numeros(), QStringList{"00000001"}) << "the list before the search comes back";
        EXPECT_EQ(v.lbltitulo->text(), titulo);
    }
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{"Compra no Encontrada!!!", "Compra no Encontrada!!!"}));
}

// Every refusal must give exactly one message and leave the header in browse, so the table also
// fixes which check wins when several apply. Invoice 00000002 has a date in February with period
// 03, which lists it in March yet fails the date check. In the last case it meets the inventory
// lock as well, and the lock's message is the one shown.
TEST_F(VentanaCompras, LosRechazosDelNavegadorDeLaCabeceraVanEnOrden) {
    const QVariant asentada = factura("00", "00000001", QDate(2024, 3, 5));
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-20' WHERE KARDEXID = ?"),
                             {asentada});
    factura("00", "00000002", QDate(2024, 2, 5), 1, "FC", "03");
    TCompras& v = abrir();
    // Deleting the right 341 is not undone between cases, so that row has to stay after the other
    // Insert rows; placed earlier, it could answer in their stead.
    const struct {
        const char* numero;
        B boton;
        std::function<void()> preparar;
        const char* mensaje;
        interaction::MessageKind tipo;
    } casos[] = {
        {"00000002", B::Edit, [] {}, "La Fecha no Corresponde al Periodo y Año Seleccionados",
         interaction::MessageKind::Warning},
        {"00000002", B::Delete, [] {}, "La Fecha no Corresponde al Periodo y Año Seleccionados",
         interaction::MessageKind::Warning},
        {"00000001", B::Edit, [] {}, "Compra Asentada. No se puede Modificar", interaction::MessageKind::Warning},
        {"00000001", B::Delete, [] {}, "Compra Asentada. No se puede Borrar", interaction::MessageKind::Warning},
        {"00000001", B::Insert, [this] { m_global.MesTrabajo = QStringLiteral("00"); },
         "No puede Insertar Facturas en este periodo.", interaction::MessageKind::Information},
        {"00000001", B::Insert, [this] { m_global.MesTrabajo = QStringLiteral("13"); },
         "No puede Insertar Facturas en este periodo.", interaction::MessageKind::Information},
        {"00000001", B::Insert,
         [this] { m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '341'")); },
         "Operación de PRUEBA No Válida para el Usuario", interaction::MessageKind::Warning},
        {"00000002", B::Edit, [this] { m_global.PeriodoBloqueoInventario = QStringLiteral("04"); },
         "Operación no Válida. Periodo bloqueado en Inventario.", interaction::MessageKind::Warning},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Month and lock are put back before each case because the preparations change them in
        // shared state; otherwise month 13 would carry over to the cases after it.
        m_global.MesTrabajo = QStringLiteral("03");
        m_global.PeriodoBloqueoInventario.clear();
        cabecera().locate(QStringLiteral("NUMERO"), {QString::fromLatin1(c.numero)});
        c.preparar();
        m_ui.clearCalls();
        v.DBNavigator->btnClick(c.boton);
        // Stops the test when the message is missing, since the next line reads the front of the
        // list.
        ASSERT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_ui.messages().front().kind, c.tipo);
        EXPECT_EQ(cabecera().state(), data::State::Browse);
    }
    // Neither the refused deletions nor the refused insertions changed the table.
    EXPECT_EQ(filas("KARDEX"), 2);
}

// The invoice is of month 03 and the lock is at 04, so the invoice lies before the lock and its
// lines cannot change. The lock is set after the document is shown, which proves it is read at the
// moment of the click.
TEST_F(VentanaCompras, UnPeriodoBloqueadoEnInventarioRechazaLosCambiosDeLasLineas) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    m_global.PeriodoBloqueoInventario = QStringLiteral("04");
    v.DBNavigatorDe->btnClick(B::Insert);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Operación no Válida. Periodo bloqueado en Inventario."});
    EXPECT_EQ(lineas().state(), data::State::Browse);
}

// The concept and payment tabs of an invoice paid several ways, each holding one row: an inventory
// lock after the invoice's month refuses every change there too, a lock from its month on none.
TEST_F(VentanaCompras, UnPeriodoBloqueadoEnInventarioRechazaLosCambiosDeConceptosYFormasDePago) {
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    db::Attachment& b = m_datos.BDActual;
    // The payment page is there just for MU, and one stored row in each detail gives Edit and
    // Delete something to act on.
    b.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = 'MU' WHERE KARDEXID = ?"), {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO) SELECT ?, CONCID, 10 FROM "
                             "CONCEPTO WHERE CODIGO = 'RR'"),
              {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, FORMAPAGOID, 400 "
                             "FROM FORMAPAGO WHERE CODIGO = 'EF'"),
              {id});
    TCompras& v = abrir();
    v.VerDocumento();
    // Both tabs share one kind of area, with its own navigator and dataset, so the same checks run
    // over each pair of area and page.
    for (const auto& [area, pagina] : {std::pair{v.Conceptos, v.pagina2}, std::pair{v.Pagos, v.ScBoxDatosDe2}}) {
        v.paginas->setCurrentWidget(pagina);
        data::ClientDataSet* ds = area->DataSet();
        ASSERT_EQ(ds->recordCount(), 1);
        for (B boton : {B::Insert, B::Edit, B::Delete}) {
            SCOPED_TRACE(area->Navegador->objectName().toStdString() + " " + std::to_string(static_cast<int>(boton)));
            m_global.PeriodoBloqueoInventario = QStringLiteral("04");
            m_ui.clearCalls();
            area->Navegador->btnClick(boton);
            EXPECT_EQ(m_ui.messageTexts(), QStringList{"Operación no Válida. Periodo bloqueado en Inventario."});
            EXPECT_EQ(ds->state(), data::State::Browse);
            EXPECT_EQ(ds->recordCount(), 1);
        }
        // The comparison is strict: a lock at 03 leaves an invoice of month 03 open, and Edit goes
        // through. Without this half a window that refused everything would pass.
        m_global.PeriodoBloqueoInventario = QStringLiteral("03");
        m_ui.clearCalls();
        area->Navegador->btnClick(B::Edit);
        EXPECT_EQ(ds->state(), data::State::Edit) << m_ui.messageTexts().join(u'|').toStdString();
        area->Navegador->btnClick(B::Cancel);
    }
    // Counts the rows in the database, beyond what the datasets report, to show that no refused
    // Delete reached the tables.
    EXPECT_EQ(filas("DEKARDEXDTO"), 1);
    EXPECT_EQ(filas("DEKARDEXFP"), 1);
}

// One line is stored so that Edit and Delete have a row to refuse. The update carries no WHERE
// because the database holds this single invoice; it is posted and marked as paid several ways at
// once. The wording differs by detail, for the concepts speak of "Factura" and the others of
// "Compra", so the texts are compared in full.
TEST_F(VentanaCompras, UnaCompraAsentadaRechazaCadaCambioDeSusDetallesYDevuelveElFoco) {
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA) SELECT ?, "
                                            "MIN(MATID), 'D', 1 FROM MATERIALCOM"),
                             {id});
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-20', FORMAPAGO = 'MU'"));
    TCompras& v = abrir();
    v.VerDocumento();
    const struct {
        ui::DBNavigator* navegador;
        B boton;
        const char* mensaje;
    } casos[] = {
        {v.DBNavigatorDe, B::Insert, "Compra asentada. No se pueden insertar artículos"},
        {v.DBNavigatorDe, B::Edit, "Compra asentada. No puede modificar el artículo."},
        {v.DBNavigatorDe, B::Delete, "Compra asentada. No puede eliminar el artículo."},
        {v.Conceptos->Navegador, B::Insert, "Factura asentada. No se pueden insertar Descuentos"},
        {v.Pagos->Navegador, B::Insert, "Compra asentada. No se pueden insertar Formas de Pago"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        c.navegador->btnClick(c.boton);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    }
}

// Cash comes last in the table on purpose: passing through credit sets a term, and the return to
// cash must then clear it, which the check on PLAZODIAS after the loop reads. The payment tab
// shows for MU alone, where neither the cash panel nor the credit panel does.
TEST_F(VentanaCompras, ElSelectorDeFormaDePagoMuestraSusPanelesYSuPestana) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    v.DBNavigator->btnClick(B::Edit);
    ASSERT_EQ(cabecera().state(), data::State::Edit) << m_ui.messageTexts().join(u'|').toStdString();
    const int pestana = v.paginas->indexOf(v.ScBoxDatosDe2);
    const struct {
        int posicion;
        const char* forma;
        bool contado, credito, pestana;
    } casos[] = {{1, "CR", false, true, false}, {2, "MU", false, false, true}, {0, "CO", true, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        v.cmbFormapago->setCurrentIndex(c.posicion);
        Q_EMIT v.cmbFormapago->activated(c.posicion);
        EXPECT_EQ(cabecera().value(u"FORMAPAGO").toString().trimmed(), QString::fromLatin1(c.forma));
        EXPECT_EQ(v.PContado->isVisible(), c.contado);
        EXPECT_EQ(v.PCredito->isVisible(), c.credito);
        EXPECT_EQ(v.paginas->isTabVisible(pestana), c.pestana);
    }
    EXPECT_TRUE(cabecera().value(u"PLAZODIAS").isNull()) << "cash clears the term";
    v.cmbFormapago->setCurrentIndex(1);
    Q_EMIT v.cmbFormapago->activated(1);
    // Back on credit, the window proposes a term of 0 days and so a due date equal to the invoice
    // date, 5 March.
    EXPECT_EQ(cabecera().value(u"PLAZODIAS").toInt(), 0);
    EXPECT_EQ(cabecera().value(u"FECVENCE").toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_TRUE(v.DBFecVen->isEnabled());
    v.DBPlazo->setFocus();
    QTest::keyClicks(v.DBPlazo, QStringLiteral("30"));
    // Leaving the term box is what recomputes the due date: 5 March plus 30 days is 4 April. The
    // date box then stops taking input, so that term and date cannot contradict each other.
    v.DBFecVen->setFocus();
    EXPECT_FALSE(v.DBFecVen->isEnabled()) << "the term moves the due date";
    EXPECT_EQ(cabecera().value(u"FECVENCE").toDateTime().date(), QDate(2024, 4, 4));
    v.DBNavigator->btnClick(B::Cancel);
}

// A tab clicked while the focus is on another page, as after a search there, is the tab marked and
// the page shown; a line started on the concepts keeps its page.
TEST_F(VentanaCompras, LaPestanaMarcadaEsSiempreLaPaginaMostrada) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    QTabBar* pestanas = v.paginas->tabBar();
    // Gives the index of the one visible page, or -1 when none or several are visible. Comparing
    // it with the tab's index therefore catches a marked tab with another page showing and also
    // two pages showing at once.
    const auto mostrada = [&v] {
        int visibles = 0, indice = -1;
        for (int i = 0; i < v.paginas->count(); ++i)
            if (v.paginas->widget(i)->isVisible()) {
                ++visibles;
                indice = i;
            }
        return visibles == 1 ? indice : -1;
    };
    const int retenciones = v.paginas->indexOf(v.pagina2);
    // The steps alternate between the two pages, and each begins with the focus on a widget of the
    // page about to be left, first its search box and then its grid.
    const struct {
        QWidget* foco;
        int pestana;
    } pasos[] = {
        {v.EdBuscarDe, retenciones}, {v.Conceptos->Busca, 0}, {v.DBGdDatosDe, retenciones}, {v.Conceptos->Grid, 0}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.pestana);
        p.foco->setFocus();
        // A real click at the centre of the tab is used instead of setCurrentIndex, because the
        // focus change that comes with the click is part of what is tested.
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(p.pestana).center());
        QApplication::processEvents();
        EXPECT_EQ(v.paginas->currentIndex(), p.pestana);
        EXPECT_EQ(mostrada(), p.pestana);
    }
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(retenciones).center());
    // Starting a concept moves the focus into its boxes, which must not bring the page of the
    // lines back.
    QTest::mouseClick(v.Conceptos->Navegador->button(B::Insert), Qt::LeftButton);
    EXPECT_EQ(v.paginas->currentIndex(), retenciones) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(mostrada(), retenciones);
    v.Conceptos->Navegador->btnClick(B::Cancel);
}

// While a concept or payment-form row is inserted or edited the side commands are disabled, as for
// a line; saving or cancelling gives them back.
TEST_F(VentanaCompras, LosBotonesLateralesSeInhabilitanMientrasSeDigitaUnConceptoOUnaFormaDePago) {
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = 'MU' WHERE KARDEXID = ?"), {id});
    TCompras& v = abrir();
    v.VerDocumento();
    v.ActualizaLookup();
    const QList<QWidget*> botones{v.btnAsentar, v.btnReversar, v.btnImprimir, v.BtnRango, v.BtnImportar};
    // Returns the names of the enabled buttons, so a failure says which button was left on or off.
    const auto habilitados = [&botones] {
        QStringList nombres;
        for (QWidget* b : botones)
            if (b->isEnabled())
                nombres << b->objectName();
        return nombres;
    };
    const QStringList todos = habilitados();
    // All the buttons must be enabled at the start. Otherwise the later comparison with this list
    // could pass with some of them never given back.
    ASSERT_EQ(todos.size(), botones.size());
    QTabBar* pestanas = v.paginas->tabBar();
    for (const auto& [area, pagina] : {std::pair{v.Conceptos, v.pagina2}, std::pair{v.Pagos, v.ScBoxDatosDe2}}) {
        SCOPED_TRACE(area->Navegador->objectName().toStdString());
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(v.paginas->indexOf(pagina)).center());
        QApplication::processEvents();
        QTest::mouseClick(area->Navegador->button(B::Insert), Qt::LeftButton);
        ASSERT_TRUE(area->Editando()) << m_ui.messageTexts().join(u'|').toStdString();
        // Empty means that every one of the side commands is off while the row is open.
        EXPECT_EQ(habilitados(), QStringList());
        EXPECT_EQ(v.paginas->currentWidget(), pagina);
        QTest::mouseClick(area->Navegador->button(B::Cancel), Qt::LeftButton);
        EXPECT_EQ(habilitados(), todos);
    }
}

// Every grid of the invoice shows each kind of number in one format: amounts with thousands
// separators and two decimals (never "3000000" beside "1,785,000.00"), a whole quantity without
// decimals, the VAT rate with two.
TEST_F(VentanaCompras, CadaRejillaMuestraCadaClaseDeNumeroEnUnSoloFormato) {
    // The amounts agree with each other: 2 units at 1,500,000 make a base of 3,000,000, VAT at 19
    // % is 570,000, the concept takes off 75,000 and 3,495,000 is left to pay in cash. They are
    // large enough for a missing separator to show in the base, net and partial columns.
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = 'MU' WHERE KARDEXID = ?"), {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, PRECIOLISTA, "
                             "PRECIOBASE, PORCIVA, PRECIOIVA, PORCICO, PRECIOICO, PRECIONETO, PARCVTA) SELECT ?, "
                             "MATID, 'D', 2, 2, 1500000, 1500000, 19, 285000, 0, 0, 1785000, 3570000 FROM MATERIALCOM "
                             "WHERE CODIGO = 'A2'"),
              {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO, BASERETD) SELECT ?, CONCID, 75000, "
                             "3000000 FROM CONCEPTO WHERE CODIGO = 'RR'"),
              {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, FORMAPAGOID, 3495000 "
                             "FROM FORMAPAGO WHERE CODIGO = 'EF'"),
              {id});
    b.execute(QStringLiteral("UPDATE KARDEX SET VRBASE = 3000000, VRIVA = 570000, TOTAL = 3495000"));
    TCompras& v = abrir();
    v.VerDocumento();
    v.ActualizaLookup();
    // Reads the text shown in row 0 under a column title. A title that is not found gives a text
    // that matches neither an expected value nor the amount pattern, so a renamed column fails
    // instead of being passed over.
    const auto columna = [](const QTableView* grid, const char* titulo) {
        const QAbstractItemModel* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return m->index(0, c).data().toString();
        return QStringLiteral("(no column)");
    };
    // Groups of three digits parted by commas and exactly two decimals: 1,785,000.00 matches and
    // 3000000 does not. A zero amount has to read 0.00.
    const QRegularExpression monto(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    const struct {
        const QTableView* grid;
        const char* titulo;
        const char* esperado; // nullptr: an amount
    } casos[] = {
        {v.DBGdDatosDe, "Cantidad", "2"},     {v.DBGdDatosDe, "IVA", "19.00"},
        {v.DBGdDatosDe, "Vr. Neto", nullptr}, {v.DBGdDatosDe, "Vr. Parcial", nullptr},
        {v.DBGdDatosDe, "Vr. Base", nullptr}, {v.DBGdDatosDe, "Vr. IVA", nullptr},
        {v.DBGdDatosDe, "Vr. ICO", nullptr},  {v.Conceptos->Grid, "Valor", nullptr},
        {v.Pagos->Grid, "Valor", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const QString texto = columna(c.grid, c.titulo);
        if (c.esperado)
            EXPECT_EQ(texto, QString::fromLatin1(c.esperado));
        else
            EXPECT_TRUE(monto.match(texto).hasMatch()) << texto.toStdString();
    }
    // The pattern proves the format alone; these two fix the value as well.
    EXPECT_EQ(columna(v.DBGdDatosDe, "Vr. Base"), QStringLiteral("3,000,000.00"));
    EXPECT_EQ(columna(v.DBGdDatosDe, "Vr. Neto"), QStringLiteral("1,785,000.00"));
    // The list grid has a model of its own, so its net column is checked separately after going
    // back to the list.
    v.VerLista();
    EXPECT_TRUE(monto.match(columna(v.DBGdDatos, "Vr. Neto")).hasMatch())
        << columna(v.DBGdDatos, "Vr. Neto").toStdString();
}

// A new line takes the article's rates over those typed before, an existing one keeps its own; a code
// no article has is found as a barcode; a quote in a code is searched as typed; a foreign price on
// an invoice whose rate is 0 is taken at 1. The base price is offered while price and quantity
// read 0.
TEST_F(VentanaCompras, LaLineaTomaElArticuloSusTasasYSuPrecio) {
    // The barcode is stored with its leading zeros and typed below as 777, so the look-up must
    // bridge the difference.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALCOM SET CODBARRA = '0000000000777' WHERE CODIGO = 'A2'"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, UNIDAD, TIPOIVAID) SELECT 'O''B', "
                       "'COMILLA', 'UND', MIN(TIPOIVAID) FROM TIPOIVA"));
    // Gives all articles the 19 % rate, so a rate of 19 on the line can be told from the 5 typed
    // before.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALCOM SET TIPOIVAID = (SELECT TIPOIVAID FROM TIPOIVA WHERE "
                                            "PORCIVA = 19)"));
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    // With a rate of 0 a plain multiplication would turn the foreign price into 0; the price typed
    // further down shows what is done instead. ConversionMoneda is switched on before the window
    // is opened.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FACTORCONV = 0 WHERE KARDEXID = ?"), {id});
    m_motor.ConversionMoneda = true;
    TCompras& v = abrir();
    v.VerDocumento();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(lineas().state(), data::State::Insert);
    // Written before an article is chosen, so the choice has something to override.
    lineas().setValue(u"PORCIVA", 5.0);
    const struct {
        const char* tecleado;
        const char* codigo;
        const char* nombre;
    } casos[] = {{"777", "A2", "MESA"}, {"O'B", "O'B", "COMILLA"}, {"A1", "A1", "SILLA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // The look-up runs when the box loses the focus, hence the move to the unit selector. The
        // box then holds the article's own code, as 777 turns into A2. A1 comes last and is the
        // article the later checks work on.
        v.EdArticulo->setFocus();
        v.EdArticulo->setText(QString::fromLatin1(c.tecleado));
        v.cmbTipund->setFocus();
        EXPECT_EQ(v.EdArticulo->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(v.LbNomArticulo->text(), QString::fromLatin1(c.nombre));
    }
    EXPECT_EQ(lineas().value(u"PORCIVA").toDouble(), 19) << "the article's rate over the one typed";
    EXPECT_TRUE(v.DBPreciobase->isHidden());
    lineas().setValue(u"CANLISTA", 0.0);
    lineas().setValue(u"PRECIOLISTA", 0.0);
    // Moving from the quantity to the discount makes the window look again at price and quantity,
    // both 0 by now.
    v.DBCantidad->setFocus();
    v.DBDcto->setFocus();
    EXPECT_FALSE(v.DBPreciobase->isHidden()) << "price and quantity 0 offer the base price";
    v.EdTasaConvDet->setFocus();
    // The foreign price is typed with a thousands separator, which must be read as 1250.5; at a
    // rate of 1 that becomes the list price unchanged.
    v.EdTasaConvDet->setText(QStringLiteral("1,250.5"));
    v.DBDcto->setFocus();
    EXPECT_DOUBLE_EQ(lineas().value(u"PRECIOLISTA").toDouble(), 1250.5) << "the rate 0 taken as 1";
    EXPECT_TRUE(v.DBPreciobase->isHidden()) << "a price ends the base price's typing";
    v.DBNavigatorDe->btnClick(B::Cancel);

    // A stored line with a rate of 5 on an article whose rate is 19. Changing its article to A2
    // must keep the 5, because on an existing line the rate is part of what was invoiced.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, PORCIVA) SELECT "
                                            "?, MATID, 'D', 1, 5 FROM MATERIALCOM WHERE CODIGO = 'A1'"),
                             {id});
    lineas().refresh();
    v.DBNavigatorDe->btnClick(B::Edit);
    ASSERT_EQ(lineas().state(), data::State::Edit);
    v.EdArticulo->setText(QStringLiteral("A2"));
    v.cmbTipund->setFocus();
    EXPECT_EQ(lineas().value(u"PORCIVA").toDouble(), 5) << "an existing line keeps its rate";
    v.DBNavigatorDe->btnClick(B::Cancel);
}

// A line's quantity, unit price and discount are edited without thousands separators while their box
// has the focus and shown in their display formats once it leaves; the grid shows the quantity whole
// and the line's amounts with their cents.
TEST_F(VentanaCompras, LosValoresDeLaLineaSeEditanSinSeparadoresYSeMuestranConEllos) {
    const QVariant id = factura("00", "00000001", QDate(2024, 3, 5));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, PRECIOLISTA, "
                       "DESCUENTO, PORCIVA, PORCICO) SELECT ?, MATID, 'D', 1234, 2500.5, 5, 0, 0 FROM "
                       "MATERIALCOM WHERE CODIGO = 'A1'"),
        {id});
    TCompras& v = abrir();
    v.VerDocumento();
    v.DBNavigatorDe->btnClick(B::Edit);
    ASSERT_EQ(lineas().state(), data::State::Edit) << m_ui.messageTexts().join(u'|').toStdString();
    // Each box is read twice, while it has the focus and after it has lost it. The discount also
    // changes its decimals: 5.00 while editing, 5 when shown.
    const struct {
        const char* caja;
        const char *enfocada, *despues;
    } casos[] = {{"DBCantidad", "1234", "1,234"}, {"DBVrUnidad", "2500.50", "2,500.50"}, {"DBDcto", "5.00", "5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        auto* caja = hijo<QLineEdit>(c.caja);
        caja->setFocus();
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.enfocada));
        v.cmbTipund->setFocus();
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.despues));
    }
    v.DBCantidad->setFocus();
    // Replaces the whole text; without the selection the new digits could join the old ones.
    v.DBCantidad->selectAll();
    QTest::keyClicks(v.DBCantidad, QStringLiteral("2000"));
    v.cmbTipund->setFocus();
    EXPECT_EQ(lineas().value(u"CANLISTA").toDouble(), 2000);
    v.DBNavigatorDe->btnClick(B::Post);
    ASSERT_EQ(lineas().state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    const QAbstractItemModel* grid = v.DBGdDatosDe->model();
    const auto celda = [&](const char* titulo) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return grid->index(0, c).data().toString();
        return QStringLiteral("no column");
    };
    EXPECT_EQ(celda("Cantidad"), QStringLiteral("2,000"));
    // Net and partial value are compared with the stored fields passed through the format, so this
    // checks how they are shown and not how they are worked out.
    EXPECT_EQ(celda("Vr. Neto"),
              TLib::FormatoNumero(QStringLiteral("###,###,###,##0.00"), lineas().value(u"PRECIONETO").toDouble()));
    EXPECT_EQ(celda("Vr. Parcial"),
              TLib::FormatoNumero(QStringLiteral("###,###,###,##0.00"), lineas().value(u"PARCVTA").toDouble()));
    // At 2000 units the partial value is about 4.75 million. A small amount would look the same
    // with or without separators and the check above would prove nothing about them.
    EXPECT_GT(lineas().value(u"PARCVTA").toDouble(), 1000000) << "a partial value wide enough to show separators";
}

// The concept lines' accounts: RR (2365.01, type R, rate 2.5), RI (2367.01, I, 15), RC (2368.01, C),
// RB (2369.01, B), RZ (2370.01, Z); NC without account; EX of kind "E".
class ConceptosCompras : public VentanaCompras {
protected:
    // Builds each concept in two halves: the company links the concept to an account, and the
    // sibling database says what kind of withholding that account code is. The window needs both,
    // so a concept missing either half gives one of the refusals tested below. It ends with the
    // invoice open on the concepts page.
    void SetUp() override {
        VentanaCompras::SetUp();
        crearZarn();
        db::Attachment& b = m_datos.BDActual;
        // A connection of its own for the set-up. m_datos.BDZarn is left alone, so a test can
        // check that the window closes it after use.
        db::Attachment zarn(m_folder.file(QStringLiteral("ZARN.GDB")), m_datos.Credenciales());
        zarn.open();
        const struct {
            const char *concepto, *cuenta, *tipo;
            QVariant porcentaje;
        } cuentas[] = {{"RR", "2365.01", "R", 2.5},
                       {"RI", "2367.01", "I", 15},
                       {"RC", "2368.01", "C", {}},
                       {"RB", "2369.01", "B", {}},
                       {"RZ", "2370.01", "Z", {}}};
        // The sibling's ids run from 701 and are not copied from the company, so an account has to
        // be matched by its code and not by its id.
        int pucId = 700;
        for (const auto& c : cuentas) {
            const QString cuenta = QString::fromLatin1(c.cuenta);
            const QVariant id =
                b.scalar(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?) RETURNING PUCID"),
                         {cuenta, cuenta});
            const QString concepto = QString::fromLatin1(c.concepto);
            // Inserts the concept only if its code is not there yet, since RR may come from the
            // base fixture; the update after it gives the account to old and new alike.
            b.execute(
                QStringLiteral(
                    "INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT ?, 'I', "
                    "'RETENCION', GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'GC' AND NOT EXISTS (SELECT 1 "
                    "FROM CONCEPTO WHERE CODIGO = ?)"),
                {concepto, concepto});
            b.execute(QStringLiteral("UPDATE CONCEPTO SET CTAVAL = ? WHERE CODIGO = ?"), {id, concepto});
            zarn.execute(
                QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE, RETTIPO, RETPORC) VALUES (?, ?, "
                               "?, ?, ?)"),
                {++pucId, cuenta, cuenta, QString::fromLatin1(c.tipo), c.porcentaje});
        }
        b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT 'NC', 'I', "
                                 "'SIN CUENTA', MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"));
        // EX gets a valid account on purpose, so that its kind "E" is what it is refused for.
        b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, CTAVAL, GRUPOCONCEPTOID) SELECT 'EX', "
                                 "'E', 'EGRESO', MIN(CTAVAL), MIN(GRUPOCONCEPTOID) FROM CONCEPTO, GRUPOCONCEPTO"));
        m_id = factura("00", "00000001", QDate(2024, 3, 5));
        TCompras& v = abrir();
        v.VerDocumento();
        v.paginas->setCurrentWidget(v.pagina2);
    }
    data::ClientDataSet& conceptos() { return m_compras->TDComprasDto; }
    // A concept line typed in the tab: its code, base and rate left as the user leaves them.
    void teclear(const char* concepto, const QVariant& base, const QVariant& porcentaje) {
        TCompras& v = *m_ventana;
        v.Conceptos->Navegador->btnClick(B::Insert);
        ASSERT_EQ(conceptos().state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
        v.EdCampo1De1->setText(QString::fromLatin1(concepto));
        v.DBBaseret->setFocus();
        conceptos().setValue(u"BASERETD", base);
        if (!porcentaje.isNull())
            conceptos().setValue(u"PORCRETD", porcentaje);
        v.DBPorcRet->setFocus();
        v.DBvalordto->setFocus();
    }
    QVariant m_id;
};

// RR and RI are percentages: 120050 x 3.5 % = 4201.75, or 4202 in whole units. RC is per thousand:
// 1000000 x 9.66 / 1000 = 9660, and 120050 gives 1159.683, kept as 1159.68. Reading an ICA rate as
// a percentage would make it ten times too large.
TEST_F(ConceptosCompras, ElValorSigueAlTipoDeRetencionYAlRedondeo) {
    const struct {
        const char* concepto;
        double base, porcentaje;
        bool enteros;
        double valor;
    } casos[] = {{"RR", 1000000, 2.5, false, 25000},  {"RC", 1000000, 9.66, false, 9660},
                 {"RR", 120050, 3.5, false, 4201.75}, {"RR", 120050, 3.5, true, 4202},
                 {"RI", 120050, 3.5, true, 4202},     {"RC", 120050, 9.66, false, 1159.68}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.concepto) + " " + std::to_string(c.base));
        m_motor.RedondearRetenciones = c.enteros;
        teclear(c.concepto, c.base, c.porcentaje);
        EXPECT_DOUBLE_EQ(conceptos().value(u"VALORDTO").toDouble(), c.valor);
        m_ventana->Conceptos->Navegador->btnClick(B::Cancel);
    }
    // No rate is typed here, so the 15 can come only from the account in the sibling database.
    teclear("RI", 1000, QVariant());
    EXPECT_DOUBLE_EQ(conceptos().value(u"PORCRETD").toDouble(), 15) << "the account's rate proposed";
    EXPECT_TRUE(m_ventana->grpporiva->isVisibleTo(m_ventana.get())) << "a VAT withholding asks its VAT percent";
    m_ventana->Conceptos->Navegador->btnClick(B::Cancel);
    // For ICA the label of the rate changes to per thousand, and the box for the VAT percent goes
    // away again after the RI line before it.
    teclear("RC", 1000, 5);
    EXPECT_EQ(m_ventana->Label41->text(), QStringLiteral("(xM) Ica "));
    EXPECT_FALSE(m_ventana->grpporiva->isVisibleTo(m_ventana.get()));
    m_ventana->Conceptos->Navegador->btnClick(B::Cancel);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(m_datos.BDZarn.isOpen()) << "each look-up closes the sibling database";
}

// The base and the value of a concept line are edited without thousands separators while their box
// has the focus and shown with them once it leaves.
TEST_F(ConceptosCompras, LaBaseYElValorSeEditanSinSeparadoresYSeMuestranConEllos) {
    // The focus ends on the value box, so the value reads 25000.00 without separators. It gains
    // them as soon as the focus moves to the base, which loses its own in the same move.
    teclear("RR", 1000000, 2.5);
    TCompras& v = *m_ventana;
    EXPECT_EQ(v.DBvalordto->text(), QStringLiteral("25000.00"));
    v.DBBaseret->setFocus();
    EXPECT_EQ(v.DBBaseret->text(), QStringLiteral("1000000.00"));
    EXPECT_EQ(v.DBvalordto->text(), QStringLiteral("25,000.00"));
    v.DBPorcRet->setFocus();
    EXPECT_EQ(v.DBBaseret->text(), QStringLiteral("1,000,000.00"));
    v.Conceptos->Navegador->btnClick(B::Cancel);
}

// Each row breaks one rule and keeps the rest valid, so the message tells which rule answered. A
// refusal must also put the focus on the box to correct and keep the row in insert, so that the
// user loses nothing typed.
TEST_F(ConceptosCompras, CadaRechazoDelConceptoDiceSuMensajeYNoGraba) {
    const struct {
        const char* concepto;
        double base, porcentaje, valor;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", 1000, 2, 10, "Debe asignar un Concepto al Item", "EdCampo1De1"},
        {"RR", 1000, 2, -1, "El valor al concepto debe ser >= 0", "DBvalordto"},
        {"RR", 0, 2, 10, "Debe asignar la Base de la Retención !!", "DBBaseret"},
        {"RR", 1000, 0, 10, "Debe asignar porcentaje de la Retención !", "DBPorcRet"},
        {"XX", 1000, 2, 10, "Concepto NO EXISTE!!!", "EdCampo1De1"},
        {"EX", 1000, 2, 10, "El Concepto debe ser tipo Ingreso", "EdCampo1De1"},
        {"NC", 1000, 2, 10, "Debe configurar Cuenta Concepto en el concepto !!", "EdCampo1De1"},
        {"RZ", 1000, 2, 10, "La cuenta del concepto no es tipo Retención, Revise en contabilidad !!", "EdCampo1De1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        teclear(c.concepto, c.base, c.porcentaje);
        // Set after typing, since leaving the boxes computes a value that would replace the one
        // the case needs.
        conceptos().setValue(u"VALORDTO", c.valor);
        // Messages given while typing, such as those of the look-up, are dropped; the comparison
        // covers what saving says.
        m_ui.clearCalls();
        m_ventana->Conceptos->Navegador->btnClick(B::Post);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(conceptos().state(), data::State::Insert);
        m_ventana->Conceptos->Navegador->btnClick(B::Cancel);
    }
    EXPECT_EQ(filas("DEKARDEXDTO"), 0);
    // The counterpart of the RZ row: it is built the same way and differs in the type of its
    // account, B, which is accepted. The saved row also leaves an audit entry naming the document.
    teclear("RB", 1000, 2);
    m_ventana->Conceptos->Navegador->btnClick(B::Post);
    EXPECT_EQ(filas("DEKARDEXDTO"), 1) << "the type B is accepted";
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Insertar concepto de Retención : RETENCION en FC 00 00000001")));
}

TEST_F(ConceptosCompras, SinLaBaseHermanaNoSeGraba) {
    // Points the sibling database at a file that does not exist. Without it the type of the
    // account cannot be known, so saving is refused and the table stays empty.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(QStringLiteral("NOHAY.GDB")));
    teclear("RR", 1000, 2);
    m_ui.clearCalls();
    m_ventana->Conceptos->Navegador->btnClick(B::Post);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Configure correctamente la integracion contable!!!"});
    EXPECT_EQ(filas("DEKARDEXDTO"), 0);
    m_ventana->Conceptos->Navegador->btnClick(B::Cancel);
}

// The two lines are worth 2500 (2.5 % of 100000) and 1000 (10 per thousand). They differ so that
// the right one can be located by its value and so that the rise of the total, 2500, shows which
// one was deleted.
TEST_F(ConceptosCompras, BorrarUnConceptoDevuelveSuValorAlTotal) {
    teclear("RR", 100000, 2.5);
    m_ventana->Conceptos->Navegador->btnClick(B::Post);
    teclear("RC", 100000, 10);
    m_ventana->Conceptos->Navegador->btnClick(B::Post);
    ASSERT_EQ(filas("DEKARDEXDTO"), 2) << m_ui.messageTexts().join(u'|').toStdString();
    const double antes = kardex(m_id, "TOTAL").toDouble();
    conceptos().locate(QStringLiteral("VALORDTO"), {2500.0});
    // Queues the Yes to the confirmation before Delete asks for it.
    m_ui.answer(interaction::Result::Yes);
    m_ventana->Conceptos->Navegador->btnClick(B::Delete);
    EXPECT_EQ(filas("DEKARDEXDTO"), 1);
    EXPECT_DOUBLE_EQ(kardex(m_id, "TOTAL").toDouble() - antes, 2500);
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Borrar Retención en Compra No. 0000000001")));
    // With the right 343 gone, the same button refuses and the remaining concept stays.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '343'"));
    m_ui.clearCalls();
    m_ventana->Conceptos->Navegador->btnClick(B::Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Operación de PRUEBA No Válida para el Usuario"});
    EXPECT_EQ(filas("DEKARDEXDTO"), 1);
}

// An invoice paid several ways, with the forms EF (cash), CR1 (credit), TC (card), USD (foreign, rate
// 3,000 on the invoice's date) and CIE1 (advance).
class PagosCompras : public VentanaCompras {
protected:
    // Adds the forms the base data lack, TC of type 3 and CIE1 of type 8, and gives USD a rate
    // dated on the invoice's own day, 5 March. The invoice is marked MU before the window opens,
    // so the payment tab is there when the set-up selects it.
    void SetUp() override {
        VentanaCompras::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const auto& [codigo, tipo] : {std::pair{"TC", "3"}, std::pair{"CIE1", "8"}})
            b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, MONEDAEXT) VALUES (?, ?, ?, 'N')"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(tipo)});
        b.execute(QStringLiteral("INSERT INTO DEFPTASA (FORMAPAGOID, FECHA, FACTORCONV) SELECT FORMAPAGOID, "
                                 "'2024-03-05', 3000 FROM FORMAPAGO WHERE CODIGO = 'USD'"));
        m_id = factura("00", "00000001", QDate(2024, 3, 5));
        b.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = 'MU', VRBASE = 1000000, TOTAL = 1000000 WHERE "
                                 "KARDEXID = ?"),
                  {m_id});
        TCompras& v = abrir();
        v.VerDocumento();
        v.paginas->setCurrentWidget(v.ScBoxDatosDe2);
    }
    data::ClientDataSet& formas() { return m_compras->TDComprasFP; }
    // Types a form of payment and leaves its box; the move to the value box is what looks the form
    // up, shows its panels and proposes a value.
    void elegir(const char* codigo) {
        m_ventana->EdFormaPago->setFocus();
        m_ventana->EdFormaPago->setText(QString::fromLatin1(codigo));
        m_ventana->EdValor->setFocus();
    }
    QVariant m_id;
};

TEST_F(PagosCompras, CadaClaseMuestraSusPanelesYLaExtranjeraConvierteUnaVezAlCentavo) {
    TCompras& v = *m_ventana;
    EXPECT_TRUE(v.paginas->isTabVisible(v.paginas->indexOf(v.ScBoxDatosDe2)));
    v.Pagos->Navegador->btnClick(B::Insert);
    ASSERT_EQ(formas().state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
    // A card counts as cash with a panel more, so both panels show for TC. Credit comes last
    // because the checks on term and due date after the loop need it chosen.
    const struct {
        const char* codigo;
        bool contado, tarjeta, credito;
    } casos[] = {{"EF", true, false, false}, {"TC", true, true, false}, {"CR1", false, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        elegir(c.codigo);
        EXPECT_EQ(v.pnFPContado->isVisibleTo(&v), c.contado);
        EXPECT_EQ(v.pnFPtarcred->isVisibleTo(&v), c.tarjeta);
        EXPECT_EQ(v.pnFPCredito->isVisibleTo(&v), c.credito);
    }
    EXPECT_EQ(formas().value(u"PLAZO").toInt(), 0);
    EXPECT_EQ(formas().value(u"FECVENCE").toDateTime().date(), QDate(2024, 3, 5));
    v.DBPlazoFP->setFocus();
    formas().setValue(u"PLAZO", 30);
    v.DBFecVence->setFocus();
    EXPECT_EQ(formas().value(u"FECVENCE").toDateTime().date(), QDate(2024, 4, 4));
    // The value is typed in local money and the foreign form then converts it: 1,000,000 / 3000 =
    // 333.33, rounded to the cent. The row stores that amount back in local money, 333.33 x 3000 =
    // 999990, and not the million typed.
    v.EdValor->setText(QStringLiteral("1,000,000.00"));
    elegir("USD");
    EXPECT_EQ(v.EdValor->text(), QStringLiteral("333.33"));
    EXPECT_DOUBLE_EQ(formas().value(u"VALOR").toDouble(), 999990);
    EXPECT_TRUE(v.pnMonedaExt->isVisibleTo(&v));
    // Choosing the same form again must not divide 333.33 by 3000 once more.
    elegir("USD");
    EXPECT_EQ(v.EdValor->text(), QStringLiteral("333.33")) << "a row holding a value is not converted again";
    EXPECT_DOUBLE_EQ(formas().value(u"VALOR").toDouble(), 999990);
    v.Pagos->Navegador->btnClick(B::Cancel);
}

TEST_F(PagosCompras, ElInsertoProponeLaDiferenciaYElProveedorSoloSiFalta) {
    TCompras& v = *m_ventana;
    const double neto = cabecera().value(u"NETO").toDouble();
    // The net must exceed the 400 already paid, or there would be no difference to propose.
    ASSERT_GT(neto, 400);
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, "
                                            "FORMAPAGOID, 400 FROM FORMAPAGO WHERE CODIGO = 'EF'"),
                             {m_id});
    // The payment was stored behind the dataset's back, so both the rows and the total of payments
    // are brought up to date before Insert works out what is missing.
    formas().refresh();
    v.MostrarTotalFP();
    v.Pagos->Navegador->btnClick(B::Insert);
    EXPECT_EQ(v.EdValor->text(), TLib::FormatoNumero(QStringLiteral("###,###,###,##0.00"), neto - 400));
    EXPECT_EQ(v.EdTerFP->text(), QStringLiteral("900"));
    v.Pagos->Navegador->btnClick(B::Cancel);
    // The one payment now covers the whole net. The difference is 0.00 and a new row must start
    // empty instead of proposing a zero.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEKARDEXFP SET VALOR = ?"), {neto});
    formas().refresh();
    v.MostrarTotalFP();
    EXPECT_EQ(v.lblDiferencia->text(), QStringLiteral("0.00"));
    v.Pagos->Navegador->btnClick(B::Insert);
    EXPECT_TRUE(v.EdValor->text().isEmpty()) << "covered: nothing proposed";
    v.Pagos->Navegador->btnClick(B::Cancel);
}

TEST_F(PagosCompras, ElAnticipoSeProponeEnSusDosModos) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT 'EA1', 'I', "
                             "'ANTICIPO', MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"));
    b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES ('BEA1', 'ANTICIPOS')"));
    // Of the three receipts only the first should count: it is posted and dated before the
    // invoice, and 500 received less 120 used leaves 380. The second is not posted, and the third
    // is dated 20 March, after the invoice of 5 March. Counting either would add 1000.
    const struct {
        const char* fecha;
        const char* asentado;
        double recibido, pagado;
    } recibos[] = {{"2024-03-01", "2024-03-01", 500, 120},
                   {"2024-03-02", nullptr, 1000, 0},
                   {"2024-03-20", "2024-03-20", 1000, 0}};
    for (const auto& r : recibos) {
        const QVariant id = b.scalar(
            QStringLiteral("INSERT INTO RECIBO (TERID, FECHA, FECASENT) SELECT TERID, ?, ? "
                           "FROM TERCEROS WHERE NIT = '900' RETURNING RECIBOID"),
            {QString::fromLatin1(r.fecha), r.asentado ? QVariant(QString::fromLatin1(r.asentado)) : QVariant()});
        b.execute(QStringLiteral("INSERT INTO DERECIBO (RECIBOID, CONCID, VALOR) SELECT ?, CONCID, ? FROM CONCEPTO "
                                 "WHERE CODIGO = 'EA1'"),
                  {id, r.recibido});
        b.execute(QStringLiteral("INSERT INTO DERECIFP (RECIBOID, BCOID, VALOR) SELECT ?, BCOID, ? FROM BANCO WHERE "
                                 "CODIGO = 'BEA1'"),
                  {id, r.pagado});
    }
    const QVariant pedido = factura("00", "00000009", QDate(2024, 3, 1), 1, "PC");
    b.execute(QStringLiteral("UPDATE KARDEX SET ANTICIPO = 700 WHERE KARDEXID = ?"), {pedido});
    const QVariant lineaPedido = b.scalar(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA) "
                                                         "SELECT ?, MIN(MATID), 'D', 1 FROM MATERIALCOM RETURNING "
                                                         "DEKARDEXID"),
                                          {pedido});
    // Two lines of the invoice point to the same line of the order. Its advance of 700 must count
    // once, so a sum over the linked lines, which would give 1400, fails.
    for (int i = 0; i < 2; ++i) {
        const QVariant linea = b.scalar(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA) "
                                                       "SELECT ?, MIN(MATID), 'D', 1 FROM MATERIALCOM RETURNING "
                                                       "DEKARDEXID"),
                                        {m_id});
        b.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID) VALUES (?, ?)"),
                  {linea, lineaPedido});
    }
    TCompras& v = *m_ventana;
    // With N the proposal comes from the third party's receipts, 380.00; with S it is the advance
    // written on the linked order, 700.00. The variable is changed with the window open, so it is
    // read when the form is chosen.
    for (const auto& [modo, esperado] : {std::pair{"N", "380.00"}, std::pair{"S", "700.00"}}) {
        SCOPED_TRACE(modo);
        m_global.GrabaVariable(QStringLiteral("GCHKCRUANTPED"), QString::fromLatin1(modo));
        v.Pagos->Navegador->btnClick(B::Insert);
        elegir("CIE1");
        EXPECT_EQ(v.EdValor->text(), QString::fromLatin1(esperado));
        v.Pagos->Navegador->btnClick(B::Cancel);
    }
}

// Two refusals in turn: without the right 343 a payment cannot be deleted, and with the header's
// number empty none of the three buttons works. The right is still missing in the second part, yet
// Delete gives the header's message, so that check runs first.
TEST_F(PagosCompras, SinNumeroDeCabeceraNadaSeHaceYBorrarPide343) {
    TCompras& v = *m_ventana;
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, "
                                            "FORMAPAGOID, 400 FROM FORMAPAGO WHERE CODIGO = 'EF'"),
                             {m_id});
    formas().refresh();
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '343'"));
    v.Pagos->Navegador->btnClick(B::Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Operación de PRUEBA No Válida para el Usuario"});
    EXPECT_EQ(filas("DEKARDEXFP"), 1);
    v.EdCampo1->setText(QString());
    for (B boton : {B::Insert, B::Edit, B::Delete}) {
        m_ui.clearCalls();
        v.Pagos->Navegador->btnClick(boton);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{"Debe Insertar primero el encabezado del documento"});
    }
}

// Return walks the header's and the line's boxes in their order, the shown panels only.
// Every code box takes at most the width its column has in the structure: a 16-digit supplier
// typed into a 13-character NIT is cut at 13, and leaving the box looks it up without failing.
TEST_F(VentanaCompras, CadaCajaDeCodigoTomaElAnchoDeSuColumna) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    v.DBNavigator->btnClick(B::Edit);
    ASSERT_EQ(cabecera().state(), data::State::Edit);
    // The widths follow the columns the codes are compared with or stored in. A box allowing more
    // would let a text through that the database rejects as too long.
    const struct {
        const char* caja;
        int ancho; // TERCEROS.NIT, BANCO.CODIGO, CONCEPTO.CODIGO, TIPOICA2.CODICA, ...
    } casos[] = {{"EdNitTer", 13}, {"EdNitTer2", 13}, {"EdBanco", 5},     {"EdConceptoc", 10}, {"DBCODICA", 6},
                 {"EdCentro", 2},  {"EdArea", 11},    {"EdFormaPago", 4}, {"EdTerFP", 13}};
    const QString largo = QStringLiteral("1234567890123456");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        auto* caja = hijo<QLineEdit>(c.caja);
        EXPECT_EQ(caja->maxLength(), c.ancho);
        // Qt applies maxLength to setText too, so this covers a code put in by the program, while
        // the typing further down covers the keyboard.
        caja->setText(largo);
        EXPECT_EQ(caja->text(), largo.left(c.ancho)) << "a code put or pasted into the box is cut too";
    }
    auto* proveedor = hijo<QLineEdit>("EdNitTer");
    proveedor->clear();
    proveedor->setFocus();
    QTest::keyClicks(proveedor, largo);
    EXPECT_EQ(proveedor->text(), largo.left(13));
    QTest::keyClick(proveedor, Qt::Key_Return);
    // The cut code need not belong to a supplier, so other messages are allowed here. Only one
    // about truncation, the database's complaint on a text too long, makes the test fail.
    for (const QString& mensaje : m_ui.messageTexts())
        EXPECT_FALSE(mensaje.contains(QStringLiteral("truncation"))) << mensaje.toStdString();
    EXPECT_EQ(cabecera().state(), data::State::Edit);
    v.DBNavigator->btnClick(B::Cancel);
}

TEST_F(VentanaCompras, ReturnRecorreCabeceraYLineaPorLosPanelesMostrados) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    v.DBNavigator->btnClick(B::Edit);
    ASSERT_EQ(cabecera().state(), data::State::Edit);
    // Presses Return on whichever widget has the focus, not on a fixed one, and notes where the
    // focus lands. The list therefore shows the real path, and a box that swallows the key appears
    // repeated.
    const auto recorrer = [](QWidget* desde, int pasos) {
        QStringList foco;
        desde->setFocus();
        for (int i = 0; i < pasos; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            foco << QApplication::focusWidget()->objectName();
        }
        return foco;
    };
    EXPECT_EQ(recorrer(v.EdCodPrefijo, 10),
              (QStringList{"EdCampo1", "EdFecha", "EdNroFacProv", "EdNitTer", "EdNitTer2", "cmbFormapago", "EdBanco",
                           "DBTipDocum", "DBDocumento", "DBObservaciones"}));
    // On credit the path goes through term, due date and concept instead of the bank and document
    // boxes of cash, then meets it again at the remarks.
    v.cmbFormapago->setCurrentIndex(1);
    Q_EMIT v.cmbFormapago->activated(1);
    EXPECT_EQ(recorrer(v.cmbFormapago, 4), (QStringList{"DBPlazo", "DBFecVen", "EdConceptoc", "DBObservaciones"}));
    v.DBNavigator->btnClick(B::Cancel);
    // The header edit is cancelled before the line is inserted. The walk along the line does not
    // stop at the base price, whose box is not offered here.
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(lineas().state(), data::State::Insert);
    EXPECT_EQ(recorrer(v.EdArticulo, 6),
              (QStringList{"cmbTipund", "DBCantidad", "DBDcto", "DBVrUnidad", "edPorcIva", "edPorcICO"}));
    v.DBNavigatorDe->btnClick(B::Cancel);
}

// A new invoice typed and saved with the navigator's buttons edits on the first Edit. Outside an
// edit no box changes: a code typed, the payment selector moved and the importation box clicked
// leave the boxes, the hidden payment tab and the record as they are.
TEST_F(VentanaCompras, LaPrimeraEdicionTrasGrabarUnaNuevaEditaYFueraDeEdicionNadaCambia) {
    TCompras& v = abrir();
    QTest::mouseClick(v.DBNavigator->button(B::Insert), Qt::LeftButton);
    ASSERT_EQ(cabecera().state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
    // Selects what the box already proposes, such as a number or a date, so the typing replaces
    // it.
    const auto escribir = [](QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    };
    escribir(v.EdCampo1, QStringLiteral("00000007"));
    escribir(v.EdFecha, QStringLiteral("05032024"));
    escribir(v.Proveedor.Caja, QStringLiteral("900"));
    escribir(v.Recibe.Caja, QStringLiteral("901"));
    escribir(v.Banco.Caja, QStringLiteral("B1"));
    QTest::mouseClick(v.DBNavigator->button(B::Post), Qt::LeftButton);
    // Both the stored row and the return to browse are required before Edit is tried; a failed
    // save would otherwise look like a failing Edit.
    ASSERT_EQ(filas("KARDEX"), 1) << m_ui.messageTexts().join(u'|').toStdString();
    ASSERT_EQ(cabecera().state(), data::State::Browse);
    QTest::mouseClick(v.DBNavigator->button(B::Edit), Qt::LeftButton);
    EXPECT_EQ(cabecera().state(), data::State::Edit) << "the first Edit after the save edits";
    QTest::mouseClick(v.DBNavigator->button(B::Cancel), Qt::LeftButton);
    ASSERT_EQ(cabecera().state(), data::State::Browse);
    m_ui.clearCalls();
    // These boxes are not bound to an edit any more, so a key typed into them must leave the text
    // exactly as it was.
    for (QLineEdit* caja : {v.Proveedor.Caja, v.Recibe.Caja, v.Banco.Caja}) {
        SCOPED_TRACE(caja->objectName().toStdString());
        const QString antes = caja->text();
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("5"));
        EXPECT_EQ(caja->text(), antes);
    }
    // The selector is moved with the keyboard and the importation box clicked with the mouse, as a
    // user would. The index stays at 0, the tab stays hidden and the database still holds CO, so
    // neither the screen nor the record has moved.
    v.cmbFormapago->setFocus();
    QTest::keyClick(v.cmbFormapago, Qt::Key_Down);
    QTest::mouseClick(v.ChkImportacion, Qt::LeftButton);
    EXPECT_EQ(v.cmbFormapago->currentIndex(), 0);
    EXPECT_FALSE(v.paginas->isTabVisible(v.paginas->indexOf(v.ScBoxDatosDe2)));
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    EXPECT_EQ(kardex(cabecera().value(u"KARDEXID"), "FORMAPAGO").toString().trimmed(), QStringLiteral("CO"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // Each detail's boxes likewise, until its own insert.
    EXPECT_TRUE(v.EdArticulo->isReadOnly());
    EXPECT_TRUE(v.EdFormaPago->isReadOnly());
    EXPECT_TRUE(v.EdCampo1De1->isReadOnly());
    // Inserting a line opens the boxes of the line, and cancelling closes them again. The boxes
    // follow the state of their own dataset, which the last check confirms.
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(lineas().state(), data::State::Insert) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(v.EdArticulo->isReadOnly());
    EXPECT_TRUE(v.cmbTipund->isEnabled());
    v.DBNavigatorDe->btnClick(B::Cancel);
    EXPECT_TRUE(v.EdArticulo->isReadOnly());
}

} // namespace
