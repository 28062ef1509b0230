// A workstation whose chosen backup is cut off: runs the backup of the database into the backup
// file through the embedded engine, with the installation folder's block flag set, and dies after
// the given number of output lines, as a program killed in the middle of a backup.
// Arguments: the installation folder, the database, the backup file, the number of lines.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_LogBackupRestore.h"
#include "platform/db/Client.h"
#include "platform/interaction/ScriptedService.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    db::Client::setDefaultRoot();
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    TDatosC datos;
    TGlobalC global{datos};
    global.Rutas = TRutas(args.at(1));
    const int muerte = args.at(4).toInt();
    int lineas = 0;
    ULogBackupRestore::Backup(global, args.at(2), args.at(3), 0, [&](const QString&) {
        if (++lineas == muerte) {
            std::fputs("muere\n", stdout);
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    });
    return 1;
}
