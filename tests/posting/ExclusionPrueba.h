#pragma once

#include "tests/posting/ComprobantePrueba.h"

// An exclusion "01 0007" of 12 March 2024 (id 1) from service "S01", whose lines the tests add
// (each asset also on the posted entry "01 0001" of 5 January, id 2), over the assets of
// group "G1" (id 21) in service "S01" (id 32, functional unit "UF3"), responsible third party 40
// (tax number "800"). The group's accounts, with the same codes in both charts (and their parents
// in the accounting chart):
//   CTA_INV 1635.01, CTA_INV_BO 1635.02, CTA_INV_BONE 1635.03, CTA_INV_CO 1635.04, CTA_EXCR 5805.01,
//   CTA_DEPECR 1685.01, CTA_DEPEDB 5360.01, CTA_EXORDDB 8315.01, CTA_EXORDCR 8915.01;
// the codes 8315.02 and 8915.02 are in both charts for the service's own memorandum accounts.
class ExclusionPrueba : public ComprobantePrueba {
protected:
    enum CuentaEmpresa { INV = 10, INV_BO, INV_BONE, INV_CO, EXCR, DEPECR, DEPEDB, ORDDB, ORDCR, ORDDB_S, ORDCR_S };
    static constexpr int Grupo = 21;
    static constexpr int Servicio = 32;
    static constexpr int Responsable = 40;
    static constexpr int Documento = 1;
    static constexpr int Entrada = 2; // the posted entry of every asset, in January

    void SetUp() override {
        ComprobantePrueba::SetUp();
        const struct {
            int pucId;
            const char* codigo;
        } cuentas[] = {{INV, "1635.01"},   {INV_BO, "1635.02"},  {INV_BONE, "1635.03"}, {INV_CO, "1635.04"},
                       {EXCR, "5805.01"},  {DEPECR, "1685.01"},  {DEPEDB, "5360.01"},   {ORDDB, "8315.01"},
                       {ORDCR, "8915.01"}, {ORDDB_S, "8315.02"}, {ORDCR_S, "8915.02"}};
        for (const auto& c : cuentas) {
            const QString codigo = QString::fromLatin1(c.codigo);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {c.pucId, codigo});
            cuenta(codigo);
        }
        for (const char* padre : {"1635", "5805", "1685", "5360", "8315", "8915"})
            cuenta(QString::fromLatin1(padre));
        sql(QStringLiteral(
                "INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV, CTA_INV_BO, CTA_INV_BONE, CTA_INV_CO, CTA_EXCR, "
                "CTA_DEPECR, CTA_DEPEDB, CTA_EXORDDB, CTA_EXORDCR) VALUES (?, 'G1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {Grupo, INV, INV_BO, INV_BONE, INV_CO, EXCR, DEPECR, DEPEDB, ORDDB, ORDCR});
        sql(QStringLiteral("INSERT INTO UNIDADF (UNIDADFID, CODIGO, NOMBRE) VALUES (3, 'UF3', 'UNIDAD')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA, UNIDADFID) VALUES (?, 'S01', 'N', 3)"),
            {Servicio});
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '800', '800', 'ANA')"),
            {Responsable});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DETALLE, ORIGEN) "
                "VALUES (?, ?, 'EX', '01', '0007', '03', 2024, 'Sillas rotas', ?)"),
            {Documento, QDate(2024, 3, 12), Servicio});
        entradaEnero(Entrada);
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }

    struct Activo {
        int n = 1;               // MATID 100 + n, code "A<n>", description "Silla <n>"
        double costo = 1000;     // COSTOU of its line
        double depreciacion = 0; // of each of January, February and March
        const char* enServicio = "S";
        const char* leasing = nullptr;
        const char* reintegrado = nullptr; // of the line
    };
    // The asset, its balance rows of January to April (April's depreciation 7, after the posting
    // month) and its line on the exclusion.
    void activo(const Activo& a) {
        const int matId = 100 + a.n;
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, ?, 1)"),
            {matId, QStringLiteral("A%1").arg(a.n), QStringLiteral("Silla %1").arg(a.n)});
        for (int mes = 0; mes <= 4; ++mes)
            sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, ENSERVICIO, "
                               "LEASING, DEPRECIACION) VALUES (?, 2024, ?, ?, ?, ?, ?, ?, ?)"),
                {matId, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), Grupo, Servicio, Responsable,
                 a.enServicio ? QVariant(QString::fromLatin1(a.enServicio)) : QVariant(),
                 a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant(),
                 mes == 4 ? 7.0 : (mes == 0 ? 100.0 : a.depreciacion)});
        sql(QStringLiteral(
                "INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, REINTEGRADO) VALUES (?, ?, ?, ?, ?)"),
            {++m_lineas, Documento, matId, a.costo,
             a.reintegrado ? QVariant(QString::fromLatin1(a.reintegrado)) : QVariant()});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {1000 + a.n, Entrada, matId, a.costo});
    }

    // The voucher's lines as "code side amount third centre", in the order written.
    QStringList lineas() { return lineasComprobante({"TERID", "CENID"}); }
    // One more line of the exclusion for an asset already on it.
    void linea(int n, double costo) {
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {++m_lineas, Documento, 100 + n, costo});
    }
    int m_lineas = 0;
};
