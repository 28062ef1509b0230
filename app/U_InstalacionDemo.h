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
// - the administration database QUIBEL.gdb listing both demonstration companies, the public entity
//   proposed as the last company used;
// - for each company its database in datos/ with its log: the system rows "00" of the catalogues,
//   a main warehouse, the demonstration catalogue and assets (U_CatalogoDemo), the settings of the
//   company, of the periods (opening balances, update period and last created period: the current
//   month; the month before it locked), of the shared folder of attachments (datos/Adjuntos) and
//   of the accounting link (integrated), and the user ADMIN with every right and his password;
//   and its accounting databases of the working year and the next (the period creation reaches
//   January after the December lock) with the chart of accounts and third parties, and their logs;
// - the public entity datos/DEMO.GDB ("O", accounting databases CONTA<year>.GDB) and the private
//   company datos/PRIVADA.GDB ("P", purchases shown, accounting databases CONTAPRIV<year>.GDB) with
//   the purchases' catalogue and the sibling product's database datos/CORVANA.GDB
//   (U_CatalogoComprasDemo).
//
// The password of ADMIN is taken from the environment variable BIENOR_CLAVE_ADMIN when it is set,
// otherwise asked once through the interaction service, before anything is made; the progress
// window then names each step while the databases are made. Everything is made in a scratch folder
// and moved into place at the end, ADMINBD.inf last; a refusal or a failure at any step takes
// back what was already in place, the folders made for it included, so the installation folder is
// left as it was.
class TInstalacionDemo {
public:
    // `layouts`: the folder whose report layouts are copied in; nothing is copied when it does not
    // exist.
    // `hoy`: the day whose month is the companies' first working month.
    explicit TInstalacionDemo(TRutas rutas, QString layouts = {}, QDate hoy = QDate::currentDate());

    // True when the folder has its installation settings (or their template).
    bool Instalada() const;
    // Makes the installation when the folder has none. True when the folder is installed
    // afterwards; false, after its message, when nothing was made.
    bool Ejecutar();

    static const char* const VariableClave;     // "BIENOR_CLAVE_ADMIN"
    static const QString CodigoEmpresa;         // "0001", the public entity in EMPRESAS
    static const QString ArchivoEmpresa;        // its ARCHIVO, written the Windows way
    static const QString CodigoEmpresaPrivada;  // "0002", the private company
    static const QString ArchivoEmpresaPrivada; // its ARCHIVO
    static const QString ArchivoHermana;        // the sibling product's database, in the data folder
    static const QString ServicioBodega;        // CODSERVI of the main warehouse
    static const QString CarpetaAdjuntos;       // the shared folder of attachments, written the Windows way
    // The accounting database of a year, in the data folder: of the public entity, of the private
    // company.
    static QString ArchivoContable(int ano);
    static QString ArchivoContablePrivada(int ano);

private:
    TRutas m_rutas;
    QString m_layouts;
    QDate m_hoy;
};
