/*
 * Tests the clearance report of a responsible person, which prints one of two layouts depending on
 * what the balances say. If the person holds assets from the working month onwards, the page lists
 * them month by month; if not, it is a certificate. The fixture prepares a person for the second
 * case by changing a single January balance. The tests type a NIT into TRepPazSalvo, click print
 * and look at the preview or the messages recorded by m_vista. The working month in m_global
 * decides which balances count, so it is set before printing.
 */
#include "app/U_Lib.h"
#include "reports/U_DatosPazSalvo.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepPazSalvo.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// PEDRO ROJAS (203, NIT 1003, of the section "CONTABILIDAD", his document issued in Medellín)
// held the chair only in January.
class RepPazSalvoTest : public InventarioPrueba {
protected:
    // The base data must exist first, as the UPDATE changes a balance row that is already there.
    // The section is inserted before the person who refers to it as 901, and the certificate later
    // prints its name.
    void SetUp() override {
        InventarioPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SECCIONTER (SECCIONTERID, CODSECCIONTER, NOMSECCIONTER) VALUES (901, "
                                 "'C1', 'CONTABILIDAD')"));
        b.execute(
            QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT, EMPLEADO, SECCIONTERID,"
                           " CIUDADREXP) VALUES (203, '1003', '1003', 'PEDRO ROJAS', 'E', 'S', 901, 'MEDELLIN')"));
        // Only the month '01' row changes hands. Person 203 therefore holds asset 104 when the
        // reading starts in January, and nothing when it starts in February.
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 203 WHERE MATID = 104 AND MES = '01'"));
        copiarLayout(UDatosPazSalvo::kLayoutBienes);
        copiarLayout(UDatosPazSalvo::kLayoutCertificado);
    }
    // Clears the earlier previews and calls before the click, so the text returned belongs to this
    // print alone. An empty result means that no preview was shown. Blanks are collapsed, which
    // lets the tests look for phrases without depending on column positions.
    QString imprimir(TRepPazSalvo& dialogo, const QString& nit) {
        Hijo<QLineEdit>(dialogo, "Edresponsable")->setText(nit);
        m_vista.m_textos.clear();
        m_vista.clearCalls();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last().simplified();
    }
};

TEST_F(RepPazSalvoTest, AnEmptyOrUnknownTaxNumberIsRefusedWithTheFocusOnTheField) {
    TRepPazSalvo dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("Edresponsable"));
    // Enter in the field moves the focus on to the print button, the next control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("Btnimprimir"));
    // Two blanks count as an empty NIT and get the first message. 9999 is well formed but belongs
    // to nobody, so it gets the second.
    const struct {
        const char *nit, *mensaje;
    } casos[] = {{"  ", "Debe asignar un NIT del Responsable"}, {"9999", "El NIT del Responsable no existe"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nit);
        EXPECT_TRUE(imprimir(dialogo, QString::fromLatin1(c.nit)).isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(foco(), QStringLiteral("Edresponsable"));
    }
}

TEST_F(RepPazSalvoTest, APersonStillHoldingAssetsGetsTheirMonthRowsAndOneWhoHeldThemBeforeTheCertificate) {
    TRepPazSalvo dialogo(m_global);
    MostrarActiva(dialogo);
    // Balances are read from month 02 on. That gives NIT 1002 two assets in each of two months,
    // four rows in all, and leaves the January row of NIT 1003 out.
    m_global.MesTrabajo = QStringLiteral("02");
    // LUIS PEREZ, no employee, holds the pickup and the building in February and March.
    QString texto = imprimir(dialogo, QStringLiteral("1002"));
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Paz y Salvo por Responsable - RepAF_PazSalvoResponsable.fr3"));
    // The pair of codes repeats once per month, which shows that the rows go by month and then by
    // asset. Ordered by asset they would read A002, A002, A003, A003.
    EXPECT_EQ(codigos(), QStringList({"A002", "A003", "A002", "A003"}));
    EXPECT_TRUE(texto.contains(QStringLiteral("A002 CAMIONETA 02 / 2024"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A002 CAMIONETA 03 / 2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total registros: 4")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1002 LUIS PEREZ")));

    // The same dialog and working month now give the other layout, because the balances from
    // February on hold no row for this person.
    texto = imprimir(dialogo, QStringLiteral("1003"));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Paz y Salvo por Responsable - RepAF_CertificadoPazSalvo.fr3"));
    // The certificate is dated on the day it is printed, so the expected day, month name and year
    // are built from the current date.
    const QDate hoy = QDate::currentDate();
    for (const QString& parte : {QStringLiteral("CERTIFICADO DE PAZ Y SALVO"), QStringLiteral("MUNICIPIO DE PRUEBA"),
                                 QStringLiteral("PEDRO ROJAS"), QStringLiteral("No. 1003"),
                                 QStringLiteral("expedido en MEDELLIN"), QStringLiteral("dependencia CONTABILIDAD"),
                                 QStringLiteral("a los %1 días del mes de %2 de %3")
                                     .arg(hoy.day())
                                     .arg(TLib::NombreMes(hoy.month()))
                                     .arg(hoy.year())})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
    // Month "00" comes before January, so the January balance counts again. The person who has
    // just received a certificate now has one asset row, A004.
    m_global.MesTrabajo = QStringLiteral("00");
    imprimir(dialogo, QStringLiteral("1003"));
    EXPECT_EQ(codigos(), QStringList{"A004"}) << "month 00 reads from January";
}

TEST_F(RepPazSalvoTest, AMissingLayoutIsAWarningAndNothingIsShown) {
    // Only the certificate layout is removed. The warning names that file, so the choice between
    // the two layouts is made before the file is looked for.
    QFile::remove(m_folder.file(UDatosPazSalvo::kLayoutCertificado));
    TRepPazSalvo dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_TRUE(imprimir(dialogo, QStringLiteral("1003")).isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_CertificadoPazSalvo.fr3"));
    EXPECT_TRUE(dialogo.isVisible());
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepPazSalvo")));
}

} // namespace
