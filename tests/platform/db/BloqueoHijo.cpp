// A program on a database that the embedded engine shares with others.
//   bloqueo_hijo retener <file>: opens it, takes the mutex that guards its lock table, shared by
//     every program that has the file open, and dies holding it, as a workstation switched off
//     in the middle of a lock;
//   bloqueo_hijo escribir <file>: opens it, adds a row to PIENSA and prints how many it holds.
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Credentials.h"

#include <QCoreApplication>
#include <QFile>

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

namespace {

// The lock table's mutex, in the first page of the table's file as this process maps it: the
// first mutex there marked as shared between processes and robust, as this process makes every
// shared mutex the engine sets up. What the others hold then (taken, counted) does not tell it
// apart: another program may be holding it for a moment, and other bytes of the page can look
// like a mutex taken for ever.
pthread_mutex_t* mutexOfTheLockTable() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return nullptr;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.contains("/fb_lock_"))
            continue;
        auto* page = reinterpret_cast<unsigned char*>(line.left(line.indexOf('-')).toULongLong(nullptr, 16));
        for (std::size_t at = 0; at + sizeof(pthread_mutex_t) <= 4096; at += alignof(pthread_mutex_t)) {
            auto* m = reinterpret_cast<pthread_mutex_t*>(page + at);
            // How the C library marks a mutex shared between processes, and a robust one; a
            // mutex's kind holds no other marks of more than these.
            constexpr int kShared = 128, kRobust = 16, kMarks = 1023;
            const int kind = m->__data.__kind;
            if ((kind & (kShared | kRobust)) == (kShared | kRobust) && (kind & ~kMarks) == 0)
                return m;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    db::Client::setDefaultRoot();
    db::Attachment base(QString::fromLocal8Bit(argv[2]), db::Credentials{});
    base.open();
    if (QByteArray(argv[1]) == "retener") {
        base.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        pthread_mutex_t* mutex = mutexOfTheLockTable();
        if (!mutex)
            return 3;
        pthread_mutex_lock(mutex);
        std::fputs("retenido\n", stdout);
        std::fflush(stdout);
        std::raise(SIGKILL);
        return 1;
    }
    base.execute(QStringLiteral("INSERT INTO PIENSA (PIENSAID, AUTOR) VALUES (?, 'otro')"), {getpid()});
    std::printf("%d\n", base.scalar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")).toInt());
    return 0;
}
