#pragma once

#include "tests/support/EmpresaPrueba.h"

#include <QDate>
#include <QDir>
#include <QFile>

// The company the depreciation and cost reports read, working in March 2024: the chart of
// accounts with the depreciation accounts of each tenure in both books (one with its homologous
// code and NIIF name), two accounting groups (one with every account, one with none), two asset
// groups, three services (in service, the main warehouse "B00" named by GAF_SERBODEGA, and one
// kept as a warehouse), a supplier, the last period created (March 2024), and assets of each kind, tenure and state
// with their balance rows of January to March in both books. The user ANA (7) may see only the asset group "GM01" when
// `restringir` is called; ADMIN sees all. The report layouts are copied into the installation folder, which is the
// test's folder.
class InformePrueba : public EmpresaPrueba {
protected:
    // An asset and its balance rows. `mes*` are the month's depreciation; the accumulated
    // depreciation of a month is the sum of the months before it.
    struct TActivo {
        int id;
        const char* codigo;
        const char* desmat;
        double valor = 1200;
        double depreciacion = 10;
        int gcmat = 101;
        int grupmat = 101;
        int servicio = 101;
        const char* leasing = "";
        const char* enservicio = "S";
        const char* tipobien = "M";
        QDate compra = QDate(2023, 6, 1);
        QDate baja{};
        QDate exclusion{};
        QDate depreciado{};
        const char* principal = "N";
        const char* codigocomp = nullptr;
        double bajaVal = 0;
        double depreparcial = 0;
    };

    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        m_global.AnoFiscal = 2024;
        m_global.UsuarioNombre = QStringLiteral("ADMIN");
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B00"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("03"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
        db::Attachment& b = m_datos.BDActual;
        const struct {
            int id;
            const char *codigo, *nombre, *codigo2649, *nombreNiif;
        } cuentas[] = {{101, "1685", "DEPRECIACION ACUMULADA", nullptr, nullptr},
                       {102, "168501", "DEP EDIFICACIONES", "16850101", "DEP NIIF EDIFICACIONES"},
                       {103, "168502", "DEP LEASING", nullptr, nullptr},
                       {104, "168503", "DEP COMODATO", nullptr, nullptr},
                       {105, "168590", "DEP NIIF PROPIOS", nullptr, nullptr},
                       {106, "168591", "DEP NIIF LEASING", nullptr, nullptr},
                       {107, "168592", "DEP NIIF COMODATO", nullptr, nullptr},
                       {108, "1670", "EQUIPOS DE COMPUTO", nullptr, nullptr},
                       {109, "5360", "GASTO DEPRECIACION", nullptr, nullptr},
                       {110, "5361", "GASTO DEP LEASING", nullptr, nullptr},
                       {111, "5362", "GASTO DEP COMODATO", nullptr, nullptr},
                       {112, "8315", "BIENES TOTALMENTE DEPRECIADOS", nullptr, nullptr}};
        for (const auto& c : cuentas)
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE, CODIGO2649, NOMBRENIIF)"
                                     " VALUES (?, ?, ?, ?, ?)"),
                      {c.id, QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre), Texto(c.codigo2649),
                       Texto(c.nombreNiif)});
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP, CTA_INV, CTA_DEPEDB, CTA_DEPECR,"
                                 " CTA_DEPLCR, CTA_DEPCCR, CTA_DEPENIIFCR, CTA_DEPLNIIFCR, CTA_DEPCNIIFCR, CTA_DEPLDB,"
                                 " CTA_DEPCDB, CTA_ORDDB) VALUES (101, 'GC01', 'EQUIPO DE OFICINA', 108, 109, 102, 103,"
                                 " 104, 105, 106, 107, 110, 111, 112)"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP) VALUES (102, 'GC02', 'SIN CUENTAS')"));
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (101, 'GM01', 'MUEBLES')"));
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (102, 'GM02', 'EQUIPOS')"));
        b.execute(
            QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (101, 'S01', 'SISTEMAS')"));
        b.execute(QStringLiteral(
            "INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (102, 'B00', 'ALMACEN GENERAL')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (103, 'B01', "
                                 "'BODEGA AUXILIAR', 'S')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (101, '800100', '800100',"
                                 " 'PROVEEDOR UNO')"));
        activos({
            {.id = 101, .codigo = "A001", .desmat = "ESCRITORIO"},
            {.id = 102, .codigo = "A002", .desmat = "CAMIONETA", .valor = 6000, .depreciacion = 50, .leasing = "L"},
            {.id = 103,
             .codigo = "A003",
             .desmat = "EDIFICIO",
             .valor = 24000,
             .depreciacion = 100,
             .leasing = "CO",
             .tipobien = "I"},
            {.id = 104, .codigo = "A004", .desmat = "SILLA EN ALMACEN", .servicio = 102, .enservicio = "N"},
            {.id = 105,
             .codigo = "A005",
             .desmat = "ARCHIVADOR DADO DE BAJA",
             .baja = QDate(2024, 3, 15),
             .bajaVal = 50},
            {.id = 106, .codigo = "A006", .desmat = "MESA DE BAJA ANTERIOR", .baja = QDate(2024, 2, 28)},
            {.id = 107, .codigo = "A007", .desmat = "PC EXCLUIDO", .exclusion = QDate(2024, 3, 10)},
            {.id = 108, .codigo = "A008", .desmat = "IMPRESORA DEPRECIADA", .depreciado = QDate(2024, 1, 31)},
            {.id = 109, .codigo = "A009", .desmat = "SERVIDOR PRINCIPAL", .principal = "S"},
            {.id = 110,
             .codigo = "A010",
             .desmat = "DISCO DEL SERVIDOR",
             .valor = 300,
             .depreciacion = 5,
             .codigocomp = "C1"},
            {.id = 111, .codigo = "A011", .desmat = "LAMPARA SIN CUENTAS", .gcmat = 102},
            {.id = 112, .codigo = "A012", .desmat = "NEVERA", .grupmat = 102, .servicio = 103},
            {.id = 113, .codigo = "A013", .desmat = "TABLERO COMPRADO DESPUES", .compra = QDate(2024, 4, 5)},
        });
        b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (110, 109)"));
        for (const char* layout :
             {"RepAF_TotalResumenDepreDet.fr3", "RepAF_TotalResumenDepresindet.fr3", "RepAF_DeterioroXcc.fr3",
              "RepAF_DeterioroXccDetalle.fr3", "RepAF_DepreciadosTotalmente.fr3", "RepAF_DepreciadosTotalmente2.fr3",
              "RepAF_TotalResumenDepreDetRango.fr3", "RepAF_TotalResumenDepresindetRango.fr3",
              "RepAF_TotalResumenDepreDetGasto.fr3", "RepAF_TotalResumenDepresindetGasto.fr3"})
            copiarLayout(QString::fromLatin1(layout));
    }

    static QVariant Texto(const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); }
    static QVariant Fecha(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

    // The assets with their balance rows of January to March 2024 in both books; the NIIF rows
    // carry a purchase value one tenth higher and twice the month's depreciation.
    void activos(std::initializer_list<TActivo> lista) {
        db::Attachment& b = m_datos.BDActual;
        db::Transaction tr(b);
        db::Statement material(
            b, QStringLiteral(
                   "INSERT INTO MATERIAL (MATID, CODIGO, CODIGOCOMP, DESMAT, GRUPMATID, FECCOMPRA, VALORCOMP,"
                   " VALORCOMPNIIF, PROVEEDOR, TIPOBIEN, EXISTENCIA, FECEXCLUSION, FEC_BAJA, MESINI, ANOINI,"
                   " FEC_DEPRE, PRINCIPAL, BAJA_VAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 101, ?, 1, ?, ?, '06', 2023,"
                   " ?, ?, ?)"));
        const QString columnas = QStringLiteral(
            " (MATID, ANO, MES, %1, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, SAAJUSTEXINF, "
            "SAAUMENTO,"
            " SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, ENSERVICIO, LEASING, DEPREPARCIAL)"
            " VALUES (?, 2024, ?, ?, 0, 0, 0, 0, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?)");
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES") + columnas.arg(QStringLiteral("VALORCOMP")));
        db::Statement saldoNiif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") +
                                       columnas.arg(QStringLiteral("VALORCOMPNIIF")));
        for (const TActivo& a : lista) {
            material
                .bind(a.id, a.codigo, Texto(a.codigocomp), a.desmat, a.grupmat, Fecha(a.compra), a.valor, a.valor * 1.1,
                      a.tipobien, Fecha(a.exclusion), Fecha(a.baja), Fecha(a.depreciado), a.principal, a.bajaVal)
                .execute(tr);
            for (int mes = 1; mes <= 3; ++mes) {
                const QString m = QStringLiteral("0%1").arg(mes);
                const QVariant parcial = mes == 3 ? QVariant(a.depreparcial) : QVariant();
                saldo
                    .bind(a.id, m, a.valor, a.depreciacion, a.depreciacion * (mes - 1), a.gcmat, a.servicio,
                          a.enservicio, a.leasing, parcial)
                    .execute(tr);
                saldoNiif
                    .bind(a.id, m, a.valor * 1.1, a.depreciacion * 2, a.depreciacion * 2 * (mes - 1), a.gcmat,
                          a.servicio, a.enservicio, a.leasing, parcial)
                    .execute(tr);
            }
        }
        tr.commit();
    }

    // The value of a column in the report row whose `codigo` is given, in the rows left in QGeneral.
    QVariant valor(const char* codigo, const char* campo) {
        data::ClientDataSet& q = m_datos.QGeneral;
        const int c = q.fieldIndex(QStringLiteral("codigo"));
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, c).toString() == QString::fromLatin1(codigo))
                return q.valueAt(r, q.fieldIndex(QString::fromLatin1(campo)));
        ADD_FAILURE() << "no row " << codigo;
        return {};
    }

    // An impairment document ("DE") of the date, posted or pending, with a line for each asset.
    void deterioro(int id, const QDate& fecha, bool asentado, std::initializer_list<int> activos) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES, FECHASENTAD)"
                           " VALUES (?, ?, 'DE', '00', ?, ?, ?, ?)"),
            {id, Fecha(fecha), QString::number(id), fecha.year(),
             QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')), asentado ? Fecha(fecha) : QVariant()});
        for (const int activo : activos)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, VALDETE) VALUES (?, ?, ?, 5)"),
                      {id * 1000 + activo, id, activo});
    }

    // The inventory accounts of the monthly table: the group GC01 gets its own, leasing, loan,
    // warehouse, returned-asset warehouse and sale accounts (the loan account with a homologous
    // code), and a third group GC03 (103) holds machinery with no returned-asset account; the
    // layouts of the table are copied in.
    void cuentasInventario() {
        db::Attachment& b = m_datos.BDActual;
        const struct {
            int id;
            const char *codigo, *nombre, *codigo2649;
        } cuentas[] = {
            {120, "1635", "BIENES EN BODEGA", nullptr},        {121, "163501", "BODEGA", nullptr},
            {122, "163502", "BODEGA REINTEGRADOS", nullptr},   {123, "1655", "MAQUINARIA Y EQUIPO", nullptr},
            {124, "167001", "EQUIPO PROPIO", nullptr},         {125, "167002", "EQUIPO EN LEASING", nullptr},
            {126, "167003", "EQUIPO EN COMODATO", "16700301"}, {127, "150501", "BIENES PARA LA VENTA", nullptr},
            {129, "165501", "MAQUINARIA PROPIA", nullptr}};
        for (const auto& c : cuentas)
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE, CODIGO2649) VALUES (?, ?, ?, ?)"),
                      {c.id, QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre), Texto(c.codigo2649)});
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = 124, CTA_INV_LE = 125, CTA_INV_CO = 126, CTA_INV_BO = 121,"
                                 " CTA_INV_BONE = 122, CTA_INGRESOVTA = 127 WHERE GCMATID = 101"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP, CTA_INV, CTA_INV_BO, CTA_INGRESOVTA)"
                                 " VALUES (103, 'GC03', 'MAQUINARIA', 129, 121, 127)"));
        for (const char* layout : {"RepAF_TotalDeprecAjdelmes.fr3", "RepAF_TotalDeprecAjdelmessindetall.fr3"})
            copiarLayout(QString::fromLatin1(layout));
    }

    // A posted document of the kind, dated, with a line per asset (its cost, increase and
    // decrease); TIPOSAL and the origin and destination groups as given.
    struct TLineaDoc {
        int activo;
        double costo = 0, aumento = 0, disminucion = 0;
    };
    void documento(int id, const char* tipo, const QDate& fecha, std::initializer_list<TLineaDoc> lineas,
                   const char* tiposal = nullptr, QVariant origen = {}, QVariant destino = {}) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES,"
                           " FECHASENTAD, TIPOSAL, ORIGENGC, DESTINOGC) VALUES (?, ?, ?, '00', ?, ?, ?, ?, ?, ?, ?)"),
            {id, Fecha(fecha), QString::fromLatin1(tipo), QString::number(id), fecha.year(),
             QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')), Fecha(fecha), Texto(tiposal), origen,
             destino});
        for (const TLineaDoc& l : lineas)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, AUMENTO, DISMINUCION)"
                                     " VALUES (?, ?, ?, ?, ?, ?)"),
                      {id * 1000 + l.activo, id, l.activo, l.costo, l.aumento, l.disminucion});
    }

    // The user ANA may see only the asset group GM01.
    void restringir() {
        m_global.UsuarioNombre = QStringLiteral("ANA");
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (7, 101)"));
    }

    void copiarLayout(const QString& archivo) {
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + archivo, m_folder.file(archivo));
    }
};
