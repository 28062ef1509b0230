// Posting a reactivation of 1,000 written-off assets with the accounting integration on (voucher
// "CC" in the accounting database), against a floor measured in the same run: the same row writes
// through prepared statements in one transaction over both databases (each line's recorded values,
// each asset's balance rows of both books from the working month on, its MATERIAL row, the
// voucher's header and its five lines per asset, the document's header) plus the reads by key it
// cannot avoid (each asset's line, row and balance rows it changes, its accumulated sums, its
// valuations). Each round runs the floor, then the posting, then the reversal that puts the data
// back (not timed); the median ratio of the rounds is compared, the machine being shared (at most
// 1.6).
#include "bench/posting/EmpresaSalida.h"
#include "bench/support/Bancos.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_reactivacion {

namespace {

using namespace benchsalida;

constexpr int kReactivacion = 3;

// The assets written off by the exit on 12 March for 970, on the reactivation "RB" "BJ" 3 of 20
// March into S01 for the third party 40.
struct Empresa : EmpresaSalida {
    explicit Empresa(const QTemporaryDir& dir) : EmpresaSalida(dir) {
        db::Attachment& b = datos.BDActual;
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, "
                           "DESTINO, RECIBE) VALUES (?, '2024-03-20', 'RB', 'BJ', '01', '0003', '03', 2024, 31, 40)"),
            {kReactivacion});
        global.GrabaVariable(QStringLiteral("GASENMOVMISMAFECHA"), QStringLiteral("S"));
        b.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-12', BAJA_VAL = 970"));
        b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) SELECT DETRANSAID + ?, ?, "
                                 "MATID, COSTOU FROM DETRANSA WHERE TRANSAID = ?"),
                  {2 * kActivos, kReactivacion, kDocumento});
    }

    double asentar(bool asentar) {
        return benchsupport::SegundosAsiento("reactivation", [&] {
            return ac.AsentarReactivacionSalida(QString::number(kReactivacion), asentar, false);
        });
    }

    // With its further reads by key: each asset's accumulated sums and its valuation lines.
    double piso() {
        return MedirPiso({kReactivacion,
                          "CC",
                          QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = 'S', REINTEGRADO = 'N', RESPONS = 40, "
                                         "ORIGEN = 31, ORIGENGC = 21, FEC_BAJAANT = '2024-03-12', BAJA_VALANT = 970 "
                                         "WHERE DETRANSAID = ?"),
                          2 * kActivos + 1,
                          QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = FEC_BAJA, BAJA_VAL = BAJA_VAL, REINTEGRADO = "
                                         "REINTEGRADO WHERE MATID = ?"),
                          [](int) { return QString(); },
                          {QStringLiteral("SELECT SUM(AJUSTEXINF), SUM(AUMENTO), SUM(DISMINUCION), SUM(AJUSTEADEP), "
                                          "SUM(DEPRECIACION) FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES <> "
                                          "'00' AND MES <= '03'"),
                           QStringLiteral("SELECT SUM(D.COSTOU) FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = "
                                          "D.TRANSAID WHERE D.MATID = ? AND T.TIPOMOV = 'VD' AND T.FECHASENTAD IS "
                                          "NOT NULL")}});
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company and its accounting database ..." << std::endl;
    Empresa empresa(dir);
    benchsupport::RondasContraPiso(
        kRondas, empresa.datos, [&] { return empresa.piso(); }, [&](bool asentar) { return empresa.asentar(asentar); });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("reactivacion", Ejecutar);

} // namespace banco_reactivacion
