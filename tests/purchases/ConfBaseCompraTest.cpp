// The confirmation of base and VAT: the adjustments it stores, its refusals and its audit row.
#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_ConfBaseCompra.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ConfBaseCompraTest : public CompraPrueba {
protected:
    // An invoice whose totals stand as the worked example leaves them: base 256500, VAT 48735, rates
    // 2.5, 15 and 9.66 per mil, withholdings 6412.5, 7310.25 and 2477.79.
    QVariant ejemplo() {
        const QVariant id = guardada();
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE KARDEX SET VRBASE = 256500, VRIVA = 48735, AJUSTEBASE = 0, AJUSTEIVA = 0, "
                           "AJUSTENETO = 0, RETFTE = 2.5, RETIVA = 15, RETICA = 9.66, VRRFTE = 6412.5, VRRIVA = "
                           "7310.25, VRRICA = 2477.79, TOTAL = 289034.46 WHERE KARDEXID = ?"),
            {id});
        return id;
    }
    // The dialog shown for the invoice, with the amounts typed.
    void aceptar(const QVariant& id, const QString& base, const QString& iva) {
        m_dialogo.Preparar({{QStringLiteral("kardexid"), id}});
        m_dialogo.Edbase->setText(base);
        m_dialogo.Ediva->setText(iva);
        m_dialogo.BtnAceptar->click();
    }
    double columna(const QVariant& id, const char* c) { return kardex(id, c).toDouble(); }

    TConfBaseCompra m_dialogo{m_global, m_motor};
};

TEST_F(ConfBaseCompraTest, MuestraLaBaseYElIvaConSusAjustes) {
    const QVariant id = ejemplo();
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET AJUSTEIVA = 1000 WHERE KARDEXID = ?"), {id});
    m_dialogo.Preparar({{QStringLiteral("kardexid"), id}});
    EXPECT_EQ(m_dialogo.windowTitle(), QStringLiteral("Confirmar Valores"));
    EXPECT_EQ(m_dialogo.Edbase->text(), QStringLiteral("256500.00"));
    EXPECT_EQ(m_dialogo.Ediva->text(), QStringLiteral("49,735.00"));
}

TEST_F(ConfBaseCompraTest, AceptarSinCambiosNoEscribeNadaSinoUnaAuditoriaVacia) {
    const QVariant id = ejemplo();
    aceptar(id, QStringLiteral("256500.00"), QStringLiteral("48,735.00"));
    EXPECT_EQ(m_dialogo.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEBASE"), 0);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTENETO"), 0);
    EXPECT_DOUBLE_EQ(columna(id, "VRRFTE"), 6412.5);
    EXPECT_EQ(auditoria().last(), QString());
}

TEST_F(ConfBaseCompraTest, UnaBaseCambiadaReescribeSoloLasRetencionesDeLaBase) {
    const QVariant id = ejemplo();
    aceptar(id, QStringLiteral("256,400.00"), QStringLiteral("48735"));
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEBASE"), -100);
    EXPECT_DOUBLE_EQ(columna(id, "VRRFTE"), 6410);
    EXPECT_DOUBLE_EQ(columna(id, "VRRICA"), 2476.82);
    EXPECT_DOUBLE_EQ(columna(id, "VRRIVA"), 7310.25);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEIVA"), 0);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTENETO"), -96.53);
    EXPECT_DOUBLE_EQ(columna(id, "TOTAL"), 289034.46) << "the payable difference is the net adjustment's";
    EXPECT_EQ(auditoria().last(), QStringLiteral("Compra No. 0000000001 al Confirmar Base e IVA: Cambió Base de "
                                                 "256,500.00 a 256,400.00"));
    // The next recomputation of the totals clears the adjustments.
    ASSERT_TRUE(m_compras->RecalcularTotalesCompra(id, QStringLiteral("FC"), 9.66, 15, 2.5));
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEBASE"), 0);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTENETO"), 0);
}

TEST_F(ConfBaseCompraTest, UnIvaCambiadoReescribeSoloLaRetencionDelIva) {
    const QVariant id = ejemplo();
    aceptar(id, QStringLiteral("256500"), QStringLiteral("48,000.00"));
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEIVA"), -735);
    EXPECT_DOUBLE_EQ(columna(id, "VRRIVA"), 7200);
    EXPECT_DOUBLE_EQ(columna(id, "VRRFTE"), 6412.5);
    EXPECT_DOUBLE_EQ(columna(id, "VRRICA"), 2477.79);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEBASE"), 0);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTENETO"), -735 + 110.25);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Compra No. 0000000001 al Confirmar Base e IVA: Cambió IVA de "
                                                 "48,735.00 a 48,000.00"));
}

TEST_F(ConfBaseCompraTest, SusTresRechazosDejanElDialogoAbiertoYNadaEscrito) {
    const QVariant id = ejemplo();
    const int antes = static_cast<int>(auditoria().size());
    const struct {
        const char *base, *iva, *mensaje;
    } casos[] = {{"  ", "1", "Debe digitar el valor de la base"},
                 {"1", "", "Debe digitar el valor del iva"},
                 {"1x", "1", "Debe digitar un valor correcto"},
                 {"1", "iva", "Debe digitar un valor correcto"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        m_dialogo.setResult(0);
        aceptar(id, QString::fromLatin1(c.base), QString::fromLatin1(c.iva));
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_NE(m_dialogo.result(), QDialog::Accepted);
    }
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEBASE"), 0);
    EXPECT_EQ(static_cast<int>(auditoria().size()), antes);
}

TEST_F(ConfBaseCompraTest, EscCierraSinCambiosYEnterPasaDeCajaEnCaja) {
    const QVariant id = ejemplo();
    m_dialogo.Preparar({{QStringLiteral("kardexid"), id}});
    m_dialogo.show();
    QApplication::setActiveWindow(&m_dialogo);
    m_dialogo.Edbase->setFocus();
    QTest::keyClick(m_dialogo.Edbase, Qt::Key_Return);
    EXPECT_TRUE(m_dialogo.Ediva->hasFocus());
    EXPECT_EQ(m_dialogo.Edbase->text(), QStringLiteral("256,500.00")) << "leaving a box formats its number";
    EXPECT_EQ(m_dialogo.Ediva->text(), QStringLiteral("48735.00")) << "entering a box removes its commas";
    QTest::keyClick(m_dialogo.Ediva, Qt::Key_Return);
    EXPECT_TRUE(m_dialogo.BtnAceptar->hasFocus());
    m_dialogo.Ediva->setText(QStringLiteral("1"));
    QTest::keyClick(m_dialogo.Ediva, Qt::Key_Escape);
    EXPECT_EQ(m_dialogo.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(columna(id, "AJUSTEIVA"), 0);
}
