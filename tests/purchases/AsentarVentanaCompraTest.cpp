// "Asentar" and "Reversar" of the purchase invoice window on real company and sibling databases,
// headless, with the custom events stored in SCRIPTS: the checks in order, the additional-cost
// invoice with its entries and treasury documents, each failure undone, and the spread of the base
// adjustment.
#include "tests/purchases/AsentarCompraPrueba.h"

#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_Compras.h"
#include "purchases/U_DatosCompras.h"

#include "app/U_Motores.h"
#include "platform/interaction/StubView.h"
#include "platform/ui/DBGrid.h"
#include "posting/U_GlobalAC.h"
#include "scripting/U_HostEventos.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using TCompra = ComprobanteCompraPrueba::TCompra;
using TLinea = ComprobanteCompraPrueba::TLinea;

// Answers that the accounting configuration is complete whatever it holds, so SetUp can fill in
// just the additional-cost prefix and the accounts of three cost slots instead of a whole
// configuration.
class TContableVentanaCompra : public TMotorContable {
public:
    explicit TContableVentanaCompra(TGlobalC& global) : TMotorContable(global) {}
    bool ConfiguracionCompleta() const override { return true; }
};

// The posting company of AsentarCompraPrueba with ANA holding rights 347 and 348, the asset groups
// 01 (articles A1 and A2) and 00.01 (A4, which takes no share), the purchase concept CP as the
// concept of the costs' treasury documents, the cost slots 1 to 3 with accounts (cost 2408.01,
// 2380.01, 2380.02 against 2205.01, 2205.02, 2205.01) and the additional-cost prefix AD in the
// posting engine. The purchase window's datasets are open on March 2024 with a view.
class AsentarVentanaPrueba : public AsentarCompraPrueba {
protected:
    // The base SetUp runs first because the rows below go into the databases it prepares. The
    // posting engine then gets its accounting engine, the view gets its boxes, and only after that
    // are the purchases opened and the command object built on them.
    void SetUp() override {
        AsentarCompraPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        db::Attachment& b = m_datos.BDActual;
        for (const char* codigo : {"347", "348"}) {
            // User 7 gets each right as a row of its own, so a case can take one away by deleting
            // it. The description PRUEBA written for the operation below is what the refusal
            // quotes: "Operación de PRUEBA No Válida para el Usuario".
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                      {QString::fromLatin1(codigo)});
            b.execute(QStringLiteral("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES (?, 'PRUEBA') "
                                     "MATCHING (CODIGO)"),
                      {QString::fromLatin1(codigo)});
        }
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('01', 'ACTIVOS')"));
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('00.01', 'GASTOS')"));
        // Puts A4 in 00.01 and every other article in 01. Sharing depends on this group: the
        // failure case that moves all the articles to 00.01 leaves no line to take a share of the
        // costs.
        b.execute(QStringLiteral("UPDATE MATERIALCOM SET GRUPMATID = (SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = "
                                 "IIF(MATERIALCOM.CODIGO = 'A4', '00.01', '01'))"));
        m_contable.PrefijoAdicional = QStringLiteral("AD");
        const char* const cuentas[][2] = {{"2408.01", "2205.01"}, {"2380.01", "2205.02"}, {"2380.02", "2205.01"}};
        for (int n = 0; n < 3; ++n) {
            // Index n holds slot n + 1. The first account of the pair goes to CuentasCostoAdd and
            // the second to CuentasCostoAd, two arrays whose names differ by one letter, so
            // swapping them is easy to miss.
            m_contable.CuentasCostoAdd[n] = m_puc[QString::fromLatin1(cuentas[n][0])];
            m_contable.CuentasCostoAd[n] = m_puc[QString::fromLatin1(cuentas[n][1])];
        }
        m_motor.AsignarMotorContable(m_contable);
        for (const char* caja : {"EdBuscar", "DBGdDatos", "EdCodPrefijo", "EdCampo1", "EdNitTer", "EdNitTer2",
                                 "EdBanco", "EdArea", "EdCentro", "EdConceptoc", "DBCODICA"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_compras = std::make_unique<TDatosCompras>(m_global, m_motor);
        m_compras->Ventana.Vista = &m_vista;
        // With no window in these tests, the two hooks answer for it: the list counts as visible,
        // and a request for the focus is kept by the view, where a test reads it back with
        // focused().
        m_compras->Ventana.ListaVisible = [] { return true; };
        m_compras->Ventana.Enfocar = [this] { m_vista.focus(QStringLiteral("DBGdDatos")); };
        // The month has to cover the purchases the tests make, whose cost invoices come out dated
        // 05/03/2024; otherwise actual() would not find them in the list.
        m_compras->AbrirCompras(TPeriodo{2024, 3}, {});
        m_asiento = std::make_unique<TAsentarVentanaCompra>(m_global, m_motor, m_contable, *m_compras);
    }

public:
    // What the tables of cases prepare with.
    using AsentarCompraPrueba::m_folder;
    using AsentarCompraPrueba::m_global;
    // Takes no parameters, so a case that needs the purchase appends its id to the text. It does
    // not refresh the list either; a case that wants the change seen there calls actual()
    // afterwards.
    void sql(const QString& texto) { m_datos.BDActual.execute(texto); }
    // The purchase posted by the engine, current in the list.
    void asentada(const QVariant& id) {
        // Posts through the engine and not through the window's command, so the window's checks
        // and events play no part in the preparation. A failing ASSERT_EQ leaves only this helper:
        // the failure is recorded, but the calling case goes on.
        ASSERT_EQ(asentar(id), true);
        actual(id);
    }

    // The purchase with its receiver 901 and its additional costs, current in the window's list.
    QVariant compraCostos(const TCompra& c, const QString& costos = {}) {
        // Writes straight to the tables and moves the list to the new purchase at the end. The
        // purchase created last is therefore the current one, and a case that creates a second
        // must call actual() to go back to the first.
        const QVariant id = compra(c);
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE KARDEX SET VENDEDOR = (SELECT TERID FROM TERCEROS WHERE NIT = '901') WHERE "
                                 "KARDEXID = ?"),
                  {id});
        // Asset codes of their own, so that several purchases of a test can be posted.
        b.execute(QStringLiteral("UPDATE DEKARDEXACT SET CODIGOACTIV = 'ACT' || ? || '-' || CODIGOACTIV WHERE "
                                 "DEKARDEXID IN (SELECT DEKARDEXID FROM DEKARDEX WHERE KARDEXID = ?)"),
                  {id.toString(), id});
        // A total of 0 stands for a purchase without additional costs, which posts without a cost
        // invoice. The concept CP is filled in all the same, as the treasury documents of a
        // purchase with costs need it.
        b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, CONCOSTADIC, TOTALPES) VALUES (?, (SELECT CONCID "
                                 "FROM CONCEPTO WHERE CODIGO = 'CP'), 0)"),
                  {id});
        // The argument is the body of a SET clause, such as "TOTALPES = 30", pasted into the
        // statement as it comes. Callers may join several assignments with commas but must leave
        // out the WHERE.
        if (!costos.isEmpty())
            b.execute(QStringLiteral("UPDATE KARDEXSELF SET ") + costos + QStringLiteral(" WHERE KARDEXID = ?"), {id});
        actual(id);
        return id;
    }
    // The slots 1 to 3 billed by 901, 903 and 901 again: 100 pesos, 50 pesos and 10 dollars, 25
    // pesos; 40,175 in all at the rate of 4,000.
    static QString TresCostos() {
        const QString tercero = QStringLiteral("(SELECT TERID FROM TERCEROS WHERE NIT = '%1')");
        // TOTALPES is written by hand, not worked out: 100 + 50 + 25 pesos plus 10 dollars at
        // 4,000 make 40,175. A change to a slot or to the rate must change it too. There is no
        // trailing comma, so tests can append ", GENTESOGASAD = 'S'".
        return QStringLiteral("GASADTER01 = ") + tercero.arg(u"901") +
               QStringLiteral(", GASADPE01 = 100, GASADTER02 = ") + tercero.arg(u"903") +
               QStringLiteral(", GASADPE02 = 50, GASADDO02 = 10, GASADTER03 = ") + tercero.arg(u"901") +
               QStringLiteral(", GASADPE03 = 25, TASACAM = 4000, TOTALPES = 40175");
    }
    void actual(const QVariant& id) {
        // Rows written by SQL are not in the open dataset until it is read again, so the refresh
        // has to come before the search.
        m_compras->TCompras.refresh();
        ASSERT_TRUE(m_compras->TCompras.locate(QStringLiteral("KARDEXID"), {id}));
    }
    // Stores a script under the event's name, wrapping the body in begin and end, so the body
    // brings its own semicolons. The command runs it with the purchase's id as parameter 1; an
    // event before the command that answers N through Zarn_GE_Retorna stops it without a message.
    void evento(const char* nombre, const QString& cuerpo) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT) VALUES (?, ?)"),
            {QString::fromLatin1(nombre), QString(QStringLiteral("begin\n") + cuerpo + QStringLiteral("\nend."))});
    }
    // The base adjustment the confirmation of values sets during the posting, given by an event:
    // before the posting ("ASEN_FACCOM", where the engine's recomputation of the values starts
    // from it) or after it ("ASEN_FACCOMDES").
    void ajustar(const char* cuando, double ajuste) {
        // The amount is fixed when the script is stored, the id is added when it runs. With 100,
        // purchase 12 gets "UPDATE KARDEX SET AJUSTEBASE = 100 WHERE KARDEXID = 12", so one stored
        // event serves several purchases of a test.
        evento(cuando, QStringLiteral("Zarn_BD_sql(1, 'UPDATE KARDEX SET AJUSTEBASE = %1 WHERE KARDEXID = ' + "
                                      "Zarn_GE_LeeParam(1));")
                           .arg(ajuste));
    }
    void integrarTodo() {
        integrar();
        // With N the entries of the costs go into the purchase's own voucher; with S they get a
        // voucher of their own, which the failed reversal test also tries.
        m_global.GrabaVariable(QStringLiteral("GGENCONTCOSTOS"), QStringLiteral("N"));
    }
    // What the user was told, without the progress and start lines, so that tests can compare
    // whole lists. The transcript keeps growing until clearCalls(), which is why tests clear it
    // between preparation and command.
    QStringList avisos() {
        QStringList dichos;
        for (const QString& l : m_ui.transcript())
            if (!l.startsWith(QStringLiteral("progress")) && !l.startsWith(QStringLiteral("start ")))
                dichos << l;
        return dichos;
    }
    // The warnings file as the last command left it.
    QString advertencias() {
        QFile f(m_global.ArchivoAdvertencias());
        // A file that cannot be opened gives an empty text, which suits its use here as an
        // addition to a failure message.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Searches by the prefix alone and not by purchase, so it is meaningful only while the
    // database holds at most one cost invoice. Tests that go through several purchases reverse
    // each before the next. The result is null when there is none.
    QVariant costo() { return uno(QStringLiteral("SELECT KARDEXID FROM KARDEX WHERE CODPREFIJO = 'AD'")); }
    // The purchase's state, its cost invoice's, the entries of the costs and the treasury documents.
    QString cadena(const QVariant& id) {
        // Puts the chain in one line for comparison. In "asentada 3 15 6 1 3 1 2 | factura
        // asentada 21 2" the part before the bar is the purchase's own, then come the cost
        // invoice's state, 21 entries of the costs and 2 treasury documents. The last two count
        // whole tables, so leftovers of an earlier purchase would show.
        const QVariant c = costo();
        return huella(id) + u" | " +
               (c.isNull() ? QStringLiteral("sin factura")
                           : (kardex(c, "FECASENTAD").isNull() ? QStringLiteral("factura pendiente")
                                                               : QStringLiteral("factura asentada"))) +
               u' ' + QString::number(zarn("DEMOVI WHERE OBSTRA STARTING WITH 'Costos adicionales'")) + u' ' +
               QString::number(zarn("DOCUMENTOSELF"));
    }
    // Every row the chain may write, in both databases, counted, with the purchase's state.
    QString filasEscritas(const QVariant& id) {
        // Row counts reveal what was added or removed, not a value changed in place; the states
        // that matter most come from cadena() at the head. The first loop counts in the company
        // database, the second in the sibling one.
        QStringList cuentas{cadena(id)};
        for (const char* tabla : {"KARDEX", "DEKARDEX", "DEKARDEXACT", "MATERIAL", "SALAJUSTES", "TRANSA", "DETRANSA"})
            cuentas << QString::number(contar(tabla));
        for (const char* tabla : {"MOVI", "DEMOVI", "DOCUMENTO", "DOCUMENTOSELF", "DEDOCUM"})
            cuentas << QString::number(zarn(tabla));
        return cuentas.join(u' ');
    }
    QStringList ajustes(const QVariant& id) {
        // Ordered by line id, so the expected lists follow the order in which the purchase's lines
        // were given.
        return filas(QStringLiteral("SELECT m.CODIGO, d.DAJUSTEBASE FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = "
                                    "d.MATID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"),
                     {id});
    }

    TContableVentanaCompra m_contable{m_global};
    THostEventos m_host{m_global};
    // Members are destroyed in reverse order: first the command, then the purchases it was built
    // on, then the view those purchases point to. Moving the view below them would leave them with
    // a pointer to a destroyed object.
    interaction::StubView m_vista;
    std::unique_ptr<TDatosCompras> m_compras;
    std::unique_ptr<TAsentarVentanaCompra> m_asiento;
};

// Bases of 300 and 700 add up to 1,000, so an adjustment of 100 splits into exactly 30 and 70. The
// third line, on A4, is there to be left out of the sharing.
const TLinea kBase300{.articulo = "A1", .cantidad = 1, .base = 300, .iva = 0};
const TLinea kBase700{.articulo = "A2", .cantidad = 1, .base = 700, .iva = 0};
const TLinea kGasto{.articulo = "A4", .cantidad = 1, .base = 100, .iva = 0};

// --- The checks in order ---

struct TCasoChequeo {
    // More than a label: the test compares it with the text of the warnings file case to choose
    // how the message is checked, so rewording that case means changing the test too.
    const char* caso;
    // True runs Asentar(), false runs Reversar().
    bool asentar;
    // Brings about the one condition under test, after the purchase exists and before its
    // adjustment is set to 10.
    std::function<void(AsentarVentanaPrueba&, const QVariant&)> preparar;
    // The complete list of messages expected, in order; an empty list means the command must
    // refuse in silence.
    QStringList dichos;
    double ajuste; // the purchase's AJUSTEBASE afterwards, 10 before
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const TCasoChequeo& c, std::ostream* os) {
    *os << c.caso;
}

class ChequeoVentanaTest : public AsentarVentanaPrueba, public ::testing::WithParamInterface<TCasoChequeo> {};

QStringList Dichos(std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* d : l)
        r << QString::fromUtf8(d);
    return r;
}

// The last number places a check before or after the reset of the adjustments. Posting rows up to
// "posted already" keep the 10; from the supplier's invoice on they expect 0. A check moved across
// that point fails on its number even if its message is right. The reversal rows all keep the 10.
const TCasoChequeo kChequeos[] = {
    {"posting in a locked period", true,
     [](AsentarVentanaPrueba& t, auto&) {
         // The lock includes the month it names: March 2024 is closed and the purchase of March is
         // refused.
         t.m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
         t.m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
     },
     Dichos({"warning: El Periodo se Encuentra Cerrado hasta: Marzo - 2024"}), 10},
    {"posting without right 347", true,
     [](AsentarVentanaPrueba& t, auto&) { t.sql(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '347'")); },
     Dichos({"warning: Operación de PRUEBA No Válida para el Usuario"}), 10},
    {"an inactive supplier", true,
     [](AsentarVentanaPrueba& t, auto&) {
         t.sql(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE NIT = '900'"));
     },
     Dichos({"information: Proveedor Inactivo!!!"}), 10},
    {"an inactive receiver", true,
     [](AsentarVentanaPrueba& t, auto&) {
         // 901 is the receiver that compraCostos() writes into VENDEDOR, hence the word Vendedor
         // in the message.
         t.sql(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE NIT = '901'"));
     },
     Dichos({"information: Vendedor Inactivo!!!"}), 10},
    {"a purchase posted already", true, [](AsentarVentanaPrueba& t, const QVariant& id) { t.asentada(id); },
     Dichos({"warning: Compra YA ASENTADA!!!"}), 10},
    {"the supplier's invoice in another posted purchase", true,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         // The second purchase is marked as posted by its date alone, as the check needs nothing
         // more of it. Creating it makes it the current one, so the case ends by going back to the
         // purchase under test.
         const QVariant otra = t.compraCostos({.numero = "0009", .lineas = {kMesa}, .nroFacProv = "F-77"});
         t.sql(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-01' WHERE KARDEXID = ") + otra.toString());
         // Stored with a blank on each side, yet it must match the other's F-77 and be quoted
         // without blanks, so the number has to be trimmed before it is compared.
         t.sql(QStringLiteral("UPDATE KARDEX SET NROFACPROV = ' F-77 ' WHERE KARDEXID = ") + id.toString());
         t.actual(id);
     },
     Dichos({"warning: El factura de proveedor número F-77 esta relacionada en otra Compra "}), 0},
    {"an inactive article", true,
     [](AsentarVentanaPrueba& t, auto&) {
         t.sql(QStringLiteral("UPDATE MATERIALCOM SET INACTIVO = 'S' WHERE CODIGO = 'A2'"));
     },
     Dichos({"information: Articulos Inactivos"}), 0},
    {"the event before answering N",
     true,
     [](AsentarVentanaPrueba& t, auto&) { t.evento("ASEN_FACCOM", QStringLiteral("Zarn_GE_Retorna('N');")); },
     {},
     0},
    {"an invoice number too long for the treasury numbering", true,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         // Eight digits, one above the limit of seven. The check applies only with GENTESOGASAD at
         // S and a cost to bill, which the next statement supplies; it needs no WHERE because the
         // case has a single purchase.
         t.sql(QStringLiteral("UPDATE KARDEX SET NUMERO = '12345678' WHERE KARDEXID = ") + id.toString());
         t.sql(QStringLiteral("UPDATE KARDEXSELF SET GENTESOGASAD = 'S', GASADPE01 = 5, TOTALPES = 5"));
     },
     Dichos({"warning: No se puede generar a tesoreria ya que el numero de la factura tiene mas de 7 digitos"}), 0},
    {"reversal in a locked period", false,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         // Posted first, so that the refusal can come from the locked period and not from the
         // purchase being pending.
         t.asentada(id);
         t.m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
         t.m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
     },
     Dichos({"warning: El Periodo se Encuentra Cerrado hasta: Marzo - 2024"}), 10},
    {"reversal without right 348", false,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         t.asentada(id);
         t.sql(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '348'"));
     },
     Dichos({"warning: Operación de PRUEBA No Válida para el Usuario"}), 10},
    {"a purchase reversed already", false, [](auto&, auto&) {}, Dichos({"warning: Compra YA REVERSADA!!!"}), 10},
    {"the event before the reversal answering N",
     false,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         t.asentada(id);
         t.evento("REVE_FACCOM", QStringLiteral("Zarn_GE_Retorna('N');"));
     },
     {},
     10},
    {"a warnings file that cannot be made",
     false,
     [](AsentarVentanaPrueba& t, const QVariant& id) {
         t.asentada(id);
         // The folder does not exist, so the file cannot be created in it. The purchase must stay
         // posted, which shows that the file is made before anything is undone.
         t.m_global.RutaUsuario = t.m_folder.file(QStringLiteral("no/hay/"));
     },
     {},
     10},
};

// Each refusal says its message (or nothing) and changes nothing; from the supplier's invoice
// check on, a posting has reset the adjustments first.
TEST_P(ChequeoVentanaTest, EachCheckRefusesInItsTurn) {
    const TCasoChequeo& c = GetParam();
    const QVariant id = compraCostos({.lineas = {kSillas, kMesa}});
    c.preparar(*this, id);
    // Set after the preparation, so that a posting made there cannot touch it. The 10 then tells
    // whether the command reached the reset of the adjustments.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET AJUSTEBASE = 10 WHERE KARDEXID = ?"), {id});
    // Taken after the preparation as well: in the reversal cases that post first, unchanged means
    // still posted.
    const QString antes = cadena(id);
    m_ui.clearCalls();
    EXPECT_FALSE(c.asentar ? m_asiento->Asentar() : m_asiento->Reversar());
    QStringList dichos = avisos();
    // The message goes on with the path of the file, which differs from run to run, so only its
    // beginning is compared.
    if (std::string_view(c.caso) == "a warnings file that cannot be made") {
        ASSERT_EQ(dichos.size(), 1);
        EXPECT_TRUE(dichos.at(0).startsWith(QStringLiteral("error: No se puede Crear el Archivo ")))
            << dichos.at(0).toStdString();
    } else {
        EXPECT_EQ(dichos, c.dichos);
    }
    EXPECT_EQ(cadena(id), antes);
    EXPECT_EQ(kardex(id, "AJUSTEBASE").toDouble(), c.ajuste);
}

// Numbered from 1 because GoogleTest does not accept the blanks of the case names in a test name.
// A row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Checks, ChequeoVentanaTest, ::testing::ValuesIn(kChequeos),
                         [](const auto& info) { return "Check" + std::to_string(info.index + 1); });

TEST_F(AsentarVentanaPrueba, TheEventsGetThePurchaseAndAMissingOneLetsTheCommandGoOn) {
    const QVariant id = compraCostos({.lineas = {kMesa}});
    // No event is stored yet, so this posting shows that a missing script does not stop the
    // command.
    EXPECT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
    EXPECT_EQ(huella(id).section(u' ', 0, 0), QStringLiteral("asentada"));
    EXPECT_EQ(m_compras->TCompras.value(u"FECASENTAD").isNull(), false) << "the list is read again";
    EXPECT_EQ(m_vista.focused(), QStringLiteral("DBGdDatos"));

    // The answer carries the parameter back: for purchase 12 it is R12. It also shows that an
    // answer other than N lets the reversal go on.
    evento("REVE_FACCOM", QStringLiteral("Zarn_GE_Retorna('R' + Zarn_GE_LeeParam(1));"));
    // The doubled quotes are the script's way of writing a quote inside its text, so the statement
    // that runs holds 'DESPUES' in single quotes.
    evento("REVE_FACCOMDES",
           QStringLiteral("Zarn_BD_sql(1, 'UPDATE KARDEX SET OBSERV = ''DESPUES'' WHERE KARDEXID = ' + "
                          "Zarn_GE_LeeParam(1));"));
    EXPECT_TRUE(m_asiento->Reversar());
    // The event after the reversal never calls Zarn_GE_Retorna, so the answer of the one before it
    // is still here.
    EXPECT_EQ(m_global.Retorno, u'R' + id.toString());
    EXPECT_EQ(kardex(id, "OBSERV").toString(), QStringLiteral("DESPUES"));
    EXPECT_EQ(m_compras->TCompras.value(u"OBSERV").toString(), QStringLiteral("DESPUES"))
        << "the event's change is read again";
    EXPECT_TRUE(m_compras->TCompras.value(u"FECASENTAD").isNull());
}

TEST_F(AsentarVentanaPrueba, AnotherUsersPostingOrReversalIsToldAndTheListReadAgain) {
    const QVariant id = compraCostos({.lineas = {kMesa}});
    // Changes the table behind the list's back: the list still shows the purchase pending while
    // the database has it posted. This is what sets "Asentada por otro Usuario" apart from "YA
    // ASENTADA", the message when the list itself already shows it posted.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-09' WHERE KARDEXID = ?"), {id});
    EXPECT_FALSE(m_asiento->Asentar());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("warning: Compra Asentada por otro Usuario")});
    EXPECT_FALSE(m_compras->TCompras.value(u"FECASENTAD").isNull());

    // The refused posting has read the list again, so it now shows the purchase posted; clearing
    // the date only in the table sets up the opposite disagreement.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = NULL WHERE KARDEXID = ?"), {id});
    m_ui.clearCalls();
    EXPECT_FALSE(m_asiento->Reversar());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("warning: Compra Reversada por otro Usuario")});
    EXPECT_TRUE(m_compras->TCompras.value(u"FECASENTAD").isNull());
}

TEST_F(AsentarVentanaPrueba, TheSuppliersInvoiceRefusesItsWholeNumberOnly) {
    const struct {
        const char* guardado;
        // ABC12345 is the beginning of ABC123456 but a different invoice, so only the first row
        // may refuse. A comparison by prefix or by a shortened number would refuse both.
        bool rechaza;
    } casos[] = {{"ABC123456", true}, {"ABC12345", false}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        const QVariant otra = compraCostos(
            {.numero = n == 0 ? "0008" : "0009", .proveedor = "900", .lineas = {kMesa}, .nroFacProv = c.guardado});
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-01' WHERE KARDEXID = ?"),
                                 {otra});
        // Created after the other purchase so that it is the current one when the command runs.
        // The numbers change with n because the purchases of the first round are still in the
        // database.
        const QVariant id =
            compraCostos({.numero = n == 0 ? "0001" : "0002", .lineas = {kMesa}, .nroFacProv = "ABC123456"});
        m_ui.clearCalls();
        EXPECT_EQ(m_asiento->Asentar(), !c.rechaza);
        // Looked for among the messages instead of compared with the whole list, since a posting
        // that succeeds also has something to say.
        EXPECT_EQ(avisos().contains(QStringLiteral(
                      "warning: El factura de proveedor número ABC123456 esta relacionada en otra Compra ")),
                  c.rechaza);
        // Takes the other purchase's invoice number out of play. Left as ABC123456, the posted
        // purchase of the first round would make the second round refuse for the wrong reason.
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET NROFACPROV = 'X' WHERE KARDEXID = ?"), {otra});
        ++n;
    }
}

TEST_F(AsentarVentanaPrueba, TheTreasuryNumberChecksApplyOnlyWithTreasuryGeneration) {
    const struct {
        const char* numero;
        // How many cost slots are filled, with one peso each, so the total equals the count.
        int ranuras;
        const char* genera;
        // The end of the expected message, or null when the purchase must post. The four rows
        // stand on both sides of the limits: 7 digits with 11 and with 10 costs, 8 digits with a
        // single cost, and 8 digits with 11 costs but no treasury generation, where neither limit
        // applies.
        const char* rechazo;
    } casos[] = {
        {"1234567", 11, "S", "7 digitos y los costos adicionales son mas de 10"},
        {"1234568", 10, "S", nullptr},
        {"12345678", 1, "S", "mas de 7 digitos"},
        {"12345679", 11, "N", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        QString costos = QStringLiteral("GENTESOGASAD = '") + QString::fromLatin1(c.genera) +
                         QStringLiteral("', TOTALPES = ") + QString::number(c.ranuras);
        // The slot number is padded to two digits to match the columns, from GASADPE01 to
        // GASADPE11.
        for (int n = 1; n <= c.ranuras; ++n)
            costos += QStringLiteral(", GASADPE%1 = 1").arg(n, 2, 10, QLatin1Char('0'));
        const QVariant id = compraCostos({.numero = c.numero, .lineas = {kMesa}}, costos);
        m_ui.clearCalls();
        EXPECT_EQ(m_asiento->Asentar(), c.rechazo == nullptr) << avisos().join(u'\n').toStdString();
        EXPECT_EQ(kardex(id, "FECASENTAD").isNull(), c.rechazo != nullptr);
        if (c.rechazo) {
            EXPECT_EQ(avisos(), QStringList{QStringLiteral("warning: No se puede generar a tesoreria ya que el numero "
                                                           "de la factura tiene ") +
                                            QString::fromLatin1(c.rechazo)});
        }
    }
}

// --- The additional-cost invoice ---

TEST_F(AsentarVentanaPrueba, APurchaseWithoutCostsGetsNoCostInvoice) {
    const QVariant id = compraCostos({.lineas = {kSillas}});
    EXPECT_TRUE(m_asiento->Asentar());
    EXPECT_TRUE(costo().isNull());
    EXPECT_EQ(huella(id).section(u' ', 0, 0), QStringLiteral("asentada"));
}

TEST_F(AsentarVentanaPrueba, TheCostInvoiceSharesByValueOrQuantityWithTheRemainderOnTheLastSharingLine) {
    // The three sharing lines have the same value, 100 each (the last is 2 units at 50), but
    // quantities of 1, 1 and 2, so the two ways of sharing give different results. The expense
    // line comes last to show that the remainder goes to the last line that shares, not to the
    // last of the purchase.
    const TLinea lineas[] = {{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 0},
                             {.articulo = "A2", .cantidad = 1, .base = 100, .iva = 0},
                             {.articulo = "A1", .cantidad = 2, .base = 50, .iva = 0},
                             kGasto};
    const struct {
        const char* distribucion;
        double costos;
        // By value, 1,001 over three equal lines is 333.67: two lines take 334 and the last the
        // remaining 333. By quantity, 10 over 4 units is 2.5 a unit: the first two take 2 each and
        // the last the remaining 6. The price holds the line's whole share, not a price per unit.
        QStringList partes; // article, base price, quantity spread over
    } casos[] = {
        {"S", 1001, {QStringLiteral("A1 334 1"), QStringLiteral("A2 334 1"), QStringLiteral("A1 333 2")}},
        {"N", 10, {QStringLiteral("A1 2 1"), QStringLiteral("A2 2 1"), QStringLiteral("A1 6 2")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.distribucion);
        m_global.GrabaVariable(QStringLiteral("GDISCOSTOSVAL"), QString::fromLatin1(c.distribucion));
        const QVariant id = compraCostos({.numero = QByteArray(c.distribucion) == "S" ? "0001" : "0002",
                                          .lineas = {lineas[0], lineas[1], lineas[2], lineas[3]}},
                                         QStringLiteral("TOTALPES = ") + QString::number(c.costos));
        m_ui.clearCalls();
        ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
        const QVariant f = costo();
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(filas(QStringLiteral("SELECT m.CODIGO, d.PRECIOBASE, d.SOBRANTE FROM DEKARDEX d JOIN MATERIALCOM m "
                                       "ON m.MATID = d.MATID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"),
                        {f}),
                  c.partes);
        // The invoice takes over the purchase's number under the prefix AD and names the purchase
        // in its remarks. Its total is the whole of the costs, with both adjustments at 0.
        EXPECT_EQ(
            filas(QStringLiteral("SELECT SUCID, CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, OBSERV, FORMAPAGO, "
                                 "CLIENTE, VENDEDOR, DESPACHAR_A, BCOID, TOTAL, AJUSTEIVA, AJUSTENETO FROM "
                                 "KARDEX WHERE KARDEXID = ?"),
                  {f}),
            QStringList{
                QStringLiteral("1 FC AD %1 05/03/2024 00:00:00 03 Costos adicionales Factura FC00%1 CO 1 1 1 1 %2 0 0")
                    .arg(kardex(id, "NUMERO").toString(), QString::number(c.costos))});
        EXPECT_FALSE(kardex(f, "FECASENTAD").isNull()) << "posted with the purchase";
        EXPECT_TRUE(auditoria().contains(QStringLiteral("Generar Factura No. AD") + kardex(id, "NUMERO").toString() +
                                         QStringLiteral(" de costos adicionales")));
        // The next case's cost invoice is the only one of its prefix.
        ASSERT_TRUE(m_asiento->Reversar());
        // Reversing the purchase removes its cost invoice altogether rather than leaving it
        // pending, so costo() finds just one in the next round.
        EXPECT_TRUE(costo().isNull());
    }
}

TEST_F(AsentarVentanaPrueba, TheTreasuryDocumentsGoPerThirdPartyInIdOrderInPesosOnly) {
    integrarTodo();
    const QVariant id =
        compraCostos({.lineas = {kSillas, kMesa}}, TresCostos() + QStringLiteral(", GENTESOGASAD = 'S'"));
    ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
    // Slots 1 and 3 both belong to 901 and join in one document of 100 + 25 = 125; 903 gets 50,
    // without its 10 dollars. The first document takes the invoice's number, 0001, and the second
    // adds a digit to it, 00011. The last column holds the id of the purchase, not of the cost
    // invoice.
    EXPECT_EQ(Filas(m_datos.BDZarn,
                    QStringLiteral("SELECT d.NUMERO, d.TERID, d.DETALLE, d.VALOR, d.SALDO, d.VRINICIAL, d.SUCID, "
                                   "d.CENID, d.AREADID, d.VENDEDOR, d.FACTORCONV, d.NROCUOTAS, d.CUOTAINI, "
                                   "d.FECVENCE, s.KDXCOSTADACTIVOS FROM DOCUMENTO d JOIN DOCUMENTOSELF s ON s.DOCUID "
                                   "= d.DOCUID ORDER BY d.DOCUID")),
              QStringList({QStringLiteral("0001 31 FACTURA COSTOS ADICIONALES No. AD0001 125.00 125.00 125.00 1 1 1 31 "
                                          "4000.00 0 125.00 2024-03-05 ") +
                               id.toString(),
                           QStringLiteral("00011 33 FACTURA COSTOS ADICIONALES No. AD00011 50.00 50.00 50.00 1 1 1 31 "
                                          "4000.00 0 50.00 2024-03-05 ") +
                               id.toString()}));
    // One instalment for each document, for its whole value and dated the day the document falls
    // due.
    EXPECT_EQ(cuotas(), QStringList({QStringLiteral("000 40 125.00 125.00 125.00 0.00 2024-03-05 -"),
                                     QStringLiteral("000 40 50.00 50.00 50.00 0.00 2024-03-05 -")}));
    EXPECT_GT(zarn("DEMOVI WHERE OBSTRA STARTING WITH 'Costos adicionales'"), 0);
}

// The purchase, its cost invoice, the invoice's posting, the entries and the treasury documents
// are committed together; the audit rows follow the commit in the order of the steps.
TEST_F(AsentarVentanaPrueba, ThePostingWithItsCostsIsWrittenWholeWithItsAuditRowsInOrder) {
    integrarTodo();
    const QVariant id =
        compraCostos({.lineas = {kSillas, kMesa}}, TresCostos() + QStringLiteral(", GENTESOGASAD = 'S'"));
    // Remembers where the log ends, so that mid() below reads only what this posting adds.
    const qsizetype antes = auditoria().size();
    ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
    // Three coded assets with two months of balance rows in each book, their entry with three
    // lines, the purchase's voucher holding the costs' entries, two treasury documents of the
    // costs; the cost invoice posted.
    EXPECT_EQ(cadena(id), QStringLiteral("asentada 3 15 6 1 3 1 2 | factura asentada 21 2"));
    // Unlike the treasury documents, the invoice includes the dollars: 175 pesos plus 10 times
    // 4,000.
    EXPECT_EQ(kardex(costo(), "TOTAL").toDouble(), 40175.0);
    EXPECT_EQ(auditoria().mid(antes), (QStringList{QStringLiteral("Asentar Compra No. 000001"),
                                                   QStringLiteral("Generar Factura No. AD0001 de costos adicionales"),
                                                   QStringLiteral("Asentar Compra No. AD0001")}));
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("Compra No. 00 0001 asentada.\nComprobante de Contabilidad: "
                                                         "FC 00 0001\nEntrada de Activos: EN 000001"))
        << "the clerk is told what was posted, with its numbers";
}

// --- Failures of the cost chain ---

struct TCasoCadena {
    // The test looks for the words "last instalment" in it to decide on the second attempt, so
    // they must stay in that case's name.
    const char* caso;
    // Receives the company database first and the sibling one second.
    std::function<void(db::Attachment&, db::Attachment&)> preparar;
    // Null when only the outcome is checked and not the wording. Otherwise the message must be
    // among those given, not the only one.
    const char* mensaje;
};

void PrintTo(const TCasoCadena& c, std::ostream* os) {
    *os << c.caso;
}

class CadenaCostosTest : public AsentarVentanaPrueba, public ::testing::WithParamInterface<TCasoCadena> {};

// Ordered by how far the chain gets before it stops: creating the invoice, posting it, writing its
// entries, then the treasury documents. The further a row goes, the more has to be undone.
const TCasoCadena kCadena[] = {
    {"creation: no line takes a share",
     [](db::Attachment& b, auto&) {
         b.execute(QStringLiteral(
             "UPDATE MATERIALCOM SET GRUPMATID = (SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '00.01')"));
     },
     "warning: Advertencia al crear factura de costos adicionales: los valores parciales de los artículos que "
     "reciben los costos suman 0"},
    {"its posting: the system third party inactive",
     [](db::Attachment& b, auto&) { b.execute(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE NIT = '00'")); },
     nullptr},
    {"its entries: a cost third party the sibling database lacks",
     [](db::Attachment& b, auto&) {
         // 905 exists in the company database but not in the sibling one, so the invoice can be
         // made and the failure appears only when the entries of slot 2 are written.
         b.execute(QStringLiteral("UPDATE KARDEXSELF SET GASADTER02 = (SELECT TERID FROM TERCEROS WHERE NIT = '905')"));
     },
     "warning: El Tercero:905 PROPIO Configurado en los Costos Adicionales NO existe en La Base de Datos de "
     "Contabilidad.\n La Factura de Costos Adicionales No se Contabilizará"},
    {"treasury: the receiver the sibling database lacks",
     [](db::Attachment& b, auto&) {
         b.execute(QStringLiteral("UPDATE KARDEX SET VENDEDOR = (SELECT TERID FROM TERCEROS WHERE NIT = '905')"));
     },
     "warning: El Tercero:905 PROPIO NO existe en La Base de Datos de Contabilidad.\n NO se Generara Documento En "
     "Tesoreria."},
    {"treasury: the concept the sibling database lacks",
     [](db::Attachment& b, auto&) {
         b.execute(
             QStringLiteral("UPDATE KARDEXSELF SET CONCOSTADIC = (SELECT CONCID FROM CONCEPTO WHERE CODIGO = 'CQ')"));
     },
     "warning: El Concepto:CQ CONCEPTO Configurado en los Costos Adicionales NO existe en La Base de Datos de "
     "Contabilidad.\n NO se Generara Documento En Tesoreria."},
    {"treasury: a document of that number there",
     [](auto&, db::Attachment& z) {
         // This is the number of the second document, the one for 903, while 0001 stays free;
         // looking only for the invoice's own number would miss the clash.
         z.execute(QStringLiteral("INSERT INTO DOCUMENTO (TIPOIE, CODCOMP, CODPREFIJO, NUMERO, SUCID) VALUES ('E', "
                                  "'FC', 'AD', '00011', 1)"));
     },
     "error: En Tesorería existe un documento con el mismo número de la factura de costos adicionales"},
    {"treasury: the sibling database refuses the last instalment, the chain's last write",
     [](auto&, db::Attachment& z) {
         z.execute(QStringLiteral("CREATE EXCEPTION E_CUOTA_RECHAZADA 'cuota rechazada'"));
         // Only the instalment of 50 is refused, and it is the second. The one of 125 has gone in
         // by then, so the test covers undoing rows already written in the sibling database.
         z.execute(QStringLiteral("CREATE TRIGGER T_CUOTA_RECHAZADA FOR DEDOCUM BEFORE INSERT AS BEGIN IF "
                                  "(NEW.VALOR = 50) THEN EXCEPTION E_CUOTA_RECHAZADA; END"));
     },
     nullptr},
};

// Whatever step fails, nothing of the chain was ever committed: both databases as they were (the
// purchase pending, no cost invoice, no entries of the costs, no treasury document of theirs) and
// no audit row of the posting.
TEST_P(CadenaCostosTest, AFailureAtAnyStepLeavesThePurchasePendingWithNothingOfItsCosts) {
    const TCasoCadena& c = GetParam();
    integrarTodo();
    const QVariant id =
        compraCostos({.lineas = {kSillas, kMesa}}, TresCostos() + QStringLiteral(", GENTESOGASAD = 'S'"));
    c.preparar(m_datos.BDActual, m_datos.BDZarn);
    // Counted after the preparation, because one case puts a document there itself; the expected
    // state must include that row and no more.
    const int documentos = zarn("DOCUMENTO");
    const QString antes = filasEscritas(id);
    const QStringList auditoriaAntes = auditoria();
    EXPECT_FALSE(m_asiento->Asentar());
    if (c.mensaje) {
        EXPECT_TRUE(avisos().contains(QString::fromUtf8(c.mensaje))) << avisos().join(u'\n').toStdString();
    }
    EXPECT_EQ(cadena(id), QStringLiteral("pendiente 0 9 0 0 0 0 %1 | sin factura 0 0").arg(documentos));
    // The line above compares with fixed numbers; this one also catches a stray row in the tables
    // that cadena() does not count.
    EXPECT_EQ(filasEscritas(id), antes);
    EXPECT_EQ(auditoria(), auditoriaAntes);

    // Once the fault is gone, the same purchase posts whole.
    if (QByteArray(c.caso).contains("last instalment")) {
        // Only this case is tried again, since removing its cause takes a single statement. The
        // list is read again so that the command starts from the purchase's present state.
        m_datos.BDZarn.execute(QStringLiteral("DROP TRIGGER T_CUOTA_RECHAZADA"));
        actual(id);
        ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
        // Takes the text after the bar, which begins with a blank; the expected text must begin
        // with one too.
        EXPECT_EQ(cadena(id).section(u'|', 1), QStringLiteral(" factura asentada 21 2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Chain, CadenaCostosTest, ::testing::ValuesIn(kCadena),
                         [](const auto& info) { return "Step" + std::to_string(info.index + 1); });

// --- Reversal ---

TEST_F(AsentarVentanaPrueba, ReversalUndoesTheCostInvoiceFirstAndThePurchaseLast) {
    integrarTodo();
    const QVariant id =
        compraCostos({.lineas = {kSillas, kMesa}}, TresCostos() + QStringLiteral(", GENTESOGASAD = 'S'"));
    ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
    ASSERT_EQ(cadena(id).section(u'|', 1), QStringLiteral(" factura asentada 21 2"));
    m_ui.clearCalls();
    EXPECT_TRUE(m_asiento->Reversar()) << avisos().join(u'\n').toStdString();
    EXPECT_EQ(cadena(id), QStringLiteral("pendiente 0 9 0 0 0 0 0 | sin factura 0 0"));
    const QStringList log = auditoria();
    // The log writes a reversal with a blank between prefix and number, "AD 0001", while a posting
    // has them together, "AD0001". The search needs the exact text.
    const qsizetype costos = log.indexOf(QStringLiteral("Reversar Compra No. AD 0001"));
    ASSERT_GE(costos, 0) << log.join(u'\n').toStdString();
    // Also fails if the purchase's row is missing: indexOf() would give -1, which is not greater
    // than the position found for the cost invoice.
    EXPECT_GT(log.indexOf(QStringLiteral("Reversar Compra No. 00 0001")), costos);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Compra No. 00 0001 reversada.")});
}

// With the costs' entries in the purchase's voucher and in a voucher of their own.
TEST_F(AsentarVentanaPrueba, AFailedReversalLeavesBothPostedWithTheirEntriesAndTreasuryDocuments) {
    integrar();
    for (const char* aparte : {"N", "S"}) {
        SCOPED_TRACE(aparte);
        // S puts the costs' entries in a voucher of their own, so undoing and rewriting them takes
        // a different path from N. The purchase gets a new number in each round because the first
        // one stays in the database.
        m_global.GrabaVariable(QStringLiteral("GGENCONTCOSTOS"), QString::fromLatin1(aparte));
        const QVariant id =
            compraCostos({.numero = QByteArray(aparte) == "N" ? "0001" : "0002", .lineas = {kSillas, kMesa}},
                         TresCostos() + QStringLiteral(", GENTESOGASAD = 'S'"));
        ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString();
        // The state to return to. It contains counts, so entries or documents written twice while
        // restoring would show as clearly as missing ones.
        const QString posted = cadena(id);

        // The cost invoice cannot be reversed: nothing is undone.
        m_global.PeriodoBloqueoInventario = QStringLiteral("04");
        // The inventory is blocked up to month 04, which covers the purchase's March. The cost
        // invoice is the first to be reversed, so the command stops before it has undone anything.
        EXPECT_FALSE(m_asiento->Reversar());
        EXPECT_EQ(cadena(id), posted);

        // The purchase's own reversal fails (its entry is posted): the cost invoice is posted
        // again, its entries and treasury documents written again, once.
        m_global.PeriodoBloqueoInventario.clear();
        // Marks the entry of the assets as posted, which the purchase's reversal refuses. The cost
        // invoice has already been reversed by then, so this failure tests that it is put back.
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-20'"));
        m_ui.clearCalls();
        EXPECT_FALSE(m_asiento->Reversar());
        EXPECT_EQ(cadena(id), posted);

        // Both obstacles are gone now, and the reversal has to leave the tables empty, as the next
        // round counts them whole.
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL"));
        ASSERT_TRUE(m_asiento->Reversar()) << avisos().join(u'\n').toStdString();
        EXPECT_EQ(cadena(id), QStringLiteral("pendiente 0 9 0 0 0 0 0 | sin factura 0 0"));
    }
}

TEST_F(AsentarVentanaPrueba, ACostInvoiceIsReversedDirectlyAlone) {
    const QVariant id = compraCostos({.lineas = {kSillas}}, QStringLiteral("TOTALPES = 30"));
    ASSERT_TRUE(m_asiento->Asentar());
    const QVariant f = costo();
    // The cost invoice is a row of the same list as the purchases, so it can be made the current
    // one and given to the same command. Only the row chosen is reversed; the purchase it came
    // from stays posted.
    actual(f);
    EXPECT_TRUE(m_asiento->Reversar()) << avisos().join(u'\n').toStdString();
    EXPECT_TRUE(kardex(f, "FECASENTAD").isNull());
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());
}

// --- The spread of the base adjustment ---

TEST_F(AsentarVentanaPrueba, TheBaseAdjustmentIsSpreadOverTheSharingLinesOfAPostedPurchase) {
    // The adjustment has to arrive after the posting: the command resets it to 0 on the way, then
    // spreads what the event leaves. Stored once, the event serves both purchases.
    ajustar("ASEN_FACCOMDES", 100);
    const struct {
        const char* numero;
        std::vector<TLinea> lineas;
        // A1 gets 100 × 300 / 1,000 = 30 and A2 the other 70. The base of A4 stays out of the sum
        // as well as out of the sharing, since with it A1 would get about 27. With a single
        // sharing line, that line takes the whole 100.
        QStringList ajustes;
    } casos[] = {
        {"0001",
         {kBase300, kBase700, kGasto},
         {QStringLiteral("A1 30"), QStringLiteral("A2 70"), QStringLiteral("A4 0")}},
        {"0002", {kBase300, kGasto}, {QStringLiteral("A1 100"), QStringLiteral("A4 0")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const QVariant id = compraCostos({.numero = c.numero, .retFte = 10, .lineas = c.lineas});
        ASSERT_TRUE(m_asiento->Asentar()) << avisos().join(u'\n').toStdString() << advertencias().toStdString();
        EXPECT_EQ(kardex(id, "AJUSTEBASE").toDouble(), 100);
        EXPECT_EQ(ajustes(id), c.ajustes);
    }
}

TEST_F(AsentarVentanaPrueba, ARefusedPostingLeavesNoAdjustment) {
    // The engine refuses before it recomputes the values: a line short of one coded asset.
    ajustar("ASEN_FACCOM", 100);
    const QVariant id = compraCostos({.retFte = 10, .lineas = {kBase300, kBase700}});
    // The highest line id is that of A2, the last line given. It is left with a quantity of 1 and
    // no asset codes, which is the difference the message reports.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEKARDEXACT WHERE DEKARDEXID = (SELECT MAX(DEKARDEXID) FROM "
                                            "DEKARDEX WHERE KARDEXID = ?)"),
                             {id});
    EXPECT_FALSE(m_asiento->Asentar());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("warning: La Cantidad de Artículos A2 a comprar, es diferente a la "
                                                   "cantidad de Códigos a crear!!")});
    // The event had set 100 before the engine refused, so a 0 here shows that its change did not
    // outlive the failed posting.
    EXPECT_EQ(kardex(id, "AJUSTEBASE").toDouble(), 0);
    EXPECT_EQ(ajustes(id), QStringList({QStringLiteral("A1 0"), QStringLiteral("A2 0")}));
}

// --- The window ---

// The buttons and the list's pop-up items, and F2 and F3 in the list, its search box and a page's
// grid, each running the command on the current purchase.
TEST_F(AsentarVentanaPrueba, TheWindowPostsAndReversesFromItsButtonsItemsAndKeys) {
    // The window takes a TGLobalAC instead of the fixture's accounting engine. Its prefix has to
    // be set again, and the posting engine pointed at it, so that window and engine work with the
    // same one.
    TGLobalAC contable{m_global};
    contable.PrefijoAdicional = QStringLiteral("AD");
    m_motor.AsignarMotorContable(contable);
    const QVariant id = compraCostos({.lineas = {kMesa}});
    TCompras v(m_global, contable, m_motor, *m_compras);
    v.resize(1024, 700);
    // The window must be shown and active before the key presses below, which rely on the focus
    // being on the widget they are sent to.
    MostrarActiva(v);
    // A picture to look at; the result of saving is not checked, so a folder that cannot be
    // written does not fail the test.
    v.grab().save(QStringLiteral("/tmp/asentar_compras.png"));
    auto* asentar = Hijo<QPushButton>(v, "btnAsentar");
    auto* reversar = Hijo<QPushButton>(v, "btnReversar");
    EXPECT_EQ(asentar->text(), QStringLiteral("Asentar (F2)"));
    EXPECT_EQ(reversar->text(), QStringLiteral("Reversar (F3)"));
    QStringList items;
    for (const QAction* a : v.Popmenu->actions())
        items << a->text();
    EXPECT_TRUE(items.contains(QStringLiteral("Asentar (F2)")) && items.contains(QStringLiteral("Reversar (F3)")))
        << items.join(u'|').toStdString();
    // The commands act on the list's current row, so the purchase is selected again in case
    // building the window has moved it.
    ASSERT_TRUE(m_compras->TCompras.locate(QStringLiteral("KARDEXID"), {id}));

    // The steps form a chain: each key starts from the state the previous one left, F2 posting and
    // F3 reversing in turn. Their number is even, so the purchase is pending again when the menu
    // items take over.
    const struct {
        QWidget* w;
        Qt::Key tecla;
        bool asentada;
    } pasos[] = {{v.DBGdDatos, Qt::Key_F2, true},
                 {v.EdBuscar, Qt::Key_F3, false},
                 {v.Conceptos->Grid, Qt::Key_F2, true},
                 {v.Pagos->Busca, Qt::Key_F3, false}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        p.w->setFocus();
        QTest::keyClick(p.w, p.tecla);
        EXPECT_EQ(!kardex(id, "FECASENTAD").isNull(), p.asentada) << avisos().join(u'\n').toStdString();
    }
    // The pop-up items are triggered directly, without opening the menu. They post and reverse
    // once, which leaves the purchase pending for the button.
    v.Asentar1->trigger();
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());
    v.Reversar1->trigger();
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
    asentar->click();
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());
}

} // namespace
