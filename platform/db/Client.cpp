#include "platform/db/Client.h"

#include "platform/db/Firebird.h"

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
        if (qgetenv("FIREBIRD").isEmpty() && !g_root.isEmpty())
            qputenv("FIREBIRD", g_root.toLocal8Bit());
        g_started = true;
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
        Error e = makeError(m_status);
        m_wrapper.clearException();
        throw e;
    }
}

Error makeError(Firebird::IStatus* status) {
    const intptr_t* vector = status->getErrors();
    std::vector<long> codes;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_end)
            break;
        const intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
        else if (kind == isc_arg_cstring)
            ++p; // length then pointer
    }
    char text[2048];
    util()->formatStatus(text, sizeof text, status);
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, reinterpret_cast<const ISC_STATUS*>(vector));
    const int sqlCode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
    return Error(text::fromWin1252(text, qstrlen(text)), std::move(codes), sqlCode, QString::fromLatin1(state));
}

} // namespace fb
} // namespace db
