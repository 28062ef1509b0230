// Four workstations on one company and its accounting database at once (embedded engine, the
// files shared), posting and reversing entries into service (each with its automatic exit and the
// vouchers of both) and transfers between services at random, two of them now and then on the
// same document in the same instant, for three minutes. One of them is killed with SIGKILL eight
// times, at a random moment or just after one of the two phases of a commit over both databases,
// and started again through the program's own company opening. At the end one more opening
// recovers what the last kill left, and every invariant is checked: each posted entry has exactly
// one balanced voucher and its posted automatic exit with its own, each pending one none of them;
// no voucher without its document; the accounting balance rows equal a fresh rebuild from the
// posted vouchers; each asset's balance rows of both books stand where its documents put it; no
// action was reported done that was not done, or the reverse; no action hung; no raw engine text
// reached a user; nothing stays in limbo; and the validator finds no damage in either file once a
// sweep has taken out the record versions no one can see (a workstation killed while removing
// them may leave their index entries gone and the records still there; what it found before the
// sweep is printed too). It prints the throughput, the machine's load and each invariant's result.
// Run by hand, never by CI:
//   bench_stress [seconds]
#include "app/U_AbrirEmpresa.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_ReglasComprobante.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A validator's finding that tells space lost rather than damage: a page no structure points
// to, or back versions of records no record points to.
bool EspacioPerdido(const QString& hallazgo) {
    return hallazgo.startsWith(QStringLiteral("Warning")) &&
           (hallazgo.endsWith(QStringLiteral("is an orphan")) ||
            hallazgo.contains(QStringLiteral("orphan backversion"), Qt::CaseInsensitive));
}

constexpr int kTrabajadores = 4;
constexpr int kMuertes = 8;
constexpr int kEntradas = 100;
constexpr int kTraslados = 100;
constexpr int kBodega = 30, kS01 = 32, kS02 = 33, kReceptor = 40, kLuis = 41;
constexpr int kGrupo = 21;
const char* const kArchivo = "C:\\DATOS ZARN\\EMPRESA.GDB";

int entradaId(int i) {
    return 1 + i;
}
int trasladoId(int i) {
    return 501 + i;
}
int activoEntrada(int i) {
    return 10001 + i;
}
int activoTraslado(int i) {
    return 20001 + i;
}
// The entry that brought a transfer's asset in, posted before the run.
int entradaInicialId(int i) {
    return 901 + i;
}
// An entry the run posts and reverses.
bool esEntrada(int transaid) {
    return transaid < 501;
}
qint64 ahora() {
    return QDateTime::currentMSecsSinceEpoch();
}

// ---------------------------------------------------------------------------------------------
// The company.

void ejecutar(db::Attachment& base, const QString& sql, std::initializer_list<QVariant> valores = {}) {
    base.execute(sql, valores);
}

// The company, its log and the accounting database of 2024 with its log, made in `carpeta` with
// forced writes (as the program makes them), and the installation's version file.
void CrearEmpresa(const QString& carpeta) {
    TRutas rutas(carpeta);
    QDir().mkpath(rutas.Datos());
    {
        QFile version(TRutas::Unir(rutas.Instalacion(), QStringLiteral("TABLASBIENOR.inf")));
        QDir().mkpath(rutas.Instalacion());
        if (!version.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write TABLASBIENOR.inf");
        version.write(("VERSION=" + schema::structureVersion() + "\n").toUtf8());
    }
    TDatosC datos;
    TGlobalC global{datos};
    const auto crear = [&](db::Attachment& base, const QString& ruta, schema::Database tipo) {
        base.setCredentials(datos.Credenciales());
        base.setLocation(ruta);
        schema::createDatabase(base, schema::builtInScript(tipo));
    };
    const QString empresa = rutas.Datos() + QStringLiteral("EMPRESA.GDB");
    const QString conta = rutas.Datos() + QStringLiteral("CONTA2024.GDB");
    crear(datos.BDActual, empresa, schema::Database::Company);
    crear(datos.BDLog, rutas.Datos() + QStringLiteral("EMPRESA.LOG"), schema::Database::Log);
    crear(datos.BDContable, conta, schema::Database::Accounting);
    crear(datos.BDLogCont, rutas.Datos() + QStringLiteral("CONTA2024.LOG"), schema::Database::Log);
    db::Attachment& b = datos.BDActual;
    db::Attachment& c = datos.BDContable;

    for (const auto& [clave, valor] : {std::pair{"GAF_GTIPOEMPRESA", "O"},
                                       {"GAF_SERBODEGA", "BOD"},
                                       {"GAF_ULTPERIODOCREA", "04"},
                                       {"GAF_ULTANOCREA", "2024"},
                                       {"GAF_INTEGRACONTA", "S"},
                                       {"GASENTARDOCAF", "S"},
                                       {"GFECULCOP", "01/01/2100"},
                                       {"GFECBASEOK", "01/01/2100"}})
        global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), conta);

    // The accounting side: prefix, the default third party and the receiver, the group's accounts.
    ejecutar(c, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES ('01', 'UNO', '01')"));
    const QVariant sistema = b.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '00'"));
    ejecutar(c, QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (?, '00', 'SISTEMA')"), {sistema});
    ejecutar(c, QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (5, '800', 'T800', 'ANA')"));
    ejecutar(c, QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (6, '900', 'T900', 'LUIS')"));
    const struct {
        int pucId;
        const char* codigo;
    } cuentas[] = {{10, "1635.01"}, {11, "1635.02"}, {12, "5805.01"}, {13, "3125.01"}, {14, "9306.01"}};
    for (const auto& k : cuentas) {
        ejecutar(b, QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"),
                 {k.pucId, QString::fromLatin1(k.codigo)});
        ejecutar(c, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                 {QString::fromLatin1(k.codigo), QString::fromLatin1(k.codigo)});
    }
    // Their parent accounts, where a posting adds every line too.
    for (const char* mayor : {"1635", "5805", "3125", "9306"})
        ejecutar(c, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                 {QString::fromLatin1(mayor), QString::fromLatin1(mayor)});
    ejecutar(b,
             QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV, CTA_INV_BO, CTA_EXCR, ENTRADADONACR, "
                            "CTA_INV_COCR) VALUES (?, 'G1', 10, 11, 12, 13, 14)"),
             {kGrupo});
    for (const auto& [id, codigo, bodega] :
         {std::tuple{kBodega, "BOD", "S"}, std::tuple{kS01, "S01", "N"}, std::tuple{kS02, "S02", "N"}})
        ejecutar(b, QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?, ?)"),
                 {id, QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(bodega)});
    ejecutar(b,
             QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, '800', '800', "
                            "'ANA', 'N')"),
             {kReceptor});
    ejecutar(b,
             QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, '900', '900', "
                            "'LUIS', 'N')"),
             {kLuis});
    ejecutar(b, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
    const int servicioSistema =
        b.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = '00'")).toInt();

    db::Transaction tr(b);
    db::Statement cabecera(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, "
                                             "NUMERO, MES, ANO, DETALLE, ORIGEN, DESTINO, RECIBE) VALUES (?, "
                                             "'2024-03-12', ?, ?, '01', ?, '03', 2024, ?, ?, ?, ?)"));
    db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, TIPOBIEN, EXISTENCIA) VALUES "
                                           "(?, ?, ?, 'M', ?)"));
    const auto fila = [&](const char* tabla) {
        return std::make_unique<db::Statement>(
            b, QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                   QStringLiteral(" (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, ENSERVICIO, DEPRECIACION) "
                                  "VALUES (?, 2024, ?, ?, ?, ?, ?, 0)"));
    };
    const auto filaLocal = fila("SALAJUSTES");
    const auto filaNiif = fila("SALAJUSTESNIIF");
    db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, COSTOUNIIF, RESPONS) VALUES "
                                          "(?, ?, 1000, 1000, ?)"));
    const auto filas = [&](int matid, const QVariant& servicio, const QVariant& responsable, const char* enServicio) {
        for (int mes = 0; mes <= 4; ++mes)
            for (db::Statement* s : {filaLocal.get(), filaNiif.get()})
                s->bind(matid, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), kGrupo, servicio, responsable,
                        QString::fromLatin1(enServicio))
                    .execute(tr);
    };
    for (int i = 0; i < kEntradas; ++i) {
        cabecera
            .bind(entradaId(i), QStringLiteral("EN"), QStringLiteral("DO"), QStringLiteral("E%1").arg(1000 + i),
                  QStringLiteral("Donacion"), QVariant(), kS01, kReceptor)
            .execute(tr);
        activo.bind(activoEntrada(i), QStringLiteral("E%1").arg(i), QStringLiteral("Silla %1").arg(i), 0).execute(tr);
        filas(activoEntrada(i), servicioSistema, QVariant(), "N");
        linea.bind(entradaId(i), activoEntrada(i), kLuis).execute(tr);
    }
    // The transfers' assets came in by an entry posted in January, before the run.
    db::Statement inicial(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, "
                                            "NUMERO, MES, ANO, DETALLE, DESTINO, RECIBE, FECHASENTAD) VALUES (?, "
                                            "'2024-01-15', 'EN', 'DO', '01', ?, '01', 2024, 'Inicial', ?, ?, "
                                            "'2024-01-15')"));
    for (int i = 0; i < kTraslados; ++i) {
        cabecera
            .bind(trasladoId(i), QStringLiteral("TR"), QVariant(), QStringLiteral("T%1").arg(1000 + i),
                  QStringLiteral("Traslado"), kS01, kS02, kLuis)
            .execute(tr);
        activo.bind(activoTraslado(i), QStringLiteral("T%1").arg(i), QStringLiteral("Mesa %1").arg(i), 1).execute(tr);
        filas(activoTraslado(i), kS01, kLuis, "S");
        linea.bind(trasladoId(i), activoTraslado(i), kLuis).execute(tr);
        inicial.bind(entradaInicialId(i), QStringLiteral("I%1").arg(1000 + i), kS01, kReceptor).execute(tr);
        linea.bind(entradaInicialId(i), activoTraslado(i), kLuis).execute(tr);
    }
    tr.commit();
    for (const char* generador : {"TRANSAID_GEN", "DETRANSAID_GEN", "MATID_GEN"})
        b.execute(QStringLiteral("SET GENERATOR ") + QString::fromLatin1(generador) + QStringLiteral(" TO 100000"));
}

// ---------------------------------------------------------------------------------------------
// A workstation.

// Answers Yes to every question, as a user who goes on, and keeps every text shown.
class Usuario : public interaction::ScriptedService {
public:
    interaction::Result showMessage(const interaction::MessageRequest& request) override {
        m_textos << request.text;
        if (request.buttons.testFlag(interaction::Button::Yes))
            return interaction::Result::Yes;
        return interaction::resultOf(request.defaultButton);
    }
    void launch(const QString&, const QStringList&) override {}
    QStringList tomar() { return std::exchange(m_textos, {}); }

private:
    QStringList m_textos;
};

// Where the workstation stops itself: 1 just after the first phase of its next commit over both
// databases, 2 just after the second; set by the signals the coordinator sends.
std::atomic<int> g_morirEn{0};

void alPrepararse(int) {
    g_morirEn = 1;
}
void alConfirmarse(int) {
    g_morirEn = 2;
}
void enFase(db::CommitPhase fase) {
    const int donde = g_morirEn.load();
    if ((donde == 1 && fase == db::CommitPhase::Prepared) || (donde == 2 && fase == db::CommitPhase::Committed))
        std::raise(SIGKILL);
}

TEmpresaActual Empresa() {
    TEmpresaActual e;
    e.EmpresaId = QStringLiteral("1");
    e.Codigo = QStringLiteral("01");
    e.Nombre = QStringLiteral("EMPRESA DE PRUEBA");
    e.Nit = QStringLiteral("900123");
    e.AnoFis = QStringLiteral("2024");
    e.UltPeriodo = QStringLiteral("03");
    e.Archivo = QString::fromLatin1(kArchivo);
    return e;
}

// One line of the journal: fields separated by tabs, the texts shown with their line breaks
// written as " / ".
void anotar(QFile& diario, const QStringList& campos) {
    QStringList limpios;
    for (QString c : campos)
        limpios << c.replace(u'\n', QStringLiteral(" / ")).replace(u'\r', u' ').replace(u'\t', u' ');
    diario.write((limpios.join(u'\t') + u'\n').toUtf8());
    diario.flush();
}

int Trabajador(const QString& carpeta, int numero, qint64 hasta) {
    std::signal(SIGUSR1, alPrepararse);
    std::signal(SIGUSR2, alConfirmarse);
    db::setCommitObserver(enFase);
    Usuario usuario;
    interaction::ScopedService alcance{usuario};
    TDatosC datos;
    TGlobalC global{datos};
    ConectarAsientos(global);
    global.Rutas = TRutas(carpeta);
    global.RutaUsuario = carpeta + QStringLiteral("/usuario%1/").arg(numero);
    QDir().mkpath(global.RutaUsuario);
    global.ModoConsola = false;
    QFile diario(carpeta + QStringLiteral("/diario%1.txt").arg(numero));
    if (!diario.open(QIODevice::WriteOnly | QIODevice::Append))
        return 2;

    // Started through the program's own opening, which recovers what a kill left.
    const qint64 inicio = ahora();
    UAbrirEmpresa::AbrirEmpresa(global, Empresa());
    anotar(diario, {QStringLiteral("O"), QString::number(ahora()), QString::number(ahora() - inicio),
                    global.EmpresaNoAbierta ? QStringLiteral("cerrada") : QStringLiteral("abierta"),
                    usuario.tomar().join(u'\n')});
    if (global.EmpresaNoAbierta)
        return 3;
    global.AnoTrabajo = QStringLiteral("2024");
    global.MesTrabajo = QStringLiteral("03");
    global.AnoFiscal = 2024;
    global.TerceroSistema =
        datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '00'")).toString();
    global.ContaConectada = global.ConectarContable();
    TGLobalAC motor{global};

    QRandomGenerator azar(static_cast<quint32>(ahora() ^ (numero * 7919)));
    while (ahora() < hasta) {
        // Now and then two workstations aim at the same document in the same instant: the first
        // ten documents of each kind are shared by every workstation, and taken at whole tenths.
        const bool compartido = azar.bounded(8) == 0;
        const int i = compartido ? azar.bounded(10) : azar.bounded(kEntradas);
        const bool entrada = azar.bounded(2) == 0;
        const int transaid = entrada ? entradaId(i) : trasladoId(i);
        if (compartido)
            QThread::msleep(static_cast<unsigned long>(100 - ahora() % 100));
        bool asentado = false;
        try {
            asentado =
                !datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {transaid})
                     .isNull();
        } catch (const db::Error& e) {
            anotar(diario, {QStringLiteral("X"), QString::number(ahora()), e.message()});
            continue;
        }
        const bool asentar = !asentado;
        const QString accion = asentar ? QStringLiteral("A") : QStringLiteral("R");
        const qint64 t0 = ahora();
        anotar(diario, {QStringLiteral("B"), QString::number(t0), QString::number(transaid), accion});
        bool hecho = false;
        if (entrada)
            hecho = !motor.AsentarEntrada(QString::number(transaid), asentar, true);
        else
            hecho = !motor.AsentarTraslado(QString::number(transaid), asentar, true);
        const qint64 t1 = ahora();
        anotar(diario, {QStringLiteral("E"), QString::number(t1), QString::number(transaid), accion,
                        hecho ? QStringLiteral("1") : QStringLiteral("0"), QString::number(t1 - t0),
                        usuario.tomar().join(u'\n')});
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The coordinator.

struct Evento {
    char tipo = 0; // B begun, E ended, O opened, X other failure
    qint64 cuando = 0;
    int transaid = 0;
    bool asentar = false;
    bool hecho = false;
    qint64 duracion = 0;
    QString textos;
    int trabajador = 0;
};

std::vector<Evento> LeerDiarios(const QString& carpeta) {
    std::vector<Evento> eventos;
    for (int t = 0; t < kTrabajadores; ++t) {
        QFile f(carpeta + QStringLiteral("/diario%1.txt").arg(t));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QStringList c = QString::fromUtf8(f.readLine()).chopped(1).split(u'\t');
            if (c.isEmpty() || c[0].isEmpty())
                continue;
            Evento e;
            e.tipo = c[0].at(0).toLatin1();
            e.cuando = c.value(1).toLongLong();
            e.trabajador = t;
            if (e.tipo == 'B' || e.tipo == 'E') {
                e.transaid = c.value(2).toInt();
                e.asentar = c.value(3) == u"A";
            }
            if (e.tipo == 'E') {
                e.hecho = c.value(4) == u"1";
                e.duracion = c.value(5).toLongLong();
                e.textos = c.value(6);
            } else if (e.tipo == 'O') {
                e.duracion = c.value(2).toLongLong();
                e.textos = c.value(4);
            } else if (e.tipo == 'X') {
                e.textos = c.value(2);
            }
            eventos.push_back(e);
        }
    }
    std::sort(eventos.begin(), eventos.end(), [](const Evento& a, const Evento& b) { return a.cuando < b.cuando; });
    return eventos;
}

struct Verificacion {
    int fallas = 0;
    void resultado(const char* nombre, bool bien, const QString& detalle = {}) {
        std::cout << (bien ? "  OK    " : "  FALLA ") << nombre;
        if (!detalle.isEmpty())
            std::cout << ": " << detalle.toStdString();
        std::cout << std::endl;
        if (!bien)
            ++fallas;
    }
};

// The rows of a query, each as its columns' text joined by spaces.
QStringList Filas(db::Attachment& base, const QString& sql) {
    QStringList filas;
    db::Transaction tr(base, db::Isolation::RepeatableRead, true);
    db::Statement q(base, sql);
    q.execute(tr);
    while (q.next()) {
        QStringList c;
        for (int k = 0; k < q.columnCount(); ++k)
            c << (q.isNull(k) ? QStringLiteral("-") : q.asString(k).trimmed());
        filas << c.join(u' ');
    }
    return filas;
}

// What the validator found in a database file, closed: every finding, and those that are damage.
// The validator ends its service with the summary of what it found, and tells each finding in the
// engine's log (the root's, or the system's where the engine writes it). Orphan pages and orphan
// back versions (what a killed workstation leaves) are space lost, not damage: the warnings are
// judged one by one from the log, and every error count, and every other warning, is damage.
struct Hallazgos {
    QStringList todos, graves;
};

Hallazgos Validar(const QString& archivo, const db::Credentials& credenciales) {
    QFile bitacora(QFileInfo::exists(QStringLiteral(BIENOR_FIREBIRD_ROOT) + QStringLiteral("/firebird.log"))
                       ? QStringLiteral(BIENOR_FIREBIRD_ROOT) + QStringLiteral("/firebird.log")
                       : QStringLiteral("/var/log/firebird/firebird3.0.log"));
    Hallazgos h;
    QStringList resumen;
    const qint64 desde = bitacora.size();
    try {
        db::Services(QString(), credenciales).validate(archivo, [&](const QString& l) { resumen << l; });
    } catch (const db::Error& e) {
        resumen << e.message().split(u'\n', Qt::SkipEmptyParts);
    }
    for (const QString& l : resumen) {
        const QString t = l.simplified();
        if (t.startsWith(QStringLiteral("- Number of")) && !t.endsWith(QStringLiteral(": 0")) &&
            !t.contains(QStringLiteral("warnings")))
            h.graves << t;
    }
    if (bitacora.open(QIODevice::ReadOnly)) {
        bitacora.seek(desde);
        QString base;
        for (const QString& l : QString::fromLocal8Bit(bitacora.readAll()).split(u'\n')) {
            const QString t = l.trimmed();
            if (t.startsWith(QStringLiteral("Database:")))
                base = t.mid(9).trimmed();
            else if (base == archivo &&
                     (t.startsWith(QStringLiteral("Warning")) || t.startsWith(QStringLiteral("Error"))))
                h.todos << t;
        }
    }
    for (const QString& t : h.todos)
        if (!EspacioPerdido(t))
            h.graves << t;
    return h;
}

// The machine's load over the run: the one-minute load average, read each second.
struct Carga {
    double suma = 0, maxima = 0;
    int muestras = 0;
    qint64 ultima = 0;
    void medir() {
        if (ahora() - ultima < 1000)
            return;
        ultima = ahora();
        QFile f(QStringLiteral("/proc/loadavg"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const double l = QString::fromLatin1(f.readAll()).section(u' ', 0, 0).toDouble();
        suma += l;
        maxima = std::max(maxima, l);
        ++muestras;
    }
    double media() const { return muestras ? suma / muestras : 0.0; }
    // How many times longer than on an idle machine the work takes: the processes wanting a
    // processor per processor, at least one.
    double factor() const { return std::max(1.0, media() / std::max(1, QThread::idealThreadCount())); }
};

// The longest an action or an opening may take without hanging: the engine gives up a row held
// elsewhere after the lock wait, and a statement that meets a conflict is run again until the wait
// is spent, so one statement may wait up to twice that; plus the action's own work, 5 s on an idle
// machine and as many times longer as the machine is loaded. What takes longer waits on something
// nothing bounds.
qint64 LimiteSinColgar(const Carga& carga) {
    return qint64(2 * db::kDefaultLockTimeout) * 1000 + qint64(5000 * carga.factor());
}

// Sends a signal to a workstation still running. One that has ended has no process: its number is
// 0, and a signal to 0 would go to the coordinator's whole group, the coordinator included.
void Senal(QProcess& p, int senal) {
    if (p.state() != QProcess::NotRunning && p.processId() > 0)
        ::kill(static_cast<pid_t>(p.processId()), senal);
}

int Coordinador(const QString& programa, int segundos) {
    db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
    QTemporaryDir dir;
    // Kept unless every invariant holds.
    dir.setAutoRemove(false);
    const QString carpeta = dir.path();
    std::cout << "building the company and its accounting database in " << carpeta.toStdString() << " ..." << std::endl;
    CrearEmpresa(carpeta);

    // The company opened once before the run, as any company in use has been.
    {
        Usuario usuario;
        interaction::ScopedService alcance{usuario};
        TDatosC datos;
        TGlobalC global{datos};
        global.Rutas = TRutas(carpeta);
        global.RutaUsuario = carpeta + QStringLiteral("/");
        UAbrirEmpresa::AbrirEmpresa(global, Empresa());
        if (global.EmpresaNoAbierta)
            throw std::runtime_error("the company did not open: " + usuario.tomar().join(u'\n').toStdString());
    }

    const qint64 inicio = ahora();
    const qint64 hasta = inicio + qint64(segundos) * 1000;
    std::vector<std::unique_ptr<QProcess>> procesos;
    const auto lanzar = [&](int t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programa, {QStringLiteral("--trabajador"), QString::number(t), carpeta, QString::number(hasta)});
        p->waitForStarted();
        return p;
    };
    for (int t = 0; t < kTrabajadores; ++t)
        procesos.push_back(lanzar(t));

    // The kills of workstation 0, spread over the run: a random moment, just after the first
    // phase of a commit, just after the second, in turn.
    QRandomGenerator azar(static_cast<quint32>(inicio));
    Carga carga;
    int muertes = 0, enFases = 0;
    const qint64 tramo = (hasta - inicio) / (kMuertes + 1);
    for (int k = 0; k < kMuertes; ++k) {
        const qint64 momento = inicio + tramo * (k + 1) - tramo / 4 + azar.bounded(static_cast<int>(tramo / 2));
        while (ahora() < momento) {
            carga.medir();
            QThread::msleep(50);
        }
        QProcess& p = *procesos[0];
        const int modo = k % 3;
        if (modo == 0) {
            Senal(p, SIGKILL);
        } else {
            Senal(p, modo == 1 ? SIGUSR1 : SIGUSR2);
            // It dies at its next commit over both databases; a kill of ours if none comes.
            if (!p.waitForFinished(10000))
                Senal(p, SIGKILL);
        }
        p.waitForFinished(30000);
        const bool matado = p.exitStatus() == QProcess::CrashExit;
        muertes += matado ? 1 : 0;
        enFases += matado && modo != 0 ? 1 : 0;
        if (ahora() < hasta - 2000)
            procesos[0] = lanzar(0);
    }
    while (ahora() < hasta) {
        carga.medir();
        QThread::msleep(200);
    }
    // A workstation still running a minute after the end hangs: it is killed, and counted.
    int colgadas = 0;
    for (auto& p : procesos)
        if (p->state() != QProcess::NotRunning &&
            !p->waitForFinished(static_cast<int>(std::max<qint64>(hasta + 60000 - ahora(), 1000)))) {
            Senal(*p, SIGKILL);
            p->waitForFinished(10000);
            ++colgadas;
        }
    const double duracion = double(ahora() - inicio) / 1000.0;

    // One more opening recovers what the last kill left; then the checks.
    Usuario usuario;
    interaction::ScopedService alcance{usuario};
    TDatosC datos;
    TGlobalC global{datos};
    global.Rutas = TRutas(carpeta);
    global.RutaUsuario = carpeta + QStringLiteral("/");
    UAbrirEmpresa::AbrirEmpresa(global, Empresa());
    global.AnoTrabajo = QStringLiteral("2024");
    global.AnoFiscal = 2024;
    global.ConectarContable();
    db::Attachment& b = datos.BDActual;
    db::Attachment& c = datos.BDContable;

    const std::vector<Evento> eventos = LeerDiarios(carpeta);
    int completadas = 0, rechazadas = 0, porOtro = 0, aperturas = 0, lecturasFallidas = 0;
    qint64 maxima = 0, maximaApertura = 0;
    // Actions over the lock wait and 5 s: slow on a loaded machine, not hung, unless past the limit.
    const qint64 lento = qint64(db::kDefaultLockTimeout) * 1000 + 5000;
    int lentas = 0;
    QStringList crudos;
    // The state each document must be in: the last completed action says it, unless an action
    // killed after it may have been committed.
    std::map<int, int> esperado; // 1 posted, 0 pending, -1 either
    std::map<std::pair<int, int>, bool> enCurso;
    for (const Evento& e : eventos) {
        if (e.tipo == 'O') {
            ++aperturas;
            maximaApertura = std::max(maximaApertura, e.duracion);
            lentas += e.duracion > lento ? 1 : 0;
        }
        if (e.tipo == 'B') {
            enCurso[{e.trabajador, e.transaid}] = true;
            if (esperado.count(e.transaid) == 0)
                esperado[e.transaid] = 0;
        }
        if (e.tipo == 'E') {
            enCurso.erase({e.trabajador, e.transaid});
            maxima = std::max(maxima, e.duracion);
            lentas += e.duracion > lento ? 1 : 0;
            if (e.hecho) {
                ++completadas;
                esperado[e.transaid] = e.asentar ? 1 : 0;
            } else {
                ++rechazadas;
            }
            if (e.textos.contains(QStringLiteral("por otro Usuario")))
                ++porOtro;
        }
        // What the workstation's own read of a document's state met is not shown to a user.
        if (e.tipo == 'X') {
            ++lecturasFallidas;
            continue;
        }
        for (const char* crudo : {"DEADLOCK", "STUCK IN LIMBO", "violation of PRIMARY or UNIQUE KEY",
                                  "UPDATE CONFLICTS WITH CONCURRENT UPDATE", "lock time-out"})
            if (e.textos.contains(QString::fromLatin1(crudo), Qt::CaseInsensitive))
                crudos << e.textos.left(200);
    }
    // A workstation killed in the middle of an action: its outcome is whatever the recovery made.
    for (const auto& [clave, _] : enCurso)
        esperado[clave.second] = -1;
    // Later completed actions settle it again.
    {
        std::map<int, qint64> ultimoFin;
        std::map<std::pair<int, int>, qint64> comienzo;
        for (const Evento& e : eventos)
            if (e.tipo == 'E' && e.hecho) {
                ultimoFin[e.transaid] = e.cuando;
            }
        for (const Evento& e : eventos)
            if (e.tipo == 'B')
                comienzo[{e.trabajador, e.transaid}] = e.cuando;
        for (const auto& [clave, _] : enCurso)
            if (ultimoFin.count(clave.second) && ultimoFin[clave.second] > comienzo[clave])
                for (auto it = eventos.rbegin(); it != eventos.rend(); ++it)
                    if (it->tipo == 'E' && it->hecho && it->transaid == clave.second) {
                        esperado[clave.second] = it->asentar ? 1 : 0;
                        break;
                    }
    }

    std::cout << "\nrun: " << duracion << " s, " << kTrabajadores << " workstations, " << muertes
              << " kills of workstation 0 (" << enFases << " at a commit phase), " << aperturas << " openings\n"
              << "actions: " << completadas << " completed, " << rechazadas << " refused or failed (" << porOtro
              << " refused as done by another user)\n"
              << "throughput: " << double(completadas) / duracion << " completed postings or reversals a second\n"
              << "longest action: " << double(maxima) / 1000.0
              << " s, longest opening: " << double(maximaApertura) / 1000.0 << " s; " << lentas
              << " actions or openings over " << lento / 1000 << " s\n"
              << "load: " << carga.media() << " on average over the run (at most " << carga.maxima << ") on "
              << QThread::idealThreadCount() << " processors; a hang is an action or opening past "
              << double(LimiteSinColgar(carga)) / 1000.0 << " s\n"
              << "reads of a document's state that failed before an action: " << lecturasFallidas << "\n"
              << "\ninvariants:" << std::endl;

    Verificacion v;
    v.resultado("eight kills, some at the commit phases", muertes == kMuertes && enFases > 0,
                QStringLiteral("%1 kills, %2 at a phase").arg(muertes).arg(enFases));
    const auto limbo = [&](db::Attachment& base) { return db::Services::listLimbo(base).size(); };
    v.resultado("no transaction in limbo after the recovery", limbo(b) == 0 && limbo(c) == 0,
                QStringLiteral("%1 and %2").arg(limbo(b)).arg(limbo(c)));
    v.resultado("the final opening opened with no message", !global.EmpresaNoAbierta && usuario.tomar().isEmpty());

    // Documents and their vouchers.
    std::map<QString, int> documentos; // "kind prefix number" -> TRANSAID
    std::map<int, bool> asentado;
    std::map<int, int> padre; // automatic exit -> entry
    for (const QString& f : Filas(b, QStringLiteral("SELECT T.TRANSAID, T.TIPOMOV, T.CODPREFIJO, T.NUMERO, "
                                                    "IIF(T.FECHASENTAD IS NULL, 0, 1), F.TRANSAPADREID FROM TRANSA T "
                                                    "LEFT JOIN TRANSASELF F ON F.TRANSAID = T.TRANSAID"))) {
        const QStringList k = f.split(u' ');
        const int id = k[0].toInt();
        documentos[k[1] + u' ' + k[2] + u' ' + k[3]] = id;
        asentado[id] = k[4] == u"1";
        if (k[5] != u"-")
            padre[id] = k[5].toInt();
    }
    std::map<int, int> vales;   // TRANSAID -> vouchers
    std::map<int, bool> cuadra; // TRANSAID -> every voucher balanced
    QStringList huerfanos;
    for (const QString& f : Filas(c, QStringLiteral("SELECT M.CODCOMP, M.CODPREFIJO, M.NUMERO, (SELECT "
                                                    "COALESCE(SUM(IIF(D.TIPOCD = 'D', D.VALORTRA, -D.VALORTRA)), 0) "
                                                    "FROM DEMOVI D WHERE D.MOVID = M.MOVID) FROM MOVI M"))) {
        const QStringList k = f.split(u' ');
        const QString tipo = k[0] == u"EN" ? QStringLiteral("EN") : QStringLiteral("SA");
        int id = 0;
        for (const auto& [clave, transaid] : documentos) {
            const QStringList d = clave.split(u' ');
            if (d[0] == tipo && d[1] == k[1] && k[2].endsWith(d[2])) {
                id = transaid;
                break;
            }
        }
        if (id == 0 || !asentado[id]) {
            huerfanos << f;
            continue;
        }
        ++vales[id];
        cuadra[id] =
            cuadra.count(id) ? cuadra[id] && std::fabs(k[3].toDouble()) < 0.005 : std::fabs(k[3].toDouble()) < 0.005;
    }
    QStringList malVale;
    for (const auto& [id, si] : asentado) {
        if (!esEntrada(id) && !padre.count(id))
            continue; // transfers write no voucher
        const int n = vales.count(id) ? vales[id] : 0;
        if (si ? (n != 1 || !cuadra[id]) : n != 0)
            malVale << QStringLiteral("%1 %2: %3 vouchers").arg(id).arg(si ? "posted" : "pending").arg(n);
    }
    v.resultado("each posted document has exactly one balanced voucher and each pending one none", malVale.isEmpty(),
                malVale.mid(0, 5).join(QStringLiteral("; ")));
    v.resultado("no voucher without its posted document", huerfanos.isEmpty(), huerfanos.mid(0, 5).join(u';'));
    // An automatic exit belongs to its posted entry; a pending entry has none. A posted entry may
    // lack its exit when its workstation was killed between the entry's commit and the exit's
    // creation, or keep it pending when the exit's posting was refused: both leave the asset in the
    // warehouse, as the entry put it, and are counted.
    QStringList exitos;
    int sinSalida = 0, salidaPendiente = 0;
    std::map<int, QString> lugar; // the entry's asset: where its documents put it
    const QString sistema =
        b.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = '00'")).toString();
    for (int i = 0; i < kEntradas; ++i) {
        const int id = entradaId(i);
        int salidas = 0, asentadas = 0;
        for (const auto& [hija, p] : padre)
            if (p == id) {
                ++salidas;
                asentadas += asentado[hija] ? 1 : 0;
            }
        if (asentado[id] ? salidas > 1 : salidas != 0)
            exitos << QStringLiteral("entry %1 %2: %3 exits")
                          .arg(id)
                          .arg(asentado[id] ? "posted" : "pending")
                          .arg(salidas);
        sinSalida += asentado[id] && salidas == 0 ? 1 : 0;
        salidaPendiente += asentado[id] && salidas == 1 && asentadas == 0 ? 1 : 0;
        lugar[activoEntrada(i)] = !asentado[id] ? sistema
                                  : asentadas   ? QString::number(kS01)
                                                : QString::number(kBodega);
    }
    v.resultado("each automatic exit belongs to its posted entry", exitos.isEmpty(),
                QStringLiteral("%1 posted entries without their exit (killed before it), %2 with it pending %3")
                    .arg(sinSalida)
                    .arg(salidaPendiente)
                    .arg(exitos.mid(0, 5).join(QStringLiteral("; "))));

    // The accounting balance rows against a rebuild from the posted vouchers.
    std::map<QString, double> reconstruido, guardado;
    // As a posting keeps them: each line in its account's row (the centre and third party as the
    // account keeps them) and in the rows of each of its parent accounts in the chart, under the
    // default third party.
    std::map<QString, QString> cuentaPorCodigo;
    for (const QString& f : Filas(c, QStringLiteral("SELECT CODIGO, PUCID FROM PLANCUENTAS")))
        cuentaPorCodigo[f.section(u' ', 0, 0)] = f.section(u' ', 1, 1);
    const QString terceroSistema = b.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '00'")).toString();
    const auto nulo = [](const QString& t) { return t == u"-" ? QString() : t; };
    for (const QString& f :
         Filas(c, QStringLiteral("SELECT M.SUCID, M.AREADID, D.CENID, D.TERID, D.PUCID, D.TIPOCD, M.PERIODO, "
                                 "D.VALORTRA, P.CODIGO, P.MANEJATERC FROM DEMOVI D JOIN MOVI M ON M.MOVID = D.MOVID "
                                 "JOIN PLANCUENTAS P ON P.PUCID = D.PUCID WHERE M.FECASENT IS NOT NULL"))) {
        const QStringList k = f.split(u' ');
        const QString codigo = k[8];
        const QString centro = CentroSaldo(codigo, nulo(k[2]), false);
        const auto sumar = [&](const QString& tercero, const QString& cuenta) {
            reconstruido[QStringList{k[0], k[1], centro.isEmpty() ? QStringLiteral("-") : centro,
                                     tercero.isEmpty() ? QStringLiteral("-") : tercero, cuenta}
                             .join(u' ') +
                         (k[5] == u"D" ? QStringLiteral(" TOTDB") : QStringLiteral(" TOTCR")) + k[6]] +=
                k[7].toDouble();
        };
        sumar(TerceroSaldo(nulo(k[9]), nulo(k[3]), terceroSistema), k[4]);
        for (const QString& superior : CuentasPadre(codigo))
            if (cuentaPorCodigo.count(superior))
                sumar(terceroSistema, cuentaPorCodigo[superior]);
    }
    QStringList meses;
    for (int m = 0; m <= 13; ++m)
        meses << QStringLiteral("TOTDB%1, TOTCR%1").arg(m, 2, 10, QLatin1Char('0'));
    for (const QString& f : Filas(c, QStringLiteral("SELECT SUCID, AREADID, CENID, TERID, PUCID, ") +
                                         meses.join(QStringLiteral(", ")) + QStringLiteral(" FROM SALCUENTAS"))) {
        const QStringList k = f.split(u' ');
        for (int m = 0; m <= 13; ++m)
            for (int lado = 0; lado < 2; ++lado) {
                const double valor = k[5 + 2 * m + lado] == u"-" ? 0.0 : k[5 + 2 * m + lado].toDouble();
                if (std::fabs(valor) > 0.005)
                    guardado[k.mid(0, 5).join(u' ') + (lado ? QStringLiteral(" TOTCR") : QStringLiteral(" TOTDB")) +
                             QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))] = valor;
            }
    }
    QStringList difieren;
    for (auto it = reconstruido.begin(); it != reconstruido.end();)
        it = std::fabs(it->second) < 0.005 ? reconstruido.erase(it) : std::next(it);
    for (const auto& [clave, valor] : reconstruido)
        if (!guardado.count(clave) || std::fabs(guardado[clave] - valor) > 0.005)
            difieren << clave;
    for (const auto& [clave, valor] : guardado)
        if (!reconstruido.count(clave))
            difieren << clave;
    const int asentados = c.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE FECASENT IS NOT NULL")).toInt();
    v.resultado("the accounting balance rows equal a rebuild from the posted vouchers", difieren.isEmpty(),
                QStringLiteral("%1 posted vouchers, %2 cells, %3 differ %4")
                    .arg(asentados)
                    .arg(reconstruido.size())
                    .arg(difieren.size())
                    .arg(difieren.mid(0, 3).join(u';')));

    // Each asset's rows of both books from March on stand where its documents put it.
    QStringList lugares;
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        std::map<int, std::set<QString>> servicio;
        for (const QString& f : Filas(b, QStringLiteral("SELECT MATID, SERVICIOID FROM ") + QString::fromLatin1(tabla) +
                                             QStringLiteral(" WHERE ANO = 2024 AND MES >= '03'")))
            servicio[f.section(u' ', 0, 0).toInt()].insert(f.section(u' ', 1, 1));
        for (int i = 0; i < kEntradas; ++i) {
            const std::set<QString> debe{lugar[activoEntrada(i)]};
            if (servicio[activoEntrada(i)] != debe)
                lugares << QStringLiteral("%1 asset %2").arg(QString::fromLatin1(tabla)).arg(activoEntrada(i));
        }
        if (QString::fromLatin1(tabla) == u"SALAJUSTES")
            for (int i = 0; i < kTraslados; ++i) {
                const std::set<QString> debe{QString::number(asentado[trasladoId(i)] ? kS02 : kS01)};
                if (servicio[activoTraslado(i)] != debe)
                    lugares << QStringLiteral("%1 asset %2").arg(QString::fromLatin1(tabla)).arg(activoTraslado(i));
            }
    }
    v.resultado("each asset's balance rows of both books stand where its documents put it", lugares.isEmpty(),
                lugares.mid(0, 5).join(u';'));

    QStringList reportes;
    for (const auto& [id, estado] : esperado)
        if (estado >= 0 && asentado[id] != (estado == 1))
            reportes << QStringLiteral("%1 reported %2").arg(id).arg(estado == 1 ? "posted" : "pending");
    v.resultado("no action reported done that was not done, or the reverse", reportes.isEmpty(),
                reportes.mid(0, 5).join(QStringLiteral("; ")));
    v.resultado("no hang (every action and opening within the bounded waits and its work, every workstation ended)",
                maxima <= LimiteSinColgar(carga) && maximaApertura <= LimiteSinColgar(carga) && colgadas == 0,
                (colgadas ? QStringLiteral("%1 workstations still running a minute after the end; ").arg(colgadas)
                          : QString()) +
                    QStringLiteral("longest action %1 s, opening %2 s, limit %3 s")
                        .arg(double(maxima) / 1000.0)
                        .arg(double(maximaApertura) / 1000.0)
                        .arg(double(LimiteSinColgar(carga)) / 1000.0));
    v.resultado("no raw engine text reached a user", crudos.isEmpty(), crudos.mid(0, 3).join(QStringLiteral(" | ")));

    // The validator on both files, closed.
    const QString empresa = b.location(), conta = c.location();
    datos.BDLog.close();
    b.close();
    c.close();
    for (const QString& archivo : {empresa, conta}) {
        const Hallazgos antes = Validar(archivo, datos.Credenciales());
        // What a killed workstation left half removed goes first; a record any transaction can
        // still see keeps its findings through the sweep.
        QString barrido;
        try {
            db::Services(QString(), datos.Credenciales()).sweep(archivo);
        } catch (const db::Error& e) {
            barrido = QStringLiteral("the sweep failed: ") + e.message() + QStringLiteral("; ");
        }
        const Hallazgos despues = Validar(archivo, datos.Credenciales());
        v.resultado(QFileInfo(archivo).fileName() == u"EMPRESA.GDB" ? "the validator on the company file"
                                                                    : "the validator on the accounting file",
                    barrido.isEmpty() && despues.graves.isEmpty(),
                    barrido + QStringLiteral("%1 findings: %2; after a sweep %3: %4")
                                  .arg(antes.todos.size())
                                  .arg(antes.todos.join(QStringLiteral(" | ")))
                                  .arg(despues.todos.size())
                                  .arg(despues.todos.join(QStringLiteral(" | "))));
    }
    std::cout << (v.fallas == 0 ? "\nevery invariant holds" : "\nsome invariants do not hold") << std::endl;
    if (v.fallas == 0) {
        dir.setAutoRemove(true);
    } else {
        // The files and the journals stay for whoever looks into it.
        std::cout << "the company, its accounting database and the journals are kept in " << carpeta.toStdString()
                  << std::endl;
    }
    return v.fallas == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == u"--trabajador") {
        db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
        try {
            return Trabajador(args[3], args[2].toInt(), args[4].toLongLong());
        } catch (const std::exception& e) {
            std::cerr << "workstation " << args[2].toStdString() << ": " << e.what() << std::endl;
            return 4;
        }
    }
    const int segundos = args.size() > 1 ? args[1].toInt() : 180;
    try {
        return Coordinador(app.applicationFilePath(), segundos > 0 ? segundos : 180);
    } catch (const std::exception& e) {
        std::cerr << "stress: " << e.what() << std::endl;
        return 2;
    }
}
