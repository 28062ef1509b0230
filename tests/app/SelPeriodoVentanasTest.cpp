/*
 * Tests the two windows that ask for a month and a year: one for the working period, the other for
 * the period of the last update. Variables kept in the company database supply the proposed values
 * and the limits, and they receive the choice once it is accepted. Each test writes its variables
 * first, registers the steps to take in the window, then calls show and reads the variables back.
 * A refused choice keeps the window open, so one showing can try several periods.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_SelInicioAct.h"
#include "app/U_SelPeriodo.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

class SelPeriodoVentanasTest : public VentanaPrueba {
protected:
    // The company database must exist before any test writes a variable. Both windows are
    // registered by name here, so the tests reach them only through show.
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        RegistrarSelPeriodo(m_ventanas, m_global);
        RegistrarSelInicioAct(m_ventanas, m_global);
    }
    void grabar(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    QString leer(const char* clave) { return m_global.LeeVariable(QString::fromLatin1(clave)); }
    static QLineEdit* ano(QWidget& v) { return v.findChild<QLineEdit*>(QStringLiteral("EdAno")); }
    static QComboBox* mes(QWidget& v) { return v.findChild<QComboBox*>(QStringLiteral("CbMes")); }
    // Types the year, Return to the month list, chooses the month and presses Return there.
    static void elegir(QWidget& v, const QString& anoTexto, int mesNumero) {
        ano(v)->selectAll();
        QTest::keyClicks(ano(v), anoTexto);
        QTest::keyClick(ano(v), Qt::Key_Return);
        // Return in the year must lead to the month list; otherwise the last Return would not
        // confirm the choice.
        EXPECT_TRUE(mes(v)->hasFocus());
        // The position in the list equals the month number: 4 is April and 13 is CIERRES. That is
        // why the list has 14 entries, with one ahead of January at position 0.
        mes(v)->setCurrentIndex(mesNumero);
        QTest::keyClick(mes(v), Qt::Key_Return);
    }
};

TEST_F(SelPeriodoVentanasTest, WorkingPeriodProposedRefusedOutOfRangeAndReturned) {
    // Period 13 of 2023 is proposed as CIERRES. The allowed range runs from June 2020, given by
    // the two INI variables, to March 2024, given by the two CREA ones.
    grabar("ULTPERIODO", "13");
    grabar("ULTANO", "2023");
    grabar("GAF_MESINI", "06");
    grabar("GAF_ANOINI", "2020");
    grabar("GAF_ULTPERIODOCREA", "03");
    grabar("GAF_ULTANOCREA", "2024");
    AlMostrarModal([&](QWidget& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Seleccionar"));
        EXPECT_EQ(mes(v)->count(), 14);
        EXPECT_EQ(mes(v)->currentText(), QStringLiteral("CIERRES"));
        EXPECT_EQ(ano(v)->text(), QStringLiteral("2023"));
        EXPECT_TRUE(ano(v)->hasFocus());
        EXPECT_TRUE(v.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->isDefault())
            << "Return walks to the month, the accept button shown as the default";
        // April 2024 is one month past the upper limit, so the choice is refused and the message
        // names both ends of the range.
        elegir(v, QStringLiteral("2024"), 4);
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El Año y Periodo Seleccionados no Corresponde. Deben "
                                             "estar entre :  Junio-2020  y  Marzo-2024")});
        EXPECT_TRUE(v.isVisible());
        EXPECT_TRUE(ano(v)->hasFocus()) << "the year takes the focus again";
        m_ui.clearCalls();
        // Month 3 would be valid for 2024, so the refusal can only come from the letter in the
        // year.
        elegir(v, QStringLiteral("20x4"), 3);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Digite el Año !!")});
        m_ui.clearCalls();
        // June 2020 is the lower limit itself, and accepting it shows that the range includes its
        // ends.
        elegir(v, QStringLiteral("2020"), 6);
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TSelPeriodo"), {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("mes")).toString(), QStringLiteral("06"));
    EXPECT_EQ(r.values.value(QStringLiteral("ano")).toString(), QStringLiteral("2020"));
    // The accepted period is checked in three places: the values returned, the working month and
    // year in memory, and the stored variables. Months keep two digits, so 6 becomes "06".
    EXPECT_EQ(m_global.MesTrabajo + m_global.AnoTrabajo, QStringLiteral("062020"));
    EXPECT_EQ(leer("ULTPERIODO") + leer("ULTANO"), QStringLiteral("062020"));

    // Shown again, it proposes the period just chosen; Esc gives "N" and stores nothing.
    AlMostrarModal([](QWidget& v) {
        EXPECT_EQ(mes(v)->currentText(), QStringLiteral("JUNIO"));
        // The year is changed before Escape so that the 2020 read afterwards proves the edit was
        // dropped.
        ano(v)->setText(QStringLiteral("2021"));
        QTest::keyClick(ano(v), Qt::Key_Escape);
    });
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TSelPeriodo"), {}).accepted);
    EXPECT_EQ(leer("ULTANO"), QStringLiteral("2020"));
}

// No variable is written beforehand, so the window must fall back on its own first values.
TEST_F(SelPeriodoVentanasTest, NewCompanyOpensOnJanuary2010) {
    AlMostrarModal([](QWidget& v) {
        EXPECT_EQ(mes(v)->currentText(), QStringLiteral("ENERO"));
        EXPECT_EQ(ano(v)->text(), QStringLiteral("2010"));
        v.close();
    });
    // Closing the window is not an acceptance, yet January 2010 is stored all the same.
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TSelPeriodo"), {}).accepted);
    EXPECT_EQ(leer("ULTPERIODO") + leer("ULTANO"), QStringLiteral("012010")) << "the values proposed are stored";
}

TEST_F(SelPeriodoVentanasTest, UpdatePeriodProposedRefusedBeforeTheOpeningBalancesAndStored) {
    grabar("GAF_MESINI", "06");
    grabar("GAF_ANOINI", "2020");
    AlMostrarModal([&](QWidget& v) {
        // The text is read as a property, so the test does not depend on the class of the label.
        EXPECT_EQ(v.findChild<QWidget*>(QStringLiteral("lblMes"))->property("text").toString(),
                  QStringLiteral("Mes Ultima Deprec"));
        EXPECT_EQ(mes(v)->currentText(), QStringLiteral("JULIO"));
        EXPECT_EQ(ano(v)->text(), QStringLiteral("2019"));
        // July 2019, the very period proposed, comes before the opening balances of June 2020 and
        // is refused.
        elegir(v, QStringLiteral("2019"), 7);
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Saldos iniciales configurados a Junio de 2020, el mes "
                                             "y año seleccionados debe ser igual o posterior")});
        EXPECT_TRUE(v.isVisible());
        elegir(v, QStringLiteral("2024"), 1);
    });
    const interaction::ModalResult r =
        m_ventanas.show(QStringLiteral("TSelInicioAct"), {{QStringLiteral("mes"), QStringLiteral("07")},
                                                          {QStringLiteral("ano"), QStringLiteral("2019")}});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("mes")).toString(), QStringLiteral("01"));
    EXPECT_EQ(leer("GAF_PERACTUALIZA") + leer("GAF_ANOACTUALIZA"), QStringLiteral("012024"));
    // The closed period is the month before the one chosen. January 2024 gives December 2023, so
    // the year has to go back as well.
    EXPECT_EQ(leer("GAF_PERIODOCERRADO") + leer("GAF_ANOCERRADO"), QStringLiteral("122023"));

    AlMostrarModal([](QWidget& v) { QTest::keyClick(mes(v), Qt::Key_Escape); });
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TSelInicioAct"), {}).accepted);
}

} // namespace
