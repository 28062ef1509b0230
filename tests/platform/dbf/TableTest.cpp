/*
 * Checks reading, appending to and querying DBF tables, using small files written afresh into a
 * temporary folder. A table is opened, walked record by record and read either as text or as typed
 * values; appending adds a record, fills its fields and posts it. Several tests then patch single
 * header bytes, to see that the code page, the index flag and the stored lengths are obeyed or the
 * file refused. Queries run over a folder, whose files serve as the tables.
 */
#include "platform/dbf/Table.h"
#include "platform/dbf/Query.h"
#include "tests/support/TablaDbf.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The rows written below give their values in this order. The widths add up to 50, and the
// deletion mark makes each record 51 bytes long.
const std::vector<CampoDbf> kCampos = {
    {"CODIGO", FTString, 6}, {"NOMBRE", FTString, 20}, {"VALOR", FTDouble, 10, 2},
    {"CANT", FTInteger, 5},  {"FECHA", FTDate, 8},     {"ACTIVO", FTLogical, 1},
};

class DbfTest : public ::testing::Test {
protected:
    // The last argument holds zero-based record numbers to mark as deleted, here A3. A2 has empty
    // fields and A4 a date in month 13, for the tests of missing and invalid values.
    QString tabla(const char* codePage = "LDID/87") {
        const QString ruta = m_folder.file(QStringLiteral("ACTIVOS.DBF"));
        EscribirDbf(ruta, codePage, kCampos,
                    {{"A1", "  SILLA", "12.50", "3", "20240315", "T"},
                     {"A2", "MESA", "", "", "", ""},
                     {"A3", "BORRADO", "1", "1", "20240101", "F"},
                     {"A4", "ARCHIVADOR", "1500.75", "10", "20241399", "F"}},
                    {2});
        return ruta;
    }
    TempFolder m_folder;
};

TEST_F(DbfTest, FieldsReadAsTextAndTypedInPhysicalOrderWithoutDeletedRecords) {
    dbf::Table t;
    t.open(tabla());
    EXPECT_EQ(t.recordCount(), 4) << "the header counts the deleted record too";
    QStringList codigos;
    // Field names are matched without regard to case: the file has CODIGO.
    for (; !t.eof(); t.next())
        codigos << t.text(u"codigo");
    EXPECT_EQ(codigos, (QStringList{"A1", "A2", "A4"}));

    // The loop above ended past the last record.
    t.first();
    struct Caso {
        const char16_t* campo;
        QString texto;
        QVariant valor;
    };
    const Caso primero[] = {
        {u"NOMBRE", QStringLiteral("  SILLA"), QStringLiteral("  SILLA")}, // leading blanks are data
        {u"VALOR", QStringLiteral("12.50"), 12.5},
        {u"CANT", QStringLiteral("3"), 3.0},
        {u"FECHA", QStringLiteral("20240315"), QDate(2024, 3, 15)},
        {u"ACTIVO", QStringLiteral("T"), true},
    };
    for (const Caso& c : primero) {
        SCOPED_TRACE(QString::fromUtf16(c.campo).toStdString());
        EXPECT_EQ(t.text(c.campo), c.texto);
        // Numbers come as doubles even from an integer field, so CANT is 3.0.
        EXPECT_EQ(t.value(c.campo), c.valor);
    }
    t.next();
    EXPECT_EQ(t.value(u"VALOR"), QVariant(0.0)) << "an empty number is 0";
    EXPECT_EQ(t.value(u"CANT"), QVariant(0.0));
    EXPECT_TRUE(t.value(u"FECHA").isNull()) << "an empty date is none";
    EXPECT_TRUE(t.value(u"ACTIVO").isNull());
    // Steps from A2 straight to A4, over the deleted A3.
    t.next();
    EXPECT_EQ(t.text(u"CODIGO"), QStringLiteral("A4"));
    EXPECT_TRUE(t.value(u"FECHA").isNull()) << "an invalid date is none";
    try {
        t.text(u"PRECIO");
        FAIL();
    } catch (const dbf::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRECIO"))) << e.message().toStdString();
    }
}

TEST_F(DbfTest, TextIsConvertedFromTheHeadersCodePage) {
    struct Caso {
        const char* codePage;
        const char* bytes;
        QString texto;
        QString pagina;
    };
    // Byte A5 is Ñ in both DOS pages, so it is 9B that tells them apart: ø in 850, ¢ in 437.
    const Caso casos[] = {
        {"LDID/2", "MU\xA5OZ \x9B", QStringLiteral("MUÑOZ ø"), QStringLiteral("IBM850")},
        {"LDID/1", "MU\xA5OZ \x9B", QStringLiteral("MUÑOZ ¢"), QStringLiteral("IBM437")},
        {"LDID/87", "MU\xD1OZ \xF8", QStringLiteral("MUÑOZ ø"), QStringLiteral("CP1252")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codePage);
        const QString ruta = m_folder.file(QStringLiteral("NOMBRES.DBF"));
        QFile::remove(ruta);
        EscribirDbf(ruta, c.codePage, {{"NOMBRE", FTString, 10}}, {{c.bytes}});
        dbf::Table t;
        t.open(ruta);
        EXPECT_EQ(t.codePage(), c.pagina);
        EXPECT_EQ(t.text(u"NOMBRE"), c.texto);
    }
    // A header naming no code page is read as Windows 1252.
    const QString ruta = m_folder.file(QStringLiteral("NOMBRES.DBF"));
    // Byte 29 of a DBF header holds the language driver, and 0 means none. The table is the one
    // left by the last case.
    MarcarCabeceraDbf(ruta, 29, 0);
    // A .cpg file beside the table can name a code page too, so it must go as well.
    QFile::remove(m_folder.file(QStringLiteral("NOMBRES.cpg")));
    dbf::Table t;
    t.open(ruta);
    EXPECT_EQ(t.codePage(), QStringLiteral("CP1252"));
}

TEST_F(DbfTest, AppendedRecordsAreReadBackByASecondOpenWithTheHeaderKeptRight) {
    // Page 850 encodes Ñ and ú differently from Windows 1252, so text written in the wrong page
    // shows up in the bytes below.
    const QString ruta = tabla("LDID/2");
    {
        dbf::Table t;
        t.open(ruta, dbf::Mode::Append);
        t.append();
        t.setText(u"codigo", QStringLiteral("B1"));
        t.setText(u"NOMBRE", QStringLiteral("Ñandú"));
        // A decimal comma is accepted; the value is stored with a point and the field's two
        // decimals, as 7.50.
        t.setText(u"VALOR", QStringLiteral("7,5"));
        t.setText(u"CANT", QStringLiteral("12"));
        // Day first: this is 5 November, stored as 20231105.
        t.setText(u"FECHA", QStringLiteral("05/11/2023"));
        t.setText(u"ACTIVO", QStringLiteral("S"));
        t.post();
        t.append();
        t.setText(u"CODIGO", QStringLiteral("B2"));
        // A refused value leaves the field empty and the record usable: B2 is still written, and
        // its date reads back as none.
        EXPECT_THROW(t.setText(u"FECHA", QStringLiteral("31/02/2023")), dbf::Error);
        EXPECT_THROW(t.setText(u"CANT", QStringLiteral("123456")), dbf::Error) << "wider than the field";
        t.close(); // writes the pending record
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QDate hoy = QDate::currentDate();
    // The header keeps the date of the last change as years since 1900, month and day, so 2024 is
    // stored as 124.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), hoy.year() - 1900);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), hoy.month());
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), hoy.day());
    // The four records of the fixture, the deleted one included, plus the two appended. This is
    // the low byte of the count, enough for so few.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 6) << "the record count";
    EXPECT_EQ(bytes.back(), '\x1A') << "the end mark";
    // The literal is split because the a after \xA5 would be taken as another hexadecimal digit.
    EXPECT_TRUE(bytes.contains("\xA5"
                               "and\xA3"))
        << "written in the header's code page";

    dbf::Table t;
    t.open(ruta);
    EXPECT_EQ(t.recordCount(), 6);
    while (!t.eof() && t.text(u"CODIGO") != QStringLiteral("B1"))
        t.next();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.text(u"NOMBRE"), QStringLiteral("Ñandú"));
    EXPECT_EQ(t.text(u"VALOR"), QStringLiteral("7.50"));
    EXPECT_EQ(t.value(u"CANT"), QVariant(12.0));
    EXPECT_EQ(t.value(u"FECHA"), QVariant(QDate(2023, 11, 5)));
    EXPECT_EQ(t.value(u"ACTIVO"), QVariant(true));
    t.next();
    EXPECT_EQ(t.text(u"CODIGO"), QStringLiteral("B2"));
    EXPECT_TRUE(t.value(u"FECHA").isNull());
}

TEST_F(DbfTest, ATableWithAProductionIndexIsReadButNotAppendedTo) {
    const QString ruta = tabla();
    // Byte 28 flags a production index. Appending without updating that index would leave it out
    // of step with the records.
    MarcarCabeceraDbf(ruta, 28, 1);
    dbf::Table t;
    try {
        t.open(ruta, dbf::Mode::Append);
        FAIL();
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La tabla %1 tiene un índice de producción: no se le pueden agregar "
                                              "registros")
                                   .arg(ruta));
    }
    // The same object opens the table for reading after the refusal, so a failed open must not
    // leave it half open.
    t.open(ruta);
    EXPECT_EQ(t.text(u"CODIGO"), QStringLiteral("A1"));
    EXPECT_THROW(t.append(), dbf::Error) << "opened to read only";
}

TEST_F(DbfTest, AHeaderThatDisagreesWithItsFieldsOrItsRecordsIsRefusedNamingTheFile) {
    // The fixture's six fields make a header of 7 * 32 + 1 = 225 bytes and records of 51 bytes.
    const QString danada = QStringLiteral("La tabla %1 está dañada: el largo de su cabecera, sus campos y el largo "
                                          "de sus registros no concuerdan");
    const QString corta = QStringLiteral("La tabla %1 está dañada: tiene menos registros de los que cuenta su "
                                         "cabecera");
    // Each case falsifies one value: the header length at byte 8, the record length at 10 or the
    // record count at 4. A length of 257 is 8 * 32 + 1, right for seven fields where there are
    // six. Forty records would need 225 + 40 * 51 = 2265 bytes, far more than the four present
    // take up.
    const struct {
        const char* que;
        int posicion; // a little-endian 16-bit value of the header
        unsigned valor;
        const QString& mensaje;
    } casos[] = {
        {"header one byte long", 8, 226, danada},
        {"header one byte short", 8, 224, danada},
        {"header claiming a seventh field", 8, 257, danada},
        {"record one byte long", 10, 52, danada},
        {"record one byte short", 10, 50, danada},
        {"forty records counted", 4, 40, corta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString ruta = tabla();
        // Low byte first: 257 is written as 1 and 1, 226 as 226 and 0. For the record count, the
        // two upper bytes stay as they were.
        MarcarCabeceraDbf(ruta, c.posicion, static_cast<unsigned char>(c.valor & 0xFF));
        MarcarCabeceraDbf(ruta, c.posicion + 1, static_cast<unsigned char>(c.valor >> 8));
        dbf::Table t;
        try {
            t.open(ruta);
            ADD_FAILURE() << "opened with " << t.recordCount() << " records";
        } catch (const dbf::Error& e) {
            EXPECT_EQ(e.message(), c.mensaje.arg(ruta));
        }
        EXPECT_FALSE(t.isOpen());
    }
    dbf::Table t;
    t.open(tabla());
    EXPECT_EQ(t.text(u"CODIGO"), QStringLiteral("A1")) << "the table as written opens";
}

TEST_F(DbfTest, AQueryWithAConditionAndAnOrderWalksBothWays) {
    tabla();
    EscribirDbf(m_folder.file(QStringLiteral("grupos.dbf")), "LDID/87",
                {{"CODIGO", FTString, 6}, {"GRUPO", FTString, 10}}, {{"A1", "MUEBLES"}, {"A4", "OFICINA"}});
    // Table names are the file names without extension, in any case. A2 drops out because its
    // empty VALOR counts as 0, and the descending order puts A4 ahead of A1, against the order in
    // the file.
    data::Rows r = dbf::query(QStringLiteral("SELECT a.codigo, a.valor, g.grupo, a.fecha FROM activos a LEFT JOIN "
                                             "Grupos g ON g.codigo = a.codigo WHERE a.valor > 1 ORDER BY a.valor DESC"),
                              m_folder.path());
    ASSERT_EQ(r.count(), 2) << "the deleted record is left out";
    EXPECT_EQ(r.value(r.column(u"codigo")), QVariant(QStringLiteral("A4")));
    EXPECT_EQ(r.value(r.column(u"GRUPO")), QVariant(QStringLiteral("OFICINA")));
    r.next();
    EXPECT_EQ(r.value(r.column(u"CODIGO")), QVariant(QStringLiteral("A1")));
    EXPECT_EQ(r.value(r.column(u"FECHA")), QVariant(QDate(2024, 3, 15)));
    r.next();
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.value(r.column(u"CODIGO")), QVariant(QStringLiteral("A1"))) << "past the end, on the last row";
    // Moving past the end stayed on the last row, A1, so one step back lands on A4 and not on A1
    // again.
    r.prior();
    EXPECT_EQ(r.value(r.column(u"CODIGO")), QVariant(QStringLiteral("A4")));
    // Already on the first row: the step only sets the beginning mark.
    r.prior();
    EXPECT_TRUE(r.bof());
    r.last();
    EXPECT_EQ(r.value(r.column(u"CODIGO")), QVariant(QStringLiteral("A1")));
    try {
        dbf::query(QStringLiteral("SELECT * FROM NINGUNA"), m_folder.path());
        FAIL();
    } catch (const dbf::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NINGUNA"))) << e.message().toStdString();
    }
}

} // namespace
