/*
 * Gives the count tests a small company and the means to work on it in two ways: by SQL straight
 * into the tables, or through the datasets, whose rules read the boxes of a stub view. SetUp fills
 * the tables and ties the view and its callbacks to the rules, so tests can type a count without a
 * real window. Helpers that type leave the record unposted, while those that store write at once
 * and return ids.
 */
#pragma once

#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "operations/U_RegistroOperaciones.h"
#include "operations/U_ReglasInvFisico.h"
#include "operations/U_ReglasVentanaInvFisico.h"
#include "platform/interaction/StubView.h"
#include "tests/support/Registradas.h"

#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"
#include <QAction>

#include <QDate>
#include <QDateTime>

// A company in March 2024 (user ANA, every right of the counts) with the services S1 "SISTEMAS"
// (held by 100) and S2 "CONTABILIDAD" (no responsible), the employees 100 "ANA PEREZ" and 200 "LUIS
// GOMEZ", the inactive 300 "PEDRO RUIZ", and the assets A001 "SILLA" (barcode 7701234567890), A002
// "MESA" (barcode 0000000004567) of the system's group and B001 "PC" of the group G2; the count
// datasets with their rules, shown through a view of the window's boxes kept by the test.
class InvFisicoPrueba : public EmpresaPrueba {
protected:
    // The base SetUp runs first because everything after it writes to the company's database. The
    // order of the inserts matters as well: S1 needs the id of employee 100, and the assets need
    // the ids of their groups.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        for (const QString& caja :
             {TVentanaInvFisico::CajaNumero, TVentanaInvFisico::CajaFecha, TVentanaInvFisico::CajaServicio,
              TVentanaInvFisico::CajaResponsable, TVentanaInvFisico::CajaArticulo, TVentanaInvFisico::ListaEstado,
              QStringLiteral("DBGdDatos")})
            m_vista.addBox(caja);
        m_reglas.Ventana.Vista = &m_vista;
        // One flag answers both questions, so list and document can never both be showing. It
        // starts false, which means the document.
        m_reglas.Ventana.ListaVisible = [this] { return m_listaVisible; };
        m_reglas.Ventana.EnDocumento = [this] { return !m_listaVisible; };
        // The lookup callbacks only note their names in m_llamadas, where a test can see which
        // were asked for and in what order.
        m_reglas.Ventana.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
        m_reglas.Ventana.ActualizaLookupDe = [this] { m_llamadas << QStringLiteral("ActualizaLookupDe"); };
        m_reglas.Ventana.EnfocarLista = [this] { m_vista.focus(QStringLiteral("DBGdDatos")); };
        for (const char* codigo : {"231", "232", "234", "236", "237", "238"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(codigo)});
        const struct {
            const char *nit, *nombre, *inactivo;
        } terceros[] = {{"100", "ANA PEREZ", "N"}, {"200", "LUIS GOMEZ", "N"}, {"300", "PEDRO RUIZ", "S"}};
        // NIT and NITTRI get the same value, so a test that must tell them apart has to change one
        // of them.
        for (const auto& t : terceros)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO, TIPOT) "
                                                    "VALUES (?, ?, ?, ?, 'E')"),
                                     {QString::fromLatin1(t.nit), QString::fromLatin1(t.nit),
                                      QString::fromLatin1(t.nombre), QString::fromLatin1(t.inactivo)});
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, TERID) VALUES ('S1', "
                                                "'SISTEMAS', ?)"),
                                 {tercero("100")});
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('S2', 'CONTABILIDAD')"));
        // Read before G2 is added, so it can only be a group that the company already had.
        m_grupo = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G2', 'EQUIPOS')"));
        m_grupo2 = m_datos.BDActual.scalar(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = 'G2'")).toInt();
        m_silla = articulo("A001", "SILLA", m_grupo, "7701234567890");
        m_mesa = articulo("A002", "MESA", m_grupo, "0000000004567");
        m_pc = articulo("B001", "PC", m_grupo2, nullptr);
    }

    // The name goes to DESMAT and, lengthened, to DESCRIP: SILLA gives SILLA DE OFICINA. A null
    // barras stores a null barcode, as for B001. The id is read back by code, so each code must be
    // used once.
    int articulo(const char* codigo, const char* nombre, int grupo, const char* barras) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, DESCRIP, GRUPMATID, CODBARRAS) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre),
                                  QString(QString::fromLatin1(nombre) + QStringLiteral(" DE OFICINA")), grupo,
                                  barras ? QVariant(QString::fromLatin1(barras)) : QVariant()});
        return id("SELECT MATID FROM MATERIAL WHERE CODIGO = ?", codigo);
    }
    int tercero(const char* nit) { return id("SELECT TERID FROM TERCEROS WHERE NIT = ?", nit); }
    int servicio(const char* codigo) { return id("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?", codigo); }
    int id(const char* consulta, const char* codigo) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta), {QString::fromLatin1(codigo)}).toInt();
    }

    // A count stored directly, with its lines (asset id, condition); its id.
    int conteo(const char* numero, const QDate& fecha, const char* servicioCodigo = "S1",
               std::initializer_list<std::pair<int, const char*>> lineas = {}, bool asentado = false) {
        // The responsible is 100 whatever the service, and a posted count takes its own date at
        // midnight as FECASENTAD. conteo("050", QDate(2024, 3, 1)) gives a pending count of S1
        // without lines.
        m_datos.BDActual.execute(
            QStringLiteral(
                "INSERT INTO FISICO (NUMERO, FECHA, SERVICIOID, RESPONS, FECASENTAD) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(numero), QDateTime(fecha, QTime(0, 0)), servicio(servicioCodigo), tercero("100"),
             asentado ? QVariant(QDateTime(fecha, QTime(0, 0))) : QVariant()});
        // The lines need the header's id, which is found again by number, so a number must not be
        // repeated.
        const int fisicoId = id("SELECT FISICOID FROM FISICO WHERE NUMERO = ?", numero);
        for (const auto& [matId, estado] : lineas)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEFISICO (FISICOID, MATID, ESTADO) VALUES (?, ?, ?)"),
                                     {fisicoId, matId, QString::fromLatin1(estado)});
        return fisicoId;
    }

    // The count window's opening.
    void abrir() {
        // Opening may call the lookups; clearing afterwards leaves only the calls made by the
        // test's own steps.
        m_ventana.Abrir();
        m_llamadas.clear();
    }
    // Whether the main window enables each item, before and after the folder's registration.
    std::pair<QList<bool>, QList<bool>> menuHabilitado(const QStringList& clases) {
        interaction::ModalWindows ventanas;
        TGLobalAC contable{m_global};
        TGlobalI compras;
        Registradas registradas(ventanas);
        interaction::ScopedService alcance(registradas);
        TPrincipalAc principal(m_global, contable, compras);
        principal.show();
        std::pair<QList<bool>, QList<bool>> r;
        for (const QString& c : clases)
            r.first << principal.Accion(c)->isEnabled();
        // Drops the fixture's view and callbacks from the rules before the folder registers. They
        // are not put back, so a test cannot go on typing through m_vista after this call.
        m_reglas.Ventana = TVentanaInvFisico{};
        TRegistroOperaciones operaciones(m_global, m_datosAc, m_motor);
        operaciones.Registrar({.global = m_global, .datosAc = m_datosAc, .principal = principal, .ventanas = ventanas});
        // Shown a second time so that both readings follow a show, one without the registration
        // and one with it.
        principal.hide();
        principal.show();
        for (const QString& c : clases)
            r.second << principal.Accion(c)->isEnabled();
        return r;
    }
    data::ClientDataSet& cabecera() { return m_datosAc.TInvFisico; }
    data::ClientDataSet& lineas() { return m_datosAc.TDInvFisico; }
    // A new count typed as the window proposes it.
    void nuevo(const QString& numero, const QDate& fecha = QDate(2024, 3, 10), const char* servicioCodigo = "S1",
               const char* nit = "100") {
        // Leaves the new record unposted, so the test chooses when to post. Service and
        // responsible go to the boxes and not to the dataset's fields.
        cabecera().append();
        cabecera().setValue(u"NUMERO", numero);
        cabecera().setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
        m_vista.setText(TVentanaInvFisico::CajaServicio, QString::fromLatin1(servicioCodigo));
        m_vista.setText(TVentanaInvFisico::CajaResponsable, QString::fromLatin1(nit));
    }
    // A new line of the current count for the asset code typed.
    void linea(const char* codigo, const char* estado = "Bueno") {
        // Takes the condition as the word shown in the window, such as Bueno, whereas conteo
        // stores the text it is given as it stands. The line is left unposted too.
        lineas().append();
        m_vista.setText(TVentanaInvFisico::CajaArticulo, QString::fromLatin1(codigo));
        m_vista.setText(TVentanaInvFisico::ListaEstado, QString::fromLatin1(estado));
    }
    QStringList numeros() {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NUMERO FROM FISICO ORDER BY NUMERO"));
    }
    QString contador() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'IF' AND CODPREFIJO = '00'"))
            .toString();
    }

    // Members are built in the order declared: the rules and the window take references to
    // m_datosAc and m_motor, so those two must stay above them.
    TDatosAc m_datosAc{m_datos};
    TGLobalAC m_motor{m_global};
    TReglasInvFisico m_reglas{m_datosAc, m_global};
    TReglasVentanaInvFisico m_ventana{m_global, m_datosAc, m_motor};
    interaction::StubView m_vista;
    bool m_listaVisible = false;
    QStringList m_llamadas;
    int m_grupo = 0, m_grupo2 = 0;
    int m_silla = 0, m_mesa = 0, m_pc = 0;
};
