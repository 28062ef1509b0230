#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

// A posting of document 1 (a row of TRANSA the company holds already) killed between the two
// phases of its commit, by the child program the test target names as BIENOR_DOS_FASES_HIJO: the
// document's posting date and its voucher in the accounting database `conta` left prepared. Both
// databases must be closed by the caller.
inline void PosteoInterrumpido(const QString& base, const QString& conta) {
    QProcess hijo;
    hijo.start(QStringLiteral(BIENOR_DOS_FASES_HIJO),
               {base, conta, QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-12' WHERE TRANSAID = 1"),
                QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES ('TR', '00', "
                               "'0001', 'S')")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardError().toStdString();
}
