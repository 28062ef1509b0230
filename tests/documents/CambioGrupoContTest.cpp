/*
 * Drives the accounting-group reclassification window through its buttons and checks the boxes,
 * stored rows, messages and audit entries that result. The fixture stores documents straight in
 * the test company's database and builds the window on the first call of ventana(), so a test sets
 * up its rows and settings first and then loads them with btnLista. Messages and modal dialogs go
 * to the m_ui double, which records them and gives prepared answers. The print query and its title
 * are called directly, and the last test takes its window from the registry to check posting and
 * reversal.
 */
#include "documents/U_ReglasCambioGrupo.h"
#include "documents/U_cambiogrupocont.h"
#include "posting/U_GlobalAC.h"
#include "tests/documents/DocumentoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_Ventanas.h"
#include "platform/ui/DBNavigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using interaction::MessageKind;
using B = ui::NavigateButton;

namespace {

// The integration check of a company whose working year 2024 has no accounting database set.
const QString SinContableDelCambio =
    QStringLiteral("Configure correctamente la integración contable!!!\n\nNo hay base de datos contable configurada "
                   "para el año 2024 (GAF_RUTACONTA2024).");

// The reclassification window on the company of DocumentoPrueba, the user ANA holding every right
// of the kind (211 to 218), with the window's own posting routine unless a test registers it.
class CambioGrupoContTest : public DocumentoPrueba {
protected:
    // The base goes first because derecho() writes to the database it prepares.
    void SetUp() override {
        DocumentoPrueba::SetUp();
        // Each right is 210 plus the action, so 1 gives 211 and 8 gives 218; 213 and 215 get no
        // row.
        for (int accion : {1, 2, 4, 6, 7, 8})
            derecho(QString::number(210 + accion));
    }
    void TearDown() override {
        // The window works on m_documentos and the globals, so it goes before the base takes the
        // company down.
        m_ventana.reset();
        DocumentoPrueba::TearDown();
    }
    void derecho(const QString& codigo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {codigo});
    }
    // Builds and shows the window once; after m_ventana.reset() the next call builds a fresh one,
    // which is how a test makes a changed setting count.
    Tcambiogrupocont& ventana() {
        if (!m_ventana) {
            m_ventana = std::make_unique<Tcambiogrupocont>(m_global, m_globalAC, *m_documentos);
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // documento() fills TIPOSAL only for exits, so the kind of reclassification (R, B or S) is
    // written afterwards. The document is pending, dated 10 March 2024, and goes from G1 to G2.
    int reclasificacion(const char* tipo = "R") {
        const int id = documento(TTipoMov::CG, QStringLiteral("0001"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = ? WHERE TRANSAID = ?"),
                                 {QString::fromLatin1(tipo), id});
        return id;
    }
    QStringList items() {
        QStringList r;
        for (int i = 0; i < ventana().CmbTipo->count(); ++i)
            r << ventana().CmbTipo->itemText(i);
        return r;
    }
    // One text per line, code and whole cost, such as "A001 100"; sorting by code makes the result
    // independent of the order of insertion.
    QStringList lineas(int id) {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT m.CODIGO || ' ' || CAST(d.COSTOU AS INTEGER) FROM "
                                             "DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID WHERE "
                                             "d.TRANSAID = %1 ORDER BY m.CODIGO")
                                  .arg(id));
    }
    // Declared before m_ventana so that it is destroyed after the window that uses it.
    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<Tcambiogrupocont> m_ventana;
};

// Both lists open with a blank entry, so the check after Insert proves that the window selects
// "Reclasificación" itself and doesn't just stay on the first entry.
TEST_F(CambioGrupoContTest, TheKindListFollowsTheSettingAndANewDocumentStartsAsAReclassification) {
    const struct {
        const char* circular;
        QStringList items;
    } casos[] = {
        {"N", {QString(), QStringLiteral("Reclasificación")}},
        {"S",
         {QString(), QStringLiteral("Reclasificación"), QStringLiteral("Bienes para la Venta"),
          QStringLiteral("Bienes para Servicio")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.circular);
        m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QString::fromLatin1(c.circular));
        // Drops the window of the previous case, so that items() builds one under the new setting.
        m_ventana.reset();
        EXPECT_EQ(items(), c.items);
        ventana().btnLista->click();
        ventana().DBNavigator->btnClick(B::Insert);
        EXPECT_EQ(ventana().CmbTipo->currentText(), QStringLiteral("Reclasificación"));
        ventana().DBNavigator->btnClick(B::Cancel);
    }
}

TEST_F(CambioGrupoContTest, TheHeaderIsEditedOnlyWhileItHasNoLines) {
    const int id = reclasificacion("B");
    // With "N" the list has no entry for kind B, so the setting has to be in place before the
    // window is built.
    m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QStringLiteral("S"));
    Tcambiogrupocont& v = ventana();
    v.btnLista->click();
    EXPECT_EQ(v.CmbTipo->currentText(), QStringLiteral("Bienes para la Venta"));
    EXPECT_EQ(v.Origen->Caja->text(), QStringLiteral("G1"));
    EXPECT_EQ(v.Destino->Caja->text(), QStringLiteral("G2"));
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_EQ(v.DataSet()->state(), data::State::Edit);
    v.DBNavigator->btnClick(B::Cancel);
    linea(id, m_silla, 100);
    // The line was inserted by SQL behind the window's back; without the refresh the detail
    // dataset would still be empty and the edit would be allowed.
    v.DataSetDe()->refresh();
    m_ui.clearCalls();
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_EQ(m_ui.messages(),
              std::vector{Mensaje(MessageKind::Warning, QStringLiteral("La reclasificacion tiene detalles. No se puede "
                                                                       "modificar"))});
    EXPECT_EQ(v.DataSet()->state(), data::State::Browse);
}

TEST_F(CambioGrupoContTest, ReturningToServiceThePickerOffersOnlyTheAssetsHeldForSale) {
    m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QStringLiteral("S"));
    reclasificacion("S");
    // Only the table is marked as held for sale; the chair keeps its balance without the mark and
    // has to be missing from the picker.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S' WHERE MATID = ?"), {m_mesa});
    // The answer is prepared before the click, because the modal call returns at once with A002 as
    // the chosen code.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("A002")}}});
    Tcambiogrupocont& v = ventana();
    v.btnLista->click();
    v.DBNavigatorDe->btnClick(B::Insert);
    v.btnArticulo->click();
    const auto& llamadas = m_ui.calls();
    const auto modal = std::find_if(llamadas.begin(), llamadas.end(),
                                    [](const interaction::Call& c) { return c.name == u"TfrmMaestraSel"; });
    ASSERT_NE(modal, llamadas.end());
    EXPECT_EQ(modal->arguments.value(QStringLiteral("titulo")).toString(), QStringLiteral("Material"));
    EXPECT_EQ(modal->arguments.value(QStringLiteral("campos")).toStringList().value(0), QStringLiteral("CODIGO"));
    // The picker's dataset travels as an untyped pointer and is read after the click has returned,
    // so it must outlive the modal call and really be a ClientDataSet.
    auto* ofrecidos =
        static_cast<data::ClientDataSet*>(modal->arguments.value(QStringLiteral("dataset")).value<void*>());
    EXPECT_EQ(Columna(*ofrecidos, "CODIGO"), QStringList{QStringLiteral("A002")});
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A002"));
}

TEST_F(CambioGrupoContTest, TheImportAddsTheOriginGroupsAssetsNotYetOnTheDocumentWithItsRight) {
    const int id = reclasificacion();
    linea(id, m_silla, 100);
    // An asset of the other group stays out.
    const int otro = articulo("A003", "LAMPARA");
    // saldo() always writes group G1, so the lamp is moved to G2 by the update that follows.
    saldo(otro, servicio("S1"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = ? WHERE MATID = ?"),
                             {grupoContable("G2"), otro});
    Tcambiogrupocont& v = ventana();
    v.btnLista->click();
    // The right is removed with the window already open, and given back later without reopening
    // it: the import has to look it up at each click.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '212'"));
    v.btnImportar->click();
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("A001 100")});
    derecho(QStringLiteral("212"));
    v.btnImportar->click();
    // A001 is not added twice, and A002 comes in at 100, the purchase value of its balance.
    EXPECT_EQ(lineas(id), (QStringList{QStringLiteral("A001 100"), QStringLiteral("A002 100")}));
    EXPECT_EQ(v.DataSetDe()->recordCount(), 2);
}

TEST_F(CambioGrupoContTest, ThePrintShowsTheSaleAccountForSalesAndTheInventoryOtherwiseWithItsTitle) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (901, '1635', 'INV')"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (902, '1520', 'VTA')"));
    // Every group gets both accounts, so only the kind decides which one is printed.
    m_datos.BDActual.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = 901, CTA_INGRESOVTA = 902"));
    const int id = reclasificacion();
    linea(id, m_silla, 100);
    Tcambiogrupocont& v = ventana();
    v.btnLista->click();
    v.btnImprimir->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Reclasificacion de Grupo Contable")});
    // A date in FECHASENTAD is what marks the document as posted; before it, the button only gives
    // the warning checked above.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-12'"));
    const struct {
        const char* tipo;
        const char* cuenta;
        const char* titulo;
    } casos[] = {{"R", "1635", "Reclasificacion"},
                 {"B", "1520", "Reclasificacion para la Venta"},
                 {"S", "1635", " Reclasificacion para Servicio"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        data::ClientDataSet ds(m_datos.BDActual);
        // The stored document stays of kind R in all three cases, so the account has to follow the
        // kind passed here: B takes 1520, R and S take 1635.
        UCambioGrupo::AbrirImpresion(ds, QString::number(id), QString::fromLatin1(c.tipo));
        EXPECT_EQ(Columna(ds, "cuenta"), QStringList{QString::fromLatin1(c.cuenta)});
        EXPECT_EQ(Columna(ds, "codgrupori"), QStringList{QStringLiteral("G1")});
        EXPECT_EQ(UCambioGrupo::Titulo(QString::fromLatin1(c.tipo)), QString::fromLatin1(c.titulo));
    }
}

TEST_F(CambioGrupoContTest, TheRegisteredWindowPostsThroughTheEngineAndRefreshesTheAssetCard) {
    TVentanas ventanas;
    int refrescos = 0;
    // The callback holds refrescos by reference, so the counter is declared before the window and
    // outlives it.
    RegistrarCambioGrupoCont(ventanas, m_global, m_globalAC, *m_documentos, [&refrescos] { ++refrescos; });
    ASSERT_TRUE(ventanas.Contiene(QStringLiteral("Tcambiogrupocont")));
    // The chair gets a posted entry of 1 March, ahead of the reclassification of 10 March. Both
    // can be number 0001 because they are of different kinds.
    const int entrada = documento(TTipoMov::EN, QStringLiteral("0001"), QStringLiteral("00"), QDate(2024, 3, 1));
    linea(entrada, m_silla, 100);
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-01' WHERE TRANSAID = ?"),
                             {entrada});
    const int id = reclasificacion();
    linea(id, m_silla, 100);
    // The registry hands over a window that the caller owns, hence the unique_ptr; ventana() is
    // not used in this test.
    std::unique_ptr<QWidget> w(ventanas.Ventana(QStringLiteral("Tcambiogrupocont"), nullptr));
    auto* v = qobject_cast<Tcambiogrupocont*>(w.get());
    ASSERT_NE(v, nullptr);
    MostrarActiva(*v);
    v->btnAsentar->click();
    // The accounting check runs whatever the setting and says why it fails; with the integration
    // off the posting goes on.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{SinContableDelCambio});
    // Posting changes the group in the March balance itself, from the G1 written by saldo() to G2.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT GCMATID FROM SALAJUSTES WHERE MATID = ? AND MES = '03'"), {m_silla})
                  .toInt(),
              grupoContable("G2"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Reclasificacion de Grupo Contable No. 0001")});
    EXPECT_EQ(refrescos, 1);
    // A document dated outside the working month is still handed to the engine for its reversal.
    m_global.MesTrabajo = QStringLiteral("04");
    m_ui.clearCalls();
    v->btnReversar->click();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(auditoria().last(), QStringLiteral("Reversar Reclasificacion No. 0001"));
    // The reversal calls the refresh too, which makes one for the posting and one for the
    // reversal.
    EXPECT_EQ(refrescos, 2);
}

} // namespace
