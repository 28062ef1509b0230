/*
 * Recalculates the balances of assets, through the methods of TGLobalAC and through the menu
 * command, and checks the rows of the local and the second book. activo, fila and linea build an
 * asset, its monthly rows and its lines; an operation then runs in a transaction, and columnas
 * reads the result as text. Two sets of columns are followed: the month's movements, summed from
 * the lines, and the accumulated ones, summed from earlier months plus the asset's openings. Later
 * fixtures add a row that refuses its update, and the menu with its questions, progress and audit
 * row.
 */
#include "platform/db/Error.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_RecalcularSaldos.h"
#include "tests/posting/ConfiguracionPrueba.h"
#include "tests/support/EmpresaPrueba.h"

#include <QFile>

#include <optional>

namespace {

using interaction::MessageKind;
using interaction::Result;

QString texto(const char* s) {
    return QString::fromLatin1(s);
}

// The order of these names is the order of the texts expected from columnas.
const char* const Movimientos[] = {"AUMENTO", "DISMINUCION", "DETERIORO"};
const char* const Acumulados[] = {"SAAJUSTEXINF", "SAAUMENTO",   "SADISMINUCION",
                                  "SAAJUSTEADEP", "SADETERIORO", "SADEPRECIACION"};

// A public entity ("E") working in March 2024 with a complete configuration and February locked.
// Its assets carry balance rows in both books and posted documents of the month.
class RecalcularSaldosTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        GrabarConfiguracionCompleta(m_global);
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("01"));
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
        m_global.RutaUsuario = m_folder.path() + u'/';
    }
    void TearDown() override { m_global.CerrarAdvertencias(); }

    void sql(const QString& s, std::initializer_list<QVariant> valores = {}) { m_datos.BDActual.execute(s, valores); }

    // The asset coded "A" and its id, from 11 on, with its openings: inflation adjustment 1,
    // increase 2, decrease 3, depreciation adjustment 4, impairment 5, depreciation 6, and the
    // second book's increase 7, decrease 8 and depreciation 9.
    int activo() {
        // The nine openings all differ, so a sum that takes the wrong one shows in the result. The
        // id is counted up before use, and the first asset is 11 with code A11.
        const int matId = ++m_ultimo;
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, AJUSTEXINF, AUMENTO, DISMINUCION, "
                           "AJUSTEADEP, DETERIORO, DEPRECIACION, AUMENTONIIF, DISMINUCIONNIIF, DEPRECIACIONNIIF) "
                           "VALUES (?, ?, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9)"),
            {matId, QStringLiteral("A%1").arg(matId)});
        return matId;
    }

    // A row of both books whose six movements are all `valor` (unless told), with its sale state.
    struct Fila {
        // By default the working month, March 2024, held for sale neither by mark nor by date.
        int ano = 2024;
        const char* mes = "03";
        double valor = 0;
        const char* bienVta = nullptr;
        QVariant fechaVenta = {};
        bool niif = true;
    };
    // One value fills the six movements of the row. The accumulated columns are left out of the
    // insert and stay null, which is how the tests tell a row no operation has reached from one
    // computed as a number.
    void fila(int matId, const Fila& f) {
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            if (!f.niif && texto(tabla) == u"SALAJUSTESNIIF")
                continue;
            sql(QStringLiteral("INSERT INTO ") + texto(tabla) +
                    QStringLiteral(" (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DETERIORO, "
                                   "DEPRECIACION, BIEN_VTA, FECHABIEN_VTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {matId, f.ano, texto(f.mes), f.valor, f.valor, f.valor, f.valor, f.valor, f.valor,
                 f.bienVta ? QVariant(texto(f.bienVta)) : QVariant(), f.fechaVenta});
        }
    }

    // A document of the month with one line of the asset, posted unless told.
    struct Linea {
        const char* tipo = "VD";
        QVariant costo = {};
        // Left empty it is written as null, and the second book then counts costo instead.
        QVariant costoNiif = {};
        QVariant deterioro = {};
        QDate fecha = QDate(2024, 3, 12);
        bool asentado = true;
    };
    // Each line gets a document of its own with the same id, and the posting date is the
    // document's date, or null when it isn't posted.
    void linea(int matId, const Linea& l) {
        const int id = ++m_documentos;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, FECHASENTAD) VALUES (?, ?, ?, ?, ?)"),
            {id, l.fecha, texto(l.tipo), QString::number(id), l.asentado ? QVariant(l.fecha) : QVariant()});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, COSTOUNIIF, VALDETE) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {id, id, matId, l.costo, l.costoNiif, l.deterioro});
    }
    // Two values, two lines for the second book (one without its own value), an impairment, and
    // lines that never count: not posted, of another month, an impairment below 0.
    void lineasDelMes(int matId) {
        // The sum for the local book is an increase of 100, a decrease of 30 from the -30, and an
        // impairment of 40. The second book takes 120 and, for the line without its own value, 30.
        linea(matId, {.costo = 100, .costoNiif = 120});
        linea(matId, {.costo = -30});
        linea(matId, {.tipo = "DE", .deterioro = 40});
        linea(matId, {.tipo = "DE", .deterioro = -5});
        linea(matId, {.costo = 999, .asentado = false});
        // 1 April and 29 February are the days next to the month on either side, so a period limit
        // off by one day would bring in 999.
        linea(matId, {.costo = 999, .fecha = QDate(2024, 4, 1)});
        linea(matId, {.costo = 999, .fecha = QDate(2024, 2, 29)});
    }

    // The columns of the asset's row, "AUMENTO=100 DISMINUCION=30", in the order given.
    template <size_t N>
    QString columnas(const char* tabla, int matId, const char* const (&nombres)[N], const char* mes = "03") {
        QStringList lista;
        for (const char* c : nombres)
            lista << texto(c);
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + lista.join(u',') + QStringLiteral(" FROM ") +
                                              texto(tabla) +
                                              QStringLiteral(" WHERE MATID = ? AND ANO = 2024 AND MES = ?"));
        q.bind(matId, texto(mes)).execute();
        QStringList r;
        // No row gives an empty text, which differs from a row whose columns are null.
        if (q.next())
            for (int i = 0; i < lista.size(); ++i)
                r << lista[i] + u'=' + (q.isNull(i) ? QStringLiteral("null") : QString::number(q.asDouble(i)));
        q.close();
        return r.join(u' ');
    }

    // The commit is reached only when the operation returns; one that throws leaves its work
    // uncommitted.
    void conTransaccion(const std::function<void(db::Transaction&)>& operacion) {
        db::Transaction t(m_datos.BDActual);
        operacion(t);
        t.commit();
    }
    // Also recalculates the accumulated columns, as the tests below expect, while the period's
    // operation leaves them alone.
    void movimientosActivo(int matId) {
        conTransaccion([&](db::Transaction& t) {
            m_ac.RecalcularMovimientosActivo(t, QString::number(matId), QStringLiteral("2024"));
        });
    }
    void movimientosPeriodo(int matId) {
        conTransaccion([&](db::Transaction& t) {
            m_ac.RecalcularMovimientosPeriodo(t, QString::number(matId), QStringLiteral("2024"));
        });
    }
    void acumuladosActivo(int matId) {
        conTransaccion([&](db::Transaction& t) {
            m_ac.RecalcularAcumuladosActivo(t, QString::number(matId), QStringLiteral("2024"));
        });
    }
    // The id 0 stands for every asset. This operation takes no year, the others take 2024 beside
    // the id.
    void acumuladosTodos(const QString& matId = QStringLiteral("0")) {
        conTransaccion([&](db::Transaction& t) { m_ac.RecalcularAcumuladosTodos(t, matId); });
    }

    TGLobalAC m_ac{m_global};
    // Tests with a fixed 11, 12 or 13 count on this start and on the order in which assets are
    // added.
    int m_ultimo = 10;
    int m_documentos = 0;
};

TEST_F(RecalcularSaldosTest,
       TheMonthsValuesAndImpairmentsGiveTheIncreaseTheDecreaseWithItsSignChangedAndTheImpairment) {
    // Both operations must agree when the month has lines; the next test shows where they part.
    const struct {
        const char* caso;
        std::function<void(int)> operacion;
    } casos[] = {{"asset", [this](int m) { movimientosActivo(m); }},
                 {"period", [this](int m) { movimientosPeriodo(m); }}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new asset for each case, so nothing from the case before is in its sums.
        const int matId = activo();
        fila(matId, {.valor = 77});
        lineasDelMes(matId);
        c.operacion(matId);
        // The 77 is replaced, not added to: 100, then 30 for -30, then 40 with the -5 left out.
        EXPECT_EQ(columnas("SALAJUSTES", matId, Movimientos),
                  QStringLiteral("AUMENTO=100 DISMINUCION=30 DETERIORO=40"));
        // An empty second-book value counts with the line's value.
        EXPECT_EQ(columnas("SALAJUSTESNIIF", matId, Movimientos),
                  QStringLiteral("AUMENTO=120 DISMINUCION=30 DETERIORO=40"));
    }
}

TEST_F(RecalcularSaldosTest, AMonthWithoutLinesKeepsTheImpairmentForTheAssetAndZeroesItForThePeriod) {
    const struct {
        const char* caso;
        std::function<void(int)> operacion;
        const char* esperado;
    } casos[] = {{"asset", [this](int m) { movimientosActivo(m); }, "AUMENTO=0 DISMINUCION=0 DETERIORO=77"},
                 {"period", [this](int m) { movimientosPeriodo(m); }, "AUMENTO=0 DISMINUCION=0 DETERIORO=0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = activo();
        fila(matId, {.valor = 77});
        // The one line isn't posted, so the month counts as empty: increase and decrease fall to 0
        // in both, and the operations differ in the impairment alone.
        linea(matId, {.costo = 999, .asentado = false});
        c.operacion(matId);
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            EXPECT_EQ(columnas(tabla, matId, Movimientos), texto(c.esperado)) << tabla;
    }
}

TEST_F(RecalcularSaldosTest, TheAccumulatedColumnsTakeTheEarlierMonthsAndTheOpeningsButNeitherOpeningNorClosingRows) {
    // Earlier months of 10 and 20; the opening row, the closing row of 2023 and April never
    // count. The local book takes only the rows of the period row's sale classification.
    const auto preparar = [this] {
        // Each row that mustn't count holds 5000, so taking one in would be plain in the sum.
        // February's sale date differs from the period row's missing date, which drops its 300 in
        // the local book but not in the second.
        const int matId = activo();
        fila(matId, {.ano = 2023, .mes = "12", .valor = 10});
        fila(matId, {.ano = 2023, .mes = "13", .valor = 5000});
        fila(matId, {.mes = "00", .valor = 5000});
        fila(matId, {.mes = "01", .valor = 20});
        fila(matId, {.mes = "02", .valor = 300, .fechaVenta = QDate(2023, 6, 1)});
        fila(matId, {.valor = 77});
        fila(matId, {.mes = "04", .valor = 5000});
        return matId;
    };
    // 10 + 20 = 30 from December and January, plus the openings 1 to 6.
    const QString local = QStringLiteral("SAAJUSTEXINF=31 SAAUMENTO=32 SADISMINUCION=33 SAAJUSTEADEP=34 "
                                         "SADETERIORO=35 SADEPRECIACION=36");
    // 10 + 20 + 300 = 330. The increase, decrease and depreciation add the second book's openings
    // 7, 8 and 9; the other three add the openings shared with the local book, 1, 4 and 5.
    const QString niif = QStringLiteral("SAAJUSTEXINF=331 SAAUMENTO=337 SADISMINUCION=338 SAAJUSTEADEP=334 "
                                        "SADETERIORO=335 SADEPRECIACION=339");
    const struct {
        const char* caso;
        std::function<void(int)> operacion;
    } casos[] = {
        {"asset", [this](int m) { acumuladosActivo(m); }},
        {"asset's movements", [this](int m) { movimientosActivo(m); }},
        {"all", [this](int) { acumuladosTodos(); }},
        {"all, one asset", [this](int m) { acumuladosTodos(QString::number(m)); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = preparar();
        c.operacion(matId);
        EXPECT_EQ(columnas("SALAJUSTES", matId, Acumulados), local);
        EXPECT_EQ(columnas("SALAJUSTESNIIF", matId, Acumulados), niif);
        // April comes after the period, and its row must stay unwritten.
        EXPECT_EQ(columnas("SALAJUSTES", matId, Acumulados, "04"),
                  QStringLiteral("SAAJUSTEXINF=null SAAUMENTO=null SADISMINUCION=null SAAJUSTEADEP=null "
                                 "SADETERIORO=null SADEPRECIACION=null"));
    }
}

TEST_F(RecalcularSaldosTest,
       HeldForSaleIsSkippedByTheAssetsOperationsNotByThePeriodAndAllAndAllLeavesOutMonthsForSale) {
    // For sale since February 10: the period row and February share the classification date.
    const QDate venta(2024, 2, 10);
    // All three rows share the date, so the classification alone would let February in. January
    // lacks the "S" and is the one month not held for sale.
    const auto preparar = [&] {
        const int matId = activo();
        fila(matId, {.mes = "01", .valor = 20, .fechaVenta = venta});
        fila(matId, {.mes = "02", .valor = 300, .bienVta = "S", .fechaVenta = venta});
        fila(matId, {.valor = 77, .bienVta = "S", .fechaVenta = venta});
        lineasDelMes(matId);
        return matId;
    };
    // Skipped means unchanged: the 77 stays although the month has lines, and the accumulated
    // columns stay null.
    const QString intactos = QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=77");
    const QString sinTocar = QStringLiteral("SAAJUSTEXINF=null SAAUMENTO=null SADISMINUCION=null SAAJUSTEADEP=null "
                                            "SADETERIORO=null SADEPRECIACION=null");
    // The period's operation looks past the "S" and takes the lines in, without touching the
    // accumulated columns. The run over all gives 20 from January plus the openings, 21 to 26,
    // since February's 300 is marked for sale.
    const struct {
        const char* caso;
        std::function<void(int)> operacion;
        QString movimientos;
        QString acumulados;
    } casos[] = {
        {"asset's movements", [this](int m) { movimientosActivo(m); }, intactos, sinTocar},
        {"asset's accumulated", [this](int m) { acumuladosActivo(m); }, intactos, sinTocar},
        {"period", [this](int m) { movimientosPeriodo(m); }, QStringLiteral("AUMENTO=100 DISMINUCION=30 DETERIORO=40"),
         sinTocar},
        // January alone, the months held for sale left out.
        {"all", [this](int) { acumuladosTodos(); }, intactos,
         QStringLiteral("SAAJUSTEXINF=21 SAAUMENTO=22 SADISMINUCION=23 SAAJUSTEADEP=24 SADETERIORO=25 "
                        "SADEPRECIACION=26")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = preparar();
        c.operacion(matId);
        EXPECT_EQ(columnas("SALAJUSTES", matId, Movimientos), c.movimientos);
        EXPECT_EQ(columnas("SALAJUSTES", matId, Acumulados), c.acumulados);
    }
}

// The local book's accumulated columns take the earlier rows of the period row's sale
// classification alone, "no date" and the sentinel first day of the year 1000 being one; every
// asset at once and one asset by itself agree.
TEST_F(RecalcularSaldosTest, TheLocalAccumulatedColumnsTakeTheEarlierRowsOfThePeriodRowsSaleClassification) {
    const QVariant ninguna, centinela = QDateTime(QDate(1000, 1, 1), QTime(0, 0)),
                            dia1 = QDateTime(QDate(2024, 1, 20), QTime(0, 0)),
                            dia2 = QDateTime(QDate(2024, 2, 5), QTime(0, 0));
    // The earlier rows hold 5, 10 and 20, so the sum tells which of them were taken: 35 is all
    // three, 5 June 2023, 10 January and 20 February. In the last case the period row has the
    // sentinel day, so January without a date joins it and the two dated rows stay out: 10.
    const struct {
        const char* caso;
        QVariant periodo, junio2023, enero, febrero;
        double sumados; // of the earlier rows' movements
    } casos[] = {
        {"none classified", ninguna, ninguna, ninguna, ninguna, 35},
        {"one day throughout", dia1, dia1, dia1, dia1, 35},
        {"no date and the sentinel day alike", ninguna, centinela, ninguna, centinela, 35},
        {"the period row's day among others", dia1, dia1, ninguna, dia2, 5},
        {"a day the period row does not have", ninguna, dia1, dia1, ninguna, 20},
        {"the period row on the sentinel day", centinela, dia2, ninguna, dia1, 10},
    };
    // The same cases run twice, first in one call for every asset and then in a call for each.
    for (bool todos : {true, false}) {
        std::vector<int> activos;
        // All the assets exist before the recalculation starts, so in the run over every asset the
        // rows of one case could leak into another if the sums weren't kept apart.
        for (const auto& c : casos) {
            const int matId = activo();
            activos.push_back(matId);
            fila(matId, {.ano = 2023, .mes = "06", .valor = 5, .fechaVenta = c.junio2023, .niif = false});
            fila(matId, {.mes = "01", .valor = 10, .fechaVenta = c.enero, .niif = false});
            fila(matId, {.mes = "02", .valor = 20, .fechaVenta = c.febrero, .niif = false});
            // The period row's own movements are 0 and only its date counts.
            fila(matId, {.fechaVenta = c.periodo, .niif = false});
        }
        if (todos)
            acumuladosTodos();
        else
            for (int matId : activos)
                acumuladosTodos(QString::number(matId));
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(std::string(casos[i].caso) + (todos ? ", every asset" : ", one asset"));
            const double s = casos[i].sumados;
            // Opening plus sum in each column: with 5 taken they run from 6 to 11.
            EXPECT_EQ(columnas("SALAJUSTES", activos[i], Acumulados),
                      QStringLiteral("SAAJUSTEXINF=%1 SAAUMENTO=%2 SADISMINUCION=%3 SAAJUSTEADEP=%4 SADETERIORO=%5 "
                                     "SADEPRECIACION=%6")
                          .arg(1 + s)
                          .arg(2 + s)
                          .arg(3 + s)
                          .arg(4 + s)
                          .arg(5 + s)
                          .arg(6 + s));
        }
        // Clears the first round's rows; the ids go on counting, so the second round has assets of
        // its own.
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
    }
}

TEST_F(RecalcularSaldosTest, AGovernmentEntitysSecondBookKeepsItsValuesButTakesTheAssetsImpairment) {
    // For entity type "O" the second book isn't summed from the lines. The asset's movements write
    // one figure there, the impairment 40, and the period's operation not even that.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    const QString intactos = QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=77");
    const struct {
        const char* caso;
        std::function<void(int)> operacion;
        QString movimientos;
    } casos[] = {
        {"asset's movements", [this](int m) { movimientosActivo(m); },
         QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=40")},
        {"period", [this](int m) { movimientosPeriodo(m); }, intactos},
        {"asset's accumulated", [this](int m) { acumuladosActivo(m); }, intactos},
        {"all", [this](int) { acumuladosTodos(); }, intactos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = activo();
        fila(matId, {.mes = "02", .valor = 20});
        fila(matId, {.valor = 77});
        // The 9 stands for a value already there: a recalculation would give 27 for the increase,
        // 20 plus the opening 7.
        sql(QStringLiteral("UPDATE SALAJUSTESNIIF SET SAAUMENTO = 9, SADEPRECIACION = 9 WHERE MATID = ?"), {matId});
        lineasDelMes(matId);
        c.operacion(matId);
        EXPECT_EQ(columnas("SALAJUSTESNIIF", matId, Movimientos), c.movimientos);
        EXPECT_EQ(columnas("SALAJUSTESNIIF", matId, {"SAAUMENTO", "SADEPRECIACION"}),
                  QStringLiteral("SAAUMENTO=9 SADEPRECIACION=9"));
    }
}

// The second asset's local period row refuses every change.
class RecalcularSaldosRechazoTest : public RecalcularSaldosTest {
protected:
    void SetUp() override {
        RecalcularSaldosTest::SetUp();
        // The ids are 11, 12 and 13, and the refused one is in the middle, so a run over all has
        // an asset before it and one after it.
        for (int i = 0; i < 3; ++i) {
            const int matId = activo();
            fila(matId, {.mes = "02", .valor = 20});
            fila(matId, {.valor = 77});
            lineasDelMes(matId);
        }
        sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'fila bloqueada para la prueba'"));
        sql(QStringLiteral("CREATE TRIGGER SALAJUSTES_PRUEBA FOR SALAJUSTES ACTIVE BEFORE UPDATE POSITION 0 AS "
                           "BEGIN IF (NEW.MATID = 12 AND NEW.MES = '03') THEN EXCEPTION E_PRUEBA; END"));
    }
    // Looks at all three assets and both books, since the work done before the refusal has to be
    // gone too.
    void sinCambios() {
        for (int matId : {11, 12, 13}) {
            SCOPED_TRACE(matId);
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
                EXPECT_EQ(columnas(tabla, matId, Movimientos),
                          QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=77"));
                EXPECT_EQ(columnas(tabla, matId, {"SAAUMENTO"}), QStringLiteral("SAAUMENTO=null"));
            }
        }
    }
};

TEST_F(RecalcularSaldosRechazoTest, ARefusedRowEndsTheOperationWithTheAssetsCodeAndTheDatabasesText) {
    const struct {
        const char* caso;
        std::function<void(db::Transaction&)> operacion;
    } casos[] = {
        {"asset's movements",
         [this](db::Transaction& t) {
             m_ac.RecalcularMovimientosActivo(t, QStringLiteral("12"), QStringLiteral("2024"));
         }},
        {"period",
         [this](db::Transaction& t) {
             m_ac.RecalcularMovimientosPeriodo(t, QStringLiteral("12"), QStringLiteral("2024"));
         }},
        {"asset's accumulated",
         [this](db::Transaction& t) {
             m_ac.RecalcularAcumuladosActivo(t, QStringLiteral("12"), QStringLiteral("2024"));
         }},
        {"all", [this](db::Transaction& t) { m_ac.RecalcularAcumuladosTodos(t, QStringLiteral("0")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The transaction is never committed and ends with the pass, so the four refusals leave
        // nothing for the final check to find.
        db::Transaction t(m_datos.BDActual);
        try {
            c.operacion(t);
            ADD_FAILURE() << "the refusal did not end the operation";
        } catch (const db::Error& e) {
            // The message opens with the code of the refused asset, and the database's text
            // follows it.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Material codigo: A12\n"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("fila bloqueada para la prueba")));
        }
    }
    sinCambios();
}

TEST_F(RecalcularSaldosRechazoTest, TheMenuShowsTheRefusalAndLeavesEveryAssetAsItWasWithoutAuditRow) {
    m_ui.answer(Result::Yes).answer(Result::Yes);
    RecalcularSaldos(m_global, m_ac);
    const auto mensajes = m_ui.messages();
    // The reminder, the question and the error; the error takes the place of the success box.
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_EQ(mensajes[2].kind, MessageKind::Error);
    EXPECT_TRUE(mensajes[2].text.startsWith(QStringLiteral("Material codigo: A12\n")))
        << mensajes[2].text.toStdString();
    sinCambios();
    EXPECT_TRUE(auditoria().isEmpty());
}

// The menu command on two assets with the month's lines and one without any.
class RecalcularSaldosMenuTest : public RecalcularSaldosTest {
protected:
    void SetUp() override {
        RecalcularSaldosTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            const int matId = activo();
            fila(matId, {.mes = "02", .valor = 20});
            fila(matId, {.valor = 77});
            lineasDelMes(matId);
        }
        // Its period row has no lines behind it: the movements must keep 77 while the accumulated
        // columns are still recalculated.
        m_sinLineas = activo();
        fila(m_sinLineas, {.mes = "02", .valor = 20});
        fila(m_sinLineas, {.valor = 77});
    }
    // February's 20 plus the opening increase of 2. The column is null before a run, so one
    // comparison tells whether the asset was reached.
    bool recalculado(int matId) { return columnas("SALAJUSTES", matId, {"SAAUMENTO"}) == u"SAAUMENTO=22"; }
    int m_sinLineas = 0;
};

TEST_F(RecalcularSaldosMenuTest, TheBackupReminderDoesNotStopItAndTheRunEndsWithSuccessAndItsAuditRow) {
    const struct { Result recordatorio; } casos[] = {{Result::No}, {Result::Yes}};
    for (const auto& c : casos) {
        m_ui.clearCalls();
        // The log and the accumulated increase are emptied, so the second pass can't succeed on
        // what the first one left.
        m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        sql(QStringLiteral("UPDATE SALAJUSTES SET SAAUMENTO = NULL"));
        // Answers are used in order: the reminder, then the question.
        m_ui.answer(c.recordatorio).answer(Result::Yes);
        RecalcularSaldos(m_global, m_ac);
        const auto mensajes = m_ui.messages();
        ASSERT_EQ(mensajes.size(), 3u);
        EXPECT_EQ(mensajes[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(mensajes[0].text,
                  QStringLiteral("Por Favor Antes de Ejecutar este Proceso Realizar Copia de Seguridad"));
        EXPECT_EQ(mensajes[0].defaultButton, interaction::Button::No);
        EXPECT_EQ(mensajes[1].text, QStringLiteral("Recalcular Saldos Acumulados ?"));
        EXPECT_EQ(mensajes[1].defaultButton, interaction::Button::No);
        EXPECT_EQ(mensajes[2].kind, MessageKind::Information);
        EXPECT_EQ(mensajes[2].text, QStringLiteral("Operación Exitosa!!"));
        EXPECT_EQ(columnas("SALAJUSTES", 11, Movimientos), QStringLiteral("AUMENTO=100 DISMINUCION=30 DETERIORO=40"));
        EXPECT_EQ(columnas("SALAJUSTES", m_sinLineas, Movimientos),
                  QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=77"));
        for (int matId : {11, 12, m_sinLineas})
            EXPECT_TRUE(recalculado(matId)) << matId;
        // The first bar runs over the two assets with lines and names each. The second also counts
        // to 2 but names none, although three assets are recalculated.
        EXPECT_EQ(
            m_ui.progress(),
            (QStringList{
                QStringLiteral("progress \"Recalculando saldos de los movimientos en el periodo...\" \"\" 0/2"),
                QStringLiteral("progress item \"A11\""), QStringLiteral("progress 1/2"),
                QStringLiteral("progress item \"A12\""), QStringLiteral("progress 2/2"),
                QStringLiteral("progress hidden"), QStringLiteral("progress \"Recalculando saldos ...\" \"\" 0/2"),
                QStringLiteral("progress 1/2"), QStringLiteral("progress 2/2"), QStringLiteral("progress hidden")}));
        EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Recalcular Saldos Acumulados")});
    }
}

TEST_F(RecalcularSaldosMenuTest, ALockedPeriodNoToTheQuestionOrNoWarehouseServiceChangeNothing) {
    const struct {
        const char* caso;
        const char* clave;
        const char* valor;
        const char* antes;
        // One answer for each question the case gets to see; unusedAnswers below proves that none
        // was left over. The missing warehouse is reported after both were answered Yes.
        std::vector<Result> respuestas;
        QString ultimo;
    } casos[] = {
        {"locked",
         "GAF_PERIODOCERRADO",
         "03",
         "02",
         {},
         QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")},
        {"no",
         "GAF_PERIODOCERRADO",
         "02",
         "02",
         {Result::Yes, Result::No},
         QStringLiteral("Recalcular Saldos Acumulados ?")},
        {"no warehouse",
         "GAF_SERBODEGA",
         "",
         "01",
         {Result::Yes, Result::Yes},
         QStringLiteral(
             "Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        m_global.GrabaVariable(texto(c.clave), texto(c.valor));
        for (Result r : c.respuestas)
            m_ui.answer(r);
        RecalcularSaldos(m_global, m_ac);
        // Stops the test here, as back() on an empty list is undefined.
        ASSERT_FALSE(m_ui.messages().empty());
        EXPECT_EQ(m_ui.messageTexts().back(), c.ultimo);
        EXPECT_EQ(columnas("SALAJUSTES", 11, Movimientos), QStringLiteral("AUMENTO=77 DISMINUCION=77 DETERIORO=77"));
        for (int matId : {11, 12, m_sinLineas})
            EXPECT_FALSE(recalculado(matId)) << matId;
        EXPECT_TRUE(m_ui.progress().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
        EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
        // The next case has to meet its own obstacle and not this one's.
        m_global.GrabaVariable(texto(c.clave), texto(c.antes));
    }
}

TEST_F(RecalcularSaldosMenuTest, AnAssetWithoutItsSecondBooksRowEndsWithTheWarningsFile) {
    // Takes away all of the asset's second-book rows; its local rows and lines stay.
    sql(QStringLiteral("DELETE FROM SALAJUSTESNIIF WHERE MATID = 12"));
    m_ui.answer(Result::Yes).answer(Result::Yes);
    RecalcularSaldos(m_global, m_ac);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 3u);
    // A warning isn't a failure: the box changes, but the work is kept and the audit row written,
    // as the last checks show.
    EXPECT_EQ(mensajes[2].kind, MessageKind::Warning);
    EXPECT_EQ(mensajes[2].text, QStringLiteral("Se Produjeron Advertencias al recalcular Saldos."));
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // Compared as bytes, so the CR LF at the end of the line is part of the check.
    EXPECT_EQ(archivo.readAll(), QByteArray("Material codigo: A12 no tiene saldo NICSP en el periodo\r\n"));
    EXPECT_TRUE(m_ui.transcript().back().startsWith(QStringLiteral("start ")))
        << m_ui.transcript().back().toStdString();
    EXPECT_TRUE(recalculado(11));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Recalcular Saldos Acumulados")});
}

} // namespace
