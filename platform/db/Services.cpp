#include "platform/db/Services.h"

#include "platform/db/Attachment.h"
#include "platform/db/Firebird.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"
#include "platform/text/Win1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace db {
namespace {

constexpr long kNotOwner = 335544788; // Unable to perform operation: only SYSDBA or the owner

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

// How long a service may stay silent before it is given up: a long backup or validation speaks
// at least once in this time; the list of transactions in limbo answers at once or waits on a
// transaction that a running program holds.
constexpr int kActionSilence = 600;
constexpr int kListSilence = 10;
// A partial file of a backup or restore untouched this long (seconds) was left by one that was
// killed: a running one writes to its file all the time.
constexpr qint64 kStalePartial = 30 * 60;

// One question to a running service, waiting at most a second for its answer: the items the
// answer holds, in order, and whether the wait ran out before the service had more to say.
struct Answer {
    std::vector<std::pair<unsigned char, QByteArray>> items;
    bool waiting = false;
};

Answer ask(Firebird::IService* service, unsigned char item) {
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0, isc_info_end};
    const unsigned char items[] = {item};
    unsigned char out[16384];
    fb::Status st;
    service->query(&st, sizeof send, send, sizeof items, items, sizeof out, out);
    st.check();
    Answer a;
    const unsigned char* p = out;
    const unsigned char* end = out + sizeof out;
    while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag == isc_info_svc_timeout || tag == isc_info_data_not_ready) {
            a.waiting = true;
            continue;
        }
        if (tag == isc_info_truncated || p + 2 > end)
            break;
        const unsigned len = static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
        p += 2;
        if (p + len > end)
            break;
        a.items.emplace_back(tag, QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len)));
        p += len;
    }
    return a;
}

// Reads the service's output of kind `item` until it ends, passing each piece on. A service
// silent for `silence` seconds is given up: the call fails rather than wait for ever.
void drain(Firebird::IService* service, unsigned char item, int silence,
           const std::function<void(const QByteArray&)>& piece) {
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        const Answer a = ask(service, item);
        bool spoke = false;
        for (const auto& [tag, bytes] : a.items)
            if (tag == item && !bytes.isEmpty()) {
                spoke = true;
                piece(bytes);
            }
        if (spoke) {
            quiet.restart();
            continue;
        }
        if (!a.waiting)
            return;
        if (quiet.elapsed() > qint64(silence) * 1000)
            throw Error(QStringLiteral("el motor no respondió en %1 segundos").arg(silence));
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

// The embedded engine asks for another volume when a backup file ends too soon or cannot grow: on
// the program's terminal, or on its standard input when it has none, and waits there for ever.
// Once it reads the end of its input it ends the action instead. So, before the first action
// through the embedded engine, the program gives its terminal up and reads its standard input
// from the null device: a window program reads nothing from either.
void leaveTerminal() {
    static std::once_flag once;
    std::call_once(once, [] {
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
        if (tty >= 0) {
            // A session leader would hang its own process group up as it lets go.
            struct sigaction ignore {
            }, before{};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGHUP, &ignore, &before);
            ::ioctl(tty, TIOCNOTTY);
            ::sigaction(SIGHUP, &before, nullptr);
            ::close(tty);
        }
        const int none = ::open("/dev/null", O_RDONLY);
        if (none >= 0) {
            ::dup2(none, STDIN_FILENO);
            ::close(none);
        }
    });
}

// Starts the action described by `spb` and passes its output on until it ends.
void run(const QString& server, const Credentials& credentials, Spb& spb, const Services::LineSink& sink,
         int silence = kActionSilence) {
    if (server.isEmpty())
        leaveTerminal();
    ServiceHandle h;
    h.service = attach(server, credentials);
    fb::Status st;
    h.service->start(&st, spb.length(), spb.buffer());
    st.check();
    drain(h.service, isc_info_svc_line, silence, [&](const QByteArray& line) {
        if (sink)
            sink(text::fromWin1252(line));
    });
}

// The output of a backup or restore, verbose, passed on to the caller's sink while watching for
// the line by which the engine reports the action ended whole. A restore of a file cut short, or
// one whose next volume the engine could not ask for, ends the service without an error and
// without that line.
class Completion {
public:
    Completion(const char* finalLine, const Services::LineSink& sink) : m_final(finalLine), m_sink(sink) {}
    Services::LineSink sink() {
        return [this](const QString& line) {
            if (line.contains(QLatin1String(m_final)))
                m_whole = true;
            if (m_sink)
                m_sink(line);
        };
    }
    bool whole() const noexcept { return m_whole; }

private:
    const char* m_final;
    const Services::LineSink& m_sink;
    bool m_whole = false;
};

// Runs the work; a failure is told with `what` before the engine's words, its codes kept.
template <class Work> void runTelling(const QString& what, Work work) {
    try {
        work();
    } catch (const Error& e) {
        throw Error(what + e.message(), e.codes(), e.sqlCode(), e.sqlState());
    }
}

// A file an action of the engine writes under a name of its own: removed when the action fails
// or stops, given its final name only once whole.
class PartialFile {
public:
    explicit PartialFile(QString path) : m_path(std::move(path)) {}
    ~PartialFile() {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const QString& path() const noexcept { return m_path; }
    // Takes `target`'s place, with the permissions of the file `like` when there is one and the
    // file is this program's to change (a server may have written it under its own user).
    void moveTo(const QString& target, const QString& like) {
        std::optional<QFileDevice::Permissions> permissions;
        const QFileInfo model(like);
        if (!like.isEmpty() && model.exists() && QFileInfo(m_path).ownerId() == ::geteuid())
            permissions = model.permissions();
        try {
            files::moveReplacing(m_path, target, permissions);
        } catch (const files::Error& e) {
            throw Error(QStringLiteral("No se pudo dejar el archivo ") + target + QStringLiteral(" en su lugar: ") +
                        e.reason());
        }
        m_path.clear();
    }

private:
    QString m_path;
};

} // namespace

Services::Services(QString server, Credentials credentials)
    : m_server(std::move(server)), m_credentials(std::move(credentials)) {}

void Services::backup(const QString& database, const QString& backupFile, unsigned options, bool verbose,
                      const LineSink& sink) const {
    // Written under a name of its own: the backup takes its name only once the engine ended it
    // whole, so a kill or a failure never leaves a partial backup under the name a restore reads.
    files::removeStaleBeside(backupFile, kStalePartial);
    PartialFile partial(files::besideName(backupFile));
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.text(isc_spb_dbname, database);
    spb.text(isc_spb_bkp_file, partial.path());
    const unsigned flags = engineFlags(options, {{IgnoreChecksums, isc_spb_bkp_ignore_checksums},
                                                 {IgnoreLimbo, isc_spb_bkp_ignore_limbo},
                                                 {MetadataOnly, isc_spb_bkp_metadata_only},
                                                 {NoGarbageCollect, isc_spb_bkp_no_garbage_collect},
                                                 {OldDescriptions, isc_spb_bkp_old_descriptions},
                                                 {NonTransportable, isc_spb_bkp_non_transportable},
                                                 {ConvertExternalTables, isc_spb_bkp_convert}});
    if (flags)
        spb.number(isc_spb_options, flags);
    spb.tag(isc_spb_verbose);
    const LineSink none;
    Completion completion("closing file, committing, and finishing", verbose ? sink : none);
    runTelling(QStringLiteral("No se pudo sacar la copia ") + backupFile + QStringLiteral(": "), [&] {
        run(m_server, m_credentials, spb, completion.sink());
        if (!completion.whole())
            throw Error(QStringLiteral("el motor no terminó la copia"));
    });
    partial.moveTo(backupFile, database);
}

void Services::restore(const QString& backupFile, const QString& database, int pageSize, unsigned options, bool verbose,
                       const LineSink& sink) const {
    if (!(options & Replace) && QFileInfo::exists(database))
        throw Error(QStringLiteral("La base de datos ") + database + QStringLiteral(" ya existe"));
    // Restored under a name of its own and given the target's name only once whole.
    files::removeStaleBeside(database, kStalePartial);
    PartialFile partial(files::besideName(database));
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    spb.text(isc_spb_bkp_file, backupFile);
    spb.text(isc_spb_dbname, partial.path());
    if (pageSize > 0)
        spb.number(isc_spb_res_page_size, static_cast<unsigned>(pageSize));
    const unsigned flags = isc_spb_res_create | engineFlags(options, {{DeactivateIndexes, isc_spb_res_deactivate_idx},
                                                                      {NoShadow, isc_spb_res_no_shadow},
                                                                      {NoValidity, isc_spb_res_no_validity},
                                                                      {OneAtATime, isc_spb_res_one_at_a_time},
                                                                      {UseAllSpace, isc_spb_res_use_all_space}});
    spb.number(isc_spb_options, flags);
    spb.tag(isc_spb_verbose);
    const LineSink none;
    Completion completion("finishing, closing, and going home", verbose ? sink : none);
    runTelling(QStringLiteral("No se pudo restaurar la base de datos ") + database + QStringLiteral(": "), [&] {
        run(m_server, m_credentials, spb, completion.sink());
        if (!completion.whole())
            throw Error(QStringLiteral("la copia ") + backupFile +
                        QStringLiteral(" está incompleta o dañada; no se restauró nada"));
        // Whatever the file it came from said: a restored database writes each page through.
        setForcedWrites(partial.path(), true);
    });
    partial.moveTo(database, QFileInfo::exists(database) ? database : QString());
}

void Services::validate(const QString& database, const LineSink& sink, unsigned options) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.text(isc_spb_dbname, database);
    // Mending validates the whole database as well; the engine refuses the two asked together.
    const unsigned accion = (options & Mend) ? isc_spb_rpr_mend_db : isc_spb_rpr_validate_db;
    spb.number(isc_spb_options, accion | isc_spb_rpr_full |
                                    engineFlags(options, {{ValidateIgnoreChecksums, isc_spb_rpr_ignore_checksum}}));
    run(m_server, m_credentials, spb, sink);
}

void Services::sweep(const QString& database) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.text(isc_spb_dbname, database);
    spb.number(isc_spb_options, isc_spb_rpr_sweep_db);
    run(m_server, m_credentials, spb, LineSink());
}

void Services::setForcedWrites(const QString& database, bool forced) const {
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_properties);
    spb.text(isc_spb_dbname, database);
    spb.byte(isc_spb_prp_write_mode, forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    run(m_server, m_credentials, spb, LineSink());
}

bool Services::copyDatabase(const QString& source, const QString& target, Existing existing) const {
    if (existing == Existing::Refuse && QFileInfo::exists(target))
        return false;
    const QString beside = files::besideName(target);
    if (!QFile::copy(source, beside)) {
        QFile::remove(beside);
        return false;
    }
    try {
        setForcedWrites(beside, true);
    } catch (const Error& e) {
        // Only the database's owner may change it: the copy stays as its source was. Any other
        // answer says the file is not a database the engine can open.
        if (!e.hasCode(kNotOwner)) {
            QFile::remove(beside);
            return false;
        }
    }
    // A replaced database keeps the permissions it had.
    const QFileInfo replaced(target);
    try {
        files::moveReplacing(beside, target, replaced.exists() ? std::optional(replaced.permissions()) : std::nullopt);
    } catch (const files::Error&) {
        QFile::remove(beside);
        return false;
    }
    return true;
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

enum class HalfState { Prepared, Committed, RolledBack, Unreachable, Refused };

// A prepared half taken up again, or what the engine answered about it: a transaction no
// longer in limbo is reported with the state it ended in.
struct Reconnected {
    Firebird::ITransaction* transaction = nullptr;
    HalfState state = HalfState::Refused;
    QString why;
};

// The state word of the engine's "transaction is not in limbo" answer ("committed", "rolled
// back", "dead", …); empty for any other refusal.
QString endedState(Firebird::IStatus* status) {
    bool next = false;
    for (const intptr_t* p = status->getErrors(); *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_cstring) {
            const auto len = static_cast<int>(*p++);
            const char* text = reinterpret_cast<const char*>(*p++);
            if (next)
                return QString::fromLatin1(text, len).trimmed();
            continue;
        }
        const intptr_t value = *p++;
        if (kind == isc_arg_gds)
            next = value == isc_tra_state;
        else if (kind == isc_arg_string && next)
            return QString::fromLatin1(reinterpret_cast<const char*>(value)).trimmed();
    }
    return {};
}

Reconnected reconnect(Attachment& database, qint64 id) {
    unsigned char number[8];
    const unsigned len = id > 0x7fffffff ? 8u : 4u;
    for (unsigned i = 0; i < len; ++i)
        number[i] = static_cast<unsigned char>(static_cast<quint64>(id) >> (8 * i));
    fb::Status st;
    Reconnected r;
    r.transaction = database.handle()->reconnectTransaction(&st, len, number);
    if (!st.failed()) {
        r.state = HalfState::Prepared;
        return r;
    }
    r.transaction = nullptr;
    const QString ended = endedState(st.get());
    r.why = fb::makeError(st.get()).message();
    st.clear();
    if (ended.isEmpty())
        r.state = HalfState::Refused;
    else
        r.state = ended.compare(QLatin1String("committed"), Qt::CaseInsensitive) == 0 ? HalfState::Committed
                                                                                      : HalfState::RolledBack;
    return r;
}

// Lets go of a half taken up again without ending it: it stays in limbo.
void disconnect(Firebird::ITransaction* tra) noexcept {
    fb::Status st;
    tra->disconnect(&st);
    if (st.failed()) {
        st.clear();
        tra->release();
    }
}

// Ends a half taken up again; the handle is gone afterwards.
void finish(Firebird::ITransaction* tra, bool commit) {
    fb::Status st;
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

// The prepared transactions the engine recorded, with what it recorded of them, read from the
// table itself rather than through its index, which may have lost an entry the table still holds.
std::map<qint64, QByteArray> recordedLimbo(Attachment& database) {
    std::map<qint64, QByteArray> out;
    Transaction tr(database, Isolation::ReadCommitted, true);
    Statement q(database, QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM "
                                         "RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE = 1 PLAN (RDB$TRANSACTIONS "
                                         "NATURAL)"));
    q.execute(tr);
    while (q.next())
        out[q.asInt64(0)] = q.isNull(1) ? QByteArray() : q.asBytes(1);
    return out;
}

// The transactions that connections still open hold in the database.
std::set<qint64> liveTransactions(Attachment& database) {
    std::set<qint64> out;
    Transaction tr(database, Isolation::RepeatableRead, true);
    Statement q(database, QStringLiteral("SELECT MON$TRANSACTION_ID FROM MON$TRANSACTIONS"));
    q.execute(tr);
    while (q.next())
        out.insert(q.asInt64(0));
    return out;
}

// A number of the engine's answers: `len` bytes, the lowest first.
qint64 littleEndian(const unsigned char* p, unsigned len) {
    quint64 v = 0;
    for (unsigned i = 0; i < len; ++i)
        v |= static_cast<quint64>(p[i]) << (8 * i);
    return static_cast<qint64>(v);
}

// The engine's answer to the list of transactions in limbo: for each one its number, then, when
// the engine knows them, each database it spans with its number there.
std::vector<Services::LimboTransaction> parseLimboList(const QByteArray& answer) {
    std::vector<Services::LimboTransaction> out;
    const auto* p = reinterpret_cast<const unsigned char*>(answer.constData());
    const unsigned char* end = p + answer.size();
    using Half = Services::LimboTransaction::Half;
    const auto half = [&]() -> Half* {
        if (out.empty())
            return nullptr;
        auto& halves = out.back().halves;
        return halves.empty() ? nullptr : &halves.back();
    };
    while (p < end && *p != isc_info_flag_end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        unsigned size = 0;
        switch (tag) {
        case isc_spb_single_tra_id:
        case isc_spb_multi_tra_id:
        case isc_spb_tra_id:
            size = 4;
            break;
        case isc_spb_single_tra_id_64:
        case isc_spb_multi_tra_id_64:
        case isc_spb_tra_id_64:
            size = 8;
            break;
        case isc_spb_tra_state:
        case isc_spb_tra_advise:
            size = 1;
            break;
        case isc_spb_tra_host_site:
        case isc_spb_tra_remote_site:
        case isc_spb_tra_db_path:
            if (p + 2 > end)
                return out;
            size = 2 + (static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8);
            break;
        default:
            throw Error(QStringLiteral("respuesta desconocida del motor en la lista de transacciones en el limbo"));
        }
        if (p + size > end)
            return out;
        if (tag == isc_spb_single_tra_id || tag == isc_spb_multi_tra_id || tag == isc_spb_single_tra_id_64 ||
            tag == isc_spb_multi_tra_id_64) {
            out.push_back({littleEndian(p, size), {}});
        } else if (!out.empty() && (tag == isc_spb_tra_db_path || tag == isc_spb_tra_id || tag == isc_spb_tra_id_64)) {
            // A half ends when the item it already has comes again.
            const bool path = tag == isc_spb_tra_db_path;
            Half* h = half();
            if (!h || (path ? !h->location.isEmpty() : h->id != 0)) {
                out.back().halves.push_back({});
                h = half();
            }
            if (path)
                h->location = text::fromWin1252(reinterpret_cast<const char*>(p + 2), static_cast<qsizetype>(size - 2));
            else
                h->id = littleEndian(p, size);
        }
        p += size;
    }
    return out;
}

// The transactions in limbo as the engine itself lists them, through its services interface:
// what its inventory of transactions marks as prepared, whatever the table of their records holds.
std::vector<Services::LimboTransaction> engineLimbo(const Attachment& database) {
    QString server;
    QString file = database.location();
    if (Attachment::isRemoteLocation(file)) {
        const qsizetype colon = file.indexOf(u':');
        server = file.left(colon);
        file = file.mid(colon + 1);
    } else if (file.startsWith(u':')) {
        file.remove(0, 1);
    }
    if (server.isEmpty())
        leaveTerminal();
    Spb spb(Firebird::IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.text(isc_spb_dbname, file);
    spb.number(isc_spb_options, isc_spb_rpr_list_limbo_trans);
    ServiceHandle h;
    h.service = attach(server, database.credentials());
    fb::Status st;
    h.service->start(&st, spb.length(), spb.buffer());
    st.check();
    QByteArray answer;
    drain(h.service, isc_info_svc_limbo_trans, kListSilence, [&](const QByteArray& piece) { answer += piece; });
    return parseLimboList(answer);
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

// Whether nothing recorded of the transaction names a database other than this one.
bool spansThisAlone(const Services::LimboTransaction& t, const Attachment& database) {
    return std::all_of(t.halves.begin(), t.halves.end(),
                       [&](const Services::LimboTransaction::Half& h) { return sameDatabase(h.location, database); });
}

// A transaction in limbo that names no other database (its record lost, or it was prepared
// alone): no decision to commit was recorded anywhere, so it is rolled back. Of one spanning two
// databases, the other half names this one and a recovery from there ends both alike.
void rollBackAlone(Attachment& database, qint64 id, Services::LimboOutcome& outcome) {
    Reconnected taken = reconnect(database, id);
    switch (taken.state) {
    case HalfState::Prepared:
        try {
            finish(taken.transaction, false);
            ++outcome.resolved;
        } catch (const Error& e) {
            outcome.unresolved << QStringLiteral("Transacción %1: ").arg(id) + e.message();
        }
        return;
    case HalfState::Committed:
    case HalfState::RolledBack:
        ++outcome.alreadyEnded;
        return;
    case HalfState::Unreachable:
    case HalfState::Refused:
        outcome.unresolved << QStringLiteral("Transacción %1: ").arg(id) + taken.why;
        return;
    }
}

} // namespace

std::vector<Services::LimboTransaction> Services::listLimbo(Attachment& database) {
    // The engine's own list says which transactions are in limbo: the table of their records may
    // lack one of them. Nothing is taken up here: a half taken up and let go again can end up
    // rolled back while its other half is committed. A program still running that holds a
    // prepared transaction makes the engine wait for it: after a while the list is given up and
    // the record alone tells, as the recovery leaves those to their program anyway. A recorded
    // one that a connection still holds is known to make it wait, so the record tells at once.
    std::vector<LimboTransaction> listed;
    const std::map<qint64, QByteArray> recorded = recordedLimbo(database);
    const auto fromRecord = [&] {
        for (const auto& [id, description] : recorded)
            listed.push_back({id, halvesOf(description)});
        return listed;
    };
    if (!recorded.empty()) {
        const std::set<qint64> live = liveTransactions(database);
        if (std::any_of(recorded.cbegin(), recorded.cend(), [&](const auto& r) { return live.count(r.first) > 0; }))
            return fromRecord();
    }
    try {
        listed = engineLimbo(database);
    } catch (const Error&) {
        return fromRecord();
    }
    // The databases each one spans, as the program reached them, from its record where there is one.
    for (LimboTransaction& t : listed) {
        const auto r = recorded.find(t.id);
        if (r != recorded.end()) {
            std::vector<LimboTransaction::Half> halves = halvesOf(r->second);
            if (!halves.empty())
                t.halves = std::move(halves);
        }
    }
    return listed;
}

Services::LimboOutcome Services::recoverLimbo(Attachment& database) {
    return recoverLimbo(database, listLimbo(database));
}

Services::LimboOutcome Services::recoverLimbo(Attachment& database, const std::vector<LimboTransaction>& listed) {
    LimboOutcome outcome;
    if (listed.empty())
        return outcome;
    // Read after the list: a transaction prepared by a program still running is held by its
    // connection until that program ends it.
    const std::set<qint64> live = liveTransactions(database);
    for (const LimboTransaction& t : listed) {
        const auto leave = [&](const QString& why) {
            outcome.unresolved << QStringLiteral("Transacción %1: ").arg(t.id) + why;
        };
        if (live.count(t.id)) {
            ++outcome.live;
            continue;
        }
        if (spansThisAlone(t, database)) {
            rollBackAlone(database, t.id, outcome);
            continue;
        }
        // Every half in the order the program prepared and committed them: its database
        // attached, its transaction taken up again or what the engine says became of it.
        struct Half {
            std::unique_ptr<Attachment> own; // the other databases
            Attachment* database = nullptr;
            Reconnected taken;
        };
        // Every database is attached and asked whether a connection still holds its half before
        // any half is taken up: through a server, a half taken up is rolled back when it is let
        // go again, so only a transaction about to be ended is taken up.
        std::vector<Half> halves;
        QString unreachableWhy;
        bool held = false;
        for (const LimboTransaction::Half& h : t.halves) {
            Half half;
            if (sameDatabase(h.location, database)) {
                half.database = &database;
            } else {
                half.own = std::make_unique<Attachment>(h.location, database.credentials());
                half.database = half.own.get();
                try {
                    half.own->open();
                    held = held || liveTransactions(*half.own).count(h.id) > 0;
                } catch (const Error& e) {
                    half.taken.state = HalfState::Unreachable;
                    unreachableWhy = QStringLiteral("no se pudo conectar la Base de Datos ") + h.location +
                                     QStringLiteral(": ") + e.message();
                }
            }
            halves.push_back(std::move(half));
        }
        if (held) {
            ++outcome.live;
            continue;
        }
        // Left for someone who can tell.
        if (halves.size() < 2 || !unreachableWhy.isEmpty()) {
            leave(unreachableWhy.isEmpty() ? QStringLiteral("no registra la otra Base de Datos que abarca")
                                           : unreachableWhy);
            continue;
        }
        for (std::size_t i = 0; i < halves.size(); ++i)
            halves[i].taken = reconnect(*halves[i].database, t.halves[i].id);
        const auto release = [&] {
            for (Half& h : halves)
                if (h.taken.transaction)
                    disconnect(std::exchange(h.taken.transaction, nullptr));
        };
        bool commit = false, rollback = false, prepared = false;
        QString refusedWhy;
        for (const Half& h : halves) {
            switch (h.taken.state) {
            case HalfState::Prepared:
                prepared = true;
                break;
            case HalfState::Committed:
                commit = true;
                break;
            case HalfState::RolledBack:
                rollback = true;
                break;
            case HalfState::Unreachable:
            case HalfState::Refused:
                refusedWhy = h.taken.why;
                break;
            }
        }
        // No half is left in limbo: someone else ended it since it was listed.
        if (!prepared && refusedWhy.isEmpty() && !(commit && rollback)) {
            ++outcome.alreadyEnded;
            continue;
        }
        // The engine would not take a half up again: the halves taken are let go, left for
        // someone who can tell.
        if (!refusedWhy.isEmpty()) {
            release();
            leave(refusedWhy);
            continue;
        }
        if (commit && rollback) {
            release();
            leave(QStringLiteral("una de sus partes quedó confirmada y otra deshecha"));
            continue;
        }
        try {
            for (Half& h : halves)
                if (h.taken.transaction) {
                    Firebird::ITransaction* tra = std::exchange(h.taken.transaction, nullptr);
                    finish(tra, !rollback);
                }
            ++outcome.resolved;
        } catch (const Error& e) {
            release();
            leave(e.message());
        }
    }
    return outcome;
}

} // namespace db
