#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"
#include "platform/data/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "posting/U_PasosValor.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace {

// Runs the steps that undo (or redo) what a command did, the last one first; always false.
bool DeshacerCompra(const std::vector<std::function<void()>>& pasos) {
    for (auto paso = pasos.rbegin(); paso != pasos.rend(); ++paso)
        (*paso)();
    return false;
}

// The warnings file of a reversal, closed whichever way the command ends.
class TAdvertenciasReversa {
public:
    explicit TAdvertenciasReversa(TGlobalC& global) : m_global(global), m_abiertas(global.AbrirAdvertencias()) {}
    ~TAdvertenciasReversa() {
        if (m_abiertas)
            m_global.CerrarAdvertencias();
    }
    TAdvertenciasReversa(const TAdvertenciasReversa&) = delete;
    TAdvertenciasReversa& operator=(const TAdvertenciasReversa&) = delete;
    bool Abiertas() const noexcept { return m_abiertas; }

private:
    TGlobalC& m_global;
    bool m_abiertas;
};

} // namespace

QVariant TAsentarVentanaCompra::Actual() const {
    const data::ClientDataSet& ds = m_datos.TCompras;
    return ds.isActive() && !ds.isEmpty() ? ds.value(u"KARDEXID") : QVariant();
}

void TAsentarVentanaCompra::Enfocar() const {
    if (m_datos.Ventana.Vista && m_datos.Ventana.Enfocar)
        m_datos.Ventana.Enfocar();
}

void TAsentarVentanaCompra::EnfocarBuscar() const {
    if (m_datos.Ventana.Vista)
        m_datos.Ventana.Vista->focus(QStringLiteral("EdBuscar"));
}

void TAsentarVentanaCompra::Refrescar(const QVariant& kardexId, bool lineas) const {
    data::ClientDataSet& ds = m_datos.TCompras;
    if (!ds.isActive())
        return;
    // The engine reads the list again on the document it posts, the cost invoice included: the
    // command's purchase is made current again.
    ds.refresh();
    if (!kardexId.isNull() && ds.value(u"KARDEXID") != kardexId)
        ds.locate(QStringLiteral("KARDEXID"), {kardexId});
    if (lineas && m_datos.TDCompras.isActive())
        m_datos.TDCompras.refresh();
}

bool TAsentarVentanaCompra::EventoAntes(const QString& evento, const QVariant& kardexId) const {
    m_global.Retorno = QStringLiteral("S");
    m_global.Parametro1 = kardexId.toString();
    m_global.EjecutarEvento(evento);
    return m_global.Retorno.trimmed().toUpper() != u"N";
}

void TAsentarVentanaCompra::EventoDespues(const QString& evento, const QVariant& kardexId) const {
    m_global.Parametro1 = kardexId.toString();
    if (m_global.EjecutarEvento(evento))
        Refrescar(kardexId, true);
}

bool TAsentarVentanaCompra::Motor(const QVariant& kardexId, bool asentar) const {
    try {
        return m_motor.AsentarCompra(m_global, kardexId, asentar, true);
    } catch (const data::Abort&) {
        return false;
    }
}

bool TAsentarVentanaCompra::Comprobante(const QVariant& kardexId, const QVariant& costoId, bool asentar) const {
    try {
        return m_motor.GenerarCostoAdicionalComprobante(m_global, kardexId, costoId, asentar);
    } catch (const data::Abort&) {
        return false;
    }
}

bool TAsentarVentanaCompra::Integrada() const {
    return m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")).trimmed() == u"S";
}

QVariant TAsentarVentanaCompra::FacturaExistente(const QVariant& kardexId) const {
    const QString prefijo = m_contable.PrefijoAdicional.trimmed();
    if (prefijo.isEmpty())
        return {};
    return m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT FIRST 1 c.KARDEXID FROM KARDEX k JOIN KARDEX c ON c.CODCOMP = k.CODCOMP AND c.NUMERO "
                       "= k.NUMERO AND c.CODPREFIJO = ? AND c.KARDEXID <> k.KARDEXID WHERE k.KARDEXID = ? ORDER BY "
                       "c.KARDEXID"),
        {prefijo, kardexId});
}

void TAsentarVentanaCompra::ReiniciarAjustes(const QVariant& kardexId) const {
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction tr(base, m_global.Transaccion);
    db::Statement cabecera(base, QStringLiteral("UPDATE KARDEX SET AJUSTENETO = 0, AJUSTEBASE = 0, AJUSTEIVA = 0 WHERE "
                                                "KARDEXID = ?"));
    cabecera.bind(kardexId);
    cabecera.execute(tr);
    db::Statement lineas(base, QStringLiteral("UPDATE DEKARDEX SET DAJUSTEBASE = 0 WHERE KARDEXID = ?"));
    lineas.bind(kardexId);
    lineas.execute(tr);
    tr.commit();
}

void TAsentarVentanaCompra::RepartirAjusteBase(db::Transaction& transaccion, const QVariant& kardexId) {
    db::Attachment& base = transaccion.attachment();
    db::Statement q(base, QStringLiteral("SELECT AJUSTEBASE FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(transaccion);
    const double ajuste = q.next() ? ImporteColumna(q, 0) : 0.0;
    q.close();
    std::vector<QVariant> ids;
    std::vector<double> parciales;
    for (const TLineaCostoAd& l : LeerLineasCostoAd(transaccion, kardexId))
        if (l.reparte) {
            ids.push_back(l.dekardexId);
            parciales.push_back(l.parcVta);
        }
    const std::vector<double> partes = RepartirCentavos(parciales, ajuste);
    db::Statement u(base, QStringLiteral("UPDATE DEKARDEX SET DAJUSTEBASE = ? WHERE DEKARDEXID = ?"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        u.bind(partes[i], ids[i]);
        u.execute(transaccion);
    }
}

void TAsentarVentanaCompra::Repartir(const QVariant& kardexId) const {
    db::Transaction tr(m_global.Datos().BDActual, m_global.Transaccion);
    RepartirAjusteBase(tr, kardexId);
    tr.commit();
}

bool TAsentarVentanaCompra::FacturaProveedorRepetida(const QVariant& kardexId) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString numero = base.scalar(QStringLiteral("SELECT NROFACPROV FROM KARDEX WHERE KARDEXID = ?"), {kardexId})
                               .toString()
                               .trimmed();
    if (numero.isEmpty())
        return false;
    const int otras =
        base.scalar(QStringLiteral("SELECT COUNT(*) FROM KARDEX o JOIN KARDEX k ON k.KARDEXID = ? WHERE o.CODCOMP = "
                                   "'FC' AND TRIM(o.NROFACPROV) = ? AND o.CLIENTE = k.CLIENTE AND o.FECASENTAD IS NOT "
                                   "NULL AND o.KARDEXID <> k.KARDEXID"),
                    {kardexId, numero})
            .toInt();
    if (otras == 0)
        return false;
    interaction::service().warning(QStringLiteral("El factura de proveedor número ") + numero +
                                   QStringLiteral(" esta relacionada en otra Compra "));
    return true;
}

bool TAsentarVentanaCompra::NumeroTesoreria(const QVariant& kardexId) const {
    QStringList columnas;
    for (const char* columna : {"GASADPE", "GASADDO"})
        for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
            columnas << u"s." + QString::fromLatin1(columna) + QString::number(n).rightJustified(2, u'0');
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT s.GENTESOGASAD, k.NUMERO, ") + columnas.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM KARDEX k JOIN KARDEXSELF s ON s.KARDEXID = k.KARDEXID WHERE "
                                       "k.KARDEXID = ?"));
    q.bind(kardexId);
    q.execute();
    if (!q.next() || TextoColumna(q, 0) != u"S")
        return true;
    const QString numero = TextoColumna(q, 1);
    int ranuras = 0;
    for (int n = 0; n < TMotorContable::kGastosAdicionales; ++n)
        if (ImporteColumna(q, 2 + n) != 0 || ImporteColumna(q, 2 + TMotorContable::kGastosAdicionales + n) != 0)
            ++ranuras;
    q.close();
    const QString aviso = QStringLiteral("No se puede generar a tesoreria ya que el numero de la factura tiene ");
    if (numero.size() > 7) {
        interaction::service().warning(aviso + QStringLiteral("mas de 7 digitos"));
        return false;
    }
    if (numero.size() == 7 && ranuras > 10) {
        interaction::service().warning(aviso + QStringLiteral("7 digitos y los costos adicionales son mas de 10"));
        return false;
    }
    return true;
}

bool TAsentarVentanaCompra::CostosAdicionales(const QVariant& kardexId) {
    if (!FacturaExistente(kardexId).isNull()) {
        interaction::service().warning(QStringLiteral("Ya Existe Factura de Costos Adicionales!!!"));
        return true;
    }
    QVariant costoId;
    std::vector<std::function<void()>> deshacer{[this, &kardexId] { Motor(kardexId, false); }};
    costoId = m_costos.FacturaCostoAd(kardexId);
    if (costoId.isNull())
        return DeshacerCompra(deshacer);
    deshacer.emplace_back([this, &costoId] {
        m_global.Datos().BDActual.execute(QStringLiteral("DELETE FROM KARDEX WHERE KARDEXID = ?"), {costoId});
    });
    if (!Motor(costoId, true))
        return DeshacerCompra(deshacer);
    deshacer.emplace_back([this, &costoId] { Motor(costoId, false); });
    Refrescar(kardexId, false);
    if (!Integrada())
        return true;
    if (!Comprobante(kardexId, costoId, true))
        return DeshacerCompra(deshacer);
    deshacer.emplace_back([this, &kardexId, &costoId] { Comprobante(kardexId, costoId, false); });
    if (!m_costos.FacTesoCostoAd(kardexId, costoId, true))
        return DeshacerCompra(deshacer);
    return true;
}

QVariant TAsentarVentanaCompra::Comenzar(const QString& permiso) const {
    if (m_global.PeriodoCerrado()) {
        EnfocarBuscar();
        return {};
    }
    if (!m_global.TienePermiso(permiso))
        return {};
    return Actual();
}

void TAsentarVentanaCompra::YaHecho(const QVariant& kardexId, bool asentar) const {
    interaction::Service& ui = interaction::service();
    if (m_datos.TCompras.value(u"FECASENTAD").isNull() == asentar) {
        ui.warning(asentar ? QStringLiteral("Compra Asentada por otro Usuario")
                           : QStringLiteral("Compra Reversada por otro Usuario"));
        Refrescar(kardexId, false);
    } else {
        ui.warning(asentar ? QStringLiteral("Compra YA ASENTADA!!!") : QStringLiteral("Compra YA REVERSADA!!!"));
    }
}

bool TAsentarVentanaCompra::Asentar() {
    const QVariant id = Comenzar(QStringLiteral("347"));
    if (id.isNull())
        return false;
    interaction::Service& ui = interaction::service();
    db::Attachment& base = m_global.Datos().BDActual;
    {
        db::Statement q(base, QStringLiteral("SELECT k.FECASENTAD, p.INACTIVO, v.INACTIVO FROM KARDEX k LEFT JOIN "
                                             "TERCEROS p ON p.TERID = k.CLIENTE LEFT JOIN TERCEROS v ON v.TERID = "
                                             "k.VENDEDOR WHERE k.KARDEXID = ?"));
        q.bind(id);
        q.execute();
        if (!q.next())
            return false;
        const bool asentada = !q.isNull(0);
        const bool proveedor = TextoColumna(q, 1) == u"S", vendedor = TextoColumna(q, 2) == u"S";
        q.close();
        if (proveedor || vendedor) {
            ui.information(proveedor ? QStringLiteral("Proveedor Inactivo!!!")
                                     : QStringLiteral("Vendedor Inactivo!!!"));
            return false;
        }
        if (asentada) {
            YaHecho(id, true);
            return false;
        }
    }
    ReiniciarAjustes(id);
    if (FacturaProveedorRepetida(id) || TGlobalI::ValidarArticulosInactivos(m_global, id) ||
        !EventoAntes(QStringLiteral("ASEN_FACCOM"), id) || !NumeroTesoreria(id))
        return false;
    if (Motor(id, true)) {
        Refrescar(id, false);
        const double costos =
            base.scalar(QStringLiteral("SELECT TOTALPES FROM KARDEXSELF WHERE KARDEXID = ?"), {id}).toDouble();
        if (costos != 0 && !m_contable.PrefijoAdicional.trimmed().isEmpty()) {
            CostosAdicionales(id);
            Refrescar(id, true);
        }
        EventoDespues(QStringLiteral("ASEN_FACCOMDES"), id);
    }
    // The base adjustment is spread over a purchase left posted; one left pending keeps none.
    const bool asentada =
        !base.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id}).isNull();
    if (asentada)
        Repartir(id);
    else
        ReiniciarAjustes(id);
    if (!m_global.HayAdvertencias)
        Enfocar();
    return asentada;
}

bool TAsentarVentanaCompra::Reversar() {
    const QVariant id = Comenzar(QStringLiteral("348"));
    if (id.isNull())
        return false;
    db::Attachment& base = m_global.Datos().BDActual;
    QString prefijo;
    {
        db::Statement q(base, QStringLiteral("SELECT FECASENTAD, CODPREFIJO FROM KARDEX WHERE KARDEXID = ?"));
        q.bind(id);
        q.execute();
        if (!q.next())
            return false;
        const bool asentada = !q.isNull(0);
        prefijo = TextoColumna(q, 1);
        q.close();
        if (!asentada) {
            YaHecho(id, false);
            return false;
        }
    }
    if (!EventoAntes(QStringLiteral("REVE_FACCOM"), id))
        return false;
    const TAdvertenciasReversa advertencias(m_global);
    if (!advertencias.Abiertas())
        return false;
    // What was undone of the additional-cost invoice, to be done again when a later step fails.
    std::vector<std::function<void()>> rehacer;
    QVariant costoId;
    if (prefijo != m_contable.PrefijoAdicional.trimmed())
        costoId = FacturaExistente(id);
    if (!costoId.isNull()) {
        if (!Motor(costoId, false))
            return false;
        rehacer.emplace_back([this, &costoId] { Motor(costoId, true); });
        Refrescar(id, false);
        if (Integrada()) {
            if (!Comprobante(id, costoId, false))
                return DeshacerCompra(rehacer);
            // Entries added to the purchase's own voucher stay there until the purchase is
            // reversed: only a voucher of their own was removed and is written again.
            if (m_global.LeeVariable(QStringLiteral("GGENCONTCOSTOS")).trimmed() == u"S")
                rehacer.emplace_back([this, &id, &costoId] { Comprobante(id, costoId, true); });
            if (!m_costos.FacTesoCostoAd(id, costoId, false))
                return DeshacerCompra(rehacer);
            rehacer.emplace_back([this, &id, &costoId] { m_costos.FacTesoCostoAd(id, costoId, true); });
        }
    }
    if (!Motor(id, false)) {
        DeshacerCompra(rehacer);
        Refrescar(id, false);
        Enfocar();
        return false;
    }
    if (!costoId.isNull())
        base.execute(QStringLiteral("DELETE FROM KARDEX WHERE KARDEXID = ?"), {costoId});
    ReiniciarAjustes(id);
    Refrescar(id, false);
    EventoDespues(QStringLiteral("REVE_FACCOMDES"), id);
    Enfocar();
    return true;
}
