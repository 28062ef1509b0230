// A purchase and an order on the private demonstration company exactly as its installation leaves
// it: nothing of its databases is changed by hand before they are entered and posted.
#include "purchases/U_DatosCompras.h"
#include "purchases/U_DatosPedidos.h"
#include "purchases/U_DekardexAct.h"
#include "purchases/U_GlobalI.h"

#include "app/U_CopiasSesion.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_Motores.h"
#include "app/U_Periodo.h"
#include "platform/data/Errors.h"
#include "platform/interaction/StubView.h"
#include "platform/ui/DBNavigator.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The clave that SetUp hands to AbrirDemo when it opens the demonstration company for each test.
const QString kClave = QStringLiteral("Demo-2024*");

// The supplier, the article and the bank the private company's purchase catalogues hold; the
// receiver, area and cost centre are the company's own "00" rows.
const char* const kProveedor = "800234567";
const char* const kArticulo = "ESC001";
const char* const kBanco = "01";

// The accounting engine the session copies go into: nothing of it is run here.
class TContableDemo : public TMotorContable {
public:
    explicit TContableDemo(TGlobalC& global) : TMotorContable(global) {}
    // Code that asks this engine whether its configuration is complete gets yes, whatever the
    // demonstration company holds.
    bool ConfiguracionCompleta() const override { return true; }
};

class DemoPrivadaCompras : public ::testing::Test {
protected:
    void SetUp() override {
        AbrirDemo(m_global, m_inst, m_layouts, kClave, QDate::currentDate(), TInstalacionDemo::CodigoEmpresaPrivada);
        // A fatal assertion inside AbrirDemo returns from AbrirDemo alone, so SetUp has to look
        // for it and stop; otherwise the copies below would be loaded from a company that did not
        // open.
        if (HasFatalFailure())
            return;
        // The settings the company opening copies into the session, as the program loads them.
        TCopiasSesion copias{m_global, m_contable, m_motor};
        CargarCopias(copias);
        // The boxes are registered in the stub view by name before a data module is attached to
        // it. Names differing only in case, such as EdCentro and edCentro, are separate entries,
        // and cabecera fills both.
        for (const char* caja :
             {"EdCodPrefijo", "EdCampo1",      "EdFecha",   "DBfactorConv", "EdConceptoc", "EdCentro",
              "EdArea",       "EdNitTer",      "EdNitTer2", "EdBanco",      "DBFecVen",    "DBRFte",
              "DBCODICA",     "DBGdDatos",     "EdBuscar",  "EdArticulo",   "cmbTipund",   "DBVrUnidad",
              "DBCantidad",   "EdTasaConvDet", "edPorcIva", "edPorcICO",    "EdFormaPago", "EdValor",
              "EdTerFP",      "edCentro",      "Edpedido",  "DBGdDatosDe",  "EdBuscarDe"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_hoy = QDateTime(QDate::currentDate(), QTime(0, 0));
    }
    void TearDown() override {
        // The data modules hold a pointer to m_vista and work on m_global and m_motor, so they go
        // first. The environment belongs to the whole process, and the variable is removed so that
        // it does not reach later tests.
        m_pedidos.reset();
        m_compras.reset();
        qunsetenv(TInstalacionDemo::VariableClave);
    }
    void caja(const char* nombre, const char* texto) {
        m_vista.setText(QString::fromLatin1(nombre), QString::fromLatin1(texto));
    }
    // A refused post ends in data::Abort, which is swallowed here. The refusal then shows as a
    // dataset that has not returned to Browse, so callers check the state right after; other
    // exceptions still fail the test.
    template <class F> static void Navegar(F accion) {
        try {
            accion();
        } catch (const data::Abort&) {
        }
    }
    QString avisos() const { return m_ui.messageTexts().join(u'|'); }
    // The posting or reversal in batch, as a newcomer's unattended run makes it: false with the
    // warnings it wrote.
    ::testing::AssertionResult asentar(const QVariant& id, bool asentar, bool pedido = false) {
        // The warnings file is opened before the posting and closed before it is read back. A
        // data::Abort is not caught here and would end the test.
        if (!m_global.AbrirAdvertencias())
            return ::testing::AssertionFailure() << "no warnings file";
        m_global.HayAdvertencias = false;
        // The final false selects batch mode for both documents; pedido only chooses which of the
        // two postings runs.
        const bool hecho = pedido ? m_motor.AsentarPedidoCompra(m_global, id, asentar, false)
                                  : m_motor.AsentarCompra(m_global, id, asentar, false);
        m_global.CerrarAdvertencias();
        QFile archivo(m_global.ArchivoAdvertencias());
        const QString escritas = archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
        if (hecho)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << avisos().toStdString() << "\n" << escritas.toStdString();
    }
    // The column name is joined into the text because SQL parameters cannot stand for identifiers;
    // the id is bound. Purchases and orders both live in KARDEX, so this reads either.
    QVariant kardex(const QVariant& id, const char* columna) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"),
                                       {id});
    }
    // The header's boxes as a clerk fills them in the invoice or the order.
    void cabecera() {
        // Called after the header's fields are set and before its post, so the boxes are filled by
        // the time the rules run. It rewrites the values a previous document left in the shared
        // view.
        caja("EdCodPrefijo", "00");
        caja("EdNitTer", kProveedor);
        caja("EdNitTer2", "00");
        caja("EdBanco", kBanco);
        caja("EdArea", "00");
        caja("EdCentro", "00");
        caja("edCentro", "00");
        caja("EdConceptoc", "");
        caja("DBCODICA", "");
        caja("Edpedido", "");
    }
    // A credit purchase of one desk at 3,000,000 plus VAT, stored through its rules: its id.
    QVariant compra() {
        m_compras = std::make_unique<TDatosCompras>(m_global, m_motor);
        m_compras->Ventana.Vista = &m_vista;
        m_compras->AbrirCompras(TPeriodo{m_hoy.date().year(), m_hoy.date().month()}, {});
        data::ClientDataSet& c = m_compras->TCompras;
        c.insert();
        c.setValue(u"NUMERO", QStringLiteral("00000001"));
        c.setValue(u"FECHA", m_hoy);
        c.setValue(u"FORMAPAGO", QStringLiteral("CR"));
        c.setValue(u"FECVENCE", m_hoy.addDays(30));
        cabecera();
        Navegar([&c] { c.post(); });
        // EXPECT is used because gtest's fatal assertions need a void function. After a failure
        // the method goes on, and the test itself stops on a null id.
        EXPECT_EQ(c.state(), data::State::Browse) << avisos().toStdString();
        const QVariant id = c.value(u"KARDEXID");
        data::ClientDataSet& l = m_compras->TDCompras;
        l.insert();
        // One unit at 3,000,000 with 19 percent VAT: 570,000 of tax, 3,570,000 in total.
        l.setValue(u"CANLISTA", 1.0);
        l.setValue(u"PRECIOLISTA", 3000000.0);
        caja("EdArticulo", kArticulo);
        caja("edPorcIva", "19");
        caja("edPorcICO", "0");
        l.setValue(u"PORCIVA", 19.0);
        // The line is calculated before it is posted, once quantity, price and VAT are in place,
        // so that the stored row carries the calculated amounts.
        m_compras->CalcularLinea();
        Navegar([&l] { l.post(); });
        EXPECT_EQ(l.state(), data::State::Browse) << avisos().toStdString();
        // The desk coded as an asset in the coding window, its responsible the company's own.
        m_compras->Codificacion.AbrirActivos(l.value(u"DEKARDEXID"));
        // The window works on the purchase module's own Codificacion, already opened for the line
        // just stored. The row is then entered through the navigator's buttons, so it passes
        // through the window's handling and not straight into the table.
        TDekardexAct codificacion(m_global, m_compras->Codificacion);
        MostrarActiva(codificacion);
        codificacion.DBNavigator->btnClick(ui::NavigateButton::Insert);
        codificacion.Edcodres.Caja->setText(QStringLiteral("00"));
        codificacion.DBNavigator->btnClick(ui::NavigateButton::Post);
        // The count covers the whole table, so it also relies on the installation leaving no coded
        // asset behind.
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DEKARDEXACT")).toInt(), 1)
            << avisos().toStdString();
        return id;
    }
    // An order of two desks at 1,000,000 plus VAT, stored through its rules: its id.
    QVariant pedido() {
        // The order has its own module but shares m_vista with the purchase, whose module stays
        // alive. Its number may equal the purchase's, since the two are different documents. Two
        // units at 1,000,000 carry 380,000 of VAT, 2,380,000 in total.
        m_pedidos = std::make_unique<TDatosPedidos>(m_global, m_motor);
        m_pedidos->Ventana.Vista = &m_vista;
        m_pedidos->AbrirPedidos();
        data::ClientDataSet& p = m_pedidos->TPedCompras;
        p.insert();
        p.setValue(u"NUMERO", QStringLiteral("00000001"));
        p.setValue(u"FECHA", m_hoy);
        cabecera();
        Navegar([&p] { p.post(); });
        EXPECT_EQ(p.state(), data::State::Browse) << avisos().toStdString();
        const QVariant id = p.value(u"KARDEXID");
        data::ClientDataSet& l = m_pedidos->TDPedCompras;
        l.insert();
        l.setValue(u"CANLISTA", 2.0);
        l.setValue(u"PRECIOLISTA", 1000000.0);
        l.setValue(u"PORCIVA", 19.0);
        caja("EdArticulo", kArticulo);
        caja("edPorcIva", "19");
        m_pedidos->CalcularLinea();
        Navegar([&l] { l.post(); });
        EXPECT_EQ(l.state(), data::State::Browse) << avisos().toStdString();
        return id;
    }

    // The declaration order matters: members are built from top to bottom and destroyed in
    // reverse. The paths need m_folder, m_scope needs m_ui, m_global needs m_datos and m_contable
    // needs m_global.
    testsupport::TempFolder m_folder;
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TGlobalI m_motor;
    TContableDemo m_contable{m_global};
    interaction::StubView m_vista;
    std::unique_ptr<TDatosCompras> m_compras;
    std::unique_ptr<TDatosPedidos> m_pedidos;
    QDateTime m_hoy;
};

TEST_F(DemoPrivadaCompras, UnaCompraYUnPedidoSeAsientanYLaCompraSeReversaSinTocarLaBase) {
    const QVariant id = compra();
    ASSERT_FALSE(id.isNull()) << avisos().toStdString();
    ASSERT_TRUE(asentar(id, true));
    EXPECT_FALSE(kardex(id, "FECASENTAD").isNull());
    db::Attachment& hermana = m_datos.BDZarn;
    // Counts a table's rows in the sibling database under the purchase's key: FC, prefix 00 and
    // its number. The same query serves after the posting and after the reversal.
    const auto escrito = [&hermana](const char* tabla) {
        return hermana
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla) +
                    QStringLiteral(" WHERE CODCOMP = 'FC' AND CODPREFIJO = '00' AND NUMERO = '00000001'"))
            .toInt();
    };
    EXPECT_EQ(escrito("MOVI"), 1) << "the purchase's voucher";
    EXPECT_EQ(escrito("DOCUMENTO"), 1) << "the credit purchase's treasury document";

    const QVariant orden = pedido();
    ASSERT_FALSE(orden.isNull()) << avisos().toStdString();
    ASSERT_TRUE(asentar(orden, true, true));
    EXPECT_FALSE(kardex(orden, "FECASENTAD").isNull());

    // The purchase is reversed while the order stays posted, so an order entered in between must
    // not hold the reversal back.
    ASSERT_TRUE(asentar(id, false));
    EXPECT_TRUE(kardex(id, "FECASENTAD").isNull());
    // Counts cannot be negative, so a sum of zero means that both tables are empty for this key.
    EXPECT_EQ(escrito("MOVI") + escrito("DOCUMENTO"), 0) << "the reversal takes both away";
}

} // namespace
