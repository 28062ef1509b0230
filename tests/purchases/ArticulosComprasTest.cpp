/*
 * Drives the purchase catalogues (article lines, VAT, consumption-tax and ICA rates, and the
 * articles themselves) with simulated typing and checks the stored rows, the messages, the focused
 * box and the audit rows. The window under test sits in m_ventana, and the helpers that open a
 * record, fill boxes, save or cancel act on it, with ds() as its list. m_ui records messages and
 * holds the answers queued for questions, so it is cleared just before the action being judged. A
 * refused save leaves the window in its insert or edit state, and the test must correct or cancel
 * it before going on. Most cases run from tables in which a null message means that the record is
 * stored.
 */
#include "app/U_AbrirEmpresa.h"
#include "purchases/U_Articulos.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_LineaMat.h"
#include "purchases/U_RegistroCompras.h"
#include "purchases/U_TipoICA.h"
#include "purchases/U_TipoIco.h"
#include "purchases/U_TipoIva.h"
#include "tests/purchases/ComprasPrueba.h"
#include "tests/support/Registradas.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

using interaction::MessageKind;
using interaction::Result;

// The purchase catalogues' company with the rows the articles name: the asset groups "01"
// (furniture) and "00.01", "00.02" (services), the VAT rate "19", the consumption-tax rate "08",
// the line "L1" and the accounting group "G1".
class ArticulosComprasTest : public ComprasPrueba {
protected:
    // The base fixture goes first because the rows are inserted through m_datos.BDActual. No ids
    // are given here: the database numbers the rows, so tests that need an id look it up by code.
    void SetUp() override {
        ComprasPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const auto& [codigo, nombre] :
             {std::pair{"01", "MUEBLES"}, std::pair{"00.01", "ASEO"}, std::pair{"00.02", "VIGILANCIA"}})
            b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES (?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
        b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)"));
        b.execute(QStringLiteral("INSERT INTO TIPOICO (CODIGO, PORCICO) VALUES ('08', 8)"));
        b.execute(QStringLiteral("INSERT INTO LINEAMAT (CODIGO, DESCRIP) VALUES ('L1', 'LINEA UNO')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, CLASIFIGCONT) VALUES ('G1', 'CONTABLE', '1')"));
    }

    // An article written straight into the table, in the group of that code.
    void articulo(const char* codigo, const char* barra, const char* nombre, const char* grupo = "01") {
        // The group id is found by code inside the INSERT, so a code missing from GRUPMAT inserts
        // no row and raises no error; the test would only notice later. A null `barra` is stored
        // as NULL, not as empty text. Going straight to the table skips the window's checks and
        // leaves no audit row, which tests comparing the whole audit list rely on.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, CODBARRA, DESCRIP, GRUPMATID, TIPOIVAID, FACTOR) "
                           "SELECT ?, ?, ?, GRUPMATID, 1, 1 FROM GRUPMAT WHERE CODIGO = ?"),
            {QString::fromLatin1(codigo), barra ? QVariant(QString::fromLatin1(barra)) : QVariant(),
             QString::fromLatin1(nombre), QString::fromLatin1(grupo)});
    }
    // Opens a window only when there is none or another catalogue is open, so an earlier search or
    // an unfinished record survives repeated calls. The static_cast relies on that check of the
    // object name: without it, a rate window could be taken for the article one.
    TArticulos& articulos() {
        if (!m_ventana || m_ventana->objectName() != u"TArticulos")
            abrir(std::make_unique<TArticulos>(m_global, m_datosAc));
        return static_cast<TArticulos&>(*m_ventana);
    }
    // A search of the article list as the user types it: the column chosen with its key (F5 to
    // F8), the text's first character in the list, the rest in the search box, Return.
    void buscar(Qt::Key columna, const QString& texto) {
        // The column key must reach the list, so a window that is not in list mode is first sent
        // back to it with Escape.
        if (!m_ventana->ModoLista())
            QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
        QTest::keyClick(grid(), columna);
        // For "MUE:CO" the list receives "M" and the search box "UE:CO". A text of one character,
        // such as "*", leaves the box nothing to type but Return.
        QTest::keyClicks(grid(), texto.left(1));
        QTest::keyClicks(caja("EdBuscar"), texto.mid(1));
        QTest::keyClick(caja("EdBuscar"), Qt::Key_Return);
    }
    // The codes come in the list's current order, so a caller that doesn't want to depend on the
    // sorting has to sort them itself.
    QStringList codigosListados() {
        QStringList codigos;
        for (int r = 0; r < ds().recordCount(); ++r)
            codigos << ds().valueAt(r, ds().fieldIndex(u"CODIGO")).toString();
        return codigos;
    }
    // A new article typed in the window: code, name and the code boxes given, saved with F11.
    QStringList insertarArticulo(const QString& codigo, const QString& nombre,
                                 std::initializer_list<std::pair<const char*, const char*>> cajas = {}) {
        // Reuses the open article window, so a loop may call this repeatedly. After a refusal the
        // new record is still open, and the caller has to cancel it before the next call.
        articulos();
        if (!m_ventana->ModoLista())
            QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
        nuevo();
        poner("EdCampo1", codigo);
        poner("DBDescrip", nombre);
        for (const auto& [nombreCaja, valor] : cajas)
            poner(nombreCaja, QString::fromLatin1(valor));
        // Whatever was said while typing is dropped here, so the returned texts belong to the save
        // alone; an empty list means it raised no message.
        m_ui.clearCalls();
        grabar();
        return m_ui.messageTexts();
    }
    QVariant articuloCol(const char* col, const QString& codigo) { return columna("MATERIALCOM", col, codigo); }
};

TEST_F(ArticulosComprasTest, TheFiveItemsAreEnabledAndEachWindowAnswersItsCodeAsAPicker) {
    interaction::ModalWindows ventanas;
    RegistrarCatalogosCompras(ventanas, m_global, m_datosAc);
    for (const char* clase : {"TLineaMat", "TTipoIva", "TTipoIco", "TTipoICA", "TArticulos"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
    // The fixture has no article or ICA rate of its own to pick, so both are added here under the
    // code "P1"; "L1", "19" and "08" come from SetUp.
    articulo("P1", nullptr, "PICKER");
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TIPOICA2 (CODICA, ACTIVIDAD, PORCICA) VALUES ('P1', 'X', 7)"));
    const struct {
        const char* clase;
        const char* codigo;
    } casos[] = {{"TLineaMat", "L1"}, {"TTipoIva", "19"}, {"TTipoIco", "08"}, {"TTipoICA", "P1"}, {"TArticulos", "P1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        // The whole result map is compared, so a picker that returned another value beside
        // "codigo" would fail too.
        const auto r = elegir(ventanas, QString::fromLatin1(c.clase), QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QString::fromLatin1(c.codigo)}}));
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());

    // For a company not of type "P" the consumption-tax item is hidden with the other purchase items.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    Registradas registradas(ventanas);
    interaction::ScopedService alcance(registradas);
    TGLobalAC contable{m_global};
    TGlobalI compras;
    TPrincipalAc principal(m_global, contable, compras);
    principal.show();
    for (const char* clase : {"TLineaMat", "TTipoIva", "TTipoIco", "TTipoICA", "TArticulos"})
        EXPECT_FALSE(principal.Accion(QString::fromLatin1(clase))->isVisible()) << clase;
}

// One member of the rates' pattern, as its tests need it.
struct MiembroTasaPrueba {
    const char* tabla;
    // A function rather than a window, because each test hands a newly built window over to abrir
    // and several tests go through the same members.
    std::function<std::unique_ptr<TfrmCatalogo>(TGlobalC&, TDatosAc&)> crear;
    const char* cajaSegunda; // the description or the percentage
    const char* faltaCodigo;
    const char* faltaPorcentaje; // nullptr: the lines, which have none
    // Null for the lines, like `faltaPorcentaje`, since any text is accepted as their description.
    const char* invalido;
    // Kept for each member because the texts differ: the lines' one has no final full stop and the
    // two rates' ones have it.
    const char* sistema;
};

// The tests read `faltaPorcentaje` as the mark of a rate. A further member with a percentage must
// therefore fill both percentage messages, or its bad values would be expected to be stored.
const MiembroTasaPrueba kMiembros[] = {
    {"LINEAMAT", [](TGlobalC& g, TDatosAc& d) { return std::make_unique<TLineaMat>(g, d); }, "DBDescrip",
     "Debe asignar un Código a la Línea de Artículo", nullptr, nullptr, "Registro de Sistema. No se puede Borrar"},
    {"TIPOIVA", [](TGlobalC& g, TDatosAc& d) { return std::make_unique<TTipoIva>(g, d); }, "DBPorcIva",
     "Debe asignar un Código al Tipo de Iva", "Debe asignar el Valor del Porcentaje al Tipo de Iva",
     "Debe asignar un Porcentaje de Iva válido", "Registro de Sistema. No se puede Borrar."},
    {"TIPOICO", [](TGlobalC& g, TDatosAc& d) { return std::make_unique<TTipoIco>(g, d); }, "DBPorcIco",
     "Debe asignar un Código al Tipo de Impuesto al Consumo",
     "Debe asignar el Valor del Porcentaje al Tipo de Impuesto al Consumo",
     "Debe asignar un Porcentaje de Impuesto al Consumo válido", "Registro de Sistema. No se puede Borrar."},
};

TEST_F(ArticulosComprasTest, RateSaveRefusalsAreShownOnceAndTheBoundsAreAccepted) {
    for (const MiembroTasaPrueba& m : kMiembros) {
        abrir(m.crear(m_global, m_datosAc));
        const bool porcentaje = m.faltaPorcentaje != nullptr;
        // The same rows serve rates and lines. For a rate, empty, "abc", "100.5" and "-1" are
        // refused, while "0" and "100" are stored, so both bounds are included. For the lines the
        // second box is a description, so R1 to R6 are all stored, even R1 with its empty text.
        const struct {
            const char* codigo;
            const char* segunda;
            const char* mensaje; // nullptr: stored
            const char* foco;
        } casos[] = {
            {"", "5", m.faltaCodigo, "EdCampo1"},
            {"R1", "", porcentaje ? m.faltaPorcentaje : nullptr, m.cajaSegunda},
            {"R2", "abc", porcentaje ? m.invalido : nullptr, m.cajaSegunda},
            {"R3", "100.5", porcentaje ? m.invalido : nullptr, m.cajaSegunda},
            {"R4", "-1", porcentaje ? m.invalido : nullptr, m.cajaSegunda},
            {"R5", "0", nullptr, nullptr},
            {"R6", "100", nullptr, nullptr},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(QString(QString::fromLatin1(m.tabla) + u' ' + QString::fromLatin1(c.segunda)).toStdString());
            nuevo();
            poner("EdCampo1", QString::fromLatin1(c.codigo));
            poner(m.cajaSegunda, QString::fromLatin1(c.segunda));
            // Cleared after typing, so that only the save's messages are compared; the exact list
            // also catches a refusal shown twice.
            m_ui.clearCalls();
            grabar();
            if (c.mensaje) {
                EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
                EXPECT_EQ(foco(), caja(c.foco));
                // A refusal must keep the record open with what was typed, instead of dropping it.
                EXPECT_EQ(ds().state(), data::State::Insert);
                EXPECT_EQ(columna(m.tabla, "COUNT(*)", QString::fromLatin1(c.codigo)).toInt(), 0);
                // Without this the next nuevo would start while the refused record is still open.
                cancelar();
            } else {
                EXPECT_EQ(m_ui.messageTexts(), QStringList());
                EXPECT_EQ(columna(m.tabla, "COUNT(*)", QString::fromLatin1(c.codigo)).toInt(), 1);
            }
        }
    }
    // The bounds are read back from the tables, since a save without messages does not prove that
    // the value arrived unchanged.
    EXPECT_EQ(columna("TIPOIVA", "PORCIVA", QStringLiteral("R6")).toDouble(), 100.0);
    EXPECT_EQ(columna("TIPOICO", "PORCICO", QStringLiteral("R5")).toDouble(), 0.0);
    // R4 appears for the lines because "-1" was an ordinary description there, whereas the same
    // code was refused for both rates; R5 and R6 are the accepted bounds.
    const QStringList filas = auditoria();
    for (const char* texto : {"Insertar Tipo de Iva No. R5", "Insertar Tipo de Impuesto al Consumo No. R6",
                              "Insertar Línea de Artículo No. R4"})
        EXPECT_TRUE(filas.contains(QString::fromUtf8(texto))) << texto;
}

TEST_F(ArticulosComprasTest, TheVatRateStoresItsDeductibleAccountAndTheListShowsItsCode) {
    abrir(std::make_unique<TTipoIva>(m_global, m_datosAc));
    nuevo();
    poner("EdCampo1", QStringLiteral("16"));
    poner("DBPorcIva", QStringLiteral("16"));
    // No account has this code, so the save must stop, say so and put the focus in the account
    // box.
    poner("EdCtaIVAdes", QStringLiteral("9999.99"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cuenta No existe")});
    EXPECT_EQ(foco(), caja("EdCtaIVAdes"));
    // Typed into the record that the refusal left open: there is no second nuevo, so the code and
    // the percentage entered before must still be there for this save.
    poner("EdCtaIVAdes", QStringLiteral("2367.01"));
    grabar();
    // The box takes an account code but the column holds the account's id; the list, checked next,
    // turns that id back into the code.
    EXPECT_EQ(columna("TIPOIVA", "PUCIDIVADES", QStringLiteral("16")).toLongLong(), cuenta("2367.01"));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("16")}));
    EXPECT_EQ(ds().value(u"CTAIVADES").toString(), QStringLiteral("2367.01"));
    // An emptied account box leaves the rate without one.
    m_ventana->Preparar({{QStringLiteral("todas"), true}});
    editar(QStringLiteral("16"));
    EXPECT_EQ(texto("EdCtaIVAdes"), QStringLiteral("2367.01"));
    EXPECT_EQ(caja<QLabel>("lbCtaIVAdes")->text(), QStringLiteral("CUENTA 2367.01"));
    // Clearing the box has to write NULL on an edit. Leaving the column out of the update would
    // keep the old account, and the rate would still point to 2367.01.
    poner("EdCtaIVAdes", QString());
    grabar();
    EXPECT_TRUE(columna("TIPOIVA", "PUCIDIVADES", QStringLiteral("16")).isNull());
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Editar Tipo de Iva No. 16")));
}

// The records "00", with every right: never deleted, the message before any right; in an edit
// their code, and a rate's percentage, stay read-only.
TEST_F(ArticulosComprasTest, TheSystemRecordsAreNeverDeletedAndKeepTheirCodeAndPercentage) {
    for (const MiembroTasaPrueba& m : kMiembros) {
        SCOPED_TRACE(m.tabla);
        abrir(m.crear(m_global, m_datosAc));
        ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("00")}));
        m_ui.clearCalls();
        QTest::keyClick(grid(), Qt::Key_Delete);
        ASSERT_EQ(m_ui.messages().size(), 1U);
        // An information message and no question: nothing was queued with m_ui.answer, so the
        // refusal has to come before any confirmation.
        EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Information);
        EXPECT_EQ(m_ui.messages()[0].text, QString::fromUtf8(m.sistema));
        EXPECT_EQ(columna(m.tabla, "COUNT(*)", QStringLiteral("00")).toInt(), 1);
        editar(QStringLiteral("00"));
        EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
        // The comparison works both ways: a rate's percentage must be read-only, while for the
        // lines, whose `faltaPorcentaje` is null, the description of "00" must stay editable.
        EXPECT_EQ(caja<QLineEdit>(m.cajaSegunda)->isReadOnly(), m.faltaPorcentaje != nullptr);
        cancelar();
        // A new record right after editing "00" must have both boxes open again, as the read-only
        // state belongs to the record and not to the window.
        nuevo();
        EXPECT_FALSE(caja<QLineEdit>("EdCampo1")->isReadOnly());
        EXPECT_FALSE(caja<QLineEdit>(m.cajaSegunda)->isReadOnly());
        cancelar();
    }
    EXPECT_EQ(auditoria().filter(QStringLiteral("Borrar")), QStringList());
}

TEST_F(ArticulosComprasTest, ARefusedRateDeleteKeepsTheRateAndWritesNoAuditRow) {
    articulo("A1", nullptr, "CON IVA");
    // There is no WHERE, so all the articles now use the rate "19". This reference is what makes
    // the database refuse the delete below.
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE MATERIALCOM SET TIPOIVAID = (SELECT TIPOIVAID FROM TIPOIVA WHERE CODIGO = '19')"));
    abrir(std::make_unique<TTipoIva>(m_global, m_datosAc));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("19")}));
    m_ui.clearCalls();
    // The answer is queued before the key is pressed because the question is asked while the key
    // is being handled.
    m_ui.answer(Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // Two messages in order: the confirmation, then the refusal. The rates show the general text
    // data::kOtroUsuarioEditando here, unlike the ICA rates, whose message carries the database's
    // own reason.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Eliminar Tipo de Iva"), data::kOtroUsuarioEditando.toString()}));
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    // The row must be in the list as well as in the table, otherwise the user would believe the
    // rate was gone until the next reload.
    EXPECT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("19")})) << "still listed";
    EXPECT_EQ(columna("TIPOIVA", "COUNT(*)", QStringLiteral("19")).toInt(), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ArticulosComprasTest, IcaRatesRefusalsOuterJoinedListAndTheDatabasesDeleteText) {
    abrir(std::make_unique<TTipoICA>(m_global, m_datosAc));
    const struct {
        const char* codigo;
        const char* actividad;
        const char* tasa;
        const char* cuentas[3];
        const char* mensaje; // nullptr: stored
        const char* foco;
    } casos[] = {
        {"", "A", "5", {"", "", ""}, "Debe asignar el Código del Tipo de Ica", "EdCampo1"},
        {"I1", "", "5", {"", "", ""}, "Debe asignar la Actividad del Tipo de Ica", "DBActividad"},
        {"I1", "A", "", {"", "", ""}, "Debe asignar el Valor del Porcentaje al Tipo de Ica", "DBPorcIca"},
        {"I1", "A", "x", {"", "", ""}, "Debe asignar un Porcentaje de Ica válido", "DBPorcIca"},
        {"I1", "A", "101", {"", "", ""}, "Debe asignar un Porcentaje de Ica válido", "DBPorcIca"},
        {"I1", "A", "5", {"9999", "", ""}, "Cuenta No existe", "EdCtaICA"},
        {"I1", "A", "5", {"", "9999", ""}, "cuenta No existe", "EdCtaVent"},
        {"I1", "A", "5", {"", "", "9999"}, "cuenta No existe", "EdCtaAutoReteIcaV"},
        {"I1", "A", "9.66", {"", "", ""}, nullptr, nullptr},
        {"I2", "B", "7", {"1110.05", "2367.01", "1110"}, nullptr, nullptr},
    };
    // In the same order as `cuentas` in each case: a code in the first position goes to EdCtaICA,
    // in the second to EdCtaVent and in the third to EdCtaAutoReteIcaV.
    const char* cajas[] = {"EdCtaICA", "EdCtaVent", "EdCtaAutoReteIcaV"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje ? c.mensaje : c.codigo);
        nuevo();
        poner("EdCampo1", QString::fromLatin1(c.codigo));
        poner("DBActividad", QString::fromLatin1(c.actividad));
        poner("DBPorcIca", QString::fromLatin1(c.tasa));
        for (int i = 0; i < 3; ++i)
            poner(cajas[i], QString::fromLatin1(c.cuentas[i]));
        m_ui.clearCalls();
        grabar();
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(foco(), caja(c.foco));
            // Counts the whole table, which works only because the refused cases come before the
            // stored ones; a refusal added after I1 is stored would find one row here. The same
            // order lets the refused cases reuse the code I1.
            EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TIPOICA2")), 0);
            cancelar();
            continue;
        }
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        // The rate without a purchase account stays listed.
        ASSERT_EQ(ds().recordCount(), 1);
        // After a save the list holds just the saved rate: once I2 is stored it shows I2 alone,
        // although I1 is in the table too.
        EXPECT_EQ(ds().value(u"CODICA").toString(), QString::fromLatin1(c.codigo));
    }
    // The list is still on I2, the last rate saved, and CUENTA is the code of its first account.
    EXPECT_EQ(ds().value(u"CUENTA").toString(), QStringLiteral("1110.05"));
    // Empty account boxes are stored as NULL in all three columns, and CODACT, which the test
    // never fills, becomes "00".
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TIPOICA2 WHERE CODICA = 'I1' AND PUCID IS NULL AND PUCIDV IS "
                                   "NULL AND CTAAUTOICAV IS NULL AND CODACT = '00'")),
              1);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TIPOICA2 WHERE CODICA = 'I2' AND CTAAUTOICAV = ?"),
                    {cuenta("1110")}),
              1);
    // The audit text names an ICA rate by its percentage, not by its code as the other rates'
    // texts do.
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Insertar Tipo de Ica 9.66%")));

    // A rate a purchase refers to: the database's refusal, in the user's words, after the warning's.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, TIPOICA2ID) SELECT 1, "
                       "'FC', '1', '00', (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), (SELECT AREADID FROM AREAD "
                       "WHERE CODAREAD = '00'), TIPOICA2ID FROM TIPOICA2 WHERE CODICA = 'I2'"));
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    // The Delete key is sent to the list, so the window has to be back in list mode after the last
    // save.
    if (!m_ventana->ModoLista())
        QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
    QTest::keyClick(grid(), Qt::Key_Delete);
    const QStringList textos = m_ui.messageTexts();
    // An ASSERT, because the lines below index both texts and would read past the end of a shorter
    // list.
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(textos[0], QStringLiteral("Eliminar Tipo de Ica"));
    // Only the beginning and the end are compared, which leaves free whatever the message may
    // carry between the window's words and the database's reason.
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Ocurrió la siguiente Advertencia al eliminar el Tipo de Rete "
                                                    "Ica: ")))
        << textos[1].toStdString();
    EXPECT_TRUE(textos[1].endsWith(
        QStringLiteral("El registro no se puede borrar ni cambiar porque otros datos lo usan (tabla KARDEX).")))
        << textos[1].toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TIPOICA2 WHERE CODICA = 'I2'")), 1);
    EXPECT_EQ(auditoria().filter(QStringLiteral("Borrar")), QStringList());
}

TEST_F(ArticulosComprasTest, AnArticleWithEmptyCodeBoxesTakesTheSystemRowsAndAFactorOfOne) {
    // Typed in lower case but looked up as "A1" from here on, and the audit row also says A1: the
    // window turns the code into capitals.
    EXPECT_EQ(insertarArticulo(QStringLiteral("a1"), QStringLiteral("silla")), QStringList());
    // 1 is the id of the system row in each of these tables, so an empty box still gives the
    // article a valid reference instead of NULL.
    for (const char* id : {"GRUPMATID", "TIPOIVAID", "TIPOICOID", "LINEAMATID", "GCMATID"})
        EXPECT_EQ(articuloCol(id, QStringLiteral("A1")).toInt(), 1) << id;
    EXPECT_EQ(articuloCol("FACTOR", QStringLiteral("A1")).toDouble(), 1.0);
    EXPECT_EQ(articuloCol("INACTIVO", QStringLiteral("A1")).toString(), QStringLiteral("N"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Artículo No. A1")});

    // The codes typed are stored as ids; the factor 0 as 1.
    nuevo();
    poner("EdCampo1", QStringLiteral("A2"));
    poner("DBDescrip", QStringLiteral("MESA"));
    for (const auto& [nombre, valor] : {std::pair{"EdGrupo", "01"}, std::pair{"EdIva", "19"}, std::pair{"EdIco", "08"},
                                        std::pair{"EdLinea", "L1"}, std::pair{"EdGrupoCont", "G1"}})
        poner(nombre, QString::fromLatin1(valor));
    EXPECT_EQ(caja<QLabel>("lbIva")->text(), QStringLiteral("19 %"));
    // Set in the dataset after the boxes are filled, so the zero reaches the save itself, which
    // has to store 1 in its place.
    ds().setValue(u"FACTOR", 0.0);
    grabar();
    EXPECT_EQ(articuloCol("FACTOR", QStringLiteral("A2")).toDouble(), 1.0);
    // The ids were numbered by the database, so the expected value is looked up by code instead of
    // being written as a number.
    EXPECT_EQ(articuloCol("TIPOIVAID", QStringLiteral("A2")), columna("TIPOIVA", "TIPOIVAID", QStringLiteral("19")));
    EXPECT_EQ(articuloCol("GCMATID", QStringLiteral("A2")), columna("GCMAT", "GCMATID", QStringLiteral("G1")));
    // Shown again from the stored ids, with one query for the five.
    editar(QStringLiteral("A2"));
    // The boxes and their labels are filled again from the ids: TIPOICOID gives the code "08" and
    // the text "8 %".
    EXPECT_EQ(texto("EdIco"), QStringLiteral("08"));
    EXPECT_EQ(caja<QLabel>("lbIco")->text(), QStringLiteral("8 %"));
    EXPECT_EQ(caja<QLabel>("lbLinea")->text(), QStringLiteral("LINEA UNO"));
    cancelar();

    const struct {
        const char* caja;
        const char* mensaje;
    } desconocidos[] = {{"EdGrupo", "El Grupo de Artículo  No. ZZ no existe"},
                        {"EdIva", "El Tipo de Iva No. ZZ no existe"},
                        {"EdIco", "El Tipo de Ico No. ZZ no existe"},
                        {"EdLinea", "La Línea del Artículo  No. ZZ no existe"},
                        {"EdGrupoCont", "El Grupo Contable de Artículo  No. ZZ no existe"}};
    for (const auto& d : desconocidos) {
        SCOPED_TRACE(d.caja);
        // The code A3 can be tried for each box because no attempt stores it. The other boxes are
        // left alone, so the message can only concern the box that received "ZZ".
        EXPECT_EQ(insertarArticulo(QStringLiteral("A3"), QStringLiteral("X"), {{d.caja, "ZZ"}}),
                  QStringList{QString::fromUtf8(d.mensaje)});
        EXPECT_EQ(foco(), caja(d.caja));
        EXPECT_EQ(articuloCol("COUNT(*)", QStringLiteral("A3")).toInt(), 0);
        cancelar();
    }
    const struct {
        const char* fecha;
        const char* nombre;
        const char* mensaje;
        const char* foco;
    } otros[] = {{"31/02/2024", "X", "Fecha de Actualización no válida", "edFechaAct"},
                 {"", "", "Debe asignar un Nombre al Artículo", "DBDescrip"}};
    // 31 February is refused although the name is filled in. In the second case the date is empty
    // as well as the name, and only the name is complained about, so an article may go without
    // that date.
    for (const auto& o : otros) {
        SCOPED_TRACE(o.mensaje);
        nuevo();
        poner("EdCampo1", QStringLiteral("A4"));
        poner("edFechaAct", QString::fromLatin1(o.fecha));
        poner("DBDescrip", QString::fromLatin1(o.nombre));
        m_ui.clearCalls();
        grabar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(o.mensaje)});
        EXPECT_EQ(foco(), caja(o.foco));
        cancelar();
    }
}

TEST_F(ArticulosComprasTest, TheCodeAndBarcodeCheck) {
    articulo("B1", "7701", "CON BARRA");
    // Codes and barcodes are checked as one set. With B1/7701 stored, a new code may be neither B1
    // nor 7701, and a new barcode may be neither of them. An article's own values don't count
    // against it: N2 may be its own barcode, and B1 can be saved again unchanged.
    const struct {
        const char* editado; // nullptr: a new article "N…"
        const char* codigo;
        const char* barra;
        const char* mensaje; // nullptr: stored
        const char* foco;
    } casos[] = {
        {nullptr, "B1", "", "Debe asignar otro Código al Artículo porque ya Existe un Artículo con ese Código !!!",
         "EdCampo1"},
        {nullptr, "7701", "",
         "Debe asignar otro Código al Artículo porque ya Existe un Artículo con ese Código de Barras !!!", "EdCampo1"},
        {nullptr, "N1", "B1",
         "Debe asignar otro Código de Barras porque ya Existe un Artículo con ese Código de Artículo !!!",
         "DBCodBarra"},
        {nullptr, "N1", "7701",
         "Debe asignar otro Código de Barras porque ya Existe un Artículo con ese Código de Barras !!!", "DBCodBarra"},
        {nullptr, "N2", "N2", nullptr, nullptr}, // its own code as its barcode
        {"B1", "B1", "7701", nullptr, nullptr},  // an edit saved unchanged
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.codigo) + u'/' + QString::fromLatin1(c.barra)).toStdString());
        articulos();
        if (c.editado) {
            // The article window opens listing only the system article, so B1 has to be searched
            // for before it can be edited.
            buscar(Qt::Key_F5, QString::fromLatin1(c.editado));
            editar(QString::fromLatin1(c.editado));
        } else {
            if (!m_ventana->ModoLista())
                QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
            nuevo();
            poner("EdCampo1", QString::fromLatin1(c.codigo));
            poner("DBDescrip", QStringLiteral("NUEVO"));
            // The barcode box is on the second page, which is brought forward to type in it. Going
            // back to the first page afterwards matters: the save then starts with that box out of
            // sight, and a refusal has to bring its page forward by itself.
            static_cast<TArticulos&>(*m_ventana).pcArticulo->setCurrentIndex(1);
            poner("DBCodBarra", QString::fromLatin1(c.barra));
            static_cast<TArticulos&>(*m_ventana).pcArticulo->setCurrentIndex(0);
        }
        m_ui.clearCalls();
        grabar();
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(foco(), caja(c.foco));
            if (QLatin1String(c.foco) == QLatin1String("DBCodBarra")) {
                // The focus alone would not prove it: the user must also see the page that holds
                // the refused barcode.
                EXPECT_EQ(articulos().pcArticulo->currentWidget()->objectName(), QStringLiteral("tsCodigoBarra"));
            }
            cancelar();
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(ds().state(), data::State::Browse);
        }
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MATERIALCOM WHERE CODIGO = 'N2' AND CODBARRA = 'N2'")), 1);
    // Both attempts with N1 were refused, so no row may exist under that code.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MATERIALCOM WHERE CODIGO = 'N1'")), 0);
}

TEST_F(ArticulosComprasTest, AnArticleDoesNotMoveBetweenAServicesGroupAndAnother) {
    articulo("M1", nullptr, "MUEBLE", "01");
    articulo("S1", nullptr, "SERVICIO", "00.01");
    // Groups under "00." are services. M1 to 00.02 and S1 to 01 cross the border and are refused;
    // S1 from 00.01 to 00.02 stays among services, and M1 keeps its own group. The accepted moves
    // come last, so each refusal is tried against the article's first group.
    const struct {
        const char* articulo;
        const char* grupo;
        bool rechazado;
    } casos[] = {{"M1", "00.02", true}, {"S1", "01", true}, {"S1", "00.02", false}, {"M1", "01", false}};
    articulos();
    // "*" lists all the articles, so both M1 and S1 can be opened from the same list without
    // another search.
    buscar(Qt::Key_F5, QStringLiteral("*"));
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.articulo) + u'>' + QString::fromLatin1(c.grupo)).toStdString());
        editar(QString::fromLatin1(c.articulo));
        poner("EdGrupo", QString::fromLatin1(c.grupo));
        m_ui.clearCalls();
        grabar();
        if (c.rechazado) {
            EXPECT_EQ(m_ui.messageTexts(),
                      QStringList{QStringLiteral(
                          "No puede cambiar el grupo del Artículo de uno de Servicios a otro o viceversa")});
            EXPECT_EQ(foco(), caja("EdGrupo"));
            // The edit stays open after the refusal, so the user can choose another group without
            // losing the rest.
            EXPECT_EQ(ds().state(), data::State::Edit);
            cancelar();
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(articuloCol("GRUPMATID", QString::fromLatin1(c.articulo)),
                      columna("GRUPMAT", "GRUPMATID", QString::fromLatin1(c.grupo)));
        }
    }
    // A new article goes into any group.
    EXPECT_EQ(insertarArticulo(QStringLiteral("S2"), QStringLiteral("OTRO"), {{"EdGrupo", "00.01"}}), QStringList());
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Editar Artículo No. S1")));
}

TEST_F(ArticulosComprasTest, SearchesAreBoundStatementsOverCodeBarcodeGroupAndName) {
    articulo("C1", "9901", "CAMA");
    articulo("C2", nullptr, "COMEDOR");
    articulo("X9", "C100", "CAJON");
    articulo("V1", nullptr, "VIGILANTE NOCHE", "00.02");
    articulo("Q1", nullptr, "O'BRIEN");
    articulos();
    EXPECT_EQ(codigosListados(), QStringList{QStringLiteral("00")}) << "the list opens on the system article";
    // F5 with "C" finds C1 and C2 by code and X9 by its barcode C100. F6 matches the beginning of
    // the name, and "%" stands for any text, so "C%OR" finds COMEDOR. The quote in "O'B" must
    // travel as data. With F7 the part before ":" is the group's name and the part after it the
    // article's: MUE for MUEBLES and CO for COMEDOR.
    const struct {
        Qt::Key columna;
        const char* texto;
        QStringList codigos;
        const char* titulo;
    } casos[] = {
        // By code or barcode, each article once.
        {Qt::Key_F5, "C", {"C1", "C2", "X9"}, "Modo Filtrado: CODIGO=C"},
        {Qt::Key_F6, "CA", {"C1", "X9"}, "Modo Filtrado: DESCRIP=CA"},
        {Qt::Key_F6, "C%OR", {"C2"}, "Modo Filtrado: DESCRIP=C%OR"},
        {Qt::Key_F6, "O'B", {"Q1"}, "Modo Filtrado: DESCRIP=O'B"},
        {Qt::Key_F7, "MUE:CO", {"C2"}, "Modo Filtrado: CODGRUPO;DESCRIP=MUE:CO"},
        {Qt::Key_F7, "VIG", {"V1"}, "Modo Filtrado: CODGRUPO;DESCRIP=VIG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        m_ui.clearCalls();
        buscar(c.columna, QString::fromLatin1(c.texto));
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        QStringList codigos = codigosListados();
        // The expected codes are written in code order, while the list may be sorted by the column
        // searched.
        codigos.sort();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(caja<QLabel>("lbltitulo")->text(), QString::fromLatin1(c.titulo));
    }
    m_ui.clearCalls();
    buscar(Qt::Key_F5, QStringLiteral("ZZ"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Artículo no Encontrado!!!")});
    // V1 is what the last case of the table, "VIG", left in the list; a search without results
    // must not leave it empty.
    EXPECT_EQ(codigosListados(), QStringList{QStringLiteral("V1")}) << "the previous rows come back";
    buscar(Qt::Key_F5, QStringLiteral("*"));
    // The five articles inserted above plus the system article "00".
    EXPECT_EQ(ds().recordCount(), 6);
}

TEST_F(ArticulosComprasTest, AConcurrentEditIsRefusedAndARefusedDeleteKeepsTheArticle) {
    articulo("E1", nullptr, "ESCRITORIO");
    articulos();
    buscar(Qt::Key_F5, QStringLiteral("E1"));
    editar(QStringLiteral("E1"));
    poner("DBDescrip", QStringLiteral("MIO"));
    // Stands for another user saving while this edit is open: the row changes in the table after
    // the window has read it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALCOM SET DESCRIP = 'DE OTRO' WHERE CODIGO = 'E1'"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{data::kDatosModificados.toString()});
    // The other user's name must survive, so the refused save may not overwrite it, and the list
    // then shows that name and not "MIO".
    EXPECT_EQ(articuloCol("DESCRIP", QStringLiteral("E1")).toString(), QStringLiteral("DE OTRO"));
    EXPECT_EQ(ds().value(u"DESCRIP").toString(), QStringLiteral("DE OTRO")) << "the list refreshed";

    // An article a purchase line names is not deleted.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO KARDEX (KARDEXID, SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID) SELECT 1, 1, "
                       "'FC', '1', '00', (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), (SELECT AREADID FROM AREAD "
                       "WHERE CODAREAD = '00') FROM RDB$DATABASE"));
    // It is the purchase line that names the article; the KARDEX row is there only because the
    // line needs a purchase to belong to.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID) SELECT 1, MATID FROM MATERIALCOM WHERE CODIGO = 'E1'"));
    // Leaves the record and returns to the list, where the Delete key has to arrive.
    QTest::keyClick(caja("EdBuscar"), Qt::Key_Escape);
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar Artículo"),
                                                QStringLiteral("Articulo tiene movimiento. No se puede Eliminar!!!")}));
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(articuloCol("COUNT(*)", QStringLiteral("E1")).toInt(), 1);
    EXPECT_EQ(auditoria().filter(QStringLiteral("Borrar")), QStringList());
    // The system article is never deleted, and its code is fixed in an edit.
    m_ventana->Preparar({{QStringLiteral("codigo"), QStringLiteral("00")}});
    m_ui.clearCalls();
    // No answer is queued and a single message is expected: the system article is refused before
    // the user is asked to confirm.
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Registro de Sistema. No se puede Borrar")});
    editar(QStringLiteral("00"));
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    // With the code read-only, the edit starts in the first box that can be changed, the name.
    EXPECT_EQ(foco(), caja("DBDescrip"));
    cancelar();
}

TEST_F(ArticulosComprasTest, TheInactiveBoxIsStoredAndAPurchaseWithAnInactiveArticleIsListed) {
    articulo("I1", "0000000077", "ACTIVO");
    articulos();
    buscar(Qt::Key_F5, QStringLiteral("I1"));
    editar(QStringLiteral("I1"));
    // The article was written without INACTIVO, so a single click ticks the box, and the save has
    // to store "S".
    caja<QAbstractButton>("CkInactivo")->click();
    grabar();
    EXPECT_EQ(articuloCol("INACTIVO", QStringLiteral("I1")).toString(), QStringLiteral("S"));

    db::Attachment& b = m_datos.BDActual;
    // RDB$DATABASE is Firebird's one-row system table, so the SELECT gives exactly one purchase.
    // Its id is fixed at 5 because the lines and the calls below refer to it.
    b.execute(
        QStringLiteral("INSERT INTO KARDEX (KARDEXID, SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID) SELECT 5, 1, "
                       "'FC', '5', '00', (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), (SELECT AREADID FROM AREAD "
                       "WHERE CODAREAD = '00') FROM RDB$DATABASE"));
    EXPECT_FALSE(TGlobalI::ValidarArticulosInactivos(m_global, 5)) << "no lines";
    // One line for each article in the table, the system one included, so the check has to pick
    // out I1 among active articles.
    b.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID) SELECT 5, MATID FROM MATERIALCOM"));
    m_ui.clearCalls();
    // True means that inactive articles were found. The purchase without lines just above gave
    // false, and no message had been queued or expected for it.
    EXPECT_TRUE(TGlobalI::ValidarArticulosInactivos(m_global, 5));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Articulos Inactivos")});
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The exact content: a heading, then one line for the inactive article, each ended with CR and
    // LF. The system article on the same purchase must not appear.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("INCONSISTENCIA AL ASENTAR\r\nArticulo I1 Inactivo\r\n"));
    EXPECT_EQ(std::count_if(m_ui.calls().begin(), m_ui.calls().end(),
                            [](const interaction::Call& c) { return c.kind == interaction::Call::Kind::Program; }),
              1)
        << "opened in the text editor";

    // The lookup by code, then by barcode, then by the barcode padded to 13.
    const struct {
        const char* texto;
        const char* codigo;
    } busquedas[] = {{"I1", "I1"}, {"0000000000077", "I1"}, {"77", "I1"}, {"78", ""}, {"", ""}, {"O'X", ""}};
    // The barcode becomes one of 13 digits, the length that the padded lookup needs. "77" is
    // neither a code nor a barcode as typed, but with eleven zeros in front it is 0000000000077
    // and finds I1. "78" goes the same way and finds nothing. An empty text must give no article,
    // even though the system article has no such code, and the quote in "O'X" must not break the
    // query.
    b.execute(QStringLiteral("UPDATE MATERIALCOM SET CODBARRA = '0000000000077' WHERE CODIGO = 'I1'"));
    for (const auto& c : busquedas)
        EXPECT_EQ(TGlobalI::BuscarArticuloCompra(b, QString::fromLatin1(c.texto)), QString::fromLatin1(c.codigo))
            << c.texto;
}

TEST_F(ArticulosComprasTest, AMissingOrUnreadablePhotoShowsThePlaceholder) {
    const QString mala = m_folder.file(QStringLiteral("mala.png"));
    QFile f(mala);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and has an image's extension but holds plain text, so it tests decoding and
    // not just a missing path.
    f.write("no es una imagen");
    f.close();
    const QString buena = m_folder.file(QStringLiteral("buena.png"));
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(buena));
    articulo("F1", nullptr, "FOTO");
    articulos();
    buscar(Qt::Key_F5, QStringLiteral("F1"));
    editar(QStringLiteral("F1"));
    // The readable photo comes last, after two placeholders, so the test also shows that the
    // placeholder goes away again.
    const struct {
        QString ruta;
        bool espacio;
    } casos[] = {{m_folder.file(QStringLiteral("no-existe.png")), true}, {mala, true}, {buena, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        // The path is queued first, because the click opens the file dialog and takes its answer
        // at once.
        m_ui.answerFile(c.ruta);
        caja<QAbstractButton>("btnFoto")->click();
        // The path is kept in the record even when no picture can be shown from it.
        EXPECT_EQ(ds().value(u"RUTAFOTO").toString(), c.ruta);
        // isHidden tells whether the widget itself was hidden, whatever page is in front;
        // isVisible would also depend on its parents being shown.
        EXPECT_EQ(articulos().lbEspacio->isHidden(), !c.espacio);
        EXPECT_EQ(articulos().imgFoto->isHidden(), c.espacio);
    }
    EXPECT_EQ(articulos().lbEspacio->text(), QStringLiteral("E S P A C I O\n\nF O T O"));
    EXPECT_EQ(m_ui.calls().back().file.title, QStringLiteral("Abrir Archivo de Foto"));
    cancelar();
}

TEST_F(ArticulosComprasTest, AnOlderCompanyGetsTheSystemRowsWithIdOneAtOpening) {
    db::Attachment& b = m_datos.BDActual;
    // The articles go first because they refer to the lines and rates, and the database refuses to
    // delete a rate that is in use.
    b.execute(QStringLiteral("DELETE FROM MATERIALCOM"));
    for (const char* t : {"LINEAMAT", "TIPOIVA", "TIPOICO"})
        b.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE CODIGO = '00'"));
    UAbrirEmpresa::ActualizarTablasCompras(m_global);
    // Id 1 matters as much as the code: articles saved with empty boxes, and the rows that
    // articulo writes, point to that number.
    for (const char* sql : {"SELECT COUNT(*) FROM LINEAMAT WHERE LINEAMATID = 1 AND CODIGO = '00'",
                            "SELECT COUNT(*) FROM TIPOIVA WHERE TIPOIVAID = 1 AND PORCIVA = 0",
                            "SELECT COUNT(*) FROM TIPOICO WHERE TIPOICOID = 1 AND PORCICO = 0",
                            "SELECT COUNT(*) FROM MATERIALCOM WHERE MATID = 1 AND TIPOIVAID = 1"})
        EXPECT_EQ(filas(QString::fromLatin1(sql)), 1) << sql;
    // Run again it adds nothing, and the next row the database numbers takes another id.
    UAbrirEmpresa::ActualizarTablasCompras(m_global);
    b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('05', 5)"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TIPOIVA WHERE CODIGO = '00'")), 1);
    // The first row was inserted with a fixed id, so the database's own numbering has to be past
    // 1; otherwise this insert would clash with it or take its place.
    EXPECT_GT(columna("TIPOIVA", "TIPOIVAID", QStringLiteral("05")).toInt(), 1);
}

// Return walks the article's boxes across its two pages, leaves a line in the observations unless
// the caret is at their beginning, and saves in the consumption tax.
TEST_F(ArticulosComprasTest, ReturnWalksTheArticleAcrossItsPagesAndSavesInTheConsumptionTax) {
    articulos();
    nuevo();
    EXPECT_EQ(texto("EdLinea"), QStringLiteral("00"));
    EXPECT_EQ(texto("edFechaAct"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Typed into the box that has the focus, without choosing one, so it also checks that a new
    // article starts in its code.
    escribir(QStringLiteral("R1"));
    // Each entry is the box reached by the next Return, so the code box, where the walk begins, is
    // not here. EdIco is missing too: the walk comes back to it at the very end, after the second
    // page.
    const char* camino[] = {"edFechaAct",  "DBDescrip",  "CkInactivo",   "EdGrupo",     "EdIva",
                            "DBUnidad",    "DBUniMay",   "DBFactor",     "DBFactorGlb", "EdLinea",
                            "EdGrupoCont", "DBCodBarra", "DBReferencia", "DBPeso",      "DBObserv"};
    for (const char* siguiente : camino) {
        // The name is filled on the way, when the focus passes through it, because the final save
        // would refuse an article without one.
        if (foco() == caja("DBDescrip"))
            escribir(QStringLiteral("RETORNO"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caja(siguiente)) << siguiente;
    }
    EXPECT_EQ(articulos().pcArticulo->currentWidget()->objectName(), QStringLiteral("tsCodigoBarra"));
    escribir(QStringLiteral("NOTA"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBObserv")) << "a new line inside the observations";
    // With the caret at the beginning, Return moves on instead of adding a line; this is the way
    // out of the observations with the keyboard.
    static_cast<QPlainTextEdit*>(caja("DBObserv"))->moveCursor(QTextCursor::Start);
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBRutaFoto"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("EdIco"));
    // The consumption tax is on the first page, so this Return has to change the page as well as
    // the focus.
    EXPECT_EQ(articulos().pcArticulo->currentWidget()->objectName(), QStringLiteral("tsGeneral"));
    m_ui.clearCalls();
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(ds().state(), data::State::Browse);
    // The line break is the Return pressed after "NOTA"; the second Return, at the beginning of
    // the text, must not have added another.
    EXPECT_EQ(articuloCol("OBSERV", QStringLiteral("R1")).toString(), QStringLiteral("NOTA\n"));
}

} // namespace
