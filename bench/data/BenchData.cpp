// Opening a dataset of 100,000 rows of 30 columns against a bare cursor fetch of the same rows
// through platform/db: time ratio and heap bytes of the held rows against their raw size.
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
#include <chrono>
#include <iostream>
#include <limits>

namespace {

constexpr int kRows = 100000;
constexpr int kEach = 10; // integers, doubles and texts: 30 columns
const QString kSelect = QStringLiteral("SELECT * FROM SALDOS");

std::unique_ptr<db::Attachment> g_db;
double g_bare = std::numeric_limits<double>::max();
double g_ours = std::numeric_limits<double>::max();
double g_heap = 0, g_raw = 0;

void createTable(const QString& path) {
    g_db = std::make_unique<db::Attachment>(path, db::Credentials{QStringLiteral("vrcvhx"), {}});
    g_db->create();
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

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BareCursor(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        db::Statement s(*g_db, kSelect);
        s.execute();
        int n = 0;
        while (s.next())
            ++n;
        g_bare = std::min(g_bare, seconds(t0));
        benchmark::DoNotOptimize(n);
    }
}

void DataSet(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        const auto t0 = std::chrono::steady_clock::now();
        data::ClientDataSet ds(*g_db);
        ds.setCommandText(kSelect);
        ds.open();
        g_ours = std::min(g_ours, seconds(t0));
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks;
        g_heap = static_cast<double>(after - before);
        db::Statement s(*g_db, kSelect);
        g_raw = static_cast<double>(s.layout().length()) * ds.recordCount();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
    QTemporaryDir dir;
    createTable(dir.filePath(QStringLiteral("saldos.fdb")));
    benchmark::RegisterBenchmark("Fetch100kx30/BareCursor", BareCursor)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Fetch100kx30/DataSet", DataSet)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::cout << "best bare cursor: " << g_bare << " s, best dataset open: " << g_ours << " s\n";
    std::cout << "time ratio dataset/bare: " << g_ours / g_bare << " (goal <= 1.5)\n";
    std::cout << "heap of the rows: " << g_heap << " bytes, raw " << g_raw << " bytes, ratio " << g_heap / g_raw
              << " (goal <= 3)\n";
    g_db->close();
    return 0;
}
