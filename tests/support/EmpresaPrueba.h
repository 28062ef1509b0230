#pragma once

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/BaseZarn.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// The values of one field in every row of a dataset, trimmed, in the dataset's order.
inline QStringList Columna(const data::ClientDataSet& ds, const char* campo) {
    QStringList valores;
    for (int r = 0; r < ds.recordCount(); ++r)
        valores << ds.valueAt(r, ds.fieldIndex(QString::fromLatin1(campo))).toString().trimmed();
    return valores;
}

// A company database with its log and an administration database, all made from the structure
// scripts and opened as company opening leaves them, with the users 7 "ANA" (logged in at
// "PC1/10.0.0.1") and 8 "LUIS".
// The accounting database and its log are made on request, in the folder, not connected.
class EmpresaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        crear(m_datos.BDActual, QStringLiteral("EMPRESA.GDB"), schema::Database::Company);
        crear(m_datos.BDLog, QStringLiteral("EMPRESA.LOG"), schema::Database::Log);
        crear(m_datos.BDAdmin, QStringLiteral("QUIBEL.gdb"), schema::Database::Admin);
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (7, 'ANA')"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (8, 'LUIS')"));
        m_global.UsuarioId = QStringLiteral("7");
        m_global.UsuarioNombre = QStringLiteral("ANA");
        m_global.Terminal = QStringLiteral("PC1/10.0.0.1");
        m_global.AnoTrabajo = QStringLiteral("2024");
        m_global.MesTrabajo = QStringLiteral("03");
        // Each test's own work folder, so that tests running side by side keep their warnings
        // files apart.
        m_global.RutaUsuario = m_folder.path() + u'/';
    }

    // Made as the connections' user, who then owns its tables.
    void crear(db::Attachment& base, const QString& nombre, schema::Database tipo) {
        base.setCredentials(m_datos.Credenciales());
        base.setLocation(m_folder.file(nombre));
        testsupport::createFromTemplate(base, tipo);
    }

    // Makes the accounting database of the working year and its log at `nombre` and its ".LOG"
    // companion, closes them and sets the company's path setting for the year.
    QString crearContable(const QString& nombre = QStringLiteral("CONTA2024.GDB")) {
        db::Attachment conta, log;
        crear(conta, nombre, schema::Database::Accounting);
        QString rutaLog = nombre;
        if (rutaLog.endsWith(QStringLiteral(".GDB")))
            rutaLog.chop(4);
        crear(log, rutaLog + QStringLiteral(".LOG"), schema::Database::Log);
        m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), m_folder.file(nombre));
        return m_folder.file(nombre);
    }

    // Makes the sibling product's database at `nombre` in the folder, closes it and points the
    // company's settings GAF_RUTAZARN (and GAF_SERVIDORZARN, left empty: a bare path) at it.
    QString crearZarn(const QString& nombre = QStringLiteral("ZARN.GDB")) {
        {
            db::Attachment zarn(m_folder.file(nombre), m_datos.Credenciales());
            testsupport::createZarn(zarn);
        }
        m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(nombre));
        m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORZARN"), QString());
        return m_folder.file(nombre);
    }

    // The first column of every row a query gives, as text.
    static QStringList PrimeraColumna(db::Attachment& base, const QString& consulta) {
        QStringList filas;
        db::Transaction tr(base);
        db::Statement q(base, consulta);
        q.execute(tr);
        while (q.next())
            filas << q.asString(0);
        return filas;
    }
    // The texts of the company's audit rows, as written.
    QStringList auditoria() { return PrimeraColumna(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI")); }

    testsupport::TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};
