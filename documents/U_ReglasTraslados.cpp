#include "documents/U_ReglasTraslados.h"

#include "documents/U_DatosDocumentos.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/View.h"

#include <optional>

namespace {

const QString kRecibe = QStringLiteral("Edrecibe");
const QString kEntrega = QStringLiteral("Edentrega");
const QString kArticulo = QStringLiteral("EdArticulo");
const QString kComponente = QStringLiteral("EdArticuloC");
const QString kPrincipal = QStringLiteral("EdArticuloP");
const QString kServicio = QStringLiteral("SERVICIO");
const QString kUbicacion = QStringLiteral("UBICACION");

QString Ubicacion(const TGlobalC& global, const QString& codigo) {
    return global.BuscarCampo(codigo, kUbicacion, QStringLiteral("UBICACIONID"), QStringLiteral("CODUBICA"));
}

// An asset's balance row of the working month, with what the transfer of components asks of it.
struct TFilaDelMes {
    QString servicioId;
    QString codigoServicio;
    QString grupo;
};

// The asset's balance row of the working month and year joined to its service, when the asset
// meets `condicion` (a fixed text over m, the asset, and ms, its MATERIALSELF row).
std::optional<TFilaDelMes> FilaDelMes(const TGlobalC& global, const QString& matId, const char* condicion) {
    db::Attachment& base = global.Datos().BDActual;
    db::Statement q(base, QStringLiteral("SELECT s.SERVICIOID, sv.CODSERVI, m.GRUPMATID FROM SALAJUSTES s "
                                         "JOIN MATERIAL m ON m.MATID = s.MATID "
                                         "LEFT JOIN MATERIALSELF ms ON ms.MATID = s.MATID "
                                         "LEFT JOIN SERVICIO sv ON sv.SERVICIOID = s.SERVICIOID "
                                         "WHERE s.MATID = ? AND s.MES = ? AND s.ANO = ? AND ") +
                              QString::fromLatin1(condicion));
    q.bind(matId.toInt(), global.PeriodoActual(), global.AnoDeTrabajo());
    q.execute();
    std::optional<TFilaDelMes> fila;
    if (q.next())
        fila = TFilaDelMes{q.asString(0), q.asString(1).trimmed(), q.asString(2)};
    q.close();
    return fila;
}

// The name of the row an id column of the header points at, into a calculated field.
void Nombrar(const TGlobalC& global, data::ClientDataSet& ds, const char* id, const char* nombre, const QString& tabla,
             const QString& columna, const QString& llave) {
    const QVariant valor = ds.value(QString::fromLatin1(id));
    if (!valor.isNull())
        ds.setValue(QString::fromLatin1(nombre), CampoDe(global, valor, tabla, columna, llave));
}

} // namespace

QString TReglasTraslados::BodegaPrincipal() const {
    return m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
}

void TReglasTraslados::Recibe(const TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(
        u"RECIBE",
        TerceroDeCaja(m_global, d, kRecibe, QStringLiteral("Debe digitar el código del que recibe !"), true).toInt());
}

void TReglasTraslados::Entrega(const TDocumento& d, data::ClientDataSet& ds, bool probarActivo) const {
    ds.setValue(u"ENTREGA", TerceroDeCaja(m_global, d, kEntrega,
                                          QStringLiteral("Debe digitar el código del que Entrega !"), probarActivo)
                                .toInt());
}

void TReglasTraslados::TTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString principal = BodegaPrincipal();
    const struct {
        const char* columna;
        QString caja;
        QString sinCodigo;
        QString enBodega;
    } lados[] = {
        {"ORIGEN", QStringLiteral("Edorigen"), QStringLiteral("Debe digitar el Servicio origen !"),
         QStringLiteral("Servicio Origen Seleccionado no Debe ser Igual al Servicio en Bodega")},
        {"DESTINO", QStringLiteral("Eddestino"), QStringLiteral("Debe digitar el Servicio destino !"),
         QStringLiteral("Servicio Destino Seleccionado no Debe ser Igual al Servicio en Bodega")},
    };
    QStringList codigos;
    for (const auto& l : lados) {
        const QString codigo = CodigoCaja(d, l.caja);
        const QString id =
            ServicioDeCodigo(m_global, d, codigo, l.caja, l.sinCodigo, QStringLiteral("Servicio No existe!"));
        if (codigo == principal)
            RechazarDocumento(d, l.enBodega, l.caja);
        ds.setValue(QString::fromLatin1(l.columna), id.toInt());
        codigos << codigo;
    }
    if (codigos.at(0) == codigos.at(1))
        RechazarDocumento(d, QStringLiteral("El servicio origen y servicio destino deben ser diferentes !"),
                          lados[0].caja);
    Recibe(d, ds);
    Entrega(d, ds, false);
}

void TReglasTraslados::BodegaPermitida(const TDocumento& d, const QString& caja, const QString& mensaje) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QStringList ids = TLib::BodegasPermitidas(base, m_global.UsuarioId, m_global.UsuarioNombre, BodegaPrincipal())
                                .split(u',', Qt::SkipEmptyParts);
    int cuenta = 0;
    if (!ids.isEmpty()) {
        db::Statement q(base, QStringLiteral("SELECT COUNT(*) FROM SERVICIO WHERE CODSERVI = ? AND SERVICIOID IN (") +
                                  QStringList(ids.size(), QStringLiteral("?")).join(u',') + u')');
        q.set(0, CodigoCaja(d, caja));
        for (int i = 0; i < ids.size(); ++i)
            q.set(i + 1, ids.at(i).trimmed().toInt());
        q.execute();
        cuenta = q.next() ? q.asInt(0) : 0;
        q.close();
    }
    if (cuenta == 0)
        RechazarDocumento(d, mensaje, caja);
}

QString TReglasTraslados::Bodega(const TDocumento& d, const QString& caja, const QString& sinCodigo,
                                 const QString& noBodega) const {
    const QString id =
        ServicioDeCodigo(m_global, d, CodigoCaja(d, caja), caja, sinCodigo, QStringLiteral("Servicio No existe !"));
    if (m_global.BuscarCampo(id, kServicio, QStringLiteral("BODEGA"), QStringLiteral("SERVICIOID")).trimmed() != u"S")
        RechazarDocumento(d, noBodega, caja);
    return id;
}

void TReglasTraslados::TTraslaBodegasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString inicial = QStringLiteral("EdBodini");
    const QString final = QStringLiteral("EdBodfin");
    if (m_global.UsuarioNombre != u"ADMIN" && m_global.LeeVariable(QStringLiteral("GMANBODPERM")).trimmed() == u"S") {
        BodegaPermitida(
            d, inicial,
            QStringLiteral("No Tiene Permiso Para Realizar El Movimiento En La Bodega Inicial Seleccionada"));
        BodegaPermitida(d, final,
                        QStringLiteral("No Tiene Permiso Para Realizar El Movimiento En La Bodega Final Seleccionada"));
    }
    ds.setValue(u"ORIGEN", Bodega(d, inicial, QStringLiteral("Debe digitar la Bodega Inicial !"),
                                  QStringLiteral("Servicio Inicial Seleccionado no es Bodega !"))
                               .toInt());
    ds.setValue(u"DESTINO", Bodega(d, final, QStringLiteral("Debe digitar la Bodega Final !"),
                                   QStringLiteral("Servicio Final Seleccionado no es Bodega !"))
                                .toInt());
    if (CodigoCaja(d, inicial) == CodigoCaja(d, final))
        RechazarDocumento(d, QStringLiteral("La Bodega Inicial y Final deben ser diferentes !"), inicial);
    Recibe(d, ds);
    Entrega(d, ds, true);
}

void TReglasTraslados::TCambiorespBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    Recibe(d, ds);
    Entrega(d, ds, false);
    if (CodigoCaja(d, kRecibe) == CodigoCaja(d, kEntrega))
        RechazarDocumento(d, QStringLiteral("El Responsable actual debe ser diferente al nuevo responsable !"),
                          kEntrega);
    const QString caja = QStringLiteral("EdUbicacion");
    const QString codigo = CodigoCaja(d, caja);
    const QString id = codigo.isEmpty() ? QString() : Ubicacion(m_global, codigo);
    if (!codigo.isEmpty() && id.isEmpty())
        RechazarDocumento(d, QStringLiteral("La Ubicación Destino no Existe!"), caja);
    ds.setValue(u"UBICACIONID", IdONulo(id));
}

void TReglasTraslados::TCambioUbicaBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const struct {
        const char* columna;
        QString caja;
        QString vacia;
        QString invalida;
    } lados[] = {
        {"UBICACIONID", QStringLiteral("edUbicaOrigen"), QStringLiteral("Debe asignar una Ubicacion Origen"),
         QStringLiteral("Debe asignar una Ubicacion Origen Valida.")},
        {"UBICADESTINO", QStringLiteral("edUbicaDestino"), QStringLiteral("Debe asignar una Ubicacion Destino."),
         QStringLiteral("Debe asignar una Ubicacion Destino Valida.")},
    };
    for (const auto& l : lados) {
        // Only a box with nothing in it is empty; one of blanks is an invalid location.
        if (FormaAbierta(d) && d.Ventana.Vista->text(l.caja).isEmpty())
            RechazarDocumento(d, l.vacia, l.caja);
        const QString id = Ubicacion(m_global, CodigoCaja(d, l.caja));
        if (id.isEmpty())
            RechazarDocumento(d, l.invalida, l.caja);
        ds.setValue(QString::fromLatin1(l.columna), id.toInt());
    }
}

void TReglasTraslados::TDTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    const QString servicio = m_global.Datos()
                                 .BDActual
                                 .scalar(QStringLiteral("SELECT SERVICIOID FROM SALAJUSTES WHERE MATID = ? AND MES = ? "
                                                        "AND ANO = ?"),
                                         {matId.toInt(), m_global.PeriodoActual(), m_global.AnoDeTrabajo()})
                                 .toString();
    const QString origen = d.Cabecera.value(u"ORIGEN").toString();
    if (servicio.isEmpty() || servicio != origen)
        RechazarDocumento(d, QStringLiteral("El Artículo no se encuentra en el Servicio origen seleccionado!! "),
                          kArticulo);
    ds.setValue(u"MATID", matId.toInt());
    const QString caja = QStringLiteral("DBEditUbica");
    const QString codigo = CodigoCaja(d, caja);
    const QString id = codigo.isEmpty() ? QString() : Ubicacion(m_global, codigo);
    if (!codigo.isEmpty() && id.isEmpty())
        RechazarDocumento(d, QStringLiteral("La ubicación no existe!! "), caja);
    ds.setValue(u"UBICACIONID", IdONulo(id));
}

void TReglasTraslados::TDTraslaComponentesBeforePost(TDocumento& d, data::ClientDataSet& ds,
                                                     const QString& matId) const {
    const QString principal = BodegaPrincipal();
    const QString enBodega = QStringLiteral("El Artículo está en Bodega!! ");
    const std::optional<TFilaDelMes> componente = FilaDelMes(m_global, matId, "ms.MATIDCOMP IS NOT NULL");
    if (!componente)
        RechazarDocumento(d, QStringLiteral("El Artículo no es un Componente!! "), kComponente);
    if (componente->codigoServicio == principal)
        RechazarDocumento(d, enBodega, kComponente);
    ds.setValue(u"MATID", matId.toInt());

    const QString codigo = CodigoCaja(d, kPrincipal);
    if (codigo.isEmpty())
        RechazarDocumento(d, QStringLiteral("Debe digitar el código del Artículo "), kPrincipal);
    const QString matIdP =
        m_global.BuscarCampo(codigo, QStringLiteral("MATERIAL"), QStringLiteral("MATID"), QStringLiteral("CODIGO"));
    if (matIdP.isEmpty())
        RechazarDocumento(d, QStringLiteral("El Artículo no existe!! "), kPrincipal);
    const std::optional<TFilaDelMes> fila = FilaDelMes(m_global, matIdP, "m.PRINCIPAL = 'S'");
    if (!fila)
        RechazarDocumento(d, QStringLiteral("El Artículo no es Principal!! "), kPrincipal);
    if (fila->codigoServicio == principal)
        RechazarDocumento(d, enBodega, kPrincipal);
    ds.setValue(u"MATIDPRINCIPAL", matIdP.toInt());
    if (componente->grupo != fila->grupo)
        RechazarDocumento(d, QStringLiteral("El Artículo Componente no Pertenece al mismo grupo del Principal!! "),
                          kComponente);
}

void TReglasTraslados::TDCambioRespBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    ds.setValue(u"MATID", matId.toInt());
    if (!CampoDe(m_global, matId, QStringLiteral("MATERIAL"), QStringLiteral("FEC_BAJA"), QStringLiteral("MATID"))
             .isEmpty())
        RechazarDocumento(d, QStringLiteral("El Artículo habia sido dado de baja antes!! "), kArticulo);
}

void TReglasTraslados::TTrasladosCalcFields(data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    ds.setValue(u"nomdestino", QVariant());
    const QString nombre = QStringLiteral("NOMSERVI");
    const QString llave = QStringLiteral("SERVICIOID");
    Nombrar(m_global, ds, "DESTINO", "nomdestino", kServicio, nombre, llave);
    Nombrar(m_global, ds, "ORIGEN", "nomorigen", kServicio, nombre, llave);
}

void TReglasTraslados::TCambiorespCalcFields(data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    ds.setValue(u"nomentrega", QVariant());
    ds.setValue(u"nomrecibe", QVariant());
    const QString tabla = QStringLiteral("TERCEROS");
    Nombrar(m_global, ds, "ENTREGA", "nomentrega", tabla, QStringLiteral("NOMBRE"), QStringLiteral("TERID"));
    Nombrar(m_global, ds, "RECIBE", "nomrecibe", tabla, QStringLiteral("NOMBRE"), QStringLiteral("TERID"));
}

void TReglasTraslados::TCambioUbicaCalcFields(data::ClientDataSet& ds) const {
    try {
        const QString nombre = QStringLiteral("NOMUBICA");
        const QString llave = QStringLiteral("UBICACIONID");
        Nombrar(m_global, ds, "UBICACIONID", "nomorigen", kUbicacion, nombre, llave);
        Nombrar(m_global, ds, "UBICADESTINO", "nomdestino", kUbicacion, nombre, llave);
    } catch (const db::Error&) {
        // The names stay as they were.
    }
}

void TReglasTraslados::TDTraslaComponentesCalcFields(data::ClientDataSet& ds) const {
    const QVariant matId = ds.value(u"MATIDPRINCIPAL");
    if (matId.isNull())
        return;
    try {
        db::Statement q(m_global.Datos().BDActual,
                        QStringLiteral("SELECT CODIGO, DESMAT FROM MATERIAL WHERE MATID = ?"));
        q.bind(matId);
        q.execute();
        if (q.next()) {
            ds.setValue(u"codmatprincipal", q.asString(0));
            ds.setValue(u"desmatprincipal", q.asString(1));
        }
        q.close();
    } catch (const db::Error&) {
        // The names stay as they were.
    }
}

void InstalarReglasTraslados(const TGlobalC& global, TDocumento& d) {
    using Cabecera = void (TReglasTraslados::*)(TDocumento&, data::ClientDataSet&) const;
    using Linea = void (TReglasTraslados::*)(TDocumento&, data::ClientDataSet&, const QString&) const;
    using Calculo = void (TReglasTraslados::*)(data::ClientDataSet&) const;
    const auto cabecera = [&global, &d](Cabecera regla) {
        d.ChequeosCabecera = [&global, &d, regla](data::ClientDataSet& ds) {
            (TReglasTraslados(global).*regla)(d, ds);
        };
    };
    const auto linea = [&global, &d](Linea regla) {
        d.ChequeosLinea = [&global, &d, regla](data::ClientDataSet& ds, const QString& matId) {
            (TReglasTraslados(global).*regla)(d, ds, matId);
        };
    };
    const auto calculo = [&global](Calculo regla) {
        return [&global, regla](data::ClientDataSet& ds) { (TReglasTraslados(global).*regla)(ds); };
    };
    switch (d.Tipo.tipo) {
    case TTipoMov::TR:
    case TTipoMov::TB:
        cabecera(d.Tipo.tipo == TTipoMov::TR ? &TReglasTraslados::TTrasladosBeforePost
                                             : &TReglasTraslados::TTraslaBodegasBeforePost);
        linea(&TReglasTraslados::TDTrasladosBeforePost);
        d.CalculosCabecera = calculo(&TReglasTraslados::TTrasladosCalcFields);
        break;
    case TTipoMov::TC:
        d.CajaArticulo = kComponente;
        linea(&TReglasTraslados::TDTraslaComponentesBeforePost);
        d.CalculosLinea = calculo(&TReglasTraslados::TDTraslaComponentesCalcFields);
        break;
    case TTipoMov::CR:
        cabecera(&TReglasTraslados::TCambiorespBeforePost);
        linea(&TReglasTraslados::TDCambioRespBeforePost);
        d.CalculosCabecera = calculo(&TReglasTraslados::TCambiorespCalcFields);
        break;
    case TTipoMov::UB:
        d.ChequeosIniciales = [&global, &d](data::ClientDataSet& ds) {
            TReglasTraslados(global).TCambioUbicaBeforePost(d, ds);
        };
        d.CalculosCabecera = calculo(&TReglasTraslados::TCambioUbicaCalcFields);
        break;
    default:
        break;
    }
}
