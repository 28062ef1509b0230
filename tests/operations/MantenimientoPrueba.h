/*
 * Sets up a small company, in the database and in the images folder path, and wires the
 * maintenance rules to two stub views, so that a test can act like a user typing into the forms.
 * Data takes two routes. Stored rows are written by plain SQL, behind the datasets, and show up in
 * them once the datasets are opened again; typed records go through dataset fields and view boxes,
 * and reach the database when the test posts them. The flags for what is visible and the log of
 * lookup refreshes are shared between the test and the callbacks given to the rules.
 */
#pragma once

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "operations/U_ReglasMantenimiento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/StubView.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <tuple>
#include <utility>

// A company in March 2024 (user ANA) with the third parties 100 "ANA PEREZ" (second
// identification C100), 200 "LUIS GOMEZ" (C200) and the inactive 300 "PEDRO RUIZ"; the novelty
// type T1; the assets A001 "SILLA" (maintenance every 30 days), A002 "MESA" (no periodicity) of
// the system's group and B001 "PC" of the group G2; the images folder IMAGENES of the test's
// folder (made on first use). The four maintenance datasets with their rules, shown through two
// views of the forms' boxes kept by the test.
class MantenimientoPrueba : public EmpresaPrueba {
protected:
    using V = TVentanaMantenimiento;

    // The views and callbacks are wired before the datasets are opened at the end, because the
    // rules already use them while records are being opened and scrolled.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        const auto preparar = [this](TVentanaMantenimiento& v, interaction::StubView& vista) {
            for (const QString& caja : {V::CajaPrefijo, V::CajaNumero, V::CajaFecha, V::CajaResponsable, V::CajaRevisa,
                                        V::CajaTipoNovedad, V::CajaArchivo, V::CajaArticulo, V::CajaFechaMnto,
                                        V::ListaCabecera, V::BuscarCabecera, V::GrillaLineas, V::BuscarLineas})
                vista.addBox(caja);
            v.Vista = &vista;
            // The callbacks read the fixture's flags at the moment of the call, so a test can
            // switch mode halfway by setting the flag, with no new wiring.
            v.ListaVisible = [this] { return m_listaVisible; };
            // Every box reports itself visible except the lines grid, which follows
            // m_grillaVisible.
            v.Visible = [this](const QString& caja) { return caja != V::GrillaLineas || m_grillaVisible; };
            v.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
            v.ActualizaLookupDe = [this] { m_llamadas << QStringLiteral("ActualizaLookupDe"); };
        };
        preparar(m_reglas.VentanaProg, m_vistaProg);
        preparar(m_reglas.VentanaEjec, m_vistaEjec);
        db::Attachment& e = m_datos.BDActual;
        // The second identification differs from the first, so a test can tell by which of the two
        // a third party was found.
        const struct {
            const char *nit, *nittri, *nombre, *inactivo;
        } terceros[] = {
            {"100", "C100", "ANA PEREZ", "N"}, {"200", "C200", "LUIS GOMEZ", "N"}, {"300", "C300", "PEDRO RUIZ", "S"}};
        for (const auto& t : terceros)
            e.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO, TIPOT) VALUES (?, ?, ?, ?, "
                                     "'E')"),
                      {QString::fromLatin1(t.nit), QString::fromLatin1(t.nittri), QString::fromLatin1(t.nombre),
                       QString::fromLatin1(t.inactivo)});
        e.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES ('T1', 'MANTENIMIENTO')"));
        // The key is read back instead of assumed, since the database may already hold novelty
        // types of its own.
        m_tipoNovedad = e.scalar(QStringLiteral("SELECT TIPONOVEDADID FROM TIPONOVEDAD WHERE CODIGO = 'T1'")).toInt();
        const int grupo = e.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G2', 'EQUIPOS')"));
        const int grupo2 = e.scalar(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = 'G2'")).toInt();
        m_silla = articulo("A001", "SILLA", grupo, 30);
        m_mesa = articulo("A002", "MESA", grupo, 0);
        m_pc = articulo("B001", "PC", grupo2, 15);
        // The path is configured here but the folder is not created; listing it before its first
        // use gives an empty list.
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpeta());
        QDir().mkpath(m_folder.file(QStringLiteral("ORIGEN")));
        // Opened last, so that the datasets start from the finished data and the call log starts
        // empty.
        abrir();
    }

    // A periodicity of 0 is stored as null, which is how an asset without one looks in the table:
    // "MESA" gets null, "SILLA" gets 30.
    int articulo(const char* codigo, const char* nombre, int grupo, int periodicidad) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, DESCRIP, GRUPMATID, "
                                                "PERIODICIDAD, MESINI, ANOINI) VALUES (?, ?, ?, ?, ?, '01', 2020)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre), QString::fromLatin1(nombre),
                                  grupo, periodicidad ? QVariant(periodicidad) : QVariant()});
        return id("SELECT MATID FROM MATERIAL WHERE CODIGO = ?", codigo);
    }
    // Every right of the programme form granted to ANA.
    void derechosProgramacion() {
        for (const char* codigo : {"431", "432", "434", "436", "437", "438"}) {
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(codigo)});
            // Written as an update or insert because the operation code may already exist, and a
            // plain insert would then meet a duplicate.
            m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES "
                                                    "(?, 'PRUEBA') MATCHING (CODIGO)"),
                                     {QString::fromLatin1(codigo)});
        }
    }
    int tercero(const char* nit) { return id("SELECT TERID FROM TERCEROS WHERE NIT = ?", nit); }
    // The query must have exactly one placeholder, which takes the code.
    int id(const char* consulta, const char* codigo) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta), {QString::fromLatin1(codigo)}).toInt();
    }
    QString carpeta() const { return m_folder.file(QStringLiteral("IMAGENES")); }
    QStringList archivos() const { return QDir(carpeta()).entryList(QDir::Files, QDir::Name); }
    // Creates the parent folders, replaces a file already there and returns the path, so the call
    // can stand where the path is needed.
    static QString escribir(const QString& ruta, const QByteArray& contenido) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    // A file that cannot be opened reads as empty, so a test that cares whether it exists must
    // also look at archivos().
    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Day comes before month: dia(5, 3) is 5 March 2024 at midnight.
    static QVariant dia(int d, int m, int a = 2024) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

    // A document stored directly ("PR" or "EJ"), with its lines (asset, date); its id.
    struct TDoc {
        // Tests override these with designated initialisers, which must keep the order of
        // declaration: .numero before .fecha, .fecha before .responsable.
        const char* tipo = "PR";
        const char* numero = "0001";
        QVariant fecha = dia(5, 3);
        const char* responsable = "100";
        // When set, the document's own date is also stored as its FECHASENTAD; otherwise that
        // column stays null.
        bool asentado = false;
        const char* prefijo = "00";
        const char* imagen = nullptr;
    };
    // Goes round the dataset rules, so it checks nothing, writes no audit row and leaves the
    // counter alone. An execution also gets the novelty type and 200 as its reviewer; in a
    // programme both stay null.
    int documento(const TDoc& d, std::initializer_list<std::pair<int, QVariant>> lineas = {}) {
        const bool ejecucion = QByteArray(d.tipo) == "EJ";
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO MANTENIMIENTO (TIPOMOV, CODPREFIJO, NUMERO, FECHA, FECHASENTAD, RESPONSABLE, "
                           "TIPONOVEDADID, REVISADO, IMAGEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(d.tipo), QString::fromLatin1(d.prefijo), QString::fromLatin1(d.numero), d.fecha,
             d.asentado ? d.fecha : QVariant(), tercero(d.responsable),
             ejecucion ? QVariant(m_tipoNovedad) : QVariant(), ejecucion ? QVariant(tercero("200")) : QVariant(),
             d.imagen ? QVariant(QString::fromLatin1(d.imagen)) : QVariant()});
        // The highest id is taken as the new row's, which holds as long as ids grow and nobody
        // else inserts in between.
        const int doc =
            m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(MANTENIMIENTOID) FROM MANTENIMIENTO")).toInt();
        for (const auto& [matId, fecha] : lineas)
            linea(doc, matId, fecha);
        return doc;
    }
    // Values left out are stored as null. The last one is the id of the programme line that an
    // execution line carries out.
    int linea(int doc, int matId, const QVariant& fecha, const QVariant& valor = {}, const QVariant& observacion = {},
              const QVariant& programacion = {}) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEMANTENIMIENTO (MANTENIMIENTOID, MATID, FECHAMNTO, "
                                                "VALOR, OBSERVACION, PROGRAMACIONID) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {doc, matId, fecha, valor, observacion, programacion});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DEMANTENIMIENTOID) FROM DEMANTENIMIENTO")).toInt();
    }

    // Both forms' headers of every period, ordered by number, with their lines.
    void abrir() {
        // Reloads what SQL changed behind the datasets; a test that stores documents directly
        // calls this before looking for them there.
        for (const auto& [cabecera, lineas, tipo] : {std::tuple{&m_datosAc.TProgMnto, &m_datosAc.TDprogMnto, "PR"},
                                                     std::tuple{&m_datosAc.TEjecMnto, &m_datosAc.TDejecMnto, "EJ"}}) {
            cabecera->close();
            cabecera->setCommandText(
                QStringLiteral("SELECT * FROM MANTENIMIENTO WHERE TIPOMOV = ? ORDER BY CODPREFIJO, NUMERO"),
                {QString::fromLatin1(tipo)});
            cabecera->open();
            // Line datasets already open are left so; a test that needs one opened afresh must
            // close it first.
            if (!lineas->isActive())
                lineas->open();
        }
        // Refreshes caused by the reload are dropped, leaving in the log those of the test's own
        // steps.
        m_llamadas.clear();
    }
    data::ClientDataSet& prog() { return m_datosAc.TProgMnto; }
    data::ClientDataSet& dprog() { return m_datosAc.TDprogMnto; }
    data::ClientDataSet& ejec() { return m_datosAc.TEjecMnto; }
    data::ClientDataSet& dejec() { return m_datosAc.TDejecMnto; }

    // A new header typed as the form takes it: the boxes of a valid document.
    void nuevo(data::ClientDataSet& ds, const QString& numero, const QVariant& fecha = dia(10, 3)) {
        // The view is picked by the dataset's address, and anything but the execution headers gets
        // the programme view. The record is left unposted so that the test can spoil or complete
        // it.
        interaction::StubView& vista = &ds == &ejec() ? m_vistaEjec : m_vistaProg;
        ds.append();
        ds.setValue(u"NUMERO", numero);
        ds.setValue(u"FECHA", fecha);
        vista.setText(V::CajaResponsable, QStringLiteral("100"));
        vista.setText(V::CajaRevisa, QStringLiteral("200"));
        vista.setText(V::CajaTipoNovedad, QStringLiteral("T1"));
    }
    // A new line of the current header for the asset code typed.
    void nuevaLinea(data::ClientDataSet& ds, const char* codigo, const QVariant& fecha) {
        interaction::StubView& vista = &ds == &dejec() ? m_vistaEjec : m_vistaProg;
        ds.append();
        vista.setText(V::CajaArticulo, QString::fromLatin1(codigo));
        ds.setValue(u"FECHAMNTO", fecha);
    }
    QString contador(const char* documento, const char* prefijo = "00") {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = ?"),
                    {QString::fromLatin1(documento), QString::fromLatin1(prefijo)})
            .toString();
    }
    // Creates the counter or overwrites it, keyed by document and prefix together.
    void fijarContador(const char* documento, const char* valor, const char* prefijo = "00") {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, "
                           "CONSECUTIVO) VALUES (?, ?, ?) MATCHING (DOCUMENTO, CODPREFIJO)"),
            {QString::fromLatin1(documento), QString::fromLatin1(prefijo), QString::fromLatin1(valor)});
    }
    int cuenta(const char* consulta) { return m_datos.BDActual.scalar(QString::fromLatin1(consulta)).toInt(); }

    // Declared before the rules because members are built in this order and the rules take a
    // reference to it.
    TDatosAc m_datosAc{m_datos};
    TReglasMantenimiento m_reglas{m_datosAc, m_global};
    interaction::StubView m_vistaProg, m_vistaEjec;
    // The starting values stand for document mode with the lines grid on screen.
    bool m_listaVisible = false;
    bool m_grillaVisible = true;
    QStringList m_llamadas;
    int m_tipoNovedad = 0;
    int m_silla = 0, m_mesa = 0, m_pc = 0;
};
