/*
 * Encodes and decodes JPEG pictures and shows, loads and stores pictures through a DBImage bound
 * to a blob field. Loading a file puts the record in edit and sets the field to the file's own
 * bytes, and post writes them to the table. The decoded picture follows the current record. Bytes
 * that cannot be decoded give a null image and no exception.
 */
#include "platform/ui/DBImage.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Attachment.h"
#include "platform/ui/Jpeg.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>

using namespace testsupport;

namespace {

// A picture with four coloured quarters, so that a decoded copy can be told from another one.
QImage cuartos(int ancho, int alto) {
    // A new QImage has uninitialised pixels, so the four rectangles must cover it all. The right
    // and bottom ones take the remainder, so an odd size leaves no gap: 15 would split into 7 and
    // 8.
    QImage image(ancho, alto, QImage::Format_RGB888);
    QPainter p(&image);
    p.fillRect(0, 0, ancho / 2, alto / 2, Qt::red);
    p.fillRect(ancho / 2, 0, ancho - ancho / 2, alto / 2, Qt::green);
    p.fillRect(0, alto / 2, ancho / 2, alto - alto / 2, Qt::blue);
    p.fillRect(ancho / 2, alto / 2, ancho - ancho / 2, alto - alto / 2, Qt::white);
    return image;
}

// Near the colour: JPEG loses a little.
void esperarColor(const QImage& image, int x, int y, QColor color) {
    const QColor c = image.pixelColor(x, y);
    EXPECT_NEAR(c.red(), color.red(), 24) << x << "," << y;
    EXPECT_NEAR(c.green(), color.green(), 24) << x << "," << y;
    EXPECT_NEAR(c.blue(), color.blue(), 24) << x << "," << y;
}

TEST(Jpeg, APictureWrittenAndReadBackKeepsItsSizeAndColours) {
    const QByteArray bytes = ui::encodeJpeg(cuartos(40, 30), 95);
    ASSERT_TRUE(ui::isJpeg(bytes));
    const QImage leida = ui::decodeJpeg(bytes);
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.size(), QSize(40, 30));
    // The quarters meet at x 20 and y 15; the sampled points stay well away from those lines,
    // where JPEG blends neighbouring colours.
    esperarColor(leida, 5, 5, Qt::red);
    esperarColor(leida, 35, 5, Qt::green);
    esperarColor(leida, 5, 25, Qt::blue);
    esperarColor(leida, 35, 25, Qt::white);
}

TEST(Jpeg, BytesThatAreNoWholePictureGiveNoImage) {
    const QByteArray bytes = ui::encodeJpeg(cuartos(16, 16));
    // The first 40 bytes of a real picture start correctly but end too early. The last case gives
    // its length, 14: four marker bytes and ten of text.
    const QByteArray casos[] = {QByteArray(), QByteArray("no es una imagen"), bytes.left(40),
                                QByteArray("\xFF\xD8\xFF\xE0 truncated", 14)};
    for (const QByteArray& c : casos) {
        SCOPED_TRACE(c.size());
        EXPECT_TRUE(ui::decodeJpeg(c).isNull());
    }
    EXPECT_TRUE(ui::encodeJpeg(QImage()).isEmpty());
}

// Photo 1 has a 20 by 20 JPEG and photo 2 has none. The box is declared last, so it is destroyed
// before the data source and dataset it is bound to.
class DBImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("imagenes.fdb")));
        m_db->execute(
            QStringLiteral("CREATE TABLE FOTO (FOTOID INTEGER NOT NULL PRIMARY KEY, ARCHIVO BLOB SUB_TYPE 0)"));
        m_db->execute(QStringLiteral("INSERT INTO FOTO VALUES (1, ?)"), {ui::encodeJpeg(cuartos(20, 20))});
        m_db->execute(QStringLiteral("INSERT INTO FOTO VALUES (2, NULL)"));
        m_ds = std::make_unique<data::ClientDataSet>(*m_db);
        m_ds->setCommandText(QStringLiteral("SELECT * FROM FOTO ORDER BY FOTOID"));
        m_ds->open();
        m_source = std::make_unique<data::DataSource>(m_ds.get());
        m_box.setField(m_source.get(), QStringLiteral("ARCHIVO"));
    }
    // The file closes when f goes out of scope, so its bytes are on disk before the caller opens
    // the returned path.
    QString guardar(const char* nombre, const QByteArray& bytes) {
        const QString ruta = m_folder.file(QString::fromLatin1(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    // Asks the table and not the dataset, so it returns the posted bytes.
    QByteArray almacenado(int id) {
        return m_db->scalar(QStringLiteral("SELECT ARCHIVO FROM FOTO WHERE FOTOID = ?"), {id}).toByteArray();
    }

    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
    std::unique_ptr<data::ClientDataSet> m_ds;
    std::unique_ptr<data::DataSource> m_source;
    ui::DBImage m_box;
};

TEST_F(DBImageTest, ShowsTheStoredPictureOfTheCurrentRecord) {
    ASSERT_FALSE(m_box.picture().isNull());
    EXPECT_EQ(m_box.picture().size(), QSize(20, 20));
    // Point 15,15 lies in the lower right quarter, which is white.
    esperarColor(m_box.picture(), 15, 15, Qt::white);
    m_ds->next();
    EXPECT_TRUE(m_box.picture().isNull()) << "a record without a picture shows none";
    m_ds->first();
    EXPECT_FALSE(m_box.picture().isNull());
}

TEST_F(DBImageTest, AFileLoadedIntoTheFieldIsStoredAsItsBytesAndShown) {
    m_ds->next();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(cuartos(12, 8).save(&buffer, "PNG"));
    const QString ruta = guardar("foto.png", png);
    // A PNG in the field shows that the box accepts more than JPEG and does not convert what it
    // stores.
    ASSERT_TRUE(m_box.loadFile(ruta));
    EXPECT_EQ(m_ds->state(), data::State::Edit);
    EXPECT_EQ(m_box.picture().size(), QSize(12, 8));
    m_ds->post();
    EXPECT_EQ(almacenado(2), png) << "the file is stored as it is";

    const QByteArray jpeg = ui::encodeJpeg(cuartos(30, 10));
    // The second load replaces the picture of the same record, starting a new edit after the post.
    ASSERT_TRUE(m_box.loadFile(guardar("foto.jpg", jpeg)));
    m_ds->post();
    EXPECT_EQ(almacenado(2), jpeg);
    // In 30 by 10 the quarters meet at 15 and 5, so 2,8 is in the lower left one, blue.
    esperarColor(m_box.picture(), 2, 8, Qt::blue);
}

TEST_F(DBImageTest, AFileThatIsNoPictureOrAReadOnlyRecordLeaveTheFieldAsItWas) {
    const QByteArray antes = almacenado(1);
    // The refusal comes before the dataset enters edit, so the state stays Browse for a text file
    // and for a missing one.
    EXPECT_FALSE(m_box.loadFile(guardar("notas.txt", "texto")));
    EXPECT_FALSE(m_box.loadFile(m_folder.file(QStringLiteral("no-existe.jpg"))));
    EXPECT_EQ(m_ds->state(), data::State::Browse);
    m_ds->setReadOnly(true);
    // This file is a valid picture, so only the read-only dataset can refuse it.
    EXPECT_FALSE(m_box.loadFile(guardar("otra.jpg", ui::encodeJpeg(cuartos(4, 4)))));
    EXPECT_EQ(m_ds->state(), data::State::Browse);
    EXPECT_EQ(almacenado(1), antes);
    EXPECT_EQ(m_box.picture().size(), QSize(20, 20));
}

} // namespace
