// The purchase chain as a clerk works it on the private demonstration company as it is installed:
// the order and invoice windows driven through their boxes and buttons, their dialogs shown as the
// program shows them, the previews written to PDF and read back, and after each step the rows the
// step stores in the company's and the accounting databases.
#include "purchases/U_Compras.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_DatosPedidos.h"
#include "purchases/U_DekardexAct.h"
#include "purchases/U_DistriCostosAd.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_PedidosCompras.h"

#include "app/U_CatalogoComprasDemo.h"
#include "app/U_CopiasSesion.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_ListaBusqueda.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"
#include "tests/purchases/Digitar.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace cadena_demo {

using B = ui::NavigateButton;

const QString kClave = QStringLiteral("Demo-2024*");
// The supplier, its name, the article and its name the private company's catalogues hold.
const QString kProveedor = QStringLiteral("800234567");
const QString kNombreProveedor = QStringLiteral("PAPELERÍA Y SUMINISTROS LTDA.");
const QString kArticulo = QStringLiteral("ESC001");
const QString kNombreArticulo = QStringLiteral("ESCRITORIO EN MADERA DE 1.20 M");

// The double of the previews with the program's dialogs registered: those are shown modally as the
// program shows them, the previews written to PDF, every other call answered from its queues.
class ServicioCadena : public VistaPdf {
public:
    using VistaPdf::VistaPdf;
    interaction::ModalWindows ventanas;
    bool hasModal(const QString& name) const override { return ventanas.contains(name) || VistaPdf::hasModal(name); }
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        return ventanas.contains(name) ? ventanas.show(name, arguments) : VistaPdf::showModal(name, arguments);
    }
};

// Each text the preview must hold, said with the page when one is missing.
void Contiene(const QString& pagina, std::initializer_list<const char*> textos) {
    for (const char* t : textos)
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(t))) << t << "\n" << pagina.toStdString();
}

// The private demonstration company installed and opened today, with both purchase layouts in its
// installation, the settings copied into the session as the program loads them, and the order and
// invoice data modules open on the working month.
class CadenaComprasDemo : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(m_layouts);
        for (const char* diseno : {"RepAF_Compras.Fr3", "RepAF_PedCompras.fr3"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QString::fromLatin1(diseno),
                                    m_layouts + u'/' + QString::fromLatin1(diseno)));
        AbrirDemo(m_global, m_inst, m_layouts, kClave, QDate::currentDate(), TInstalacionDemo::CodigoEmpresaPrivada);
        if (HasFatalFailure())
            return;
        m_global.RutaUsuario = m_folder.path() + u'/';
        TCopiasSesion copias{m_global, m_globalAC, m_motor};
        CargarCopias(copias);
        m_motor.AsignarMotorContable(m_globalAC);
        m_compras = std::make_unique<TDatosCompras>(m_global, m_motor);
        m_pedidos = std::make_unique<TDatosPedidos>(m_global, m_motor);
        m_compras->AbrirCompras(TPeriodo{m_hoy.year(), m_hoy.month()}, {});
        m_pedidos->AbrirPedidos();
        RegistrarDekardexAct(m_ui.ventanas, m_global, m_compras->Codificacion);
        RegistrarDistriCostosAd(m_ui.ventanas, m_global, m_compras->Codificacion);
        RegistrarImportarArt(m_ui.ventanas, m_global, m_motor, *m_compras);
    }
    void TearDown() override {
        m_factura.reset();
        m_pedido.reset();
        m_compras.reset();
        m_pedidos.reset();
        qunsetenv(TInstalacionDemo::VariableClave);
    }

    std::string dicho() const { return m_ui.transcript().join(u'\n').toStdString(); }
    QVariant kardex(const QVariant& id, const char* columna) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"),
                                       {id});
    }
    QVariant empresa(const QString& consulta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(consulta, valores);
    }
    QVariant contable(const QString& consulta, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDZarn.scalar(consulta, valores);
    }
    // The rows the accounting database holds for the invoice numbered `numero` of the prefix.
    int enContable(const char* tabla, const QString& prefijo, const QVariant& numero) {
        return contable(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla) +
                            QStringLiteral(" WHERE CODCOMP = 'FC' AND CODPREFIJO = ? AND NUMERO = ?"),
                        {prefijo, numero})
            .toInt();
    }

    // The purchase's one voucher in the accounting database, checked to balance: its id.
    QVariant comprobanteCuadrado(const QVariant& numero) {
        EXPECT_EQ(enContable("MOVI", QStringLiteral("00"), numero), 1) << dicho();
        const QVariant movi =
            contable(QStringLiteral("SELECT MOVID FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = '00' AND NUMERO = ?"),
                     {numero});
        EXPECT_NEAR(contable(QStringLiteral("SELECT SUM(IIF(TIPOCD = 'D', VALORTRA, -VALORTRA)) FROM DEMOVI WHERE "
                                            "MOVID = ?"),
                             {movi})
                        .toDouble(),
                    0, 0.005)
            << "the voucher balances";
        return movi;
    }

    // The rows a posted credit purchase of 3,000,000 plus VAT with 100,000 of freight leaves: its
    // cost invoice posted with it, the coded asset valued, one voucher that balances, one treasury
    // document, and the supplier named by one third party in both.
    void posteada(const QVariant& id, const QString& activo) {
        const QVariant numero = kardex(id, "NUMERO");
        const QVariant costo = empresa(
            QStringLiteral("SELECT KARDEXID FROM KARDEX WHERE CODPREFIJO = 'AD' AND NUMERO = ? AND FECASENTAD IS NOT "
                           "NULL"),
            {numero});
        ASSERT_FALSE(costo.isNull()) << "the additional-cost invoice is posted with the purchase\n" << dicho();
        EXPECT_DOUBLE_EQ(
            empresa(QStringLiteral("SELECT SUM(PRECIOBASE * SOBRANTE) FROM DEKARDEX WHERE KARDEXID = ?"), {costo})
                .toDouble(),
            100000);
        // The desk at its price with VAT (3,570,000) in the local book; the freight raises it in
        // the other book only (3,670,000): in the asset, its balance rows and its entry line.
        const struct {
            const char* consulta;
            double valor;
        } valores[] = {
            {"SELECT VALORCOMP FROM MATERIAL WHERE CODIGO = ?", 3570000},
            {"SELECT VALORCOMPNIIF FROM MATERIAL WHERE CODIGO = ?", 3670000},
            {"SELECT MIN(s.VALORCOMP) FROM SALAJUSTES s JOIN MATERIAL m ON m.MATID = s.MATID WHERE m.CODIGO = ?",
             3570000},
            {"SELECT MIN(s.VALORCOMPNIIF) FROM SALAJUSTESNIIF s JOIN MATERIAL m ON m.MATID = s.MATID WHERE "
             "m.CODIGO = ?",
             3670000},
            {"SELECT d.COSTOU FROM DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID WHERE m.CODIGO = ?", 3570000},
            {"SELECT d.COSTOUNIIF FROM DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID WHERE m.CODIGO = ?", 3670000},
        };
        for (const auto& v : valores)
            EXPECT_DOUBLE_EQ(empresa(QString::fromLatin1(v.consulta), {activo}).toDouble(), v.valor) << v.consulta;
        ASSERT_EQ(enContable("DOCUMENTO", QStringLiteral("00"), numero), 1) << "the credit's treasury document";
        const QVariant movi = comprobanteCuadrado(numero);
        EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = ?"), {kProveedor}).toInt(), 1);
        const QVariant tercero = contable(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {kProveedor});
        EXPECT_EQ(contable(QStringLiteral("SELECT TERID FROM DOCUMENTO WHERE CODCOMP = 'FC' AND CODPREFIJO = '00' AND "
                                          "NUMERO = ?"),
                           {numero}),
                  tercero);
        EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE MOVID = ? AND TERID = ?"), {movi, tercero})
                      .toInt(),
                  contable(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE MOVID = ? AND TERID IS NOT NULL"), {movi})
                      .toInt())
            << "every line of the voucher that names a third party names the supplier's";
    }

    TPedidosCompras& ventanaPedidos() {
        if (!m_pedido) {
            m_pedido = std::make_unique<TPedidosCompras>(m_global, *m_pedidos);
            MostrarActiva(*m_pedido);
        }
        return *m_pedido;
    }
    TCompras& ventanaCompras() {
        if (!m_factura) {
            m_factura = std::make_unique<TCompras>(m_global, m_globalAC, m_motor, *m_compras);
            m_factura->resize(1024, 700);
            MostrarActiva(*m_factura);
        }
        return *m_factura;
    }

    // An order typed from the list's insert and saved with the check button: two desks at 1,000,000
    // with the article's VAT, withholdings 2.5 % and 15 %. Its id.
    QVariant pedidoDigitado() {
        TPedidosCompras& v = ventanaPedidos();
        QTest::mouseClick(v.DBNavigator->button(B::Insert), Qt::LeftButton);
        EXPECT_EQ(m_pedidos->TPedCompras.state(), data::State::Insert) << dicho();
        Digitar(v.EdCodPrefijo, QStringLiteral("00"));
        QTest::keyClick(v.EdFecha, Qt::Key_Return);
        Digitar(v.Proveedor.Caja, kProveedor);
        EXPECT_EQ(v.Proveedor.Etiqueta->text(), kNombreProveedor);
        Digitar(v.Vendedor.Caja, QStringLiteral("00"));
        Digitar(v.Banco.Caja, QStringLiteral("01"));
        Digitar(v.DBRFte, QStringLiteral("2.5"));
        Digitar(v.DBRIva, QStringLiteral("15"));
        QTest::mouseClick(v.DBNavigator->button(B::Post), Qt::LeftButton);
        EXPECT_EQ(m_pedidos->TPedCompras.state(), data::State::Browse) << dicho();
        const QVariant id = m_pedidos->TPedCompras.value(u"KARDEXID");
        QTest::mouseClick(v.DBNavigatorDe->button(B::Insert), Qt::LeftButton);
        EXPECT_EQ(m_pedidos->TDPedCompras.state(), data::State::Insert) << dicho();
        Digitar(v.Articulo.Caja, kArticulo);
        Digitar(v.DBCantidad, QStringLiteral("2"));
        Digitar(v.DBDcto, QStringLiteral("0"));
        Digitar(v.DBVrUnidad, QStringLiteral("1000000"));
        Digitar(v.edPorcIva, QStringLiteral("19"));
        EXPECT_EQ(m_pedidos->TDPedCompras.state(), data::State::Browse) << dicho();
        return id;
    }

    // A new invoice's header typed from the list's insert, its payment chosen with the selector,
    // and saved with the check button. Its id.
    QVariant cabeceraDigitada(int formaPago) {
        TCompras& v = ventanaCompras();
        QTest::mouseClick(v.DBNavigator->button(B::Insert), Qt::LeftButton);
        EXPECT_EQ(m_compras->TCompras.state(), data::State::Insert) << dicho();
        Digitar(v.EdCodPrefijo, QStringLiteral("00"));
        Digitar(v.EdNroFacProv, QStringLiteral("FP-1001"));
        Digitar(v.Proveedor.Caja, kProveedor);
        EXPECT_EQ(v.Proveedor.Etiqueta->text(), kNombreProveedor);
        Digitar(v.Recibe.Caja, QStringLiteral("00"));
        v.cmbFormapago->setFocus();
        v.cmbFormapago->setCurrentIndex(formaPago);
        Q_EMIT v.cmbFormapago->activated(formaPago);
        if (formaPago == 0)
            Digitar(v.Banco.Caja, QStringLiteral("01"));
        Digitar(v.DBRFte, QStringLiteral("2.5"));
        QTest::mouseClick(v.DBNavigator->button(B::Post), Qt::LeftButton);
        EXPECT_EQ(m_compras->TCompras.state(), data::State::Browse) << dicho();
        return m_compras->TCompras.value(u"KARDEXID");
    }

    testsupport::TempFolder m_folder;
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    ServicioCadena m_ui{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_scope{m_ui};
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TGlobalI m_motor;
    TGLobalAC m_globalAC{m_global};
    QDate m_hoy = QDate::currentDate();
    std::unique_ptr<TDatosCompras> m_compras;
    std::unique_ptr<TDatosPedidos> m_pedidos;
    std::unique_ptr<TPedidosCompras> m_pedido;
    std::unique_ptr<TCompras> m_factura;
};

// The two chains, each run headless and once on the X server of the window checks.
class CadenaCompras : public CadenaComprasDemo {
protected:
    // The invoice's line typed box by box: a desk at 3,000,000 with the article's 19 % VAT, 2.5 %
    // withheld at source by the header; then coded as an asset from the line grid's menu, its
    // responsible the company's own. The asset's code.
    QString escritorioCodificado(const QVariant& id) {
        TCompras& v = ventanaCompras();
        QTest::mouseClick(v.DBNavigatorDe->button(B::Insert), Qt::LeftButton);
        EXPECT_EQ(m_compras->TDCompras.state(), data::State::Insert) << dicho();
        Digitar(v.EdArticulo, kArticulo);
        EXPECT_EQ(v.LbNomArticulo->text(), kNombreArticulo);
        Digitar(v.DBCantidad, QStringLiteral("1"));
        Digitar(v.DBVrUnidad, QStringLiteral("3000000"));
        Digitar(v.edPorcIva, QStringLiteral("19"));
        Digitar(v.edPorcICO, QStringLiteral("0"));
        if (m_compras->TDCompras.state() != data::State::Browse)
            QTest::mouseClick(v.DBNavigatorDe->button(B::Post), Qt::LeftButton);
        EXPECT_EQ(m_compras->TDCompras.state(), data::State::Browse) << dicho();
        // 3,000,000 with 19 % VAT and 2.5 % withheld at source.
        const struct {
            const char* campo;
            double valor;
        } totales[] = {{"VRBASE", 3000000}, {"VRIVA", 570000}, {"VRRFTE", 75000}, {"TOTAL", 3495000}};
        for (const auto& t : totales)
            EXPECT_DOUBLE_EQ(kardex(id, t.campo).toDouble(), t.valor) << t.campo;

        bool codificado = false;
        AlMostrarModal([&](QWidget& w) {
            auto* d = qobject_cast<TDekardexAct*>(&w);
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->DBNavigator->button(B::Insert), Qt::LeftButton);
            Digitar(d->Edcodres.Caja, QStringLiteral("00"));
            QTest::mouseClick(d->DBNavigator->button(B::Post), Qt::LeftButton);
            codificado = true;
            w.close();
        });
        v.CodificarActivos1->trigger();
        EXPECT_TRUE(codificado);
        EXPECT_EQ(empresa(QStringLiteral("SELECT COUNT(*) FROM DEKARDEXACT a JOIN DEKARDEX d ON d.DEKARDEXID = "
                                         "a.DEKARDEXID WHERE d.KARDEXID = ?"),
                          {id})
                      .toInt(),
                  1)
            << dicho();
        return empresa(QStringLiteral("SELECT a.CODIGOACTIV FROM DEKARDEXACT a JOIN DEKARDEX d ON "
                                      "d.DEKARDEXID = a.DEKARDEXID WHERE d.KARDEXID = ?"),
                       {id})
            .toString()
            .trimmed();
    }

    // An order entered, saved, posted, printed and imported into a new invoice.
    void cadenaDelPedido() {
        const QVariant id = pedidoDigitado();
        ASSERT_FALSE(id.isNull()) << dicho();
        // 2 x 1,000,000 with 19 % VAT: withholdings 2.5 % of the base and 15 % of the VAT.
        const struct {
            const char* campo;
            double valor;
        } totales[] = {
            {"VRBASE", 2000000}, {"VRIVA", 380000}, {"VRRFTE", 50000}, {"VRRIVA", 57000}, {"TOTAL", 2273000}};
        for (const auto& t : totales)
            EXPECT_DOUBLE_EQ(kardex(id, t.campo).toDouble(), t.valor) << t.campo;
        // The line grid shows the quantity whole and the amounts with thousands and cents, as the
        // print does.
        TPedidosCompras& v = ventanaPedidos();
        const QAbstractItemModel* lineas = v.DBGdDatosDe->model();
        const auto celda = [lineas](const char* titulo) {
            for (int c = 0; c < lineas->columnCount(); ++c)
                if (lineas->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                    return lineas->index(0, c).data().toString().trimmed();
            return QStringLiteral("(no column)");
        };
        EXPECT_EQ(celda("Cantidad"), QStringLiteral("2"));
        EXPECT_EQ(celda("Vr. Parcial"), QStringLiteral("2,380,000.00"));

        m_ui.clearCalls();
        v.btnAsentar->click();
        ASSERT_FALSE(kardex(id, "FECASENTAD").isNull()) << dicho();
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Pedido de Compra No. 00 ") + kardex(id, "NUMERO").toString().trimmed() +
                              QStringLiteral(" asentado.")});

        v.btnImprimir->click();
        ASSERT_EQ(m_ui.m_textos.size(), 1) << dicho();
        const QString& pagina = m_ui.m_textos.front();
        Contiene(pagina, {"PEDIDO DE COMPRA", "800234567", "PAPELERÍA Y SUMINISTROS LTDA.", "ESCRITORIO EN MADERA",
                          "1,000,000.00", "19.00", "2,000,000.00", "380,000.00", "50,000.00", "57,000.00",
                          "2,273,000.00", "TASA: 1.000"});
        // The quantity as the line grid shows it: whole, without decimals.
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("UND\\s+2\\s+1,000,000.00"))))
            << pagina.toStdString();

        // A new invoice of the supplier takes the order's pending lines through the import dialog.
        const QVariant factura = cabeceraDigitada(0);
        ASSERT_FALSE(factura.isNull()) << dicho();
        const QString numeroPedido = kardex(id, "NUMERO").toString().trimmed();
        bool tecleado = false;
        AlMostrarModal([&](QWidget& w) {
            auto* d = qobject_cast<TImportarArt*>(&w);
            ASSERT_NE(d, nullptr);
            Digitar(d->Edprefijo, QStringLiteral("00"));
            d->EdNumero->setFocus();
            QTest::keyClicks(d->EdNumero, numeroPedido);
            tecleado = true;
            QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        m_ui.clearCalls();
        QTest::mouseClick(ventanaCompras().BtnImportar, Qt::LeftButton);
        ASSERT_TRUE(tecleado);
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(
            empresa(QStringLiteral("SELECT COUNT(*) FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE "
                                   "d.KARDEXID = ? AND m.CODIGO = ? AND d.CANLISTA = 2 AND d.PRECIOLISTA = 1000000"),
                    {factura, kArticulo})
                .toInt(),
            1)
            << dicho();
    }

    // An invoice coded, posted with its additional-cost invoice, printed and reversed.
    void cadenaDeLaFactura() {
        const QVariant id = cabeceraDigitada(1);
        ASSERT_FALSE(id.isNull()) << dicho();
        TCompras& v = ventanaCompras();
        const QString activo = escritorioCodificado(id);
        ASSERT_FALSE(HasFailure()) << dicho();

        // A freight of 100,000 owed to the same supplier, with no treasury document of its own.
        AlMostrarModal([&](QWidget& w) {
            auto* d = qobject_cast<TDistriCostosAd*>(&w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->lblgasto[0]->text().trimmed(), QStringLiteral("FLETES"));
            Digitar(d->EdValPes[0], QStringLiteral("100000"));
            Digitar(d->EdNitTer[0]->Caja, kProveedor);
            if (d->chkgentesoreria->isChecked())
                QTest::mouseClick(d->chkgentesoreria, Qt::LeftButton);
            QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        v.DistribuirCostosAdicionales1->trigger();
        EXPECT_DOUBLE_EQ(empresa(QStringLiteral("SELECT TOTALPES FROM KARDEXSELF WHERE KARDEXID = ?"), {id}).toDouble(),
                         100000)
            << dicho();

        m_ui.clearCalls();
        v.btnAsentar->click();
        ASSERT_FALSE(kardex(id, "FECASENTAD").isNull()) << dicho();
        posteada(id, activo);

        v.btnImprimir->click();
        ASSERT_EQ(m_ui.m_textos.size(), 1) << dicho();
        const QString& pagina = m_ui.m_textos.front();
        Contiene(pagina, {"FACTURA DE COMPRA", "PAPELERÍA Y SUMINISTROS LTDA.", "FP-1001", "PAGO", "CREDITO",
                          "ESCRITORIO EN MADERA", "3,000,000.00", "19.00", "BASE RETE FUENTE: 3,000,000.00",
                          "570,000.00", "75,000.00", "3,495,000.00"});
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("UND\\s+1\\s+3,000,000.00"))))
            << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("CANTIDAD: 1\\s+MAYOR: 0\\s+MENOR: 1\\s"))))
            << pagina.toStdString();

        m_ui.clearCalls();
        v.btnReversar->click();
        EXPECT_TRUE(kardex(id, "FECASENTAD").isNull()) << dicho();
        const QVariant numero = kardex(id, "NUMERO");
        EXPECT_EQ(
            enContable("MOVI", QStringLiteral("00"), numero) + enContable("DOCUMENTO", QStringLiteral("00"), numero), 0)
            << "the reversal takes the voucher and the treasury document away";
        EXPECT_EQ(empresa(QStringLiteral("SELECT COUNT(*) FROM KARDEX WHERE CODPREFIJO = 'AD'")).toInt(), 0)
            << "and the additional-cost invoice";
    }
    // An invoice paid several ways: 1,000,000 cash and the rest on credit, each typed on the
    // payment page; posted, printed with what each kind paid, and reversed.
    void cadenaDeVariasFormas() {
        const QVariant id = cabeceraDigitada(2);
        ASSERT_FALSE(id.isNull()) << dicho();
        TCompras& v = ventanaCompras();
        escritorioCodificado(id);
        ASSERT_FALSE(HasFailure()) << dicho();
        v.paginas->setCurrentWidget(v.ScBoxDatosDe2);
        const struct {
            const QString& forma;
            const char* valor; // empty: the difference the insert proposes
        } pagos[] = {{UCatalogoComprasDemo::FormaContado, "1000000"}, {UCatalogoComprasDemo::FormaCredito, ""}};
        for (const auto& p : pagos) {
            SCOPED_TRACE(p.forma.toStdString());
            QTest::mouseClick(v.Pagos->Navegador->button(B::Insert), Qt::LeftButton);
            ASSERT_EQ(m_compras->TDComprasFP.state(), data::State::Insert) << dicho();
            v.EdFormaPago->setFocus();
            v.EdFormaPago->setText(p.forma);
            v.EdValor->setFocus();
            if (*p.valor)
                v.EdValor->setText(QString::fromLatin1(p.valor));
            EXPECT_EQ(v.EdValor->text(), *p.valor ? QString::fromLatin1(p.valor) : QStringLiteral("2,495,000.00"));
            QTest::mouseClick(v.Pagos->Navegador->button(B::Post), Qt::LeftButton);
            ASSERT_EQ(m_compras->TDComprasFP.state(), data::State::Browse) << dicho();
        }
        EXPECT_EQ(v.lblDiferencia->text(), QStringLiteral("0.00"));
        EXPECT_DOUBLE_EQ(
            empresa(QStringLiteral("SELECT SUM(VALOR) FROM DEKARDEXFP WHERE KARDEXID = ?"), {id}).toDouble(), 3495000);

        m_ui.clearCalls();
        v.btnAsentar->click();
        ASSERT_FALSE(kardex(id, "FECASENTAD").isNull()) << dicho();
        const QVariant numero = kardex(id, "NUMERO");
        comprobanteCuadrado(numero);

        v.btnImprimir->click();
        ASSERT_EQ(m_ui.m_textos.size(), 1) << dicho();
        Contiene(m_ui.m_textos.front(), {"PAGO", "CONTADO 1,000,000.00 - CREDITO 2,495,000.00", "3,495,000.00"});

        v.btnReversar->click();
        EXPECT_TRUE(kardex(id, "FECASENTAD").isNull()) << dicho();
        EXPECT_EQ(enContable("MOVI", QStringLiteral("00"), numero), 0);
    }
};

TEST_F(CadenaCompras, UnaFacturaDeVariasFormasDePagoSeAsientaImprimeYSeReversa) {
    cadenaDeVariasFormas();
}

TEST_F(CadenaCompras, UnPedidoSeDigitaGrabaAsientaImprimeYSeImportaEnUnaFacturaNueva) {
    cadenaDelPedido();
}

TEST_F(CadenaCompras, EnPantallaUnPedidoSeDigitaGrabaAsientaImprimeYSeImportaEnUnaFacturaNueva) {
    cadenaDelPedido();
}

TEST_F(CadenaCompras, UnaFacturaSeCodificaAsientaConSusCostosImprimeYSeReversa) {
    cadenaDeLaFactura();
}

TEST_F(CadenaCompras, EnPantallaUnaFacturaSeCodificaAsientaConSusCostosImprimeYSeReversa) {
    cadenaDeLaFactura();
}

} // namespace cadena_demo
