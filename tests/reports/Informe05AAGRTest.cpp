/*
 * Generates the yearly CSV of asset entries and write-offs from a small set of documents, then
 * checks its bytes, the message shown and the field returned. The setup shapes accounts, balances
 * and documents so that each rule for keeping or dropping a line has a case. Generar answers
 * TCampo::Ninguno on success and otherwise the field at fault, while Linea is tested alone for the
 * text of one line. The runs write to the same path in the fixture's folder, so a later run
 * replaces the file of an earlier one.
 */
#include "reports/U_DatosInforme05AAGR.h"
#include "tests/support/InformePrueba.h"

#include <QDir>
#include <QFile>

namespace {

using UDatosInforme05AAGR::TCampo;

// The entries and write-offs of the fixture: lines written (an entry with decimals, a write-off,
// a pending entry of the next year, a description with a comma, a tab and letters of the code
// page, an eight-character account) and lines left out (a sale exit, an entry of the year before,
// an asset without an inventory account, one without a balance row in the last created period).
class Informe05AAGRTest : public InformePrueba {
protected:
    void SetUp() override {
        InformePrueba::SetUp();
        cuentasInventario();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = '16550199' WHERE PUCID = 129"));
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = 103 WHERE MATID = 113"));
        // Without its March balance row asset 104 drops out, so its line in document 6 is not
        // written.
        b.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 104 AND MES = '03'"));
        b.execute(QStringLiteral("UPDATE MATERIAL SET DESMAT = ? WHERE MATID = 110"),
                  {QString::fromUtf8("DISCO, DEL \tSERVIDOR ÑANDÚ")});
        documento(1, "EN", QDate(2024, 2, 10), {{.activo = 101, .costo = 1200.5}});
        documento(2, "SA", QDate(2024, 3, 15), {{.activo = 105, .costo = 1200}}, "BJ");
        documento(3, "SA", QDate(2024, 3, 16), {{.activo = 102, .costo = 6000}}, "VE");
        // The last day of 2023 lies just outside a run for 2024 and just inside one for 2023.
        documento(4, "EN", QDate(2023, 12, 31), {{.activo = 103, .costo = 24000}});
        // The chosen year is only a lower limit, so this 2025 entry also belongs to a run for
        // 2024, and clearing its posting date below does not drop it.
        documento(5, "EN", QDate(2025, 1, 5), {{.activo = 103, .costo = 24000}});
        b.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = 5"));
        // Of these three lines only the one for asset 110 reaches the file.
        documento(6, "EN", QDate(2024, 4, 1),
                  {{.activo = 104, .costo = 7}, {.activo = 110, .costo = 300.25}, {.activo = 111, .costo = 5}});
        documento(7, "EN", QDate(2024, 3, 1), {{.activo = 113, .costo = 0.1}});
    }

    QString archivo() const { return m_folder.file(UDatosInforme05AAGR::kArchivo); }
    // A file that cannot be opened reads as empty, so it shows up as a difference in the
    // comparison.
    QByteArray contenido() const {
        QFile f(archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // This service takes the place of the base fixture's m_ui in these tests. The scope below is
    // declared after it and so is destroyed first, while the service still exists.
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_alcance{m_ui};
};

TEST_F(Informe05AAGRTest, TheFileIsTheGoldenOneAndTheSuccessIsTold) {
    // The blanks around the year are trimmed before it is read.
    EXPECT_EQ(UDatosInforme05AAGR::Generar(m_global, QStringLiteral(" 2024 "), m_folder.path()), TCampo::Ninguno);
    QFile golden(QStringLiteral(BIENOR_SOURCE_DIR "/tests/data/reports/Informe05A-AGR.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte by byte, so line ends, encoding and number format count as well as
    // the text.
    EXPECT_EQ(contenido(), golden.readAll());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Archivo: ") + archivo() + QString::fromUtf8(" se generó exitosamente")});
    // The pattern takes in any name that begins like the report's, so a leftover under a longer
    // name would be listed too.
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("Informe05A-AGR*")}, QDir::Files),
              QStringList{UDatosInforme05AAGR::kArchivo})
        << "no temporary file left beside it";
}

TEST_F(Informe05AAGRTest, AnEarlierYearAddsItsLinesAndALaterOneKeepsOnlyTheHeaderAndLaterDocuments) {
    ASSERT_EQ(UDatosInforme05AAGR::Generar(m_global, QStringLiteral("2023"), m_folder.path()), TCampo::Ninguno);
    QList<QByteArray> lineas = contenido().split('\n');
    // Eight parts are the header, six lines and the empty piece after the last line break. The
    // lines are the ones for documents 1, 2, 4, 5 and 7 and asset 110 of document 6.
    ASSERT_EQ(lineas.size(), 8);
    // The oldest document comes right after the header. Splitting at the line feed leaves the
    // carriage return on the line.
    EXPECT_EQ(lineas[1], QByteArray("2023/12/31,ADQUISICION,24000,EDIFICIO,167001\r"));
    // No document is dated 2026 or later, so this run replaces the seven lines above with the
    // header alone.
    ASSERT_EQ(UDatosInforme05AAGR::Generar(m_global, QStringLiteral("2026"), m_folder.path()), TCampo::Ninguno);
    EXPECT_EQ(contenido(), QByteArray(UDatosInforme05AAGR::kEncabezado) + "\r\n");
}

TEST_F(Informe05AAGRTest, ARefusedRunTellsWhyFocusesItsFieldAndLeavesNoFile) {
    // Each case has a single fault, so the message and the field can come only from that one. X
    // and NOEXISTE are turned into real paths in the loop, and the other folder texts are passed
    // as they are.
    const struct {
        const char *ano, *carpeta, *mensaje;
        TCampo campo;
    } casos[] = {
        {"  ", "X", "Debe Diligenciar el año fiscal.", TCampo::Ano},
        {"2024", " ", "Debe Diligenciar la ruta de archivos ha generar.", TCampo::Carpeta},
        {"20x4", "X", "Formato de Fecha No Valido", TCampo::Ano},
        {"2024", "NOEXISTE", "No se pudo Crear el Archivo:", TCampo::Carpeta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        const QString carpeta = QString::fromLatin1(c.carpeta) == u"X" ? m_folder.path()
                                : QString::fromLatin1(c.carpeta) == u"NOEXISTE"
                                    ? m_folder.file(QStringLiteral("no/hay"))
                                    : QString::fromLatin1(c.carpeta);
        EXPECT_EQ(UDatosInforme05AAGR::Generar(m_global, QString::fromLatin1(c.ano), carpeta), c.campo);
        ASSERT_EQ(m_ui.messages().size(), 1u);
        // Only the start is compared because the last message goes on with the path.
        EXPECT_TRUE(m_ui.messages()[0].text.startsWith(QString::fromUtf8(c.mensaje)))
            << m_ui.messages()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(archivo()));
    }
    // The messages are cleared at the start of each pass, so only the last case's is left here,
    // with the full path of the file that could not be created.
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No se pudo Crear el Archivo:") + m_folder.file(QStringLiteral("no/hay/")) +
                          UDatosInforme05AAGR::kArchivo});
}

// Without the last created period (either setting empty) the file holds its header alone and the
// run ends as a success.
TEST_F(Informe05AAGRTest, WithoutACreatedPeriodTheFileHoldsTheHeaderAndTheSuccessIsTold) {
    // One setting is emptied at a time and put back at the end of the pass, so each is shown to be
    // enough by itself.
    for (const char* clave : {"GAF_ULTPERIODOCREA", "GAF_ULTANOCREA"}) {
        SCOPED_TRACE(clave);
        m_ui.clearCalls();
        const QString antes = m_global.LeeVariable(QString::fromLatin1(clave));
        m_global.GrabaVariable(QString::fromLatin1(clave), QString());
        EXPECT_EQ(UDatosInforme05AAGR::Generar(m_global, QStringLiteral("2024"), m_folder.path()), TCampo::Ninguno);
        EXPECT_EQ(contenido(), QByteArray(UDatosInforme05AAGR::kEncabezado) + "\r\n");
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Archivo: ") + archivo() +
                                                   QString::fromUtf8(" se generó exitosamente")});
        m_global.GrabaVariable(QString::fromLatin1(clave), antes);
    }
}

TEST_F(Informe05AAGRTest, ALineWritesItsFiveFieldsTrimmed) {
    // The comma inside the description is removed and its ends trimmed, so " A,B " gives AB. A
    // carriage return and a line feed become one space each, which leaves two between X and Y. The
    // account is cut to six characters, 1670010203 to 167001, and a shorter one is only trimmed.
    const struct {
        UDatosInforme05AAGR::TLinea linea;
        const char* esperada;
    } casos[] = {
        {{.fecha = QDate(2024, 1, 5),
          .tipomov = QStringLiteral("EN"),
          .valor = 1234567.891,
          .desmat = QStringLiteral(" A,B "),
          .cuenta = QStringLiteral("1670010203")},
         "2024/01/05,ADQUISICION,1234567.891,AB,167001"},
        {{.fecha = QDate(2024, 12, 31),
          .tipomov = QStringLiteral("SA"),
          .valor = 0,
          .desmat = QStringLiteral("X\r\nY"),
          .cuenta = QStringLiteral("16 ")},
         "2024/12/31,BAJA,0,X  Y,16"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(UDatosInforme05AAGR::Linea(c.linea), QString::fromLatin1(c.esperada));
}

} // namespace
