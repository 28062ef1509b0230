/*
 * Exercises three windows over the accounting groups of assets: the group catalogue, the dialog
 * that copies a group and the accounts of a group by cost centre. The tests press keys in the real
 * widgets and then compare the dataset's state, the messages recorded by m_ui and the stored rows,
 * audit rows included. A common fixture seeds accounts, a concept and the group G1; derived ones
 * add what their window needs. The rules of a table are installed on the shared TDatosAc before
 * the window that uses them is built, and windows are destroyed before the base teardown.
 */
#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "catalogs/U_CopiarGrupoContable.h"
#include "catalogs/U_Gcmat.h"
#include "catalogs/U_ReglasCtaxcc.h"
#include "catalogs/U_ReglasGcmat.h"
#include "catalogs/U_deprexcc.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/catalogs/RegistroPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

namespace {

// A company with three accounts of the chart, a purchase concept and the group "G1" (MUEBLES)
// whose service inventory is 1635, whose untouched columns CTA_IVACOM, CTA_OTR_IN and
// CTA_INV_RECIBECOCR hold 2408; the user ANA holds the groups' rights unless a test takes them.
class GcmatTest : public RegistroPrueba {
protected:
    // Accounts and concept go in first because the row of G1 stores the ids of the accounts, which
    // cuenta() looks up by code.
    void SetUp() override {
        RegistroPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const char* c : {"1635", "8315", "8915", "2408"})
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, 'CUENTA')"),
                      {QString::fromLatin1(c)});
        b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('GC', 'GRUPO')"));
        // The INSERT from a SELECT yields one concept per row of GRUPOCONCEPTO, so it counts on GC
        // being the only one. CopiaGcmatTest in turn takes the concept with an unfiltered
        // subquery, which needs a single concept.
        b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) "
                                 "SELECT 'C1', 'E', 'COMPRAS', GRUPOCONCEPTOID FROM GRUPOCONCEPTO"));
        // The database already holds the system group 00, so the table starts with two groups;
        // that is the 2 which the tests expect after a refused action.
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, CLASIFIGCONT, CTA_INV, CTA_IVACOM, CTA_OTR_IN, "
                                 "CTA_INV_RECIBECOCR) VALUES ('G1', 'MUEBLES', '2', ?, ?, ?, ?)"),
                  {cuenta("1635"), cuenta("2408"), cuenta("2408"), cuenta("2408")});
        // The codes stand for inserting (031), editing (032) and deleting (034), as the test of
        // the rights pairs them with their keys.
        conceder({"031", "032", "034"});
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    }
    void TearDown() override {
        m_ventana.reset();
        RegistroPrueba::TearDown();
    }

    // GCMAT stores accounts by id while the boxes show codes, so a test expecting 8315 in a column
    // compares it with cuenta("8315").
    qint64 cuenta(const char* codigo) {
        return filas(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"), {QString::fromLatin1(codigo)});
    }
    // The column name is joined into the SQL because an identifier cannot be a bound parameter;
    // the code is bound. The raw QVariant is returned so that callers can tell a null from a zero.
    QVariant columna(const char* codigo, const char* col) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(col) +
                                           QStringLiteral(" FROM GCMAT WHERE CODIGO = ?"),
                                       {QString::fromLatin1(codigo)});
    }
    // The rules are installed and handed to the window in one step. On a second call the new
    // window is built before the assignment destroys the old one, so reset m_ventana first if two
    // must not coexist on the same dataset.
    void abrir() {
        m_ventana = std::make_unique<TGcmat>(m_global, InstalarReglasGcmat(m_datosAc, m_global), m_datosAc, m_motor);
        MostrarActiva(*m_ventana);
    }
    // The cast is valid only after abrir(). DeprexccTest keeps a window of another type in the
    // same pointer and must not call this.
    TGcmat& ventana() const { return static_cast<TGcmat&>(*m_ventana); }
    data::ClientDataSet& ds() { return m_datosAc.TGcmat; }
    // A new group "G2" (SILLAS) with its service inventory and both exclusion accounts.
    void nuevo() {
        // The boxes are filled one at a time, so a test can call poner() again afterwards to spoil
        // or empty a single value before grabar().
        QTest::keyClick(lista(), Qt::Key_Insert);
        ASSERT_EQ(ds().state(), data::State::Insert);
        poner("EdCampo1", QStringLiteral("G2"));
        poner("Dbnombre", QStringLiteral("SILLAS"));
        poner("Edinv", QStringLiteral("1635"));
        poner("EdExOrdDB", QStringLiteral("8315"));
        poner("EdExOrdCR", QStringLiteral("8915"));
    }
    // The key is delivered to EdCampo1 whatever box has the focus, and delivering it does not move
    // the focus. Where the focus ends up after a refused save is therefore the window's doing.
    void grabar() { QTest::keyClick(caja("EdCampo1"), Qt::Key_F11); }
    // A posted entry in the working month of an asset whose balance row of March 2024 names G1.
    void entradaAsentada() {
        // The group is tied to the asset by the SALAJUSTES row of 2024 and month 03, and the asset
        // to the entry by DETRANSA; the entry itself, dated January 2023, does not name the group.
        // The joins without a condition rely on there being one asset and one entry.
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('A1')"));
        b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID) SELECT M.MATID, 2024, '03', "
                                 "G.GCMATID FROM MATERIAL M, GCMAT G WHERE G.CODIGO = 'G1'"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, FECHASENTAD) "
                                 "VALUES ('01/15/2023', 'EN', '1', '01/15/2023')"));
        b.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT T.TRANSAID, M.MATID FROM TRANSA T, "
                                 "MATERIAL M"));
    }

    TDatosAc m_datosAc{m_datos};
    TGLobalAC m_motor{m_global};
};

TEST_F(GcmatTest, TheSaveRefusesEachMissingPieceKeepingTheRecordAsTyped) {
    // The field foco is where the refused save must leave the cursor, which is not always the box
    // at fault: an empty exclusion account sends it to Dbnombre.
    const struct {
        const char* caja;
        const char* valor;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"EdCampo1", "", "Debe asignar un código al Grupo  ", "EdCampo1"},
        {"Dbnombre", "", "Debe asignar un nombre al Grupo  ", "Dbnombre"},
        {"EdExOrdCR", "", "Debe asignar la cuenta de Exclusión CR-Cta Orden al Grupo ", "Dbnombre"},
        {"EdExOrdDB", "", "Debe asignar la cuenta de Exclusión DB-Cta Orden al Grupo ", "Dbnombre"},
        {"Edinv", "9999", "Cuenta No existe.", "Edinv"},
        {"EdDeplDB", "9999", "Cuenta No existe.", "EdDeplDB"},
        {"edConcompras", "C9", "Concepto No existe.", "edConcompras"},
    };
    abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        nuevo();
        // The save starts with the third tab in front, so a box on another tab can receive the
        // focus only if its page is brought forward.
        caja<QTabWidget>("pcCuentas")->setCurrentIndex(2);
        poner(c.caja, QString::fromLatin1(c.valor));
        // Clears what typing may have produced, so the list below holds the messages of the save
        // alone.
        m_ui.clearCalls();
        grabar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(foco(), caja(c.foco));
        EXPECT_EQ(ds().state(), data::State::Insert);
        EXPECT_EQ(texto(c.caja), QString::fromLatin1(c.valor)) << "as typed";
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT")), 2);
        // Cancels the refused record; the next round's Insert has to start from a dataset that is
        // no longer inserting.
        QTest::keyClick(foco(), Qt::Key_Escape);
    }
    // The account refused on the second tab brought that tab to the front.
    nuevo();
    poner("EdDeplDB", QStringLiteral("9999"));
    grabar();
    EXPECT_EQ(caja<QTabWidget>("pcCuentas")->currentIndex(), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(GcmatTest, ANewGroupStoresTheIdsOfItsCodesAndItsClassification) {
    abrir();
    // In entrada, -1 leaves the classification box alone and any other value is the index chosen.
    // The stored text is the index plus one: 7 is saved as "8", and the untouched box gives "1".
    // With exclusion false both exclusion accounts are emptied together, which is accepted,
    // whereas the previous test shows that lacking just one is refused.
    const struct {
        const char* codigo;
        int entrada;
        const char* guardada;
        bool exclusion;
    } casos[] = {{"G2", -1, "1", true}, {"G3", 7, "8", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        nuevo();
        poner("EdCampo1", QString::fromLatin1(c.codigo));
        if (!c.exclusion) {
            poner("EdExOrdDB", QString());
            poner("EdExOrdCR", QString());
        }
        poner("edConcompras", QStringLiteral("C1"));
        if (c.entrada >= 0)
            caja<QComboBox>("cmbclasifigcont")->setCurrentIndex(c.entrada);
        m_ui.clearCalls();
        grabar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(ds().state(), data::State::Browse);
        EXPECT_EQ(columna(c.codigo, "CLASIFIGCONT").toString(), QString::fromLatin1(c.guardada));
        // The box was given the code 1635, but the column must hold that account's id; the concept
        // below follows the same rule.
        EXPECT_EQ(columna(c.codigo, "CTA_INV").toLongLong(), cuenta("1635"));
        EXPECT_EQ(columna(c.codigo, "CONCOMPRAS").toLongLong(),
                  filas(QStringLiteral("SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'C1'")));
        EXPECT_EQ(columna(c.codigo, "CTA_EXORDDB").isNull(), !c.exclusion);
        EXPECT_EQ(columna(c.codigo, "CTA_EXORDCR").isNull(), !c.exclusion);
        if (c.exclusion) {
            EXPECT_EQ(columna(c.codigo, "CTA_EXORDCR").toLongLong(), cuenta("8915"));
        }
        // After the save the dataset is narrowed to the group just stored, so its current row can
        // be checked without locating it.
        ASSERT_EQ(ds().recordCount(), 1) << "the dataset holds the new group";
        EXPECT_EQ(ds().value(u"CODIGO").toString(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(texto("Edinv"), QStringLiteral("1635"));
        QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
    }
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Grupo Contable G2"),
                                        QStringLiteral("Insertar Grupo Contable G3")}));
}

TEST_F(GcmatTest, AnEditEmptiesAClearedBoxKeepsTheUntouchedColumnsAndIsAuditedOnceStored) {
    abrir();
    editar(QStringLiteral("G1"));
    // The stored "2" appears as index 1, the inverse of the rule that saves the index plus one.
    EXPECT_EQ(caja<QComboBox>("cmbclasifigcont")->currentIndex(), 1);
    poner("Dbnombre", QStringLiteral("OTRO"));
    // Escape abandons the edit. The audit must stay empty, so its row cannot be written when the
    // edit begins.
    QTest::keyClick(caja("Dbnombre"), Qt::Key_Escape);
    EXPECT_EQ(auditoria(), QStringList()) << "a cancelled edit";

    editar(QStringLiteral("G1"));
    ASSERT_EQ(texto("Edinv"), QStringLiteral("1635"));
    // Clearing the box must store a null, not the former account and not a zero.
    poner("Edinv", QString());
    poner("Edinv_bone", QStringLiteral("8315"));
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_TRUE(columna("G1", "CTA_INV").isNull());
    EXPECT_EQ(columna("G1", "CTA_INV_BONE").toLongLong(), cuenta("8315"));
    EXPECT_EQ(columna("G1", "CLASIFIGCONT").toString(), QStringLiteral("2"));
    // Of the accounts of G1 only these three hold 2408, so a save that rewrote them with an empty
    // or another box's value would show here.
    for (const char* c : {"CTA_IVACOM", "CTA_OTR_IN", "CTA_INV_RECIBECOCR"})
        EXPECT_EQ(columna("G1", c).toLongLong(), cuenta("2408")) << c;
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Grupo Contable No. G1")});
}

TEST_F(GcmatTest, DeletesAskAndAGroupInUseIsKeptWithoutAuditRow) {
    entradaAsentada();
    abrir();
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
    // The reply is queued before the key because the question is answered from the script as soon
    // as it is asked.
    m_ui.answer(interaction::Result::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1U);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Eliminar el Grupo "));
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);

    m_ui.clearCalls();
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // The question comes first and the check for movement after it: even a Yes ends in the
    // refusal, with the row kept and no audit entry.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar el Grupo "),
                                                QStringLiteral("El Grupo tiene movimiento. No se puede Eliminar!!!")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT WHERE CODIGO = 'G1'")), 1);
    EXPECT_EQ(auditoria(), QStringList());

    // Removing the balance rows alone frees the group, although the entry and its detail remain.
    // Use is thus judged through SALAJUSTES.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES"));
    // The Delete key acts on the current row, so G1 is selected again before the last attempt.
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT WHERE CODIGO = 'G1'")), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Grupo Contable No. G1")});
}

TEST_F(GcmatTest, TheSystemGroupIsNeverDeletedAndKeepsItsCode) {
    // With no rights left, the message about the system record proves that this check comes before
    // the one for the right.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    abrir();
    ds().first();
    ASSERT_EQ(ds().value(u"CODIGO").toString(), QStringLiteral("00"));
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Registro de Sistema. No se puede Borrar")})
        << "before the right is asked";
    // Only the edit right is given back: the system group can be edited, but its code box is
    // read-only and the cursor starts in the name.
    conceder({"032"});
    QTest::keyClick(grid(), Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    EXPECT_EQ(foco(), caja("Dbnombre"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT WHERE CODIGO = '00'")), 1);
}

TEST_F(GcmatTest, EachActionNeedsItsRightAndNoneGoesOnInALockedPeriod) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    abrir();
    // Here mensaje holds the code of the right that belongs to the key and serves just as the
    // trace label; no message is compared with it.
    const struct {
        Qt::Key tecla;
        const char* mensaje;
    } casos[] = {
        {Qt::Key_Insert, "031"},
        {Qt::Key_F9, "032"},
        {Qt::Key_Delete, "034"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        // Edit and delete act on the current row, so the cursor is put on G1 in each round, away
        // from the system group, which would answer with a message of its own.
        ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
        QTest::keyClick(grid(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    conceder({"031", "032", "034"});
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    // PeriodoCerrado() shows its message when asked. The text is taken from there instead of being
    // written out, and last() is needed because the list still starts with the message of the
    // preceding loop's final round.
    ASSERT_TRUE(m_global.PeriodoCerrado());
    const QStringList cerrado = m_ui.messageTexts();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        // With a Yes waiting, a delete that got past the lock would go through and show up in the
        // row count below.
        m_ui.answer(interaction::Result::Yes);
        ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
        QTest::keyClick(grid(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{cerrado.last()}) << "only the locked period's message";
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT")), 2);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(GcmatTest, TheInventoryAccountsOfAGroupWithPostedEntriesStayAsTheyAre) {
    entradaAsentada();
    abrir();
    editar(QStringLiteral("G1"));
    auto* inv = caja<QLineEdit>("Edinv");
    EXPECT_TRUE(inv->isReadOnly());
    EXPECT_FALSE(caja("Btninv")->isEnabled());
    // This one answer serves the whole test: the locked box must not use it up, and Space in
    // Edinv_bo takes it further down. If the locked box did open the picker, the later check of
    // 8315 would fail too.
    m_ui.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("8315")}}});
    m_ui.clearCalls();
    QTest::keyClick(inv, Qt::Key_Space);
    // A disabled button ignores click() in Qt, so this checks the second way to the picker besides
    // the Space key.
    caja<QToolButton>("Btninv")->click();
    EXPECT_TRUE(m_ui.calls().empty()) << "no picker";
    EXPECT_EQ(inv->text(), QStringLiteral("1635"));

    // The empty warehouse inventory of the same group stays free.
    auto* bodega = caja<QLineEdit>("Edinv_bo");
    // The lock is decided account by account: CTA_INV holds a value and is closed, CTA_INV_BO is
    // null and can still be filled, even with posted entries.
    EXPECT_FALSE(bodega->isReadOnly());
    QTest::keyClick(bodega, Qt::Key_Space);
    EXPECT_EQ(bodega->text(), QStringLiteral("8315"));
    grabar();
    EXPECT_EQ(columna("G1", "CTA_INV_BO").toLongLong(), cuenta("8315"));
    EXPECT_EQ(columna("G1", "CTA_INV").toLongLong(), cuenta("1635"));

    // In another month of work the group has no posted entry there.
    m_global.MesTrabajo = QStringLiteral("04");
    mostrar(QStringLiteral("G1"));
    EXPECT_FALSE(inv->isReadOnly());
}

// The settings that decide what the record shows, and where Return goes.
struct Vista {
    // Becomes the suffix of the test's name, so it must be unique among the sets and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char* nombre;
    const char* tipo;
    const char* circular;
    bool ajuste;
    // Return in the first box goes to the second.
    std::vector<std::pair<const char*, const char*>> retornos;
    // Boxes and panels checked once G1 is open for editing. The lists are a selection, so a widget
    // in neither of them is simply not checked.
    std::vector<const char*> visibles, ocultas;
    const char* paginaNiif;
    const char* ladoNiif;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Vista. Without it a failure would print the bytes of the structure.
void PrintTo(const Vista& v, std::ostream* os) {
    *os << v.nombre;
}

// WithParamInterface is added beside GcmatTest because that fixture already derives from the
// GoogleTest base class, which TestWithParam would bring in a second time.
class GcmatVistaTest : public GcmatTest, public ::testing::WithParamInterface<Vista> {
protected:
    // Shown on its tab, whichever tab is in front.
    bool visible(const char* nombre) const {
        // Climbs from the widget to its tab page, the ancestor whose parent is the QStackedWidget
        // inside the QTabWidget. isVisibleTo() then tells whether the widget would be seen if that
        // page were shown, so a page in the background does not count as hidden. A widget outside
        // any such page gives false.
        QWidget* w = caja(nombre);
        QWidget* pagina = w;
        while (pagina && !qobject_cast<QStackedWidget*>(pagina->parentWidget()))
            pagina = pagina->parentWidget();
        return pagina && w->isVisibleTo(pagina);
    }
};

TEST_P(GcmatVistaTest, TheRecordShowsWhatTheSettingsAskAndReturnSkipsTheRest) {
    const Vista& v = GetParam();
    // The settings are in place before abrir(), since they have to be known when the window lays
    // out its record.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(v.tipo));
    m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QString::fromLatin1(v.circular));
    m_motor.AjustexInflacion = v.ajuste;
    abrir();
    auto* tabs = caja<QTabWidget>("pcCuentas");
    // The third tab is the same page in both sets; its caption changes with the company type, NIIF
    // for "P" and NICSP for "O".
    EXPECT_EQ(tabs->tabText(2), QString::fromLatin1(v.paginaNiif));
    EXPECT_EQ(caja<QLabel>("LbEdDeplNIIFCR")->text(), QString::fromLatin1(v.ladoNiif));
    editar(QStringLiteral("G1"));
    for (const char* nombre : v.visibles)
        EXPECT_TRUE(visible(nombre)) << nombre;
    for (const char* nombre : v.ocultas)
        EXPECT_FALSE(visible(nombre)) << nombre;
    for (const auto& [desde, hasta] : v.retornos) {
        SCOPED_TRACE(desde);
        // A box on a page in the background cannot take the focus, so tsCuentas1 is brought
        // forward and, if the box is not there, the tab at index 1. A starting box on any other
        // tab would fail the assertion on the focus.
        caja<QTabWidget>("pcCuentas")->setCurrentWidget(caja("tsCuentas1"));
        if (!caja(desde)->isVisible())
            tabs->setCurrentIndex(1);
        caja(desde)->setFocus();
        ASSERT_EQ(foco(), caja(desde));
        tecla(Qt::Key_Return);
        // An empty second name marks the end of the chain, where Return saves the record instead
        // of moving on.
        if (*hasta) {
            EXPECT_EQ(foco(), caja(hasta));
        } else {
            EXPECT_EQ(ds().state(), data::State::Browse) << "saved";
            // Starts editing again after the save, so that a further pair in the list would find
            // the record open.
            QTest::keyClick(caja("EdBuscar"), Qt::Key_F9);
        }
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The two sets show how Return skips what is hidden. From EdCtasOrdenDonaCR it goes to EdActivoVta
// when that box is shown, and straight to EdBnInservDB when it is not. Likewise EDInv_CoCR leads
// on to EdIngresoCoCR in the first set but is the last box, and so saves, in the second. A box
// added to the form can change the pairs of either set.
INSTANTIATE_TEST_SUITE_P(Ajustes, GcmatVistaTest,
                         ::testing::Values(Vista{"private_sale_inflation",
                                                 "P",
                                                 "S",
                                                 true,
                                                 {{"EdCtasOrdenDonaCR", "EdActivoVta"},
                                                  {"EdActivoVta", "EdAjusteDB"},
                                                  {"EdEntradaIndemCR", "edConcompras"},
                                                  {"EdDeplCR", "EdDeplNIIFCR"},
                                                  {"EDInv_CoCR", "EdIngresoCoCR"},
                                                  {"EdIngresoCoCR", "EdAjulDB"},
                                                  {"EdAjdcCR", ""}},
                                                 {"edConcompras", "EdActivoVta", "pninflacion", "pninflacion1"},
                                                 {},
                                                 "Cuentas NIIF",
                                                 "CR NIIF"},
                                           Vista{"public_plain",
                                                 "O",
                                                 "N",
                                                 false,
                                                 {{"EdCtasOrdenDonaCR", "EdBnInservDB"},
                                                  {"EdEntradaIndemCR", "EdTitularizacion"},
                                                  {"EdSalSubven", "EdInv_le"},
                                                  {"EdDeplCR", "EdDeplNIIFCR"},
                                                  {"EDInv_CoCR", ""}},
                                                 {"EdDeplNIIFCR", "EdDepeNIIFCR"},
                                                 {"edConcompras", "EdActivoVta", "pninflacion", "pninflacion1"},
                                                 "Cuentas NICSP",
                                                 "CR NICSP"}),
                         [](const ::testing::TestParamInfo<Vista>& i) { return std::string(i.param.nombre); });

TEST_F(GcmatTest, TheCostCentreItemFollowsItsSettingAndTheMenuEnablesTheGroups) {
    // The window is opened anew for each value and released before the next round. The copy item
    // must stay visible under both, so hiding the cost centre item must not take its neighbour
    // along.
    for (const char* manejo : {"S", "N"}) {
        SCOPED_TRACE(manejo);
        m_global.GrabaVariable(QStringLiteral("GMANCEN"), QString::fromLatin1(manejo));
        abrir();
        EXPECT_EQ(ventana().CuentasporCentrosdeCostos1->isVisible(), *manejo == 'S');
        EXPECT_TRUE(ventana().Copiargrupocontablecomo1->isVisible());
        m_ventana.reset();
    }

    interaction::ModalWindows ventanas;
    RegistrarGcmat(ventanas, m_global, m_datosAc, m_motor);
    EXPECT_EQ(elegir(ventanas, QStringLiteral("TGcmat"), QStringLiteral("G1")).values.value(QStringLiteral("codigo")),
              QStringLiteral("G1"));
    // Answers that a modal window exists exactly when it is registered in ventanas, in place of
    // the scripted service's own reply. It keeps a reference, so the registry has to outlive it.
    class Registradas : public interaction::ScriptedService {
    public:
        explicit Registradas(const interaction::ModalWindows& v) : m_v(v) {}
        bool hasModal(const QString& name) const override { return m_v.contains(name); }

    private:
        const interaction::ModalWindows& m_v;
    } registradas(ventanas);
    // Put in force before the main window is built, so the window finds this service when it asks
    // which modals exist. Locals are destroyed in reverse order: the window goes first, then the
    // scope, then the service.
    interaction::ScopedService alcance(registradas);
    TGlobalI compras;
    TPrincipalAc principal(m_global, m_motor, compras);
    principal.show();
    EXPECT_TRUE(principal.Accion(QStringLiteral("TGcmat"))->isEnabled());
}

// ---- copy of a group ----

// The dialog shown over G1, the current row of the groups' dataset, whose every column holds a value.
class CopiaGcmatTest : public GcmatTest {
protected:
    // The row of G1 is filled completely before the dataset is opened, so the dialog works from
    // the filled values. Preparar() comes before the showing because it supplies the code and
    // description proposed in the boxes.
    void SetUp() override {
        GcmatTest::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE GCMAT SET CONCOMPRAS = (SELECT CONCID FROM CONCEPTO), CLASIFIGCONT = '5' "
                                 "WHERE CODIGO = 'G1'"));
        // The column names come from Firebird's system tables, so the list follows the schema
        // instead of a copy kept here. TRIM is needed because those names are padded with blanks.
        db::Statement q(b, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                          "RDB$RELATION_NAME = 'GCMAT' AND RDB$FIELD_NAME STARTING WITH 'CTA_' "
                                          "OR RDB$FIELD_NAME = 'ENTRADADONACR'"));
        q.execute();
        while (q.next())
            m_cuentas << q.asString(0);
        q.close();
        // One account in every listed column makes the outcome plain: in a copy, a column either
        // holds 8315 or was left null.
        for (const QString& c : m_cuentas)
            b.execute(QStringLiteral("UPDATE GCMAT SET ") + c + QStringLiteral(" = ? WHERE CODIGO = 'G1'"),
                      {cuenta("8315")});
        // No catalogue window is open in this fixture, so the rules are installed and the groups
        // opened here; the dialog receives nothing but TDatosAc.
        InstalarReglasGcmat(m_datosAc, m_global).Abrir();
        ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
        m_dialogo = std::make_unique<TCopiarGrupoContable>(m_datosAc);
        m_dialogo->Preparar(QStringLiteral("G1"));
        m_dialogo->show();
        m_dialogo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialogo.get()));
    }
    void TearDown() override {
        m_dialogo.reset();
        GcmatTest::TearDown();
    }
    // Types both boxes over and accepts with Return from the description.
    void copiar(const QString& codigo, const QString& descripcion) {
        // The boxes open with proposed values, so each is emptied before typing. An empty text
        // then leaves the box truly empty, which the refusals rely on.
        for (auto [c, t] : {std::pair{m_dialogo->EdCodigo, codigo}, std::pair{m_dialogo->Eddescrip, descripcion}}) {
            c->selectAll();
            QTest::keyClick(c, Qt::Key_Delete);
            QTest::keyClicks(c, t);
        }
        m_dialogo->EdCodigo->setFocus();
        QTest::keyClick(m_dialogo->EdCodigo, Qt::Key_Return);
        QTest::keyClick(m_dialogo->Eddescrip, Qt::Key_Return);
        // Return in the description just moves the focus to the accept button; the copy itself is
        // started by the click that follows.
        ASSERT_EQ(QApplication::focusWidget(), m_dialogo->Btnaceptar);
        m_dialogo->Btnaceptar->click();
    }

    // Names of the account columns of GCMAT, read in SetUp and walked again to compare the copy
    // column by column.
    QStringList m_cuentas;
    std::unique_ptr<TCopiarGrupoContable> m_dialogo;
};

TEST_F(CopiaGcmatTest, ACopyTakesTheGroupsOwnAccountsAndLeavesTheLaterOnesEmpty) {
    EXPECT_EQ(m_dialogo->EdCodigo->text(), QStringLiteral("G1"));
    EXPECT_EQ(m_dialogo->Eddescrip->text(), QStringLiteral("MUEBLES")) << "both proposed";
    // Neither a right nor the working period stops a copy.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    // Sixteen characters, the longest code accepted, since the next test has one of seventeen
    // refused. The lower-case letters also show that the code is stored as typed, because the row
    // is looked up by this same text.
    const QString codigo = QStringLiteral("abcdefghijklmno6");
    copiar(codigo, QStringLiteral("  COPIA "));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_FALSE(m_dialogo->isVisible()) << "closed";
    // These columns must stay null in the copy although G1 has 8315 in them; any other column in
    // m_cuentas must be copied.
    const QSet<QString> vacias{"CTA_DEPENIIFCR",   "CTA_DEPLNIIFCR",    "CTA_DEPCNIIFCR",    "CTA_VALNIIFDB",
                               "CTA_DISNIIFCR",    "CTA_MEJORANIIFDB",  "CTA_DISMINIIFCR",   "CTA_DETEDB",
                               "CTA_DETECR",       "CTA_ORDENDONADB",   "CTA_ORDENDONACR",   "CTA_INGRESOVTA",
                               "CTA_INGRESOCOCR",  "CTA_ENTRADATITUCR", "CTA_TRANSFERENCIA", "CTA_SUBVENCION",
                               "CTA_COSTOSADMINCR"};
    // An account column added to the table changes this count and stops the test here, until it is
    // decided whether a copy takes the column or leaves it empty.
    ASSERT_EQ(m_cuentas.size(), 74);
    // Kept in a named variable because the pointers from constData() are used throughout the loop
    // and would dangle with a temporary.
    const QByteArray nuevo = codigo.toLatin1();
    for (const QString& c : m_cuentas) {
        SCOPED_TRACE(c.toStdString());
        const QVariant v = columna(nuevo.constData(), c.toLatin1().constData());
        if (vacias.contains(c))
            EXPECT_TRUE(v.isNull());
        else
            EXPECT_EQ(v.toLongLong(), cuenta("8315"));
    }
    EXPECT_EQ(columna(nuevo.constData(), "CONCOMPRAS"), columna("G1", "CONCOMPRAS"));
    EXPECT_EQ(columna(nuevo.constData(), "CLASIFIGCONT").toString(), QStringLiteral("5"));
    EXPECT_EQ(columna(nuevo.constData(), "DESCRIP").toString(), QStringLiteral("COPIA")) << "trimmed";
    // The test does not reopen the dataset, so finding the new code shows that the dialog
    // refreshed it.
    EXPECT_TRUE(ds().locate(QStringLiteral("CODIGO"), {codigo})) << "the groups read again";
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(CopiaGcmatTest, ARefusedOrFailedCopyKeepsTheDialogOpen) {
    // Both long codes have seventeen characters. "G9" with fifteen blanks is refused too, so the
    // length is measured before any trimming. The last case gets past the checks on the boxes and
    // is refused because G1 already exists.
    const struct {
        QString codigo, descripcion;
        const char* mensaje;
    } casos[] = {
        {QString(), QStringLiteral("X"), "Debe asignar el código..."},
        {QStringLiteral("ABCDEFGHIJKLMNOPQ"), QStringLiteral("X"), "El código excede la longitud maxima..."},
        {QStringLiteral("G9") + QString(15, u' '), QStringLiteral("X"), "El código excede la longitud maxima..."},
        {QStringLiteral("G9"), QString(), "Debe asignar la descripcion..."},
        {QStringLiteral("G1"), QStringLiteral("OTRA"), "advertencia al Insertar.  Registro ya Existente."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        copiar(c.codigo, c.descripcion);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(m_dialogo->isVisible());
        // The focus returns to the code box in every case, even when it is the description that is
        // empty.
        EXPECT_EQ(QApplication::focusWidget(), m_dialogo->EdCodigo);
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GCMAT")), 2);
    }
}

TEST_F(CopiaGcmatTest, ThePopUpHandsTheCurrentGroupToTheCopyAndToItsAccountsByCostCentre) {
    // The fixture's own dialog is not wanted here: the catalogue's menu asks for the copy as a
    // modal by name, and the script answers in its place.
    m_dialogo.reset();
    abrir();
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
    m_ui.answerModal(QStringLiteral("TCopiarGrupoContable"), {true, {}});
    ventana().Copiargrupocontablecomo1->trigger();
    ASSERT_EQ(m_ui.calls().size(), 1U);
    EXPECT_EQ(m_ui.calls()[0].name, QStringLiteral("TCopiarGrupoContable"));
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("codigo")), QStringLiteral("G1"));

    m_ui.answerModal(QStringLiteral("Tdeprexcc"), {true, {}});
    ventana().CuentasporCentrosdeCostos1->trigger();
    ASSERT_EQ(m_ui.calls().size(), 2U);
    EXPECT_EQ(m_ui.calls()[1].name, QStringLiteral("Tdeprexcc"));
    // Compared as text, so it does not matter whether the argument and the column carry the id in
    // the same type.
    EXPECT_EQ(m_ui.calls()[1].arguments.value(QStringLiteral("gcmatid")).toString(),
              columna("G1", "GCMATID").toString());
    EXPECT_EQ(m_ui.calls()[1].arguments.value(QStringLiteral("titulo")),
              QStringLiteral("Cuentas por Centro de Costos del Grupo Contable G1"));
}

// ---- depreciation accounts by cost centre ----

// The accounts of G1 by functional unit, with the units U1 (GERENCIA) and U2, and no right at all.
class DeprexccTest : public GcmatTest {
protected:
    // The group is assigned before the window is shown, so it opens on the rows of G1. Since
    // DEUSUARIOS is emptied, whatever these tests achieve also shows that the window asks for no
    // right.
    void SetUp() override {
        GcmatTest::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('U1', 'GERENCIA')"));
        b.execute(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('U2', 'PLANTA')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G2', 'SILLAS')"));
        b.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
        m_columnaCodigo = QStringLiteral("codcentro");
        m_ventana = std::make_unique<Tdeprexcc>(m_global, InstalarReglasCtaxcc(m_datosAc, m_global), m_datosAc);
        grupo("G1");
        MostrarActiva(*m_ventana);
    }
    void grupo(const char* codigo) {
        // The cast is valid because SetUp stores a Tdeprexcc in m_ventana. Calling this with the
        // window already open changes the group and with it the rows the dataset holds.
        static_cast<Tdeprexcc&>(*m_ventana)
            .AsignarGrupo(columna(codigo, "GCMATID").toString(), QStringLiteral("Cuentas del grupo"));
    }
    // Hides the function of the same name in GcmatTest, so in these tests ds() is the dataset of
    // accounts by cost centre and not that of the groups.
    data::ClientDataSet& ds() { return m_datosAc.TCtaxcc; }
    // A new row typed and saved with F11; the messages it gave.
    QStringList insertar(const QString& unidad, const QString& cuenta) {
        // Starts from a clean list, so the result holds only what this insertion caused; an empty
        // list means it was saved. After a refusal the record is still being inserted, and the
        // caller has to cancel it before the next call.
        m_ui.clearCalls();
        QTest::keyClick(lista(), Qt::Key_Insert);
        EXPECT_EQ(ds().state(), data::State::Insert);
        poner("Edunidadf", unidad);
        poner("EdDepeDB", cuenta);
        QTest::keyClick(caja("EdDepeDB"), Qt::Key_F11);
        return m_ui.messageTexts();
    }
    // Counts the rows of all groups, not just of the group assigned to the window, hence the 2
    // once G2 has its row as well.
    int cuantas() { return filas(QStringLiteral("SELECT COUNT(*) FROM CTAXCC")); }
};

TEST_F(DeprexccTest, ARowNeedsAKnownUnitTheGroupLacksAndAnAccount) {
    EXPECT_EQ(insertar(QStringLiteral("U1"), QStringLiteral("8315")), QStringList());
    EXPECT_EQ(ds().state(), data::State::Browse);
    ASSERT_EQ(cuantas(), 1);
    EXPECT_EQ(ds().value(u"codcentro").toString(), QStringLiteral("U1"));
    // The dataset offers the unit's name and the account's code beside the unit's code, whereas
    // the table keeps the account by id, as the edit test reads it.
    EXPECT_EQ(ds().value(u"centro").toString(), QStringLiteral("GERENCIA"));
    EXPECT_EQ(ds().value(u"cuentadepre").toString(), QStringLiteral("8315"));
    EXPECT_EQ(texto("Edunidadf"), QStringLiteral("U1"));
    EXPECT_EQ(caja<QLabel>("Lblblunidadf")->text(), QStringLiteral("GERENCIA"));

    // The third case depends on the row saved above, which already gives U1 to G1. U2 exists and
    // is still free, so its two cases get past the unit checks and reach those of the account.
    const struct {
        const char* unidad;
        const char* cuenta;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", "8315", "Debe asignar una Unidad Funcional o Centro de costos", "Edunidadf"},
        {"ZZ", "8315", "Unidad Funcional No. ZZ no existe", "Edunidadf"},
        {"U1", "8915", "Ya se Inserto el Centro de Costos U1", "Edunidadf"},
        {"U2", "", "Debe asignar una cuenta Depreciacion DB", "EdDepeDB"},
        {"U2", "9999", "Cuenta No existe.", "EdDepeDB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        EXPECT_EQ(insertar(QString::fromLatin1(c.unidad), QString::fromLatin1(c.cuenta)),
                  QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(ds().state(), data::State::Insert);
        EXPECT_EQ(foco(), caja(c.foco));
        EXPECT_EQ(texto("Edunidadf"), QString::fromLatin1(c.unidad)) << "as typed";
        EXPECT_EQ(cuantas(), 1);
        // Without this the refused record would stay open and the next insertion would begin in
        // the middle of it.
        QTest::keyClick(foco(), Qt::Key_Escape);
    }

    // The same unit for another group is accepted.
    grupo("G2");
    // G2 has no accounts yet, so an empty dataset shows that the rows follow the assigned group.
    // The duplicate check is likewise made per group, and U1 can be used again.
    EXPECT_TRUE(ds().isEmpty());
    EXPECT_EQ(insertar(QStringLiteral("U1"), QStringLiteral("8915")), QStringList());
    EXPECT_EQ(cuantas(), 2);
    // The two audit texts are equal because they name the unit and not the group.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Cuenta por Centro de costo U1"),
                                        QStringLiteral("Insertar Cuenta por Centro de costo U1")}));
}

TEST_F(DeprexccTest, AnEditIsAuditedOnceStoredAndADeleteOnlyOnceConfirmed) {
    insertar(QStringLiteral("U1"), QStringLiteral("8315"));
    // Taken after the first insertion, so the later comparisons are about the lines that the edits
    // and deletes add.
    const QStringList insertada = auditoria();
    QTest::keyClick(lista(), Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    poner("EdDepeDB", QStringLiteral("8915"));
    QTest::keyClick(caja("EdDepeDB"), Qt::Key_Escape);
    EXPECT_EQ(auditoria(), insertada) << "cancelled";
    QTest::keyClick(lista(), Qt::Key_F9);
    poner("EdDepeDB", QStringLiteral("8915"));
    // EdDepeDB is the end of the chain here, so Return saves the record just as F11 does in
    // insertar().
    QTest::keyClick(caja("EdDepeDB"), Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // The table holds a single row, so no filter is needed; the column keeps the account's id.
    EXPECT_EQ(filas(QStringLiteral("SELECT CTADEPRE FROM CTAXCC")), cuenta("8915"));

    m_ui.answer(interaction::Result::No);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(cuantas(), 1);
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(cuantas(), 0);
    EXPECT_EQ(auditoria(), insertada + QStringList({QStringLiteral("Editar Cuenta por Centro de costo U1"),
                                                    QStringLiteral("Borrar Cuenta por Centro de costo No. U1")}));
}

TEST_F(DeprexccTest, NothingChangesInALockedPeriod) {
    // The row is stored before the period is locked, because the insertion itself would be refused
    // afterwards and F9 and Delete need a row to act on.
    insertar(QStringLiteral("U1"), QStringLiteral("8315"));
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_F9, Qt::Key_Delete}) {
        SCOPED_TRACE(k);
        m_ui.clearCalls();
        // The waiting Yes would let a delete through if the lock did not stop it first, and the
        // final count would drop to 0.
        m_ui.answer(interaction::Result::Yes);
        QTest::keyClick(lista(), k);
        EXPECT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(cuantas(), 1);
}

} // namespace
