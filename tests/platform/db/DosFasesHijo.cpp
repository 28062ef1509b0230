// Writes one row into each of two databases inside one transaction over both, prepares it and
// dies before the second phase, as a workstation switched off in the middle of a commit.
// Arguments: the two database locations, the value written and, for a server, the file of its
// connection settings.
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Credentials.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    db::Client::setDefaultRoot();
    const db::Credentials credentials =
        argc > 4 ? db::Credentials::read(QString::fromLocal8Bit(argv[4]), db::Credentials{}) : db::Credentials{};
    db::Attachment first(QString::fromLocal8Bit(argv[1]), credentials);
    db::Attachment second(QString::fromLocal8Bit(argv[2]), credentials);
    first.open();
    second.open();
    const int value = QString::fromLocal8Bit(argv[3]).toInt();
    db::Transaction tr(first, second);
    for (db::Attachment* a : {&first, &second}) {
        db::Statement ins(*a, QStringLiteral("INSERT INTO HECHO (ID) VALUES (?)"));
        ins.bind(value);
        ins.execute(tr);
    }
    tr.prepare();
    std::fputs("preparada\n", stdout);
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 1;
}
