/*
 * Checks the writes and lookups that m_global performs on the company database: inserts and
 * updates taken from a dataset, searches by value, replacement of one key by another, and the
 * selection list. A test opens a ClientDataSet, appends or edits a record in it and hands it over;
 * the outcome is then read from the dataset, from the database through separate queries, and from
 * the messages that m_ui recorded. The dataset must be open and in insert or edit state before a
 * write. Key replacements have a fixture of their own, with two cities and a third party that
 * refers to one of them.
 */
#include "app/U_Escrituras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

// Adds two shortcuts to the company fixture, whose m_datos, m_global and m_ui the tests use
// directly.
class EscriturasTest : public EmpresaPrueba {
protected:
    // Leaves the dataset in insert state with the record typed but not written. The same text goes
    // into NIT and NITTRI, so a repeated nit collides on both; the open statement has to select
    // the three columns.
    void Tercero(data::ClientDataSet& ds, const QString& nit, const QString& nombre) {
        ds.append();
        ds.setValue(u"NIT", nit);
        ds.setValue(u"NITTRI", nit);
        ds.setValue(u"NOMBRE", nombre);
    }
    // Takes the first value of the query as a number. A value that cannot be converted gives 0, so
    // an expected 0 does not by itself prove that a count was made.
    int Contar(const QString& sql) { return m_datos.BDActual.scalar(sql).toInt(); }
};

TEST_F(EscriturasTest, InsertFromAStatementStoresQuotesAndReopensOnTheNewRow) {
    // A zone that is already there makes the reopening visible: the original list would show at
    // least two rows afterwards, the rewritten statement one.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('01', 'Norte')"));
    data::ClientDataSet ds(m_datos.BDActual);
    // Written in mixed case and with an ORDER BY on purpose. The statement expected after the
    // insert is in capitals, has no ordering and finds the row by its code.
    ds.setCommandText(QStringLiteral("select * from Zonas order by codigo"));
    ds.open();
    ds.append();
    ds.setValue(u"CODIGO", QStringLiteral("02"));
    ds.setValue(u"NOMBRE", QStringLiteral("Zona O'BRIEN"));
    // The last argument sets how many key columns the row is looked up by: 1 gives the single
    // condition on CODIGO here, while the filter test passes 2 and gets conditions on NIT and
    // NITTRI.
    ASSERT_TRUE(m_global.InsertarDesdeDataset(ds, 1));

    EXPECT_EQ(m_ui.transcript(), QStringList());
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(ds.commandText(), QStringLiteral("SELECT * FROM ZONAS WHERE CODIGO = ?"));
    ASSERT_EQ(ds.recordCount(), 1);
    // Trimmed so that blanks padding the stored text do not decide the comparison; what matters is
    // that the quote came through.
    EXPECT_EQ(ds.value(u"NOMBRE").toString().trimmed(), QStringLiteral("Zona O'BRIEN"));
    EXPECT_FALSE(ds.value(u"ZONAID").isNull()) << "the id comes from the database";
    // Asks the database itself, because the dataset could still be showing the typed value.
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM ZONAS WHERE CODIGO = '02'")).toString().trimmed(),
        QStringLiteral("Zona O'BRIEN"));
}

TEST_F(EscriturasTest, InsertIntoATableIsNotReopenedAndEndsOnTheLastRow) {
    data::ClientDataSet ds(m_datos.BDActual);
    // Opened by table name rather than by a statement. There is no SELECT to rewrite here, so the
    // command text has to come out unchanged.
    ds.setTableName(QStringLiteral("ZONAS"));
    ds.open();
    // Later counts are relative to this one, so the test holds whatever zones the database starts
    // with.
    const int antes = ds.recordCount();
    for (const char* codigo : {"01", "02"}) {
        ds.append();
        ds.setValue(u"CODIGO", QString::fromLatin1(codigo));
        ASSERT_TRUE(m_global.InsertarDesdeDataset(ds, 1));
    }
    EXPECT_EQ(ds.commandText(), QStringLiteral("ZONAS"));
    EXPECT_EQ(ds.recordCount(), antes + 2);
    // Rows count from 0, so two inserts after antes rows end at antes + 1: with none at the start,
    // the records are rows 0 and 1 and the current one is 1.
    EXPECT_EQ(ds.row(), antes + 1);
}

TEST_F(EscriturasTest, DateTimesAreStoredAtMidnightAndFindTheRowAgain) {
    data::ClientDataSet ds(m_datos.BDActual);
    ds.setCommandText(QStringLiteral("SELECT TRANSAID, FECHA, TIPOMOV, NUMERO FROM TRANSA"));
    ds.open();
    ds.append();
    // The time of day is there to be dropped: 15:42:07 goes in and 00:00 of the same day must come
    // out.
    ds.setValue(u"FECHA", QDateTime(QDate(2024, 3, 5), QTime(15, 42, 7)));
    ds.setValue(u"TIPOMOV", QStringLiteral("TR"));
    ds.setValue(u"NUMERO", QStringLiteral("0001"));
    ASSERT_TRUE(m_global.InsertarDesdeDataset(ds, 1));
    // FECHA is the value the row is searched by. If the date were stored at midnight but searched
    // with the typed 15:42:07, the reopened dataset would be empty, so the same cut value must
    // serve both steps.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"FECHA").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

TEST_F(EscriturasTest, RefusedWritesShowTheirMessageAndLeaveTheRecordAsTyped) {
    // Takes nit 800 directly in the database, so the records typed below are duplicates.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('800', '800', 'Primero')"));
    const int terceros = Contar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS"));
    // Both ways of inserting go through the same steps and checks. Their expected texts differ in
    // one letter, the capital of "Advertencia", so they cannot share a constant.
    const struct {
        const char* caso;
        std::function<bool(data::ClientDataSet&)> escribir;
        QString mensaje;
    } casos[] = {
        {"generated insert", [&](data::ClientDataSet& ds) { return m_global.InsertarDesdeDataset(ds, 1); },
         QStringLiteral("error: advertencia al Insertar.  Registro ya Existente.")},
        {"insert with a filter",
         [&](data::ClientDataSet& ds) {
             // The base statement carries WHERE 1 = 1 because the key conditions are added to it
             // with "and", which needs a WHERE to follow.
             return m_global.InsertarDesdeDatasetFiltro(ds, QStringLiteral("t"),
                                                        QStringLiteral("SELECT * FROM TERCEROS t WHERE 1 = 1"), 1);
         },
         QStringLiteral("error: Advertencia al Insertar.  Registro ya Existente.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Drops the message of the previous case; otherwise the second transcript would hold two
        // entries.
        m_ui.clearCalls();
        data::ClientDataSet ds(m_datos.BDActual);
        ds.setCommandText(QStringLiteral("SELECT TERID, NIT, NITTRI, NOMBRE FROM TERCEROS"));
        ds.open();
        Tercero(ds, QStringLiteral("800"), QStringLiteral("Segundo"));
        EXPECT_FALSE(c.escribir(ds));
        EXPECT_EQ(m_ui.transcript(), QStringList{c.mensaje});
        // A refusal must not cancel the insert: the dataset keeps its state and the typed name, so
        // the record can be corrected and sent again.
        EXPECT_EQ(ds.state(), data::State::Insert);
        EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("Segundo"));
    }
    // Neither case may leave a row behind, although each one reached the database before being
    // refused.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")), terceros);

    // Another refusal shows the database's own text.
    m_ui.clearCalls();
    data::ClientDataSet ds(m_datos.BDActual);
    ds.setCommandText(QStringLiteral("SELECT TERID, NIT, NITTRI, NOMBRE FROM TERCEROS"));
    ds.open();
    Tercero(ds, QStringLiteral("900"), QString());
    // Replaces the null text set by Tercero with a QVariant without a value, so that the column is
    // certainly sent as having none and the database refuses it.
    ds.setValue(u"NOMBRE", QVariant());
    EXPECT_FALSE(m_global.InsertarDesdeDataset(ds, 1));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    // Looks just for the column name, since the rest of the wording belongs to the database and
    // not to the program.
    EXPECT_TRUE(m_ui.messageTexts().first().contains(QStringLiteral("NOMBRE")))
        << m_ui.messageTexts().first().toStdString();
}

// InsertarDesdeDatasetEn writes inside a transaction that the caller owns and leaves the dataset
// alone; MostrarInsertado later puts the dataset on the new row using the TInsertado it returned.
// The test walks through a rollback, a commit and a duplicate.
TEST_F(EscriturasTest, AnInsertInTheCallersTransactionIsShownOnlyOnceCommitted) {
    data::ClientDataSet ds(m_datos.BDActual);
    ds.setCommandText(QStringLiteral("SELECT * FROM ZONAS ORDER BY CODIGO"));
    ds.open();
    const auto zona = [&](const char* codigo) {
        ds.append();
        ds.setValue(u"CODIGO", QString::fromLatin1(codigo));
        ds.setValue(u"NOMBRE", QStringLiteral("Sur"));
    };
    // Counts through BDActual and not through the transaction, so it tells what remains in the
    // database once that has ended.
    const auto hay = [&](const char* codigo) {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ZONAS WHERE CODIGO = '") + QString::fromLatin1(codigo) +
                      u'\'');
    };

    zona("07");
    {
        // The inner block ends this transaction without a commit, and its destructor undoes the
        // insert.
        db::Transaction tr(m_datos.BDActual);
        const TInsertado fila = InsertarDesdeDatasetEn(tr, ds, 1);
        EXPECT_FALSE(fila.id.isNull()) << "the id the database gave";
        // The key values travel with the id, one for each column asked for. MostrarInsertado needs
        // them to fill the "CODIGO = ?" of the statement it opens.
        EXPECT_EQ(fila.valores, QVariantList{QStringLiteral("07")});
        EXPECT_EQ(ds.state(), data::State::Insert) << "nothing shown before the commit";
    } // rolled back
    EXPECT_EQ(hay("07"), 0);
    EXPECT_EQ(ds.value(u"CODIGO").toString(), QStringLiteral("07")) << "the record as typed";

    db::Transaction tr(m_datos.BDActual);
    // Sends the same record a second time without typing it again, which works because the rolled
    // back attempt left the dataset in insert state with its values.
    const TInsertado fila = InsertarDesdeDatasetEn(tr, ds, 1);
    tr.commit();
    // Comes after the commit because it takes the dataset out of insert state: shown earlier, a
    // failed commit would leave on screen a row that was not stored, and the typed record would be
    // lost.
    MostrarInsertado(ds, fila);
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(ds.commandText(), QStringLiteral("SELECT * FROM ZONAS WHERE CODIGO = ?"));
    EXPECT_EQ(ds.value(u"ZONAID"), fila.id);
    EXPECT_TRUE(m_ui.transcript().isEmpty());

    // A duplicate reaches the caller, who shows it as the generated insert does.
    ds.append();
    ds.setValue(u"CODIGO", QStringLiteral("07"));
    db::Transaction otra(m_datos.BDActual);
    // Unlike InsertarDesdeDataset, which shows the message and returns false, this variant lets
    // db::Error out, so that the caller can end its transaction before telling the user.
    try {
        InsertarDesdeDatasetEn(otra, ds, 1);
        // Reached only when the second 07 is accepted; it names the failure instead of leaving an
        // empty message list to explain.
        ADD_FAILURE() << "a second zone 07";
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kInsertarExistente.toString()});
    EXPECT_EQ(ds.state(), data::State::Insert);
}

TEST_F(EscriturasTest, InsertWithAFilterReopensOnTheBaseStatement) {
    data::ClientDataSet ds(m_datos.BDActual);
    // This statement has no WHERE, whereas the one handed to the insert does. The text expected
    // afterwards therefore shows which of the two was used to reopen.
    ds.setCommandText(QStringLiteral("SELECT t.TERID, t.NIT, t.NITTRI, t.NOMBRE FROM TERCEROS t"));
    ds.open();
    Tercero(ds, QStringLiteral("801"), QStringLiteral("Nuevo"));
    ASSERT_TRUE(m_global.InsertarDesdeDatasetFiltro(
        ds, QStringLiteral("t"),
        QStringLiteral("SELECT t.TERID, t.NIT, t.NITTRI, t.NOMBRE FROM TERCEROS t WHERE t.NOMBRE IS NOT NULL"), 2));
    // The base statement is kept as given and one condition per key column is added with "and".
    // The alias "t" comes back in capitals, T.NIT and T.NITTRI, next to the lower-case t of the
    // base.
    EXPECT_EQ(ds.commandText(), QStringLiteral("SELECT t.TERID, t.NIT, t.NITTRI, t.NOMBRE FROM TERCEROS t WHERE "
                                               "t.NOMBRE IS NOT NULL and T.NIT = ? and T.NITTRI = ?"));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("Nuevo"));
}

TEST_F(EscriturasTest, UpdateWritesTheRecordByItsIdOrShowsTheDuplicate) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('1', '1', 'Uno')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('2', '2', 'Dos')"));
    data::ClientDataSet ds(m_datos.BDActual);
    // The order puts nit 1 first and nit 2 last, which the edits below rely on to reach the right
    // record.
    ds.setCommandText(
        QStringLiteral("SELECT TERID, NIT, NITTRI, NOMBRE FROM TERCEROS WHERE NIT IN ('1', '2') ORDER BY NIT"));
    ds.open();
    ds.edit();
    // The quote checks that an update stores such text as it is, as the first test does for
    // inserts.
    ds.setValue(u"NOMBRE", QStringLiteral("D'Uno"));
    m_global.ActualizarDesdeDataset(ds);
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("D'Uno")) << "refreshed from the database";

    ds.last();
    ds.edit();
    // NIT stays at 2 and just NITTRI repeats a value of the first record, enough for the database
    // to call it a duplicate.
    ds.setValue(u"NITTRI", QStringLiteral("1"));
    m_global.ActualizarDesdeDataset(ds);
    // The whole transcript is compared, so this also proves that the successful update before it
    // showed nothing.
    EXPECT_EQ(m_ui.transcript(), QStringList{QStringLiteral("error: Advertencia al Grabar.  Registro ya Existente.")});
    // A refused update ends differently from a refused insert: the edit is dropped and the stored
    // NITTRI, 2, is back.
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(ds.value(u"NITTRI").toString(), QStringLiteral("2"));
}

// BuscarCampo takes the value, the table, the field to return and the field to compare;
// ExisteRegistro takes the value, the table and the field to compare. Values are bound as
// parameters, but names become part of the statement and so have to be checked.
TEST_F(EscriturasTest, LookupsBindTheValueAndCheckTheNames) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('O''B', '5', 'Con comilla')"));
    // Table and field names are accepted in lower case, and the quote in the value needs no
    // doubling by the caller.
    EXPECT_EQ(m_global.BuscarCampo(QStringLiteral("O'B"), QStringLiteral("terceros"), QStringLiteral("nombre"),
                                   QStringLiteral("nit")),
              QStringLiteral("Con comilla"));
    // Pasted into the statement, this text would make the condition true for every row and return
    // a name. Bound as a value it is a nit that nobody has, so the result is empty.
    EXPECT_EQ(m_global.BuscarCampo(QStringLiteral("X' OR '1'='1"), QStringLiteral("TERCEROS"), QStringLiteral("NOMBRE"),
                                   QStringLiteral("NIT")),
              QString());
    // NO_EXISTE would be refused if it were looked at. An empty result without an exception shows
    // that a blank value returns before the names are checked.
    EXPECT_EQ(m_global.BuscarCampo(QStringLiteral("  "), QStringLiteral("NO_EXISTE"), QStringLiteral("A"),
                                   QStringLiteral("B")),
              QString())
        << "a blank value asks nothing";
    EXPECT_TRUE(m_global.ExisteRegistro(QStringLiteral("O'B"), QStringLiteral("TERCEROS"), QStringLiteral("NIT")));
    EXPECT_FALSE(m_global.ExisteRegistro(QStringLiteral("6"), QStringLiteral("TERCEROS"), QStringLiteral("NITTRI")));
    EXPECT_THROW(m_global.BuscarCampo(QStringLiteral("1"), QStringLiteral("TERCEROS; DROP"), QStringLiteral("NOMBRE"),
                                      QStringLiteral("NIT")),
                 db::Error);
    // The table is valid here and the column is what gets refused, so both kinds of name are
    // covered.
    EXPECT_THROW(m_global.ExisteRegistro(QStringLiteral("1"), QStringLiteral("TERCEROS"), QStringLiteral("CLAVE")),
                 db::Error);
}

TEST_F(EscriturasTest, SystemRecordsAndInactiveThirdParties) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DELSISTEMA) VALUES (101, 'A1', 'S')"));
    // DELSISTEMA is left unset, and that has to count as an ordinary material.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (102, 'A2')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, DELSISTEMA) "
                                            "VALUES (101, '2024-01-02', 'EN', '1', 'S')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) "
                                            "VALUES (101, '1', '1', 'Pedro', 'S')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) "
                                            "VALUES (102, '2', '2', 'Luis', 'N')"));
    EXPECT_TRUE(m_global.EsMaterialSistema(101));
    EXPECT_FALSE(m_global.EsMaterialSistema(102));
    EXPECT_TRUE(m_global.EsEntradaSistema(101));
    // No entry 102 is added in this test, so the answer for an id without a row is also "not of
    // the system", with no message.
    EXPECT_FALSE(m_global.EsEntradaSistema(102));
    // The sense is the reverse of the two calls above: here false is the answer that comes with a
    // warning.
    EXPECT_FALSE(m_global.TerceroActivo(101));
    EXPECT_TRUE(m_global.TerceroActivo(102));
    // Three warnings for six calls, in calling order: those about 102 must say nothing.
    EXPECT_EQ(m_ui.transcript(), QStringList({QStringLiteral("warning: Material del sistema, no se puede modificar"),
                                              QStringLiteral("warning: Entrada del sistema, no se puede modificar"),
                                              QStringLiteral("warning: El Tercero Pedro se Encuentra Inactivo")}));
}

// Starts with cities 101 and 102 and a third party that refers to 101 through three columns, so a
// replacement that misses a column shows up.
class ReemplazarLlaveTest : public EscriturasTest {
protected:
    void SetUp() override {
        EscriturasTest::SetUp();
        // The ids start above 100, and the counts in the tests filter on that, which keeps other
        // cities out of them.
        for (int id : {101, 102})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO CIUDANE (CIUDANEID, CODIGO) VALUES (?, ?)"),
                                     {id, QString::number(id)});
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, CIUDANEID, "
                                                "CIUDADEXP, CIUDADLAB) VALUES (101, '1', '1', 'Ana', 101, 101, 101)"));
    }
    // Gives the three references as one text: "101 101 101" before a replacement, "102 102 102"
    // after a complete one. A mixture means that just some columns were moved.
    QString Ciudades() {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT CIUDANEID, CIUDADEXP, CIUDADLAB FROM TERCEROS WHERE TERID = 101"));
        q.execute();
        q.next();
        return QStringLiteral("%1 %2 %3").arg(q.asInt(0)).arg(q.asInt(1)).arg(q.asInt(2));
    }
};

using Estado = TReemplazoLlave::Estado;

TEST_F(ReemplazarLlaveTest, MovesEveryReferenceAndDeletesTheOldRow) {
    const TReemplazoLlave r = m_global.ReemplazarLlave(101, 102, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE"),
                                                       QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(r.estado, Estado::Reemplazada);
    EXPECT_EQ(r.mensaje, QString());
    EXPECT_EQ(Ciudades(), QStringLiteral("102 102 102"));
    // Two cities were set up and one is left, the old row having been deleted after its references
    // moved.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CIUDANE WHERE CIUDANEID > 100")), 1);
}

TEST_F(ReemplazarLlaveTest, ARefusedStepLeavesEverythingAsItWasAndGivesTheDatabasesText) {
    // The two other columns of TERCEROS are moved first; the third one is refused.
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION NO_CIUDAD 'ciudad bloqueada'"));
    // Refuses an update only when CIUDANEID itself changes, so CIUDADEXP and CIUDADLAB can be
    // moved before the replacement fails.
    m_datos.BDActual.execute(QStringLiteral("CREATE TRIGGER TERCEROS_BLOQUEO FOR TERCEROS BEFORE UPDATE AS BEGIN "
                                            "IF (NEW.CIUDANEID <> OLD.CIUDANEID) THEN EXCEPTION NO_CIUDAD; END"));
    const TReemplazoLlave r =
        m_global.ReemplazarLlave(101, 102, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE"), {}, {});
    EXPECT_EQ(r.estado, Estado::Rechazada);
    // The result converts to bool, and a refusal must read as false for callers that test it
    // directly.
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("ciudad bloqueada"))) << r.mensaje.toStdString();
    // The columns moved before the refusal are back at 101 as well, so the moves share one
    // transaction.
    EXPECT_EQ(Ciudades(), QStringLiteral("101 101 101"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CIUDANE WHERE CIUDANEID > 100")), 2);
    EXPECT_EQ(m_ui.transcript(), QStringList()) << "the caller reports";
}

// The caller's own writes run in the replacement's transaction: a refused one takes the moves back
// with it, an accepted one commits with them. The caller's progress window counts the referencing
// columns and is gone when the replacement returns, whatever its end.
TEST_F(ReemplazarLlaveTest, TheCallersWritesAndProgressShareTheReplacement) {
    // Builds the step that the replacement will run later. The text is captured by value because
    // nombrar has returned by then, and the update is executed on the transaction it receives so
    // that it shares its fate.
    const auto nombrar = [this](const QString& nombre) {
        return [this, nombre](db::Transaction& tr) {
            db::Statement q(m_datos.BDActual, QStringLiteral("UPDATE CIUDANE SET NOMBRE = ? WHERE CIUDANEID = 102"));
            q.bind(nombre);
            q.execute(tr);
        };
    };
    const auto nombre = [this] {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM CIUDANE WHERE CIUDANEID = 102")).toString();
    };
    // Four columns refer to the cities: three of the third parties' and the vehicle's municipality.
    const QStringList progreso{QStringLiteral("progress \"Moviendo \" \"Un momento\" 0/4"),
                               QStringLiteral("progress 1/4"),
                               QStringLiteral("progress 2/4"),
                               QStringLiteral("progress 3/4"),
                               QStringLiteral("progress 4/4"),
                               QStringLiteral("progress hidden")};

    // The first write is accepted and the second repeats the existing id 102. The accepted one is
    // there to show that it is undone too.
    TPasosReemplazo rechazado{QStringLiteral("Moviendo "), QStringLiteral("Un momento"), [&](db::Transaction& tr) {
                                  nombrar(QStringLiteral("ANTES DEL FALLO"))(tr);
                                  db::Statement q(m_datos.BDActual,
                                                  QStringLiteral("INSERT INTO CIUDANE (CIUDANEID, CODIGO) VALUES "
                                                                 "(102, 'OTRA')"));
                                  q.execute(tr);
                              }};
    const TReemplazoLlave r =
        m_global.ReemplazarLlave(101, 102, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE"), {}, {}, rechazado);
    EXPECT_EQ(r.estado, Estado::Rechazada);
    EXPECT_FALSE(r.mensaje.isEmpty());
    EXPECT_EQ(Ciudades(), QStringLiteral("101 101 101"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CIUDANE WHERE CIUDANEID > 100")), 2);
    // The name written before the failure is gone, which would not be so if the step had used a
    // transaction of its own.
    EXPECT_EQ(nombre(), QString());
    // The count reaches 4/4 although the replacement is refused, so the caller's step runs after
    // the references have moved. The window is hidden on this path too.
    EXPECT_EQ(m_ui.progress(), progreso);

    // Progress is compared as a complete list, so the calls of the refused attempt have to go
    // first.
    m_ui.clearCalls();
    const TPasosReemplazo aceptado{QStringLiteral("Moviendo "), QStringLiteral("Un momento"),
                                   nombrar(QStringLiteral("LA QUE QUEDA"))};
    EXPECT_EQ(
        m_global.ReemplazarLlave(101, 102, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE"), {}, {}, aceptado)
            .estado,
        Estado::Reemplazada);
    EXPECT_EQ(Ciudades(), QStringLiteral("102 102 102"));
    EXPECT_EQ(nombre(), QStringLiteral("LA QUE QUEDA"));
    EXPECT_EQ(m_ui.progress(), progreso);
}

TEST_F(ReemplazarLlaveTest, AKeyIsNeverReplacedByItself) {
    // The second value is the same key as text with blanks around it. Taking it for another key
    // would mean moving the references to 101 and then deleting 101.
    for (const QVariant& nuevo : {QVariant(101), QVariant(QStringLiteral(" 101 "))}) {
        SCOPED_TRACE(nuevo.toString().toStdString());
        const TReemplazoLlave r =
            m_global.ReemplazarLlave(101, nuevo, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE"), {}, {});
        EXPECT_EQ(r.estado, Estado::MismaLlave);
        EXPECT_FALSE(r);
    }
    EXPECT_EQ(Ciudades(), QStringLiteral("101 101 101"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CIUDANE WHERE CIUDANEID > 100")), 2);
}

// The table name goes into the statements, so a wrong one must be refused. Here this arrives as a
// result with its text, whereas the lookups throw db::Error.
TEST_F(ReemplazarLlaveTest, AnUnknownTableIsRefusedWithItsText) {
    const TReemplazoLlave r =
        m_global.ReemplazarLlave(101, 102, QStringLiteral("CIUDANEID"), QStringLiteral("CIUDANE; DROP"), {}, {});
    EXPECT_EQ(r.estado, Estado::Rechazada);
    EXPECT_FALSE(r.mensaje.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CIUDANE WHERE CIUDANEID > 100")), 2);
}

// With no references to move, the replacement comes down to deleting the old row. Text keys and
// lower-case names are covered on the way.
TEST_F(ReemplazarLlaveTest, ATableNothingRefersToOnlyLosesTheOldRow) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN) VALUES ('1')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN) VALUES ('2')"));
    EXPECT_EQ(m_global
                  .ReemplazarLlave(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("codpen"),
                                   QStringLiteral("piensa"), {}, {})
                  .estado,
              Estado::Reemplazada);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")), 1);
    // Reads the code of the remaining row rather than a count: the text '2' becomes 2, which
    // proves that the new key survived and the old one went.
    EXPECT_EQ(Contar(QStringLiteral("SELECT CODPEN FROM PIENSA")), 2);
}

TEST_F(EscriturasTest, SelectionListIsAskedByNameAndKeepsTheRowsReadFirst) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('01', 'Norte')"));
    // Answers are used in the order they are given: the first opening accepts zone 01, the second
    // is cancelled.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true,
                                                        {{QStringLiteral("codigo"), QStringLiteral("01")},
                                                         {QStringLiteral("nombre"), QStringLiteral("Norte")}}});
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {false, {}});
    // An old selection that must be replaced, so the checks below cannot pass on what was there
    // before.
    m_global.CodigoSeleccionado = QStringLiteral("viejo");
    m_global.MostrarSeleccion(QStringLiteral("ZONAS"), QStringLiteral("Zonas"), QStringLiteral("CODIGO"),
                              QStringLiteral("NOMBRE"), {}, QStringLiteral("Código"), QStringLiteral("Nombre"), {});
    EXPECT_EQ(m_global.CodigoSeleccionado, QStringLiteral("01"));
    EXPECT_EQ(m_global.NombreSeleccionado, QStringLiteral("Norte"));
    const interaction::Call& llamada = m_ui.calls().back();
    EXPECT_EQ(llamada.name, QStringLiteral("TfrmMaestraSel"));
    EXPECT_EQ(llamada.arguments.value(QStringLiteral("campos")).toStringList(),
              QStringList({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")}));
    EXPECT_EQ(llamada.arguments.value(QStringLiteral("titulos")).toStringList(),
              QStringList({QStringLiteral("Código"), QStringLiteral("Nombre")}));
    // The window receives a pointer to the shared QSeleccion, not a copy, so the rows counted
    // below are those the window works on.
    EXPECT_EQ(llamada.arguments.value(QStringLiteral("dataset")).value<void*>(),
              static_cast<void*>(&m_datos.QSeleccion));

    const int leidas = m_datos.QSeleccion.recordCount();
    // A new zone makes a second reading noticeable, since it would add one row to the count.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('02', 'Sur')"));
    m_global.MostrarSeleccion(QStringLiteral("ZONAS"), QStringLiteral("Zonas"), QStringLiteral("CODIGO"),
                              QStringLiteral("NOMBRE"), {}, QStringLiteral("Código"), QStringLiteral("Nombre"), {});
    EXPECT_EQ(m_datos.QSeleccion.recordCount(), leidas) << "the same statement is not read again";
    // Cancelling empties the code instead of leaving the 01 chosen the first time, so callers can
    // tell by the empty text that nothing was selected.
    EXPECT_EQ(m_global.CodigoSeleccionado, QString()) << "cancelled";
}

} // namespace
