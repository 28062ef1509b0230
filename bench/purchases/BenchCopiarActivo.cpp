// The copy of a coded asset with five components 1,000 times, against the same 6,000 rows inserted
// by hand through prepared statements in one transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_copiar_activo {

namespace {

// Each copy is one asset row plus five component rows, so 1,000 copies make the 6,000 rows of both
// sides.
constexpr int kCopias = 1000;
constexpr int kComponentes = 5;
constexpr int kRondas = 5;

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    // Set before the purchase objects are built. The id must match user 7 inserted below, whose
    // DEUSUARIOS row carries code 342.
    global.UsuarioId = QStringLiteral("7");
    global.UsuarioNombre = QStringLiteral("ANA");
    QVariant fuente, linea;
    {
        db::Transaction tr(b);
        // The order counts: the user goes in before the row that refers to it, and the tax type
        // before the article that reads it with MIN. An article inserted first would find no tax
        // type and store null.
        for (const char* sql :
             {"INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (7, 'ANA')",
              "INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '342')",
              "INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)",
              "INSERT INTO MATERIALCOM (CODIGO, DESCRIP, TIPOIVAID) SELECT 'PC', 'COMPUTADOR', MIN(TIPOIVAID) FROM "
              "TIPOIVA"})
            db::Statement(b, QString::fromLatin1(sql)).execute(tr);
        db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, "
                                                 "AREADID, CLIENTE, FORMAPAGO, FECHA) SELECT 1, 'FC', '00000001', "
                                                 "'00', 1, 1, MIN(TERID), 'CO', '2024-03-05' FROM TERCEROS "
                                                 "RETURNING KARDEXID"));
        cabecera.execute(tr);
        const QVariant kardexId = cabecera.value(0);
        // The quantity is 1001 because the line has to hold the source asset and its 1,000 copies.
        // It is written as a literal, so it must grow with kCopias.
        db::Statement renglon(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, CANLISTA, CANMAT) SELECT ?, "
                                                "MIN(MATID), 1001, 1001 FROM MATERIALCOM RETURNING DEKARDEXID"));
        renglon.bind(kardexId).execute(tr);
        linea = renglon.value(0);
        // The source asset. Its id is kept in fuente, which names what is copied and also what the
        // clean-up must spare.
        db::Statement activo(b, QStringLiteral("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV, DESMAT, MARCA, "
                                               "MODELO, SERIAL, ESTADO, VUTIL, DESCRIP) VALUES (?, 'PC', 'PORTATIL', "
                                               "'DELL', 'X1', 'S-1', 'B', 60, 'EQUIPO DE COMPUTO') RETURNING "
                                               "DEKARDEXACTID"));
        activo.bind(linea).execute(tr);
        fuente = activo.value(0);
        db::Statement parte(b, QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP, DESMAT, "
                                              "MARCA, ESTADO, VUTIL, PORCENTAJEVALOR, DESCRIP) VALUES (?, ?, 'PARTE', "
                                              "'DELL', 'B', 60, 20, 'PARTE DEL EQUIPO')"));
        // Components get the codes 0001 to 0005 with 20 per cent each, 100 in all. The fixed zeros
        // give four digits only up to nine components.
        for (int c = 1; c <= kComponentes; ++c)
            parte.bind(fuente, QStringLiteral("000%1").arg(c)).execute(tr);
        tr.commit();
    }
    TGlobalI motor;
    TDatosCompras compras(global, motor);
    // Opens the assets of the line once, before any round. CopiarActivo is given the source and
    // the number of copies but not the line, so the line has to be chosen beforehand.
    compras.Codificacion.AbrirActivos(linea);
    // Deletes every asset except the source, leaving the line with one asset. It depends on the
    // line being the only one in the database, because the condition does not name it.
    const auto limpiar = [&] {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("DELETE FROM DEKARDEXACT WHERE DEKARDEXACTID <> ?")).bind(fuente).execute(tr);
        tr.commit();
    };
    benchsupport::RondasContra(
        kRondas, "copy", 2,
        [&] {
            // Both sides clean up before they start rather than after, and outside the clock, so
            // each inserts into the same state whichever ran last.
            limpiar();
            return benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement activo(b, QStringLiteral("INSERT INTO DEKARDEXACT (CODIGOACTIV, DEKARDEXID, DESMAT, "
                                                       "MARCA, MODELO, SERIAL, ESTADO, VUTIL, DESCRIP) VALUES (?, ?, "
                                                       "'PORTATIL', 'DELL', 'X1', 'S-1', 'B', 60, 'EQUIPO DE "
                                                       "COMPUTO') RETURNING DEKARDEXACTID"));
                db::Statement parte(b, QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP, "
                                                      "DESMAT, MARCA, ESTADO, VUTIL, PORCENTAJEVALOR, DESCRIP) VALUES "
                                                      "(?, ?, 'PARTE', 'DELL', 'B', 60, 20, 'PARTE DEL EQUIPO')"));
                for (int n = 1; n <= kCopias; ++n) {
                    // Three is the least width, not the greatest: copy 7 is PC007, and copy 1000
                    // becomes PC1000 without being cut, so the codes stay distinct.
                    activo.bind(QStringLiteral("PC%1").arg(n, 3, 10, QLatin1Char('0')), linea).execute(tr);
                    // The new id must be read before the components are inserted, since each of
                    // them refers to it. Executing activo again replaces the value.
                    const QVariant id = activo.value(0);
                    for (int c = 1; c <= kComponentes; ++c)
                        parte.bind(id, QStringLiteral("000%1").arg(c)).execute(tr);
                }
                tr.commit();
            });
        },
        [&] {
            limpiar();
            return benchsupport::Segundos([&] {
                // The number of copies is passed as text. A false result throws, so a copy that
                // was refused is never reported as a time.
                if (!compras.Codificacion.CopiarActivo(fuente, QString::number(kCopias)))
                    throw std::runtime_error("the copies were not made");
            });
        });
    return 0;
}

// Runs the registration when the program starts; the result is kept only so that there is
// something to initialise.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("copiar_activo", Ejecutar);

} // namespace banco_copiar_activo
