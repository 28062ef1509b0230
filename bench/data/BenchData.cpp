// Opening a dataset of 100,000 rows of 30 columns against a bare cursor fetch of the same rows
// through platform/db that reads every value: the median time ratio of five rounds, floor then
// dataset (at most 1.5), and the heap bytes of the held rows against their raw size (at most 3).
// Run by hand: bench_data [ROWS]
#include "bench/support/Disco.h"
#include "bench/support/Rondas.h"
#include "platform/data/Blocks.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Credentials.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// The rows; the first argument, when given, takes its place for a shorter run.
int kRows = 100000;
constexpr int kEach = 10; // integers, doubles and texts: 30 columns
const QString kSelect = QStringLiteral("SELECT * FROM SALDOS");

std::unique_ptr<db::Attachment> g_db;
double g_heap = 0, g_raw = 0;

void createTable(const QString& path) {
    g_db = std::make_unique<db::Attachment>(path, db::Credentials{QStringLiteral("vrcvhx"), {}});
    g_db->create();
    benchsupport::SinEsperarDisco(*g_db);
    QStringList cols, marks;
    for (int i = 0; i < kEach; ++i) {
        cols << QStringLiteral("E%1 INTEGER").arg(i) << QStringLiteral("D%1 DOUBLE PRECISION").arg(i)
             << QStringLiteral("T%1 VARCHAR(20)").arg(i);
        marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    }
    g_db->execute(QStringLiteral("CREATE TABLE SALDOS (ID INTEGER NOT NULL PRIMARY KEY, ") + cols.join(u',') + u')');
    db::Transaction tr(*g_db);
    db::Statement ins(*g_db, QStringLiteral("INSERT INTO SALDOS VALUES (?, ") + marks.join(u',') + u')');
    for (int r = 0; r < kRows; ++r) {
        ins.set(0, r);
        for (int i = 0; i < kEach; ++i) {
            ins.set(1 + 3 * i, r + i);
            ins.set(2 + 3 * i, r * 1.25 + i);
            ins.set(3 + 3 * i, QStringLiteral("texto %1").arg(r % 1000));
        }
        ins.execute(tr);
    }
    tr.commit();
}

// The floor: a bare cursor over the same rows reading every value of the 30 columns, each by the
// reader of its type.
double BareCursor() {
    return benchsupport::Segundos([] {
        db::Statement s(*g_db, kSelect);
        s.execute();
        qint64 enteros = 0;
        double reales = 0;
        qsizetype letras = 0;
        while (s.next()) {
            enteros += s.asInt(0);
            for (int i = 0; i < kEach; ++i) {
                enteros += s.asInt(1 + 3 * i);
                reales += s.asDouble(2 + 3 * i);
                letras += s.asString(3 + 3 * i).size();
            }
        }
        benchmark::DoNotOptimize(enteros);
        benchmark::DoNotOptimize(reales);
        benchmark::DoNotOptimize(letras);
    });
}

// The bytes the heap has handed out, those of blocks mapped on their own and the dataset's blocks of
// large pages included.
size_t HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd + data::largeBlockBytes();
}

// The work: the dataset opened on the statement, holding every row; the heap its rows take is kept
// against their raw size (not timed).
double DataSet() {
    malloc_trim(0);
    const size_t before = HeapBytes();
    data::ClientDataSet ds(*g_db);
    const double segundos = benchsupport::Segundos([&] {
        ds.setCommandText(kSelect);
        ds.open();
    });
    g_heap = static_cast<double>(HeapBytes() - before);
    db::Statement s(*g_db, kSelect);
    g_raw = static_cast<double>(s.layout().length()) * ds.recordCount();
    return segundos;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kRows = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
    QTemporaryDir dir;
    createTable(dir.filePath(QStringLiteral("saldos.fdb")));
    benchsupport::RondasContra(5, "dataset open", 1.5, BareCursor, DataSet);
    std::cout << "heap of the rows: " << g_heap << " bytes, raw " << g_raw << " bytes" << std::endl;
    benchsupport::ImprimirRazon("heap ", g_heap / g_raw, 3);
    g_db->close();
    return 0;
}
