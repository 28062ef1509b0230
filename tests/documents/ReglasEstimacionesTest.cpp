/*
 * Checks what impairment, useful life and NIIF opening balance documents accept, in the header and
 * in the lines, and what they store. A test opens a document of one kind, types into the boxes of
 * the shared view, fills the header or line dataset and posts. Posting a new header or line throws
 * data::Abort whether it was stored or refused, so the outcome is read from the messages and the
 * tables. Line tests first store a header with documento, which abrir then works on.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

using interaction::MessageKind;

// Adds line helpers to the shared document fixture: one posts a pending line, the other reads back
// a column of the stored one.
class ReglasEstimaciones : public DocumentoPrueba {
protected:
    // A line of a pending document of the kind posted with the asset typed; the warnings shown.
    QStringList guardarLinea(TDocumento& d, const char* articulo) {
        // The asset reaches the line through this box, not through a field, so it must be typed
        // before the post. The caller has already appended the line.
        m_vista.setText(QStringLiteral("EdArticulo"), QString::fromLatin1(articulo));
        m_ui.clearCalls();
        // Thrown for a stored line as well as a refused one; an empty list returned is what tells
        // acceptance.
        EXPECT_THROW(d.Lineas.post(), data::Abort);
        return m_ui.messageTexts();
    }
    // Reads without a WHERE, so it is meant for tests that have stored a single line. The name
    // goes into the query text as it stands and must be a column of DETRANSA.
    QVariant deLinea(const char* nombre) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(nombre) +
                                       QStringLiteral(" FROM DETRANSA"));
    }
};

TEST_F(ReglasEstimaciones, TheImpairmentPercentageRunsFromOneToAHundredAndIsTestedBeforeTheDate) {
    // The limits themselves pass, 1 and 100, while 0.99 and 100.01 just outside them are refused.
    // A missing percentage has its own message, different from that of a wrong one.
    const struct {
        QVariant porcentaje;
        const char* mensaje; // null: accepted
    } casos[] = {
        {QVariant(), "Debe asignar un porcentaje"},
        {0.99, "Debe asignar un porcentaje valido."},
        {100.01, "Debe asignar un porcentaje valido."},
        {-5.0, "Debe asignar un porcentaje valido."},
        {1.0, nullptr},
        {100.0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porcentaje.toString().toStdString());
        // The cases share the number 001 and count rows over the whole table, so documents and
        // counters of the previous case are removed first.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM CONSECUTIVO"));
        TDocumento& d = abrir(TTipoMov::DE);
        m_ui.clearCalls();
        nuevo(d, QStringLiteral("001"));
        d.Cabecera.setValue(u"PORCDETE", c.porcentaje);
        // Expected in both outcomes; the branch below tells them apart by message and row count.
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, QString::fromLatin1(c.mensaje))});
            EXPECT_EQ(m_vista.focused(), QStringLiteral("DBPorcentaje"));
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
            d.Cabecera.cancel();
        } else {
            EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE PORCDETE = ?"), {c.porcentaje}), 1);
        }
    }

    // Neither percentage nor date: the percentage is asked for first.
    TDocumento& d = abrir(TTipoMov::DE);
    m_ui.clearCalls();
    // Only the number is filled in, leaving two things to complain about. A single message, the
    // one on the percentage, shows that this check comes first and ends the post.
    d.Cabecera.append();
    d.Cabecera.setValue(u"NUMERO", QStringLiteral("002"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Debe asignar un porcentaje"});
}

TEST_F(ReglasEstimaciones, AStoredImpairmentSendsTheFocusToItsLines) {
    // Names the grid as visible, since that is where the focus is expected after the header is
    // stored.
    m_visibles = QStringList{"DBGdDatosDe"};
    TDocumento& d = abrir(TTipoMov::DE);
    nuevo(d, QStringLiteral("001"));
    // This abort follows a successful insert, as the count of one row confirms.
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_vista.focused(), QStringLiteral("DBGdDatosDe"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 1);
}

TEST_F(ReglasEstimaciones, AnImpairmentLineNeedsAValueAboveZero) {
    documento(TTipoMov::DE, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::DE);
    // Null, zero and a negative value are refused alike, with one message.
    for (const QVariant& valor : {QVariant(), QVariant(0.0), QVariant(-10.0)}) {
        SCOPED_TRACE(valor.toString().toStdString());
        d.Lineas.append();
        d.Lineas.setValue(u"VALDETE", valor);
        EXPECT_EQ(guardarLinea(d, "A001"), QStringList{"El valor a deteriorar debe ser mayor que cero."});
        // The line is still pending after the refusal, hence the cancel before the next append.
        EXPECT_EQ(d.Lineas.state(), data::State::Insert);
        d.Lineas.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
    d.Lineas.append();
    // The smallest amount above zero in hundredths passes and is stored unrounded.
    d.Lineas.setValue(u"VALDETE", 0.01);
    EXPECT_TRUE(guardarLinea(d, "A001").isEmpty());
    EXPECT_EQ(deLinea("VALDETE").toDouble(), 0.01);
}

TEST_F(ReglasEstimaciones, ANewUsefulLifeMustBeANumberAboveZero) {
    documento(TTipoMov::CE, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::CE);
    // Empty and non-numeric texts get the same message as zero and negative numbers. The life is
    // read from the box, not from a field of the line.
    for (const char* vida : {"", "abc", "0", "-3"}) {
        SCOPED_TRACE(vida);
        m_vista.setText(QStringLiteral("EdVUtil"), QString::fromLatin1(vida));
        d.Lineas.append();
        EXPECT_EQ(guardarLinea(d, "A001"), QStringList{texto("La vida útil debe ser un número mayor que cero.")});
        EXPECT_EQ(m_vista.focused(), QStringLiteral("EdVUtil"));
        d.Lineas.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
}

TEST_F(ReglasEstimaciones, TheFormerUsefulLifeIsTheNewestRowUpToTheWorkingPeriod) {
    // The chair's rows up to March 2024 and later ones; the table's rows all lie after it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 40 WHERE MATID = ?"), {m_silla});
    saldo(m_silla, servicio("S1"), {.mes = "00", .vida = 11});
    saldo(m_silla, servicio("S1"), {.mes = "02", .vida = 36});
    saldo(m_silla, servicio("S1"), {.ano = 2023, .mes = "12", .vida = 30});
    saldo(m_silla, servicio("S1"), {.mes = "04", .vida = 99});
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_mesa});
    // A row of month 00 does not count as a former life: the table has this one with 11 and still
    // gets null.
    saldo(m_mesa, servicio("S1"), {.mes = "00", .vida = 11});
    saldo(m_mesa, servicio("S1"), {.mes = "04", .vida = 24});
    // Month 01 is below March, but the year is later; comparing months alone would wrongly take
    // this row.
    saldo(m_mesa, servicio("S1"), {.ano = 2025, .mes = "01", .vida = 24});
    const struct {
        const char* articulo;
        // Null when the asset has no row that counts; the line is accepted all the same.
        QVariant anterior;
    } casos[] = {{"A001", 40.0}, {"A002", QVariant()}};
    const int transaId = documento(TTipoMov::CE, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::CE);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.articulo);
        d.Lineas.append();
        EXPECT_TRUE(guardarLinea(d, c.articulo).isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
        const QString articulo = QString::fromLatin1(c.articulo);
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT d.VUTILANT FROM DETRANSA d JOIN MATERIAL m ON "
                                                         "m.MATID = d.MATID WHERE m.CODIGO = ? AND d.TRANSAID = ?"),
                                          {articulo, transaId}),
                  c.anterior);
        // The new life is 60 for both assets, whatever was found as the former one.
        EXPECT_EQ(m_datos.BDActual
                      .scalar(QStringLiteral("SELECT d.VUTIL FROM DETRANSA d JOIN MATERIAL m ON m.MATID = d.MATID "
                                             "WHERE m.CODIGO = ?"),
                              {articulo})
                      .toDouble(),
                  60.0);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE VUTILNICSP IS NULL AND VUTILNICSPANT IS "
                                    "NULL")),
              2)
        << "the second life only for state-owned companies";
}

TEST_F(ReglasEstimaciones, AStateOwnedCompanyKeepsTheSecondLifeAndADisposedAssetIsRefusedAfterTheLivesAreSet) {
    // This company type turns on the second life, which stays null in the test above.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    // The former second life comes from SALAJUSTESNIIF and the first from SALAJUSTES. Giving them
    // 20 and 40 makes a mix-up of the tables visible.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, VUTIL) VALUES (?, 2024, "
                                            "'01', 20)"),
                             {m_silla});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 40 WHERE MATID = ?"), {m_silla});
    documento(TTipoMov::CE, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::CE);
    // The first life is left valid, so the refusal and the focus can only come from the second
    // box.
    m_vista.setText(QStringLiteral("EdVUtilNicsp"), QStringLiteral("x"));
    d.Lineas.append();
    EXPECT_EQ(guardarLinea(d, "A001"), QStringList{texto("La vida útil debe ser un número mayor que cero.")});
    EXPECT_EQ(m_vista.focused(), QStringLiteral("EdVUtilNicsp"));
    d.Lineas.cancel();

    m_vista.setText(QStringLiteral("EdVUtilNicsp"), QStringLiteral("48"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-02-01' WHERE MATID = ?"), {m_silla});
    d.Lineas.append();
    EXPECT_EQ(guardarLinea(d, "A001"), QStringList{texto("El Artículoha sido dado de Baja.")});
    EXPECT_EQ(m_vista.focused(), QStringLiteral("EdArticulo"));
    // The disposal is checked after the lives are set, so the refused line already carries them:
    // 60 and 48 as new, 40 and 20 as former. They are read from the dataset because nothing was
    // stored.
    EXPECT_EQ(d.Lineas.value(u"VUTIL").toDouble(), 60.0);
    EXPECT_EQ(d.Lineas.value(u"VUTILANT").toDouble(), 40.0);
    EXPECT_EQ(d.Lineas.value(u"VUTILNICSP").toDouble(), 48.0);
    EXPECT_EQ(d.Lineas.value(u"VUTILNICSPANT").toDouble(), 20.0);
    d.Lineas.cancel();

    // With the disposal date gone the same line goes through, and the former second life reaches
    // the table.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL"));
    d.Lineas.append();
    EXPECT_TRUE(guardarLinea(d, "A001").isEmpty());
    EXPECT_EQ(deLinea("VUTILNICSPANT").toDouble(), 20.0);
}

TEST_F(ReglasEstimaciones, NiifOpeningBalanceHeaderRefusals) {
    const struct {
        const char* caja;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"Edservicio", " ", "Debe digitar el codigo del Servicio !"},
        {"Edservicio", "X9", "Servicio No existe!"},
        {"Edrecibido", "", "Debe digitar el código del que realiza !"},
        {"Edrecibido", "999", "Tercero No existe!"},
        {"Edrecibido", "300", "El Tercero PEDRO RUIZ se Encuentra Inactivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Opening again also puts valid codes back in the boxes. The final post relies on this
        // too: it stores third party 100 right after 300 was typed, with nothing retyped here.
        TDocumento& d = abrir(TTipoMov::SN);
        m_vista.setText(QString::fromLatin1(c.caja), QString::fromLatin1(c.texto));
        m_ui.clearCalls();
        nuevo(d, QStringLiteral("001"));
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.mensaje)});
        // The focus goes to the faulty box in each case, including the inactive third party.
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        d.Cabecera.cancel();
    }
    TDocumento& d = abrir(TTipoMov::SN);
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // The service code ends up as an id in ORIGEN and the third party as an id in RECIBE.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE ORIGEN = ? AND RECIBE = ?"),
                     {servicio("S1"), tercero("100")}),
              1);
}

TEST_F(ReglasEstimaciones, ANiifOpeningLineFillsItsEmptyValuesWithZeroAndTotalsItsNiifValue) {
    const int transaId = documento(TTipoMov::SN, QStringLiteral("001"));
    TDocumento& d = abrir(TTipoMov::SN);
    d.Lineas.append();
    // Given on purpose although it is not kept: the stored line must show COSTOU as 0, while
    // COSTOUNIIF keeps its 900.
    d.Lineas.setValue(u"COSTOU", 70.0);
    d.Lineas.setValue(u"COSTOUNIIF", 900.0);
    // An explicit null, to be stored as zero like the two columns this line never sets.
    d.Lineas.setValue(u"AUMENTO", QVariant());
    EXPECT_TRUE(guardarLinea(d, "A001").isEmpty());
    d.Lineas.append();
    d.Lineas.setValue(u"COSTOUNIIF", 100.0);
    d.Lineas.setValue(u"AUMENTO", 5.0);
    EXPECT_TRUE(guardarLinea(d, "A002").isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE MATID = ? AND AUMENTO = 0 AND DISMINUCION = "
                                    "0 AND DEPRECIACIONNIIF = 0 AND COSTOU = 0"),
                     {m_silla}),
              1);
    // A value that was given is left alone; only empty ones become zero.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE MATID = ? AND AUMENTO = 5"), {m_mesa}), 1);
    // The total adds up COSTOUNIIF over the two lines, 900 + 100 = 1000. Neither the 70 of COSTOU
    // nor the AUMENTO of 5 enters it.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOTNIIF FROM TRANSA WHERE TRANSAID = ?"), {transaId})
                  .toDouble(),
              1000.0);
}
