/*
 * Makes the verifiers stored in USUARIOS.CLAVE and checks typed passwords against them. Verificar
 * chooses between two paths by the prefix of the stored text: the Argon2id string goes to
 * libsodium, anything else is compared as a decimal weighted sum. The sum path needs the salt and
 * user id, which the caller obtains beforehand, the salt through LeerSal. Storing a password goes
 * through Cifrar, so a newly written verifier has the Argon2id form.
 */
#include "app/U_Clave.h"

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/text/Win1252.h"

#include <sodium.h>

#include <stdexcept>

namespace {

const QString Prefijo = QStringLiteral("$argon2id$");

void iniciarSodium() {
    // The local static runs sodium_init on the first call only and remembers its outcome, a
    // failure included. The test is >= 0 because libsodium answers 1, not an error, when it was
    // already started.
    static const bool listo = sodium_init() >= 0;
    if (!listo)
        throw std::runtime_error("libsodium no pudo iniciarse");
}

} // namespace

namespace TClave {

QString Cifrar(const QString& clave) {
    iniciarSodium();
    const QByteArray bytes = clave.toUtf8();
    char salida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(salida, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("sin memoria para calcular el verificador de la contraseña");
    return QString::fromLatin1(salida);
}

bool EsFuerte(const QString& verificador) {
    return verificador.startsWith(Prefijo);
}

// "AB" gives 1 * 65 + 2 * 66 = 197. The bytes are read as unsigned so that an accented letter,
// above 127, adds to the sum instead of subtracting.
qint64 SumaPonderada(const QString& clave) {
    const QByteArray bytes = text::toWin1252(clave);
    qint64 suma = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        suma += (i + 1) * static_cast<unsigned char>(bytes.at(i));
    return suma;
}

qint64 VerificadorAntiguo(const QString& clave, std::optional<qint64> sal, int usuid) {
    const qint64 suma = SumaPonderada(clave);
    if (!sal)
        return suma;
    // With salt 10 and user 3, "AB" gives 197 + 10 + 3 + 2 = 212. A salt of 0 still adds the id
    // and the length, so it differs from having no salt.
    return suma + *sal + usuid + text::toWin1252(clave).size();
}

bool Ambiguo(const QString& almacenado) {
    const QString t = almacenado.trimmed();
    if (t.isEmpty() || EsFuerte(t))
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

bool Verificar(const QString& clave, const QString& almacenado, std::optional<qint64> sal, int usuid) {
    if (EsFuerte(almacenado)) {
        iniciarSodium();
        const QByteArray bytes = clave.toUtf8();
        const QByteArray cadena = almacenado.toLatin1();
        return crypto_pwhash_str_verify(cadena.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0;
    }
    bool ok = false;
    qint64 guardado = almacenado.trimmed().toLongLong(&ok);
    if (!ok)
        guardado = 0;
    if (VerificadorAntiguo(clave, sal, usuid) == guardado)
        return true;
    return !sal && Ambiguo(almacenado) && clave == almacenado.trimmed();
}

std::optional<qint64> LeerSal(db::Attachment& empresa, int usuid) {
    db::Statement q(empresa, QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = ?"));
    q.bind(QStringLiteral("NV") + QString::number(usuid));
    q.execute();
    // Stays empty both when the row is missing and when its text is not an integer.
    std::optional<qint64> sal;
    if (q.next()) {
        bool ok = false;
        const qint64 valor = q.asString(0).trimmed().toLongLong(&ok);
        if (ok)
            sal = valor;
    }
    q.close();
    return sal;
}

void AsignarClave(db::Attachment& empresa, int usuid, const QString& clave) {
    db::Statement q(empresa, QStringLiteral("UPDATE USUARIOS SET CLAVE = ? WHERE USUID = ?"));
    q.bind(Cifrar(clave), usuid);
    q.execute();
}

bool AsignarClaveAdmin(db::Attachment& empresa, const QString& clave) {
    const QVariant id = empresa.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'ADMIN'"));
    if (id.isNull())
        return false;
    AsignarClave(empresa, id.toInt(), clave);
    return true;
}

} // namespace TClave
