#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

// The entry-blocked flag of the installation settings file ("BLOQENTRADA=" of ADMINBD.inf), the
// signal to every workstation that a backup or restore is running. Beside the flag, the process
// that set it holds a lock file of the installation folder ("ADMINBD.lck", its process and
// machine), so that a flag left "S" by a process that is gone can be told from one that a running
// backup holds.
namespace UBloqueoEntrada {

// The lines, each ended by a line break, put in the file's place once whole; throws files::Error
// (the file then keeps what it held before).
void EscribirLineas(const QString& nombre, const QStringList& lineas);

// Rewrites every "BLOQENTRADA=" line (any case) of ADMINBD.inf in the folder as "S" or "N", the
// other lines as they were; the errors go to the user.
void Escribir(const QString& instalacion, bool bloqueado);

// While it lives the flag says "S": set when it is made and "N" again when it goes, also when
// the work failed. While another process holds the flag it leaves the flag to that process.
class TBloqueo {
public:
    explicit TBloqueo(QString instalacion);
    ~TBloqueo();
    TBloqueo(const TBloqueo&) = delete;
    TBloqueo& operator=(const TBloqueo&) = delete;

private:
    QString m_instalacion;
    QLockFile m_candado;
    bool m_propio = false;
};

// At a program's start, with the flag read as "S": when no running process of this machine
// holds it (its process is gone), the flag is set back to "N". True when it was cleared.
bool LimpiarVencido(const QString& instalacion);

} // namespace UBloqueoEntrada
