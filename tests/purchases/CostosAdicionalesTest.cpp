// The additional costs of a purchase through their dialog, on a real company database and the
// interaction double.
#include "tests/purchases/CodificacionPrueba.h"

#include "purchases/U_DistriCostosAd.h"

#include "tests/support/RevisarVentana.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The cost slots the company names in its settings: only 1 "FLETE" and 3 "SEGURO".
class CostosAdicionalesTest : public CodificacionPrueba {
protected:
    // A slot is active when its setting holds a name, so writing these two leaves every other slot
    // disabled.
    void SetUp() override {
        CodificacionPrueba::SetUp();
        m_global.GrabaVariable(QStringLiteral("GGASAD1"), QStringLiteral("FLETE"));
        m_global.GrabaVariable(QStringLiteral("GGASAD3"), QStringLiteral("SEGURO"));
    }
    // The dialog was built on m_global and the purchase rules, so it is destroyed before the base
    // class tears down what they depend on.
    void TearDown() override {
        m_dialogo.reset();
        CodificacionPrueba::TearDown();
    }
    // The dialog is created once and prepared again on each call, so references from earlier calls
    // point to the same object. That is how the tests check that reopening replaces the previous
    // contents.
    TDistriCostosAd& dialogo(const QVariant& kardexId) {
        if (!m_dialogo)
            m_dialogo = std::make_unique<TDistriCostosAd>(m_global, reglas());
        m_dialogo->Preparar(kardexId);
        MostrarActiva(*m_dialogo);
        return *m_dialogo;
    }
    TDistriCostosAd& dialogo() { return dialogo(m_compra); }
    // Setting the text alone does not count as leaving the field. Losing the focus is what makes
    // the dialog format the value and add up the total, so "250" becomes "250.00". A disabled
    // field never takes the focus and simply keeps the text.
    static void poner(QLineEdit* caja, const char* texto) {
        caja->setFocus();
        caja->setText(QString::fromUtf8(texto));
        caja->clearFocus();
    }
    // The costs of the example: 1,000.00 pesos in slot 1, 10.00 dollars in slot 3 at 3,500.00, 500
    // pesos typed into the inactive slot 2, the third party 900 in slot 3, the concept RR.
    void ejemplo(TDistriCostosAd& d) {
        // The total comes to 1,000.00 + 10.00 x 3,500.00 = 36,000.00. The 500 in slot 2 must stay
        // out of it; counting it would give 36,500.00.
        poner(d.EdTasa, "3,500.00");
        poner(d.EdValPes[0], "1,000.00");
        poner(d.EdValPes[1], "500");
        poner(d.EdValDol[2], "10.00");
        d.EdNitTer[2]->Caja->setText(QStringLiteral("900"));
        d.edConcompras->Caja->setText(QStringLiteral("RR"));
    }
    // The column name is joined into the statement because a parameter can only stand for a value.
    // The temporary byte array lives until the call ends, so its pointer stays valid for the
    // query.
    QVariant costo(const char* columna) {
        return valor((QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                      QStringLiteral(" FROM KARDEXSELF WHERE KARDEXID = ?"))
                         .toUtf8()
                         .constData(),
                     {m_compra});
    }

    std::unique_ptr<TDistriCostosAd> m_dialogo;
};

TEST_F(CostosAdicionalesTest, TheDialogShowsEveryControlWhole) {
    EXPECT_EQ(revision::Ventana(dialogo(), QStringLiteral("TDistriCostosAd")), QStringList());
}

TEST_F(CostosAdicionalesTest, InactiveSlotsHoldZeroAndTheTotalAddsRatedDollars) {
    TDistriCostosAd& d = dialogo();
    EXPECT_EQ(d.lblgasto[0]->text(), QStringLiteral("FLETE"));
    EXPECT_EQ(d.lblgasto[1]->text(), QString());
    // Pesos, dollars and third party are all disabled together when the slot has no name.
    for (QWidget* w : {static_cast<QWidget*>(d.EdValPes[1]), static_cast<QWidget*>(d.EdValDol[1]),
                       static_cast<QWidget*>(d.EdNitTer[1]->Caja)})
        EXPECT_FALSE(w->isEnabled()) << "a slot without a name takes no amount: " << w->objectName().toStdString();
    EXPECT_TRUE(d.EdValPes[0]->isEnabled());
    EXPECT_FALSE(d.lblAsentada->isVisible()) << "an open purchase's costs can be changed";
    ejemplo(d);
    EXPECT_EQ(d.lbltotal->text(), QStringLiteral("36,000.00"));
    d.BtnAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(costo("TOTALPES").toDouble(), 36000.0);
    EXPECT_EQ(costo("GASADPE01").toDouble(), 1000.0);
    // The 500 typed into the unnamed slot is stored as zero, in keeping with the total.
    EXPECT_EQ(costo("GASADPE02").toDouble(), 0.0);
    EXPECT_EQ(costo("GASADDO03").toDouble(), 10.0);
    EXPECT_EQ(costo("TASACAM").toDouble(), 3500.0);
    // The treasury box was left unchecked, so N is stored even though a concept was given.
    EXPECT_EQ(costo("GENTESOGASAD").toString(), QStringLiteral("N"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Distribuye Costos Adicionales Compra No. 0000000001"));
}

// A slot named in the settings after the session began is named and takes its amount the next
// time the dialog opens.
TEST_F(CostosAdicionalesTest, TheSlotsNamesAreReadWhenTheDialogOpens) {
    EXPECT_EQ(dialogo().lblgasto[1]->text(), QString());
    // Closes the dialog without storing, so the new name can only come from preparing it again.
    m_dialogo->reject();
    m_global.GrabaVariable(QStringLiteral("GGASAD2"), QStringLiteral("ACARREO"));
    TDistriCostosAd& d = dialogo();
    EXPECT_EQ(d.lblgasto[1]->text(), QStringLiteral("ACARREO"));
    ASSERT_TRUE(d.EdValPes[1]->isEnabled());
    poner(d.EdValPes[1], "250");
    EXPECT_EQ(d.EdValPes[1]->text(), QStringLiteral("250.00"));
    d.BtnAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(costo("GASADPE02").toDouble(), 250.0);
    EXPECT_EQ(costo("TOTALPES").toDouble(), 250.0);
    EXPECT_TRUE(costo("CONCOSTADIC").isNull()) << "without treasury no concept is asked for";
}

// Slot 4 has no name and its text is set without any focus change, so no leave handling can
// correct it beforehand. Accepting has to zero it: the total is 100, not 800.
TEST_F(CostosAdicionalesTest, AnInactiveSlotTypedBeforeItWasLeftIsStoredAsZero) {
    TDistriCostosAd& d = dialogo();
    poner(d.EdValPes[0], "100");
    d.EdValPes[3]->setText(QStringLiteral("700"));
    d.edConcompras->Caja->setText(QStringLiteral("RR"));
    d.BtnAceptar->click();
    EXPECT_EQ(costo("GASADPE04").toDouble(), 0.0);
    EXPECT_EQ(costo("TOTALPES").toDouble(), 100.0);
}

TEST_F(CostosAdicionalesTest, ReopeningShowsEveryStoredValueConceptIncluded) {
    TDistriCostosAd& d = dialogo();
    ejemplo(d);
    d.chkgentesoreria->setChecked(true);
    d.BtnAceptar->click();
    const QVariant otra = otraLinea("00000002");
    // The second purchase has no costs, so everything shown for the first one must be emptied;
    // leftovers would be stored under the wrong purchase.
    dialogo(m_compras->TCompras.value(u"KARDEXID"));
    EXPECT_EQ(d.lbltotal->text(), QStringLiteral("0"));
    EXPECT_EQ(d.EdNitTer[2]->Caja->text(), QString());
    // Back on the first purchase the values are read from its stored row, since the fields were
    // emptied in between. The total is computed again from them.
    TDistriCostosAd& e = dialogo(m_compra);
    EXPECT_EQ(e.EdTasa->text(), QStringLiteral("3,500.00"));
    EXPECT_EQ(e.EdValPes[0]->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(e.EdValDol[2]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(e.EdNitTer[2]->Caja->text(), QStringLiteral("900"));
    EXPECT_EQ(e.lbltotal->text(), QStringLiteral("36,000.00"));
    EXPECT_TRUE(e.chkgentesoreria->isChecked());
    EXPECT_EQ(e.edConcompras->Caja->text(), QStringLiteral("RR"));
    EXPECT_FALSE(otra.isNull());
}

// A purchase without a cost row gets none when the total is zero. Once a row exists, a zero total
// has to overwrite it, otherwise the earlier 36,000.00 would remain.
TEST_F(CostosAdicionalesTest, AZeroTotalStoresNothingForAPurchaseWithoutCostsAndZeroesStoredOnes) {
    TDistriCostosAd& d = dialogo();
    d.edConcompras->Caja->setText(QStringLiteral("RR"));
    d.BtnAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KARDEXSELF").toInt(), 0);
    ejemplo(dialogo());
    m_dialogo->BtnAceptar->click();
    TDistriCostosAd& e = dialogo();
    // These are the two amounts that make up the example's total; the rate and the third party
    // stay filled in.
    for (QLineEdit* caja : {e.EdValPes[0], e.EdValDol[2]})
        poner(caja, "0");
    e.BtnAceptar->click();
    EXPECT_EQ(costo("TOTALPES").toDouble(), 0.0) << "updated back to zero";
    EXPECT_EQ(costo("GASADPE01").toDouble(), 0.0);
}

TEST_F(CostosAdicionalesTest, EachRefusalSaysItsMessageFocusesItsFieldAndStoresNothing) {
    // Each case spoils one thing in the valid example. The object names count from 1 and the
    // arrays from 0, so EdNitTer3 is EdNitTer[2]. An empty concept is refused when treasury is
    // checked, while an unknown one is refused with or without it.
    const struct {
        const char *mensaje, *caja;
        std::function<void(TDistriCostosAd&)> danar;
    } casos[] = {
        {"El Tercero 999 no existe", "EdNitTer3",
         [](TDistriCostosAd& d) { d.EdNitTer[2]->Caja->setText(QStringLiteral("999")); }},
        {"Debe digitar Un Concepto !!!", "edConcompras",
         [](TDistriCostosAd& d) {
             d.chkgentesoreria->setChecked(true);
             d.edConcompras->Caja->clear();
         }},
        {"Debe digitar Un Concepto Valido!!!", "edConcompras",
         [](TDistriCostosAd& d) { d.edConcompras->Caja->setText(QStringLiteral("ZZ")); }},
        {"Debe digitar Un Concepto Valido!!!", "edConcompras",
         [](TDistriCostosAd& d) {
             d.chkgentesoreria->setChecked(true);
             d.edConcompras->Caja->setText(QStringLiteral("ZZ"));
         }},
        {"Debe digitar la Tasa de cambio !!!", "EdTasa", [](TDistriCostosAd& d) { d.EdTasa->clear(); }},
        {"Valor inválido", "EdValPes1", [](TDistriCostosAd& d) { d.EdValPes[0]->setText(QStringLiteral("MIL")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        TDistriCostosAd& d = dialogo();
        ejemplo(d);
        // The dialog is shared by all rounds and an earlier case checks this box, so it is reset
        // before the next change is applied.
        d.chkgentesoreria->setChecked(false);
        c.danar(d);
        m_ui.clearCalls();
        d.BtnAceptar->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(d.isVisible());
        // Stops here when nothing has the focus, since the next line dereferences the widget.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.caja));
        d.reject();
    }
    // One count after all the rounds is enough: a row stored by any of them would still be there.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KARDEXSELF").toInt(), 0);
}

TEST_F(CostosAdicionalesTest, APostedPurchaseShowsItsCostsAndAceptarStoresNothing) {
    ejemplo(dialogo());
    m_dialogo->BtnAceptar->click();
    asentar();
    TDistriCostosAd& d = dialogo();
    EXPECT_FALSE(d.groubbox->isEnabled());
    EXPECT_TRUE(d.lblAsentada->isVisible());
    EXPECT_EQ(d.lblAsentada->text(),
              QStringLiteral("La compra está asentada: sus costos adicionales no se pueden modificar."));
    EXPECT_EQ(d.lbltotal->text(), QStringLiteral("36,000.00"));
    // Code can still change the text of a disabled field, so this checks that accepting a posted
    // purchase ignores the contents instead of relying on the disabled group. The dialog closes as
    // accepted, with the stored 1000 and the audit trail unchanged.
    d.EdValPes[0]->setText(QStringLiteral("5"));
    const QStringList antes = auditoria();
    d.BtnAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(costo("GASADPE01").toDouble(), 1000.0);
    EXPECT_EQ(auditoria(), antes);
}

TEST_F(CostosAdicionalesTest, StoringNeedsTheRightToChangeThePurchase) {
    // Without these rows the user has no right to modify purchases. The dialog still opens and can
    // be filled in; the refusal comes on accepting.
    sql("DELETE FROM DEUSUARIOS");
    TDistriCostosAd& d = dialogo();
    ejemplo(d);
    m_ui.clearCalls();
    d.BtnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QString::fromUtf8("Operación de Modificar Compras No Válida para el Usuario")});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KARDEXSELF").toInt(), 0);
}

TEST_F(CostosAdicionalesTest, TheInvoiceOpensTheDialogOnlyForAStoredPurchase) {
    // Scripts the interaction double's answer to the dialog, so the call is recorded with its
    // arguments and can be inspected.
    m_ui.answerModal(QStringLiteral("TDistriCostosAd"), {});
    reglas().DistribuirCostosAdicionales();
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().arguments.value(QStringLiteral("kardexId")), m_compra);
    // An invoice that has only been started has no stored purchase to attach costs to, so the
    // request ends without opening anything or showing a message.
    nueva(QStringLiteral("00000009"));
    m_ui.clearCalls();
    reglas().DistribuirCostosAdicionales();
    EXPECT_TRUE(m_ui.calls().empty());
}

} // namespace
