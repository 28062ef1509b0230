/*
 * Prints documents through the buttons of the transfer and change-of-responsible windows and
 * checks the text that comes out. m_vista takes the place of the interaction service while a test
 * runs: it records messages, answers dialogs and keeps the text and name of each preview. A
 * document has to be posted before its window prints it, so most tests call posted() before they
 * open the window. The report and the act treat an asset without a balance row differently, and
 * the setup is built to show that.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "tests/support/VistaPdf.h"

#include <QFile>

using interaction::MessageKind;

namespace {

// A posted transfer 0007 of A001 (valued 100, its group's inventory account 1635) and A002, which
// has no balance row in March, with the three layouts in the installation folder; the previews are
// written to a PDF and read back.
class ImpresionDocumentoTest : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        // Layouts are looked up in the test's own folder. Working on copies there lets one test
        // delete a layout without touching the source folder.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        for (const char* f : {"RepAF_Traslado.fr3", "RepAF_ActadeTraslado.fr3", "RepAF_CambioResp.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1635', 'BIENES "
                                 "MUEBLES EN BODEGA')"));
        // There is no condition, so whatever group A001 belongs to leads to account 1635. The
        // account row is inserted first because this refers to its id.
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = 900"));
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 100, ESTADO = 'B' WHERE MATID = ?"), {m_silla});
        // A002 keeps its line on the transfer but loses its balance. The report must then leave it
        // out, while the act still lists it.
        b.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_mesa});
        m_id = documento(TTipoMov::TR, QStringLiteral("0007"));
        linea(m_id, m_silla, 100);
        linea(m_id, m_mesa, 50);
        // The total is written by hand as the sum of the two lines, 100 + 50; the act prints it in
        // words.
        b.execute(QStringLiteral("UPDATE TRANSA SET COSTOT = 150 WHERE TRANSAID = ?"), {m_id});
    }
    // Holds one text per preview, in printing order.
    const QStringList& textos() const { return m_vista.m_textos; }

    // Declared before m_alcance, which refers to it: members are destroyed in reverse order, so
    // the scope ends while m_vista still exists.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
    int m_id = 0;
};

TEST_F(ImpresionDocumentoTest, APendingDocumentIsNotPrinted) {
    TTraslados& v = traslados();
    v.btnImprimir->click();
    v.btnActa->click();
    // The trailing space belongs to the message and is compared too. Each of the two buttons gives
    // it once.
    EXPECT_EQ(m_vista.messageTexts(),
              (QStringList{QStringLiteral("Debe Asentar el Traslado "), QStringLiteral("Debe Asentar el Traslado ")}));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(ImpresionDocumentoTest, ThePostedTransfersReportGroupsByAccountAndLeavesOutAnAssetWithoutItsMonth) {
    // Posting first means the window loads the document as already posted and needs no refresh.
    posted(m_id);
    TTraslados& v = traslados();
    v.btnImprimir->click();
    // Stops the test when there was no preview, since front() below needs one; the transcript then
    // tells what happened instead.
    ASSERT_EQ(textos().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    const QString& t = textos().front();
    // Checks that the pieces are present, not their order or place on the page.
    for (const char* esperado : {"COMPROBANTE DE TRASLADO ENTRE SERVICIOS", "0007", "MUNICIPIO DE PRUEBA", "890123456",
                                 "1635 BIENES MUEBLES EN BODEGA", "A001", "SILLA", "SUBTOTAL", "100.00", "CONTABILIDAD",
                                 "SISTEMAS", "ANA PEREZ", "LUIS GOMEZ"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("MESA"))) << t.toStdString();
    // The preview's name joins a title with the layout file, so it also proves which layout was
    // used.
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("Traslado entre servicios - RepAF_Traslado.fr3")});
}

TEST_F(ImpresionDocumentoTest, TheActListsEveryLineAfterTheHeaderDialogHoweverItCloses) {
    posted(m_id);
    TTraslados& v = traslados();
    // The first act of the run, its dialog cancelled: empty header lines.
    m_vista.answerModal(QStringLiteral("TEncabezados"), {false, {}});
    v.btnActa->click();
    ASSERT_EQ(textos().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    // The window has marked the shared header with the kind of document, even though the dialog
    // was cancelled.
    EXPECT_EQ(m_globalAC.Encabezado.Documento, QStringLiteral("TR"));
    // MESA appears here despite having no balance row, and CIENTO CINCUENTA is the total of 150 in
    // words.
    for (const char* esperado : {"ACTA DE TRASLADO", "SILLA", "MESA", "CIENTO CINCUENTA"})
        EXPECT_TRUE(textos().front().contains(QString::fromLatin1(esperado))) << esperado << "\n"
                                                                              << textos().front().toStdString();
    // Lines accepted in the dialog print on the next act.
    m_globalAC.Encabezado.Lineas.at(0) = QStringLiteral("ALCALDIA MUNICIPAL");
    // The answer itself carries no lines. The text was put straight into the shared header, where
    // the act picks it up.
    m_vista.answerModal(QStringLiteral("TEncabezados"), {true, {}});
    v.btnActa->click();
    ASSERT_EQ(textos().size(), 2);
    // The first act's text was captured before the line was set, so it must not contain it.
    EXPECT_FALSE(textos().front().contains(QStringLiteral("ALCALDIA")));
    EXPECT_TRUE(textos().back().contains(QStringLiteral("ALCALDIA MUNICIPAL")));
}

TEST_F(ImpresionDocumentoTest, AMissingLayoutIsSaidInAnInformationBox) {
    // Without posting, the print button would stop at the earlier message and never get as far as
    // the layout.
    posted(m_id);
    QFile::remove(m_folder.file(QStringLiteral("RepAF_Traslado.fr3")));
    TTraslados& v = traslados();
    v.btnImprimir->click();
    EXPECT_EQ(m_vista.messages(), std::vector{Mensaje(MessageKind::Information,
                                                      QStringLiteral("No Existe el Archivo RepAF_Traslado.fr3"))});
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(ImpresionDocumentoTest, TheChangeOfResponsiblePrintsEachAssetsConditionInWords) {
    // A separate document of the other kind, with its own line for A001, whose state 'B' from
    // SetUp must print as "Bueno".
    const int id = documento(TTipoMov::CR, QStringLiteral("0003"));
    linea(id, m_silla, 100);
    posted(id);
    Tcambioresp& c = cambio();
    c.btnImprimir->click();
    ASSERT_EQ(textos().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    const QString& t = textos().front();
    for (const char* esperado : {"CAMBIO DE RESPONSABLE", "0003", "SILLA", "Bueno", "MAR-10/2024"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("Cambio de Responsable - RepAF_CambioResp.fr3")});
}

} // namespace
