#include "platform/db/Services.h"

#include "platform/db/Attachment.h"
#include "platform/db/Firebird.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace db {
namespace {

struct ServiceHandle {
    Firebird::IService* service = nullptr;
    ~ServiceHandle() {
        if (service) {
            fb::Status st;
            service->detach(&st);
            if (st.failed()) {
                st.clear();
                service->release();
            }
        }
    }
};

class Spb {
public:
    explicit Spb(unsigned kind) {
        m_builder = fb::util()->getXpbBuilder(&m_st, kind, nullptr, 0);
        m_st.check();
    }
    ~Spb() { m_builder->dispose(); }
    Spb(const Spb&) = delete;
    Spb& operator=(const Spb&) = delete;
    void tag(unsigned char t) { m_builder->insertTag(&m_st, t), m_st.check(); }
    void text(unsigned char t, const QString& v) {
        const QByteArray bytes = v.toLocal8Bit();
        m_builder->insertString(&m_st, t, bytes.constData());
        m_st.check();
    }
    void number(unsigned char t, unsigned v) { m_builder->insertInt(&m_st, t, static_cast<int>(v)), m_st.check(); }
    void byte(unsigned char t, unsigned char v) { m_builder->insertBytes(&m_st, t, &v, 1), m_st.check(); }
    unsigned length() { return m_builder->getBufferLength(&m_st); }
    const unsigned char* buffer() { return m_builder->getBuffer(&m_st); }

private:
    fb::Status m_st;
    Firebird::IXpbBuilder* m_builder = nullptr;
};

Firebird::IService* attach(const QString& server, const Credentials& credentials) {
    Spb spb(Firebird::IXpbBuilder::SPB_ATTACH);
    if (!credentials.user.isEmpty())
        spb.text(isc_spb_user_name, credentials.user);
    if (!credentials.password.isEmpty())
        spb.text(isc_spb_password, credentials.password);
    const QByteArray name =
        (server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr")).toLocal8Bit();
    fb::Status st;
    Firebird::IService* s = fb::provider()->attachServiceManager(&st, name.constData(), spb.length(), spb.buffer());
    st.check();
    return s;
}

// Reads the service's output until it ends, passing each line on.
void drain(Firebird::IService* service, const Services::LineSink& sink) {
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char out[16384];
    fb::Status st;
    for (;;) {
        service->query(&st, 0, nullptr, sizeof items, items, sizeof out, out);
        st.check();
        const unsigned char* p = out;
        bool finished = false;
        while (p < out + sizeof out && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item != isc_info_svc_line) {
                finished = true;
                break;
            }
            const unsigned len = static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
            p += 2;
            if (len == 0) {
                finished = true;
                break;
            }
            if (sink)
                sink(text::fromWin1252(reinterpret_cast<const char*>(p), len));
            p += len;
        }
        if (finished || *out == isc_info_end)
            return;
    }
}

struct FlagMap {
    unsigned option;
    unsigned engineFlag;
};

unsigned engineFlags(unsigned options, std::initializer_list<FlagMap> map) {
    unsigned flags = 0;
    for (const FlagMap& m : map)
        if (options & m.option)
            flags |= m.engineFlag;
    return flags;
}

// Starts the action described by `spb` and passes its output on until it ends.
void run(const QString& server, const Credentials& credentials, Spb& spb, const Services::LineSink& sink) {
    ServiceHandle h;
    h.service = attach(server, credentials);
    fb::Status st;
    h.service->start(&st, spb.length(), spb.buffer());
    st.check();
    drain(h.service, sink);
}

} // namespace

Services::Services(QString server, Credentials credentials)
    : m_server(std::move(server)), m_credentials(std::move(credentials)) {}

void Services::backup(const QString& database, const QString& backupFile, unsigned options, bool verbose,
                      const LineSink& sink) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.text(isc_spb_dbname, database);
    spb.text(isc_spb_bkp_file, backupFile);
    const unsigned flags = engineFlags(options, {{IgnoreChecksums, isc_spb_bkp_ignore_checksums},
                                                 {IgnoreLimbo, isc_spb_bkp_ignore_limbo},
                                                 {MetadataOnly, isc_spb_bkp_metadata_only},
                                                 {NoGarbageCollect, isc_spb_bkp_no_garbage_collect},
                                                 {OldDescriptions, isc_spb_bkp_old_descriptions},
                                                 {NonTransportable, isc_spb_bkp_non_transportable},
                                                 {ConvertExternalTables, isc_spb_bkp_convert}});
    if (flags)
        spb.number(isc_spb_options, flags);
    if (verbose)
        spb.tag(isc_spb_verbose);
    run(m_server, m_credentials, spb, verbose ? sink : LineSink());
}

void Services::restore(const QString& backupFile, const QString& database, int pageSize, unsigned options, bool verbose,
                       const LineSink& sink) const {
    if (!(options & Replace) && m_server.isEmpty() && QFileInfo::exists(database))
        throw Error(QStringLiteral("La base de datos ") + database + QStringLiteral(" ya existe"));
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    spb.text(isc_spb_bkp_file, backupFile);
    spb.text(isc_spb_dbname, database);
    if (pageSize > 0)
        spb.number(isc_spb_res_page_size, static_cast<unsigned>(pageSize));
    const unsigned flags = ((options & Replace) ? isc_spb_res_replace : isc_spb_res_create) |
                           engineFlags(options, {{DeactivateIndexes, isc_spb_res_deactivate_idx},
                                                 {NoShadow, isc_spb_res_no_shadow},
                                                 {NoValidity, isc_spb_res_no_validity},
                                                 {OneAtATime, isc_spb_res_one_at_a_time},
                                                 {UseAllSpace, isc_spb_res_use_all_space}});
    spb.number(isc_spb_options, flags);
    if (verbose)
        spb.tag(isc_spb_verbose);
    run(m_server, m_credentials, spb, verbose ? sink : LineSink());
}

void Services::validate(const QString& database, const LineSink& sink) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.text(isc_spb_dbname, database);
    spb.number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    run(m_server, m_credentials, spb, sink);
}

void Services::setForcedWrites(const QString& database, bool forced) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_properties);
    spb.text(isc_spb_dbname, database);
    spb.byte(isc_spb_prp_write_mode, forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    run(m_server, m_credentials, spb, LineSink());
}

namespace {

// The description the engine keeps of a prepared transaction over several databases: a version
// byte, then items of a tag, a length byte and the value; each database gives its path, then
// the transaction's number there.
std::vector<Services::LimboTransaction::Half> halvesOf(const QByteArray& description) {
    enum : unsigned char { DatabasePath = 2, TransactionId = 3 };
    std::vector<Services::LimboTransaction::Half> halves;
    const auto* p = reinterpret_cast<const unsigned char*>(description.constData());
    const unsigned char* end = p + description.size();
    if (p < end)
        ++p; // version
    while (p + 2 <= end) {
        const unsigned char tag = p[0];
        const unsigned len = p[1];
        p += 2;
        if (p + len > end)
            break;
        if (tag == DatabasePath) {
            halves.push_back({text::fromWin1252(reinterpret_cast<const char*>(p), static_cast<int>(len)), 0});
        } else if (tag == TransactionId && !halves.empty()) {
            quint64 id = 0;
            for (unsigned i = 0; i < len && i < 8; ++i)
                id |= static_cast<quint64>(p[i]) << (8 * i);
            halves.back().id = static_cast<qint64>(id);
        }
        p += len;
    }
    return halves;
}

enum class HalfState { Prepared, Committed, RolledBack, Missing, Unreachable };

HalfState stateIn(Attachment& database, qint64 id) {
    const QVariant state = database.scalar(
        QStringLiteral("SELECT RDB$TRANSACTION_STATE FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_ID = ?"), {id});
    if (state.isNull())
        return HalfState::Missing;
    switch (state.toInt()) {
    case 1:
        return HalfState::Prepared;
    case 2:
        return HalfState::Committed;
    default:
        return HalfState::RolledBack;
    }
}

// Takes up a prepared transaction of this database again and ends it.
void finish(Attachment& database, qint64 id, bool commit) {
    unsigned char number[8];
    const unsigned len = id > 0x7fffffff ? 8u : 4u;
    for (unsigned i = 0; i < len; ++i)
        number[i] = static_cast<unsigned char>(static_cast<quint64>(id) >> (8 * i));
    fb::Status st;
    Firebird::ITransaction* tra = database.handle()->reconnectTransaction(&st, len, number);
    st.check();
    if (commit)
        tra->commit(&st);
    else
        tra->rollback(&st);
    if (st.failed()) {
        Error e = fb::makeError(st.get());
        st.clear();
        tra->release();
        throw e;
    }
}

bool sameDatabase(const QString& recorded, const Attachment& database) {
    const auto bare = [](QString l) {
        l = l.trimmed();
        if (l.startsWith(u':'))
            l.remove(0, 1);
        return l;
    };
    return bare(recorded).compare(bare(database.location()), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<Services::LimboTransaction> Services::listLimbo(Attachment& database) {
    std::vector<LimboTransaction> out;
    Transaction tr(database, Isolation::ReadCommitted, true);
    Statement q(database, QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM "
                                         "RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE = 1"));
    q.execute(tr);
    while (q.next())
        out.push_back({q.asInt64(0), halvesOf(q.asBytes(1))});
    return out;
}

Services::LimboOutcome Services::recoverLimbo(Attachment& database) {
    LimboOutcome outcome;
    for (const LimboTransaction& t : listLimbo(database)) {
        const auto leave = [&](const QString& why) {
            outcome.unresolved << QStringLiteral("Transacción %1: ").arg(t.id) + why;
        };
        QString unreachableWhy;
        // Every half in the order the program prepared and committed them: its database
        // attached and what became of it there.
        struct Half {
            std::unique_ptr<Attachment> own; // the other databases
            Attachment* database = nullptr;
            qint64 id = 0;
            HalfState state = HalfState::Unreachable;
        };
        std::vector<Half> halves;
        for (const LimboTransaction::Half& h : t.halves) {
            Half half;
            half.id = h.id;
            if (sameDatabase(h.location, database)) {
                half.database = &database;
                half.state = HalfState::Prepared;
            } else {
                half.own = std::make_unique<Attachment>(h.location, database.credentials());
                half.database = half.own.get();
                try {
                    half.own->open();
                    half.state = stateIn(*half.own, h.id);
                } catch (const Error& e) {
                    half.state = HalfState::Unreachable;
                    unreachableWhy = QStringLiteral("no se pudo conectar la Base de Datos ") + h.location +
                                     QStringLiteral(": ") + e.message();
                }
            }
            halves.push_back(std::move(half));
        }
        // A committed half commits and a rolled-back one rolls back. A half whose record is gone
        // was committed when it comes before every prepared one (the commit ends the record)
        // and was never prepared when it comes after one. Every half prepared: the program had
        // decided to commit.
        bool commit = false, rollback = false, unreachable = halves.size() < 2, preparedSeen = false;
        for (const Half& h : halves) {
            switch (h.state) {
            case HalfState::Prepared:
                preparedSeen = true;
                break;
            case HalfState::Committed:
                commit = true;
                break;
            case HalfState::RolledBack:
                rollback = true;
                break;
            case HalfState::Missing:
                (preparedSeen ? rollback : commit) = true;
                break;
            case HalfState::Unreachable:
                unreachable = true;
                break;
            }
        }
        // Left for someone who can tell.
        if (unreachable) {
            leave(unreachableWhy.isEmpty() ? QStringLiteral("no registra la otra Base de Datos que abarca")
                                           : unreachableWhy);
            continue;
        }
        if (commit && rollback) {
            leave(QStringLiteral("una de sus partes quedó confirmada y otra deshecha"));
            continue;
        }
        try {
            for (Half& h : halves)
                if (h.state == HalfState::Prepared && h.database != &database)
                    finish(*h.database, h.id, !rollback);
            finish(database, t.id, !rollback);
            ++outcome.resolved;
        } catch (const Error& e) {
            leave(e.message());
        }
    }
    return outcome;
}

} // namespace db
