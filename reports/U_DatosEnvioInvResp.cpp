/*
 * Mails responsibles a PDF of the assets in their charge and lists when each was last mailed.
 * Enviar reads the candidates from the database, offers them in a check list, and for each ticked
 * entry prints through a callback, mails the file and stamps FECHAINVRESP on the third party. It
 * makes up to three passes over the ticked entries and rereads the candidates in each, so the
 * stamp decides who is tried again. ImprimirFechas reuses the same conditions to print the mailing
 * dates from the shared QGeneral.
 */
#include "reports/U_DatosEnvioInvResp.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Programs.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QDate>
#include <QFile>
#include <QHash>

namespace UDatosEnvioInvResp {

namespace {

QDateTime Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The send-date condition: before the date typed (never mailed read as 01/01/1990), or, without
// one, not mailed today (never mailed read as 01/01/1900) unless resending.
void CondicionFecha(TSentencia& s, const TParametros& p, bool reenviar) {
    const QDate limite = FechaVacia(p.fechaEnvio) ? QDate() : FechaDe(p.fechaEnvio);
    if (limite.isValid()) {
        s.y(QStringLiteral("COALESCE(t.FECHAINVRESP, ?) < ?"), {Dia(QDate(1990, 1, 1)), Dia(limite)});
    } else if (!reenviar) {
        const QDate hoy = QDate::currentDate();
        // Mailed today means a stamp from today's midnight up to, but not including, tomorrow's,
        // so the hour of the stamp does not matter. The outer parentheses keep the OR as one
        // condition beside the others.
        s.y(QStringLiteral("(COALESCE(t.FECHAINVRESP, ?) < ? OR t.FECHAINVRESP >= ?)"),
            {Dia(QDate(1900, 1, 1)), Dia(hoy), Dia(hoy.addDays(1))});
    }
}

void Comunes(TSentencia& s, const TParametros& p) {
    s.y(QStringLiteral("COALESCE(t.INACTIVO, 'N') <> 'S' AND t.NIT >= ? AND t.NIT <= ?"),
        {p.responsableIni, p.responsableFin});
    if (p.soloEmpleados)
        s.y(QStringLiteral("t.EMPLEADO = 'S'"));
}

struct TCandidato {
    QVariant terId;
    QString nit, nombre, email;
};

} // namespace

// EXISTS keeps a responsible of many assets to a single row, which a join with SALAJUSTES would
// repeat. The year and period are bound first because their marks come first in the text.
TSentencia Candidatos(TGlobalC& global, const TParametros& p) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT t.TERID, t.NIT, t.NOMBRE, t.EMAIL FROM TERCEROS t WHERE EXISTS (SELECT 1 FROM"
                             " SALAJUSTES s WHERE s.RESPONSABLE = t.TERID AND s.ANO = ? AND s.MES = ?)"),
              {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    Comunes(s, p);
    CondicionFecha(s, p, p.reenviar);
    s.agregar(QStringLiteral(" ORDER BY t.NIT"));
    return s;
}

TSentencia ListaFechas(TGlobalC&, const TParametros& p, int opcion) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT t.TERID, t.NIT, t.NOMBRE, t.EMAIL, t.FECHAINVRESP FROM TERCEROS t WHERE 1 = 1"));
    Comunes(s, p);
    if (opcion == 1)
        CondicionFecha(s, p, false);
    s.agregar(QStringLiteral(" ORDER BY t.NIT"));
    return s;
}

QString Cuerpo(TGlobalC& global, const QString& nombre, const QString& plantilla) {
    QString cuerpo = QStringLiteral("Estimado ") + nombre + QStringLiteral("\n\n") +
                     QString::fromUtf8("Adjunto a este correo encontrará inventario a su cargo con corte a ") +
                     TLib::NombreMes(global.MesTrabajo.toInt()).toUpper() + QStringLiteral(", ") + global.AnoTrabajo +
                     QStringLiteral("\n\n");
    const QString codigo = plantilla.trimmed();
    if (!codigo.isEmpty())
        return cuerpo + global.BuscarCampo(codigo, QStringLiteral("PLANTILLA"), QStringLiteral("CONTENIDO"),
                                           QStringLiteral("CODPLANTILLA"));
    return cuerpo + global.LeeVariable(QStringLiteral("GCUERPOMAIL") + global.UsuarioNombre);
}

// Enviar cuts this text by position: NIT in characters 0 to 29, name from 30 to 71, address from
// 72. Changing a width here means changing left(30) and mid(30, 42) there. A name of 40 characters
// still leaves two blanks before the address.
QString Entrada(const QString& nit, const QString& nombre, const QString& email) {
    QString limpio = nombre.left(40);
    limpio.remove(u'\r').remove(u'\n').remove(u'\t');
    return TLib::PadR(nit, u' ', 30) + TLib::PadR(limpio, u' ', 42) + TLib::PadR(email, u' ', 40);
}

// The name goes straight after RutaUsuario, which has to end in its own separator. A NIT "900/1"
// gives "Bienes por responsable - 900_1.PDF".
QString Adjunto(TGlobalC& global, const QString& nit) {
    QString nombre = nit;
    for (QChar& c : nombre)
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'_';
    return global.RutaUsuario + QStringLiteral("Bienes por responsable - ") + nombre + QStringLiteral(".PDF");
}

QString Log(TGlobalC& global) {
    return global.RutaUsuario + QStringLiteral("invrespemail.log");
}

bool Enviar(TGlobalC& global, const TParametros& p, const TImprimir& imprimir, const std::function<void()>& finPasada) {
    global.GrabaVariable(QStringLiteral("GPLANTILLAE") + global.UsuarioNombre, p.plantilla);
    QFile log(Log(global));
    // Each run overwrites the log. If it cannot be opened the mailing goes on, nothing is written
    // and no log is shown at the end.
    const bool conLog = log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto escribir = [&](const QString& linea) {
        if (conLog)
            log.write(text::toWin1252(linea + QStringLiteral("\r\n")));
    };
    escribir(QStringLiteral("Mensaje retornado:\r"));
    interaction::Service& ui = interaction::service();
    TParametros pasada = p;
    QStringList entradas;
    bool terceraAdvirtio = false;
    bool completo = true;
    db::Attachment& base = global.Datos().BDActual;
    // A database error ends the run with the progress window closed.
    struct TCierreProgreso {
        interaction::Service& ui;
        // It also runs on the ordinary returns, after the last pass has hidden the window or, with
        // the check list cancelled, before one was shown.
        ~TCierreProgreso() { ui.hideProgress(); }
    } cierre{ui};
    for (int n = 1; n <= 3 && completo; ++n) {
        QList<TCandidato> candidatos;
        QHash<QString, qsizetype> porNit;
        LeerFilas(global, Candidatos(global, pasada), [&](const QVariantList& v) {
            // The index is the place the row takes in the push_back that follows. Of two rows with
            // the same trimmed, upper-case NIT, the later replaces the earlier in the hash.
            porNit.insert(v.at(1).toString().trimmed().toUpper(), candidatos.size());
            candidatos.push_back({v.at(0), v.at(1).toString(), v.at(2).toString(), v.at(3).toString()});
        });
        if (n == 1) {
            QStringList ofrecidas;
            for (const TCandidato& c : candidatos)
                ofrecidas << Entrada(c.nit, c.nombre, c.email);
            const interaction::ModalResult r = ui.showModal(kListaTerceros, {{QStringLiteral("entradas"), ofrecidas}});
            if (!r.accepted)
                return false;
            entradas = r.values.value(QStringLiteral("marcadas")).toStringList();
        }
        ui.showProgress(QStringLiteral("Envio EMails Inventario por Responsable"),
                        QStringLiteral(" Un momento por favor"), static_cast<int>(entradas.size()));
        global.HayAdvertencias = false;
        for (qsizetype i = 0; i < entradas.size() && completo; ++i) {
            ui.setProgressPosition(static_cast<int>(i + 1));
            ui.setProgressItem(QStringLiteral("Responsable: ") + entradas[i].mid(30, 42).trimmed());
            const auto encontrado = porNit.constFind(entradas[i].left(30).trimmed().toUpper());
            // In the later passes this skips those who no longer meet the conditions, such as the
            // ones stamped today when no date was typed.
            if (encontrado == porNit.cend())
                continue;
            const TCandidato& c = candidatos.at(*encontrado);
            const QString pdf = Adjunto(global, c.nit);
            const TImpresion impresion = imprimir(c.nit, pdf);
            if (impresion == TImpresion::Detener) {
                completo = false;
                break;
            }
            if (impresion == TImpresion::SinFilas)
                continue;
            // Without a stamp the responsible stays a candidate, so the next pass tries the export
            // again.
            if (impresion == TImpresion::FalloExportacion) {
                ui.warning(QStringLiteral("Problemas al Generar Archivo a Enviar: ") + global.RutaUsuario +
                           QStringLiteral("Bienes por responsable -") + c.nit + QStringLiteral(".PDF"));
                continue;
            }
            if (c.email.trimmed().isEmpty()) {
                escribir(QStringLiteral("El tercero ") + c.nombre + QStringLiteral(" no tiene EMAIL registrado.\r"));
                global.HayAdvertencias = true;
                terceraAdvirtio = terceraAdvirtio || n == 3;
                continue;
            }
            QString resultado;
            // Cleared before the call so that the test below reads this message's cancellation and
            // not an earlier one's.
            global.CorreoCancelado = false;
            const bool enviado = global.EnviarCorreoAlterno(
                QString(), c.email.trimmed(), false, 587, resultado, pdf, Cuerpo(global, c.nombre, p.plantilla),
                QStringLiteral("Envio de Reporte de Bienes por Responsable"));
            if (enviado) {
                // One transaction for each message sent: a failure later in the run does not undo
                // the stamps of those already mailed.
                db::Transaction tr(base);
                db::Statement(base, QStringLiteral("UPDATE TERCEROS SET FECHAINVRESP = ? WHERE TERID = ?"))
                    .bind(Dia(QDate::currentDate()), c.terId)
                    .execute(tr);
                tr.commit();
            } else if (global.CorreoCancelado) {
                // This ends both loops, yet the progress window is still hidden and finPasada
                // still called for this pass.
                completo = false;
            } else if (n == 3) {
                escribir(QStringLiteral("No se envio email a responsable: ") + c.nombre + QStringLiteral("\r"));
                global.HayAdvertencias = true;
                terceraAdvirtio = true;
            }
        }
        ui.hideProgress();
        // The resend box counts in the first pass alone. Were it kept with no date typed, those
        // just mailed would be candidates again and could get the message three times.
        pasada.reenviar = false;
        if (finPasada)
            finPasada();
    }
    log.close();
    if (completo && terceraAdvirtio && conLog)
        UArchivoTexto::Mostrar(Log(global));
    return completo;
}

bool ImprimirFechas(TGlobalC& global, const TParametros& p, int opcion, const TFabricaVariables& variables,
                    const TDestinoReporte& destino) {
    data::ClientDataSet& q = global.Datos().QGeneral;
    if (!AbrirReporte(q, ListaFechas(global, p, opcion), QString()))
        return false;
    TDatasetReporte filas(q);
    return ImprimirArchivoReporte(
        global,
        {.archivo = kLayoutFechas,
         .nombre = QStringLiteral("Fecha de Envio Correo de Bienes por Responsable ") + kLayoutFechas},
        {{QStringLiteral("DataInvRespMail"), &filas}}, variables(filas), destino);
}

} // namespace UDatosEnvioInvResp
