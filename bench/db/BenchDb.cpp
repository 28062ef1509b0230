// Insert then update 100,000 monthly balance rows in one transaction, through our layer and
// through the bare Firebird interface, each on a fresh database, five rounds alternating: the
// median ratio (at most 1.2).
#include "bench/support/Disco.h"
#include "bench/support/Rondas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <iostream>

namespace {

// Both measured paths do identical work: start a transaction, prepare the insert, write the rows,
// prepare the update, change each row by its key and commit. Ours goes through the db classes,
// while Bare fills raw message buffers with put and putText and passes them to Firebird directly.
// Each call first gets an empty database from freshDatabase, which numbers the files through g_run
// inside g_folder, so main must set the folder before the rounds start. Creating and attaching
// stay outside the clock on both sides, and so does clean-up; the commit is inside.
constexpr int kRows = 100000;

const char* kTable = "CREATE TABLE SALAJUSTES (MATID INTEGER NOT NULL, ANO INTEGER NOT NULL, MES CHAR(2) NOT NULL, "
                     "VALORCOMP DOUBLE PRECISION, AUMENTO DOUBLE PRECISION, DISMINUCION DOUBLE PRECISION, "
                     "DEPRECIACION DOUBLE PRECISION, SADEPRECIACION DOUBLE PRECISION, GCMATID INTEGER, "
                     "SERVICIOID INTEGER, RESPONSABLE INTEGER, ESTADO CHAR(1), UBICACIONID INTEGER, "
                     "PRIMARY KEY (MATID, ANO, MES))";
const char* kInsert = "INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, AUMENTO, DISMINUCION, DEPRECIACION, "
                      "SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, ESTADO, UBICACIONID) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The parameters run SET values first and key last, so the binding order differs from the
// insert's: MATID is parameter 3 here and 0 there.
const char* kUpdate = "UPDATE SALAJUSTES SET DEPRECIACION = ?, SADEPRECIACION = ?, SERVICIOID = ? "
                      "WHERE MATID = ? AND ANO = ? AND MES = ?";

QString g_folder;
int g_run = 0;

// The counter gives every call its own file, b1.fdb, b2.fdb and so on, so no run meets rows or
// pages left by an earlier one. The attachment used to create the table ends with this function;
// the caller gets just the path and attaches again.
QString freshDatabase() {
    const QString path = g_folder + QStringLiteral("/b%1.fdb").arg(++g_run);
    db::Attachment a(path, db::Credentials{QStringLiteral("vrcvhx"), {}});
    a.create();
    benchsupport::SinEsperarDisco(a);
    a.execute(QString::fromLatin1(kTable));
    return path;
}

double Ours() {
    {
        const QString path = freshDatabase();
        db::Attachment a(path, db::Credentials{QStringLiteral("vrcvhx"), {}});
        a.open();
        // The clock starts once the database is open, so preparing both statements is part of the
        // measurement, as it is in Bare.
        const auto t0 = std::chrono::steady_clock::now();
        db::Transaction tr(a);
        db::Statement ins(a, QString::fromLatin1(kInsert));
        const QString mes = QStringLiteral("02");
        const QString estado = QStringLiteral("A");
        for (int i = 0; i < kRows; ++i) {
            ins.bind(i, 2024, mes, 1000.0 + i, 0.0, 0.0, 12.5, 25.0, 3, 7, 11, estado, 5);
            ins.execute(tr);
        }
        db::Statement upd(a, QString::fromLatin1(kUpdate));
        for (int i = 0; i < kRows; ++i) {
            upd.bind(13.25, 26.5, 8, i, 2024, mes);
            upd.execute(tr);
        }
        tr.commit();
        // The elapsed time is computed before the locals are destroyed, which keeps closing the
        // statements and the attachment out of the result.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
}

template <class T>
void put(unsigned char* buf, Firebird::IMessageMetadata* m, Firebird::ThrowStatusWrapper* st, unsigned i, T v) {
    std::memcpy(buf + m->getOffset(st, i), &v, sizeof v);
    std::memset(buf + m->getNullOffset(st, i), 0, 2);
}

// Suits CHAR parameters only: they have no length prefix and are filled with blanks up to their
// declared width. The text must not be longer than the field, since len - n is unsigned and would
// wrap. With "02" in CHAR(2), n is 2 and no blanks are added.
void putText(unsigned char* buf, Firebird::IMessageMetadata* m, Firebird::ThrowStatusWrapper* st, unsigned i,
             const char* s) {
    const unsigned len = m->getLength(st, i);
    unsigned char* p = buf + m->getOffset(st, i);
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    std::memset(p + n, ' ', len - n);
    std::memset(buf + m->getNullOffset(st, i), 0, 2);
}

double Bare() {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    {
        const QByteArray path = freshDatabase().toLocal8Bit();
        // This wrapper turns a failed Firebird call into an exception, which is why no status is
        // tested after the calls below.
        ThrowStatusWrapper st(master->getStatus());
        IUtil* util = master->getUtilInterface();
        IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "vrcvhx");
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        // The dialect given here is the same 1 that both prepare calls pass.
        dpb->insertInt(&st, isc_dpb_sql_dialect, 1);
        IAttachment* att = master->getDispatcher()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                                   dpb->getBuffer(&st));
        const auto t0 = std::chrono::steady_clock::now();
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait};
        ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
        // Length 0 tells Firebird that the SQL text ends at its null character. Prefetching brings
        // the parameter metadata along with the prepare, ready for getInputMetadata.
        IStatement* ins = att->prepare(&st, tra, 0, kInsert, 1, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* im = ins->getInputMetadata(&st);
        // One buffer of the message's full length serves every row. All fields are written again
        // on each pass, even the constant ones, to match the full bind that Ours makes per row.
        std::vector<unsigned char> ib(im->getMessageLength(&st));
        for (int i = 0; i < kRows; ++i) {
            unsigned char* b = ib.data();
            put<int32_t>(b, im, &st, 0, i);
            put<int32_t>(b, im, &st, 1, 2024);
            putText(b, im, &st, 2, "02");
            put<double>(b, im, &st, 3, 1000.0 + i);
            put<double>(b, im, &st, 4, 0.0);
            put<double>(b, im, &st, 5, 0.0);
            put<double>(b, im, &st, 6, 12.5);
            put<double>(b, im, &st, 7, 25.0);
            put<int32_t>(b, im, &st, 8, 3);
            put<int32_t>(b, im, &st, 9, 7);
            put<int32_t>(b, im, &st, 10, 11);
            putText(b, im, &st, 11, "A");
            put<int32_t>(b, im, &st, 12, 5);
            ins->execute(&st, tra, im, b, nullptr, nullptr);
        }
        IStatement* upd = att->prepare(&st, tra, 0, kUpdate, 1, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* um = upd->getInputMetadata(&st);
        std::vector<unsigned char> ub(um->getMessageLength(&st));
        for (int i = 0; i < kRows; ++i) {
            unsigned char* b = ub.data();
            put<double>(b, um, &st, 0, 13.25);
            put<double>(b, um, &st, 1, 26.5);
            put<int32_t>(b, um, &st, 2, 8);
            put<int32_t>(b, um, &st, 3, i);
            put<int32_t>(b, um, &st, 4, 2024);
            putText(b, um, &st, 5, "02");
            upd->execute(&st, tra, um, b, nullptr, nullptr);
        }
        tra->commit(&st);
        // Read right after the commit and before any handle is released, the same stopping point
        // as in Ours.
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        im->release();
        um->release();
        ins->free(&st);
        upd->free(&st);
        // Detaching comes after both statements are freed, because they belong to this attachment.
        att->detach(&st);
        dpb->dispose();
        st.dispose();
        return segundos;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT));
    QTemporaryDir dir;
    g_folder = dir.path();
    // Bare is passed first as the reference and Ours second as the side held to the 1.2 ratio.
    benchsupport::RondasContra(5, "ours", 1.2, Bare, Ours);
    return 0;
}
