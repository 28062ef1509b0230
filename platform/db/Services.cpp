#include "platform/db/Services.h"

#include "platform/db/Firebird.h"
#include "platform/text/Win1252.h"

#include <QFileInfo>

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
    const QByteArray name = (server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr"))
                                .toLocal8Bit();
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

void Services::restore(const QString& backupFile, const QString& database, int pageSize, unsigned options,
                       bool verbose, const LineSink& sink) const {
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

} // namespace db
