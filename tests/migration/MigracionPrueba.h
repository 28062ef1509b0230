#pragma once

#include "app/U_DatosC.h"
#include "migration/U_DataMigraAct.h"
#include "migration/UnitLib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TablaDbf.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A company database made from the structure scripts, a folder of the old system's dBase files
// written by each test, a log folder and the migration's data module over them.
class MigracionPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const db::Credentials credenciales = TDatosC::CredencialesInstalacion(m_folder.path());
        m_base.setCredentials(credenciales);
        m_base.setLocation(m_folder.file(QStringLiteral("ACTIVOS.GDB")));
        testsupport::createFromTemplate(m_base, schema::Database::Company);
        m_datos.BDActivos.setCredentials(credenciales);
        QDir(m_folder.path()).mkpath(QStringLiteral("dos"));
        QDir(m_folder.path()).mkpath(QStringLiteral("log"));
    }

    QString dos(const QString& archivo = {}) const { return m_folder.file(QStringLiteral("dos/") + archivo); }

    // Every field filled, the old warehouse selected, no step ticked.
    TEntradaMigracion entrada() const {
        return {.RutaGDB = m_base.location(),
                .RutaDOS = m_folder.file(QStringLiteral("dos")),
                .AnoIni = QStringLiteral("2009"),
                .MesIni = QStringLiteral("05"),
                .BodegaGDB = QStringLiteral("101"),
                .BodegaDOS = QStringLiteral("101"),
                .CarpetaLog = m_folder.file(QStringLiteral("log")) + u'/',
                .AlmacenDOS = true};
    }

    QStringList log() const {
        QFile f(m_folder.file(QStringLiteral("log/errores.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("(sin log)")};
        const QString texto = QString::fromUtf8(f.readAll());
        if (texto.isEmpty())
            return {};
        return texto.left(texto.size() - (texto.endsWith(u'\n') ? 1 : 0)).split(u'\n');
    }

    // Each row of a query as its columns joined by "|", without their trailing blanks, a null shown
    // as "-".
    QStringList filas(const QString& consulta) {
        QStringList resultado;
        db::Transaction tr(m_base);
        db::Statement q(m_base, consulta);
        q.execute(tr);
        while (q.next()) {
            QStringList columnas;
            for (int i = 0; i < q.columnCount(); ++i)
                columnas << (q.isNull(i) ? QStringLiteral("-") : RecortarFinal(q.value(i).toString()));
            resultado << columnas.join(u'|');
        }
        return resultado;
    }
    static QString RecortarFinal(QString texto) {
        while (texto.endsWith(u' '))
            texto.chop(1);
        return texto;
    }
    int id(const QString& consulta) { return m_base.scalar(consulta).toInt(); }
    // The old file cut short by `bytes`, as a copy that stopped midway leaves it: its header still
    // counts every record, the last one is incomplete.
    static void Cortar(const QString& ruta, qint64 bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.resize(f.size() - bytes));
    }
    // The one message of a run that a step stopped: an error naming the step and the failure, and
    // saying what stays.
    void DetenidaEn(const char* paso, const QString& falla) {
        ASSERT_EQ(m_ui.messages().size(), 1u) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
        const QString texto = m_ui.messages()[0].text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("La migración se detuvo en el paso ") + QString::fromUtf8(paso) +
                                     QStringLiteral(": ") + falla))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(
            QStringLiteral("\nNada de ese paso quedó guardado; lo migrado en los pasos anteriores se conserva.")))
            << texto.toStdString();
    }

    testsupport::TempFolder m_folder;
    db::Attachment m_base;
    migracion::TLib m_lib;
    TDataMigraAct m_datos{m_lib};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};
