/*
 * Opens an ODBC data source and runs queries whose whole result is copied into memory as text. The
 * connect method builds the handles in a local object and hands them to the connection once
 * everything has worked; select needs that open connection and frees its statement before it
 * returns. Failed calls end in an Error, with the driver's messages where there are any.
 */
#include "platform/odbc/Connection.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace odbc {

namespace {

// ODBC can attach several records to one failure, numbered from 1, so the loop reads on until none
// is left. Each text is cut at the 1023 bytes the buffer holds beside its closing zero.
QString diagnostico(SQLSMALLINT tipo, SQLHANDLE handle) {
    QStringList textos;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLCHAR texto[1024] = {};
        SQLSMALLINT largo = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(tipo, handle, i, estado, &nativo, texto, sizeof texto, &largo)))
            break;
        textos << QString::fromUtf8(reinterpret_cast<const char*>(texto));
    }
    return textos.join(u'\n');
}

// The next ODBC call on a handle clears its diagnostics, so the check has to come straight after
// the call. When an allocation fails, the handle to ask is the parent's: the environment for a
// connection, the connection for a statement.
void revisar(SQLRETURN rc, SQLSMALLINT tipo, SQLHANDLE handle, const QString& contexto) {
    if (SQL_SUCCEEDED(rc))
        return;
    const QString texto = diagnostico(tipo, handle);
    throw Error(texto.isEmpty() ? contexto : contexto + QStringLiteral(": ") + texto);
}

struct Sentencia {
    SQLHSTMT h = SQL_NULL_HSTMT;
    // Runs on every way out of select, also when revisar throws in the middle of the rows, and
    // closes the open cursor together with the handle.
    ~Sentencia() {
        if (h != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

} // namespace

struct Connection::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    // ODBC demands this order: disconnect, free the connection, free the environment. Each step
    // tests its own member, so a connect that fails halfway releases just what it had obtained.
    ~Handles() {
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

Connection::Connection() = default;

Connection::~Connection() {
    disconnect();
}

bool Connection::isConnected() const noexcept {
    return m_handles && m_handles->connected;
}

void Connection::disconnect() noexcept {
    m_handles.reset();
}

void Connection::connect(const QString& dataSource, const QString& user, const QString& password) {
    // The old connection is closed before the new one is tried, so a failed connect leaves the
    // object with none.
    disconnect();
    auto h = std::make_unique<Handles>();
    // Without an environment there is no handle to ask for diagnostics, hence the plain text.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h->env)))
        throw Error(QStringLiteral("No se pudo iniciar el administrador de ODBC"));
    // The ODBC version must be declared before a connection handle can be allocated from the
    // environment.
    revisar(SQLSetEnvAttr(h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
            h->env, QStringLiteral("No se pudo iniciar el administrador de ODBC"));
    revisar(SQLAllocHandle(SQL_HANDLE_DBC, h->env, &h->dbc), SQL_HANDLE_ENV, h->env,
            QStringLiteral("No se pudo preparar la conexión ODBC"));
    QByteArray fuente = dataSource.toUtf8(), usuario = user.toUtf8(), clave = password.toUtf8();
    const SQLRETURN rc = SQLConnect(h->dbc, reinterpret_cast<SQLCHAR*>(fuente.data()), SQL_NTS,
                                    reinterpret_cast<SQLCHAR*>(usuario.data()), SQL_NTS,
                                    reinterpret_cast<SQLCHAR*>(clave.data()), SQL_NTS);
    // Comes before the check, so that this copy of the password is also overwritten when revisar
    // throws.
    clave.fill('\0');
    revisar(rc, SQL_HANDLE_DBC, h->dbc, QStringLiteral("No se pudo conectar con el origen de datos ") + dataSource);
    // Set only after success, since the destructor must not disconnect a handle that never
    // connected.
    h->connected = true;
    m_handles = std::move(h);
}

data::Rows Connection::select(const QString& sql) {
    if (!isConnected())
        throw Error(QStringLiteral("No hay conexión ODBC abierta"));
    Sentencia s;
    revisar(SQLAllocHandle(SQL_HANDLE_STMT, m_handles->dbc, &s.h), SQL_HANDLE_DBC, m_handles->dbc,
            QStringLiteral("No se pudo preparar la consulta ODBC"));
    std::u16string texto = sql.toStdU16String();
    // The UTF-16 text is passed in place through a cast, which holds only while SQLWCHAR is two
    // bytes wide; with another width the build stops here.
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    revisar(SQLExecDirectW(s.h, reinterpret_cast<SQLWCHAR*>(texto.data()), SQL_NTS), SQL_HANDLE_STMT, s.h,
            QStringLiteral("Error en la consulta ODBC"));
    SQLSMALLINT n = 0;
    revisar(SQLNumResultCols(s.h, &n), SQL_HANDLE_STMT, s.h, QStringLiteral("Error en la consulta ODBC"));
    QStringList columnas;
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        SQLWCHAR nombre[256] = {};
        SQLSMALLINT largo = 0, tipo = 0, decimales = 0, nulo = 0;
        SQLULEN tamano = 0;
        revisar(SQLDescribeColW(s.h, i, nombre, 255, &largo, &tipo, &tamano, &decimales, &nulo), SQL_HANDLE_STMT, s.h,
                QStringLiteral("Error en la consulta ODBC"));
        columnas << QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre), largo).toUpper();
    }
    std::vector<std::vector<QVariant>> filas;
    std::vector<char16_t> buffer(4096);
    for (;;) {
        const SQLRETURN rc = SQLFetch(s.h);
        if (rc == SQL_NO_DATA)
            break;
        revisar(rc, SQL_HANDLE_STMT, s.h, QStringLiteral("Error al leer la consulta ODBC"));
        // Values start as invalid QVariants and a NULL column stays so, while an empty text
        // becomes a valid, empty string.
        std::vector<QVariant> fila(static_cast<std::size_t>(n));
        for (SQLSMALLINT i = 1; i <= n; ++i) {
            QString valor;
            bool nulo = false;
            // Long values come in pieces; each call gives what the buffer holds, ended by a zero.
            for (;;) {
                SQLLEN indicador = 0;
                // The buffer takes 4095 characters and the closing zero. A value of 5000 gives
                // 4095 with SQL_SUCCESS_WITH_INFO and, on the next call, 905 with SQL_SUCCESS,
                // which ends the loop.
                const SQLRETURN r = SQLGetData(s.h, i, SQL_C_WCHAR, buffer.data(),
                                               static_cast<SQLLEN>(buffer.size() * sizeof(char16_t)), &indicador);
                if (r == SQL_NO_DATA)
                    break;
                revisar(r, SQL_HANDLE_STMT, s.h, QStringLiteral("Error al leer la consulta ODBC"));
                if (indicador == SQL_NULL_DATA) {
                    nulo = true;
                    break;
                }
                valor += QString::fromUtf16(buffer.data());
                if (r != SQL_SUCCESS_WITH_INFO)
                    break;
            }
            if (!nulo)
                fila[static_cast<std::size_t>(i - 1)] = valor;
        }
        filas.push_back(std::move(fila));
    }
    data::Rows rows(std::move(columnas), std::move(filas));
    rows.first();
    return rows;
}

} // namespace odbc
