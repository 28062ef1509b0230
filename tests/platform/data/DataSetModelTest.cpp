/*
 * Checks a table model laid over a data set against a real embedded database holding two rows.
 * Reads come out through the model with the fields' labels and formats. An edit made through the
 * model runs the data set's events, stays pending until submit, and then either reaches the table
 * or is refused and reverted. The steps share one data set, so each depends on the state the
 * previous one left.
 */
#include "platform/data/DataSetModel.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace testsupport;

namespace {

class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("modelo.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE GRUPO (GRUPOID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(20), "
                                     "VALOR DOUBLE PRECISION)"));
        m_db->execute(QStringLiteral("INSERT INTO GRUPO VALUES (1, 'Muebles', 1234.5)"));
        m_db->execute(QStringLiteral("INSERT INTO GRUPO VALUES (2, 'Equipos', 99)"));
    }
    // Declared before the attachment so that it is destroyed after it: the database closes while
    // its folder still exists.
    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_F(DataSetModelTest, AGridShowsTheDataSetAndEditsGoThroughItsEvents) {
    data::ClientDataSet ds(*m_db);
    ds.setCommandText(QStringLiteral("SELECT * FROM GRUPO ORDER BY GRUPOID"));
    ds.addField({.name = QStringLiteral("NOMBRE"), .displayLabel = QStringLiteral("Nombre")});
    ds.addField({.name = QStringLiteral("VALOR"), .displayFormat = QStringLiteral("###,###,###,##0.00")});
    // A hidden field takes no model column: of three fields two remain, NOMBRE at 0 and VALOR at
    // 1.
    ds.addField({.name = QStringLiteral("GRUPOID"), .visible = false});
    data::DataSource source(&ds);
    data::DataSetModel model(&source);
    ds.open();
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1,234.50"));

    QStringList names;
    // Runs before the new text is stored, so it records the old name of the row being edited.
    ds.on.beforeEdit = [&](data::ClientDataSet& d) { names << d.value(u"NOMBRE").toString(); };
    ds.on.beforePost = [](data::ClientDataSet& d) {
        if (d.value(u"NOMBRE").toString().isEmpty())
            throw data::Abort();
    };
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Equipos de cómputo")));
    EXPECT_EQ(names, QStringList{QStringLiteral("Equipos")}) << "the edit moved to the row and ran BeforeEdit";
    EXPECT_EQ(ds.state(), data::State::Edit);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Equipos de cómputo"));
    EXPECT_TRUE(model.submit());
    // Asks the database itself, since the model would show the new text even while unposted.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT NOMBRE FROM GRUPO WHERE GRUPOID = 2")).toString(),
              QStringLiteral("Equipos de cómputo"));

    // The empty name is accepted here because the rule runs only on posting.
    EXPECT_TRUE(model.setData(model.index(0, 0), QString()));
    EXPECT_FALSE(model.submit()) << "the rule refused the post";
    EXPECT_EQ(ds.state(), data::State::Edit);
    model.revert();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Muebles"));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ds.close();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
