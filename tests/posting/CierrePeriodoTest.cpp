/*
 * Checks the month end against a real company database and accounting database: creating the next
 * period, unlocking the last locked one, and locking the working month along with its depreciation
 * voucher. Each fixture adds its own starting settings to the shared one and wraps the function
 * under test. A test writes settings and rows, queues the user's answers in `m_ui`, makes the
 * call, then reads back settings, rows, messages and recorded builder calls. Answers must be
 * queued before the call, because the question is asked and answered inside it. Loops over cases
 * share one database, so each pass must restore whatever the previous one moved.
 */
#include "tests/posting/CierrePeriodoPrueba.h"

using interaction::Result;

namespace {

// The messages are compared letter by letter, odd spelling included, so a change to the wording in
// the application has to be repeated here.
const QString kCrear = QStringLiteral("Esta Seguro/a de Crear nNuevo Periodo?");
const QString kCreado = QStringLiteral("Periodo Creado Con Exito!!");
const QString kFinalizado = QStringLiteral("Proceso finalizado exitosamente");
const QString kExito = QStringLiteral("Operacion Terminada con Exito");

} // namespace

// Creating April 2024 from March, with the fixture's own rows as sources for the copied
// attributes.
class CrearPeriodoTest : public CierrePeriodoPrueba {
protected:
    void SetUp() override {
        CierrePeriodoPrueba::SetUp();
        // The ids 7, 8 and 9 are the ones `filaCompleta` writes as GCMATID, RESPONSABLE and
        // UBICACIONID; change them in both places.
        sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (7, 'G7')"));
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (8, '8', '8', 'RESPONSABLE')"));
        sql(QStringLiteral("INSERT INTO UBICACION (UBICACIONID) VALUES (9)"));
    }
    // A March row of the book with every carried column set, the movement columns 1..6 and the
    // accumulated 10..60.
    void filaCompleta(const char* tabla, int n) {
        // The two books share every column but the last ones. This flag picks the tail of the
        // column list and the tail of the values, and both must agree or the statement has a
        // different number of columns and values.
        const bool niif = QString::fromLatin1(tabla) == u"SALAJUSTESNIIF";
        // The value 1500 falls on the first column of the tail, so it is VALORCOMPNIIF in one book
        // and VALORCOMP in the other. AVALUO gets 777 so that a copy of it into April would show.
        sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                QStringLiteral(
                    " (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO, "
                    "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, SADETERIORO, "
                    "GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, ESTADO, UBICACIONID, ENSERVICIO, LEASING, "
                    "VUTIL, SALVAMENTO, AVALUO, ") +
                (niif ? QStringLiteral("VALORCOMPNIIF") : QStringLiteral("VALORCOMP, BIEN_VTA, FECHABIEN_VTA")) +
                QStringLiteral(
                    ") VALUES (?, 2024, '03', 1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60, 7, 32, 8, 'N', 'B', 9, "
                    "'S', 'L', 60, 100, 777, 1500") +
                (niif ? QStringLiteral(")") : QStringLiteral(", 'S', '2024-03-05')")),
            {matid(n)});
    }
    // The April row's values of the columns listed (a select list), "-" for null, joined by commas;
    // "(none)" without a row.
    QString columnas(const char* tabla, int n, const char* lista) {
        // Takes the columns as text so that one comparison covers a whole group and a failure
        // prints all its values at once.
        db::Transaction tr(m_datos.BDActual);
        // Table and column names can't be bound as parameters, so they are joined into the text;
        // the asset is bound.
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + QString::fromLatin1(lista) +
                                              QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                                              QStringLiteral(" WHERE ANO = 2024 AND MES = '04' AND MATID = ?"));
        q.bind(matid(n));
        q.execute(tr);
        // A missing row must look different from a row full of nulls, which would give "-,-,-".
        // Only the first row found is read.
        if (!q.next())
            return QStringLiteral("(none)");
        QStringList valores;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(i);
            // Null is tested before the type, so an empty column gives "-" and not a zero or a
            // blank. `QString::number` keeps six significant digits: 11.0 becomes "11", but
            // 1234567 would become "1.23457e+06", so keep the test amounts short. Text is trimmed
            // because fixed-width columns come back padded.
            valores << (q.isNull(i)                          ? QStringLiteral("-")
                        : v.typeId() == QMetaType::Double    ? QString::number(v.toDouble())
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                             : v.toString().trimmed());
        }
        return valores.join(u',');
    }
    // Counts the rows of all assets, which lets a test notice a row for an asset it did not
    // expect.
    int filasAbril(const char* tabla) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla) +
                    QStringLiteral(" WHERE ANO = 2024 AND MES = '04'"))
            .toInt();
    }
    // `m_refrescar` is read at the time of the call, so a test may replace it beforehand.
    bool crear() { return CrearPeriodo(m_global, m_ac, m_refrescar); }
};

// Asset 1 has a March row in both books and asset 2 has none, so one run covers both the carried
// row and the row started from nothing.
TEST_F(CrearPeriodoTest, EveryAccumulatedColumnCarriesTheLastMonthsMovementAndTheAttributesAreCopied) {
    // The material with MATID 1 must exist beforehand; otherwise the count of two rows further
    // down would not prove that it is skipped.
    ASSERT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIAL WHERE MATID = 1")).toInt(), 1);
    activo({.n = 1});
    activo({.n = 2}); // no row in March
    filaCompleta("SALAJUSTES", 1);
    filaCompleta("SALAJUSTESNIIF", 1);
    int refrescosConPeriodoNuevo = 0;
    // Counts a refresh only if the working month and the stored last created period are both April
    // by then. A refresh that ran before the settings moved would leave the count at 0.
    m_refrescar = [&] {
        if (m_global.MesTrabajo == u"04" && creado() == u"04/2024")
            ++refrescosConPeriodoNuevo;
    };
    // One answer is enough: the creation question takes it, and the closing message is only shown.
    m_ui.answer(Result::Yes);

    EXPECT_TRUE(crear());

    // The order of the names in these lists fixes the order of the values in the expected strings.
    const char* acumulados = "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, SADETERIORO";
    const char* mes = "AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO";
    const char* atributos = "GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, ESTADO, UBICACIONID, ENSERVICIO, LEASING, "
                            "VUTIL, SALVAMENTO, AVALUO";
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        SCOPED_TRACE(tabla);
        // Each accumulated column is March's accumulated plus March's movement: 10 + 1 = 11, 20 +
        // 2 = 22, up to 60 + 6 = 66.
        EXPECT_EQ(columnas(tabla, 1, acumulados), QStringLiteral("11,22,33,44,55,66"));
        // The movement is now inside the accumulated columns, so the new month has to start at
        // zero or it would be added twice at the next creation.
        EXPECT_EQ(columnas(tabla, 1, mes), QStringLiteral("0,0,0,0,0,0"));
        // The final "-" is AVALUO: March's 777 is not carried over.
        EXPECT_EQ(columnas(tabla, 1, atributos), QStringLiteral("7,32,8,N,B,9,S,L,60,100,-"));
        EXPECT_EQ(columnas(tabla, 2, acumulados), QStringLiteral("0,0,0,0,0,0"));
        // Without a March row the attributes stay null, while the amounts, SALVAMENTO among them,
        // start at 0.
        EXPECT_EQ(columnas(tabla, 2, "GCMATID, SERVICIOID, LEASING, SALVAMENTO"), QStringLiteral("-,-,-,0"));
        EXPECT_EQ(filasAbril(tabla), 2); // asset 1 of the system left out
    }
    EXPECT_EQ(columnas("SALAJUSTES", 1, "VALORCOMP, BIEN_VTA, FECHABIEN_VTA"), QStringLiteral("1500,S,2024-03-05"));
    EXPECT_EQ(columnas("SALAJUSTESNIIF", 1, "VALORCOMPNIIF"), QStringLiteral("1500"));
    EXPECT_EQ(columnas("SALAJUSTES", 2, "VALORCOMP"), QStringLiteral("0"));
    EXPECT_EQ(creado(), QStringLiteral("04/2024"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("ULTPERIODO")) + u'/' +
                  m_global.LeeVariable(QStringLiteral("ULTANO")),
              QStringLiteral("04/2024"));
    // Creating a month moves the last created period and leaves the lock where it was.
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
    EXPECT_EQ(refrescosConPeriodoNuevo, 1);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kCrear, kCreado}));
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
    // Progress counts assets and not rows: two assets with a row in each of two books are four
    // rows, yet the total is 2.
    EXPECT_EQ(m_ui.progress(),
              (QStringList{
                  QStringLiteral("progress \"Procesando Materiales Para Nuevo Periodo Fiscal\" \"Un momento por "
                                 "favor...\" 0/2"),
                  QStringLiteral("progress 1/2"), QStringLiteral("progress 2/2"), QStringLiteral("progress hidden")}));
}

// The missing March row in the second book is not what makes its count 0, since an asset without
// one still gets its April row in a private company. The company type "O" decides it.
TEST_F(CrearPeriodoTest, AGovernmentEntityGetsNoSecondBookRows) {
    variable("GAF_GTIPOEMPRESA", "O");
    activo({.n = 1});
    filaCompleta("SALAJUSTES", 1);
    m_ui.answer(Result::Yes);

    EXPECT_TRUE(crear());

    EXPECT_EQ(filasAbril("SALAJUSTES"), 1);
    EXPECT_EQ(filasAbril("SALAJUSTESNIIF"), 0);
}

// The new month may be at most three after the reference month. With the lock at 10/2024, 01/2025
// is three ahead and is created, while 02/2025 would be four ahead and is refused. With no lock
// the update period takes its place: 04/2024 is three after 01/2024 but four after 12/2023.
TEST_F(CrearPeriodoTest, TheCreatedMonthsRunAtMostThreeAheadOfTheLockOrOfTheUpdatePeriodBeforeAnyLock) {
    struct Caso {
        const char* creadoMes;
        const char* creadoAno;
        const char* cerradoMes;
        const char* cerradoAno;
        const char* actualizaMes;
        const char* actualizaAno;
        const char* nuevo; // "" when refused
        const char* mensaje;
    };
    // The last case has a lock that is filled in but unreadable. It is refused with its own
    // message and does not fall back on the update period, which would have allowed April.
    const Caso casos[] = {
        {"12", "2024", "10", "2024", "06", "2024", "01/2025", nullptr},
        {"01", "2025", "10", "2024", "06", "2024", "",
         "La cantidad de periodos creados sin cerrar no debe ser mayor a 2, el Ultimo periodo cerrado es: Octubre - "
         "2024"},
        {"03", "2024", "", "", "01", "2024", "04/2024", nullptr},
        {"03", "2024", "", "", "12", "2023", "",
         "La cantidad de periodos creados sin cerrar no debe ser mayor a 2, el Ultimo periodo cerrado es: Diciembre - "
         "2023"},
        {"03", "2024", "X2", "2024", "01", "2024", "",
         "El periodo configurado en GAF_PERIODOCERRADO / GAF_ANOCERRADO no es válido, configure el periodo de "
         "actualización"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.creadoMes) + "/" + c.creadoAno + " locked " + c.cerradoMes + "/" + c.cerradoAno);
        // A case that succeeds leaves rows for its new month and moves the settings, so the book
        // is emptied and every setting written again on each pass.
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        variable("GAF_ULTPERIODOCREA", c.creadoMes);
        variable("GAF_ULTANOCREA", c.creadoAno);
        variable("ULTPERIODO", c.creadoMes);
        variable("ULTANO", c.creadoAno);
        variable("GAF_PERIODOCERRADO", c.cerradoMes);
        variable("GAF_ANOCERRADO", c.cerradoAno);
        variable("GAF_PERACTUALIZA", c.actualizaMes);
        variable("GAF_ANOACTUALIZA", c.actualizaAno);
        m_ui.clearCalls();
        // Refused cases need the answer too, because the limit is checked after the question: the
        // expected messages are the question followed by the refusal.
        m_ui.answer(Result::Yes);

        const bool hecho = crear();

        const bool esperado = *c.nuevo != '\0';
        EXPECT_EQ(hecho, esperado);
        EXPECT_EQ(creado(), esperado ? QString::fromLatin1(c.nuevo)
                                     : QString::fromLatin1(c.creadoMes) + u'/' + QString::fromLatin1(c.creadoAno));
        // A null message marks a case that creates the month; its messages are covered by the
        // first test.
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), (QStringList{kCrear, QString::fromUtf8(c.mensaje)}));
        }
    }
}

// The current period is February while the last created one is March. No answer is queued since no
// question may appear, and the refusal names the period the user has to move to.
TEST_F(CrearPeriodoTest, APeriodOtherThanTheLastCreatedIsRefusedWithoutTheQuestion) {
    variable("ULTPERIODO", "02");

    EXPECT_FALSE(crear());

    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No Es posible Crear Periodo, Debe estar Ubicado en el Ultimo Periodo Creado: "
                                         "Marzo-2024")});
    EXPECT_EQ(creado(), QStringLiteral("03/2024"));
}

// The second book fails after both books have a March row to carry, so the test shows that books
// and settings are stored as a unit.
TEST_F(CrearPeriodoTest, AFailureInTheSecondBookLeavesNoNewRowAndNoSettingMoved) {
    activo({.n = 1});
    filaCompleta("SALAJUSTES", 1);
    filaCompleta("SALAJUSTESNIIF", 1);
    // Must follow `filaCompleta`, whose own insert the trigger would refuse as well.
    rechazar(QStringLiteral("SALAJUSTESNIIF"));
    m_ui.answer(Result::Yes);

    EXPECT_FALSE(crear());

    // The first book accepts its row, so a count of 0 means that row was undone together with the
    // failure in the other book.
    EXPECT_EQ(filasAbril("SALAJUSTES"), 0);
    EXPECT_EQ(creado(), QStringLiteral("03/2024"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("ULTPERIODO")), QStringLiteral("03"));
    // The working month held in memory has to stay in step with the stored settings, so it may not
    // move either.
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("03"));
    EXPECT_EQ(m_refrescos, 0);
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    // Only a part of the text is compared, as the database adds its own words around the
    // exception's message.
    EXPECT_TRUE(m_ui.messageTexts().back().contains(QStringLiteral("rechazado por la prueba")));
}

TEST_F(CrearPeriodoTest, AnsweringNoCreatesNothing) {
    m_ui.answer(Result::No);

    EXPECT_FALSE(crear());

    EXPECT_EQ(creado(), QStringLiteral("03/2024"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kCrear});
}

// The lock and the working month both stand at January 2025, so that unlocking has to cross into
// the year before.
class DesbloquearPeriodoTest : public CierrePeriodoPrueba {
protected:
    void SetUp() override {
        CierrePeriodoPrueba::SetUp();
        variable("GAF_PERIODOCERRADO", "01");
        variable("GAF_ANOCERRADO", "2025");
        trabajo("01", "2025");
        // The accounting path is kept per year, with the year as the end of the setting's name.
        // The base `SetUp` must have run first, since it creates the database this points to.
        variable("GAF_RUTACONTA2025", m_rutaContable.toUtf8().constData());
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }
    void desbloquear() { DesbloquearPeriodo(m_global, m_ac, m_refrescar); }
    // The trailing space belongs to the message and is compared with it.
    const QString m_pregunta = QStringLiteral("Está seguro(a) de abrir el periodo actual Enero? ");
};

// Going back from 01/2025 has to change both settings, giving 12/2024; lowering the month alone
// would give no valid period. The voucher ACTDEP02 ends in February's number and must not hold
// January back.
TEST_F(DesbloquearPeriodoTest, JanuaryGoesBackToDecemberOfTheYearBefore) {
    comprobante(1, "00", "ACTDEP02"); // another month's voucher
    m_ui.answer(Result::Yes);

    desbloquear();

    EXPECT_EQ(bloqueo(), QStringLiteral("12/2024"));
    EXPECT_EQ(m_refrescos, 1);
    // The working month is still January, which now lies after the lock and so counts as open.
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(m_global), std::optional<bool>(true));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{m_pregunta, kFinalizado}));
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
}

// The voucher is recognised by its number, ACTDEP plus the two-digit month, whatever its prefix.
// When several prefixes carry it, as 03 and 04 do here, the message names the first.
TEST_F(DesbloquearPeriodoTest, TheMonthsVoucherUnderAnyPrefixOrSplitByAreaRefusesAndIsNamed) {
    struct Caso {
        const char* nombre;
        std::vector<const char*> prefijos;
        const char* nombrado;
    };
    const Caso casos[] = {
        {"prefix 00", {"00"}, "00"},
        {"another prefix", {"07"}, "07"},
        {"split by area", {"03", "04"}, "03"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this the vouchers of the previous case would remain and could be the ones named.
        conta(QStringLiteral("DELETE FROM MOVI"));
        int movId = 10;
        for (const char* prefijo : c.prefijos)
            comprobante(++movId, prefijo, "ACTDEP01");
        // No answer is queued: the voucher is looked for before the question, so the refusal must
        // be the only message.
        m_ui.clearCalls();

        desbloquear();

        EXPECT_EQ(bloqueo(), QStringLiteral("01/2025"));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("No Fue Posible desbloquear periodo, debe borrar el comprobante de "
                                             "depreciacion: CC ") +
                              QString::fromLatin1(c.nombrado) + QStringLiteral(" ACTDEP01")});
        // The refusal must not leave the accounting database open behind it.
        EXPECT_FALSE(m_datos.BDContable.isOpen());
    }
}

// January's voucher does exist, so unlocking succeeds only if it is not looked for.
TEST_F(DesbloquearPeriodoTest, WithoutTheVoucherSettingOrWithoutIntegrationTheAccountingDatabaseIsNotAsked) {
    comprobante(1, "00", "ACTDEP01");
    // "S" in GAF_COMPDEPRE means working without vouchers, so here it is the value that turns the
    // check off.
    const std::pair<const char*, const char*> casos[] = {{"GAF_COMPDEPRE", "S"}, {"GAF_INTEGRACONTA", "N"}};
    for (const auto& [clave, valor] : casos) {
        SCOPED_TRACE(clave);
        // Both settings first get the values under which the voucher is looked for, then one is
        // overwritten. That order makes each pass test a single reason for skipping the check.
        variable("GAF_COMPDEPRE", "N");
        variable("GAF_INTEGRACONTA", "S");
        // The previous pass left the lock at 12/2024.
        variable("GAF_PERIODOCERRADO", "01");
        variable("GAF_ANOCERRADO", "2025");
        variable(clave, valor);
        variable("GAF_RUTACONTA2025", ""); // would refuse if it were read
        m_ui.clearCalls();
        m_ui.answer(Result::Yes);

        desbloquear();

        EXPECT_EQ(bloqueo(), QStringLiteral("12/2024"));
        EXPECT_EQ(m_ui.messageTexts(), (QStringList{m_pregunta, kFinalizado}));
    }
}

TEST_F(DesbloquearPeriodoTest, RefusalsAndNoLeaveTheLock) {
    struct Caso {
        const char* nombre;
        const char* mes;
        const char* ruta;
        std::optional<Result> respuesta;
        QStringList mensajes;
    };
    // A null path keeps the one already stored, and a path written by one case stays for the next.
    // The cases that rely on the path from `SetUp` therefore have to come before those that change
    // it.
    const Caso casos[] = {
        {"No", "01", nullptr, Result::No, {m_pregunta}},
        {"not the locked month",
         "02",
         nullptr,
         std::nullopt,
         {QStringLiteral("El año y periodo actuales, debe ser el ultimo periodo cerrado")}},
        {"no accounting path", "01", "", std::nullopt, {QStringLiteral("Debe configurar la Ruta de Contabilidad!!")}},
        {"accounting database missing",
         "01",
         "/nada/CONTA.GDB",
         std::nullopt,
         {QStringLiteral("No se pudo desbloquear periodo, verificar la integracion contable")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        trabajo(c.mes, "2025");
        if (c.ruta)
            variable("GAF_RUTACONTA2025", c.ruta);
        m_ui.clearCalls();
        if (c.respuesta)
            m_ui.answer(*c.respuesta);

        desbloquear();

        EXPECT_EQ(bloqueo(), QStringLiteral("01/2025"));
        const QStringList textos = m_ui.messageTexts();
        ASSERT_FALSE(textos.isEmpty());
        // Only the last message is compared, which leaves room for others shown before it.
        EXPECT_EQ(textos.back(), c.mensajes.back());
        EXPECT_EQ(m_refrescos, 0);
    }
}

// Locking March 2024 with the recording builders. The dialog is never shown: a callback accepts it
// in the user's place.
class BloquearPeriodoTest : public CierrePeriodoPrueba {
protected:
    // The user accepts the dialog as it is shown, with the export switch given.
    void bloquear(bool exportar = false) {
        // If the period is refused before the dialog, the callback doesn't run and `m_aceptado`
        // keeps its earlier value. It is empty when the dialog was never reached, true when
        // accepting closes it and false when it stays open.
        BloquearPeriodo(
            m_global, m_ac, m_dialogo,
            [&] {
                m_aceptado =
                    m_dialogo.Aceptar(TComprobanteDepreciacion::PrefijoInicial(), m_dialogo.NumeroInicial(), exportar);
            },
            m_refrescar);
    }
    const QString m_pregunta = QStringLiteral("Está seguro de generar Comprobante de Depreciación para el mes de Marzo "
                                              "este proceso cerrará el periodo automáticamente");
    // Built before `SetUp` runs. That works because the builders hold only `this` and read
    // `m_condicion`, `m_exito` and `m_total` when called, so a test can change those at any time
    // before accepting.
    TComprobanteDepreciacion m_dialogo{m_global, generadores()};
    std::optional<bool> m_aceptado;
};

// Two answers are needed, one for locking March and one for creating April, which follows by
// itself.
TEST_F(BloquearPeriodoTest, ASuccessfulVoucherAndTheLockAreStoredTogetherAndTheNextMonthIsCreated) {
    activo({.n = 1});
    m_ui.answer(Result::Yes).answer(Result::Yes);

    bloquear();

    // The order matters: the export switch is set first, then the conditions are checked, and the
    // builder writes last.
    EXPECT_EQ(m_llamadas, (QStringList{QStringLiteral("exportar N ACTDEP03"), QStringLiteral("condiciones"),
                                       QStringLiteral("privada 00 ACTDEP03 03")}));
    EXPECT_EQ(m_aceptado, std::optional<bool>(true));
    EXPECT_EQ(comprobantes(), QStringList{QStringLiteral("00 ACTDEP03")});
    EXPECT_EQ(bloqueo(), QStringLiteral("03/2024"));
    // The month locked was the last created: April follows, with its question.
    EXPECT_EQ(creado(), QStringLiteral("04/2024"));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{m_pregunta, kExito, kCrear, kCreado}));
    // One refresh comes from the lock and one from the creation of April.
    EXPECT_EQ(m_refrescos, 2);
}

TEST_F(BloquearPeriodoTest, TheBuilderFollowsTheCompanyTypeAndNothingIsCreatedWhenLaterMonthsExist) {
    // With April already created, March is no longer the last created month, so no second question
    // comes and one answer per pass is enough.
    variable("GAF_ULTPERIODOCREA", "04");
    // An empty company type is treated like "O" and uses the government builder; "P" is covered by
    // the test above.
    const std::pair<const char*, const char*> casos[] = {{"O", "gobierno"}, {"E", "uso"}, {"", "gobierno"}};
    for (const auto& [tipo, generador] : casos) {
        SCOPED_TRACE(tipo);
        variable("GAF_GTIPOEMPRESA", tipo);
        // Each pass locks March, so the lock has to go back to February for March to be the next
        // month again.
        variable("GAF_PERIODOCERRADO", "02");
        conta(QStringLiteral("DELETE FROM MOVI"));
        m_llamadas.clear();
        m_ui.clearCalls();
        m_ui.answer(Result::Yes);

        bloquear();

        // `value(2)` gives an empty string when fewer calls were recorded, so a builder that did
        // not run fails the comparison and doesn't stop the program.
        EXPECT_EQ(m_llamadas.value(2), QString::fromLatin1(generador) + QStringLiteral(" 00 ACTDEP03 03"));
        EXPECT_EQ(bloqueo(), QStringLiteral("03/2024"));
        EXPECT_EQ(creado(), QStringLiteral("04/2024"));
        EXPECT_EQ(m_ui.messageTexts(), (QStringList{m_pregunta, kExito}));
    }
}

// The voucher and the lock live in two databases, so each is made to fail in turn and neither may
// remain.
TEST_F(BloquearPeriodoTest, AFailedVoucherOrAFailedLockLeavesNeitherTheVoucherNorTheLock) {
    // The builder still inserts its row, then rolls back and answers false, so the empty list
    // below shows an undone voucher and not one that was never written.
    m_exito = false;
    m_ui.answer(Result::Yes);
    bloquear();
    EXPECT_EQ(m_aceptado, std::optional<bool>(true)); // the dialog closes
    EXPECT_TRUE(comprobantes().isEmpty());
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{m_pregunta});

    m_exito = true;
    // The voucher now succeeds and the lock fails. The trigger refuses only the row of the lock's
    // year, leaving the other settings writable. `rechazar` uses fixed names, so it can be called
    // once per database.
    rechazar(QStringLiteral("VARIOS"), QStringLiteral("NEW.VARIAB = 'GAF_ANOCERRADO'"));
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    bloquear();
    EXPECT_TRUE(comprobantes().isEmpty());
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(m_ui.messageTexts().back().contains(QStringLiteral("rechazado por la prueba")));
}

// With the lock at 01/2024, March would skip February and is refused. From 12/2023 the next month
// is 01/2024, across the year. An empty lock gives no month to follow, so it is refused with the
// configuration message.
TEST_F(BloquearPeriodoTest, OnlyTheMonthRightAfterTheLockIsLockedDecemberToJanuaryIncluded) {
    struct Caso {
        const char* cerradoMes;
        const char* cerradoAno;
        const char* mes;
        const char* ano;
        bool dialogo;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"01", "2024", "03", "2024", false,
         "El Año y Periodo Anteriores Deben Estar Cerrados Para Realizar el Comprobante de Depreciación"},
        {"12", "2023", "01", "2024", true, nullptr},
        {"", "", "03", "2024", false,
         "El periodo configurado en GAF_PERIODOCERRADO / GAF_ANOCERRADO no es válido, configure el periodo de "
         "actualización"},
    };
    // Locking without vouchers keeps the builders and the accounting database out of what is a
    // test of dates.
    variable("GAF_COMPDEPRE", "S");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cerradoMes) + "/" + c.cerradoAno);
        variable("GAF_PERIODOCERRADO", c.cerradoMes);
        variable("GAF_ANOCERRADO", c.cerradoAno);
        trabajo(c.mes, c.ano);
        // `bloquear` writes this only when the dialog is reached, so a value from the previous
        // case would pass for one of this case.
        m_aceptado.reset();
        m_ui.clearCalls();
        if (c.dialogo)
            m_ui.answer(Result::Yes);

        bloquear();

        EXPECT_EQ(m_aceptado.has_value(), c.dialogo);
        if (c.mensaje)
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        else
            EXPECT_EQ(bloqueo(), QStringLiteral("01/2024"));
    }
}

// The export switch is still passed on, but neither the conditions nor a builder may be called.
TEST_F(BloquearPeriodoTest, WithoutVouchersTheMonthIsLockedWithoutTouchingTheAccountingDatabase) {
    variable("GAF_COMPDEPRE", "S");
    variable("GAF_ULTPERIODOCREA", "04");
    m_ui.answer(Result::Yes);

    bloquear();

    EXPECT_EQ(m_llamadas, QStringList{QStringLiteral("exportar N ACTDEP03")});
    EXPECT_FALSE(m_datos.BDContable.isOpen());
    EXPECT_EQ(bloqueo(), QStringLiteral("03/2024"));
    // The working month is the locked one, so it now counts as closed.
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(m_global), std::optional<bool>(false));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{m_pregunta, kExito}));
}

// Accepting with the export closes the dialog but does not lock. A condition that stops the
// process keeps the dialog open and no builder is reached.
TEST_F(BloquearPeriodoTest, TheExportLeavesTheMonthOpenAndStoppedGatesKeepTheDialogOpen) {
    m_ui.answer(Result::Yes);
    bloquear(true);
    EXPECT_EQ(m_llamadas.front(), QStringLiteral("exportar S ACTDEP03"));
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
    EXPECT_EQ(m_aceptado, std::optional<bool>(true));

    m_condicion = TGeneradoresComprobante::Condicion::Abandonada;
    m_llamadas.clear();
    m_ui.answer(Result::Yes);
    bloquear();
    EXPECT_EQ(m_aceptado, std::optional<bool>(false));
    EXPECT_EQ(m_llamadas, (QStringList{QStringLiteral("exportar N ACTDEP03"), QStringLiteral("condiciones")}));
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
}

// The total voucher has three outcomes: true closes with the success message, false closes with
// the warning, and no value keeps the dialog open without a message. None of them moves the lock.
TEST_F(BloquearPeriodoTest, TheTotalVoucherNeverTouchesTheLock) {
    struct Caso {
        std::optional<bool> resultado;
        std::optional<bool> cierra;
        const char* mensaje;
    };
    const Caso casos[] = {{true, true, "Operacion Terminada con Exito"},
                          {false, true, "Ocurrieron Advertencias"},
                          {std::nullopt, false, nullptr}};
    const QString pregunta =
        QStringLiteral("Está Seguro de Generar Comprobante de Depreciación Total para el Mes de Marzo ?");
    for (const Caso& c : casos) {
        m_total = c.resultado;
        m_llamadas.clear();
        m_ui.clearCalls();
        m_ui.answer(Result::Yes);
        m_aceptado.reset();

        // The number is asked for inside the callback because the same dialog proposes ACTDEP03
        // when locking and ACTDET03 here; read before the call, it could be the wrong one.
        ComprobanteDepreciacionTotal(m_global, m_ac, m_dialogo, [&] {
            m_aceptado =
                m_dialogo.Aceptar(TComprobanteDepreciacion::PrefijoInicial(), m_dialogo.NumeroInicial(), false);
        });

        EXPECT_EQ(m_llamadas,
                  (QStringList{QStringLiteral("exportar N ACTDET03"), QStringLiteral("total 00 ACTDET03 03")}));
        EXPECT_EQ(m_aceptado, c.cierra);
        QStringList esperados{pregunta};
        if (c.mensaje)
            esperados << QString::fromLatin1(c.mensaje);
        EXPECT_EQ(m_ui.messageTexts(), esperados);
        EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
    }
}

// Uses the engine's own builders in place of the recording ones. The export switch and the file
// name reach the engine even though the process then stops for lack of accounting integration,
// which leaves the dialog open and the lock unchanged.
TEST_F(BloquearPeriodoTest, TheEnginesBuildersGetTheExportSwitchAndStopAtTheirGates) {
    TComprobanteDepreciacion dialogo(m_global, TGeneradoresComprobante::DelMotor(m_ac));

    EXPECT_FALSE(dialogo.Aceptar(QStringLiteral("00"), QStringLiteral("ACTDEP03"), true));

    EXPECT_TRUE(m_ac.ExportarPlano);
    EXPECT_EQ(m_ac.ArchivoPlano, QStringLiteral("ACTDEP03"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe configurar la Integracion Contable!!")});
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
}
