/*
 * Opens, creates, closes and drops a Firebird database, and keeps a register of the statements and
 * transactions that use the connection. Before the handle goes, statements are notified first,
 * then transactions, and the attachment's own prepare transaction is committed last. The location
 * and credentials are read only while connecting, so changing them affects the next open() or
 * create().
 */
#include "platform/db/Attachment.h"

#include "platform/db/Firebird.h"

#include <QRegularExpression>

#include <set>

namespace db {

// The sets hold plain pointers and own nothing: each user has to be detached before it is
// destroyed, or close() would call into a dead object.
struct Attachment::Registry {
    std::set<AttachmentUser*> statements;
    std::set<AttachmentUser*> transactions;
};

Attachment::Attachment() : m_registry(std::make_unique<Registry>()) {}

Attachment::Attachment(QString location, Credentials credentials)
    : m_location(std::move(location)), m_credentials(std::move(credentials)), m_registry(std::make_unique<Registry>()) {
}

Attachment::~Attachment() {
    close();
}

void Attachment::setLocation(const QString& location) {
    m_location = location;
}

void Attachment::setCredentials(const Credentials& credentials) {
    m_credentials = credentials;
}

bool Attachment::isRemoteLocation(const QString& location) {
    // "host:path" or "host/port:path"; a single letter before the colon is a drive, and an empty
    // host means this machine's engine.
    static const QRegularExpression remote(QStringLiteral("^[^:/\\\\]{2,}(/[0-9A-Za-z_]+)?:"));
    // "server:/datos/a.fdb" and "server/3050:/datos/a.fdb" match; "C:/datos/a.fdb" does not, as
    // the host needs two characters or more.
    return remote.match(location).hasMatch();
}

bool Attachment::isRemote() const noexcept {
    return isRemoteLocation(m_location);
}

QString Attachment::target() const {
    QString t = m_location.trimmed();
    // The leading colon of an empty host is dropped, so ":C:/datos/a.fdb" is passed to the engine
    // as "C:/datos/a.fdb".
    if (t.startsWith(u':'))
        t.remove(0, 1);
    return t;
}

void Attachment::connect(bool createNew) {
    if (m_handle)
        close();
    if (m_location.trimmed().isEmpty())
        throw Error(QStringLiteral("No se ha indicado la base de datos"));
    fb::Status st;
    Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const QByteArray user = m_credentials.user.toUtf8();
    const QByteArray password = m_credentials.password.toUtf8();
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 1);
    // Page size, database character set and forced writes are set only for a new database; an
    // existing one keeps its own.
    if (createNew) {
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        // Each page reaches the disk before the engine goes on: a program or machine stopped
        // at any moment leaves the file whole.
        dpb->insertInt(&st, isc_dpb_force_write, 1);
    }
    const QByteArray path = target().toLocal8Bit();
    Firebird::IAttachment* handle = nullptr;
    if (createNew)
        handle = fb::provider()->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    else
        handle = fb::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    const bool failed = st.failed();
    // The error is copied out before the status is cleared and thrown only after the parameter
    // block is disposed, so a failed connection does not leak the block. m_handle is assigned last
    // and stays null on failure.
    Error error = failed ? fb::makeError(st.get()) : Error(QString());
    st.clear();
    dpb->dispose();
    if (failed)
        throw error;
    m_handle = handle;
}

void Attachment::open() {
    connect(false);
}

void Attachment::create() {
    connect(true);
}

// Started on first use and then shared by every caller until close() or dropDatabase() commits it.
// It is read-only, sees what others have committed and does not wait on locks.
Firebird::ITransaction* Attachment::prepareTransaction() {
    if (!m_handle)
        throw Error(QStringLiteral("La conexión con la base de datos no está abierta"));
    if (!m_prepareTra) {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_nowait};
        fb::Status st;
        m_prepareTra = m_handle->startTransaction(&st, sizeof tpb, tpb);
        st.check();
    }
    return m_prepareTra;
}

void Attachment::close() noexcept {
    // The loops walk copies because a user may detach itself during the call, and erasing from the
    // set being walked would invalidate the iterator.
    for (AttachmentUser* s : std::set<AttachmentUser*>(m_registry->statements))
        s->attachmentClosing();
    for (AttachmentUser* t : std::set<AttachmentUser*>(m_registry->transactions))
        t->attachmentClosing();
    m_registry->statements.clear();
    m_registry->transactions.clear();
    if (!m_handle)
        return;
    fb::Status st;
    if (m_prepareTra) {
        m_prepareTra->commit(&st);
        // A successful commit also gives up the interface; after a failed one the reference is
        // still held and has to be released here. The same goes for detach below. Errors are
        // cleared, not thrown, because the function is noexcept and the destructor calls it.
        if (st.failed()) {
            st.clear();
            m_prepareTra->release();
        }
        m_prepareTra = nullptr;
    }
    m_handle->detach(&st);
    if (st.failed()) {
        st.clear();
        m_handle->release();
    }
    m_handle = nullptr;
}

void Attachment::dropDatabase() {
    if (!m_handle)
        throw Error(QStringLiteral("La conexión con la base de datos no está abierta"));
    for (AttachmentUser* s : std::set<AttachmentUser*>(m_registry->statements))
        s->attachmentDropping();
    for (AttachmentUser* t : std::set<AttachmentUser*>(m_registry->transactions))
        t->attachmentDropping();
    fb::Status st;
    if (m_prepareTra) {
        // Unlike close(), errors are thrown here. Each pointer is cleared only after its step
        // succeeds, so when the commit or the drop fails the handle stays set and a later close()
        // can still detach it.
        m_prepareTra->commit(&st);
        st.check();
        m_prepareTra = nullptr;
    }
    m_handle->dropDatabase(&st);
    st.check();
    m_handle = nullptr;
}

void Attachment::attachStatement(AttachmentUser* s) {
    m_registry->statements.insert(s);
}
void Attachment::detachStatement(AttachmentUser* s) noexcept {
    m_registry->statements.erase(s);
}
void Attachment::attachTransaction(AttachmentUser* t) {
    m_registry->transactions.insert(t);
}
void Attachment::detachTransaction(AttachmentUser* t) noexcept {
    m_registry->transactions.erase(t);
}
bool Attachment::owns(const AttachmentUser* t) const noexcept {
    // The lookup compares addresses and never dereferences the pointer; the cast is there only
    // because the set stores non-const pointers.
    return m_registry->transactions.count(const_cast<AttachmentUser*>(t)) != 0;
}

} // namespace db
