/*
 * Checks the databases that the schema scripts produce, and the code that builds and upgrades
 * them. The Structure tests share one set of four open databases and mostly question Firebird's
 * own catalogue tables, comparing the answers with the declared column list, the program tables
 * file and fixed lists of codes. Some of them also insert rows, to see generators, foreign keys
 * and unique indexes at work. The remaining tests make small databases of their own for adding a
 * unique index, upgrading an older log and applying a script that fails halfway.
 */
#include "schema/Structure.h"

#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>

#include <map>
#include <memory>

using namespace testsupport;
using schema::Database;

namespace {

// Runs one query and copies the whole result out, so the caller can keep it after the statement is
// gone. The parameters fill the question marks from left to right, starting at index 0.
std::vector<QVariantList> rows(db::Attachment& a, const QString& sql, std::initializer_list<QVariant> params = {}) {
    db::Statement st(a, sql);
    int i = 0;
    for (const QVariant& p : params)
        st.set(i++, p);
    st.execute();
    std::vector<QVariantList> out;
    while (st.next()) {
        QVariantList r;
        for (int c = 0; c < st.columnCount(); ++c)
            r << st.value(c);
        out.push_back(r);
    }
    return out;
}

// The four databases as their scripts make them: copies of the ones this run of the suite made
// from the scripts once (every test runs in a process of its own).
class Structure : public ::testing::Test {
protected:
    // Runs once for the whole suite, because making four databases for each test would be slow.
    // The attachments stay open and are shared, so a row that one test inserts stays visible to
    // any later test in the same process.
    static void SetUpTestSuite() {
        s_folder = std::make_unique<TempFolder>();
        for (auto [d, name] : {std::pair{Database::Company, "empresa"}, std::pair{Database::Log, "log"},
                               std::pair{Database::Admin, "admin"}, std::pair{Database::Accounting, "contable"}}) {
            auto a = std::make_unique<db::Attachment>(s_folder->file(QString::fromLatin1(name) + ".fdb"),
                                                      credentialsFor(Engine::Embedded));
            createFromTemplate(*a, d);
            s_db[QString::fromLatin1(name)] = std::move(a);
        }
    }
    static void TearDownTestSuite() {
        // The attachments have to close before the folder that holds their files is removed.
        s_db.clear();
        s_folder.reset();
    }
    static db::Attachment& company() { return *s_db.at(QStringLiteral("empresa")); }
    // The names are the keys set in SetUpTestSuite: empresa, log, admin and contable. Any other
    // name makes at() throw std::out_of_range.
    static db::Attachment& database(const QString& name) { return *s_db.at(name); }

    static std::unique_ptr<TempFolder> s_folder;
    static std::map<QString, std::unique_ptr<db::Attachment>> s_db;
};
std::unique_ptr<TempFolder> Structure::s_folder;
std::map<QString, std::unique_ptr<db::Attachment>> Structure::s_db;

// Turns the type number that Firebird keeps in RDB$FIELD_TYPE into the word used in the column
// list. An unlisted number comes back as text such as "type 16", which matches no declared kind
// and so shows the number in the failure message.
QString kindOf(int fieldType) {
    switch (fieldType) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 27:
        return QStringLiteral("DOUBLE");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 14:
        return QStringLiteral("CHAR");
    case 37:
        return QStringLiteral("VARCHAR");
    case 261:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("type %1").arg(fieldType);
    }
}

struct DeclaredColumn {
    QString database, table, column, kind;
    // Compared only for CHAR and VARCHAR columns, where it is the least number of characters the
    // column must hold.
    int width;
};

// Reads the list of columns, one to a line, as five fields separated by blanks: database, table,
// column, kind and width. Blank lines and lines that start with # are skipped. A line with another
// number of fields fails the test but does not stop the reading, so all bad lines are reported in
// one run.
std::vector<DeclaredColumn> declaredColumns() {
    QFile f(QStringLiteral(BIENOR_SCHEMA_COLUMNS));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<DeclaredColumn> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList p = line.split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(p.size(), 5) << line.toStdString();
        if (p.size() == 5)
            out.push_back({p[0], p[1], p[2], p[3], p[4].toInt()});
    }
    return out;
}

TEST_F(Structure, HoldsEveryDeclaredColumnWithItsKindAndWidth) {
    const std::vector<DeclaredColumn> declared = declaredColumns();
    // A missing or cut list would leave the loops below with little or nothing to check, and the
    // test would pass without proving anything.
    ASSERT_GT(declared.size(), 800u);
    std::map<QString, QSet<QString>> tablesListed;
    for (const DeclaredColumn& d : declared) {
        SCOPED_TRACE(QString(d.database + u' ' + d.table + u'.' + d.column).toStdString());
        tablesListed[d.database].insert(d.table);
        // RDB$CHARACTER_LENGTH counts characters and is null for columns that are not text, so
        // COALESCE then takes the length in bytes. Without it a UTF-8 column would report its size
        // in bytes, several times the declared width.
        const auto r =
            rows(database(d.database),
                 QStringLiteral("SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
                                "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
                                "rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"),
                 {d.table, d.column});
        // The next lines read r[0], so a column that is not found has to end the test here.
        ASSERT_EQ(r.size(), 1u) << "missing column";
        EXPECT_EQ(kindOf(r[0][0].toInt()), d.kind);
        // A column wider than declared is accepted; a narrower one would refuse or cut texts that
        // the program expects to store.
        if (d.kind == u"CHAR" || d.kind == u"VARCHAR") {
            EXPECT_GE(r[0][1].toInt(), d.width);
        }
    }
    // Nothing beyond the list: every table of each database is listed.
    for (const auto& [name, listed] : tablesListed) {
        // A null RDB$VIEW_BLR leaves the views out. The names are trimmed because the catalogue
        // pads them with blanks, and a padded name would not be found in the set.
        for (const QVariantList& t :
             rows(database(name), QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")))
            EXPECT_TRUE(listed.contains(t[0].toString()))
                << name.toStdString() << ": " << t[0].toString().toStdString();
    }
}

TEST_F(Structure, LongTextsAreStoredWhole) {
    // 1999 letters and one ñ make 2000 characters but 2001 bytes in UTF-8, so a limit counted in
    // bytes would show up on the last letter.
    const QString detalle = QString(1999, u'x') + u'ñ';
    db::Statement transa(company(), QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, DETALLE) VALUES "
                                                   "(CURRENT_TIMESTAMP, 'SA', '0001', ?) RETURNING TRANSAID"));
    transa.bind(detalle).execute();
    // RETURNING hands back the id that the database gave the row, and it is what finds this same
    // row again in the next query.
    const int transaId = transa.asInt(0);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT DETALLE FROM TRANSA WHERE TRANSAID = ?"), {transaId}).toString(),
              detalle);

    // The same test at 5000 characters, once in the maintenance row and once in its detail row,
    // which is stored under the id just returned.
    const QString observacion = QString(4999, u'o') + u'é';
    db::Statement mnto(company(), QStringLiteral("INSERT INTO MANTENIMIENTO (TIPOMOV, NUMERO, OBSERVACION) VALUES "
                                                 "('EJ', '0001', ?) RETURNING MANTENIMIENTOID"));
    mnto.bind(observacion).execute();
    const int mntoId = mnto.asInt(0);
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT OBSERVACION FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {mntoId})
                  .toString(),
              observacion);
    company().execute(QStringLiteral("INSERT INTO DEMANTENIMIENTO (MANTENIMIENTOID, OBSERVACION) VALUES (?, ?)"),
                      {mntoId, observacion});
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT OBSERVACION FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {mntoId})
                  .toString(),
              observacion);
}

// An insert that leaves the id out gets the generator's next value.
TEST_F(Structure, InsertWithoutIdTakesItFromTheGenerator) {
    // The insert leaves out the id and returns it as its first column; the generator is the one
    // that the id must have come from.
    struct Case {
        const char* database;
        const char* insert;
        const char* generator;
    };
    // The order counts: the MATERIALCOM insert takes the highest TIPOIVAID, and the TIPOIVA case
    // before it makes sure that there is one.
    const Case cases[] = {
        {"empresa", "INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('G1', 'G1', 'GENERADO') RETURNING TERID",
         "TERID_GEN"},
        {"empresa", "INSERT INTO MATERIAL (CODIGO) VALUES ('GEN-1') RETURNING MATID", "MATID_GEN"},
        {"empresa", "INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('G19', 19) RETURNING TIPOIVAID", "TIPOIVAID_GEN"},
        {"empresa",
         "INSERT INTO MATERIALCOM (CODIGO, TIPOIVAID) VALUES ('GEN-A', (SELECT MAX(TIPOIVAID) FROM TIPOIVA)) RETURNING "
         "MATID",
         "MATIDCOM_GEN"},
        {"empresa",
         "INSERT INTO USUARIOS (NOMBRE, DESCRIPCION) VALUES ('ADMIN', 'ADMINISTRADOR DEL SISTEMA') RETURNING USUID",
         "USUID_GEN"},
        {"admin", "INSERT INTO EMPRESAS (CODIGO, NOMBRE) VALUES ('0001', 'EMPRESA') RETURNING EMPRESAID",
         "EMPRESAID_GEN"},
        {"contable", "INSERT INTO MOVI (FECHA) VALUES (CURRENT_TIMESTAMP) RETURNING MOVID", "MOVID_GEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        db::Attachment& a = database(QString::fromLatin1(c.database));
        db::Statement st(a, QString::fromLatin1(c.insert));
        st.execute();
        ASSERT_FALSE(st.isNull(0));
        // GEN_ID with a step of 0 reads the generator without moving it. Nothing else has inserted
        // since, so the value must equal the id just returned. An id taken from another generator
        // would normally differ.
        EXPECT_EQ(
            st.asInt64(0),
            a.scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QString::fromLatin1(c.generator)))
                .toLongLong());
    }
    // The articles count on their own: a new asset does not move the articles' generator.
    const qint64 articles =
        company().scalar(QStringLiteral("SELECT GEN_ID(MATIDCOM_GEN, 0) FROM RDB$DATABASE")).toLongLong();
    company().execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('GEN-2')"));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT GEN_ID(MATIDCOM_GEN, 0) FROM RDB$DATABASE")).toLongLong(),
              articles);
}

TEST_F(Structure, ThirdPartyNamedAsResponsibleCannotBeDeleted) {
    // One prepared statement serves both third parties. Its returned id has to be read before the
    // next execute, which replaces it.
    db::Statement ter(company(),
                      QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, ?, ?) RETURNING TERID"));
    ter.bind(QStringLiteral("R1"), QStringLiteral("R1"), QStringLiteral("RESPONSABLE")).execute();
    const int responsable = ter.asInt(0);
    ter.bind(QStringLiteral("R2"), QStringLiteral("R2"), QStringLiteral("SIN BIENES")).execute();
    const int free = ter.asInt(0);
    db::Statement mat(company(), QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('R-1') RETURNING MATID"));
    mat.execute();
    // This row is the only difference that matters between the two third parties: it names the
    // first as RESPONSABLE, while nothing refers to the second.
    company().execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, RESPONSABLE) VALUES (?, 2026, '01', ?)"),
                      {mat.asInt(0), responsable});

    try {
        // Reaching the FAIL below means that the delete went through. FAIL returns from the test
        // and does not throw, so the catch block sees database errors only.
        company().execute(QStringLiteral("DELETE FROM TERCEROS WHERE TERID = ?"), {responsable});
        FAIL() << "the delete was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE TERID = ?"), {responsable}).toInt(),
              1);
    // The same delete succeeds for the third party that nothing names, which shows that the
    // refusal above came from the reference and not from a general ban on deleting.
    company().execute(QStringLiteral("DELETE FROM TERCEROS WHERE TERID = ?"), {free});
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE TERID = ?"), {free}).toInt(), 0);
}

TEST_F(Structure, DuplicateTaxNumberIsRefusedByItsIndex) {
    // NITTRI is fixed in the text while NIT changes from D1 to D2, so the second insert can
    // collide on the tax number only.
    db::Statement ter(company(), QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, '900123', ?)"));
    ter.bind(QStringLiteral("D1"), QStringLiteral("PRIMERO")).execute();
    try {
        ter.bind(QStringLiteral("D2"), QStringLiteral("SEGUNDO")).execute();
        FAIL() << "the duplicate was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation());
        // The record rules recognise the refusal by its index.
        EXPECT_TRUE(e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX"))) << e.what();
        // The message shown to the user carries this index name, so renaming the index in the
        // script changes both the name and the text compared here.
        EXPECT_EQ(e.constraint(), QStringLiteral("IDX_TER_NITTRI"));
        EXPECT_EQ(e.message(), QStringLiteral("Ya existe un registro con la misma clave (índice IDX_TER_NITTRI)."));
    }
    // A repeated code (NIT) alone is accepted: duplicates of codes are reported at company opening.
    EXPECT_NO_THROW(company().execute(
        QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('D1', '900124', 'TERCERO')")));
}

TEST_F(Structure, RepeatedCatalogueCodesAreRefused) {
    const struct {
        const char* database;
        const char* table;
        const char* column;
    } cases[] = {
        {"empresa", "PLANCUENTAS", "CODIGO"},   {"empresa", "CIUDANE", "CODIGO"},
        {"empresa", "ZONAS", "CODIGO"},         {"empresa", "SECCIONTER", "CODSECCIONTER"},
        {"empresa", "GRUPOINT", "CODGRUPOINT"}, {"empresa", "CLASIFICA", "CODIGO"},
        {"empresa", "CARGO", "CODCARGO"},       {"contable", "PLANCUENTAS", "CODIGO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.database) + ' ' + c.table);
        db::Attachment& a = database(QString::fromLatin1(c.database));
        // Table and column names cannot be statement parameters, so they are put into the text;
        // the code itself is bound.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        a.execute(insert, {QStringLiteral("R1")});
        try {
            // A fixed-width code is the same code with trailing blanks.
            a.execute(insert, {QStringLiteral("R1 ")});
            // ADD_FAILURE records the failure and goes on, unlike FAIL, so the row is still
            // deleted and the remaining tables are still tried.
            ADD_FAILURE() << "the repeated code was accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        }
        // Takes the test row out of the shared database. The comparison ignores trailing blanks,
        // so it would also remove an "R1 " that had been wrongly accepted.
        a.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 'R1'")
                      .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column)));
    }
}

TEST(UniqueIndexes, AreReadFromTheScriptsCreateStatements) {
    const QString script = QStringLiteral("CREATE TABLE T (A INTEGER, B CHAR(2));\n"
                                          "CREATE INDEX IDX_T_A ON T (A);\n"
                                          "/* CREATE UNIQUE INDEX IDX_COMENTADO ON T (A); */\n"
                                          "create unique index Uno on t (a);\n"
                                          "CREATE UNIQUE DESCENDING INDEX DOS ON T\n  (A , B);\n");
    // Of the four index statements two count: the plain index and the one inside a comment are
    // left out. Names come back in upper case, so "Uno on t (a)" gives UNO, T and A. DESCENDING is
    // allowed for, and the column list may follow on another line with blanks around its commas.
    const std::vector<schema::UniqueIndex> found = schema::uniqueIndexes(script);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, QStringLiteral("UNO"));
    EXPECT_EQ(found[0].table, QStringLiteral("T"));
    EXPECT_EQ(found[0].columns, QStringList{QStringLiteral("A")});
    EXPECT_EQ(found[1].name, QStringLiteral("DOS"));
    EXPECT_EQ(found[1].columns, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// A database of an older structure: a table of codes without the unique index on them.
class AddUniqueIndex : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("vieja.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE COSAS (ID INTEGER, CODIGO CHAR(6))"));
        int id = 0;
        // The rows become 1 A, 2 B, 3 A, 4 null and 5 null: one repeated code and two nulls. The
        // tests below rely on these ids and on the total of 5.
        for (const QVariant& codigo : {QVariant(QStringLiteral("A")), QVariant(QStringLiteral("B")),
                                       QVariant(QStringLiteral("A")), QVariant(), QVariant()})
            m_db->execute(QStringLiteral("INSERT INTO COSAS (ID, CODIGO) VALUES (?, ?)"), {++id, codigo});
    }
    bool hasIndex() {
        // No row gives a null value, so the answer is true only when the catalogue holds the
        // index. The name is in upper case because Firebird stores unquoted names that way.
        return !m_db->scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_COSAS'")).isNull();
    }
    int rows() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM COSAS")).toInt(); }

    const schema::UniqueIndex m_index{QStringLiteral("UNQ_COSAS"), QStringLiteral("COSAS"),
                                      QStringList{QStringLiteral("CODIGO")}};
    // Declared before the attachment so that it is destroyed after it: the database closes first
    // and its folder is removed next.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_F(AddUniqueIndex, RepeatedValuesAreReturnedAndNothingChanges) {
    // Repeated codes are an answer and not an error: addUniqueIndex returns them for someone to
    // correct, and creates no index while there are any.
    const std::vector<schema::RepeatedKey> repeated = schema::addUniqueIndex(*m_db, m_index);
    ASSERT_EQ(repeated.size(), 1u) << "nulls do not repeat";
    // CODIGO is CHAR(6), yet the value is expected as "A" without its padding. The count of 2
    // covers rows 1 and 3.
    EXPECT_EQ(repeated[0].values, QStringList{QStringLiteral("A")});
    EXPECT_EQ(repeated[0].rows, 2);
    EXPECT_FALSE(hasIndex());
    EXPECT_EQ(rows(), 5);
}

TEST_F(AddUniqueIndex, WithoutRepetitionsTheIndexIsCreatedOnce) {
    // Removes the second A, which leaves A, B and two nulls. Firebird allows several nulls in a
    // unique index, so nothing stands in the way now.
    m_db->execute(QStringLiteral("DELETE FROM COSAS WHERE ID = 3"));
    EXPECT_TRUE(schema::addUniqueIndex(*m_db, m_index).empty());
    EXPECT_TRUE(hasIndex());
    // A second B is refused, which shows that the index is unique and not just present under its
    // name. The failed insert adds nothing, so four rows remain at the end.
    EXPECT_THROW(m_db->execute(QStringLiteral("INSERT INTO COSAS (ID, CODIGO) VALUES (9, 'B')")), db::Error);
    // The call can be repeated without harm: an index that is already there gives an empty result
    // and not an error.
    EXPECT_TRUE(schema::addUniqueIndex(*m_db, m_index).empty()) << "already there: nothing to do";
    EXPECT_EQ(rows(), 4);
}

TEST_F(AddUniqueIndex, NamesOtherThanIdentifiersAreRefused) {
    // This column text would change the meaning of any statement it was put into. The call has to
    // throw before it creates anything, as the check on the index confirms.
    const schema::UniqueIndex bad{QStringLiteral("UNQ_COSAS"), QStringLiteral("COSAS"),
                                  QStringList{QStringLiteral("CODIGO) WHERE (1=1")}};
    EXPECT_THROW(schema::addUniqueIndex(*m_db, bad), schema::ScriptError);
    EXPECT_FALSE(hasIndex());
}

// column -> referenced table, for every foreign key of a database
std::map<QString, QString> foreignKeys(db::Attachment& a) {
    // The key is TABLE.COLUMN, as in TRANSA.RECIBE. A foreign key is joined to the primary or
    // unique constraint it refers to, whose table is the referenced one, and to the segments of
    // its own index, which name its columns. A key of several columns therefore gives one entry
    // for each of them.
    std::map<QString, QString> out;
    for (const QVariantList& r :
         rows(a, QStringLiteral("SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME), TRIM(pk.RDB$RELATION_NAME) "
                                "FROM RDB$RELATION_CONSTRAINTS rc "
                                "JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
                                "JOIN RDB$RELATION_CONSTRAINTS pk ON pk.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
                                "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                                "WHERE rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")))
        out[r[0].toString() + u'.' + r[1].toString()] = r[2].toString();
    return out;
}

TEST_F(Structure, EveryStoredIdIsAForeignKey) {
    const std::map<QString, QString> fk = foreignKeys(company());
    // Role names and the columns whose target is not told by their name.
    const std::pair<const char*, const char*> named[] = {
        {"SALAJUSTES.RESPONSABLE", "TERCEROS"},
        {"SALAJUSTESNIIF.RESPONSABLE", "TERCEROS"},
        {"TRANSA.RECIBE", "TERCEROS"},
        {"TRANSA.ENTREGA", "TERCEROS"},
        {"TRANSA.ORIGEN", "SERVICIO"},
        {"TRANSA.DESTINO", "SERVICIO"},
        {"TRANSA.ORIGENGC", "GCMAT"},
        {"TRANSA.UBICADESTINO", "UBICACION"},
        {"MATERIAL.PROVEEDOR", "TERCEROS"},
        {"DETRANSA.MATID", "MATERIAL"},
        {"DEKARDEX.MATID", "MATERIALCOM"},
        {"DETRANSA.CTADB", "PLANCUENTAS"},
        {"TERCEROS.CTAPRO", "PLANCUENTAS"},
        {"TERCEROS.CTARETPRO", "PLANCUENTAS"},
        {"GCMAT.ENTRADADONACR", "PLANCUENTAS"},
        {"GCMAT.CONCOMPRAS", "CONCEPTO"},
        {"KARDEX.CLIENTE", "TERCEROS"},
        {"SERVICIO.TERIDCOM", "TERCEROS"},
        {"DEMANTENIMIENTO.PROGRAMACIONID", "DEMANTENIMIENTO"},
    };
    for (const auto& [column, table] : named) {
        SCOPED_TRACE(column);
        const auto it = fk.find(QString::fromLatin1(column));
        // The iterator is read on the next line, so a column without a foreign key has to end the
        // test here.
        ASSERT_NE(it, fk.end());
        EXPECT_EQ(it->second.toStdString(), table);
    }

    // Every integer column named like another table's id, every account column (CTA...) and every
    // integer column of the accounting groups but their own id and concept.
    std::map<QString, QSet<QString>> idOf; // id column -> the tables keyed by it
    // HAVING keeps the tables whose primary key is a single column, since only such a key can be
    // stored as an id in one column elsewhere. Grouping by table calls for an aggregate, and MAX
    // over that one row is simply the column's name.
    for (const QVariantList& r :
         rows(company(),
              QStringLiteral(
                  "SELECT TRIM(rc.RDB$RELATION_NAME), MAX(TRIM(s.RDB$FIELD_NAME)) FROM RDB$RELATION_CONSTRAINTS rc "
                  "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                  "WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' GROUP BY 1 HAVING COUNT(*) = 1")))
        idOf[r[1].toString()].insert(r[0].toString());
    int checked = 0;
    // Type 8 is INTEGER, as in kindOf, so account codes kept as text never come into this check.
    for (const QVariantList& r :
         rows(company(),
              QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS rf "
                             "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                             "WHERE f.RDB$FIELD_TYPE = 8 AND r.RDB$SYSTEM_FLAG = 0"))) {
        const QString table = r[0].toString(), column = r[1].toString();
        const QString key = table + u'.' + column;
        const auto owner = idOf.find(column);
        // A table's own key is not a reference to another row. Tables whose names end in SELF are
        // not excused, so their key column must have a foreign key as well.
        const bool ownId = owner != idOf.end() && owner->second.contains(table) && !table.endsWith(u"SELF");
        // An article's own id shares its name with the asset's.
        const bool articleId = key == u"MATERIALCOM.MATID";
        // The branch of a purchase is the working branch's number, 1 in a company that keeps no
        // branches, so no row of SUCURSAL need stand behind it.
        const bool branch = column == u"SUCID" && table != u"SUCURSAL";
        // After the exceptions, a column counts when its name is the key of some table, when it
        // starts with CTA, or when it belongs to GCMAT. A new integer column that meets one of
        // these fails the test until the script gives it a foreign key.
        const bool storesId =
            !ownId && !articleId && !branch && (owner != idOf.end() || column.startsWith(u"CTA") || table == u"GCMAT");
        if (!storesId)
            continue;
        ++checked;
        SCOPED_TRACE(key.toStdString());
        const auto it = fk.find(key);
        ASSERT_NE(it, fk.end()) << "no foreign key";
        // Account columns must point to the chart of accounts, and so must those of GCMAT except
        // CONCOMPRAS, which the list above ties to CONCEPTO. For other ids the presence of a
        // foreign key is enough here, because several tables may share a key name.
        if (column.startsWith(u"CTA") || (table == u"GCMAT" && column != u"CONCOMPRAS")) {
            EXPECT_EQ(it->second, QStringLiteral("PLANCUENTAS"));
        }
    }
    // Keeps the test from passing when the catalogue query or the conditions above select almost
    // nothing.
    EXPECT_GT(checked, 150);
}

TEST_F(Structure, SystemRowsExist) {
    const std::pair<const char*, const char*> systemRows[] = {
        {"PREFIJO", "CODPREFIJO"},     {"PLANCUENTAS", "CODIGO"}, {"CIUDANE", "CODIGO"},    {"ZONAS", "CODIGO"},
        {"CLASIFICA", "CODIGO"},       {"CARGO", "CODCARGO"},     {"TERCEROS", "NIT"},      {"UNIDADF", "CODIGO"},
        {"UBICACION", "CODUBICA"},     {"GRUPMAT", "CODIGO"},     {"GRUPOSER", "CODIGO"},   {"SERVICIO", "CODSERVI"},
        {"CENTROS", "CODCEN"},         {"AREAD", "CODAREAD"},     {"TIPOEQUIPO", "CODIGO"}, {"TIPOPOLIZA", "CODIGO"},
        {"PLANTILLA", "CODPLANTILLA"}, {"GCMAT", "CODIGO"},       {"MATERIAL", "CODIGO"},
    };
    for (const auto& [table, column] : systemRows) {
        SCOPED_TRACE(table);
        // Exactly one row is asked for, so a missing system row and a repeated one both fail.
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '00'")
                                  .arg(QString::fromLatin1(table), QString::fromLatin1(column)))
                      .toInt(),
                  1);
    }
    // The system third party lives in the system city; a new third party starts with that city.
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT c.CODIGO FROM TERCEROS t JOIN CIUDANE c ON c.CIUDANEID = t.CIUDANEID "
                                         "WHERE t.NIT = '00'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("00"));
    // The accounting database has a PREFIJO table of its own, which needs its own system row.
    EXPECT_EQ(database(QStringLiteral("contable"))
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJO WHERE CODPREFIJO = '00'"))
                  .toInt(),
              1);
}

TEST_F(Structure, OperationsHoldEveryRightAndMenuCode) {
    QStringList menu;
    // The number is padded to two digits, so 7 gives A07. With 49 left out there are 98 A codes;
    // nine B codes and I24 bring the list to 108.
    for (int i = 1; i <= 99; ++i)
        if (i != 49)
            menu << QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0'));
    for (int i = 1; i <= 9; ++i)
        menu << QStringLiteral("B0%1").arg(i);
    menu << QStringLiteral("I24");
    for (const QString& code : menu) {
        SCOPED_TRACE(code.toStdString());
        // A missing operation gives a null value and an empty string, so this one check catches
        // both an absent row and a blank description.
        EXPECT_FALSE(company()
                         .scalar(QStringLiteral("SELECT DESCRIPCION FROM OPERACION WHERE CODIGO = ?"), {code})
                         .toString()
                         .isEmpty());
    }
    const std::pair<const char*, const char*> described[] = {
        {"147", "Asentar Traslados entre servicios"},
        {"021", "Insertar Terceros"},
        {"034", "Borrar Grupo Contable"},
        {"006", "Pop Menu Códigos Contables"},
        {"348", "Reversar Compras"},
        {"X01", "Supervisor del Sistema"},
        {"119", "Anular Documento"},
        {"A08", "Códigos Contables"},
        {"A40", "Generales / Historial del Bien"},
        {"I24", "Pensamientos"},
    };
    // The codes are plain ASCII, but the descriptions have accented letters and must be read as
    // UTF-8 to compare equal.
    for (const auto& [code, text] : described) {
        SCOPED_TRACE(code);
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT DESCRIPCION FROM OPERACION WHERE CODIGO = ?"),
                              {QString::fromLatin1(code)})
                      .toString(),
                  QString::fromUtf8(text));
    }
    // The rights the catalogue windows test, among them the families the rights window does not list.
    for (const char* code : {"001", "012", "031", "044", "056", "061", "114", "146", "197", "231", "237",
                             "281", "296", "311", "321", "343", "361", "371", "431", "438", "X06", "XB4"}) {
        // Only presence is asked of these rights, not their text; a code entered twice fails as
        // well.
        SCOPED_TRACE(code);
        EXPECT_EQ(
            company()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION WHERE CODIGO = ?"), {QString::fromLatin1(code)})
                .toInt(),
            1);
    }
}

TEST_F(Structure, ProgramTablesFileAgreesWithTheCompanyDatabase) {
    QStringList entries;
    QString version;
    // Starts at -1, which no number of entries can equal, so a file without a TABLAS line fails
    // the comparison below.
    int count = -1;
    // Lines starting with * are comments. VERSION= and TABLAS= are cut off by their lengths, 8 and
    // 7, and whatever else remains is an entry of the form TABLE,KEY, where the key may be empty.
    for (const QString& raw : schema::programTablesFile().split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'*'))
            continue;
        if (line.startsWith(QStringLiteral("VERSION=")))
            version = line.mid(8);
        else if (line.startsWith(QStringLiteral("TABLAS=")))
            count = line.mid(7).toInt();
        else
            entries << line;
    }
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = 'VERSION'")).toString(),
              version);
    EXPECT_EQ(count, entries.size());

    QMap<QString, int> position;
    for (const QString& e : entries) {
        const QString table = e.section(u',', 0, 0), key = e.section(u',', 1, 1);
        // The right side is evaluated first, so the first table gets 0 and the second 1. These
        // places are compared with the foreign keys at the end.
        position[table] = position.size();
        if (key.isEmpty())
            continue;
        SCOPED_TRACE(e.toStdString());
        // The key is filled from KEY_GEN by a before-insert trigger of the table.
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                              {QVariant(key + QStringLiteral("_GEN"))})
                      .toInt(),
                  1);
        // Trigger type 1 is BEFORE INSERT. Its body is not read here, and a second trigger of this
        // type on the table would also fail the check.
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? AND "
                                             "RDB$TRIGGER_TYPE = 1"),
                              {table})
                      .toInt(),
                  1);
    }
    QStringList tables;
    for (const QVariantList& r : rows(company(), QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                                "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")))
        tables << r[0].toString();
    tables.sort();
    QStringList listed = position.keys();
    listed.sort();
    // Equal sorted lists rule out both a table missing from the file and a listed table that the
    // database does not have.
    EXPECT_EQ(listed, tables);
    // Parents come before the tables that refer to them.
    for (const auto& [column, parent] : foreignKeys(company())) {
        const QString child = column.section(u'.', 0, 0);
        // A table may refer to itself, as DEMANTENIMIENTO does through PROGRAMACIONID, and it
        // cannot come before itself.
        if (child != parent) {
            EXPECT_LT(position.value(parent), position.value(child))
                << column.toStdString() << " -> " << parent.toStdString();
        }
    }
}

TEST_F(Structure, AuditRowTakesItsTimeFromTheDatabase) {
    db::Attachment& log = database(QStringLiteral("log"));
    // FECHACREAC is left out on purpose, so a valid time below can only have come from the
    // database. The quote inside the document text passes because the value is bound and not
    // written into the statement.
    log.execute(QStringLiteral("INSERT INTO LogAudi (USUARIO, DOCUMENTO, TERMINAL) VALUES (?, ?, ?)"),
                {QVariant(QStringLiteral("ADMIN")), QVariant(QStringLiteral("Borrar Tercero No. 8'0")),
                 QVariant(QStringLiteral("PC/10.0.0.1"))});
    EXPECT_TRUE(log.scalar(QStringLiteral("SELECT FECHACREAC FROM LogAudi")).toDateTime().isValid());
    // A document text of 201 characters must raise an error and not be cut without notice.
    EXPECT_THROW(log.execute(QStringLiteral("INSERT INTO LogAudi (DOCUMENTO) VALUES (?)"), {QString(201, u'x')}),
                 db::Error);
}

// A log database of an older structure, whose user column held twelve characters, takes a user
// name of twenty once the company is opened, and keeps the rows it held.
TEST(UpgradeAtOpening, AnOlderLogTakesUserNamesOfTwentyCharacters) {
    TempFolder folder;
    db::Attachment empresa(folder.file(QStringLiteral("e.fdb")), credentialsFor(Engine::Embedded));
    db::Attachment log(folder.file(QStringLiteral("l.fdb")), credentialsFor(Engine::Embedded));
    createFromTemplate(empresa, Database::Company);
    createFromTemplate(log, Database::Log);
    // Dropping the column and adding it again with 12 characters imitates the older log.
    log.execute(QStringLiteral("ALTER TABLE LogAudi DROP USUARIO"));
    log.execute(QStringLiteral("ALTER TABLE LogAudi ADD USUARIO VARCHAR(12)"));
    const QString insertar = QStringLiteral("INSERT INTO LogAudi (USUARIO, DOCUMENTO) VALUES (?, ?)");
    log.execute(insertar, {QStringLiteral("ANA"), QStringLiteral("antes")});
    const QString veinte(20, u'U');
    // Shows that the old limit is really in force; otherwise the same insert succeeding after the
    // upgrade would prove nothing.
    EXPECT_THROW(log.execute(insertar, {veinte, QStringLiteral("largo")}), db::Error);

    // The log stays connected throughout: the next insert goes through the same attachment and
    // must already see the wider column.
    schema::upgradeAtOpening(empresa, log);
    log.execute(insertar, {veinte, QStringLiteral("largo")});
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT USUARIO FROM LogAudi WHERE DOCUMENTO = 'largo'")).toString(), veinte);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT USUARIO FROM LogAudi WHERE DOCUMENTO = 'antes'")).toString(),
              QStringLiteral("ANA"));
}

TEST(ApplyScript, FailingStatementNamesItsLineAndKeepsWhatRanBefore) {
    TempFolder folder;
    db::Attachment a(folder.file(QStringLiteral("f.fdb")), credentialsFor(Engine::Embedded));
    try {
        // The dialect line is 1, the table 2, the first insert 3 and the failing one 4, the line
        // that the message has to name.
        schema::createDatabase(
            a, QStringLiteral("SET SQL DIALECT 1;\nCREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n"
                              "INSERT INTO NOEXISTE VALUES (1);\n"));
        FAIL() << "the script ran";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOEXISTE"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("línea 4"))) << e.message().toStdString();
    }
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'A'")).toInt(), 1);
    // A script that asks for dialect 3 is refused as a script error. Table B does not exist
    // afterwards, so the statement that follows the dialect line was not kept.
    EXPECT_THROW(schema::applyScript(a, QStringLiteral("SET SQL DIALECT 3;\nCREATE TABLE B (X INTEGER);")),
                 schema::ScriptError);
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'B'")).toInt(), 0);
}

} // namespace
