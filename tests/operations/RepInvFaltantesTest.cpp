/*
 * Checks the report that sets the books of one month against its posted physical counts and marks
 * assets as missing, counted or surplus. The first fixture builds balances in a test database; its
 * tests add counts or move dates, ask for the rows through a filter and compare them by code. The
 * second fixture builds on the same data but catches messages and printed text in a PDF viewer,
 * and drives the dialog by keys. Order matters: balances and counts go in before the rows are
 * asked for, the dialog is registered before it is looked up, and the modal script is set before
 * the dialog is shown.
 */
#include "operations/U_DatosRepInvFaltantes.h"
#include "operations/U_RegistroOperaciones.h"
#include "operations/U_RepInvFaltantes.h"
#include "tests/operations/InvFisicoPrueba.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "app/U_RegistroAplicacion.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The books of March 2024: A001 in S1 held by 100, A002 in S2 held by 200, C001 in S1 held by 100;
// B001 is held by none. Every asset is in stock since January 2024.
class RepInvFaltantes : public InvFisicoPrueba {
protected:
    void SetUp() override {
        InvFisicoPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        // The routes point at the test's own folder, so the layout has to be there for printing to
        // work. Being a copy, it can be deleted by a test without touching the source tree.
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_RepInvFisicoFaltante.fr3"),
                    m_folder.file(QStringLiteral("RepAF_RepInvFisicoFaltante.fr3")));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('S3', 'ALMACEN')"));
        m_caja = articulo("C001", "CAJA", m_grupo, nullptr);
        // With no WHERE this reaches every asset present at this moment, so C001 must be created
        // first. An asset that a test adds later has to set its own stock and starting month.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, ANOINI = 2024, MESINI = '01'"));
        saldo(m_silla, "S1", "100");
        saldo(m_mesa, "S2", "200");
        saldo(m_caja, "S1", "100");
    }
    // Writes one balance row, which is what makes the books hold an asset in a month. MIN without
    // GROUP BY yields exactly one row, but with a null GCMATID if G1 is absent, so G1 goes in
    // first. The year is fixed at 2024 and the month is two-digit text such as "03".
    void saldo(int matId, const char* servicioCodigo, const char* nit, const char* mes = "03") {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, RESPONSABLE, GCMATID) SELECT ?, 2024, "
                           "?, ?, ?, MIN(GCMATID) FROM GCMAT WHERE CODIGO = 'G1'"),
            {matId, QString::fromLatin1(mes), servicio(servicioCodigo), tercero(nit)});
    }
    // The rows as "code observation condition", in the report's order.
    QStringList filas(const TFiltroFaltantes& filtro) {
        QStringList r;
        // The loop keeps the whole temporary result alive while it walks its member. A refused
        // filter also gives an empty list here, so tests of a refusal look at the result itself.
        for (const TFilaFaltante& f : FilasFaltantes(m_global, filtro).filas)
            r << f.codigo + u' ' + f.observacion + u' ' + f.estado;
        return r;
    }
    // Gives a pointer into the caller's vector, or null when the code is not listed. The vector
    // must therefore be a named variable that outlives the pointer, not a temporary.
    const TFilaFaltante* fila(const std::vector<TFilaFaltante>& filas, const char* codigo) {
        for (const TFilaFaltante& f : filas)
            if (f.codigo == QString::fromLatin1(codigo))
                return &f;
        return nullptr;
    }
    static TFiltroFaltantes Marzo() { return {.mes = 3}; }
    int m_caja = 0;
};

TEST_F(RepInvFaltantes, HeldAssetsAreMissingUnlessAPostedCountOfTheMonthFoundThemAndTheRestCountedAreSurplus) {
    // Here A002 is counted R and then M, and B001 is counted B and then M. A002 is held, so it
    // ends as CONTADO with M; B001 is not, so it stays SOBRANTE with B.
    conteo("001", QDate(2024, 3, 5), "S1", {{m_mesa, "R"}, {m_pc, "B"}}, true);
    conteo("002", QDate(2024, 3, 20), "S2", {{m_pc, "M"}, {m_mesa, "M"}}, true);
    conteo("003", QDate(2024, 3, 21), "S1", {{m_caja, "B"}});        // pending
    conteo("004", QDate(2024, 4, 2), "S1", {{m_caja, "B"}}, true);   // another month
    conteo("005", QDate(2024, 2, 28), "S1", {{m_silla, "B"}}, true); // another month
    EXPECT_EQ(filas(Marzo()), (QStringList{"A001 FALTANTE A", "A002 CONTADO M", "B001 SOBRANTE B", "C001 FALTANTE A"}))
        << "the last line of a held asset wins; a surplus asset is added once, with its first line";
    const std::vector<TFilaFaltante> r = FilasFaltantes(m_global, Marzo()).filas;
    const TFilaFaltante* mesa = fila(r, "A002");
    ASSERT_NE(mesa, nullptr);
    // For a held asset servicioAc comes from the books: S2 holds A002 although count 001 found it
    // in S1.
    EXPECT_EQ(mesa->servicioAc, QStringLiteral("S2")) << "counted in another service, still its own in the books";
    EXPECT_EQ(mesa->nomRespAct, QStringLiteral("LUIS GOMEZ"));
    EXPECT_TRUE(mesa->servicio.isEmpty());
    const TFilaFaltante* pc = fila(r, "B001");
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->servicio.isEmpty() && pc->respon.isEmpty() && pc->servicioAc.isEmpty())
        << "the books hold it nowhere";
    EXPECT_EQ(pc->desmat, QStringLiteral("PC"));
}

TEST_F(RepInvFaltantes, DisposalAndExclusionDatesDecideWhetherTheBooksHoldTheAssetInTheMonth) {
    // The dates sit on the edges of March. A disposal on 15 March still leaves the asset held for
    // the month, while one on 29 February does not. An exclusion on 31 March already removes it,
    // and a purchase on that same day already brings it in.
    const struct {
        const char* codigo;
        const char* columna;
        QDate fecha;
        bool listado;
    } casos[] = {{"D001", "FEC_BAJA", QDate(2024, 3, 15), true},      {"D002", "FEC_BAJA", QDate(2024, 2, 29), false},
                 {"D003", "FECEXCLUSION", QDate(2024, 3, 31), false}, {"D004", "FECEXCLUSION", QDate(2024, 4, 1), true},
                 {"D005", "FECCOMPRA", QDate(2024, 4, 1), false},     {"D006", "FECCOMPRA", QDate(2024, 3, 31), true}};
    for (const auto& c : casos) {
        const int id = articulo(c.codigo, "BIEN", m_grupo, nullptr);
        // A bound parameter can stand only for a value, so the column name is joined into the
        // text. It comes from the fixed table above.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, ANOINI = 2024, MESINI = '01', ") +
                                     QString::fromLatin1(c.columna) + QStringLiteral(" = ? WHERE MATID = ?"),
                                 {QDateTime(c.fecha, QTime(0, 0)), id});
        saldo(id, "S1", "100");
    }
    // Starting at "D" keeps the fixture's A001, A002 and C001 out of the list, with no end code
    // given.
    const QStringList r = filas({.articuloIni = QStringLiteral("D"), .mes = 3});
    for (const auto& c : casos)
        EXPECT_EQ(r.contains(QString::fromLatin1(c.codigo) + QStringLiteral(" FALTANTE A")), c.listado) << c.codigo;
    // Out of stock, started later or the system's asset: never held.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 0 WHERE CODIGO = 'A001'"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '04' WHERE CODIGO = 'A002'"));
    // Ending at C999 leaves out the D assets, which are still in the tables. A001 has no stock and
    // A002 starts in April, so of the held assets only C001 remains.
    EXPECT_EQ(filas({.articuloFin = QStringLiteral("C999"), .mes = 3}), QStringList{"C001 FALTANTE A"});
}

TEST_F(RepInvFaltantes, DecemberTakesEmptyDatesAsTheEndOfTheNextYear) {
    // The fixture's balances are for March only, so December needs its own. A002 and C001 get none
    // and do not appear; D001 gets one, but its disposal on 30 November keeps it out.
    saldo(m_silla, "S1", "100", "12");
    const int baja = articulo("D001", "BIEN", m_grupo, nullptr);
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, ANOINI = 2024, MESINI = '01', "
                                            "FEC_BAJA = '2024-11-30' WHERE MATID = ?"),
                             {baja});
    saldo(baja, "S1", "100", "12");
    EXPECT_EQ(filas({.mes = 12}), QStringList{"A001 FALTANTE A"});
}

TEST_F(RepInvFaltantes, AServiceFilterWithNoHeldAssetListsEveryCountedAssetAsSurplusUnderThatService) {
    // The books hold nothing in S3, yet A001 and B001 were counted there, so both are surplus.
    // C001 was counted in S1 and stays out of this filter's rows.
    conteo("001", QDate(2024, 3, 5), "S3", {{m_silla, "R"}, {m_pc, "B"}}, true);
    conteo("002", QDate(2024, 3, 6), "S1", {{m_caja, "B"}}, true);
    const std::vector<TFilaFaltante> r = FilasFaltantes(m_global, {.servicio = QStringLiteral("S3"), .mes = 3}).filas;
    ASSERT_EQ(r.size(), 2u);
    const TFilaFaltante* silla = fila(r, "A001");
    ASSERT_NE(silla, nullptr);
    EXPECT_EQ(silla->observacion, QStringLiteral("SOBRANTE"));
    // In a surplus row under a service filter, servicioAc carries the filter's service, S3, while
    // servicio carries the one in the books, S1. B001 has no balance, so its responsible stays
    // empty.
    EXPECT_EQ(silla->servicioAc, QStringLiteral("S3"));
    EXPECT_EQ(silla->nomServicioAc, QStringLiteral("ALMACEN"));
    EXPECT_EQ(silla->respAct, QStringLiteral("100")) << "the responsible of the books";
    EXPECT_EQ(silla->servicio, QStringLiteral("S1"));
    EXPECT_EQ(silla->nomRespon, QStringLiteral("ANA PEREZ"));
    const TFilaFaltante* pc = fila(r, "B001");
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->servicioAc, QStringLiteral("S3"));
    EXPECT_TRUE(pc->respAct.isEmpty());
}

TEST_F(RepInvFaltantes, AResponsibleFilterListsItsAssetsAndFillsTheSurplusWithItsOwnName) {
    // The count is written directly because it must carry its own responsible, 200, who has to
    // match the filter. FECASENTAD is filled, so it enters as a posted count.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO FISICO (NUMERO, FECHA, SERVICIOID, RESPONS, FECASENTAD) "
                                            "VALUES ('009', '2024-03-09', ?, ?, '2024-03-09')"),
                             {servicio("S2"), tercero("200")});
    // The header's id is found through its number, so '009' must be unique in FISICO; a second
    // match would add a second line.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEFISICO (FISICOID, MATID, ESTADO) SELECT FISICOID, ?, 'B' "
                                            "FROM FISICO WHERE NUMERO = '009'"),
                             {m_silla});
    const std::vector<TFilaFaltante> r =
        FilasFaltantes(m_global, {.responsable = QStringLiteral("200"), .mes = 3}).filas;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].codigo + u' ' + r[0].observacion, QStringLiteral("A001 SOBRANTE"));
    // The mirror of the service filter: the responsible now comes from the filter, 200 instead of
    // the 100 in the books, while the service stays that of the books.
    EXPECT_EQ(r[0].respAct, QStringLiteral("200"));
    EXPECT_EQ(r[0].nomRespAct, QStringLiteral("LUIS GOMEZ"));
    EXPECT_EQ(r[0].servicioAc, QStringLiteral("S1")) << "the service of the books";
    EXPECT_EQ(r[1].codigo + u' ' + r[1].observacion, QStringLiteral("A002 FALTANTE"));
}

TEST_F(RepInvFaltantes, AnUnknownServiceOrTaxNumberIsRefusedWithItsPlainMessage) {
    const struct {
        TFiltroFaltantes filtro;
        const char* mensaje;
        TFiltroRechazado caja;
    } casos[] = {
        {{.servicio = QStringLiteral("S9"), .mes = 3}, "El Código del Servicio no existe", TFiltroRechazado::Servicio},
        {{.responsable = QStringLiteral("999"), .mes = 3},
         "El NIT del Tercero no existe",
         TFiltroRechazado::Responsable}};
    for (const auto& c : casos) {
        // The recorder gathers calls across the loop, so it is emptied for each case; otherwise
        // the second case would count two messages and read the first one's text.
        m_ui.clearCalls();
        const TResultadoFaltantes r = FilasFaltantes(m_global, c.filtro);
        EXPECT_EQ(r.rechazo, c.caja);
        EXPECT_TRUE(r.filas.empty());
        ASSERT_EQ(m_ui.calls().size(), 1u);
        EXPECT_EQ(m_ui.calls().front().message.kind, interaction::MessageKind::Custom);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    }
}

TEST_F(RepInvFaltantes, TheRowsGoByCodeOrAlphabeticallyAndTheFilterLineSaysTheRanges) {
    EXPECT_EQ(filas(Marzo()), (QStringList{"A001 FALTANTE A", "A002 FALTANTE A", "C001 FALTANTE A"}));
    // By description CAJA comes before SILLA, so C001 leads and A001 closes. B001 is absent from
    // both lists because here it is neither held nor counted.
    EXPECT_EQ(filas({.mes = 3, .alfabetico = true}),
              (QStringList{"C001 FALTANTE A", "A002 FALTANTE A", "A001 FALTANTE A"}));
    const struct {
        TFiltroFaltantes filtro;
        const char* texto;
    } casos[] = {
        {{}, "Código Artículo: Todos       Servicio: Todos"},
        {{.articuloIni = QStringLiteral(" a1 "), .articuloFin = QStringLiteral("A1")},
         "Código Artículo: a1       Servicio: Todos"},
        {{.articuloIni = QStringLiteral("A1"), .articuloFin = QStringLiteral("B2"), .servicio = QStringLiteral("S1")},
         "Código Artículo: A1 - B2       Servicio: S1"},
        {{.articuloFin = QString()}, "Código Artículo:        Servicio: Todos"}};
    for (const auto& c : casos)
        EXPECT_EQ(FiltrosFaltantes(c.filtro), QString::fromUtf8(c.texto));
}

// Members are built in order and destroyed in reverse, so the viewer must stand before the scope
// that refers to it. From then on messages are read from m_vista, not m_ui.
class ImpresionFaltantes : public RepInvFaltantes {
protected:
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
    interaction::ModalWindows m_ventanas;
};

TEST_F(ImpresionFaltantes, TheDialogDrivenByKeysPrintsTheMonthWhileHiddenAndTheFiltersExcludeEachOther) {
    conteo("001", QDate(2024, 3, 5), "S1", {{m_pc, "B"}}, true);
    RegistrarRepInvFaltantes(m_ventanas, m_global);
    auto* d = static_cast<TRepInvFaltantes*>(m_ventanas.dialog(QStringLiteral("TRepInvFaltantes")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Faltantes/Sobrantes del Sistema con respecto al Fisico"));
    bool oculto = false;
    // Visibility is noted at the moment the preview is shown, since the dialog is visible again by
    // the time the click returns. The flag is checked after the modal run.
    m_vista.m_alMostrar = [&] { oculto = !d->isVisible(); };
    // The script is handed over before the show call and runs while the dialog is open. It must
    // end by closing the dialog, here with Escape, so that the show call can return.
    AlMostrarModal([&](QWidget&) {
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        EXPECT_EQ(d->CmbMes->currentText(), QStringLiteral("Marzo"));
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Return);
        QTest::keyClick(d->EdCodArtFin, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->EdServicio);
        QTest::keyClick(d->EdServicio, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->EdResponsable) << "an empty service moves to the responsible";
        QTest::keyClicks(d->EdResponsable, QStringLiteral("200"));
        QTest::keyClick(d->EdResponsable, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->CmbMes);
        // A responsible confirmed with Return locks the service box and its button. Clearing it
        // and pressing Return again releases them, and a service then locks the responsible in the
        // same way.
        EXPECT_FALSE(d->EdServicio->isEnabled());
        EXPECT_FALSE(d->BtnServini->isEnabled());
        d->EdResponsable->clear();
        d->EdResponsable->setFocus();
        QTest::keyClick(d->EdResponsable, Qt::Key_Return);
        EXPECT_TRUE(d->EdServicio->isEnabled());
        d->EdServicio->setFocus();
        // Return does not check the code: focus moves on to the month even though "s9" does not
        // exist. The refusal comes at printing, which sends focus back to the service and prints
        // nothing.
        QTest::keyClicks(d->EdServicio, QStringLiteral("s9"));
        QTest::keyClick(d->EdServicio, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->CmbMes);
        EXPECT_FALSE(d->EdResponsable->isEnabled());
        QTest::keyClick(d->CmbMes, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->ChkOrden);
        QTest::keyClick(d->ChkOrden, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->BtnImprimir);
        d->BtnImprimir->click();
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("El Código del Servicio no existe")});
        EXPECT_EQ(QApplication::focusWidget(), d->EdServicio);
        EXPECT_TRUE(m_vista.m_textos.isEmpty());
        // The unknown service has to go before the second click, or printing would be refused
        // again.
        d->EdServicio->clear();
        QTest::keyClick(d->EdServicio, Qt::Key_Return);
        d->BtnImprimir->click();
        EXPECT_TRUE(d->isVisible()) << "shown again after the preview";
        QTest::keyClick(d->ChkOrden, Qt::Key_Escape);
    });
    m_ventanas.show(QStringLiteral("TRepInvFaltantes"), {});
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(oculto);
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("Reporte de Inventario Físico de Todos los Artículos")});
    // The filter line has seven spaces between its two parts, and the PDF may break text
    // differently. Reducing each run of white space to one space lets the expected texts match.
    const QString t = m_vista.m_textos.front().simplified();
    // The total of 4 is A001, A002 and C001 missing plus B001 surplus, which was counted but is
    // not in the books.
    for (const char* esperado : {"MUNICIPIO DE PRUEBA", "MES: Marzo - 2024", "Código Artículo: Todos Servicio: Todos",
                                 "A001 SILLA", "FALTANTE", "B001 PC", "SOBRANTE", "Total Artículos: 4"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(ImpresionFaltantes, TheMonthListFollowsTheWorkingMonthAtEachShowingAndAMissingLayoutPrintsNothing) {
    RegistrarRepInvFaltantes(m_ventanas, m_global);
    auto* d = static_cast<TRepInvFaltantes*>(m_ventanas.dialog(QStringLiteral("TRepInvFaltantes")));
    QFile::remove(m_folder.file(QStringLiteral("RepAF_RepInvFisicoFaltante.fr3")));
    // Working months outside the year go to the nearest end: "00" shows January and "13" shows
    // December. One dialog object serves all three rounds, so the list must be set at each showing
    // and not only on creation.
    for (const auto& [mes, nombre] : {std::pair{"00", "Enero"}, {"13", "Diciembre"}, {"07", "Julio"}}) {
        m_global.MesTrabajo = QString::fromLatin1(mes);
        // The init-capture gives the lambda an ordinary copy of the name; capturing a structured
        // binding itself is allowed only from C++20.
        AlMostrarModal([&, nombre = nombre](QWidget&) {
            EXPECT_EQ(d->CmbMes->currentText(), QString::fromLatin1(nombre));
            QTest::keyClick(d->EdcodArtIni, Qt::Key_Escape);
        });
        m_ventanas.show(QStringLiteral("TRepInvFaltantes"), {});
    }
    // Drops whatever the three showings recorded, so the message compared below can come only from
    // the print call.
    m_vista.clearCalls();
    EXPECT_FALSE(ImprimirFaltantes(m_global, Marzo()).impreso);
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("No se encuentra el archivo RepAF_RepInvFisicoFaltante.fr3")});
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(ImpresionFaltantes, TheMenuItemIsEnabledOnceTheDialogIsRegistered) {
    // One key is passed, so each list holds a single state: disabled before the dialog is
    // registered and enabled after.
    const auto [antes, despues] = menuHabilitado({QStringLiteral("TRepInvFaltantes")});
    EXPECT_EQ(antes, QList<bool>{false});
    EXPECT_EQ(despues, QList<bool>{true});
}

} // namespace
