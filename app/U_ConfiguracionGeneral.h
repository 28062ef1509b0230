#pragma once

#include "app/U_CopiasSesion.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TGlobalC;
class TMotorCompras;
class TMotorContable;

// The rules of the general configuration: what its controls show, the checks on leaving a field
// and the save. The values go back and forth by setting key, in the form the dialog shows them:
// flags "S" or "N", accounts as chart codes, the month as its number, "GDISCOSTOSVAL" "S" for
// values and "N" for quantities, and the accounting path of the working year under
// "GAF_RUTACONTA". Only ADMIN saves. Messages go through the interaction service.
class TConfiguracionGeneral {
public:
    using Valores = QHash<QString, QString>;

    // The key of the working year's accounting path among the values.
    static const QString kRutaContable;
    // The keys of the tab of purchases: its four flags, then its five accounts.
    static const QStringList& ClavesCompras();
    static const QStringList& CuentasCompras();
    // Every flag shown as a box.
    static const QStringList& Banderas();
    // The keys of additional cost n (from 1): description, credit account, debit account.
    static QString Gasto(int n);
    static QString CuentaGasto(int n);
    static QString CuentaGastoD(int n);

    TConfiguracionGeneral(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras);

    // Whether the login is exactly "ADMIN", who alone changes values.
    bool EsAdmin() const;
    // The message a user other than ADMIN is given.
    static QString MensajeSoloAdmin();
    // Whether the entity type is "P" (the tab of purchases and the areas per line exist).
    bool Privada() const;
    // The main warehouse may be changed only while it is empty or "00".
    static bool BodegaEditable(const QString& codigo);

    // Every value as the dialog shows it: the identity, paths and most boxes from VARIOS, the areas,
    // cost centres, purchase options and accounts, additional costs and prefix from the session.
    Valores Cargar() const;

    // The names shown beside a field: an account by its code, a third party by its code (trimmed)
    // and a prefix's description; empty when there is none.
    QString NombreCuenta(const QString& codigo) const;
    QString NombreTercero(const QString& codigo) const;
    QString DescripcionPrefijo(const QString& codigo) const;

    // Checks on leaving a field, true when it passes (after its message otherwise): the exclusion
    // value must be a number and the year an integer (a blank year passes: it is saved blank); a
    // purchase account must be blank or a code of the chart.
    static bool ValidarMonto(const QString& texto);
    static bool ValidarAno(const QString& texto);
    bool ValidarCuenta(const QString& codigo) const;

    // What a save ended in: whether it saved (the dialog then closes), the key of the field the
    // focus goes to when it did not, and whether the working period changed.
    struct Resultado {
        bool guardado = false;
        QString foco;
        bool periodoCambiado = false;
    };
    // Checks everything in order first, then writes every setting in one transaction; only after the
    // commit the session copies, the working period and the accounting link follow. A refusal
    // writes nothing; a database error rolls everything back and shows the database's text.
    Resultado Guardar(const Valores& valores);

private:
    QString Leer(const QString& clave) const;
    QString Bandera(const QString& clave) const;
    QString Codigo(const QString& pucId) const;
    QString PucId(const QString& codigo) const;
    bool CuentaExiste(const QString& codigo) const;
    bool ValidarBodega(const QString& codigo) const;
    // The settings to write, in the order of the save.
    QList<QPair<QString, QString>> Escrituras(const Valores& v, bool primerPeriodo) const;

    TGlobalC& m_global;
    TMotorContable& m_contable;
    TMotorCompras& m_compras;
};
