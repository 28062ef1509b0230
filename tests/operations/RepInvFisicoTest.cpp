/*
 * Checks two printed count reports from their filter to the text on paper: one sets the counted
 * assets beside the month's books, the other is the sheet of the current count. A view that writes
 * to PDF keeps the text and the messages, and the tests compare those. The first report follows
 * the date, the code range and m_global.MesTrabajo; the second follows the row where cabecera()
 * stands. The dialog tests run their checks inside the modal show. A test that prints twice clears
 * m_textos in between, because the line helpers read one print.
 */
#include "operations/U_DatosRepInvFisico.h"
#include "operations/U_RepInvFisico.h"
#include "operations/U_RepInvFisico2.h"
#include "tests/operations/InvFisicoPrueba.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The count reports over the counts 000 (February: A002), 001 (5 March, S1: A001 "B", A002 "M",
// B001 "R") and 002 (10 March, S2: A001 "R"), with the books of March 2024 holding A001 in S1 as
// "B" and A002 in S2 as "R" (B001 has no row), and those of January holding A001 in S2; the layouts
// in the installation folder.
class RepInvFisico : public InvFisicoPrueba {
protected:
    // The base SetUp runs first, because the rows added here use its database, its folder and its
    // asset ids.
    void SetUp() override {
        InvFisicoPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        // The layouts are copied into the test's own folder, so a test can override or delete them
        // without touching the source tree.
        for (const char* layout : {"RepInvFisico.fr3", "RepInvFisico2.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QString::fromLatin1(layout),
                        m_folder.file(QString::fromLatin1(layout)));
        // A001 has one row in March and another in January with a different service and state, so
        // the printed line shows which month was read. The asset m_pc gets no row, which sets the
        // two reports apart: the first leaves it out, the count sheet lists it.
        saldo(m_silla, "03", "S1", "B");
        saldo(m_mesa, "03", "S2", "R");
        saldo(m_silla, "01", "S2", "M");
        // Count 000 lies before the dates the tests ask for. If the date limit failed, its A002 in
        // state "B" would add a "Bueno" line beside the "Malo" of count 001.
        conteo("000", QDate(2024, 2, 1), "S1", {{m_mesa, "B"}});
        m_id = conteo("001", QDate(2024, 3, 5), "S1", {{m_silla, "B"}, {m_mesa, "M"}, {m_pc, "R"}});
        conteo("002", QDate(2024, 3, 10), "S2", {{m_silla, "R"}});
    }
    // Adds one balance row for 2024. The month is two-digit text, as in "03", and the service is
    // given by its code, which servicio() turns into the id the table stores.
    void saldo(int matId, const char* mes, const char* servicioCodigo, const char* estado) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, ESTADO) VALUES "
                           "(?, 2024, ?, ?, ?)"),
            {matId, QString::fromLatin1(mes), servicio(servicioCodigo), QString::fromLatin1(estado)});
    }
    // The one page printed, or empty when nothing was.
    QString impreso() const { return m_vista.m_textos.size() == 1 ? m_vista.m_textos.front() : QString(); }
    // The printed lines that begin with the text.
    QStringList lineasCon(const QString& texto) const {
        // Blanks are collapsed before comparing, so the expected lines don't depend on column
        // gaps. The match is on the beginning of the line: "A00" finds both A001 and A002. With no
        // print or with two, impreso() is empty and so is this list, which makes a missing clear
        // of m_textos look like missing lines.
        QStringList r;
        for (const QString& l : impreso().split(u'\n'))
            if (l.simplified().startsWith(texto))
                r << l.simplified();
        return r;
    }
    // Puts the header dataset on the count that the sheet will print. A failed ASSERT here leaves
    // this helper but not the calling test, which goes on with whatever row is current.
    void alCurrente(const char* numero) {
        abrir();
        ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)}));
    }

    // m_folder belongs to a base class and so exists before this member is built from its path.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // Declared after m_vista so that it is built after the view and destroyed before it.
    interaction::ScopedService m_alcance{m_vista};
    int m_id = 0;
};

TEST_F(RepInvFisico, TheCountAgainstTheBooksListsEachLineSinceTheDateWithTheBooksBeside) {
    ASSERT_TRUE(ImprimirInvFisico(m_global, {QStringLiteral("01/03/2024")}));
    const QString t = impreso();
    ASSERT_FALSE(t.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* esperado :
         {"REPORTE DE INVENTARIO", "MUNICIPIO DE PRUEBA", "890123456",
          "Fecha Inventario 01/03/2024 Inventario Fisico Nro. 001 Articulos: Todos", "Servicio S1 SISTEMAS",
          "Reponsable ANA PEREZ", "Servicio S2 CONTABILIDAD", "Estado en Inventario", "Estado en Sistema"})
        EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // An asset counted twice is listed twice, under each count's service; one without a balance row is not.
    EXPECT_EQ(lineasCon(QStringLiteral("A001")),
              (QStringList{"A001 SILLA Bueno S1 SISTEMAS Bueno", "A001 SILLA Regular S1 SISTEMAS Bueno"}));
    // The line reads as code, name, counted state, then service and state in the books. Count 001
    // was made in S1 with "M", while the March row says S2 with "R", hence "Malo" followed by S2
    // and "Regular".
    EXPECT_EQ(lineasCon(QStringLiteral("A002")), QStringList{"A002 MESA Malo S2 CONTABILIDAD Regular"});
    EXPECT_TRUE(lineasCon(QStringLiteral("B001")).isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList());
    EXPECT_FALSE(m_datos.QGeneral.isActive()) << "the dataset is closed after the print";
}

TEST_F(RepInvFisico, ACodeRangeListsOnlyThoseCodesStillLimitedByTheDate) {
    ASSERT_TRUE(
        ImprimirInvFisico(m_global, {QStringLiteral("06/03/2024"), QStringLiteral("A001"), QStringLiteral("A001")}));
    // The count of 5 March falls before 6 March, so its "Bueno" line is gone and the "R" of count
    // 002 remains. Searching for "A00" would also bring up a line of A002.
    EXPECT_EQ(lineasCon(QStringLiteral("A00")), QStringList{"A001 SILLA Regular S1 SISTEMAS Bueno"});
    // The heading for a code range is a different text from the one without codes, and both are
    // compared letter by letter.
    EXPECT_TRUE(impreso().simplified().contains(QStringLiteral("Nro. 002 Aticulos Desde A001 Hasta A001")));
}

TEST_F(RepInvFisico, TheOpeningAndClosingMonthsReadTheBooksOfJanuaryAndDecember) {
    // The fixture has no December row. This one differs from March in state and from January in
    // service, so neither can pass for it.
    saldo(m_silla, "12", "S1", "M");
    // Month "00" reads the row of "01" (S2, "M") and month "13" the row of "12" (S1, "M"). The
    // counted state stays "Bueno" in both, because the counts don't follow the working month.
    for (const auto& [mes, esperado] :
         {std::pair{"00", "A001 SILLA Bueno S2 CONTABILIDAD Malo"}, {"13", "A001 SILLA Bueno S1 SISTEMAS Malo"}}) {
        SCOPED_TRACE(mes);
        // Without this the second pass would leave two prints, and impreso() would return nothing.
        m_vista.m_textos.clear();
        m_global.MesTrabajo = QString::fromLatin1(mes);
        ASSERT_TRUE(ImprimirInvFisico(m_global,
                                      {QStringLiteral("05/03/2024"), QStringLiteral("A001"), QStringLiteral("A001")}));
        // The date limit includes its own day, so count 001 of 5 March still gives the first line,
        // and count 002 follows it. value(0) yields an empty text instead of failing hard when
        // there is no line.
        EXPECT_EQ(lineasCon(QStringLiteral("A001")).value(0), QString::fromLatin1(esperado));
    }
}

TEST_F(RepInvFisico, ABlankOrInvalidDateIsRefusedAndNothingIsPrinted) {
    for (const auto& [fecha, mensaje] : {std::pair{"  /  /    ", "Debe digitar una fecha de inventario."},
                                         {"45/03/2024", "'45/03/2024' no es una fecha válida"}}) {
        SCOPED_TRACE(fecha);
        // Drops the message of the previous pass, since the comparison below expects a list of
        // exactly one.
        m_vista.clearCalls();
        EXPECT_FALSE(ImprimirInvFisico(m_global, {QString::fromLatin1(fecha)}));
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(mensaje)});
    }
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(RepInvFisico, TheSpecificsLayoutIsPreferredAndAMissingLayoutIsToldAndPrintsNothing) {
    QDir().mkpath(m_folder.file(QStringLiteral("Especificos")));
    QFile original(m_folder.file(QStringLiteral("RepInvFisico.fr3")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray propio = original.readAll();
    original.close();
    // The changed title is what tells the two layouts apart on paper. The text has to stand
    // unbroken in the layout file, or nothing is replaced and the check below fails.
    propio.replace("REPORTE DE INVENTARIO", "INVENTARIO DE LA ENTIDAD");
    QFile especifico(m_folder.file(QStringLiteral("Especificos/RepInvFisico.fr3")));
    ASSERT_TRUE(especifico.open(QIODevice::WriteOnly));
    especifico.write(propio);
    // Closing writes the buffered bytes to disk before the report reads the file.
    especifico.close();
    ASSERT_TRUE(ImprimirInvFisico(m_global, {QStringLiteral("01/03/2024")}));
    EXPECT_TRUE(impreso().contains(QStringLiteral("INVENTARIO DE LA ENTIDAD")));
    m_vista.m_textos.clear();
    // Both copies have to go, because the plain layout alone is enough to print. The message then
    // names the file without the "Especificos" folder.
    for (const char* archivo : {"Especificos/RepInvFisico.fr3", "RepInvFisico.fr3"})
        QFile::remove(m_folder.file(QString::fromLatin1(archivo)));
    EXPECT_FALSE(ImprimirInvFisico(m_global, {QStringLiteral("01/03/2024")}));
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepInvFisico.fr3")});
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(RepInvFisico, TheCountSheetListsTheCurrentCountsLinesWithinTheCodeAndGroupRanges) {
    alCurrente("001");
    ASSERT_TRUE(ImprimirInvFisico2(m_global, m_datosAc, {}));
    const QString t = impreso();
    for (const char* esperado : {"INVENTARIO FISICO Nro. 001", "Servicio S1 SISTEMAS", "Reponsable: ANA PEREZ",
                                 "Articulos: Hasta ZZ Grupo: Hasta ZZ"})
        EXPECT_TRUE(t.simplified().contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
    // A001 appears once, as "Bueno" from count 001. Its "Regular" line belongs to count 002, which
    // is not the current one.
    EXPECT_EQ(lineasCon(QStringLiteral("A00")), (QStringList{"A001 SILLA Bueno", "A002 MESA Malo"}));
    EXPECT_EQ(lineasCon(QStringLiteral("B001")), QStringList{"B001 PC Regular"}) << "listed without a balance row";
    // The filter's fields run first code, last code, first group, last group. In the second case
    // the code range is open and G2 alone decides, which leaves B001.
    const struct {
        TFiltroInvFisico2 filtro;
        QStringList codigos;
    } casos[] = {{{QStringLiteral("A002"), QStringLiteral("A002")}, {"A002"}},
                 {{QString(), QStringLiteral("ZZ"), QStringLiteral("G2"), QStringLiteral("G2")}, {"B001"}},
                 {{QStringLiteral("A001"), QStringLiteral("A002")}, {"A001", "A002"}}};
    for (const auto& c : casos) {
        m_vista.m_textos.clear();
        ASSERT_TRUE(ImprimirInvFisico2(m_global, m_datosAc, c.filtro));
        QStringList codigos;
        // The blank added to the code makes the match end at the column, so a longer code with the
        // same beginning is not taken for it.
        for (const char* codigo : {"A001", "A002", "B001"})
            if (!lineasCon(QString::fromLatin1(codigo) + u' ').isEmpty())
                codigos << QString::fromLatin1(codigo);
        EXPECT_EQ(codigos, c.codigos) << c.filtro.articuloIni.toStdString() << c.filtro.grupoIni.toStdString();
    }
}

// These texts are compared with their exact blanks, unlike the printed ones. A missing end is
// simply left out: an empty first code with "B9" gives "Hasta B9" alone.
TEST_F(RepInvFisico, TheFilterLinesSayTheRangesAsTyped) {
    const struct {
        TFiltroInvFisico filtro;
        const char* texto;
    } libros[] = {
        {{QStringLiteral("01/03/2024")}, "Fecha Inventario  01/03/2024  Inventario Fisico Nro. 7  Articulos: Todos   "},
        {{QStringLiteral("01/03/2024"), QString(), QString()},
         "Fecha Inventario  01/03/2024  Inventario Fisico Nro. 7  Articulos: Todos   "},
        {{QStringLiteral("01/03/2024"), QStringLiteral("A1"), QStringLiteral("ZZ")},
         "Fecha Inventario  01/03/2024  Inventario Fisico Nro. 7 Aticulos   Desde A1  Hasta ZZ"},
        {{QStringLiteral("01/03/2024"), QString(), QStringLiteral("B9")},
         "Fecha Inventario  01/03/2024  Inventario Fisico Nro. 7 Aticulos   Hasta B9"}};
    for (const auto& c : libros)
        EXPECT_EQ(FiltroInvFisico(c.filtro, QStringLiteral("7")), QString::fromLatin1(c.texto));
    const struct {
        TFiltroInvFisico2 filtro;
        const char* texto;
    } hoja[] = {{{QString(), QString(), QString(), QString()}, "  Articulos: Todos     Grupo: Todos   "},
                {{}, " Articulos:     Hasta ZZ  Grupo:    Hasta ZZ"},
                {{QStringLiteral("A1"), QStringLiteral("A9"), QStringLiteral("G1"), QString()},
                 " Articulos:     Desde A1  Hasta A9  Grupo:    Desde G1"}};
    for (const auto& c : hoja)
        EXPECT_EQ(FiltroInvFisico2(c.filtro), QString::fromLatin1(c.texto));
}

// The dialogs driven by keys.
class RepInvFisicoDialogo : public RepInvFisico {
protected:
    interaction::ModalWindows m_ventanas;
};

TEST_F(RepInvFisicoDialogo, TheCountAgainstTheBooksDialogWalksItsBoxesAndPrints) {
    RegistrarRepInvFisico(m_ventanas, m_global);
    auto* d = static_cast<TRepInvFisico*>(m_ventanas.dialog(QStringLiteral("TRepInvFisico")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Inventario Físico "));
    EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("ZZ"));
    // The checks are handed over before show, which returns only once the dialog has closed; they
    // run while it is open.
    AlMostrarModal([&](QWidget&) {
        EXPECT_EQ(QApplication::focusWidget(), d->Edfecha);
        // Return leaves the empty date box without complaint. The date is demanded later, at the
        // print button, which also brings the focus back.
        QTest::keyClick(d->Edfecha, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        d->BtnImprimir->click();
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Debe digitar una fecha de inventario.")});
        EXPECT_EQ(QApplication::focusWidget(), d->Edfecha);
        // The digits are typed without slashes and fill the box from the cursor on, so it has to
        // stand at the start for "01032024" to become 01/03/2024.
        d->Edfecha->setCursorPosition(0);
        QTest::keyClicks(d->Edfecha, QStringLiteral("01032024"));
        QTest::keyClick(d->Edfecha, Qt::Key_Return);
        QTest::keyClicks(d->EdcodArtIni, QStringLiteral("a002"));
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->EdCodArtFin);
        QTest::keyClick(d->EdCodArtFin, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->BtnImprimir);
        d->BtnImprimir->click();
        // Escape closes the dialog and lets show return.
        QTest::keyClick(d->EdCodArtFin, Qt::Key_Escape);
    });
    m_ventanas.show(QStringLiteral("TRepInvFisico"), {});
    EXPECT_EQ(d->EdcodArtIni->text(), QStringLiteral("A002"));
    // The list is filled only if there was exactly one print, so it also proves that the refused
    // first click printed nothing. A001 lies below the first code A002.
    EXPECT_EQ(lineasCon(QStringLiteral("A00")), QStringList{"A002 MESA Malo S2 CONTABILIDAD Regular"});
}

TEST_F(RepInvFisicoDialogo, TheCountSheetDialogOpensItsPickersWithSpaceAndPrintsTheCurrentCount) {
    // The count has to be current before the dialog prints, because the dialog itself offers no
    // choice of count.
    alCurrente("001");
    RegistrarRepInvFisico2(m_ventanas, m_global, m_datosAc);
    auto* d = static_cast<TRepInvFisico2*>(m_ventanas.dialog(QStringLiteral("TRepInvFisico2")));
    ASSERT_NE(d, nullptr);
    // The answers are prepared in advance: the picker opened by Space returns at once, and its
    // "codigo" ends up in the box that opened it.
    m_vista.answerModal(QStringLiteral("TGrupmat"), {true, {{QStringLiteral("codigo"), QStringLiteral("G2")}}});
    m_vista.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("B001")}}});
    AlMostrarModal([&](QWidget&) {
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Space);
        EXPECT_EQ(d->EdcodArtIni->text(), QStringLiteral("B001"));
        for (QWidget* w : {static_cast<QWidget*>(d->EdcodArtIni), static_cast<QWidget*>(d->EdCodArtFin)})
            QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->EdGrupArtIni);
        QTest::keyClick(d->EdGrupArtIni, Qt::Key_Space);
        EXPECT_EQ(d->EdGrupArtIni->text(), QStringLiteral("G2"));
        d->BtnImprimir->click();
        QTest::keyClick(d->EdGrupArtIni, Qt::Key_Escape);
    });
    m_ventanas.show(QStringLiteral("TRepInvFisico2"), {});
    // The picked values limit the sheet to codes from B001 and groups from G2, so the third line
    // of count 001 is left.
    EXPECT_EQ(lineasCon(QStringLiteral("B001")), QStringList{"B001 PC Regular"});
    EXPECT_TRUE(lineasCon(QStringLiteral("A001")).isEmpty());
}

} // namespace
