/*
 * Runs TRegeneracion::Aceptar, which rewrites the accounting vouchers (rows of MOVI) of the TRANSA
 * documents that fit the chosen kinds and date range. A test shapes the documents with SQL and
 * fixture helpers, calls Aceptar, and then reads the voucher ids in the accounting database, the
 * boxes recorded by m_ui and the lines of the warnings file. A new id means a voucher was
 * replaced, the same id that it was left alone. The first and last fixtures take their kinds from
 * TGLobalAC, while the shared-key fixtures pass a hand-made list of kinds whose builders insert a
 * bare voucher, so that the description of each one is known.
 */
#include "posting/U_Regeneracion.h"
#include "tests/posting/ReclasificacionPrueba.h"
#include "tests/posting/SalidaPrueba.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Aceptar takes its range as dd/mm/yyyy text, while the SQL in these tests writes dates as
// yyyy-mm-dd. The pair covers March 2024, the month of the documents used here unless a test moves
// them.
const QString kInicial = QStringLiteral("01/03/2024");
const QString kFinal = QStringLiteral("31/03/2024");
const QString kRegeneracionFinalizada = QStringLiteral("Proceso de Regenerar Comprobantes ha finalizado.");
// Expected after the closing message, as a second box, when the run met something that counts as a
// warning. A posted voucher that is merely listed in the file does not bring it up.
const QString kAdvertenciasRegeneracion = QStringLiteral("Se Produjeron Advertencias al Regenerar Comprobantes.");

// The exit "01 0007" of SalidaPrueba, posted, a write-off of asset 1: its voucher "SC 01 0007".
class RegeneracionTest : public SalidaPrueba {
protected:
    // The base set-up comes first because the UPDATE needs its document. The posting date matters:
    // a document with FECHASENTAD NULL counts as pending and gets no voucher, so without it the
    // tests would find nothing regenerated.
    void SetUp() override {
        SalidaPrueba::SetUp();
        activo({});
        sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-12' WHERE TRANSAID = ?"), {Documento});
    }
    // Builds a new TRegeneracion for each run, so nothing held in that object carries over from
    // one run to the next. What persists between two calls is the databases, m_global and the
    // calls recorded by m_ui.
    void regenerar(bool reemplazar, QSet<QString> tipos = {QStringLiteral("SA")}, const QString& inicial = kInicial,
                   const QString& final_ = kFinal) {
        TRegeneracion(m_global, m_ac).Aceptar(tipos, inicial, final_, reemplazar);
    }
    // The ids of the vouchers "SC 01 0007".
    QStringList comprobantes() {
        // Returns ids rather than a count, so that a test can tell a replaced voucher (one id, but
        // a different one) from a kept one.
        return PrimeraColumna(m_datos.BDContable,
                              QStringLiteral("SELECT MOVID FROM MOVI WHERE CODCOMP = 'SC' AND "
                                             "CODPREFIJO = '01' AND NUMERO = '0007' ORDER BY MOVID"));
    }
    QStringList advertencias() {
        QFile archivo(m_global.ArchivoAdvertencias());
        // A missing file gives a marker line instead of an empty list. A test that expects no
        // lines therefore also requires the file to exist.
        if (!archivo.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        // Splitting on runs of CR and LF copes with either line ending; the line end after the
        // last entry still leaves an empty string, which is removed below.
        QStringList lineas = QString::fromUtf8(archivo.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")));
        lineas.removeAll(QString());
        return lineas;
    }
    TGLobalAC m_ac{m_global};
};

// Four runs over the same document, each starting from what the one before left: none there, kept
// without replacing, replaced, and kept because it is posted.
TEST_F(RegeneracionTest, AVoucherIsWrittenWhereNoneIsAndAnExistingOneIsSkippedReplacedOrKeptWhenPosted) {
    regenerar(false);
    const QStringList primero = comprobantes();
    ASSERT_EQ(primero.size(), 1) << m_ui.transcript().join(u'\n').toStdString();
    const int lineas = lineasContables();
    ASSERT_GT(lineas, 0);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kRegeneracionFinalizada});
    // One document is selected, so the bar for exits starts at 0 of 1.
    EXPECT_TRUE(m_ui.progress().contains(QStringLiteral("progress \"Regenerando Salidas ...\" \"\" 0/1")))
        << m_ui.progress().join(u'\n').toStdString();

    regenerar(false);
    EXPECT_EQ(comprobantes(), primero) << "skipped without replacing";

    regenerar(true);
    const QStringList segundo = comprobantes();
    ASSERT_EQ(segundo.size(), 1);
    EXPECT_NE(segundo, primero) << "replaced by a new voucher";
    // Had the lines of the replaced voucher stayed behind, the count would be higher than after
    // the first run.
    EXPECT_EQ(lineasContables(), lineas) << "the old voucher's lines went with it";

    // FECASENT marks a voucher as posted in accounting, and replacing must then leave it alone.
    // The recorded calls are cleared so that the messages checked below come from this run only.
    conta(QStringLiteral("UPDATE MOVI SET FECASENT = '2024-03-20'"));
    m_ui.clearCalls();
    regenerar(true);
    EXPECT_EQ(comprobantes(), segundo) << "a posted voucher is kept";
    // The key in the line is the document's kind, prefix and number run together: SA, 01 and 0007
    // give SA010007. It starts with the document's kind SA, not with the voucher's code SC.
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral(
                                  "Comprobante en Contabilidad Asentado: Tipo Comprobante Prefijo Numero SA010007")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kRegeneracionFinalizada}) << "the listed voucher is no warning";
}

// Each case spoils one selection criterion and leaves the others good, so an empty result can only
// come from that one. The run after the loop shows that the same document does get its voucher
// once it fits again.
TEST_F(RegeneracionTest, DocumentsOutsideTheSelectionAreNotTouched) {
    const struct {
        const char* caso;
        const char* asignacion;
    } casos[] = {
        {"the opening month", "MES = '00'"},
        {"the closing month", "MES = '13'"},
        {"created by another part of the system", "IMPORTADO = 'S'"},
        {"pending", "FECHASENTAD = NULL"},
        {"dated after the range", "FECHA = '2024-04-01'"},
        {"another kind", "TIPOMOV = 'EX'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Resets every column that a case may change, or the change of the previous case would go
        // on excluding the document and hide a criterion that does not work.
        sql(QStringLiteral("UPDATE TRANSA SET MES = '03', IMPORTADO = NULL, FECHASENTAD = '2024-03-12', "
                           "FECHA = '2024-03-12', TIPOMOV = 'SA'"));
        // The assignment is a piece of SQL from the table above, column name included, so it is
        // joined to the text and not bound as a parameter.
        sql(QStringLiteral("UPDATE TRANSA SET ") + QString::fromLatin1(c.asignacion));
        regenerar(true);
        EXPECT_TRUE(comprobantes().isEmpty());
    }
    // Only these two columns need setting, since the last case changed just TIPOMOV after a full
    // reset. The time of day is the point: an upper limit of 2024-03-31 at midnight would leave
    // out a document of 10:00 that day.
    sql(QStringLiteral("UPDATE TRANSA SET TIPOMOV = 'SA', FECHA = '2024-03-31 10:00'"));
    regenerar(true);
    EXPECT_EQ(comprobantes().size(), 1) << "the last day of the range counts whole";
}

TEST_F(RegeneracionTest, AComodatoExitTakesTheComodatoVoucherOnlyByItsSetting) {
    tipo("CO");
    const struct {
        const char* ajuste;
        // A null means that the description is only required to differ from the comodato one; its
        // exact text is not checked.
        const char* obs;
    } casos[] = {{"S", "Salida por comodato desde Dozaviv Izuvi Numero 0007"}, {"N", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajuste);
        // Regenerating without replacing skips a document that already has a voucher, so the
        // second case would otherwise see the voucher of the first.
        conta(QStringLiteral("DELETE FROM MOVI"));
        variable("GENTREGACOMOCTAORD", c.ajuste);
        regenerar(false);
        ASSERT_EQ(comprobantes().size(), 1) << m_ui.transcript().join(u'\n').toStdString();
        if (c.obs)
            EXPECT_EQ(obs(), QString::fromLatin1(c.obs));
        else
            EXPECT_NE(obs(), QStringLiteral("Salida por comodato desde Dozaviv Izuvi Numero 0007"));
    }
}

// The document moves to February while the working month stays at March, so the builder has to
// work with the document's month and the run has to put the working month back afterwards.
TEST_F(RegeneracionTest, TheBuilderReadsTheDocumentsOwnMonth) {
    sql(QStringLiteral("UPDATE TRANSA SET FECHA = '2024-02-12', FECHASENTAD = '2024-02-12', MES = '02'"));
    // With the March rows gone, a builder that read the working month would find no asset row to
    // make lines from. The range below ends on the 29th because 2024 is a leap year.
    sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MES = '03'"));
    regenerar(false, {QStringLiteral("SA")}, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"));
    EXPECT_EQ(comprobantes().size(), 1) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_GT(lineasContables(), 0) << "the asset's February row gives the lines";
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("03")) << "the working month is given back";
}

// The same document is run twice with only GAF_GTIPOEMPRESA changed, which shows that the skip
// hangs on that setting: P gives no voucher, O gives one. The skip is silent, with the closing
// message and no warning box.
TEST_F(RegeneracionTest, AnExitIntoServiceOfAPrivateCompanyIsSkipped) {
    tipo("ES");
    // Both the document's line and the asset's monthly row are set to the warehouse, so the exit
    // into service starts from there.
    sql(QStringLiteral("UPDATE DETRANSA SET ORIGEN = ?"), {Bodega});
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?"), {Bodega});
    variable("GAF_GTIPOEMPRESA", "P");
    regenerar(false);
    EXPECT_TRUE(comprobantes().isEmpty());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kRegeneracionFinalizada});
    variable("GAF_GTIPOEMPRESA", "O");
    regenerar(false);
    EXPECT_EQ(comprobantes().size(), 1) << m_ui.transcript().join(u'\n').toStdString();
}

// A replacement is all or nothing: when the new voucher cannot be written, the old one must still
// be there with the same id and the same number of lines, and the user is told through the warning
// box and the file.
TEST_F(RegeneracionTest, AFailingBuilderLeavesTheOldVoucher) {
    regenerar(false);
    const QStringList viejo = comprobantes();
    ASSERT_EQ(viejo.size(), 1);
    const int lineas = lineasContables();
    // Done after the first run, which needs the account to write the voucher that has to survive.
    sinCuenta("CTA_INV");
    m_ui.clearCalls();
    regenerar(true);
    EXPECT_EQ(comprobantes(), viejo);
    EXPECT_EQ(lineasContables(), lineas);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kRegeneracionFinalizada, kAdvertenciasRegeneracion}));
    EXPECT_FALSE(advertencias().isEmpty());
}

// A refusal shows its one message and nothing else, not even the closing message, and writes no
// voucher. Replacing is switched on, so the run asks for the most that Aceptar can do.
TEST_F(RegeneracionTest, RefusalsLeaveEverythingAsItWas) {
    const struct {
        const char* caso;
        QString inicial, final_;
        const char* integracion;
        bool conectada;
        const char* mensaje;
    } casos[] = {
        {"no start date", QStringLiteral("  /  /    "), kFinal, "S", true, "Debe especificar una fecha inicial"},
        {"no end date", kInicial, QStringLiteral("__/__/____"), "S", true, "Debe especificar una fecha final"},
        {"an unreadable start date", QStringLiteral("31/02/2024"), kFinal, "S", true,
         "La fecha inicial no es una fecha válida (dd/mm/aaaa)"},
        {"an unreadable end date", kInicial, QStringLiteral("1/3/24"), "S", true,
         "La fecha final no es una fecha válida (dd/mm/aaaa)"},
        {"integration off", kInicial, kFinal, "N", true,
         "Debe activar Integracion Contable en Configuracion/Generales"},
        {"no accounting connection", kInicial, kFinal, "S", false,
         "Debe parametrizar la Base de Datos Contable en Configuracion/Generales"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        // Both settings are written for every case, so that one case's refusal reason does not
        // carry over into the next.
        variable("GAF_INTEGRACONTA", c.integracion);
        m_global.ContaConectada = c.conectada;
        regenerar(true, {QStringLiteral("SA")}, c.inicial, c.final_);
        // The messages are decoded as UTF-8 because two of them hold an accented letter, which
        // fromLatin1 would garble.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(comprobantes().isEmpty());
    }
}

// Two kinds writing their vouchers under one key ("CC 01 RE5"), each builder with a description
// of its own.
class RegeneracionLlaveCompartida : public RegeneracionTest {
protected:
    // The exit of the base fixture is removed so that only these two documents can be picked.
    // Their numbers differ, RE5 and 5, but the second kind puts RE before its number, so both
    // arrive at the voucher number RE5.
    void SetUp() override {
        RegeneracionTest::SetUp();
        sql(QStringLiteral("DELETE FROM TRANSA"));
        documento(11, "RE", "RE5");
        documento(12, "CG", "5");
    }
    void documento(int id, const char* tipomov, const char* numero) {
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, FECHASENTAD, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, "
                "ANO) VALUES (?, '2024-03-12', '2024-03-12', ?, 'R', '01', ?, '03', 2024)"),
            {id, QString::fromLatin1(tipomov), QString::fromLatin1(numero)});
    }
    // A voucher "CC 01 RE5" described as given; its id.
    QString escribir(db::Transaction& tr, const QString& obs) {
        // Inserts within the caller's transaction and does not commit, so the caller decides
        // whether the voucher stays. RETURNING hands back the id that the database gave the row.
        db::Statement q(
            m_global.Datos().BDContable,
            QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, SUCID, "
                           "AREADID) VALUES ('CC', '01', 'RE5', '2024-03-12', ?, '03', 1, 1) RETURNING MOVID"));
        q.bind(obs);
        q.execute(tr);
        return q.asString(0);
    }
    // The list of kinds given to TRegeneracion in place of the real ones. A generador is a
    // factory: called with two strings, ignored here, it returns the builder that writes the
    // voucher in the given transaction and answers true on success. The lambdas capture this, so
    // they must not outlive the fixture.
    std::vector<TTipoRegeneracion> tipos() {
        TTipoRegeneracion reintegro;
        reintegro.tipomov = QStringLiteral("RE");
        reintegro.codComp = QStringLiteral("CC");
        reintegro.llaveCompartida = true;
        reintegro.generador = [this](const QString&, const QString&) {
            return [this](db::Transaction& tr, const QString&) {
                return !escribir(tr, QStringLiteral("Reintegro")).isEmpty();
            };
        };
        // Starts as a copy, which keeps the voucher code CC and the shared-key mark; only the
        // kind, the number prefix and the builder change.
        TTipoRegeneracion reclasificacion = reintegro;
        reclasificacion.tipomov = QStringLiteral("CG");
        reclasificacion.prefijoNumero = QStringLiteral("RE");
        reclasificacion.generador = [this](const QString&, const QString&) {
            return [this](db::Transaction& tr, const QString&) {
                return !escribir(tr, QStringLiteral("Reclasificacion")).isEmpty();
            };
        };
        return {reintegro, reclasificacion};
    }
    void regenerarAmbos() {
        TRegeneracion(m_global, tipos()).Aceptar({QStringLiteral("RE"), QStringLiteral("CG")}, kInicial, kFinal, true);
    }
    // "description=id" of every voucher of the key, in id order.
    QStringList vouchers() {
        db::Transaction tr(m_datos.BDContable);
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT OBS, MOVID FROM MOVI WHERE NUMERO = 'RE5' ORDER BY MOVID"));
        q.execute(tr);
        QStringList r;
        while (q.next())
            r << q.asString(0) + u'=' + q.asString(1);
        return r;
    }
    // Puts an existing voucher in place before a run. The commit is needed for the voucher to
    // outlast this function's transaction.
    QString viejo(const QString& obs) {
        db::Transaction tr(m_datos.BDContable);
        const QString id = escribir(tr, obs);
        tr.commit();
        return id;
    }
};

// Both old vouchers have the same code, prefix and number, so the description is what tells them
// apart. Neither old id may remain, and one voucher of each description must be there: a kind that
// removed by key alone would take the other's as well.
TEST_F(RegeneracionLlaveCompartida, EachKindReplacesItsOwnVoucher) {
    const QString reintegro = viejo(QStringLiteral("Reintegro"));
    const QString reclasificacion = viejo(QStringLiteral("Reclasificacion"));
    regenerarAmbos();
    const QStringList despues = vouchers();
    ASSERT_EQ(despues.size(), 2) << despues.join(u'|').toStdString();
    EXPECT_FALSE(despues.contains(QStringLiteral("Reintegro=") + reintegro));
    EXPECT_FALSE(despues.contains(QStringLiteral("Reclasificacion=") + reclasificacion));
    EXPECT_EQ(despues.filter(QStringLiteral("Reintegro=")).size(), 1);
    EXPECT_EQ(despues.filter(QStringLiteral("Reclasificacion=")).size(), 1);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kRegeneracionFinalizada});
}

// Two vouchers fit the description that the return builder writes, so there is no telling which
// one to replace. Both stay, the new one does not, and unlike a posted voucher this case does
// raise the warning box.
TEST_F(RegeneracionLlaveCompartida, TwoVouchersThatStillMatchLeaveTheDocumentAloneWithALine) {
    viejo(QStringLiteral("Reintegro"));
    viejo(QStringLiteral("Reintegro"));
    const QStringList antes = vouchers();
    TRegeneracion(m_global, tipos()).Aceptar({QStringLiteral("RE")}, kInicial, kFinal, true);
    EXPECT_EQ(vouchers(), antes);
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral(
                                  "Comprobante en Contabilidad Repetido: Tipo Comprobante Prefijo Numero RE01RE5")});
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kRegeneracionFinalizada, kAdvertenciasRegeneracion}));
}

// A return builder that, as a hand-over to the posting service may, shows a box and writes a line
// while it writes its voucher.
struct CasoRetenido {
    // Description of the voucher that is there before the run; it decides whether that voucher
    // belongs to the return or to the other kind.
    const char* viejo;
    bool asentado;
    bool reemplazar;
    // Whether the newly written voucher stays, and with it the box and the line of its builder.
    bool conservado;
    // The line expected from the regeneration itself; an empty text means none.
    const char* linea;
};

// The parameter comes from WithParamInterface because the fixture already derives from the test
// base class, and TestWithParam would bring in a second copy of it.
class RegeneracionRetenida : public RegeneracionLlaveCompartida, public ::testing::WithParamInterface<CasoRetenido> {};

TEST_P(RegeneracionRetenida, ADocumentLeftAloneShowsNothingOfItsBuilder) {
    const CasoRetenido& c = GetParam();
    const QString id = viejo(QString::fromLatin1(c.viejo));
    if (c.asentado)
        conta(QStringLiteral("UPDATE MOVI SET FECASENT = '2024-03-20' WHERE MOVID = ?"), {id});
    const QStringList antes = vouchers();
    std::vector<TTipoRegeneracion> t = tipos();
    // The original builder is taken out before its factory is overwritten, and captured by value,
    // so the wrapper can still call it. The empty arguments do no harm, as this factory ignores
    // them.
    const TGeneradorRegeneracion escritor = t.front().generador(QString(), QString());
    t.front().generador = [this, escritor](const QString&, const QString&) {
        return [this, escritor](db::Transaction& tr, const QString& transaid) {
            // The box and the line come before the voucher is written, when it is still open
            // whether the document will be left alone. They have to be held back until then and
            // dropped together with the voucher.
            interaction::service().warning(QStringLiteral("Aviso del comprobante"));
            m_global.EscribirAdvertencia(QStringLiteral("Linea del comprobante"));
            return escritor(tr, transaid);
        };
    };
    TRegeneracion(m_global, t).Aceptar({QStringLiteral("RE")}, kInicial, kFinal, c.reemplazar);
    const QStringList despues = vouchers();
    QStringList lineas;
    if (c.conservado) {
        // The earlier voucher belongs to the other kind and stays, so there is one more than
        // before.
        ASSERT_EQ(despues.size(), antes.size() + 1) << despues.join(u'|').toStdString();
        EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Aviso del comprobante"), kRegeneracionFinalizada}));
        lineas << QStringLiteral("Linea del comprobante");
    } else {
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kRegeneracionFinalizada});
    }
    if (*c.linea)
        lineas << QString::fromLatin1(c.linea);
    // In the first case the list is empty, which still requires the file to exist, as
    // advertencias() gives a marker line for a missing one.
    EXPECT_EQ(advertencias(), lineas);
}

// In order: the return's own voucher is there and replacing is off, so it is skipped; its own
// voucher is posted, so it is kept with a line even when replacing; the voucher there is the other
// kind's, so the return has none yet and writes one although replacing is off.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegeneracionRetenida,
    ::testing::Values(CasoRetenido{"Reintegro", false, false, false, ""},
                      CasoRetenido{"Reintegro", true, true, false,
                                   "Comprobante en Contabilidad Asentado: Tipo Comprobante Prefijo Numero RE01RE5"},
                      CasoRetenido{"Reclasificacion", false, false, true, ""}));

// A posted reclassification of kind "R", "01 0009", whose voucher "CC 01 RE0009" the builder wrote,
// beside a voucher of another kind under the same key (a return numbered "RE0009").
class RegeneracionReclasificacion : public ReclasificacionPrueba {
protected:
    QStringList vouchers() {
        return PrimeraColumna(m_datos.BDContable,
                              QStringLiteral("SELECT OBS || '=' || MOVID FROM MOVI WHERE CODCOMP = 'CC' AND "
                                             "CODPREFIJO = '01' AND NUMERO = 'RE0009' ORDER BY MOVID"));
    }
    TGLobalAC m_ac{m_global};
};

// Repeats the shared-key rule with the real kinds and a voucher written by the real posting,
// instead of the small builders above.
TEST_F(RegeneracionReclasificacion, TheReclassificationReplacesItsOwnVoucherAndLeavesTheOtherKinds) {
    tipo("R");
    activo({1});
    ASSERT_FALSE(m_ac.AsentarReclasificacion(QString::number(Documento), true, false))
        << m_ui.transcript().join(u'\n').toStdString();
    conta(QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, SUCID, AREADID) VALUES "
                         "('CC', '01', 'RE0009', '2024-03-15', 'Reintegro a Bodega', '03', 1, 1)"));
    // In id order the reclassification's voucher comes first and the return inserted after it
    // second.
    const QStringList antes = vouchers();
    ASSERT_EQ(antes.size(), 2) << antes.join(u'|').toStdString();
    TRegeneracion(m_global, m_ac).Aceptar({QStringLiteral("CG")}, kInicial, kFinal, true);
    const QStringList despues = vouchers();
    ASSERT_EQ(despues.size(), 2) << despues.join(u'|').toStdString();
    // The positions swap: the old reclassification is gone and its replacement has a higher id, so
    // the untouched return moves from second to first place.
    EXPECT_EQ(despues.at(0), antes.at(1)) << "the other kind's voucher stays";
    EXPECT_NE(despues.at(1), antes.at(0));
    EXPECT_TRUE(despues.at(1).startsWith(QStringLiteral("Comprobante Reclasificacion=")))
        << despues.at(1).toStdString();
    // Only the last message is compared, since the recorded calls were not cleared after the
    // posting above.
    EXPECT_EQ(m_ui.messageTexts().last(), kRegeneracionFinalizada);
}

} // namespace
