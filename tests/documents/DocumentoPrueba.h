#pragma once

#include "documents/U_DatosDocumentos.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/StubView.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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

// What a balance row of DocumentoPrueba::saldo() holds besides its asset and service: by default
// March 2024, in service, bought for 100.
struct TSaldo {
    int ano = 2024;
    const char* mes = "03";
    QVariant enServicio = QStringLiteral("S");
    double valorCompra = 100;
    QVariant responsable = {};
    QVariant ubicacion = {};
    QVariant vida = {};
};

// A company in March 2024 (user ANA) with two assets, A001 "SILLA" and A002 "MESA", both of the
// system's asset group, and the document datasets; a kind's form is opened by abrir(), its view
// holding the shared boxes and its callbacks written down in order in m_llamadas.
// Every document the kinds' rules accept as it stands: the main warehouse BOD "BODEGA PRINCIPAL"
// (GAF_SERBODEGA), the services S1 "SISTEMAS" and S2 "CONTABILIDAD", the warehouses B1 "BODEGA
// NORTE" and B2 "BODEGA SUR", the third parties 100 "ANA PEREZ", 200 "LUIS GOMEZ" and the inactive
// 300 "PEDRO RUIZ", the accounting groups G1 "MUEBLES" and G2 "EQUIPOS", the locations U1 and U2
// ("OFICINA U1", "OFICINA U2"); both assets in S1 and G1 in March 2024, in service, bought for 100,
// held by 200 at U1; no limit to exclusions (GAF_VREXCLUSION "-1") and a company of type "O",
// whose valuations have no second-books check; the attachments folder ADJUNTOS of the test's
// folder, not made yet. abrir() types these codes into the kind's boxes and documento() stores
// them in the kind's columns.
class DocumentoPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_motor);
        for (const char* caja :
             {"EdCampo1",        "DBFecha",       "EdArticulo",    "EdBuscar",    "DBGdDatos",
              "DBGdDatosDe",     "EdBuscarDe",    "Edorigen",      "Edentrega",   "Edrecibe",
              "CmbTipo",         "Edservicio",    "Edrecibido",    "EdEntregado", "EditUbica",
              "DBvalorcompNIIF", "DBCostoAdmin",  "cmbtiposal",    "EdComprador", "edtAreaAdm",
              "DBArchivo",       "EdCtaDb",       "EdCodPrefijo",  "cmbtipo",     "EdArticuloPrincipal",
              "Edproveedor",     "Edresponsable", "edserviciosal", "edtAreadet",  "DBfeccompra"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_grupo = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        m_silla = articulo("A001", "SILLA");
        m_mesa = articulo("A002", "MESA");
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        m_global.GrabaVariable(QStringLiteral("GAF_VREXCLUSION"), QStringLiteral("-1"));
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpetaAdjuntos());
        const struct {
            const char *codigo, *nombre, *marca;
        } servicios[] = {{"BOD", "BODEGA PRINCIPAL", "S"},
                         {"S1", "SISTEMAS", "N"},
                         {"S2", "CONTABILIDAD", "N"},
                         {"B1", "BODEGA NORTE", "S"},
                         {"B2", "BODEGA SUR", "S"}},
          terceros[] = {{"100", "ANA PEREZ", "N"}, {"200", "LUIS GOMEZ", "N"}, {"300", "PEDRO RUIZ", "S"}},
          grupos[] = {{"G1", "MUEBLES", nullptr}, {"G2", "EQUIPOS", nullptr}};
        for (const auto& v : servicios)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?)"),
                {QString::fromLatin1(v.codigo), QString::fromLatin1(v.nombre), QString::fromLatin1(v.marca)});
        for (const auto& t : terceros)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO) VALUES "
                                                    "(?, ?, ?, ?)"),
                                     {QString::fromLatin1(t.codigo), QString::fromLatin1(t.codigo),
                                      QString::fromLatin1(t.nombre), QString::fromLatin1(t.marca)});
        for (const auto& g : grupos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES (?, ?)"),
                                     {QString::fromLatin1(g.codigo), QString::fromLatin1(g.nombre)});
        for (const char* u : {"U1", "U2"})
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES (?, ?)"),
                {QString::fromLatin1(u), QString(QStringLiteral("OFICINA ") + QString::fromLatin1(u))});
        for (int matId : {m_silla, m_mesa})
            saldo(matId, servicio("S1"), {.responsable = tercero("200"), .ubicacion = ubicacion("U1")});
    }

    QString carpetaAdjuntos() const { return m_folder.file(QStringLiteral("ADJUNTOS")); }

    // The ids of the world above by their codes.
    int servicio(const char* codigo) { return id("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?", codigo); }
    int tercero(const char* nit) { return id("SELECT TERID FROM TERCEROS WHERE NIT = ?", nit); }
    int ubicacion(const char* codigo) { return id("SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = ?", codigo); }
    int grupoContable(const char* codigo) { return id("SELECT GCMATID FROM GCMAT WHERE CODIGO = ?", codigo); }
    int id(const char* consulta, const char* codigo) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta), {QString::fromLatin1(codigo)}).toInt();
    }

    // A balance row of an asset in the first books, of the group G1.
    void saldo(int matId, const QVariant& servicioId, const TSaldo& s = {}) {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE OR INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, GCMATID, ENSERVICIO, "
                           "VALORCOMP, RESPONSABLE, UBICACIONID, VUTIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "MATCHING (MATID, ANO, MES)"),
            {matId, s.ano, QString::fromLatin1(s.mes), servicioId, grupoContable("G1"), s.enServicio, s.valorCompra,
             s.responsable, s.ubicacion, s.vida});
    }

    // The transfer of components asks for the chair and the table made components of a principal
    // P001 "ESCRITORIO" of S2, held by 100 at U2.
    void componentes() {
        if (m_principal != 0)
            return;
        m_principal = articulo("P001", "ESCRITORIO");
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"), {m_principal});
        saldo(m_principal, servicio("S2"), {.responsable = tercero("100"), .ubicacion = ubicacion("U2")});
        for (int matId : {m_silla, m_mesa})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (?, ?)"),
                                     {matId, m_principal});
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
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }

    TDocumento& abrir(TTipoMov tipo) {
        if (tipo == TTipoMov::TC)
            componentes();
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
        d.Ventana.Marcada = [this](const QString& caja) { return m_marcadas.contains(caja); };
        d.Ventana.Visible = [this](const QString& caja) { return m_visibles.contains(caja); };
        for (const auto& [caja, texto] : CajasValidas(tipo))
            m_vista.addBox(QString::fromLatin1(caja), QString::fromLatin1(texto));
        m_documentos->AbrirDocumentos(tipo, {});
        m_llamadas.clear();
        return d;
    }

    // The codes of the world above in the kind's boxes: the receiver 100 and the deliverer 200 and
    // no locations or impairment percentage, then the kind's own boxes.
    static std::vector<std::pair<const char*, const char*>> CajasValidas(TTipoMov tipo) {
        std::vector<std::pair<const char*, const char*>> cajas{
            {"Edrecibe", "100"}, {"Edentrega", "200"}, {"EdUbicacion", ""}, {"DBEditUbica", ""}, {"DBPorcentaje", ""}};
        const auto propias = [tipo]() -> std::vector<std::pair<const char*, const char*>> {
            switch (tipo) {
            case TTipoMov::EX:
            case TTipoMov::VD:
                return {{"Edorigen", "S1"}};
            case TTipoMov::CG:
                return {{"Edrecibe", "G2"}, {"Edentrega", "G1"}, {"CmbTipo", ""}};
            case TTipoMov::RE:
                return {{"Edservicio", "BOD"}, {"Edrecibido", "100"}, {"EdEntregado", ""}, {"EditUbica", ""}};
            case TTipoMov::SA:
                return {{"Edservicio", "S1"}, {"Edrecibido", "100"}, {"cmbtiposal", "Baja"}, {"EdComprador", ""},
                        {"edtAreaAdm", ""},   {"EdCtaDb", ""},       {"EditUbica", ""}};
            case TTipoMov::CS:
            case TTipoMov::RB:
                return {{"Edservicio", "S1"}, {"Edrecibido", "100"}, {"cmbtiposal", ""}};
            case TTipoMov::EN:
                return {{"Edservicio", "S1"},  {"Edrecibido", "100"},       {"cmbtipo", ""},
                        {"edtAreaAdm", ""},    {"EdArticuloPrincipal", ""}, {"Edproveedor", ""},
                        {"Edresponsable", ""}, {"edserviciosal", ""},       {"edtAreadet", ""}};
            case TTipoMov::TR:
                return {{"Edorigen", "S1"}, {"Eddestino", "S2"}};
            case TTipoMov::TB:
                return {{"EdBodini", "B1"}, {"EdBodfin", "B2"}};
            case TTipoMov::TC:
                return {{"EdArticuloC", ""}, {"EdArticuloP", "P001"}};
            case TTipoMov::CE:
                return {{"EdVUtil", "60"}, {"EdVUtilNicsp", "48"}};
            case TTipoMov::SN:
                return {{"Edservicio", "S1"}, {"Edrecibido", "100"}};
            case TTipoMov::UB:
                return {{"edUbicaOrigen", "U1"}, {"edUbicaDestino", "U2"}};
            default:
                return {};
            }
        }();
        cajas.insert(cajas.end(), propias.begin(), propias.end());
        return cajas;
    }

    // A document stored directly, pending, dated in the working month, with the ids of the world
    // above: from S1 to S2 (to the warehouse B2 for TB, BOD for a return), received by 100 from 200,
    // from U1 to U2, 10 % impaired; a reclassification from G1 to G2, an exit a write-off (BJ).
    int documento(TTipoMov tipo, const QString& numero, const QString& prefijo = QStringLiteral("00"),
                  const QDate& fecha = QDate(2024, 3, 10)) {
        const char* destino = tipo == TTipoMov::TB ? "B2" : tipo == TTipoMov::RE ? "BOD" : "S2";
        const bool grupos = tipo == TTipoMov::CG;
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, COSTOT, ORIGEN, DESTINO, "
                           "RECIBE, ENTREGA, UBICACIONID, UBICADESTINO, PORCDETE, ORIGENGC, DESTINOGC, TIPOSAL) VALUES "
                           "(?, ?, ?, ?, '03', 2024, 0, ?, ?, ?, ?, ?, ?, 10, ?, ?, ?)"),
            {QDateTime(fecha, QTime(0, 0)), TipoDocumento(tipo).Codigo(), prefijo, numero, servicio("S1"),
             servicio(destino), tercero("100"), tercero("200"), ubicacion("U1"), ubicacion("U2"),
             grupos ? QVariant(grupoContable("G1")) : QVariant(), grupos ? QVariant(grupoContable("G2")) : QVariant(),
             tipo == TTipoMov::SA ? QVariant(QStringLiteral("BJ")) : QVariant()});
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

    // The new line of a document without lines is refused with the message and focus, or, without
    // a message, stored.
    void lineaNueva(TDocumento& d, const char* mensaje, const char* foco) {
        if (mensaje) {
            rechazado(d.Lineas, texto(mensaje), QString::fromLatin1(foco));
            d.Lineas.cancel();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
        } else {
            EXPECT_THROW(d.Lineas.post(), data::Abort);
            EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
        }
    }

    // A change of the world above and the refusal of a new header it gives.
    struct TCasoRechazo {
        std::function<void()> preparar;
        const char* mensaje;
        const char* foco;
    };
    // Each case, on the kind's form as abrir() leaves it, with the attachments folder set and no
    // administrative areas, refuses a new header with its message and focus; nothing is stored.
    void rechazosCabecera(TTipoMov tipo, std::span<const TCasoRechazo> casos) {
        TDocumento& d = m_documentos->Documento(tipo);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensaje);
            abrir(tipo);
            m_global.ManejaAreas = false;
            m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpetaAdjuntos());
            c.preparar();
            m_ui.clearCalls();
            nuevo(d, QStringLiteral("001"));
            rechazado(d.Cabecera, texto(c.mensaje), QString::fromLatin1(c.foco));
            d.Cabecera.cancel();
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpetaAdjuntos());
    }
    // The post is refused with only this warning, the focus in the box, the record as typed.
    void rechazado(data::ClientDataSet& ds, const QString& mensaje, const QString& foco) {
        const data::State estado = ds.state();
        EXPECT_THROW(ds.post(), data::Abort);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(interaction::MessageKind::Warning, mensaje)});
        EXPECT_EQ(m_vista.focused(), foco);
        EXPECT_EQ(ds.state(), estado);
    }

    TGLobalAC m_motor{m_global};
    std::unique_ptr<TDatosDocumentos> m_documentos;
    interaction::StubView m_vista;
    bool m_listaVisible = false;
    QStringList m_llamadas;
    // The form's check boxes that are ticked.
    QStringList m_marcadas;
    // The boxes of the form shown, for the focus the rules give them.
    QStringList m_visibles;
    int m_grupo = 0;
    int m_silla = 0;
    int m_mesa = 0;
    int m_principal = 0;
};
