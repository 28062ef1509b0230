#pragma once

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include <QFile>

#include <QDate>

#include <map>

// A company of type "O" working in March 2024, with its accounting database connected: prefix "01",
// the default third party (tax number "00" in both databases) and third party 5 (tax number "800",
// tax-office number "T800") there. Accounts of the accounting chart are added by each test (cuenta), and vouchers are
// written straight into MOVI and DEMOVI (comprobante) or by the builders.
class ComprobantePrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ConectarAsientos(m_global);
        crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        m_global.AnoFiscal = 2024;
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        conta(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES ('01', 'UNO', '01')"));
        m_global.TerceroSistema = m_global.BuscarCampo(QStringLiteral("00"), QStringLiteral("TERCEROS"),
                                                       QStringLiteral("TERID"), QStringLiteral("NIT"));
        sistema = m_global.TerceroSistema.toInt();
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (?, '00', 'SISTEMA')"), {sistema});
        conta(
            QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (5, '800', 'T800', 'PROVEEDOR')"));
    }
    // The default third party: the company's tax number "00", with the same id in both databases.
    int sistema = 0;

    void sql(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(texto, valores);
    }
    void conta(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDContable.execute(texto, valores);
    }
    // The rows of a query, columns joined by spaces and rows by " | ", nulls as "-".
    QString consulta(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        QStringList r;
        db::Statement q(m_datos.BDActual, texto);
        int i = 0;
        for (const QVariant& v : valores)
            q.set(i++, v);
        db::Transaction tr(m_datos.BDActual);
        q.execute(tr);
        while (q.next()) {
            QStringList c;
            for (int k = 0; k < q.columnCount(); ++k) {
                const QVariant v = q.value(k);
                if (v.isNull())
                    c << QStringLiteral("-");
                else if (v.typeId() == QMetaType::QDateTime)
                    c << v.toDateTime().date().toString(Qt::ISODate);
                else if (v.typeId() == QMetaType::Double)
                    c << QString::number(v.toDouble(), 'g', 12);
                else
                    c << q.asString(k).trimmed();
            }
            r << c.join(u' ');
        }
        return r.join(QStringLiteral(" | "));
    }
    void variableContable(const char* clave, const char* valor) {
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    void variable(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    // An account of the accounting chart; its id.
    int cuenta(const QString& codigo, const QString& manejaTercero = {}) {
        conta(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE, MANEJATERC) VALUES (?, ?, ?)"),
              {codigo, codigo, manejaTercero.isEmpty() ? QVariant() : QVariant(manejaTercero)});
        return m_datos.BDContable.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"), {codigo})
            .toInt();
    }

    // An account of both charts (of the company chart only unless `contable`); its company id.
    int cuentaAmbas(const char* codigo, bool contable = true) {
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
        if (contable)
            cuenta(QString::fromLatin1(codigo));
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }
    // An accounting group with the accounts given by column; its id.
    int grupo(const char* codigo, std::initializer_list<std::pair<const char*, int>> cuentas) {
        sql(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES (?, 'GRUPO')"), {QString::fromLatin1(codigo)});
        const int id =
            m_datos.BDActual
                .scalar(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
                .toInt();
        for (const auto& [columna, pucId] : cuentas)
            if (pucId != 0)
                sql(QStringLiteral("UPDATE GCMAT SET ") + QLatin1String(columna) +
                        QStringLiteral(" = ? WHERE GCMATID = ?"),
                    {pucId, id});
        return id;
    }

    struct Linea {
        int pucId;
        const char* tipo;
        double valor;
        int terId = 5;
        int cenId = 1;
    };
    // A voucher "EX 01 <numero>" of the month, not posted; its id.
    int comprobante(const char* periodo, std::initializer_list<Linea> lineas, const char* numero = "0001") {
        const int movId =
            m_datos.BDContable
                .scalar(QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, SUCID, AREADID, "
                                       "IMPORTADO) VALUES ('EX', '01', ?, ?, ?, 1, 1, 'S') RETURNING MOVID"),
                        {QString::fromLatin1(numero), QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
                         QString::fromLatin1(periodo)})
                .toInt();
        for (const Linea& l : lineas)
            conta(QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, TIPOCD, VALORTRA, TERID, CENID, FUENTERECID, "
                                 "VALORTRANIIF) VALUES (?, ?, ?, ?, ?, ?, 1, 0)"),
                  {movId, l.pucId, QString::fromLatin1(l.tipo), l.valor, l.terId, l.cenId});
        return movId;
    }

    // A balance row by its key: every column by name (empty when there is no row).
    std::map<QString, double> saldo(int pucId, int terId, int cenId = 1, int areadId = 1) {
        std::map<QString, double> fila;
        db::Statement q(m_datos.BDContable, QStringLiteral("SELECT * FROM SALCUENTAS WHERE SUCID = 1 AND AREADID = ? "
                                                           "AND CENID = ? AND TERID = ? AND PUCID = ?"));
        db::Transaction tr(m_datos.BDContable);
        q.bind(areadId, cenId, terId, pucId);
        q.execute(tr);
        if (q.next())
            for (int i = 5; i < q.columnCount(); ++i)
                fila[q.layout().column(i).name] = q.asDouble(i);
        return fila;
    }
    // Every amount of every balance row, in key order: the whole table as text.
    QStringList saldos() {
        QStringList filas;
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT * FROM SALCUENTAS ORDER BY SUCID, AREADID, CENID, TERID, PUCID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << QString::number(q.asDouble(i), 'f', 2);
            filas << valores.join(u' ');
        }
        return filas;
    }
    // The posted entry "01 0001" of 5 January 2024 that the assets of a document are also on.
    void entradaEnero(int transaId) {
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, ?, 'EN', '01', '0001', '01', 2024, ?)"),
            {transaId, QDate(2024, 1, 5), QDate(2024, 1, 5)});
    }
    // The voucher lines written so far as "code side amount", followed by the further DEMOVI
    // columns given, in the order written.
    QStringList lineasComprobante(std::initializer_list<const char*> mas = {}) {
        QString columnas;
        for (const char* c : mas)
            columnas += QStringLiteral(", D.") + QLatin1String(c);
        db::Statement q(m_datos.BDContable, QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA") + columnas +
                                                QStringLiteral(" FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = "
                                                               "D.PUCID ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        QStringList r;
        while (q.next()) {
            QStringList campos{q.asString(0).trimmed(), q.asString(1), QString::number(q.asDouble(2))};
            for (int i = 3; i < q.columnCount(); ++i)
                campos << q.asString(i);
            r << campos.join(u' ');
        }
        return r;
    }
    QVariant fecAsent(int movId) {
        return m_datos.BDContable.scalar(QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"), {movId});
    }
    int comprobantes() { return m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(); }
    // ELIMINAR of the document the builders' fixtures post (id 1).
    QVariant eliminar() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ELIMINAR FROM TRANSA WHERE TRANSAID = 1"));
    }
    // The warnings file's lines.
    QStringList advertencias() {
        QFile f(m_global.ArchivoAdvertencias());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList auditoriaContable() {
        return PrimeraColumna(m_datos.BDLogCont, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI"));
    }
};
