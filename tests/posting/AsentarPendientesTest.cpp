/*
 * Runs the batch that posts pending documents, TAsentarPendientes, over real tables and checks the
 * result through the audit log, the warnings file and the recorded interface calls. Setup creates
 * four assets and grants the right; most of the work is then adding documents with traslado(),
 * running ejecutar() and looking at which ones are still pending. A document that cannot be posted
 * gets a line in the warnings file. Failures are provoked per asset, so the asset chosen for a
 * document decides whether it fails.
 */
#include "posting/U_AsentarPendientes.h"
#include "tests/posting/AsientoPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

// The batch posting on transfers between services ("TR", right "147"), which post without a voucher:
// each document moves an asset of its own (1 to 4) from S1 to S2.
class AsentarPendientes : public AsientoPrueba {
protected:
    void SetUp() override {
        AsientoPrueba::SetUp();
        for (int n = 1; n <= 4; ++n)
            activo(n);
        derecho("147");
    }
    void derecho(const char* codigo) {
        sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {QString::fromLatin1(codigo)});
    }
    // A pending transfer of the asset with that number and date.
    int traslado(const char* numero, QDate fecha, int activo, const char* tipo = "TR") {
        const int id = documento({.tipo = tipo});
        // Number, date and month are set together: MES is the month of the date in two digits, so
        // 4 April gives "04".
        sql(QStringLiteral("UPDATE TRANSA SET NUMERO = ?, FECHA = ?, MES = ? WHERE TRANSAID = ?"),
            {QString::fromLatin1(numero), fecha, QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')), id});
        linea(id, {.activo = activo});
        return id;
    }
    QStringList advertencias() {
        // The file is opened without text translation so that the "\r\n" separators survive for
        // the split. Blank lines are dropped, and a file that cannot be opened gives a marker
        // instead of an empty list, so a failed check shows the difference.
        QFile archivo(m_global.ArchivoAdvertencias());
        if (!archivo.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        QStringList lineas = QString::fromUtf8(archivo.readAll()).split(QStringLiteral("\r\n"));
        lineas.removeAll(QString());
        return lineas;
    }
    QStringList mensajes() const { return m_ui.messageTexts(); }
    bool editorAbierto() const {
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                return true;
        return false;
    }
    void ejecutar(QStringList tipos, bool periodoActual = true) {
        TAsentarPendientes(m_global, m_ac).Ejecutar(tipos, periodoActual);
    }
};

TEST_F(AsentarPendientes, PostsByDateThenByTheNumberAsTextWithAnAuditRowEach) {
    // Created out of posting order: number 2 is two days older and goes first, and on 5 March "10"
    // precedes "9" because the text comparison starts with '1' against '9'.
    traslado("9", QDate(2024, 3, 5), 1);
    traslado("10", QDate(2024, 3, 5), 2);
    traslado("2", QDate(2024, 3, 3), 3);
    ejecutar({});
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Asentar Traslado No. 2"), QStringLiteral("Asentar Traslado No. 10"),
                           QStringLiteral("Asentar Traslado No. 9")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = 'TR' AND FECHASENTAD IS NULL")).toInt(),
              0);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Proceso de Asentar pendientes ha finalizado.")});
    EXPECT_FALSE(editorAbierto());
    const QStringList progreso = m_ui.progress();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress \"Asentando Pendientes\" \"\" 0/3")))
        << progreso.join(u'\n').toStdString();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress item \"Traslado No 10\"")));
}

TEST_F(AsentarPendientes, DocumentsLeftPendingGetTheirLineAndNoAuditRow) {
    // Each row is one reason for a document to stay pending. The transfer "8" of the same run uses
    // a different asset in each case, 2, 3 or 4, because a posted transfer has already moved its
    // asset.
    const struct {
        const char* caso;
        bool periodoActual;
        QStringList tipos;
        const char* numero;
        QDate fecha;
        bool sinDerecho;
        bool falla;
        int otroActivo; // of the transfer "8" posted beside it
    } casos[] = {
        {"without the right to post", true, {QStringLiteral("TR")}, "5", QDate(2024, 3, 4), true, false, 2},
        {"dated outside the working period", false, {}, "6", QDate(2024, 2, 4), false, false, 3},
        {"its posting fails", true, {QStringLiteral("TR")}, "7", QDate(2024, 3, 4), false, true, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database, so documents, rights, audit rows and recorded calls of the
        // previous case are removed before the next.
        sql(QStringLiteral("DELETE FROM TRANSA WHERE TIPOMOV = 'TR'"));
        sql(QStringLiteral("DELETE FROM DEUSUARIOS"));
        m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        m_ui.clearCalls();
        if (!c.sinDerecho)
            derecho("147");
        if (c.falla)
            fallaActualizacion(1);
        const int id = traslado(c.numero, c.fecha, 1);
        traslado("8", QDate(2024, 3, 9), c.otroActivo);
        ejecutar(c.tipos, c.periodoActual);
        EXPECT_TRUE(pendiente(id));
        // The missing right holds back both transfers, so the audit log is empty; in the other two
        // cases "8" is posted although its neighbour, dated earlier, was not.
        EXPECT_EQ(auditoria(), c.sinDerecho ? QStringList() : QStringList{QStringLiteral("Asentar Traslado No. 8")});
        EXPECT_TRUE(advertencias().contains(QStringLiteral(" Traslado Numero ") + QString::fromLatin1(c.numero)))
            << advertencias().join(u'\n').toStdString();
        EXPECT_EQ(mensajes().mid(mensajes().size() - 2),
                  (QStringList{QStringLiteral("Proceso de Asentar pendientes ha finalizado."),
                               QStringLiteral("Se Produjeron Advertencias al Asentar Pendientes.")}));
        EXPECT_TRUE(editorAbierto());
        if (c.falla) {
            // The trigger raises the exception, so it has to be dropped first; the database
            // refuses to drop an exception still in use.
            sql(QStringLiteral("DROP TRIGGER T_PRUEBA"));
            sql(QStringLiteral("DROP EXCEPTION E_PRUEBA"));
        }
    }
}

TEST_F(AsentarPendientes, TheWorkingMonthTakesEveryKindWhileNoKindOverEveryMonthTakesTheSeven) {
    traslado("1", QDate(2024, 3, 4), 1);
    const int otroMes = traslado("2", QDate(2024, 4, 4), 2);
    const int otroTipo = traslado("3", QDate(2024, 3, 5), 3, "CR");
    ejecutar({}, true);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Traslado No. 1")});
    EXPECT_TRUE(pendiente(otroMes));
    EXPECT_TRUE(pendiente(otroTipo)) << "a kind of none of the seven is passed over";
    // Two documents of March are read, and the "CR" one counts as progress although it is passed
    // over, hence 2/2.
    EXPECT_TRUE(m_ui.progress().contains(QStringLiteral("progress 2/2"))) << m_ui.progress().join(u'\n').toStdString();

    m_ui.clearCalls();
    // Without the month limit the selection is by kind, so the "CR" document is not even read and
    // the total falls to 1.
    ejecutar({}, false);
    EXPECT_TRUE(pendiente(otroMes)) << "April is outside the working period";
    EXPECT_TRUE(advertencias().contains(QStringLiteral(" Traslado Numero 2")));
    EXPECT_TRUE(pendiente(otroTipo));
    EXPECT_TRUE(m_ui.progress().contains(QStringLiteral("progress \"Asentando Pendientes\" \"\" 0/1")))
        << "only the April transfer is read: " << m_ui.progress().join(u'\n').toStdString();
}

TEST_F(AsentarPendientes, ADocumentPostedMeanwhileFromAnotherConnectionIsNotPostedTwice) {
    const int id = traslado("4", QDate(2024, 3, 4), 1);
    std::vector<TTipoPendiente> tipos = TiposPendientes(m_ac);
    // The original routine is copied into the capture before the member is replaced, so the
    // wrapper calls it and not itself. The other connection posts the document after the batch has
    // picked it as pending and just before the routine starts.
    for (TTipoPendiente& t : tipos)
        if (t.tipomov == u"TR")
            t.asentar = [this, rutina = t.asentar](const QString& transaid) {
                db::Attachment otra(m_datos.BDActual.location(), m_datos.BDActual.credentials());
                otra.open();
                otra.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-20' WHERE TRANSAID = ?"),
                             {transaid.toInt()});
                return rutina(transaid);
            };
    TAsentarPendientes(m_global, m_ac, std::move(tipos)).Ejecutar({QStringLiteral("TR")}, true);
    EXPECT_EQ(uno(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {id}).toDateTime().date(),
              QDate(2024, 3, 20));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(columna(1, "SERVICIOID"), Esperada(2024, "03", QString::number(S1), QString::number(S1)))
        << "the asset stays where the other posting left it";
    EXPECT_TRUE(advertencias().contains(QStringLiteral(" Traslado Numero 4")))
        << advertencias().join(u'\n').toStdString();
}

TEST_F(AsentarPendientes, TheWarningsOfEveryDocumentStayInTheFile) {
    traslado("1", QDate(2024, 3, 4), 1);
    // Both transfers use asset 1, so both fail, and the second failure must add to the file rather
    // than start it again.
    traslado("2", QDate(2024, 3, 5), 1);
    fallaActualizacion(1);
    ejecutar({QStringLiteral("TR")});
    const QStringList lineas = advertencias();
    EXPECT_TRUE(lineas.contains(QStringLiteral(" Traslado Numero 1"))) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral(" Traslado Numero 2"))) << lineas.join(u'\n').toStdString();
}

TEST_F(AsentarPendientes, AnEntryGetsItsTotalFromItsLinesBeforeItsPosting) {
    TAsentarPendientes pendientes(m_global, m_ac);
    const int id = traslado("1", QDate(2024, 3, 4), 1, "EN");
    // This update reaches every line the document has so far, so the second line is added after
    // it: 120.5 + 30 = 150.5. ActualizarTot answers true on success, unlike AsentarExclusion.
    sql(QStringLiteral("UPDATE DETRANSA SET COSTOU = 120.5 WHERE TRANSAID = ?"), {id});
    linea(id, {.activo = 1, .costo = 30});
    EXPECT_TRUE(pendientes.ActualizarTot(QString::number(id)));
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {id}).toDouble(), 150.5);
}
