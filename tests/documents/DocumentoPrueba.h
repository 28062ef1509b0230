#pragma once

#include "documents/U_DatosDocumentos.h"
#include "posting/U_GlobalAC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/StubView.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <functional>
#include <memory>
#include <span>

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
// Every document the kinds' rules accept as it stands: the main warehouse B01 "BODEGA CENTRAL"
// (GAF_SERBODEGA), the service S01 "SISTEMAS", the third party 800 "JUAN PEREZ", the accounting
// groups G1 "MUEBLES" and G2 "EQUIPOS", the location U1; both assets in S01 and G1 in March 2024,
// in service, bought for 100; no limit to exclusions (GAF_VREXCLUSION "-1") and a company of
// type "O", whose valuations have no second-books check; the attachments folder ADJUNTOS of the
// test's folder, not made yet. abrir() types these codes into the kind's boxes and documento()
// stores them in the kind's columns.
class DocumentoPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_motor);
        for (const char* caja : {"EdCampo1", "DBFecha", "EdArticulo", "EdBuscar", "DBGdDatos", "Edorigen", "Edentrega",
                                 "Edrecibe", "CmbTipo", "Edservicio", "Edrecibido", "EdEntregado", "EditUbica",
                                 "DBvalorcompNIIF", "DBCostoAdmin", "cmbtiposal", "EdComprador", "edtAreaAdm", "DBArchivo",
                                 "EdCtaDb", "EdCodPrefijo", "cmbtipo", "EdArticuloPrincipal", "Edproveedor",
                                 "Edresponsable", "edserviciosal", "edtAreadet", "DBfeccompra"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_grupo = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        m_silla = articulo("A001", "SILLA");
        m_mesa = articulo("A002", "MESA");
        m_bodega = servicio("B01", "BODEGA CENTRAL", "S");
        m_servicio = servicio("S01", "SISTEMAS", "N");
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B01"));
        m_global.GrabaVariable(QStringLiteral("GAF_VREXCLUSION"), QStringLiteral("-1"));
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpetaAdjuntos());
        m_tercero = tercero("800", "JUAN PEREZ");
        m_gc1 = grupoContable("G1", "MUEBLES");
        m_gc2 = grupoContable("G2", "EQUIPOS");
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'PISO 1')"));
        for (int matId : {m_silla, m_mesa})
            saldo(matId, m_servicio);
    }

    QString carpetaAdjuntos() const { return m_folder.file(QStringLiteral("ADJUNTOS")); }

    int servicio(const char* codigo, const char* nombre, const char* bodega) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(nombre), QString::fromLatin1(bodega)});
        return cuenta(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"), {QString::fromLatin1(codigo)});
    }
    int tercero(const char* nit, const char* nombre, const char* inactivo = "N") {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(nit), QString::fromLatin1(nit), QString::fromLatin1(nombre),
             QString::fromLatin1(inactivo)});
        return cuenta(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {QString::fromLatin1(nit)});
    }
    int grupoContable(const char* codigo, const char* nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES (?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
        return cuenta(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = ?"), {QString::fromLatin1(codigo)});
    }
    // The asset's balance row of March 2024.
    void saldo(int matId, const QVariant& servicioId, const QVariant& enServicio = QStringLiteral("S"),
               double valorCompra = 100) {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE OR INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, GCMATID, ENSERVICIO, "
                           "VALORCOMP) VALUES (?, 2024, '03', ?, ?, ?, ?) MATCHING (MATID, ANO, MES)"),
            {matId, servicioId, m_gc1, enServicio, valorCompra});
    }

    int articulo(const char* codigo, const char* nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, GRUPMATID) VALUES (?, ?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre), m_grupo});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"),
                                       {QString::fromLatin1(codigo)})
            .toInt();
    }

    TDocumento& abrir(TTipoMov tipo) {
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
        for (const auto& [caja, texto] : CajasValidas(tipo))
            m_vista.setText(QString::fromLatin1(caja), QString::fromLatin1(texto));
        m_documentos->AbrirDocumentos(tipo, {});
        m_llamadas.clear();
        return d;
    }

    // The codes of the world above in the kind's boxes.
    static std::vector<std::pair<const char*, const char*>> CajasValidas(TTipoMov tipo) {
        switch (tipo) {
        case TTipoMov::EX:
        case TTipoMov::VD:
            return {{"Edorigen", "S01"}, {"Edentrega", "800"}};
        case TTipoMov::CG:
            return {{"Edrecibe", "G2"}, {"Edentrega", "G1"}, {"CmbTipo", ""}};
        case TTipoMov::RE:
            return {{"Edservicio", "B01"}, {"Edrecibido", "800"}, {"EdEntregado", ""}, {"EditUbica", ""}};
        case TTipoMov::SA:
            return {{"Edservicio", "S01"}, {"Edrecibido", "800"}, {"cmbtiposal", "Baja"}, {"EdComprador", ""},
                    {"edtAreaAdm", ""},    {"EdCtaDb", ""},       {"EditUbica", ""}};
        case TTipoMov::CS:
        case TTipoMov::RB:
            return {{"Edservicio", "S01"}, {"Edrecibido", "800"}, {"cmbtiposal", ""}};
        case TTipoMov::EN:
            return {{"Edservicio", "S01"},    {"Edrecibido", "800"},    {"cmbtipo", ""},
                    {"edtAreaAdm", ""},       {"EdArticuloPrincipal", ""}, {"Edproveedor", ""},
                    {"Edresponsable", ""},    {"edserviciosal", ""},    {"edtAreadet", ""}};
        default:
            return {};
        }
    }

    // A document stored directly, pending, dated in the working month, with the kind's ids of the
    // world above.
    int documento(TTipoMov tipo, const QString& numero, const QString& prefijo = QStringLiteral("00"),
                  const QDate& fecha = QDate(2024, 3, 10)) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, "
                                                "COSTOT) VALUES (?, ?, ?, ?, '03', 2024, 0)"),
                                 {QDateTime(fecha, QTime(0, 0)), TipoDocumento(tipo).Codigo(), prefijo, numero});
        const int transaId = m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(TRANSAID) FROM TRANSA")).toInt();
        const char* columnas = nullptr;
        QVariantList valores;
        switch (tipo) {
        case TTipoMov::EX:
        case TTipoMov::VD:
            columnas = "ORIGEN = ?, ENTREGA = ?";
            valores = {m_servicio, m_tercero};
            break;
        case TTipoMov::CG:
            columnas = "ORIGENGC = ?, DESTINOGC = ?";
            valores = {m_gc1, m_gc2};
            break;
        case TTipoMov::RE:
            columnas = "DESTINO = ?, RECIBE = ?";
            valores = {m_bodega, m_tercero};
            break;
        case TTipoMov::SA:
            columnas = "DESTINO = ?, RECIBE = ?, TIPOSAL = 'BJ'";
            valores = {m_servicio, m_tercero};
            break;
        case TTipoMov::CS:
        case TTipoMov::RB:
        case TTipoMov::EN:
            columnas = "DESTINO = ?, RECIBE = ?";
            valores = {m_servicio, m_tercero};
            break;
        default:
            break;
        }
        if (columnas) {
            db::Statement q(m_datos.BDActual,
                            QStringLiteral("UPDATE TRANSA SET ") + QLatin1String(columnas) +
                                QStringLiteral(" WHERE TRANSAID = ?"));
            for (int i = 0; i < valores.size(); ++i)
                q.set(i, valores.at(i));
            q.set(static_cast<int>(valores.size()), transaId);
            q.execute();
        }
        return transaId;
    }
    int linea(int transaId, int matId, double costo = 0) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"),
                                 {transaId, matId, costo});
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

    TGLobalAC m_motor;
    std::unique_ptr<TDatosDocumentos> m_documentos;
    interaction::StubView m_vista;
    bool m_listaVisible = false;
    QStringList m_llamadas;
    // The form's check boxes that are ticked.
    QStringList m_marcadas;
    int m_grupo = 0;
    int m_bodega = 0;
    int m_servicio = 0;
    int m_tercero = 0;
    int m_gc1 = 0;
    int m_gc2 = 0;
    int m_silla = 0;
    int m_mesa = 0;
};
