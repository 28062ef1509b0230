/*
 * Drives the window of services and that of service groups with keys and clicks, then checks the
 * stored rows, the audit entries, the messages and the focus. The fixture fills the company,
 * installs the rules over m_datosAc and opens a window on those same rules and datasets, so a test
 * can read through the dataset what the window did. A test usually reaches a record from the list,
 * types over its boxes and saves with F11. Questions and pickers are answered by m_ui, so an
 * answer must be queued before the key or click that asks for it.
 */
#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "catalogs/U_GrupoServicio.h"
#include "catalogs/U_ReglasServicio.h"
#include "catalogs/U_Servicio.h"
#include "platform/ui/DBControls.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/catalogs/RegistroPrueba.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/MensajesPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QToolButton>

#include <functional>
#include <optional>
#include <vector>

namespace {

using testsupport::kOtroUsuario;

// A company with two service groups, a functional unit, two accounts of the chart and two third
// parties, where the code of BETO ("900") is the tax number of ANA; the service "S1"
// (CONTABILIDAD) has ANA as its responsible. The user ANA holds the services' rights unless a
// test takes them away.
class ServicioTest : public RegistroPrueba {
protected:
    void SetUp() override {
        RegistroPrueba::SetUp();
        // The base looks records up by CODIGO unless told otherwise; the services keep their code
        // in CODSERVI.
        m_columnaCodigo = QStringLiteral("CODSERVI");
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO GRUPOSER (CODIGO, DESCRIPCION) VALUES ('G1', 'ADMINISTRATIVOS')"));
        b.execute(QStringLiteral("INSERT INTO GRUPOSER (CODIGO, DESCRIPCION) VALUES ('G2', 'OPERATIVOS')"));
        b.execute(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('U1', 'GERENCIA')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('8315', 'ORDEN DEUDORA')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('8915', 'ORDEN ACREEDORA')"));
        // The text 900 fits two people: it is ANA's tax number and BETO's code. Which of them a
        // box ends up with shows which column it looked in first.
        m_ana = tercero(QStringLiteral("100"), QStringLiteral("900"), QStringLiteral("ANA PEREZ"));
        m_beto = tercero(QStringLiteral("900"), QStringLiteral("555"), QStringLiteral("BETO GOMEZ"));
        // The row needs ANA's id, so it comes after her. Its accounts are left null, which the
        // record must show as empty boxes.
        b.execute(
            QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, TERID, UNIDADFID, GRUPOSERID, BODEGA) "
                           "VALUES ('S1', 'CONTABILIDAD', ?, (SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = 'U1'), "
                           "(SELECT GRUPOSERID FROM GRUPOSER WHERE CODIGO = 'G1'), 'N')"),
            {m_ana});
        conceder({"061", "062", "064"});
        // The rules are built here and not with the fixture, hence the optional. Windows are
        // opened on its members, so it must not be replaced while one is open.
        m_reglas.emplace(InstalarReglasServicios(m_datosAc, m_global));
    }
    // The window belongs to the base, while the rules and datasets it was built on are members of
    // this class and would be destroyed before it. Resetting it first keeps it from outliving
    // them.
    void TearDown() override {
        m_ventana.reset();
        RegistroPrueba::TearDown();
    }

    qint64 tercero(const QString& nit, const QString& nitTri, const QString& nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE, INACTIVO) "
                                                "VALUES (?, 'C', ?, ?, 'N')"),
                                 {nit, nitTri, nombre});
        // The helper that counts rows serves for ids too: it gives the number a query of a single
        // value yields.
        return filas(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {nit});
    }
    qint64 idServicio(const QString& codigo) {
        return filas(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"), {codigo});
    }
    QVariant columna(const QString& codigo, const char* col) {
        // The column name is joined into the statement because an identifier cannot be bound; the
        // code, being a value, is.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(col) +
                                           QStringLiteral(" FROM SERVICIO WHERE CODSERVI = ?"),
                                       {codigo});
    }
    // A movement document, not posted, naming the service as its origin.
    void documento(const QString& codigo) {
        // ORIGEN takes the service's id, not its code, so the service must already be stored.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ORIGEN) "
                                                "VALUES ('03/01/2024', 'TR', '1', ?)"),
                                 {idServicio(codigo)});
    }

    // Shows the window of the class over the rules installed for the test.
    template <class Ventana, class Reglas> void abrir(Reglas& reglas) {
        // Assigning here destroys the window of an earlier call, if there was one, once the new
        // one is built.
        m_ventana = std::make_unique<Ventana>(m_global, reglas, m_datosAc);
        MostrarActiva(*m_ventana);
    }
    void abrir() { abrir<TServicio>(m_reglas->Servicio); }
    data::ClientDataSet& ds() { return m_datosAc.TServicio; }
    // A new service typed whole: every box holds a valid value.
    void nuevo() {
        // Insert works from the list and from a record; lista() gives the widget that takes the
        // keys in either mode.
        QTest::keyClick(lista(), Qt::Key_Insert);
        ASSERT_EQ(ds().state(), data::State::Insert);
        poner("EdCampo1", QStringLiteral("S2"));
        poner("Dbnomservi", QStringLiteral("COMPRAS"));
        // The responsible is typed by code: 100 is nobody's tax number, so it can only mean ANA.
        poner("Edcedservi", QStringLiteral("100"));
        poner("EdGrupoSer", QStringLiteral("G1"));
        poner("Edunidadf", QStringLiteral("U1"));
        poner("EdExOrdDB", QStringLiteral("8315"));
        poner("EdExOrdCR", QStringLiteral("8915"));
        // The voucher third party goes by code, so the same 900 that is ANA's tax number means
        // BETO in this box.
        poner("EdTerComp", QStringLiteral("900"));
    }
    // The key goes to whatever box has the focus, so a save starts from where the typing ended.
    void grabar() { QTest::keyClick(foco(), Qt::Key_F11); }

    // Declared before the rules, so it is destroyed after them: the rules are installed over these
    // datasets.
    TDatosAc m_datosAc{m_datos};
    // Stays empty unless a test registers the windows in it; opening one directly does not need
    // it.
    interaction::ModalWindows m_ventanas;
    std::optional<TReglasServicios> m_reglas;
    qint64 m_ana = 0, m_beto = 0;
};

TEST_F(ServicioTest, OpensOnEveryServiceByCodeWithTheResponsibleNamed) {
    abrir();
    // The two are the system's "00" and S1. By code "00" comes first, so the last row is S1.
    ASSERT_EQ(ds().recordCount(), 2);
    EXPECT_EQ(ds().value(u"CODSERVI").toString(), QStringLiteral("00"));
    ds().last();
    EXPECT_EQ(ds().value(u"Responsable").toString(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(caja<QComboBox>("cboxBuscar")->currentText(), QStringLiteral("Código"));

    // "Cargo" searches the responsible's name.
    ds().first();
    QTest::keyClick(grid(), Qt::Key_F7);
    // The first letter is typed on the grid and the rest in the search box. Together they must
    // read ANA, as the title confirms, so the letter that starts the search is not lost.
    QTest::keyClicks(grid(), QStringLiteral("A"));
    QTest::keyClicks(caja("EdBuscar"), QStringLiteral("NA"));
    QTest::keyClick(caja("EdBuscar"), Qt::Key_Return);
    ASSERT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(ds().value(u"CODSERVI").toString(), QStringLiteral("S1"));
    EXPECT_EQ(caja<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: Responsable=ANA"));
}

TEST_F(ServicioTest, TheRecordShowsItsCodesAndNamesAndTheResponsibleByTaxNumber) {
    abrir();
    mostrar(QStringLiteral("S1"));
    // The box shows the tax number, 900, and not the code 100 that ANA is stored under.
    EXPECT_EQ(texto("Edcedservi"), QStringLiteral("900"));
    EXPECT_EQ(caja<QLabel>("lblnomrespon")->text(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(texto("EdGrupoSer"), QStringLiteral("G1"));
    EXPECT_EQ(caja<QLabel>("LbGrupoSer")->text(), QStringLiteral("ADMINISTRATIVOS"));
    EXPECT_EQ(texto("Edunidadf"), QStringLiteral("U1"));
    EXPECT_EQ(caja<QLabel>("lblunidadf")->text(), QStringLiteral("GERENCIA"));
    EXPECT_EQ(texto("EdExOrdDB"), QString());
    EXPECT_FALSE(caja("DBCmbTipoBodega")->isEnabled()) << "not a warehouse";

    // A new record keeps only the group and the accounts shown.
    QTest::keyClick(caja("EdBuscar"), Qt::Key_Insert);
    // The responsible and the unit start empty, while G1 is carried over from S1, the record on
    // screen when Insert was pressed.
    EXPECT_EQ(texto("Edcedservi"), QString());
    EXPECT_EQ(caja<QLabel>("lblunidadf")->text(), QString());
    EXPECT_EQ(texto("EdGrupoSer"), QStringLiteral("G1"));
    // The kind was disabled for S1, which is not a warehouse; the new record must not inherit
    // that.
    EXPECT_TRUE(caja("DBCmbTipoBodega")->isEnabled());
}

// Each case breaks its step and every later one: the first refusal is that step's.
TEST_F(ServicioTest, TheSaveRefusesAtEachStepInOrderKeepingTheRecordAsTyped) {
    // Steps of one box (the group, the accounts) break it one way at a time.
    struct Paso {
        int caja; // steps with the same number break the same box
        const char* nombre;
        const char* valor;
        const char* mensaje;
    };
    // The table follows the order of the save's checks, which is not that of the boxes: the unit
    // is looked up before the responsible, and an empty CR account is reported before an empty DB
    // one. Only then is the account looked for in the chart.
    const Paso pasos[] = {
        {0, "EdCampo1", "", "Debe asignar un código al Servicio  "},
        {1, "Dbnomservi", "", "Debe asignar un nombre al Servicio  "},
        {2, "Edunidadf", "ZZ", "Unidad Funcional No. ZZ no existe"},
        {3, "Edcedservi", "777", "El Empleado no existe!! "},
        {4, "EdTerComp", "777", "El Tercero no existe!! "},
        {5, "EdGrupoSer", "", "Debe Asignar un Grupo de Servicio!!"},
        {5, "EdGrupoSer", "G9", "Grupo se Servicio No Existe!!"},
        {6, "EdExOrdCR", "", "Debe asignar la cuenta de Exclusión CR-Cta Orden al Servicio "},
        {6, "EdExOrdDB", "", "Debe asignar la cuenta de Exclusión DB-Cta Orden al Servicio "},
        {6, "EdExOrdDB", "1234", "Cuenta No existe."},
    };
    abrir();
    for (std::size_t i = 0; i < std::size(pasos); ++i) {
        SCOPED_TRACE(pasos[i].mensaje);
        nuevo();
        // Boxes already broken in this round. A box keeps the fault of the earliest step from i
        // on: starting at the empty group, the later "G9" is skipped, or it would overwrite the
        // fault under test. Starting at "G9", that is what the box holds.
        QSet<int> rotas;
        for (std::size_t j = i; j < std::size(pasos); ++j)
            if (!rotas.contains(pasos[j].caja)) {
                rotas.insert(pasos[j].caja);
                poner(pasos[j].nombre, QString::fromLatin1(pasos[j].valor));
            }
        // The box shows a code while the row stores the group's id, so a refused save that redrew
        // it from the record would lose what was typed.
        const QString antes = texto("EdGrupoSer");
        m_ui.clearCalls();
        grabar();
        // Exactly one message: the later steps are broken too and must stay silent, and the focus
        // goes to the box at fault.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(pasos[i].mensaje)});
        EXPECT_EQ(foco(), caja(pasos[i].nombre));
        EXPECT_EQ(ds().state(), data::State::Insert);
        EXPECT_EQ(texto("EdGrupoSer"), antes);
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO")), 2);
        // Escape gives the insert up, so that the next round can begin a new one.
        QTest::keyClick(foco(), Qt::Key_Escape);
    }
    // Neither the refused saves nor the cancelled inserts may leave an audit entry.
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ServicioTest, ANewServiceIsStoredWithTheIdsOfItsCodesAndAudited) {
    abrir();
    nuevo();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    ASSERT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = 'S2'")), 1);
    // The boxes hold codes and the row holds ids: 100 must have become ANA's TERID, and 8315 below
    // the PUCID of its account.
    EXPECT_EQ(columna(QStringLiteral("S2"), "TERID").toLongLong(), m_ana);
    EXPECT_EQ(columna(QStringLiteral("S2"), "TERIDCOM").toLongLong(), m_beto) << "the voucher third party by code";
    EXPECT_EQ(columna(QStringLiteral("S2"), "CTA_EXORDDB").toLongLong(),
              filas(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '8315'")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Servicio S2")});
    EXPECT_EQ(ds().state(), data::State::Browse);
    // The box was typed as 100; after the save it shows the tax number, as for a record just
    // opened.
    EXPECT_EQ(texto("Edcedservi"), QStringLiteral("900")) << "the display refreshed from the stored row";
}

TEST_F(ServicioTest, TheResponsibleIsFoundByTaxNumberAndAnUntouchedOneIsKept) {
    abrir();
    editar(QStringLiteral("S1"));
    poner("Dbnomservi", QStringLiteral("CONTABILIDAD GENERAL"));
    // The box was not touched. A save that looked its text up as a code would hand the service
    // over to BETO.
    ASSERT_EQ(texto("Edcedservi"), QStringLiteral("900")) << "ANA's tax number, BETO's code";
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("S1"), "TERID").toLongLong(), m_ana);
    EXPECT_EQ(columna(QStringLiteral("S1"), "NOMSERVI").toString(), QStringLiteral("CONTABILIDAD GENERAL"));

    editar(QStringLiteral("S1"));
    // 555 is only a tax number, BETO's, so no code can match it.
    poner("Edcedservi", QStringLiteral("555"));
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("S1"), "TERID").toLongLong(), m_beto) << "BETO by his tax number";

    editar(QStringLiteral("S1"));
    // No tax number is 100, so the search has to go on to the codes to find ANA.
    poner("Edcedservi", QStringLiteral("100"));
    grabar();
    EXPECT_EQ(columna(QStringLiteral("S1"), "TERID").toLongLong(), m_ana) << "ANA by her code";
}

TEST_F(ServicioTest, TheWarehouseOfAServiceADocumentNamesStaysAsStored) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET BODEGA = 'S', TIPOBODEGA = 'Disponible' "
                                            "WHERE CODSERVI = 'S1'"));
    documento(QStringLiteral("S1"));
    const QString refusal =
        QStringLiteral("El Servicio tiene movimientos,no se puede editar el Tipo de Bodega y la Bodega.");
    abrir();
    // Each change is made alone, so the flag and the kind must each be enough for the refusal.
    const std::pair<const char*, std::function<void()>> cambios[] = {
        {"flag", [this] { caja<QCheckBox>("DBChkBodegaDeposito")->click(); }},
        {"kind",
         [this] {
             auto* tipo = caja<ui::DBComboBox>("DBCmbTipoBodega");
             // The kind is typed, not picked: with the old text selected, the first key replaces
             // "Disponible".
             tipo->lineEdit()->selectAll();
             QTest::keyClicks(tipo->lineEdit(), QStringLiteral("Revision"));
         }},
    };
    for (const auto& [nombre, cambiar] : cambios) {
        SCOPED_TRACE(nombre);
        editar(QStringLiteral("S1"));
        cambiar();
        m_ui.clearCalls();
        grabar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{refusal});
        // The refused record stays in edit, so it is cancelled before the next change starts from
        // the stored values again.
        EXPECT_EQ(ds().state(), data::State::Edit);
        QTest::keyClick(foco(), Qt::Key_Escape);
    }
    EXPECT_EQ(columna(QStringLiteral("S1"), "BODEGA").toString(), QStringLiteral("S"));
    EXPECT_EQ(columna(QStringLiteral("S1"), "TIPOBODEGA").toString(), QStringLiteral("Disponible"));

    // The document blocks only the flag and the kind: the name and the group of the same service
    // can still be changed.
    editar(QStringLiteral("S1"));
    poner("Dbnomservi", QStringLiteral("TESORERIA"));
    poner("EdGrupoSer", QStringLiteral("G2"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("S1"), "NOMSERVI").toString(), QStringLiteral("TESORERIA"));
    EXPECT_EQ(columna(QStringLiteral("S1"), "GRUPOSERID").toLongLong(),
              filas(QStringLiteral("SELECT GRUPOSERID FROM GRUPOSER WHERE CODIGO = 'G2'")));

    // Once no document names it, its kind changes and it stops being a warehouse, keeping its kind.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    editar(QStringLiteral("S1"));
    // Emits the signal of a user's choice; the entry at index 4 is "Garantia", as the stored row
    // shows below. The kind has to be chosen before the flag is cleared, because clearing it
    // disables the box.
    Q_EMIT caja<ui::DBComboBox>("DBCmbTipoBodega")->activated(4);
    caja<QCheckBox>("DBChkBodegaDeposito")->click();
    EXPECT_FALSE(caja("DBCmbTipoBodega")->isEnabled());
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("S1"), "BODEGA").toString(), QStringLiteral("N"));
    // The kind chosen is stored although the service is no longer a warehouse.
    EXPECT_EQ(columna(QStringLiteral("S1"), "TIPOBODEGA").toString(), QStringLiteral("Garantia"));
}

TEST_F(ServicioTest, ReturnWalksTheRecordAndSavesAfterTheLastBox) {
    // The boxes in the order Return visits them from the code. A warehouse adds two after the
    // accounts, its kind and the voucher third party; for a plain service the record is saved from
    // the CR account.
    const struct {
        bool bodega;
        std::vector<const char*> orden;
    } casos[] = {
        {false,
         {"DBChkBodegaDeposito", "Dbnomservi", "Edcedservi", "EdGrupoSer", "Edunidadf", "EdExOrdDB", "EdExOrdCR"}},
        {true,
         {"DBChkBodegaDeposito", "Dbnomservi", "Edcedservi", "EdGrupoSer", "Edunidadf", "EdExOrdDB", "EdExOrdCR",
          "DBCmbTipoBodega", "EdTerComp"}},
    };
    abrir();
    // The warehouse box Return goes to from the code stands between the code and the name.
    const auto alto = [this](const char* nombre) { return caja(nombre)->mapTo(m_ventana.get(), QPoint(0, 0)).y(); };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bodega ? "warehouse" : "service");
        m_datos.BDActual.execute(QStringLiteral("UPDATE SERVICIO SET BODEGA = ? WHERE CODSERVI = 'S1'"),
                                 {c.bodega ? QStringLiteral("S") : QStringLiteral("N")});
        // The row was changed behind the open dataset, which would go on showing the old flag
        // without this.
        ds().refresh();
        editar(QStringLiteral("S1"));
        ASSERT_EQ(foco(), caja("EdCampo1"));
        EXPECT_LT(alto("EdCampo1"), alto("DBChkBodegaDeposito"));
        EXPECT_LT(alto("DBChkBodegaDeposito"), alto("Dbnomservi"));
        for (const char* siguiente : c.orden) {
            tecla(Qt::Key_Return);
            // The focus may be on a widget inside the box, such as the line edit of a combo, so
            // being within it is enough.
            EXPECT_TRUE(DentroDe(foco(), caja(siguiente))) << siguiente;
        }
        // Reaching the last box must not save yet; it is the next Return that does.
        ASSERT_EQ(ds().state(), data::State::Edit);
        tecla(Qt::Key_Return);
        EXPECT_EQ(ds().state(), data::State::Browse) << "saved";
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(ServicioTest, AnEditIsAuditedOnceItIsStoredAndACancelledOneNot) {
    abrir();
    editar(QStringLiteral("S1"));
    poner("Dbnomservi", QStringLiteral("OTRO"));
    // The typed name is dropped with the edit. The second round types the same again and saves it,
    // so the single entry expected at the end can only come from the save.
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(auditoria(), QStringList());

    editar(QStringLiteral("S1"));
    poner("Dbnomservi", QStringLiteral("OTRO"));
    grabar();
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Servicio S1")});
}

TEST_F(ServicioTest, ADeleteAsksAndAReferencedServiceIsKeptWithoutAuditRow) {
    documento(QStringLiteral("S1"));
    abrir();
    ASSERT_TRUE(ds().locate(QStringLiteral("CODSERVI"), {QStringLiteral("S1")}));
    m_ui.answer(interaction::Result::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1U);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Eliminar el Servicio "));
    // With No as the default, a Return pressed by habit does not delete.
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);

    m_ui.clearCalls();
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // The question comes first and the movement is checked after the Yes, so both messages appear,
    // in this order.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Eliminar el Servicio "),
                           QStringLiteral("El Servicio tiene movimiento. No se puede Eliminar!!!")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = 'S1'")), 1);
    EXPECT_EQ(auditoria(), QStringList());

    // With the document gone nothing refers to S1, so the same key and answer now delete it, and
    // only this attempt is audited.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODSERVI"), {QStringLiteral("S1")}));
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = 'S1'")), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Servicio No. S1")});
}

TEST_F(ServicioTest, TheSystemServiceIsNeitherEditedNorDeletedWhateverTheRights) {
    abrir();
    // ANA holds the rights here, so the refusal can only come from the row being the system's.
    const Qt::Key teclas[] = {Qt::Key_F9, Qt::Key_Delete};
    for (Qt::Key k : teclas) {
        SCOPED_TRACE(k);
        m_ui.clearCalls();
        ds().first();
        QTest::keyClick(grid(), k);
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!")});
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = '00'")), 1);
}

TEST_F(ServicioTest, EachActionNeedsItsRight) {
    // Takes away what the set-up granted, before the window opens.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    abrir();
    const struct {
        Qt::Key tecla;
        const char* mensaje;
    } casos[] = {
        {Qt::Key_Insert, "Operación de Insertar Servicios No Válida para el Usuario"},
        {Qt::Key_F9, "Operación de Modificar Servicios No Válida para el Usuario"},
        {Qt::Key_Delete, "Operación de Borrar Servicios No Válida para el Usuario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        // S1 is used because on "00" the edit and the delete would be refused as a system record,
        // whatever the rights.
        ASSERT_TRUE(ds().locate(QStringLiteral("CODSERVI"), {QStringLiteral("S1")}));
        QTest::keyClick(grid(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SERVICIO")), 2);
}

TEST_F(ServicioTest, ThePickersOfTheRecordAskTheirCatalogues) {
    abrir();
    editar(QStringLiteral("S1"));
    // The picker is not opened: the scripted answer says it was accepted and returned G2. The
    // record must then show the code and look up the name by itself.
    m_ui.answerModal(QStringLiteral("TGrupoServicio"), {true, {{QStringLiteral("codigo"), QStringLiteral("G2")}}});
    caja<QToolButton>("BtnGrupoSer")->click();
    EXPECT_EQ(texto("EdGrupoSer"), QStringLiteral("G2"));
    EXPECT_EQ(caja<QLabel>("LbGrupoSer")->text(), QStringLiteral("OPERATIVOS"));
    EXPECT_EQ(foco(), caja("EdGrupoSer"));

    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("900")}}});
    poner("Edcedservi", QString());
    QTest::keyClick(caja("Edcedservi"), Qt::Key_Space);
    // A picker returns a code, so 900 is BETO here, although the same text is ANA's tax number.
    EXPECT_EQ(texto("Edcedservi"), QStringLiteral("900"));
    EXPECT_EQ(caja<QLabel>("lblnomrespon")->text(), QStringLiteral("BETO GOMEZ"));

    m_ui.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("8315")}}});
    // The unfinished code is handed to the chart's picker in its arguments, as checked below, and
    // the one chosen replaces it.
    poner("EdExOrdDB", QStringLiteral("83"));
    caja<QToolButton>("BtnExOrdDB")->click();
    EXPECT_EQ(texto("EdExOrdDB"), QStringLiteral("8315"));

    // TUnidadF is not registered: its picker does nothing.
    caja<QToolButton>("Btnunidadf")->click();
    EXPECT_EQ(texto("Edunidadf"), QStringLiteral("U1"));

    // Keyed by window name, so its size counts the different windows asked for. The three are
    // those answered above; TUnidadF must not be among them.
    QVariantMap pedidos;
    for (const interaction::Call& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            pedidos.insert(c.name, c.arguments);
    EXPECT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos.value(QStringLiteral("TGrupoServicio")).toMap().value(QStringLiteral("todas")), true);
    EXPECT_EQ(pedidos.value(QStringLiteral("TTerceros")).toMap().value(QStringLiteral("terceros")),
              QStringLiteral("empleados"));
    EXPECT_EQ(pedidos.value(QStringLiteral("TCodcontable")).toMap().value(QStringLiteral("codigo")),
              QStringLiteral("83"));

    // Outside an edit the pickers stay shut.
    QTest::keyClick(foco(), Qt::Key_Escape);
    m_ui.clearCalls();
    caja<QToolButton>("BtnGrupoSer")->click();
    // No call of any kind, so not even a message tells the user that the record is not being
    // edited.
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(ServicioTest, EachWindowReturnsItsCodeAsAPicker) {
    // The windows can be opened by class name only once they are registered, so this comes before
    // any choice.
    RegistrarServicios(m_ventanas, m_global, m_datosAc);
    const struct {
        const char* clase;
        const char* codigo;
    } casos[] = {{"TServicio", "S1"}, {"TGrupoServicio", "G2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        const interaction::ModalResult r =
            elegir(m_ventanas, QString::fromLatin1(c.clase), QString::fromLatin1(c.codigo));
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QString::fromLatin1(c.codigo));
    }
}

TEST_F(ServicioTest, TheMenuEnablesServicesAndServiceGroups) {
    RegistrarServicios(m_ventanas, m_global, m_datosAc);
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TServicio")));
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TGrupoServicio")));
    // The units' window is not registered here, so its item stays disabled: the menu follows what
    // can be opened.
    EXPECT_FALSE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TUnidadF")));
}

// ---- service groups ----

class GrupoServicioTest : public ServicioTest {
protected:
    // The groups' window works on the same installed rules and company as the services', so S1 is
    // there using G1.
    void abrirGrupos() { abrir<TGrupoServicio>(m_reglas->GrupoSer); }
    data::ClientDataSet& grupos() { return m_datosAc.TGrupoSer; }
    int cuantos(const char* codigo) {
        return filas(QStringLiteral("SELECT COUNT(*) FROM GRUPOSER WHERE CODIGO = ?"), {QString::fromLatin1(codigo)});
    }
};

TEST_F(GrupoServicioTest, GroupsNeedNoRightAndAreAuditedOnceStored) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    abrirGrupos();
    QTest::keyClick(lista(), Qt::Key_Insert);
    // The first Return leaves the empty code without complaint. The second, from the description,
    // tries to save, and only then is the code asked for and the cursor sent back to it.
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar un Código al Grupo de Servicio")});
    EXPECT_EQ(foco(), caja("EdCampo1"));
    // Typed in small letters and stored in capitals: the audit entry below names it G3.
    escribir(QStringLiteral("g3"));
    tecla(Qt::Key_Return);
    escribir(QStringLiteral("apoyo"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(cuantos("G3"), 1);

    ASSERT_TRUE(grupos().locate(QStringLiteral("CODIGO"), {QStringLiteral("G3")}));
    QTest::keyClick(lista(), Qt::Key_F9);
    ASSERT_EQ(grupos().state(), data::State::Edit);
    // The code itself is changed, and the audit entry of the edit carries the new one, G3X.
    reemplazar("EdCampo1", QStringLiteral("G3X"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(cuantos("G3X"), 1);

    ASSERT_TRUE(grupos().locate(QStringLiteral("CODIGO"), {QStringLiteral("G3X")}));
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(cuantos("G3X"), 0);
    // One entry for each stored change, in order; the save refused for lack of a code leaves none.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Grupo Servicio No. G3"),
                                        QStringLiteral("Editar Grupo se Servicio No. G3X"),
                                        QStringLiteral("Borrar Grupo de Servicio No. G3X")}));
}

TEST_F(GrupoServicioTest, TheSystemGroupKeepsItsCodeAndIsNotDeleted) {
    abrirGrupos();
    grupos().first();
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Registro de Sistema. No se puede Borrar")});
    EXPECT_EQ(cuantos("00"), 1);

    QTest::keyClick(lista(), Qt::Key_F9);
    // The code is locked and the cursor goes to the description, unlike a service's edit, which
    // starts in the code.
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    EXPECT_EQ(foco(), caja("DBDescripcion"));
    // The text is added after the stored "SISTEMA", giving "SISTEMA PROPIO".
    escribir(QStringLiteral(" PROPIO"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM GRUPOSER WHERE DESCRIPCION = 'SISTEMA PROPIO'")), 1);

    // The lock belongs to the edit of the system group and must not stay on the box for a new
    // record.
    QTest::keyClick(caja("EdBuscar"), Qt::Key_Insert);
    EXPECT_FALSE(caja<QLineEdit>("EdCampo1")->isReadOnly()) << "another button frees the code again";
}

TEST_F(GrupoServicioTest, AGroupAServiceUsesIsKeptWithoutAuditRow) {
    abrirGrupos();
    // G1 is the group of S1 from the set-up, so no extra row is needed to make it used.
    ASSERT_TRUE(grupos().locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")}));
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(lista(), Qt::Key_Delete);
    // The user is asked first and the refusal follows the Yes. After it the group is still stored
    // and no audit entry says it was deleted.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar Grupo de Servicio"), kOtroUsuario}));
    EXPECT_EQ(cuantos("G1"), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

} // namespace
