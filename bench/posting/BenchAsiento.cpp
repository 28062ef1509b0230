// A posting through the posting contract's transaction over the company's and the accounting
// database: the balance rows of 1,000 document lines (each asset's rows from the posting month
// on, moved to the other service) and a voucher of 2,000 lines, against a floor measured in the
// same run: the same prepared writes committed on each attachment alone (the balance rows and the
// document's posting date, then the voucher). Rounds alternate posting and reversal, floor first;
// after the floor the rows and the document are put back (not timed), so that the posting changes
// them as the floor did; the median ratio of the rounds is compared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asentamiento.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace banco_asiento {

namespace {

constexpr int kLineas = 1000;
constexpr int kLineasComprobante = 2000;
constexpr int kRondas = 7;
constexpr int kPrimerActivo = 1001;

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        db::Attachment& c = datos.BDContable;
        benchsupport::CrearBasesComprobante(datos, global, dir, QStringLiteral("03"));

        db::Transaction tr(b);
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI) VALUES (31, 'S01')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI) VALUES (32, 'S02')"));
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"));
        db::Statement fila(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID) VALUES (?, 2024, "
                                             "?, 31)"));
        for (int i = 0; i < kLineas; ++i) {
            activo.bind(kPrimerActivo + i, QStringLiteral("A%1").arg(i)).execute(tr);
            for (int m = 0; m <= 12; ++m)
                fila.bind(kPrimerActivo + i, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))).execute(tr);
        }
        db::Statement transa(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, ORIGEN, DESTINO) "
                                               "VALUES (1, '2024-03-12', 'TR', '0001', 31, 32)"));
        transa.execute(tr);
        tr.commit();
        c.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (1, '1635')"));
    }
};

// The writes of one posting, prepared once on their attachments.
struct Escrituras {
    db::Statement saldos;
    db::Statement movi;
    db::Statement demovi;
    db::Statement fecha;
    TRangoAsiento rango;

    explicit Escrituras(Empresa& e)
        : saldos(e.datos.BDActual, QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ? WHERE MATID = ? AND ") +
                                       TRangoAsiento::DelPeriodo(e.global).Condicion()),
          movi(e.datos.BDContable, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES "
                                                  "('TR', '00', '0001', 'S') RETURNING MOVID")),
          demovi(e.datos.BDContable,
                 QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, "
                                "1, ?, ?, 1, ?, 1, 1, 'TR', '000001', 0)")),
          fecha(e.datos.BDActual, QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = 1")),
          rango(TRangoAsiento::DelPeriodo(e.global)) {}

    void Saldos(db::Transaction& tr, int servicio) {
        for (int i = 0; i < kLineas; ++i) {
            saldos.set(0, servicio);
            saldos.set(1, kPrimerActivo + i);
            rango.Enlazar(saldos, 2);
            saldos.execute(tr);
        }
    }
    // The document's posting date: today when posted, none when reversed.
    void Fecha(db::Transaction& tr, bool asentado) {
        fecha.bind(asentado ? QVariant(QDate::currentDate()) : QVariant()).execute(tr);
    }
    void Comprobante(db::Transaction& tr) {
        movi.execute(tr);
        const int movid = movi.asInt(0);
        for (int i = 0; i < kLineasComprobante; ++i) {
            demovi.bind(movid, 100.0 + i, i % 2 ? QStringLiteral("C") : QStringLiteral("D"),
                        QStringLiteral("Codigo del material A%1 descripcion activo").arg(i / 2));
            demovi.execute(tr);
        }
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company and its accounting database ..." << std::endl;
    Empresa e(dir);
    Escrituras w(e);
    int r = 0; // the round: even rounds post into service 32, odd ones reverse into 31
    const auto servicio = [&] { return r % 2 ? 31 : 32; };
    const auto piso = [&] {
        const bool asentar = r % 2 == 0;
        const double t = benchsupport::Segundos([&] {
            db::Transaction empresa(e.datos.BDActual, e.global.Transaccion);
            w.Saldos(empresa, servicio());
            w.Fecha(empresa, asentar);
            empresa.commit();
            db::Transaction conta(e.datos.BDContable, e.global.Transaccion);
            w.Comprobante(conta);
            conta.commit();
        });
        // The rows and the document back as they were (not timed), for the posting to change them
        // as the floor did.
        db::Transaction atras(e.datos.BDActual, e.global.Transaccion);
        w.Saldos(atras, r % 2 ? 32 : 31);
        w.Fecha(atras, !asentar);
        atras.commit();
        return t;
    };
    const auto asiento = [&] {
        TResultadoAsiento resultado = TResultadoAsiento::Fallido;
        const double t = benchsupport::Segundos([&] {
            TAsiento a(e.global, QStringLiteral("TR"), QStringLiteral("1"), r % 2 == 0, true, true);
            resultado = a.Ejecutar([&](TAsiento& x) {
                w.Saldos(x.Transaccion(), servicio());
                w.Comprobante(x.Transaccion());
                x.MarcarAsentado();
                return TResultadoAsiento::Completado;
            });
        });
        ++r;
        if (!Completado(resultado))
            throw std::runtime_error(entorno.ui.transcript().join(u'\n').toStdString());
        return t;
    };
    try {
        benchsupport::RondasContra(kRondas, "posting over both databases", 1.6, piso, asiento);
    } catch (const std::runtime_error& fallo) {
        std::cout << "not completed: " << fallo.what() << std::endl;
        return 1;
    }
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("asiento", Ejecutar);

} // namespace banco_asiento
