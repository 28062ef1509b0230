#pragma once

#include "bench/support/Entorno.h"
#include "tests/support/BaseZarn.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace benchsupport {

// A purchase benchmark's program: Qt's core application, the engine's root with the scripted
// service, and its company (EmpresaProceso, working month March 2024) with its database `b`:
//     benchsupport::ProgramaCompras programa(argc, argv);
//     auto& [dir, datos, global] = programa.empresa;
struct ProgramaCompras {
    ProgramaCompras(int& argc, char** argv) : app(argc, argv) {}
    QCoreApplication app;
    Entorno entorno;
    EmpresaProceso empresa;
    db::Attachment& b = empresa.datos.BDActual;
};

// The sibling product's database of the company, made in its folder as ZARN.GDB and left open on
// the connections; its path.
inline QString CrearBaseZarn(EmpresaProceso& empresa) {
    const QString ruta = empresa.dir.filePath(QStringLiteral("ZARN.GDB"));
    empresa.datos.BDZarn.setCredentials(empresa.datos.Credenciales());
    empresa.datos.BDZarn.setLocation(ruta);
    schema::createDatabase(empresa.datos.BDZarn, testsupport::zarnScript());
    SinEsperarDisco(empresa.datos.BDZarn);
    return ruta;
}

// The accounts of a voucher benchmark, written in the caller's transaction over the company's
// database and the sibling product's: each code goes into both charts, the company's PUCID is
// answered.
class CuentasCompras {
public:
    CuentasCompras(db::Attachment& empresa, db::Attachment& zarn, db::Transaction& tr)
        : m_empresa(empresa, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES (?) RETURNING PUCID")),
          m_zarn(zarn, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES (?)")), m_tr(tr) {}
    QString operator()(const QString& codigo) {
        m_zarn.bind(codigo).execute(m_tr);
        m_empresa.bind(codigo).execute(m_tr);
        return m_empresa.asString(0);
    }

private:
    db::Statement m_empresa;
    db::Statement m_zarn;
    db::Transaction& m_tr;
};

// The VAT kind "19" and `grupos` accounting groups G00, G01 … each with its inventory account
// 1435.00, 1435.01 … and one article AG00, AG01 … of that VAT; the articles' MATID in order.
inline std::vector<QVariant> ArticulosConCuenta(db::Attachment& b, db::Transaction& tr, CuentasCompras& cuenta,
                                                int grupos) {
    db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
    db::Statement grupo(b, QStringLiteral("INSERT INTO GCMAT (CODIGO, CTA_INV) VALUES (?, ?) RETURNING GCMATID"));
    db::Statement articulo(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, GCMATID, TIPOIVAID) SELECT ?, ?, "
                                             "MIN(TIPOIVAID) FROM TIPOIVA WHERE CODIGO = '19' RETURNING MATID"));
    std::vector<QVariant> articulos;
    for (int g = 0; g < grupos; ++g) {
        const QString codigo = QStringLiteral("G%1").arg(g, 2, 10, QChar(u'0'));
        grupo.bind(codigo, cuenta(QStringLiteral("1435.%1").arg(g, 2, 10, QChar(u'0')))).execute(tr);
        articulo.bind(QStringLiteral("A") + codigo, grupo.value(0)).execute(tr);
        articulos.push_back(articulo.value(0));
    }
    return articulos;
}

// The floor of a voucher on the sibling product's database: a purchase voucher header numbered
// "PISO" and `lineas` rows written by `linea` through one prepared statement in one transaction (over the company's
// database `conEmpresa` too when given), `ligar` binding row l; its seconds. The header and its rows are removed
// afterwards, untimed.
inline double PisoMovimientosZarn(db::Attachment& z, const QString& linea, int lineas,
                                  const std::function<void(db::Statement&, const QVariant& movId, int l)>& ligar,
                                  db::Attachment* conEmpresa = nullptr) {
    const double segundos = Segundos([&] {
        std::optional<db::Transaction> transaccion;
        if (conEmpresa)
            transaccion.emplace(*conEmpresa, z);
        else
            transaccion.emplace(z);
        db::Transaction& tr = *transaccion;
        db::Statement encabezado(z, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, SUCID) VALUES "
                                                   "('FC', '00', 'PISO', 1) RETURNING MOVID"));
        encabezado.execute(tr);
        const QVariant movId = encabezado.value(0);
        db::Statement fila(z, linea);
        for (int l = 0; l < lineas; ++l) {
            ligar(fila, movId, l);
            fila.execute(tr);
        }
        tr.commit();
    });
    z.execute(QStringLiteral("DELETE FROM MOVI WHERE NUMERO = 'PISO'"));
    return segundos;
}

} // namespace benchsupport
