/*
 * Writes accounting vouchers again for documents already posted. Aceptar validates the typed dates
 * and the accounting setup, reads the documents of each ticked kind and hands them one by one to
 * Regenerar, which picks a builder, looks up the old vouchers and swaps old for new in a single
 * transaction. Regenerar and its helpers rely on the warnings file that Aceptar opens first and
 * closes last, and report through m_advertencias whether the closing warning is due. One
 * document's failure with a db::Error is logged and the run goes on with the next.
 */
#include "posting/U_Regeneracion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <utility>
#include <vector>

namespace {

using TConstructor = bool (TGLobalAC::*)(db::Transaction&, const QString&, bool, bool) const;

// Binds one builder method of the engine into a callable. The engine is captured by reference, so
// it must outlive each function returned here and the list of kinds that holds them.
TGeneradorRegeneracion Constructor(const TGLobalAC& motor, TConstructor constructor) {
    return [&motor, constructor](db::Transaction& transaccion, const QString& transaid) {
        return (motor.*constructor)(transaccion, transaid, true, false);
    };
}

// Leaves prefijoNumero empty and llaveCompartida false; TiposRegeneracion sets them afterwards for
// the kinds that need them.
TTipoRegeneracion Tipo(const char* tipomov, const char* codComp, const char* mensaje,
                       std::function<TGeneradorRegeneracion(const QString&, const QString&)> generador) {
    TTipoRegeneracion t;
    t.tipomov = QString::fromLatin1(tipomov);
    t.codComp = QString::fromLatin1(codComp);
    t.mensaje = QString::fromLatin1(mensaje);
    t.generador = std::move(generador);
    return t;
}

// An old voucher found under a document's key.
struct TViejo {
    QString movId;
    bool asentado = false;
    QDateTime fecha;
    QString obs;
};

// Finds every voucher under one key in branch 1, oldest MOVID first. A null `transaccion` runs the
// query outside the caller's transaction, as Regenerar does before its own begins.
std::vector<TViejo> Viejos(db::Attachment& conta, db::Transaction* transaccion, const QString& codComp,
                           const QString& prefijo, const QString& numero) {
    db::Statement q(conta, QStringLiteral("SELECT MOVID, FECASENT, FECHA, OBS FROM MOVI WHERE CODCOMP = ? AND "
                                          "CODPREFIJO = ? AND NUMERO = ? AND SUCID = 1 ORDER BY MOVID"));
    q.bind(codComp, prefijo, numero);
    if (transaccion)
        q.execute(*transaccion);
    else
        q.execute();
    std::vector<TViejo> viejos;
    // A null date becomes QDateTime() and a null description an empty string, and descriptions are
    // trimmed. Regenerar converts the new voucher's row in the same way, so nulls and padding on
    // either side do not spoil the comparison.
    while (q.next())
        viejos.push_back({q.asString(0), !q.isNull(1), q.isNull(2) ? QDateTime() : q.asDateTime(2),
                          q.isNull(3) ? QString() : q.asString(3).trimmed()});
    return viejos;
}

// The message boxes of a builder that runs for a document whose fate is known only once it has
// run (a key shared by several kinds): held while it runs, shown when the document's new voucher is
// kept, dropped when the document is left alone. A box that asks something, and everything that is
// not a box, goes to the program's service at once.
class TMensajesRetenidos : public interaction::Service {
public:
    explicit TMensajesRetenidos(interaction::Service& real) : m_real(real), m_alcance(*this) {
        setPrograms(real.programs());
    }
    // Shows the boxes held, in their order.
    void Mostrar() {
        // The exchange empties the member before the first box is shown, so a second call shows
        // nothing. The boxes go straight to the real service, which keeps them from being held
        // again, and their results can be dropped because the builder already received Ok.
        for (const interaction::MessageRequest& m : std::exchange(m_retenidos, {}))
            m_real.ask(m.kind, m.text, m.buttons, m.defaultButton, m.title);
    }

    void showProgress(const QString& message, const QString& item, int maximum) override {
        m_real.showProgress(message, item, maximum);
    }
    void setProgressMessage(const QString& message) override { m_real.setProgressMessage(message); }
    void setProgressItem(const QString& item) override { m_real.setProgressItem(item); }
    void setProgressPosition(int position) override { m_real.setProgressPosition(position); }
    void hideProgress() override { m_real.hideProgress(); }
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        return m_real.showModal(name, arguments);
    }
    bool hasModal(const QString& name) const override { return m_real.hasModal(name); }

protected:
    interaction::Result showMessage(const interaction::MessageRequest& request) override {
        // Only a box whose buttons are exactly Ok can wait, since its answer is known beforehand.
        // With more buttons the builder needs the user's real choice before it can go on.
        if (request.buttons != interaction::Buttons(interaction::Button::Ok))
            return m_real.ask(request.kind, request.text, request.buttons, request.defaultButton, request.title);
        m_retenidos.push_back(request);
        return interaction::Result::Ok;
    }
    std::optional<QString> askText(const interaction::TextRequest& request) override {
        // The request is split up again to go through the real service's own input calls. The
        // password flag must pick the call here, or a password prompt would turn into a plain text
        // one.
        return request.password ? m_real.inputPassword(request.title, request.prompt)
                                : m_real.inputText(request.title, request.prompt, request.initial);
    }
    std::optional<QString> askFile(const interaction::FileRequest& request) override {
        return m_real.chooseFile(request);
    }
    std::optional<QString> askFolder(const QString& title, const QString& folder) override {
        return m_real.chooseFolder(title, folder);
    }
    void launch(const QString& program, const QStringList& arguments) override {
        m_real.startProgram(program, arguments);
    }
    std::optional<int> run(const QString& program, const QStringList& arguments, int timeoutMs) override {
        return m_real.runProgram(program, arguments, timeoutMs);
    }

private:
    interaction::Service& m_real;
    interaction::ScopedService m_alcance;
    std::vector<interaction::MessageRequest> m_retenidos;
};

// The working period set to the document's month and year while a builder reads, then restored.
class TPeriodoDocumento {
public:
    // The old values are copied in the initializer list, before the body overwrites them. The
    // destructor puts them back on every way out of the scope, a builder's exception included, so
    // one document's period never leaks into the next.
    TPeriodoDocumento(TGlobalC& global, const QString& mes, const QString& ano)
        : m_global(global), m_mes(global.MesTrabajo), m_ano(global.AnoTrabajo) {
        global.MesTrabajo = mes;
        global.AnoTrabajo = ano;
    }
    ~TPeriodoDocumento() {
        m_global.MesTrabajo = m_mes;
        m_global.AnoTrabajo = m_ano;
    }
    // A copy would restore the period a second time, at a moment nobody expects.
    TPeriodoDocumento(const TPeriodoDocumento&) = delete;
    TPeriodoDocumento& operator=(const TPeriodoDocumento&) = delete;

private:
    TGlobalC& m_global;
    QString m_mes, m_ano;
};

// A date typed as "dd/mm/yyyy"; null when the field holds only its mask, invalid when unreadable.
std::optional<QDate> Fecha(const QString& texto) {
    // Separators, blanks and mask characters are removed only to detect an empty field: "//" or
    // "__/__/____" gives null. The untouched text is what gets parsed, so "31/02/2024" is not
    // empty but yields an invalid date, which Aceptar reports with a different message.
    QString limpio = texto;
    limpio.remove(u'/').remove(u' ').remove(u'_');
    if (limpio.isEmpty())
        return std::nullopt;
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

std::vector<TTipoRegeneracion> TiposRegeneracion(const TGLobalAC& motor, const TEstadoAsiento& estado) {
    std::vector<TTipoRegeneracion> tipos{
        Tipo("SA", "SC", "Regenerando Salidas ...",
             [&motor, &estado](const QString& tiposal, const QString& tipoEmpresa) -> TGeneradorRegeneracion {
                 if (tiposal == u"ES")
                     // A private company's exit into service writes no voucher.
                     return tipoEmpresa == u"P" ? TGeneradorRegeneracion()
                                                : Constructor(motor, &TGLobalAC::GenerarComprobanteSalidaServicio);
                 if (tiposal == u"PV")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteSalidaVenta);
                 if (tiposal == u"RE")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteSalidaResponsabilidad);
                 // The setting is read for each document, when its builder is chosen. If it is
                 // anything but "S", a "CO" exit falls through to the general exit builder below.
                 if (tiposal == u"CO" && estado.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteSalidaComodato);
                 return Constructor(motor, &TGLobalAC::GenerarComprobanteSalida);
             }),
        Tipo("EX", "EX", "Regenerando Exclusiones ...",
             [&motor](const QString&, const QString&) {
                 return Constructor(motor, &TGLobalAC::GenerarComprobanteExclusion);
             }),
        Tipo("VD", "AU", "Regenerando Valorizaciones ...",
             [&motor](const QString&, const QString&) {
                 return Constructor(motor, &TGLobalAC::GenerarComprobanteAumentoDisminucion);
             }),
        Tipo("CG", "CC", "Regenerando Reclasificaciones de Grupos Contables ...",
             [&motor](const QString& tiposal, const QString&) -> TGeneradorRegeneracion {
                 // The three sub-kinds each have their own builder; with another TIPOSAL the empty
                 // function returned at the end makes Regenerar skip the document.
                 if (tiposal == u"R")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteReclasificacionGrupos);
                 if (tiposal == u"B")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteReclasificacionVenta);
                 if (tiposal == u"S")
                     return Constructor(motor, &TGLobalAC::GenerarComprobanteReclasificacionServicio);
                 return {};
             }),
        Tipo("RE", "CC", "Regenerando Reintegros de Grupos Contables ...",
             [&motor](const QString&, const QString&) {
                 return Constructor(motor, &TGLobalAC::GenerarComprobanteReintegro);
             }),
    };
    // The reclassification's voucher is numbered "RE" + the document's number.
    tipos[3].prefijoNumero = QStringLiteral("RE");
    // Positions 3 and 4 are "CG" and "RE", which both look under "CC". If an entry is moved or
    // inserted in the list above, these indices must follow it.
    tipos[3].llaveCompartida = true;
    tipos[4].llaveCompartida = true;
    return tipos;
}

// Filled by position in Aceptar, so the order of the fields must match the columns of its SELECT.
struct TRegeneracion::TDocumento {
    QString transaid, prefijo, numero, tiposal, mes, ano;
};

// `global` also serves as the state the comodato setting is read from. Both arguments are kept by
// reference inside the builders and must outlive this object.
TRegeneracion::TRegeneracion(TGlobalC& global, const TGLobalAC& motor)
    : TRegeneracion(global, TiposRegeneracion(motor, global)) {}

TRegeneracion::TRegeneracion(TGlobalC& global, std::vector<TTipoRegeneracion> tipos)
    : m_global(global), m_tipos(std::move(tipos)) {}

// Both warning flags are cleared before the file is opened, and the file before the checks, so
// each refusal has to close it again. If it cannot be opened, the run ends there.
void TRegeneracion::Aceptar(const QSet<QString>& tipos, const QString& fechaInicial, const QString& fechaFinal,
                            bool reemplazar) {
    interaction::Service& ui = interaction::service();
    m_global.HayAdvertencias = false;
    m_advertencias = false;
    if (!m_global.AbrirAdvertencias())
        return;
    const auto rehusar = [this, &ui](const char* texto) {
        m_global.CerrarAdvertencias();
        ui.warning(QString::fromUtf8(texto));
    };
    const std::optional<QDate> inicial = Fecha(fechaInicial);
    const std::optional<QDate> final_ = Fecha(fechaFinal);
    // The tests for a missing date come first because the validity tests below dereference the
    // optionals.
    if (!inicial)
        return rehusar("Debe especificar una fecha inicial");
    if (!final_)
        return rehusar("Debe especificar una fecha final");
    if (!inicial->isValid())
        return rehusar("La fecha inicial no es una fecha válida (dd/mm/aaaa)");
    if (!final_->isValid())
        return rehusar("La fecha final no es una fecha válida (dd/mm/aaaa)");
    if (m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) != u"S")
        return rehusar("Debe activar Integracion Contable en Configuracion/Generales");
    if (!m_global.ContaConectada || !m_global.Datos().BDContable.isOpen())
        return rehusar("Debe parametrizar la Base de Datos Contable en Configuracion/Generales");

    // Walks m_tipos rather than the set, so the kinds run in the list's order whatever the order
    // of the ticks. A code without an entry in m_tipos is ignored.
    for (const TTipoRegeneracion& tipo : m_tipos) {
        if (!tipos.contains(tipo.tipomov))
            continue;
        db::Statement q(m_global.Datos().BDActual,
                        QStringLiteral("SELECT TRANSAID, CODPREFIJO, NUMERO, TIPOSAL, MES, ANO FROM TRANSA WHERE "
                                       "FECHASENTAD IS NOT NULL AND FECHA >= ? AND FECHA < ? AND MES <> '00' AND "
                                       "MES <> '13' AND TIPOMOV = ? AND (IMPORTADO IS NULL OR IMPORTADO <> 'S') "
                                       "ORDER BY FECHA, NUMERO"));
        // The upper bound is midnight after the final day, excluded, so documents with a time of
        // day on that last day still count. For 01/03/2024 to 31/03/2024 the range runs from 1
        // March 00:00 up to, but not including, 1 April 00:00. A final date before the initial one
        // selects nothing.
        q.bind(QDateTime(*inicial, QTime(0, 0)), QDateTime(final_->addDays(1), QTime(0, 0)), tipo.tipomov);
        q.execute();
        // The rows are read in full before the first document is regenerated: the count sets the
        // progress maximum, and no rows are still being fetched while Regenerar writes.
        std::vector<TDocumento> documentos;
        const auto texto = [&q](int i) { return q.isNull(i) ? QString() : q.asString(i).trimmed(); };
        while (q.next())
            documentos.push_back({texto(0), texto(1), texto(2), texto(3), texto(4), texto(5)});
        interaction::ProgressRun progreso(tipo.mensaje, QString(), static_cast<int>(documentos.size()));
        for (const TDocumento& documento : documentos) {
            progreso.step();
            Regenerar(tipo, documento, reemplazar);
        }
    }
    m_global.CerrarAdvertencias();
    ui.information(QStringLiteral("Proceso de Regenerar Comprobantes ha finalizado."));
    // Overwrites the global flag with this run's own result, so TerminarAdvertencias does not
    // depend on what the flag held during the run.
    m_global.HayAdvertencias = m_advertencias;
    m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Regenerar Comprobantes."));
}

// There are two paths. With a key of its own, the kind's old voucher is judged before the builder
// runs; with a shared key the builder runs first, and its output tells which old voucher belongs
// to the document. Confirmar is reached only at the end, so every earlier return leaves the
// transaction unconfirmed.
void TRegeneracion::Regenerar(const TTipoRegeneracion& tipo, const TDocumento& documento, bool reemplazar) {
    const TGeneradorRegeneracion generador =
        tipo.generador(documento.tiposal, m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")));
    if (!generador)
        return;
    // Identifies the document in the warnings by its kind and its own number, without
    // prefijoNumero: kind "SA", prefix "01" and number "123" give "SA01123" and a blank line.
    const QString llave = tipo.tipomov + documento.prefijo + documento.numero + QStringLiteral("\n\n");
    // The vouchers found are this document's when they are one and not posted; true (after the
    // line) when the document must be left alone.
    const auto dejar = [&](const std::vector<TViejo>& viejos) {
        // The list must not be empty, because front() is read below; both callers make sure of it.
        // Repeated vouchers raise m_advertencias, while a posted one only adds a line to the file.
        if (viejos.size() > 1) {
            m_global.EscribirAdvertencia(
                QStringLiteral("Comprobante en Contabilidad Repetido: Tipo Comprobante Prefijo Numero ") + llave);
            m_advertencias = true;
            return true;
        }
        if (viejos.front().asentado) {
            m_global.EscribirAdvertencia(
                QStringLiteral("Comprobante en Contabilidad Asentado: Tipo Comprobante Prefijo Numero ") + llave);
            return true;
        }
        return false;
    };
    db::Attachment& conta = m_global.Datos().BDContable;
    const QString numero = tipo.prefijoNumero + documento.numero;
    // Read before the builder runs, so the new voucher can never be among the old ones.
    std::vector<TViejo> viejos = Viejos(conta, nullptr, tipo.codComp, documento.prefijo, numero);
    // Without `reemplazar` the test stops before dejar, so an existing voucher is passed over with
    // no line in the file.
    if (!tipo.llaveCompartida && !viejos.empty() && (!reemplazar || dejar(viejos)))
        return;
    // With a shared key the builder runs before its old voucher is known: what it says waits until
    // the document is kept, and a document left alone shows nothing of it.
    std::optional<TMensajesRetenidos> retenidos;
    // With no voucher under the shared key there is nothing to tell apart, so the builder's boxes
    // may appear at once.
    if (tipo.llaveCompartida && !viejos.empty())
        retenidos.emplace(interaction::service());
    // Remembers how far the warnings file had got, so that the lines of a discarded builder run
    // can be taken back.
    const qint64 marca = m_global.MarcaAdvertencias();
    const auto mostrar = [&retenidos] {
        if (retenidos)
            retenidos->Mostrar();
        retenidos.reset();
    };
    try {
        TTransaccionAsiento transaccion(m_global, true);
        db::Transaction& tr = transaccion.Transaccion();
        // The highest MOVID before the builder runs, read in the same transaction. Whatever the
        // builder adds is then looked for above it; an empty table counts as 0.
        db::Statement maximo(conta, QStringLiteral("SELECT MAX(MOVID) FROM MOVI"));
        maximo.execute(tr);
        const QVariant ultimo = maximo.next() && !maximo.isNull(0) ? QVariant(maximo.asString(0)) : QVariant(0);
        maximo.close();
        {
            // The inner block ends the document's period as soon as the builder returns, before
            // vouchers are compared or deleted.
            TPeriodoDocumento periodo(m_global, documento.mes, documento.ano);
            // A builder that writes nothing leaves the old voucher in place. Its boxes are shown
            // and its lines stay in the file, since they may tell the user why.
            if (!generador(tr, documento.transaid)) {
                m_advertencias = true;
                mostrar();
                return;
            }
        }
        if (retenidos) {
            // Only the vouchers with the date and description the builder has just written.
            db::Statement nuevo(conta, QStringLiteral("SELECT FIRST 1 FECHA, OBS FROM MOVI WHERE MOVID > ? AND "
                                                      "CODCOMP = ? ORDER BY MOVID"));
            nuevo.bind(ultimo, tipo.codComp);
            nuevo.execute(tr);
            const bool escrito = nuevo.next();
            const QDateTime fecha = escrito && !nuevo.isNull(0) ? nuevo.asDateTime(0) : QDateTime();
            const QString obs = escrito && !nuevo.isNull(1) ? nuevo.asString(1).trimmed() : QString();
            nuevo.close();
            // Keeps only this document's own voucher. If the key holds A "X" and B "Y" with the
            // same date and the builder wrote "Y" on that date, only B remains; A belongs to
            // another document and must not be deleted.
            std::erase_if(viejos, [&](const TViejo& v) { return v.fecha != fecha || v.obs != obs; });
            // If no old voucher matched, the new one is simply added. A single unposted match is
            // replaced when `reemplazar` is set; all other cases give up the builder's run.
            if (!escrito || (!viejos.empty() && (!reemplazar || viejos.size() > 1 || viejos.front().asentado))) {
                // Left alone: nothing of the builder's run stays, its lines in the file included.
                retenidos.reset();
                // Must come before dejar, whose own line would otherwise be taken back together
                // with the builder's.
                m_global.VolverAdvertencias(marca);
                if (escrito && reemplazar)
                    dejar(viejos);
                return;
            }
        }
        db::Statement borrar(conta, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
        // At most one voucher is left here, and it is not posted. Deleting by MOVID instead of by
        // key spares the new voucher, which may carry the same key.
        for (const TViejo& v : viejos) {
            borrar.bind(v.movId);
            borrar.execute(tr);
        }
        transaccion.Confirmar();
        // Held boxes appear only after the commit, once the new voucher is certain to stay.
        mostrar();
    } catch (const db::Error& e) {
        // `retenidos` is declared outside the try so that its boxes can still be shown here. By
        // now the transaction and the document's period have already been unwound.
        mostrar();
        m_global.EscribirAdvertencia(e.message());
        m_advertencias = true;
    }
}
