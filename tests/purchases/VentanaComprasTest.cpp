// The purchase invoice window on a real company database and the sibling product's database,
// driven through its widgets and key events with the interaction double.
#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_Compras.h"

#include "app/U_Contable.h"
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
#include <QTabWidget>
#include <QTest>

namespace {

using B = ui::NavigateButton;

// The company of CompraPrueba in March 2024, fiscal year 2024, with every right of the purchases
// for ANA, the prefixes 00 and P1, and the purchase window open on it. The concepts RF, RI and RC
// have the accounts 2365.01, 2367.01 and 2368.01, known in the sibling database with the
// withholding types R (rate 2.5), I (15) and C; the concept NC has no account and EX is of kind
// "E".
class VentanaCompras : public CompraPrueba {
protected:
    void SetUp() override {
        CompraPrueba::SetUp();
        m_global.AnoFiscal = 2024;
        db::Attachment& b = m_datos.BDActual;
        for (const char* p : {"00", "P1"})
            b.execute(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'PREFIJO') "
                                     "MATCHING (CODPREFIJO)"),
                      {QString::fromLatin1(p)});
        for (const char* codigo : {"341", "342", "343", "344", "346"}) {
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                      {QString::fromLatin1(codigo)});
            b.execute(QStringLiteral("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES (?, 'PRUEBA') "
                                     "MATCHING (CODIGO)"),
                      {QString::fromLatin1(codigo)});
        }
    }
    void TearDown() override {
        m_ventana.reset();
        CompraPrueba::TearDown();
    }

    // The window made and shown, as the menu opens it.
    TCompras& abrir() {
        m_ventana = std::make_unique<TCompras>(m_global, m_globalAC, m_motor, *m_compras);
        m_ventana->resize(1024, 700);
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
    QStringList numeros() { return Columna(cabecera(), "NUMERO"); }

    TGLobalAC m_globalAC;
    std::unique_ptr<TCompras> m_ventana;
};

TEST_F(VentanaCompras, SeMuestraEntera) {
    factura("00", "00000001", QDate(2024, 3, 5));
    TCompras& v = abrir();
    v.VerDocumento();
    v.grab().save(QStringLiteral("/tmp/vc_compras.png"));
    EXPECT_FALSE(v.ModoLista());
}

} // namespace
