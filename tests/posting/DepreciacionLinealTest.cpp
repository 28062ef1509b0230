#include "platform/db/Error.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include <functional>
#include <string>

namespace {

QString textoLineal(const char* s) {
    return s ? QString::fromLatin1(s) : QString();
}
QVariant textoONulo(const char* s) {
    return s ? QVariant(QString::fromLatin1(s)) : QVariant();
}

// A company working in March 2024 with its warehouse service configured. Its assets are worth
// 12,000 over 120 months, 100 a month, bought before the month and in service, unless a test
// says otherwise.
class DepreciacionLinealTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("01"));
        m_global.GrabaVariable(QStringLiteral("GNCALCULARDEPRE"), QStringLiteral("S"));
    }

    struct Activo {
        QString codigo = {};
        int existencia = 1;
        QDate compra = QDate(2020, 1, 1);
        double valor = 12000;
        QVariant baja = {};
        QVariant depre = {};     // FEC_DEPRE
        QVariant exclusion = {}; // FECEXCLUSION
        QVariant deprePar = {};  // FEC_DEPREPAR
        const char* tipoDepre = nullptr;
        const char* principal = nullptr;
        double depreciacion = 0; // opening depreciation
    };
    // The asset and its id, from 11 on; coded "A" and the id unless told.
    int activo(Activo a) {
        const int matId = ++m_ultimo;
        if (a.codigo.isEmpty())
            a.codigo = QStringLiteral("A%1").arg(matId);
        m_datos.BDActual.execute(
            QStringLiteral(
                "INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, FECCOMPRA, VALORCOMP, FEC_BAJA, FEC_DEPRE, "
                "FECEXCLUSION, FEC_DEPREPAR, TIPODEPRE, PRINCIPAL, DEPRECIACION) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {matId, a.codigo, a.existencia, a.compra, a.valor, a.baja, a.depre, a.exclusion, a.deprePar,
             textoONulo(a.tipoDepre), textoONulo(a.principal), a.depreciacion});
        return matId;
    }

    // The system's own record "00", bought, valued and in stock like the others.
    int activoSistema() {
        const int matId =
            m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = '00'")).toInt();
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, FECCOMPRA = ?, VALORCOMP = 12000 WHERE MATID = ?"),
            {QDate(2020, 1, 1), matId});
        return matId;
    }

    struct Fila {
        int ano = 2024;
        const char* mes = "03";
        double vutil = 120;
        double depreciacion = 0;
        const char* enServicio = "S";
        const char* leasing = nullptr;
        const char* bienVta = nullptr;
        double aumento = 0;
        double valor = 12000;
    };
    void fila(int matId, const Fila& f) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, VUTIL, DEPRECIACION, ENSERVICIO, "
                           "LEASING, BIEN_VTA, AUMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {matId, f.ano, textoLineal(f.mes), f.valor, f.vutil, f.depreciacion, textoONulo(f.enServicio),
             textoONulo(f.leasing), textoONulo(f.bienVta), f.aumento});
    }

    // A reactivation of the asset, posted unless told, of the month of its date.
    void reactivacion(int matId, const QDate& fecha, const QVariant& bajaAnterior, bool asentada = true) {
        const int id = ++m_documentos;
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, MES, ANO, "
                                                "FECHASENTAD) VALUES (?, ?, 'RB', ?, ?, ?, ?)"),
                                 {id, fecha, QString::number(id),
                                  QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')), fecha.year(),
                                  asentada ? QVariant(fecha) : QVariant()});
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, FEC_BAJAANT) VALUES (?, ?, ?, ?)"),
            {id, id, matId, bajaAnterior});
    }

    double depreciacion(int matId, int ano = 2024, const char* mes = "03") {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT DEPRECIACION FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
                    {matId, ano, textoLineal(mes)})
            .toDouble();
    }
    QDate marca(int matId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FEC_DEPRE FROM MATERIAL WHERE MATID = ?"), {matId})
            .toDateTime()
            .date();
    }
    static QString textoAuditoria(int matId, const char* mes = "03") {
        return QStringLiteral("Calcular Depreciación de Artículo: A%1 ").arg(matId) + textoLineal(mes) +
               QStringLiteral("/2024");
    }

    // Every asset of the working month, in a transaction of its own.
    bool calcular(const QString& activo = QStringLiteral("0")) { return m_ac.CalcularDepreciacionLineal(activo); }
    // The asset alone, or every asset: the earlier months' sums are read apart for every asset and
    // in the month's read for one.
    bool calcular(int matId, bool todos) { return calcular(todos ? QStringLiteral("0") : QString::number(matId)); }
    // The asset no longer qualifies, so that a later case's run of every asset leaves it out.
    void retirar(int matId) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 0 WHERE MATID = ?"), {matId});
    }

    TGLobalAC m_ac{m_global};
    int m_ultimo = 10;
    int m_documentos = 0;
};

TEST_F(DepreciacionLinealTest, OnlyTheAssetsMeetingEveryConditionAreDepreciatedAndTheOthersAreCleared) {
    using Cambio = std::function<void(Activo&, Fila&)>;
    const struct {
        const char* caso;
        Cambio aceptado;
        Cambio rechazado;
        double esperado; // of the accepted asset
        // The rejected asset keeps its month: an asset depreciated by production is never
        // recalculated by the straight line, so its depreciation is not cleared either.
        bool conservaMes = false;
    } casos[] = {
        // The system's own record, made like any other asset.
        {"code 00", [](Activo&, Fila&) {}, [](Activo& a, Fila&) { a.codigo = QStringLiteral("00"); }, 100},
        {"not in stock", [](Activo&, Fila&) {}, [](Activo& a, Fila&) { a.existencia = 0; }, 100},
        {"out of service", [](Activo&, Fila&) {}, [](Activo&, Fila& f) { f.enServicio = "N"; }, 100},
        {"written off", [](Activo& a, Fila&) { a.baja = QDate(2024, 4, 1); },
         [](Activo& a, Fila&) { a.baja = QDate(2024, 3, 31); }, 100},
        {"fully depreciated", [](Activo& a, Fila&) { a.depre = QDate(2024, 3, 1); },
         [](Activo& a, Fila&) { a.depre = QDate(2024, 2, 1); }, 100},
        // Excluded after the month: the whole value in one month.
        {"excluded", [](Activo& a, Fila&) { a.exclusion = QDate(2024, 4, 1); },
         [](Activo& a, Fila&) { a.exclusion = QDate(2024, 3, 31); }, 12000},
        {"no life", [](Activo&, Fila&) {}, [](Activo&, Fila& f) { f.vutil = 0; }, 100},
        {"no life though excluded after the month", [](Activo&, Fila&) {},
         [](Activo& a, Fila& f) {
             a.exclusion = QDate(2024, 4, 1);
             f.vutil = 0;
         },
         100},
        {"comodato EC", [](Activo&, Fila& f) { f.leasing = "L"; }, [](Activo&, Fila& f) { f.leasing = "EC"; }, 100},
        {"comodato C", [](Activo&, Fila& f) { f.leasing = "N"; }, [](Activo&, Fila& f) { f.leasing = "C"; }, 100},
        {"for sale", [](Activo&, Fila& f) { f.bienVta = "N"; }, [](Activo&, Fila& f) { f.bienVta = "S"; }, 100},
        {"other method", [](Activo& a, Fila&) { a.tipoDepre = "1"; }, [](Activo& a, Fila&) { a.tipoDepre = "2"; }, 100,
         true},
        {"principal", [](Activo&, Fila&) {}, [](Activo& a, Fila&) { a.principal = "S"; }, 100},
        {"no row of the month", [](Activo&, Fila&) {}, [](Activo&, Fila& f) { f.mes = "02"; }, 100},
    };
    struct Par {
        int aceptado, rechazado;
        const char* mesRechazado;
    };
    std::vector<Par> pares;
    QStringList esperada;
    for (const auto& c : casos) {
        Activo a, r;
        Fila fa{.depreciacion = 77}, fr{.depreciacion = 77};
        c.aceptado(a, fa);
        c.rechazado(r, fr);
        const int aceptado = activo(a);
        fila(aceptado, fa);
        const int rechazado = r.codigo == u"00" ? activoSistema() : activo(r);
        fila(rechazado, fr);
        pares.push_back({aceptado, rechazado, fr.mes});
        esperada << textoAuditoria(aceptado);
    }
    ASSERT_TRUE(calcular());
    for (size_t i = 0; i < pares.size(); ++i) {
        SCOPED_TRACE(casos[i].caso);
        EXPECT_DOUBLE_EQ(depreciacion(pares[i].aceptado), casos[i].esperado);
        // Every row of the month and later starts from nothing, selected or not.
        EXPECT_DOUBLE_EQ(depreciacion(pares[i].rechazado, 2024, pares[i].mesRechazado),
                         textoLineal(pares[i].mesRechazado) == u"03" && !casos[i].conservaMes ? 0 : 77);
    }
    QStringList escrita = auditoria();
    escrita.sort();
    esperada.sort();
    EXPECT_EQ(escrita, esperada);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(DepreciacionLinealTest, TheEarlierMonthsCountOnlyRowsInServiceNotInComodatoNorForSaleAndNotTheMonthItself) {
    // 12,000 plus 1,200 increased in February, 13,100 depreciated: 110 a month, 100 left. A
    // counted row out of service, in comodato or for sale would leave nothing; the month's own
    // increase would make it 160.
    for (bool todos : {false, true}) {
        SCOPED_TRACE(todos ? "every asset" : "the asset alone");
        const int matId = activo({.depreciacion = 13000});
        fila(matId, {.ano = 2017, .mes = "06", .depreciacion = 5000, .enServicio = "N"});
        fila(matId, {.ano = 2023, .mes = "10", .depreciacion = 5000, .enServicio = "N"});
        fila(matId, {.ano = 2023, .mes = "11", .depreciacion = 5000, .leasing = "EC"});
        fila(matId, {.ano = 2023, .mes = "12", .depreciacion = 5000, .bienVta = "S"});
        fila(matId, {.ano = 2024, .mes = "01", .depreciacion = 100});
        fila(matId, {.ano = 2024, .mes = "02", .aumento = 1200});
        fila(matId, {.mes = "03", .aumento = 6000});
        ASSERT_TRUE(calcular(matId, todos));
        EXPECT_DOUBLE_EQ(depreciacion(matId), 100);
        EXPECT_EQ(marca(matId), QDate(2024, 3, 1));
        retirar(matId);
    }
}

TEST_F(DepreciacionLinealTest, WithoutTheInServiceSettingRowsFrom2018OnCountWhateverTheySay) {
    // Out of service in March and in 2018: without the setting both count (50 left, and March
    // takes it); rows before 2018 never do.
    const struct {
        const char* valor;
        bool seleccionado;
        double esperado;
    } casos[] = {{"S", false, 0}, {"N", true, 50}, {"", true, 50}};
    for (bool todos : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string("GNCALCULARDEPRE=") + c.valor + (todos ? ", every asset" : ", the asset alone"));
            m_global.GrabaVariable(QStringLiteral("GNCALCULARDEPRE"), textoLineal(c.valor));
            m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
            const int matId = activo({.depreciacion = 6000});
            fila(matId, {.ano = 2017, .mes = "12", .depreciacion = 5950, .enServicio = "N"});
            fila(matId, {.ano = 2018, .mes = "01", .depreciacion = 5950, .enServicio = "N"});
            fila(matId, {.depreciacion = 9, .enServicio = "N"});
            ASSERT_TRUE(calcular(matId, todos));
            EXPECT_DOUBLE_EQ(depreciacion(matId), c.esperado);
            EXPECT_EQ(auditoria(), c.seleccionado ? QStringList{textoAuditoria(matId)} : QStringList{});
            retirar(matId);
        }
}

TEST_F(DepreciacionLinealTest, APartialMonthTakesTheDaysOfItsDateAndTheOpeningAndClosingPeriodsTheirCalendarMonth) {
    const struct {
        const char* mesTrabajo;
        const char* mes;
        QVariant deprePar;
        QDate compra;
        double esperado;
    } casos[] = {
        {"03", "03", QDate(2024, 3, 10), QDate(2020, 1, 1), 33.33},
        {"03", "03", {}, QDate(2024, 3, 15), 53.33},
        {"13", "12", {}, QDate(2020, 1, 1), 100},
        {"00", "01", {}, QDate(2024, 1, 30), 3.33},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mesTrabajo) + " " + c.compra.toString().toStdString());
        m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        m_global.MesTrabajo = textoLineal(c.mesTrabajo);
        const int matId = activo({.compra = c.compra, .deprePar = c.deprePar});
        fila(matId, {.mes = c.mes});
        ASSERT_TRUE(calcular(QString::number(matId)));
        EXPECT_DOUBLE_EQ(depreciacion(matId, 2024, c.mes), c.esperado);
        EXPECT_EQ(auditoria(), QStringList{textoAuditoria(matId, c.mes)});
    }
}

TEST_F(DepreciacionLinealTest, TheNetCostModeDividesWhatIsLeftByTheRemainingLifeOfTheClearedMonth) {
    // 6,000 whose life went from 60 to 48 months in March after 2,000 depreciated; March held an
    // earlier calculation, which the remaining life must not count.
    const struct {
        const char* costoNeto;
        double esperado;
    } casos[] = {{"N", 125.00}, {"S", 83.33}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.costoNeto);
        m_global.GrabaVariable(QStringLiteral("GDEPCOSTONETO"), textoLineal(c.costoNeto));
        const int matId = activo({.valor = 6000});
        fila(matId, {.mes = "02", .vutil = 60, .depreciacion = 2000, .valor = 6000});
        fila(matId, {.vutil = 48, .depreciacion = 999, .valor = 6000});
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET SADEPRECIACION = 2000 WHERE MATID = ? AND "
                                                "MES = '03'"),
                                 {matId});
        ASSERT_TRUE(calcular(QString::number(matId)));
        EXPECT_DOUBLE_EQ(depreciacion(matId), c.esperado);
    }
}

TEST_F(DepreciacionLinealTest, AReactivationCoveringTheMonthZeroesItAndOneInTheMonthCatchesUpTheMonthsWrittenOff) {
    const struct {
        const char* caso;
        QDate fecha;
        QVariant bajaAnterior;
        bool asentada;
        double esperado;
    } casos[] = {
        // Written off in February and reactivated in April: nothing in March.
        {"covering", QDate(2024, 4, 5), QDate(2024, 2, 20), true, 0},
        {"covering, no write-off date", QDate(2024, 3, 20), {}, true, 100},
        {"not posted", QDate(2024, 4, 5), QDate(2024, 2, 20), false, 100},
        {"written off after the month", QDate(2024, 5, 5), QDate(2024, 4, 2), true, 100},
        // Written off in January, back in March: January, February and March.
        {"in the month", QDate(2024, 3, 10), QDate(2024, 1, 20), true, 300},
        // Written off in November: November, December, January, February and March; neither the
        // closing row of 2023 nor the opening row of 2024 is a month.
        {"across the year end", QDate(2024, 3, 10), QDate(2023, 11, 10), true, 500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = activo({});
        for (const auto& [ano, mes] : {std::pair{2023, "10"},
                                       {2023, "11"},
                                       {2023, "12"},
                                       {2023, "13"},
                                       {2024, "00"},
                                       {2024, "01"},
                                       {2024, "02"}})
            // A row without a life among them: the catch-up divides by the month's.
            fila(matId, {.ano = ano, .mes = mes, .vutil = textoLineal(mes) == u"12" ? 0.0 : 60.0});
        fila(matId, {});
        reactivacion(matId, c.fecha, c.bajaAnterior, c.asentada);
        ASSERT_TRUE(calcular(QString::number(matId)));
        EXPECT_DOUBLE_EQ(depreciacion(matId), c.esperado);
    }
}

TEST_F(DepreciacionLinealTest, ACatchUpAboveTheAssetsValueLeavesTheMonthAtZero) {
    // Four months of a 3-month life exceed the value.
    const int matId = activo({.valor = 300});
    for (const char* mes : {"01", "02"})
        fila(matId, {.mes = mes, .vutil = 3, .valor = 300});
    fila(matId, {.vutil = 3, .valor = 300});
    reactivacion(matId, QDate(2024, 3, 10), QDate(2023, 12, 1));
    fila(matId, {.ano = 2023, .mes = "12", .vutil = 3, .valor = 300});
    ASSERT_TRUE(calcular(QString::number(matId)));
    EXPECT_DOUBLE_EQ(depreciacion(matId), 0);
}

TEST_F(DepreciacionLinealTest, TheProgressShowsEachAssetsCodeInOrder) {
    // Keys and codes in different orders: B, A, C by key.
    const int b = activo({.codigo = QStringLiteral("B")});
    const int a = activo({.codigo = QStringLiteral("A")});
    const int c = activo({.codigo = QStringLiteral("C")});
    fila(b, {});
    fila(a, {});
    fila(c, {});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(m_ui.progress(), (QStringList{QStringLiteral("progress \"Calculando depreciación bienes...\" \"\" 0/3"),
                                            QStringLiteral("progress item \"A\""), QStringLiteral("progress 1/3"),
                                            QStringLiteral("progress item \"B\""), QStringLiteral("progress 2/3"),
                                            QStringLiteral("progress item \"C\""), QStringLiteral("progress 3/3"),
                                            QStringLiteral("progress hidden")}));
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Calcular Depreciación de Artículo: A 03/2024"),
                                        QStringLiteral("Calcular Depreciación de Artículo: B 03/2024"),
                                        QStringLiteral("Calcular Depreciación de Artículo: C 03/2024")}));
}

TEST_F(DepreciacionLinealTest, AFailureAfterSomeAssetsLeavesEveryRowMarkAndAuditRowAsTheyWere) {
    // The first asset is used up in March and marked, the second refuses its write, the third
    // never comes; the later months of each had been cleared.
    const int primero = activo({.depreciacion = 11950});
    const int segundo = activo({});
    const int tercero = activo({});
    for (int matId : {primero, segundo, tercero}) {
        fila(matId, {.depreciacion = 7});
        fila(matId, {.mes = "04", .depreciacion = 8});
    }
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'fila bloqueada para la prueba'"));
    m_datos.BDActual.execute(
        QStringLiteral("CREATE TRIGGER SALAJUSTES_PRUEBA FOR SALAJUSTES ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN IF "
                       "(NEW.MATID = %1 AND NEW.DEPRECIACION > 0) THEN EXCEPTION E_PRUEBA; END")
            .arg(segundo));
    try {
        calcular();
        ADD_FAILURE() << "the refused write did not reach the caller";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("fila bloqueada para la prueba"))) << e.message().toStdString();
    }
    for (int matId : {primero, segundo, tercero}) {
        SCOPED_TRACE(matId);
        EXPECT_DOUBLE_EQ(depreciacion(matId), 7);
        EXPECT_DOUBLE_EQ(depreciacion(matId, 2024, "04"), 8);
        EXPECT_FALSE(marca(matId).isValid());
    }
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(m_ui.progress().back(), QStringLiteral("progress hidden"));
}

TEST_F(DepreciacionLinealTest, InTheCallersTransactionItNeverCommitsAndLeavesTheAuditRowsToTheCaller) {
    const int matId = activo({});
    fila(matId, {.depreciacion = 7});
    {
        db::Transaction transaccion(m_datos.BDActual);
        QStringList textos;
        ASSERT_TRUE(m_ac.CalcularDepreciacionLineal(transaccion, QString::number(matId), textos));
        EXPECT_EQ(textos, QStringList{textoAuditoria(matId)});
        transaccion.rollback();
    }
    EXPECT_DOUBLE_EQ(depreciacion(matId), 7);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DepreciacionLinealTest, WithoutTheWarehouseServiceItSaysSoAndWritesNothing) {
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QString());
    const int matId = activo({});
    fila(matId, {.depreciacion = 7});
    fila(matId, {.mes = "04", .depreciacion = 8});
    EXPECT_FALSE(calcular());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe Parametrizar Un Servicio/Bodega En "
                                                              "Configuración-Generales El Proceso Sera Interrumpido")});
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Warning);
    EXPECT_DOUBLE_EQ(depreciacion(matId), 7);
    EXPECT_DOUBLE_EQ(depreciacion(matId, 2024, "04"), 8);
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
