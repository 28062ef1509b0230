/*
 * Runs the import of physical counts end to end: rows of text become a workbook, which is imported
 * and judged by the messages shown, the warning lines and the rows of FISICO and DEFISICO. A sheet
 * row with a date in its first cell opens a count, and the rows below it with that cell empty are
 * its assets. The cases hold the import to all or nothing, since a faulty row leaves the tables as
 * they were.
 */
#include "tests/operations/InvFisicoPrueba.h"

#include "operations/U_ImportaInvFisico.h"
#include "tests/support/LibroPrueba.h"

#include <gtest/gtest.h>

#include <QFile>

// Physical counts loaded from a workbook, on the company of the count tests (March 2024).
class ImportaInvFisico : public InvFisicoPrueba {
protected:
    // Clears the recorded calls first, so that the messages a test reads belong to this run alone.
    void importar(const TFilasLibro& filas) {
        m_ui.clearCalls();
        ImportarInvFisico(m_global, EscribirLibro(m_folder.file(QStringLiteral("conteos.xlsx")), filas));
    }
    QStringList advertencias() { return LineasAdvertencias(m_global); }
    // Joining text with a null gives null in SQL, so the COALESCE keeps a pending count readable:
    // 101|5|PRIMER PISO|S1|100| ends in a bare bar because its FECASENTAD is null.
    QStringList conteos() {
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT F.NUMERO || '|' || EXTRACT(DAY FROM F.FECHA) || '|' || F.OBSERV || "
                           "'|' || S.CODSERVI || '|' || T.NIT || '|' || COALESCE(F.FECASENTAD, '') "
                           "FROM FISICO F JOIN SERVICIO S ON S.SERVICIOID = F.SERVICIOID JOIN "
                           "TERCEROS T ON T.TERID = F.RESPONS ORDER BY F.NUMERO"));
    }
    // Ordered by line id and not by asset code, so the sheet's order can be checked: 102 gives
    // B001 before A001.
    QStringList lineasDe(const char* numero) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT M.CODIGO, D.ESTADO FROM DEFISICO D JOIN FISICO F ON "
                                                         "F.FISICOID = D.FISICOID JOIN MATERIAL M ON M.MATID = D.MATID "
                                                         "WHERE F.NUMERO = ? ORDER BY D.DEFISICOID"));
        q.bind(QString::fromLatin1(numero));
        q.execute();
        QStringList r;
        while (q.next())
            r << q.asString(0).trimmed() + u':' + q.asString(1).trimmed();
        return r;
    }
    static const QString kAviso;
};
const QString ImportaInvFisico::kAviso = QStringLiteral("Se Produjeron Advertencias al Insertar Inventario Físico.");

TEST_F(ImportaInvFisico, EachCountIsStoredPendingWithItsLinesAndTheCountWindowEditsAndPostsIt) {
    TFilasLibro hoja{{"%05/03/2024", "101", "PRIMER PISO", "S1", "100"},
                     {"", "A001", "bueno"},
                     {"", "A002", "Regular"},
                     {"12/03/2024", "102", "SEGUNDO PISO", "S2", "200"},
                     {"", "B001", "MALO"},
                     {"", "A001", "b"},
                     {},
                     {"13/03/2024", "103", "NO SE LEE", "S1", "100"}};
    importar(hoja);
    // The last line's condition "b" is none of the three words.
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El Estado del Articulo A001 es incorrecto en la fila: 6")});
    // Count 101 has no fault of its own, yet it is held back too: the bad line in row 6 belongs to
    // count 102 and stops the whole workbook.
    EXPECT_EQ(conteos(), QStringList());

    hoja[5][2] = QStringLiteral("bUeNo");
    importar(hoja);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(conteos(),
              (QStringList{QStringLiteral("101|5|PRIMER PISO|S1|100|"), QStringLiteral("102|12|SEGUNDO PISO|S2|200|")}))
        << "pending, and nothing after the empty row";
    // The stored condition is one letter whatever the case of the word: bueno gives B, Regular R
    // and MALO M.
    EXPECT_EQ(lineasDe("101"), (QStringList{"A001:B", "A002:R"}));
    EXPECT_EQ(lineasDe("102"), (QStringList{"B001:M", "A001:B"}));
    EXPECT_EQ(auditoria(), QStringList()) << "the import writes no audit row";

    abrir();
    ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("102")}));
    cabecera().edit();
    cabecera().setValue(u"OBSERV", QStringLiteral("TERCER PISO"));
    m_vista.setText(TVentanaInvFisico::CajaServicio, QStringLiteral("S2"));
    m_vista.setText(TVentanaInvFisico::CajaResponsable, QStringLiteral("200"));
    cabecera().post();
    // No call has been cleared since the import, so this is still its message; a post that showed
    // anything would lengthen the list.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_TRUE(m_ventana.Asentar(true));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT OBSERV FROM FISICO WHERE NUMERO = '102'")).toString(),
              QStringLiteral("TERCER PISO"));
    EXPECT_FALSE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM FISICO WHERE NUMERO = '102'")).isNull());
}

TEST_F(ImportaInvFisico, EveryProblemIsReportedWithItsRowAndNothingIsStored) {
    // Supplies the number already taken for the 050 case, and is the one row conteos must still
    // find after each case. It has no lines, hence the zero expected in DEFISICO.
    conteo("050", QDate(2024, 3, 1));
    // Each case pairs a sheet with its warnings in row order. Checking goes on after a fault: a
    // header with only a date yields four warnings for row 1.
    const struct {
        TFilasLibro filas;
        QStringList esperadas;
    } casos[] = {
        {{{"30/02/2024", "101", "X", "S1", "100"}}, {"Formato de fecha incorrecto en fila: 1, debe ser dd/mm/aaaa"}},
        {{{"05/04/2024", "101", "X", "S1", "100"}},
         {"Fecha 05/04/2024 no pertenece al periodo actual 03 de 2024 del sistema en fila: 1, debe ser dd/mm/aaaa"}},
        {{{"05/03/2023", "101", "X", "S1", "100"}},
         {"Fecha 05/03/2023 no pertenece al periodo actual 03 de 2024 del sistema en fila: 1, debe ser dd/mm/aaaa"}},
        {{{"05/03/2024", "050", "X", "S1", "100"}}, {"El número de inventario 050 en la fila: 1 ya existe"}},
        {{{"05/03/2024", "", "", "", ""}},
         {"Se debe registrar un número de inventario en la fila: 1", "Se debe registrar una observación en la fila: 1",
          "Se debe registrar un Sevicio en la fila: 1", "Se debe registrar un Responsable en la fila: 1"}},
        {{{"05/03/2024", "101", "X", "S9", "999"}},
         {"Código del Servicio es incorrecto en la fila: 1", "El Nit del Servicio es incorrecto en la fila: 1"}},
        {{{"", "A001", "BUENO"},
          {"05/03/2024", "101", "X", "S1", "100"},
          {"", "", "BUENO"},
          {"", "Z9", "MALO"},
          {"", "A002", ""}},
         {"Articulo sin cabecera o campo código de inventario vacio en fila: 1",
          "Articulo sin cabecera o campo código de inventario vacio en fila: 3",
          "Codigo del Articulo es incorrecto Z9 en la fila: 4",
          "Se debe registrar el estado del Articulo A002 en la fila: 5"}},
        // The second header with the same number finds the first one written in the run.
        {{{"05/03/2024", "101", "X", "S1", "100"}, {"06/03/2024", "101", "Y", "S1", "100"}},
         {"El número de inventario 101 en la fila: 2 ya existe"}},
    };
    // The cases share one database, so each also relies on the earlier ones having stored nothing:
    // a 101 left behind would be reported as existing by the next sheet that uses it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperadas.first().toStdString());
        importar(c.filas);
        EXPECT_EQ(advertencias(), c.esperadas);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kAviso});
        EXPECT_EQ(conteos().size(), 1) << "only the count stored before";
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DEFISICO")).toInt(), 0);
    }
}

TEST_F(ImportaInvFisico, HeadersAreTestedAgainstTheWorkingMonthAsHeldAndTheResponsibleByItsTaxNumberOnly) {
    // The fixture gives NIT and NITTRI the same value, so they must differ here to show which is
    // searched. 555 is now only in NITTRI and is not found.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET NITTRI = '555' WHERE NIT = '200'"));
    importar({{"05/03/2024", "101", "X", "S1", "555"}});
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El Nit del Servicio es incorrecto en la fila: 1")});
    // No calendar date has month 13 or 00, so even 31/12/2024 and 01/01/2024 are refused: the
    // month is compared as held, not turned into December or January.
    for (const char* mes : {"13", "00"}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        importar({{mes == QLatin1String("13") ? "31/12/2024" : "01/01/2024", "101", "X", "S1", "100"}});
        EXPECT_EQ(advertencias().size(), 1);
        EXPECT_TRUE(advertencias().value(0).startsWith(QStringLiteral("Fecha ")));
        EXPECT_TRUE(advertencias().value(0).contains(QStringLiteral(" no pertenece al periodo actual ") +
                                                     QString::fromLatin1(mes) + QStringLiteral(" de 2024")));
        EXPECT_EQ(conteos(), QStringList());
    }
}

TEST_F(ImportaInvFisico, ARefusedHeaderShowsTheDatabaseErrorWithItsRowAndStoresNothing) {
    // The thirteen-character number passes the import's own checks and is refused only by the
    // INSERT.
    importar({{"05/03/2024", "1234567890123", "X", "S1", "100"}, {"", "A001", "BUENO"}});
    const QStringList mensajes = m_ui.messageTexts();
    // Both messages are indexed below, so the test stops here unless there are exactly two; the
    // line under the refused header adds none.
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join(u'|').toStdString();
    EXPECT_TRUE(mensajes[0].contains(QStringLiteral(", En fila: 1\rINSERT INTO FISICO"))) << mensajes[0].toStdString();
    EXPECT_EQ(mensajes[1], kAviso);
    EXPECT_EQ(conteos(), QStringList());
}

TEST_F(ImportaInvFisico, AWorkbookThatCannotBeReadIsReportedInItsOwnWords) {
    // Plain text under an xlsx name, imported directly because importar would build a real
    // workbook.
    QFile falso(m_folder.file(QStringLiteral("falso.xlsx")));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("no es un libro");
    falso.close();
    ImportarInvFisico(m_global, falso.fileName());
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_EQ(conteos(), QStringList());
}
