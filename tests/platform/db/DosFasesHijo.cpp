// Runs one statement in each of two databases inside one transaction over both, prepares it
// and dies before the second phase, as a workstation switched off in the middle of a commit.
// Arguments: the two database locations, the statement of each and, for a server, the file of
// its connection settings. A second location "-" prepares the first statement's transaction in
// its database alone, which the engine records nowhere but in its inventory of transactions.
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
    if (argc < 5)
        return 2;
    db::Client::setDefaultRoot();
    const db::Credentials credentials =
        argc > 5 ? db::Credentials::read(QString::fromLocal8Bit(argv[5]), db::Credentials{}) : db::Credentials{};
    db::Attachment first(QString::fromLocal8Bit(argv[1]), credentials);
    first.open();
    const bool alone = QByteArray(argv[2]) == "-";
    db::Attachment second(alone ? QString() : QString::fromLocal8Bit(argv[2]), credentials);
    if (!alone)
        second.open();
    db::Transaction tr = alone ? db::Transaction(first) : db::Transaction(first, second);
    db::Statement(first, QString::fromLocal8Bit(argv[3])).execute(tr);
    if (!alone)
        db::Statement(second, QString::fromLocal8Bit(argv[4])).execute(tr);
    tr.prepare();
    std::fputs("preparada\n", stdout);
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 1;
}
