#pragma once

#include "app/U_Rutas.h"

#include <QDate>
#include <QString>

// First run on a machine: an installation folder without installation settings (neither
// ADMINBD.inf nor its template ADMINBD.cop) receives a demonstration installation that start-up
// opens without further configuration:
//
// - the installation templates and guide databases, TABLASBIENOR.inf, ADMINBD.inf, the database
//   password file CLAVEBD.inf (readable by its owner only; a file already there is kept and
//   used), the mail settings CORREO.inf (placeholders of the ".example" domain; one already
//   there is kept), Especificos/, datos/Copias/ and the report layouts missing in the folder;
// - the administration database QUIBEL.gdb listing the demonstration company, proposed as the
//   last company used;
// - the company database datos/DEMO.GDB with its log datos/DEMO.LOG: the system rows "00" of the
//   catalogues, a main warehouse, the demonstration catalogue and assets (U_CatalogoDemo), the
//   settings of the entity, of the periods (opening balances, update period and last created
//   period: the current month; the month before it locked), of the shared folder of attachments
//   (datos/Adjuntos) and of the accounting link (integrated), and the user ADMIN with every right
//   and his password;
// - the accounting database of the current year datos/CONTA<year>.GDB with the chart of accounts
//   and third parties of the catalogue, and its log.
//
// The password of ADMIN is taken from the environment variable BIENOR_CLAVE_ADMIN when it is set,
// otherwise asked once through the interaction service. Everything is made in a scratch folder
// and moved into place at the end, ADMINBD.inf last; a refusal or a failure at any step takes
// back what was already in place, the folders made for it included, so the installation folder is
// left as it was.
class TInstalacionDemo {
public:
    // `layouts`: the folder whose report layouts are copied in; nothing is copied when it does not
    // exist.
    explicit TInstalacionDemo(TRutas rutas, QString layouts = {});

    // True when the folder has its installation settings (or their template).
    bool Instalada() const;
    // Makes the installation when the folder has none. True when the folder is installed
    // afterwards; false, after its message, when nothing was made.
    bool Ejecutar();

    static const char* const VariableClave; // "BIENOR_CLAVE_ADMIN"
    static const QString CodigoEmpresa;     // "0001", the demonstration company in EMPRESAS
    static const QString ArchivoEmpresa;    // its ARCHIVO, written the Windows way
    static const QString ServicioBodega;    // CODSERVI of the main warehouse
    static const QString CarpetaAdjuntos;   // the shared folder of attachments, written the Windows way
    // The accounting database of a year, in the data folder.
    static QString ArchivoContable(int ano);

private:
    TRutas m_rutas;
    QString m_layouts;
};
