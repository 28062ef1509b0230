/*
 * Runs the operations that the asset card offers through the same registry the card uses:
 * depreciation and novelty reports, the life sheet, the script event and the two recalculations.
 * The fixture registers the operations once; each run then receives the current asset and two
 * callbacks, which are counted to see whether the card was refreshed or given the focus. Reports
 * are captured as text by a preview double that replaces the usual interaction double for the
 * length of the call. Dialogs and messages are read from whichever double was in place. Database
 * rows are prepared directly, and the results are read back from SALAJUSTES.
 */
#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "posting/U_GlobalAC.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_OperacionesMaterial.h"
#include "tests/register/DialogosBienPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QDir>
#include <QFile>

namespace {

// The card's own operations on A100 (started in May 2024, rows from "00" of 2024 to February 2025,
// the last period created), run as the card runs them, the reports previewed as text.
class OperacionesMaterialTest : public DialogosBienPrueba {
protected:
    void SetUp() override {
        // Has to run first: the lines below use the folder, the globals and the asset that the
        // base fixture prepares.
        DialogosBienPrueba::SetUp();
        // Points the program's paths to the test folder, where the layouts are copied next, so a
        // test can alter or remove a layout without touching the sources.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        for (const char* layout : {"RepAF_DeprecAjustes.fr3", "RepAF_RepNovedades.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(layout),
                        m_folder.file(QLatin1String(layout)));
        // These amounts on the asset itself are the ones expected in the opening line of the
        // depreciation history, and MESINI and ANOINI set where that history starts.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '05', ANOINI = 2024, AJUSTEXINF = 7, "
                                                "DEPRECIACION = 250, VALORCOMP = 1200 WHERE MATID = ?"),
                                 {m_matId});
        // Gives user 7 the right '042', without which the recalculations are refused.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '042')"));
        RegistrarOperacionesMaterial(m_entradas, m_ac);
    }
    void ejecutar(TEntradaMaterial entrada) {
        // The current asset is built anew for each run from the shared dataset, so an operation
        // sees the row the dataset is on at that moment.
        m_entradas.Ejecutar(entrada,
                            TActivoActual(
                                m_global, m_datosAc, m_material, [this] { ++m_refrescos; }, [this] { ++m_focos; }));
    }
    // The texts the entry previewed (one per report shown), with the interaction double in place.
    QStringList reportes(TEntradaMaterial entrada) {
        // Replaces the interaction service until this function returns. The messages stay in
        // m_vista afterwards, which is where the tests look for the reason when no report came
        // out.
        interaction::ScopedService alcance(m_vista);
        m_vista.m_textos.clear();
        m_vista.clearCalls();
        ejecutar(entrada);
        return m_vista.m_textos;
    }
    // The dialog the entry opened, with its arguments; nothing when it opened none.
    std::optional<interaction::Call> abierto(TEntradaMaterial entrada, const char* esperado) {
        m_ui.clearCalls();
        // Queues an answer only when a dialog is expected; its empty result means the operation
        // gets nothing back from it.
        if (esperado)
            m_ui.answerModal(QString::fromLatin1(esperado), {});
        ejecutar(entrada);
        // Messages are recorded in the same list, so they are passed over and the first modal call
        // is returned.
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal)
                return c;
        return std::nullopt;
    }
    // Hides the inherited columna, which lists a whole column; this one reads a single month of
    // A100. The column name is joined into the SQL because a name cannot be a parameter, while the
    // values are bound.
    double columna(const char* col, int ano, const char* mes) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT ") + QLatin1String(col) +
                        QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
                    {m_matId, ano, QString::fromLatin1(mes)})
            .toDouble();
    }

    TDatosAc m_datosAc{m_datos};
    TGLobalAC m_ac{m_global};
    TEntradasMaterial m_entradas;
    // Its path is taken from m_folder while the fixture is being constructed, so it relies on the
    // folder existing before SetUp runs.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    int m_refrescos = 0;
    int m_focos = 0;
};

TEST_F(OperacionesMaterialTest, TheDepreciationHistoryRunsFromTheStartPeriodToTheLastCreatedAfterItsOpening) {
    const UOperacionesMaterial::THistorial h = UOperacionesMaterial::HistorialDepreciacion(m_global, m_matId);
    // Columns are found by name, so the test does not depend on their order in the query.
    const qsizetype ano = h.campos.indexOf(QStringLiteral("ANO"));
    const qsizetype mes = h.campos.indexOf(QStringLiteral("MES"));
    QStringList periodos;
    for (const QVariantList& f : h.filas)
        periodos << QStringLiteral("%1/%2").arg(f[ano].toInt()).arg(f[mes].toString());
    // The start is May, so 2024/01 to 2024/04 are left out, while 2024/00 stands at the front as
    // the opening line. The "00" row of 2025 lies inside the range and is left out too.
    EXPECT_EQ(periodos, (QStringList{QStringLiteral("2024/00"), QStringLiteral("2024/05"), QStringLiteral("2024/06"),
                                     QStringLiteral("2024/07"), QStringLiteral("2024/08"), QStringLiteral("2024/09"),
                                     QStringLiteral("2024/10"), QStringLiteral("2024/11"), QStringLiteral("2024/12"),
                                     QStringLiteral("2025/01"), QStringLiteral("2025/02")}));
    // The opening line carries the amounts set on MATERIAL in SetUp, with SADEPRECIACION at zero
    // and the mark "I" in INACTIVO.
    const QVariantList& apertura = h.filas.front();
    const auto valor = [&](const char* c) { return apertura[h.campos.indexOf(QLatin1String(c))]; };
    EXPECT_EQ(valor("AJUSTEXINF").toDouble(), 7);
    EXPECT_EQ(valor("DEPRECIACION").toDouble(), 250);
    EXPECT_EQ(valor("SADEPRECIACION").toDouble(), 0);
    EXPECT_EQ(valor("VALORCOMP").toDouble(), 1200);
    EXPECT_EQ(valor("INACTIVO").toString(), QStringLiteral("I"));
    EXPECT_EQ(valor("CODIGO").toString(), QStringLiteral("A100"));

    // A start in May 2026 lies after February 2025, the last period created.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET ANOINI = 2026 WHERE MATID = ?"), {m_matId});
    EXPECT_TRUE(UOperacionesMaterial::HistorialDepreciacion(m_global, m_matId).filas.isEmpty())
        << "no rows in the range: no opening line either";
}

TEST_F(OperacionesMaterialTest, TheDepreciationHistoryPrintsItsOpeningLineAndNetCost) {
    // Only the last row gets amounts: the net cost printed is 1200 - 250 - 10 = 940.00.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 1200, SADEPRECIACION = 250, "
                                            "DEPRECIACION = 10 WHERE MATID = ? AND ANO = 2025 AND MES = '02'"),
                             {m_matId});
    const QStringList t = reportes(TEntradaMaterial::Depreciacion);
    ASSERT_EQ(t.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* texto : {"DEPRECIACIONES Y AJUSTES POR INFLACION", "MUNICIPIO DE PRUEBA", "Inicial", "Mayo",
                              "Febrero", "Costo Neto:", "940.00"})
        EXPECT_TRUE(t[0].contains(QString::fromUtf8(texto))) << texto << "\n" << t[0].toStdString();
    // Finding both texts does not prove their order, so the opening line is checked to come before
    // the first month.
    EXPECT_LT(t[0].indexOf(u"Inicial"), t[0].indexOf(u"Mayo"));
    EXPECT_EQ(m_focos, 1);
}

TEST_F(OperacionesMaterialTest, ALayoutOfEspecificosIsPreferredAndAMissingOneIsReported) {
    QDir(m_folder.path()).mkdir(QStringLiteral("Especificos"));
    QFile original(m_folder.file(QStringLiteral("RepAF_DeprecAjustes.fr3")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray propio = original.readAll();
    // The copy differs from the general layout just in its title, which shows which of the two was
    // used.
    propio.replace("DEPRECIACIONES Y AJUSTES POR INFLACION", "DISENO PROPIO");
    QFile especifico(m_folder.file(QStringLiteral("Especificos/RepAF_DeprecAjustes.fr3")));
    ASSERT_TRUE(especifico.open(QIODevice::WriteOnly));
    especifico.write(propio);
    // Closing writes out the buffered bytes; the report could otherwise read an incomplete layout.
    especifico.close();
    QStringList t = reportes(TEntradaMaterial::Depreciacion);
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains(u"DISENO PROPIO"));

    QFile::remove(m_folder.file(QStringLiteral("RepAF_RepNovedades.fr3")));
    // A posted novelty is needed here, or the operation would stop at the message that there are
    // none and not get as far as the layout.
    novedad("2024-03-01", true, "REVISION");
    t = reportes(TEntradaMaterial::Novedades);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("No se Encontro el Reporte RepAF_RepNovedades.fr3")});
}

TEST_F(OperacionesMaterialTest, TheNoveltiesHistoryShowsPostedNoveltiesOfEveryYearAndIsRefusedInALockedPeriod) {
    QStringList t = reportes(TEntradaMaterial::Novedades);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("No hay Novedades para el Bien.")});

    // Two years before the working period and before the asset's first rows, yet it must appear:
    // the report is not limited by year.
    novedad("2022-07-01", true, "CAMBIO DE DISCO");
    // Not posted, so it must be missing from the report although its date is in the working month.
    novedad("2024-03-02", false, "SIN ASENTAR");
    t = reportes(TEntradaMaterial::Novedades);
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains(u"CAMBIO DE DISCO"));
    EXPECT_TRUE(t[0].contains(u"MANTENIMIENTO"));
    EXPECT_FALSE(t[0].contains(u"SIN ASENTAR"));

    // The novelties are still there, so the refusal that follows comes from the lock alone.
    cerrarPeriodo();
    t = reportes(TEntradaMaterial::Novedades);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")});
}

TEST_F(OperacionesMaterialTest, TheLifeSheetOpensTheSheetOfTheAssetsKind) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO TIPOEQUIPO (CODIGO, DESCRIP, TIPO) VALUES ('PC', 'COMPUTADOR', 'P')"));
    // An equipment type whose own kind is blank; the sheet is refused as if the asset had no type
    // at all.
    b.execute(QStringLiteral("INSERT INTO TIPOEQUIPO (CODIGO, DESCRIP, TIPO) VALUES ('SN', 'SIN TIPO', ' ')"));
    const struct {
        const char* tipo;
        const char* recursos; // GMANRECTEC2
        const char* equipo;   // the asset's equipment type
        const char* dialogo;  // nullptr: refused with the message
        const char* mensaje;
    } casos[] = {
        {"RT", "N", nullptr, "THojaVidaPC", nullptr},
        {"RT", "S", "PC", "THojaVidaRecTec", nullptr},
        {"RT", "S", "SN", nullptr,
         "El Bien es de Tipo Recurso Tecnológico debe Asignar de que Tipo es, Parametrizando en Tipo de Equipo."},
        {"RT", "S", nullptr, nullptr,
         "El Bien es de Tipo Recurso Tecnológico debe Asignar de que Tipo es, Parametrizando en Tipo de Equipo."},
        {"AR", "S", nullptr, "THojaVidaArmamento2", nullptr},
        {"CH", "N", nullptr, "THojaVidaChaleco2", nullptr},
        {"VE", "N", nullptr, "THojaVidaVehiculo", nullptr},
        {nullptr, "N", nullptr, nullptr, "El bien no tiene asignado tipo hoja de vida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.tipo, c.recursos, c.equipo).toStdString());
        m_global.GrabaVariable(QStringLiteral("GMANRECTEC2"), QString::fromLatin1(c.recursos));
        // With a null code the subquery finds no row and the equipment type becomes NULL.
        b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = ?, TIPOEQUIPOID = (SELECT TIPOEQUIPOID FROM "
                                 "TIPOEQUIPO WHERE CODIGO = ?) WHERE MATID = ?"),
                  {c.tipo ? QVariant(QString::fromLatin1(c.tipo)) : QVariant(),
                   c.equipo ? QVariant(QString::fromLatin1(c.equipo)) : QVariant(), m_matId});
        // The dataset still holds the values of the previous case, so it is read again and placed
        // back on A100 before the operation looks at it.
        m_material.refresh();
        ASSERT_TRUE(m_material.locate(QStringLiteral("CODIGO"), {QStringLiteral("A100")}));
        const std::optional<interaction::Call> llamada = abierto(TEntradaMaterial::HojaVida, c.dialogo);
        if (c.dialogo) {
            ASSERT_TRUE(llamada);
            EXPECT_EQ(llamada->name, QString::fromLatin1(c.dialogo));
            EXPECT_EQ(llamada->arguments.value(QStringLiteral("codigo")).toString(), QStringLiteral("A100"));
        } else {
            EXPECT_FALSE(llamada);
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        }
    }
    // The last case would give a message, so an empty message list shows that the operation stops
    // before looking at the asset's kind.
    m_material.edit();
    EXPECT_FALSE(abierto(TEntradaMaterial::HojaVida, nullptr)) << "nothing while the card edits";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    m_material.cancel();
}

TEST_F(OperacionesMaterialTest, TheScriptButtonRunsItsEventAndRefreshesOnlyOnS) {
    QStringList parametros;
    QString respuesta;
    // Takes the place of the script engine: it notes the event and its parameter, then leaves the
    // case's answer in Retorno. The captures are by reference, so each pass of the loop sees its
    // own answer.
    m_global.AsignarEjecutorEventos([&](const QString& nombre) {
        parametros << nombre + QLatin1Char(':') + m_global.Parametro1;
        m_global.Retorno = respuesta;
        return true;
    });
    for (const char* r : {"N", "S", ""}) {
        SCOPED_TRACE(r);
        respuesta = QString::fromLatin1(r);
        // Set back to zero so that a refresh caused by "S" is not counted again in the next case.
        m_refrescos = 0;
        ejecutar(TEntradaMaterial::Script);
        EXPECT_EQ(m_refrescos, respuesta == u"S" ? 1 : 0);
    }
    // Three equal entries: the event runs whatever the earlier answer was, with the asset's id as
    // its parameter.
    EXPECT_EQ(parametros, QStringList(3, QStringLiteral("EDIT_ARTADIC:") + QString::number(m_matId)));
}

TEST_F(OperacionesMaterialTest, TheRecalculationsAreRefusedInALockedPeriodAndWithoutTheirRight) {
    // A value that no posted movement would give, so any rewriting of the rows would show.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET AUMENTO = 999 WHERE MATID = ?"), {m_matId});
    for (TEntradaMaterial e : {TEntradaMaterial::RecalcularAjustes, TEntradaMaterial::RecalcularSaldos}) {
        m_ui.clearCalls();
        cerrarPeriodo();
        ejecutar(e);
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")});
        // Moves the lock back to December 2023, before the working month, so that the second
        // refusal can only be due to the missing right.
        m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("12"));
        m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2023"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7 AND CODIGO = '042'"));
        m_ui.clearCalls();
        ejecutar(e);
        EXPECT_EQ(m_ui.messageTexts().size(), 1) << "the right's refusal";
        // Restored for the next operation in the loop, whose first refusal must come from the
        // lock.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '042')"));
    }
    EXPECT_EQ(columna("AUMENTO", 2024, "03"), 999) << "nothing rewritten";
}

TEST_F(OperacionesMaterialTest, RecalculatingTheBalancesRebuildsTheWorkingMonthFromThePostedValuations) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET AUMENTO = 999 WHERE MATID = ?"), {m_matId});
    // A valuation dated in the working month and posted, as FECHASENTAD is filled in; its detail
    // line below gives A100 an amount of 150.
    b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, MES, ANO, FECHASENTAD) "
                             "VALUES (50, '2024-03-10', 'VD', '1', '03', 2024, '2024-03-10')"));
    b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (50, 50, ?, 150)"),
              {m_matId});
    ejecutar(TEntradaMaterial::RecalcularSaldos);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Terminado con Exito ")});
    // The month is rebuilt, not added to: 999 gives way to 150 instead of becoming 1149.
    EXPECT_EQ(columna("AUMENTO", 2024, "03"), 150);
    EXPECT_EQ(columna("AUMENTO", 2024, "04"), 999) << "only the working month";
    EXPECT_EQ(m_refrescos, 1);
}

TEST_F(OperacionesMaterialTest, RecalculatingTheDepreciationWritesTheWorkingMonthWithoutAMessageOfItsOwn) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, FECCOMPRA = '2020-01-01', VALORCOMP = 12000, "
                             "DEPRECIACION = 0, AJUSTEXINF = 0 WHERE MATID = ?"),
              {m_matId});
    // A cost of 12000 over a useful life of 120 months, with nothing depreciated yet, gives the
    // 100 a month expected at the end.
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 12000, VUTIL = 120, ENSERVICIO = 'S', DEPRECIACION = 0 "
                             "WHERE MATID = ?"),
              {m_matId});
    ejecutar(TEntradaMaterial::RecalcularAjustes);
    EXPECT_EQ(m_ui.messageTexts().size(), 1) << "the warehouse service is not configured: its warning alone";
    // After the warning nothing is written, so the zero set above is still there.
    EXPECT_EQ(columna("DEPRECIACION", 2024, "03"), 0);

    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("01"));
    // Drops the warning of the first run, so the check below sees the second run alone.
    m_ui.clearCalls();
    ejecutar(TEntradaMaterial::RecalcularAjustes);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(columna("DEPRECIACION", 2024, "03"), 100);
}

} // namespace
