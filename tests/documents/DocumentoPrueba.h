#pragma once

#include "documents/U_DatosDocumentos.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/StubView.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <memory>

// Every kind, for tables of cases, named by its code.
inline std::vector<TTipoMov> TodosLosTipos() {
    std::vector<TTipoMov> tipos;
    for (const TTipoDocumento& t : TiposDocumento())
        tipos.push_back(t.tipo);
    return tipos;
}
inline std::string NombreTipo(const ::testing::TestParamInfo<TTipoMov>& info) {
    return TipoDocumento(info.param).codigo;
}

// A message box with OK, as the double records it.
inline interaction::MessageRequest Mensaje(interaction::MessageKind tipo, const QString& texto) {
    interaction::MessageRequest m;
    m.kind = tipo;
    m.text = texto;
    return m;
}

// A company in March 2024 (user ANA) with two assets, A001 "SILLA" and A002 "MESA", both of the
// system's asset group, and the document datasets; a kind's form is opened by abrir(), its view
// holding the shared boxes and its callbacks written down in order in m_llamadas.
class DocumentoPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global);
        for (const char* caja : {"EdCampo1", "DBFecha", "EdArticulo", "EdBuscar", "DBGdDatos", "DBGdDatosDe", "EdBuscarDe"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_grupo = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        m_silla = articulo("A001", "SILLA");
        m_mesa = articulo("A002", "MESA");
        catalogos();
    }

    // The places and persons the kinds' own checks look for: the main warehouse "BOD", the
    // services "S1" and "S2", the warehouses "B1" and "B2", the third parties "100" (ANA PEREZ),
    // "200" (LUIS GOMEZ) and the inactive "300" (PEDRO RUIZ), the locations "U1" and "U2"; both
    // assets are in service S1 in March 2024, held by 200 at U1.
    void catalogos() {
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        const struct {
            const char *codigo, *nombre, *marca;
        } servicios[] = {{"BOD", "BODEGA PRINCIPAL", "S"}, {"S1", "SISTEMAS", "N"}, {"S2", "CONTABILIDAD", "N"},
                         {"B1", "BODEGA NORTE", "S"},      {"B2", "BODEGA SUR", "S"}},
          terceros[] = {{"100", "ANA PEREZ", "N"}, {"200", "LUIS GOMEZ", "N"}, {"300", "PEDRO RUIZ", "S"}};
        for (const auto& v : servicios)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?)"),
                {QString::fromLatin1(v.codigo), QString::fromLatin1(v.nombre), QString::fromLatin1(v.marca)});
        for (const auto& t : terceros)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO) VALUES "
                                                    "(?, ?, ?, ?)"),
                                     {QString::fromLatin1(t.codigo), QString::fromLatin1(t.codigo),
                                      QString::fromLatin1(t.nombre), QString::fromLatin1(t.marca)});
        for (const char* u : {"U1", "U2"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES (?, ?)"),
                                     {QString::fromLatin1(u), QString(QStringLiteral("OFICINA ") + QString::fromLatin1(u))});
        for (int matId : {m_silla, m_mesa})
            fila(matId, 2024, "03", servicio("S1"), tercero("200"), ubicacion("U1"));
    }
    int servicio(const char* codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"),
                                       {QString::fromLatin1(codigo)})
            .toInt();
    }
    int tercero(const char* nit) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"),
                                       {QString::fromLatin1(nit)})
            .toInt();
    }
    int ubicacion(const char* codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = ?"),
                                       {QString::fromLatin1(codigo)})
            .toInt();
    }
    // A balance row of an asset in the first books.
    void fila(int matId, int ano, const char* mes, const QVariant& servicioId, const QVariant& responsable = {},
              const QVariant& ubicacionId = {}, const QVariant& vida = {}) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, RESPONSABLE, "
                                                "UBICACIONID, VUTIL, GCMATID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {matId, ano, QString::fromLatin1(mes), servicioId, responsable, ubicacionId, vida,
                                  m_grupo});
    }

    // What the kind's own checks ask of the form: each box with an accepted value, and for the
    // transfer of components the chair and the table made components of a new principal "P001".
    void preparar(TTipoMov tipo) {
        const auto caja = [this](const char* nombre, const char* texto) {
            m_vista.addBox(QString::fromLatin1(nombre), QString::fromLatin1(texto));
        };
        switch (tipo) {
        case TTipoMov::TR:
            caja("Edorigen", "S1");
            caja("Eddestino", "S2");
            break;
        case TTipoMov::TB:
            caja("EdBodini", "B1");
            caja("EdBodfin", "B2");
            break;
        case TTipoMov::TC:
            if (m_principal == 0) {
                m_principal = articulo("P001", "ESCRITORIO");
                m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"),
                                         {m_principal});
                fila(m_principal, 2024, "03", servicio("S2"), tercero("100"), ubicacion("U2"));
                for (int matId : {m_silla, m_mesa})
                    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES "
                                                            "(?, ?)"),
                                             {matId, m_principal});
            }
            caja("EdArticuloC", "");
            caja("EdArticuloP", "P001");
            break;
        case TTipoMov::CE:
            caja("EdVUtil", "60");
            caja("EdVUtilNicsp", "48");
            break;
        case TTipoMov::SN:
            caja("Edservicio", "S1");
            caja("Edrecibido", "100");
            break;
        case TTipoMov::UB:
            caja("edUbicaOrigen", "U1");
            caja("edUbicaDestino", "U2");
            break;
        default:
            break;
        }
        caja("Edrecibe", "100");
        caja("Edentrega", "200");
        caja("EdUbicacion", "");
        caja("DBEditUbica", "");
        caja("DBPorcentaje", "");
    }
    // The values a kind's header and line carry in their own bound boxes.
    static void completarCabecera(TDocumento& d) {
        if (d.Tipo.tipo == TTipoMov::DE)
            d.Cabecera.setValue(u"PORCDETE", 10.0);
    }
    static void completarLinea(TDocumento& d) {
        if (d.Tipo.tipo == TTipoMov::DE)
            d.Lineas.setValue(u"VALDETE", 50.0);
    }

    int articulo(const char* codigo, const char* nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, GRUPMATID) VALUES (?, ?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre), m_grupo});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"),
                                       {QString::fromLatin1(codigo)})
            .toInt();
    }

    TDocumento& abrir(TTipoMov tipo) {
        preparar(tipo);
        TDocumento& d = m_documentos->Documento(tipo);
        d.Ventana.Vista = &m_vista;
        d.Ventana.ListaVisible = [this] { return m_listaVisible; };
        d.Ventana.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
        d.Ventana.ActualizaLookupDe = [this] { m_llamadas << QStringLiteral("ActualizaLookupDe"); };
        d.Ventana.ActualizarTot = [this, tipo](const QString& id) {
            m_llamadas << QStringLiteral("ActualizarTot ") + id;
            m_documentos->ActualizarTotal(tipo, id);
            return true;
        };
        d.Ventana.Enfocar = [this] { m_llamadas << QStringLiteral("Enfocar"); };
        d.Ventana.Visible = [this](const QString& caja) { return m_visibles.contains(caja); };
        m_documentos->AbrirDocumentos(tipo, {});
        m_llamadas.clear();
        return d;
    }

    // A document stored directly, pending, dated in the working month.
    int documento(TTipoMov tipo, const QString& numero, const QString& prefijo = QStringLiteral("00"),
                  const QDate& fecha = QDate(2024, 3, 10)) {
        // With the ids and values the kind's own checks give its headers.
        const bool bodegas = tipo == TTipoMov::TB;
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, "
                                                "COSTOT, ORIGEN, DESTINO, RECIBE, ENTREGA, UBICACIONID, UBICADESTINO, "
                                                "PORCDETE) VALUES (?, ?, ?, ?, '03', 2024, 0, ?, ?, ?, ?, ?, ?, 10)"),
                                 {QDateTime(fecha, QTime(0, 0)), TipoDocumento(tipo).Codigo(), prefijo, numero,
                                  servicio("S1"), servicio(bodegas ? "B2" : "S2"), tercero("100"),
                                  tercero("200"), ubicacion("U1"), ubicacion("U2")});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(TRANSAID) FROM TRANSA")).toInt();
    }
    int linea(int transaId, int matId, double costo = 0) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, COSTOUNIIF, "
                                                "VALDETE) VALUES (?, ?, ?, ?, ?)"),
                                 {transaId, matId, costo, costo, costo});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DETRANSAID) FROM DETRANSA")).toInt();
    }
    void contador(TTipoMov tipo, const QString& valor, const QString& prefijo = QStringLiteral("00")) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, "
                                                "CONSECUTIVO) VALUES (?, ?, ?) MATCHING (DOCUMENTO, CODPREFIJO)"),
                                 {TipoDocumento(tipo).Codigo(), prefijo, valor});
    }
    // The counter of the kind's series; null when it has no row.
    QVariant consecutivo(TTipoMov tipo, const QString& prefijo = QStringLiteral("00")) {
        return m_datos.BDActual.scalar(
            QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = ?"),
            {TipoDocumento(tipo).Codigo(), prefijo});
    }
    int cuenta(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sql, valores).toInt();
    }
    // A new header of the kind with its number and date typed.
    void nuevo(TDocumento& d, const QString& numero, const QDate& fecha = QDate(2024, 3, 15)) {
        d.Cabecera.append();
        d.Cabecera.setValue(u"NUMERO", numero);
        d.Cabecera.setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
        completarCabecera(d);
    }
    QString texto(const char* t) const { return QString::fromUtf8(t); }

    std::unique_ptr<TDatosDocumentos> m_documentos;
    interaction::StubView m_vista;
    bool m_listaVisible = false;
    QStringList m_llamadas;
    int m_grupo = 0;
    int m_silla = 0;
    int m_mesa = 0;
    int m_principal = 0;
    // The boxes of the form shown, for the focus the rules give them.
    QStringList m_visibles;
};
