/*
 * Starts the engine's client once per process and turns its status reports into db::Error. The
 * first call that needs an engine interface, the making of a Status included, goes through
 * master(), which fixes the root folder and prepares the process before it asks for the interface.
 * A Status is handed to engine calls, and its check() throws what makeError() reads from the
 * status vector.
 */
#include "platform/db/Client.h"

#include "platform/db/Firebird.h"
#include "platform/db/IcuLibraries.h"
#include "platform/db/ProcessMemory.h"
#include "platform/db/SharedMutexes.h"

#include "platform/text/Win1252.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <vector>

namespace db {
namespace {
QString g_root;
bool g_started = false;
} // namespace

void Client::setRoot(const QString& folder) {
    // Once the client has started its root is fixed, so a later choice is dropped without an
    // error.
    if (g_started)
        return;
    g_root = folder;
}

void Client::setDefaultRoot() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/firebird");
    if (QFileInfo::exists(beside + QStringLiteral("/firebird.conf")))
        setRoot(beside);
    else
        setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
}

QString Client::root() {
    const QByteArray env = qgetenv("FIREBIRD");
    return env.isEmpty() ? g_root : QString::fromLocal8Bit(env);
}

namespace fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* instance = [] {
        // The engine takes its root from FIREBIRD, so the folder must be in the environment before
        // the interface is asked for; a value already there is kept.
        if (qgetenv("FIREBIRD").isEmpty() && !g_root.isEmpty())
            qputenv("FIREBIRD", g_root.toLocal8Bit());
        g_started = true;
        // Before the engine makes its first shared mutex and looks for the Unicode library.
        sharedMutexesRecover();
        icuProbesAnswered();
        keepFreedMemory();
        return Firebird::fb_get_master_interface();
    }();
    return instance;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* instance = master()->getUtilInterface();
    return instance;
}

Firebird::IProvider* provider() {
    static Firebird::IProvider* instance = master()->getDispatcher();
    return instance;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() {
    m_status->dispose();
}

bool Status::failed() const {
    return (m_status->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (failed()) {
        // The error copies what it needs first, because clearing the status erases the vector it
        // is read from.
        Error e = makeError(m_status);
        m_wrapper.clearException();
        throw e;
    }
}

// The vector is a run of kind and value pairs up to isc_arg_end; a counted string takes a third
// cell. An argument joins the last code before it: a key violation followed by the strings PK_A
// and T becomes one code with the arguments PK_A and T. A kind not handled here is skipped with
// its value.
Error makeError(Firebird::IStatus* status) {
    const intptr_t* vector = status->getErrors();
    std::vector<EngineCode> codes;
    int osError = 0;
    const auto argument = [&codes](const QString& text) {
        if (!codes.empty())
            codes.back().arguments.push_back(text);
    };
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_gds) {
            codes.push_back({.code = static_cast<long>(value), .arguments = {}});
        } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
            const char* s = reinterpret_cast<const char*>(value);
            argument(text::fromWin1252(s, qstrlen(s)));
        } else if (kind == isc_arg_cstring) {
            // Here value is the length and the next cell points to the text, which needs no final
            // zero.
            const char* s = reinterpret_cast<const char*>(*p++);
            argument(text::fromWin1252(s, static_cast<int>(value)));
        } else if (kind == isc_arg_number) {
            argument(QString::number(static_cast<qint64>(value)));
        } else if (kind == isc_arg_unix) {
            osError = static_cast<int>(value);
        }
    }
    char text[2048];
    util()->formatStatus(text, sizeof text, status);
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, reinterpret_cast<const ISC_STATUS*>(vector));
    const int sqlCode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
    return Error::fromEngine(text::fromWin1252(text, qstrlen(text)), std::move(codes), sqlCode,
                             QString::fromLatin1(state), osError);
}

} // namespace fb
} // namespace db
