/*
 * Carries out the parts of a company update that work on keys, stored procedures and user rights.
 * The generators are set from the highest keys of their tables. The procedure file goes from
 * digits to bytes, through the exclusive-or to text, and is then split and run in one transaction.
 * ActualizarAdmin first rebuilds ADMIN's rights and afterwards converts passwords, one user at a
 * time.
 */
#include "console/U_ActualizaBase.h"

#include "app/U_Clave.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The generators of the update, each with its table's key, in the order they are set.
const struct TGenerador {
    // The three names are joined into SQL text as they stand, so they must be plain identifiers,
    // and the generator's in upper case to pass FijarGenerador.
    const char* generador;
    const char* llave;
    const char* tabla;
} kGeneradores[] = {
    {"CENID_GEN", "CENID", "CENTROS"},
    {"CIUDANEID_GEN", "CIUDANEID", "CIUDANE"},
    {"DETRANSAID_GEN", "DETRANSAID", "DETRANSA"},
    {"DEUSUID_GEN", "DEUSUID", "DEUSUARIOS"},
    {"GCMATID_GEN", "GCMATID", "GCMAT"},
    {"GRUPMATID_GEN", "GRUPMATID", "GRUPMAT"},
    {"MATID_GEN", "MATID", "MATERIAL"},
    {"NOVEDADID_GEN", "NOVEDADID", "NOVEDAD"},
    {"PAAGID_GEN", "PAAGID", "PAAG"},
    {"PUCID_GEN", "PUCID", "PLANCUENTAS"},
    {"SERVICIOID_GEN", "SERVICIOID", "SERVICIO"},
    {"TERID_GEN", "TERID", "TERCEROS"},
    {"TIPONOVEDADID_GEN", "TIPONOVEDADID", "TIPONOVEDAD"},
    {"TRANSAID_GEN", "TRANSAID", "TRANSA"},
    {"UBICACIONID_GEN", "UBICACIONID", "UBICACION"},
    {"UNIDADFID_GEN", "UNIDADFID", "UNIDADF"},
    {"USUID_GEN", "USUID", "USUARIOS"},
};

// The key of the stored-procedure file, which the program writes the file with.
constexpr unsigned char kLlave[12] = {0x5A, 0x61, 0x72, 0x6E, 0x2D, 0x42, 0x69, 0x65, 0x6E, 0x6F, 0x72, 0x17};

// A separator of its own lets a procedure body keep its semicolons; it must not occur inside a
// statement.
const QChar kFin(0x00A7); // "§"

} // namespace

namespace UActualizaBase {

void AjustarGeneradores(db::Attachment& empresa) {
    for (const TGenerador& g : kGeneradores) {
        // With 41 as the highest key the generator is set to 41, so a step of one gives 42 next.
        // MAX over an empty table is null, hence the 0.
        const QVariant maximo = empresa.scalar(QStringLiteral("SELECT MAX(") + QLatin1String(g.llave) +
                                               QStringLiteral(") FROM ") + QLatin1String(g.tabla));
        FijarGenerador(empresa, QLatin1String(g.generador), maximo.isNull() ? 0 : maximo.toLongLong());
    }
}

void FijarGenerador(db::Attachment& base, const QString& generador, qint64 valor) {
    // The name cannot be sent as a parameter of this statement and goes into its text, so the
    // pattern is checked first: "PUCID_GEN" passes, "pucid_gen" throws.
    static const QRegularExpression identificador(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (!identificador.match(generador).hasMatch())
        throw std::invalid_argument("nombre de generador no válido");
    base.execute(QStringLiteral("SET GENERATOR ") + generador + QStringLiteral(" TO ") + QString::number(valor));
}

QByteArray DescifrarTexto(const QByteArray& cifrado) {
    QByteArray claro(cifrado);
    // Byte 12 meets the first key byte again. The position counts from the start of the text, so a
    // piece cut from the middle would fall out of step with the key.
    for (qsizetype i = 0; i < claro.size(); ++i)
        claro[i] = static_cast<char>(static_cast<unsigned char>(claro[i]) ^ kLlave[i % sizeof kLlave]);
    return claro;
}

QString DescifrarScriptProcedimientos(const QByteArray& digitos) {
    // Blanks and line ends around the digits are dropped before the length is checked; one inside
    // them would shift the groups.
    const QByteArray texto = digitos.trimmed();
    if (texto.size() % 3 != 0)
        throw std::invalid_argument("el archivo de procedimientos no está en grupos de tres dígitos");
    QByteArray cifrado;
    cifrado.reserve(texto.size() / 3);
    for (qsizetype i = 0; i < texto.size(); i += 3) {
        bool ok = false;
        const int codigo = texto.mid(i, 3).toInt(&ok);
        // "065" gives byte 65; "256" and "-12" do parse as numbers and are stopped by the range
        // test.
        if (!ok || codigo < 0 || codigo > 255)
            throw std::invalid_argument("el archivo de procedimientos tiene un código que no es de un byte");
        cifrado.append(static_cast<char>(codigo));
    }
    // Conversion to text comes last, because the exclusive-or works on bytes and not on
    // characters.
    return text::fromWin1252(DescifrarTexto(cifrado));
}

QByteArray CifrarScriptProcedimientos(const QString& sql) {
    // The exclusive-or is its own inverse.
    const QByteArray cifrado = DescifrarTexto(text::toWin1252(sql));
    QByteArray digitos;
    digitos.reserve(cifrado.size() * 3);
    // Padding keeps each group at three digits, 7 becoming "007", and the unsigned cast keeps a
    // byte such as 200 from being written as -56.
    for (const char c : cifrado)
        digitos.append(QByteArray::number(static_cast<unsigned char>(c)).rightJustified(3, '0'));
    return digitos;
}

bool EjecutarProcedimientos(db::Attachment& empresa, const QString& ruta) {
    interaction::Service& ui = interaction::service();
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        ui.error(ruta + QStringLiteral(": ") + archivo.errorString());
        return false;
    }
    QString sql;
    try {
        sql = DescifrarScriptProcedimientos(archivo.readAll());
    } catch (const std::invalid_argument& e) {
        ui.error(ruta + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
    QStringList sentencias = sql.split(kFin);
    // "a§b§" splits into "a", "b" and an empty piece, which is dropped. An empty text splits into
    // one empty piece, so nothing remains and no transaction is started.
    sentencias.removeLast(); // after the last "§"
    if (sentencias.isEmpty())
        return true;
    db::Transaction transaccion(empresa);
    try {
        for (const QString& sentencia : std::as_const(sentencias)) {
            // Blank pieces, as between two separators in a row, are skipped and not sent to the
            // database.
            if (sentencia.trimmed().isEmpty())
                continue;
            db::Statement s(empresa, sentencia.trimmed());
            s.execute(transaccion);
        }
        transaccion.commit();
    } catch (const db::Error& e) {
        // Undoes the statements that had already run, so the procedures are replaced together or
        // not at all.
        transaccion.rollback();
        ui.error(e.message());
        return false;
    }
    return true;
}

void ActualizarAdmin(db::Attachment& empresa) {
    const QVariant admin = empresa.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'ADMIN'"));
    if (!admin.isNull()) {
        // The codes are read in full and the query closed before the rights are touched; the count
        // also gives the progress its length.
        QStringList codigos;
        {
            db::Statement q(empresa, QStringLiteral("SELECT CODIGO FROM OPERACION ORDER BY CODIGO"));
            q.execute();
            while (q.next())
                codigos << q.asString(0);
            q.close();
        }
        interaction::ProgressRun progreso(QStringLiteral("Actualizando permisos de ADMIN..."), QString(),
                                          static_cast<int>(codigos.size()));
        db::Transaction transaccion(empresa);
        db::Statement borrar(empresa, QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = ?"));
        borrar.bind(admin);
        borrar.execute(transaccion);
        db::Statement alta(empresa, QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (?, ?)"));
        for (const QString& codigo : std::as_const(codigos)) {
            // The catch sits inside the loop so that one refused code does not stop the following
            // ones; the progress advances for it too.
            try {
                alta.bind(admin, codigo);
                alta.execute(transaccion);
            } catch (const db::Error&) {
                // A refused right is passed over.
            }
            progreso.step();
        }
        transaccion.commit();
    }

    // Collected first, so that the query on USUARIOS is closed before passwords are assigned. A
    // null CLAVE is not selected, since a comparison with null is not true.
    std::vector<std::pair<int, QString>> claras;
    {
        db::Statement q(empresa, QStringLiteral("SELECT USUID, CLAVE FROM USUARIOS WHERE CLAVE <> ''"));
        q.execute();
        while (q.next())
            claras.emplace_back(q.asInt(0), q.asString(1));
        q.close();
    }
    for (const auto& [usuid, clave] : claras) {
        // Digits alone may be an old verifier as well as a clear password: the login tells them
        // apart once the password is typed, and stores the strong form then.
        if (TClave::EsFuerte(clave) || TClave::LeerSal(empresa, usuid) || TClave::Ambiguo(clave))
            continue;
        TClave::AsignarClave(empresa, usuid, clave);
    }
}

} // namespace UActualizaBase
