// The asset coding of a purchase line and the components of a coded asset, through their windows on
// a real company database and the interaction double.
#include "tests/purchases/CodificacionPrueba.h"

#include "purchases/U_CopiarArtComo.h"

#include "platform/ui/DBControls.h"
#include "tests/support/RevisarVentana.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using interaction::Result;
using B = ui::NavigateButton;

namespace {

// The text is compared whole, so the space at its end is part of what must match.
const QString kAsignado = QString::fromUtf8("Este Código de Activo Ya Esta Asignado, Desea Que El Sistema Le Sugiera "
                                            "Código Consecutivo ");

class CodificacionTest : public CodificacionPrueba {};

// The article's bare code serves for the first unit. After that the next code is worked out from
// the last: PC has no digits at its end and gives PC001, which in turn gives PC002. Each row is
// posted before the next insert, so the series grows over saved rows.
TEST_F(CodificacionTest, TheFirstCodeIsTheArticlesOwnAndTheNextUnitsContinueIt) {
    TDekardexAct& d = ventana();
    for (const char* esperado : {"PC", "PC001", "PC002"}) {
        SCOPED_TRACE(esperado);
        d.DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(d.DBcodigoact->text(), QString::fromLatin1(esperado));
        EXPECT_EQ(d.edNombre->text(), QStringLiteral("COMPUTADOR"));
        d.Edcodres.Caja->setText(QStringLiteral("901"));
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    }
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("PC"), QStringLiteral("PC001"), QStringLiteral("PC002")}));
    // filter() keeps the audit rows that contain the text, so one row per inserted unit is
    // expected whatever code follows it.
    EXPECT_EQ(auditoria().filter(QString::fromUtf8("Inserta Código de Activo")).size(), 3);
}

// The condition list names each condition; the row stores its code and shows it again by name.
TEST_F(CodificacionTest, TheConditionIsChosenByItsNameAndStoredByItsCode) {
    TDekardexAct& d = ventana();
    const struct {
        const char* nombre;
        const char* codigo;
    } casos[] = {{"Regular", "R"}, {"Malo", "M"}, {"Bueno", "B"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        d.DBNavigator->btnClick(B::Insert);
        d.Edcodres.Caja->setText(QStringLiteral("901"));
        // findText gives -1 for a missing name. The assertion stops there, since setting index -1
        // would clear the choice and the row would be saved without the condition under test.
        const int i = d.ComboEstado->findText(QString::fromLatin1(c.nombre));
        ASSERT_GE(i, 0) << "the list offers the name";
        d.ComboEstado->setCurrentIndex(i);
        d.DBNavigator->btnClick(B::Post);
        ASSERT_EQ(d.DataSet()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    }
    EXPECT_EQ(codigos("SELECT ESTADO FROM DEKARDEXACT ORDER BY DEKARDEXACTID"),
              (QStringList{QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("B")}));
    // The rows were inserted in the order of the cases, so walking from the first row with Next
    // meets the same names in the same order.
    d.DBNavigator->btnClick(B::First);
    for (const auto& c : casos) {
        EXPECT_EQ(d.ComboEstado->currentText(), QString::fromLatin1(c.nombre));
        d.DBNavigator->btnClick(B::Next);
    }
}

TEST_F(CodificacionTest, AnotherPurchaseContinuesAfterTheHighestNumberPassingOverCodesInUse) {
    // otraLinea leaves the second purchase current, but ventana() opens on m_linea, the line of
    // the first one. The codes that push the numbering up therefore belong to a different purchase
    // than the one being coded.
    const QVariant otra = otraLinea("00000002");
    activo(otra, "PC999");
    activo(otra, "PC1000");
    // PC1000 is the highest coded number, so PC1001 would follow. It is already an article in
    // MATERIAL, which moves the proposal on to PC1002.
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('PC1001', 'OTRO')");
    TDekardexAct& d = ventana();
    d.DBNavigator->btnClick(B::Insert);
    EXPECT_EQ(d.DBcodigoact->text(), QStringLiteral("PC1002")) << "PC999 does not outrank PC1000";
}

// A code counts as in use whether it is in MATERIAL (PC007) or in a coded row of another purchase
// (PC008). Either one typed leads to PC009, the first free code after both.
TEST_F(CodificacionTest, ACodeInUseBringsTheQuestionYesPutsAFreeOneNoKeepsTheTypedOne) {
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('PC007', 'OTRO')");
    activo(otraLinea("00000002"), "PC008");
    const struct { const char* tecleado; } casos[] = {{"PC007"}, {"PC008"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        TDekardexAct& d = ventana();
        d.DBNavigator->btnClick(B::Insert);
        // The box and the dataset field both receive the code, so the save finds the typed one
        // whichever of the two it reads.
        d.DBcodigoact->setText(QString::fromLatin1(c.tecleado));
        d.DataSet()->setValue(u"CODIGOACTIV", QString::fromLatin1(c.tecleado));
        d.Edcodres.Caja->setText(QStringLiteral("901"));
        m_ui.clearCalls();
        // After a No the row stays in Insert with the typed code, and the focus goes to the code
        // box, so the user can correct it or save again.
        m_ui.answer(Result::No);
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kAsignado});
        EXPECT_EQ(d.DataSet()->state(), data::State::Insert);
        EXPECT_EQ(d.DBcodigoact->text(), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(QApplication::focusWidget(), d.DBcodigoact);
        // Yes only puts the free code in the row. The state is still Insert, and a further Post is
        // needed to store it.
        m_ui.answer(Result::Yes);
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(d.DBcodigoact->text(), QStringLiteral("PC009")) << "after PC007, PC008 held by a pending purchase";
        EXPECT_EQ(d.DataSet()->state(), data::State::Insert) << "saved by the next save";
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse);
        // The second case expects PC009 too, so the row just saved under that code is removed;
        // left there, the code would be in use.
        sql("DELETE FROM DEKARDEXACT WHERE CODIGOACTIV = 'PC009'");
    }
}

// A component's code is its principal's code followed by a four-digit number: P-10 gives P-100001.
// Once P-100003 is linked to it, the next is P-100004; the unused 0001 and 0002 are not filled in.
TEST_F(CodificacionTest, AComponentOfAPrincipalIsProposedAfterItsLastComponent) {
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT, PRINCIPAL) VALUES ('P-10', 'SERVIDOR', 'S')");
    TDekardexAct& d = ventana();
    // Proposes a code for a component of P-10 and returns it. The insert is cancelled at the end,
    // so the first call stores nothing that could raise the number seen by the second.
    const auto propuesto = [&] {
        d.DBNavigator->btnClick(B::Insert);
        d.DBChkComponente->click();
        EXPECT_TRUE(d.EdArticuloPrincipal->isEnabled());
        d.EdArticuloPrincipal->setFocus();
        d.EdArticuloPrincipal->setText(QStringLiteral("P-10"));
        // Moving the focus out of the principal's box is what ends the entry there; the code is
        // read only after that.
        d.edNombre->setFocus();
        const QString codigo = d.DBcodigoact->text();
        d.DBNavigator->btnClick(B::Cancel);
        return codigo;
    };
    EXPECT_EQ(propuesto(), QStringLiteral("P-100001"));
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('P-100003', 'DISCO')");
    // In this table MATID is the component and MATIDCOMP is the principal. Swapping the two would
    // make P-10 a component of P-100003 and the highest number would not be found.
    sql("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) SELECT c.MATID, p.MATID FROM MATERIAL c, MATERIAL p WHERE "
        "c.CODIGO = 'P-100003' AND p.CODIGO = 'P-10'");
    EXPECT_EQ(propuesto(), QStringLiteral("P-100004"));
}

// Each case takes a row that would be accepted and spoils one thing in it, so the single message
// expected can only come from that check. The focus must land on the box that has to be corrected.
TEST_F(CodificacionTest, EachRefusalOfTheSaveSaysItsMessageAndFocusesItsBox) {
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT, PRINCIPAL) VALUES ('P-10', 'SERVIDOR', 'S')");
    const struct {
        const char *mensaje, *caja;
        std::function<void(TDekardexAct&)> danar;
    } casos[] = {
        {"Debe asignar el Código del responsable", "Edcodres", [](TDekardexAct& d) { d.Edcodres.Caja->clear(); }},
        {"El Código del Tercero No Existe", "Edcodres",
         [](TDekardexAct& d) { d.Edcodres.Caja->setText(QStringLiteral("999")); }},
        {"Debe asignar el area administrativa", "edAreaAdm",
         [this](TDekardexAct& d) {
             // The area is checked only in multi-level mode. The mode is switched on here, after
             // the insert, and the loop switches it off again before the next case, so the area
             // checks do not get in the way of the others.
             m_global.AreasMultinivel = true;
             d.edAreaAdm.Caja->clear();
         }},
        {"Area administrativa no existe", "edAreaAdm",
         [this](TDekardexAct& d) {
             m_global.AreasMultinivel = true;
             d.edAreaAdm.Caja->setText(QStringLiteral("ZZ"));
         }},
        {"Debe asignar el Código del Activo", "DBcodigoact",
         [](TDekardexAct& d) { d.DataSet()->setValue(u"CODIGOACTIV", QString()); }},
        {"Debe asignar el Código del Activo principal", "EdArticuloPrincipal",
         [](TDekardexAct& d) { d.DBChkComponente->click(); }},
        {"Debe asignar un Código del Activo principal valido", "EdArticuloPrincipal",
         [](TDekardexAct& d) {
             // Marking the row as a component makes the principal compulsory. The case before this
             // one leaves it empty; here it holds a code that no article has, which gives a
             // different message.
             d.DBChkComponente->click();
             d.EdArticuloPrincipal->setText(QStringLiteral("NADA"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_global.AreasMultinivel = false;
        TDekardexAct& d = ventana();
        d.DBNavigator->btnClick(B::Insert);
        // 901 is an existing responsible, so the row passes that check unless the case itself
        // spoils it.
        d.Edcodres.Caja->setText(QStringLiteral("901"));
        c.danar(d);
        m_ui.clearCalls();
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.caja));
        EXPECT_EQ(d.DataSet()->state(), data::State::Insert);
        // A refused row is still in Insert. Cancelling it returns the shared window to browsing
        // before the next case opens the line again.
        d.DBNavigator->btnClick(B::Cancel);
    }
    m_global.AreasMultinivel = false;
    // None of the refused saves may have left a row behind.
    EXPECT_EQ(codigos(), QStringList());
}

TEST_F(CodificacionTest, TheAreaIsProposedAndRequiredInTheMultiLevelModeAndEmptyOutsideIt) {
    // The purchase keeps its area in both passes, so the empty area of the second row comes from
    // the mode and not from a lack of data.
    sql("UPDATE KARDEX SET AREADID = (SELECT AREADID FROM AREAD WHERE CODAREAD = 'A1') WHERE KARDEXID = ?", {m_compra});
    for (const bool multinivel : {true, false}) {
        SCOPED_TRACE(multinivel);
        m_global.AreasMultinivel = multinivel;
        // ventana() reuses an existing window. Dropping it makes the window be built again under
        // the new mode, on which the visibility of the area panel depends.
        m_act.reset();
        TDekardexAct& d = ventana();
        EXPECT_EQ(!d.pnlArea->isHidden(), multinivel);
        d.DBNavigator->btnClick(B::Insert);
        if (multinivel) {
            EXPECT_EQ(d.edAreaAdm.Caja->text(), QStringLiteral("A1"));
        }
        d.Edcodres.Caja->setText(QStringLiteral("901"));
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    }
    // The left join keeps the row that has no area and COALESCE shows it as '-'. The first row,
    // saved in multi-level mode, has A1; the second, saved outside it, has none.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT COALESCE(a.CODAREAD, '-') FROM DEKARDEXACT k "
                                                              "LEFT JOIN AREAD a ON a.AREADID = k.AREADID ORDER BY "
                                                              "k.DEKARDEXACTID")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("-")}));
}

// Unlike the responsible and the area, an unknown location or service does not stop the save: its
// id is simply stored as null.
TEST_F(CodificacionTest, UnknownLocationOrServiceSavesTheAssetWithoutThemAndAServiceGivesItsResponsible) {
    TDekardexAct& d = ventana();
    d.DBNavigator->btnClick(B::Insert);
    d.EdUbica.Caja->setText(QStringLiteral("ZZ"));
    // The service is looked up when the focus leaves its box, so the box is entered, filled and
    // left for the location box. That fills in the service's name and its responsible.
    d.Edservicio.Caja->setFocus();
    d.Edservicio.Caja->setText(QStringLiteral("S1"));
    d.EdUbica.Caja->setFocus();
    EXPECT_EQ(d.Edcodres.Caja->text(), QStringLiteral("901")) << "the service's responsible";
    EXPECT_EQ(d.Edservicio.Etiqueta->text(), QStringLiteral("SISTEMAS"));
    // The service is now replaced by an unknown code. The responsible 901 that S1 brought stays in
    // its box and is saved, although the service is not.
    d.Edservicio.Caja->setText(QStringLiteral("NADA"));
    d.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(d.DataSet()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(valor("SELECT UBICACIONID FROM DEKARDEXACT").isNull());
    EXPECT_TRUE(valor("SELECT SERVICIOID FROM DEKARDEXACT").isNull());
    EXPECT_EQ(valor("SELECT t.NIT FROM DEKARDEXACT a JOIN TERCEROS t ON t.TERID = a.TERID").toString(),
              QStringLiteral("901"));
}

// The service and location boxes entered by a click, by Return from the box before or by their
// picker have their code selected: typing the code again replaces it, never makes "U1U1".
TEST_F(CodificacionTest, TypingInAnEnteredServiceOrLocationBoxReplacesItsCode) {
    TDekardexAct& d = ventana();
    d.DBNavigator->btnClick(B::Insert);
    ASSERT_TRUE(d.Editando()) << m_ui.messageTexts().join(u'|').toStdString();
    // "antes" is the control from which Return moves on to the box: the warranty for the service,
    // the responsible for the location.
    const struct {
        TCajaCodigo& caja;
        QWidget* antes;
        const char *catalogo, *codigo;
    } cajas[] = {{d.Edservicio, d.DBGarantia, "TServicio", "S1"}, {d.EdUbica, d.Edcodres.Caja, "TUbicacion", "U1"}};
    for (const auto& c : cajas) {
        const QString codigo = QString::fromLatin1(c.codigo);
        // Three ways into the box: a mouse click, Return from the control before it, and the
        // picker, whose answer is prepared to return the same code that the box already holds.
        const std::function<void()> entradas[] = {
            [&] { QTest::mouseClick(c.caja.Caja, Qt::LeftButton); },
            [&] {
                c.antes->setFocus();
                QTest::keyClick(c.antes, Qt::Key_Return);
            },
            [&] {
                m_ui.answerModal(QString::fromLatin1(c.catalogo), {true, {{QStringLiteral("codigo"), codigo}}});
                c.caja.Boton->click();
            }};
        for (std::size_t i = 0; i < std::size(entradas); ++i) {
            SCOPED_TRACE(std::string(c.catalogo) + " entered by way " + std::to_string(i));
            // The focus starts elsewhere, so each way really enters the box. The box already holds
            // the code, because only then can typing show whether the text was selected.
            d.DBcodigoact->setFocus();
            c.caja.Caja->setText(codigo);
            entradas[i]();
            // Events still waiting after the entry are handled before the keys arrive, so the
            // typing meets the box in its settled state.
            QApplication::processEvents();
            ASSERT_TRUE(c.caja.Caja->hasFocus());
            // With the text selected, typing S1 over S1 leaves S1; with only the cursor placed in
            // it, the box would end up with both codes joined.
            QTest::keyClicks(c.caja.Caja, codigo);
            EXPECT_EQ(c.caja.Caja->text(), codigo);
        }
    }
    d.DBNavigator->btnClick(B::Cancel);
}

TEST_F(CodificacionTest, APostedPurchaseChangesNothingAndRefusesCopiesComponentsAndTheWindow) {
    const QVariant id = activo(m_linea, "PC");
    TDekardexAct& d = ventana();
    // The purchase is posted after the window is open, so the refusals must come from a check made
    // at each action and not only from the state seen on opening.
    asentar();
    m_ui.clearCalls();
    for (B boton : {B::Insert, B::Edit, B::Delete}) {
        d.DBNavigator->btnClick(boton);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse);
    }
    // The navigator's insert, edit and delete are refused silently, without a message or a window.
    // Only the menu actions and the opening from the invoice, which follow, explain themselves.
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'|').toStdString();
    d.CopiarComo1->trigger();
    d.DistribuirComponentes1->trigger();
    reglas().CodificarActivos();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("No se Puede Codificar Activos En Un Documento Asentado"),
                           QStringLiteral("Compra asentada no se puede modificar"),
                           QStringLiteral("Compra asentada no se puede modificar")}));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("PC")});
    EXPECT_FALSE(id.isNull());
}

TEST_F(CodificacionTest, TheInvoiceOpensTheWindowOnItsCurrentLineWithThePurchaseNumber) {
    m_ui.answerModal(QStringLiteral("TDekardexAct"), {});
    reglas().CodificarActivos();
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Compra:00000001"));
    // The line and the article remain set in the rules after the dialog closes, so they can be
    // read here although the prepared answer did nothing.
    EXPECT_EQ(reglas().Linea(), m_linea);
    EXPECT_EQ(reglas().Articulo(), QStringLiteral("PC"));
}

// Copies go on from the source's code: PC001 is free, PC002 is already an article in MATERIAL, so
// the other two become PC003 and PC004.
TEST_F(CodificacionTest, CopyingThreeTimesMakesFreeConsecutiveCodesEachWithTheComponents) {
    const QVariant id = activo(m_linea, "PC");
    componente(id, "0001");
    componente(id, "0002");
    sql("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES ('PC002', 'OTRO')");
    // Called for its effect: it opens the purchase line in the rules, which the copy dialog
    // shares. The window it returns is not used.
    ventana();
    TCopiarArtComo copia(reglas());
    // The dialog copies the coded row whose id is put here, so it must be set before accepting.
    copia.Activo = id;
    copia.show();
    copia.Edcantidad->setText(QStringLiteral("3"));
    copia.BtnAceptar->click();
    EXPECT_EQ(copia.result(), QDialog::Accepted) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("PC"), QStringLiteral("PC001"), QStringLiteral("PC003"),
                                      QStringLiteral("PC004")}));
    // Read in the order they were inserted, the components show that each copy gets both of them
    // before the next copy begins.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT a.CODIGOACTIV || ':' || c.CODIGOCOMP || ':' || c.SERIAL FROM "
                                            "DEKARDEXACTCOMP c JOIN DEKARDEXACT a ON a.DEKARDEXACTID = c.DEKARDEXACTID "
                                            "WHERE a.CODIGOACTIV <> 'PC' ORDER BY c.DEKARDEXACTCOMPID")),
              (QStringList{QStringLiteral("PC001:0001:SC"), QStringLiteral("PC001:0002:SC"),
                           QStringLiteral("PC003:0001:SC"), QStringLiteral("PC003:0002:SC"),
                           QStringLiteral("PC004:0001:SC"), QStringLiteral("PC004:0002:SC")}));
    // Four rows carry the brand and serial: the source and its three copies, so these fields are
    // copied along.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DEKARDEXACT WHERE MARCA = 'DELL' AND SERIAL = 'S-1'").toInt(), 4);
    EXPECT_EQ(auditoria().filter(QString::fromUtf8("Copia Código de Activo ")).size(), 3);
}

TEST_F(CodificacionTest, ACopyThatFailsMidwayLeavesNothingAndTheDialogOpen) {
    const QVariant id = activo(m_linea, "PC");
    componente(id, "0001");
    componente(id, "0002");
    sql("CREATE EXCEPTION E_PRUEBA 'fallo'");
    // The table starts with two components and the trigger fails an insert once it holds four. The
    // first copy brings the two to four, and the second copy fails on its first component, with
    // one complete copy already made.
    sql("CREATE TRIGGER T_PRUEBA FOR DEKARDEXACTCOMP ACTIVE BEFORE INSERT AS BEGIN IF ((SELECT COUNT(*) FROM "
        "DEKARDEXACTCOMP) >= 4) THEN EXCEPTION E_PRUEBA; END");
    ventana();
    TCopiarArtComo copia(reglas());
    copia.Activo = id;
    copia.show();
    // Both attempts use the same open dialog: a quantity that is not a number is refused with its
    // own message, and a valid one reaches the trigger.
    const struct {
        const char *cantidad, *mensaje;
    } casos[] = {{"tres", "Debe Digitar un numero"}, {"3", "Generó Advertencia al copiar componentes"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        m_ui.clearCalls();
        copia.Edcantidad->setText(QString::fromLatin1(c.cantidad));
        copia.BtnAceptar->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(copia.isVisible());
    }
    // The first copy, complete by the time of the failure, is undone with the rest: only the
    // source row and its two components remain.
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("PC")});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DEKARDEXACTCOMP").toInt(), 2);
}

TEST_F(CodificacionTest, ComponentsAreNumberedPerCodedAssetAndCopyTheirNeighbours) {
    const QVariant id = activo(m_linea, "PC");
    // These are the values that a new component must take over. The first has no component before
    // it, so they can only come from the coded asset itself.
    sql("UPDATE DEKARDEXACT SET DESMAT = 'PORTATIL', VUTIL = 60, VUTILNIIF = 48, TGARANTIA = 12 WHERE "
        "DEKARDEXACTID = ?",
        {id});
    TDekardexActComp& d = componentes(id);
    for (const char* esperado : {"0001", "0002", "0003"}) {
        SCOPED_TRACE(esperado);
        d.DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(d.DBcodigoact->text(), QString::fromLatin1(esperado));
        EXPECT_EQ(d.edNombre->text(), QStringLiteral("PORTATIL"));
        EXPECT_EQ(d.DataSet()->value(u"VUTIL").toDouble(), 60.0);
        EXPECT_EQ(d.DataSet()->value(u"VUTILNIIF").toDouble(), 48.0);
        EXPECT_EQ(d.DataSet()->value(u"TGARANTIA").toDouble(), 12.0);
        // These fields are not taken over. From the second pass on the check has force, because
        // the component saved before holds a serial and a share, and the new row must still have
        // neither.
        for (QStringView nunca : {u"SERIAL", u"CODBARRAS", u"SALVAMENTO", u"PORCENTAJEVALOR"})
            EXPECT_TRUE(d.DataSet()->value(nunca).isNull()) << nunca.toString().toStdString();
        QTest::keyClicks(d.DBserial, QStringLiteral("SERIE"));
        QTest::keyClicks(d.DBPorcentaje, QStringLiteral("30"));
        d.DBNavigator->btnClick(B::Post);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse) << m_ui.messageTexts().join(u'|').toStdString();
    }
    // The three shares make 90, not 100, and every row was saved: the total is not checked when a
    // component is posted.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CODIGOCOMP || ':' || PORCENTAJEVALOR FROM "
                                                              "DEKARDEXACTCOMP ORDER BY DEKARDEXACTCOMPID")),
              (QStringList{QStringLiteral("0001:30"), QStringLiteral("0002:30"), QStringLiteral("0003:30")}))
        << "shares that do not add up are saved";
}

TEST_F(CodificacionTest, ARowMarkedAsAComponentIsNotDistributed) {
    activo(m_linea, "PC");
    // The purchase line has a single coded row, so the update needs no condition. Distribution is
    // refused because of this stored mark.
    sql("UPDATE DEKARDEXACT SET COMPONENTE = 'S'");
    TDekardexAct& d = ventana();
    d.DistribuirComponentes1->trigger();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Articulo marcado como componente, no se puede distribuir")});
}

// Each change is tried twice, first without the right and then with it. The refused attempt must
// give one message and no audit row, and the allowed one exactly one audit row.
TEST_F(CodificacionTest, EveryChangeNeedsTheRightAndWritesItsAuditRow) {
    const QVariant id = activo(m_linea, "PC");
    componente(id, "0001");
    const QString negado = QString::fromUtf8("Operación de Modificar Compras No Válida para el Usuario");
    struct Caso {
        const char* auditoria;
        std::function<void()> cambiar;
        // True for the deletions, which ask for confirmation. The answer is prepared only for the
        // allowed attempt, because the right is checked before the question is asked.
        bool pregunta = false;
    };
    // The order matters: the first case creates PC001, the fifth deletes it, and the last can then
    // give the same code to its copy.
    const Caso casos[] = {
        {"Inserta Código de Activo PC001", [this] { insertar(ventana()); }},
        {"Edita Código de Activo PC",
         [this] {
             TDekardexAct& d = ventana();
             // The window may open on another row, so the one to change is looked up by its code
             // first.
             d.DataSet()->locate(QStringLiteral("CODIGOACTIV"), {QStringLiteral("PC")});
             d.DBNavigator->btnClick(B::Edit);
             d.Edcodres.Caja->setText(QStringLiteral("901"));
             d.DBNavigator->btnClick(B::Post);
         }},
        {"Edita Código de Activo 0001",
         [this, id] {
             TDekardexActComp& d = componentes(id);
             d.DBNavigator->btnClick(B::Edit);
             d.DBNavigator->btnClick(B::Post);
         }},
        {"Borra Código de Activo 0001", [this, id] { componentes(id).DBNavigator->btnClick(B::Delete); }, true},
        {"Borra Código de Activo PC001",
         [this] {
             TDekardexAct& d = ventana();
             d.DataSet()->locate(QStringLiteral("CODIGOACTIV"), {QStringLiteral("PC001")});
             d.DBNavigator->btnClick(B::Delete);
         },
         true},
        {"Copia Código de Activo PC001", [this, id] { reglas().CopiarActivo(id, QStringLiteral("1")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.auditoria);
        sql("DELETE FROM DEUSUARIOS");
        const QStringList antes = auditoria();
        m_ui.clearCalls();
        c.cambiar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{negado});
        EXPECT_EQ(auditoria(), antes);
        // A refused save can leave its window editing, which would spoil the second attempt, so
        // the edit is cancelled. Either pointer may still be null, since a window is created only
        // when a case first asks for it.
        for (auto* d : std::initializer_list<TfrmMaestra*>{m_act.get(), m_comp.get()})
            if (d && d->Editando())
                d->DBNavigator->btnClick(B::Cancel);
        sql("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '342')");
        m_ui.clearCalls();
        if (c.pregunta)
            m_ui.answer(Result::Yes);
        c.cambiar();
        // Only the audit rows added since the count was taken are compared, so those of the
        // earlier cases do not matter.
        EXPECT_EQ(auditoria().mid(antes.size()), QStringList{QString::fromUtf8(c.auditoria)})
            << m_ui.messageTexts().join(u'|').toStdString();
    }
}

TEST_F(CodificacionTest, TheSearchShowsTheRowsOfTheLineThatBeginWithTheText) {
    activo(m_linea, "PC");
    activo(m_linea, "QX");
    TDekardexAct& d = ventana();
    d.EdBuscar->setText(QStringLiteral("Q"));
    d.bbtnBuscar->click();
    EXPECT_EQ(Columna(*d.DataSet(), "CODIGOACTIV"), QStringList{QStringLiteral("QX")});
    // A search that finds nothing gives the message and leaves the previous result on view: QX
    // stays instead of an empty list.
    d.EdBuscar->setText(QStringLiteral("Z"));
    d.bbtnBuscar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Dato no Encontrado!!!")});
    EXPECT_EQ(Columna(*d.DataSet(), "CODIGOACTIV"), QStringList{QStringLiteral("QX")});
}

TEST_F(CodificacionTest, TheWindowsShowEveryControlWholeOnAnOpenLine) {
    const QVariant id = activo(m_linea, "PC");
    componente(id, "0001");
    // The faults of all the windows are gathered and compared once at the end, so one run reports
    // every control that is not shown whole.
    QStringList faltas;
    for (const char* tipo : {"Mueble", "Inmueble"}) {
        sql("UPDATE MATERIALCOM SET TIPOBIEN = ? WHERE CODIGO = 'PC'", {QString::fromLatin1(tipo)});
        // Both windows would otherwise be reused, so they are dropped to be built again for the
        // new kind of asset. The second page of characteristics is shown only for "Inmueble".
        m_act.reset();
        m_comp.reset();
        TDekardexAct& d = ventana();
        EXPECT_EQ(!d.pagcaract2->isHidden(), QByteArray(tipo) == "Inmueble");
        faltas << revision::Ventana(d, QStringLiteral("TDekardexAct ") + QString::fromLatin1(tipo));
        d.close();
        TDekardexActComp& c = componentes(id);
        faltas << revision::Ventana(c, QStringLiteral("TDekardexActComp ") + QString::fromLatin1(tipo));
        c.close();
    }
    TCopiarArtComo copia(reglas());
    faltas << revision::Ventana(copia, QStringLiteral("TCopiarArtComo"));
    EXPECT_EQ(faltas, QStringList());
}

// These functions work on text alone, so the test needs neither the fixture nor a database.
TEST(SiguienteCodigoActivo, TheHighestCodeIsTheHighestNumberAndTheNextCodeWidens) {
    // The codes are ranked by their number: as text PC999 would come after PC1000. PC, which has
    // no number, ranks below both.
    EXPECT_EQ(
        TCodificacionCompras::MayorCodigo({QStringLiteral("PC999"), QStringLiteral("PC1000"), QStringLiteral("PC")}),
        QStringLiteral("PC1000"));
    // The number keeps its width while it fits, so 0099 becomes 0100, and grows when it does not,
    // so 999 becomes 1000. A code without digits at its end gets 001, and so does an empty one.
    const struct {
        const char *codigo, *siguiente;
    } casos[] = {{"ACT999", "ACT1000"}, {"ACT0099", "ACT0100"}, {"EQUIPO", "EQUIPO001"}, {"", "001"}};
    for (const auto& c : casos)
        EXPECT_EQ(TCodificacionCompras::SiguienteCodigo(QString::fromLatin1(c.codigo)),
                  QString::fromLatin1(c.siguiente));
}

} // namespace
