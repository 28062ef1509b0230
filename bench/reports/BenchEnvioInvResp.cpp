// The inventory mailing over 200 responsibles of 50 assets each, to the loopback SMTP listener,
// through its data part (candidates, check list, three passes, stamps and log), against
// exporting and sending the same PDFs in a plain loop, in the same run.
#include "app/U_Correo.h"
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosArtxRespons.h"
#include "reports/U_DatosEnvioInvResp.h"
#include "tests/support/ServidorSmtp.h"

#include <QFileInfo>

namespace banco_envioinvresp {

namespace {

// Mails each generated responsible a PDF listing, once through Enviar and once in a direct loop,
// and compares the two. Both sides export through the same Imprimir, so the difference lies in the
// work around export and sending. Responsibles, their assets and the mail settings must be in
// place before the rounds start, and the SMTP listener has to outlive them.
constexpr int kResponsables = 200;

// One responsible's listing written to `pdf`.
UDatosEnvioInvResp::TImpresion Imprimir(TGlobalC& global, const QString& nit, const QString& pdf) {
    UDatosArtxRespons::TOpciones o;
    // Equal lower and upper limits narrow the listing to a single responsible.
    o.responsableIni = o.responsableFin = nit;
    o.ambosLimites = true;
    o.descripcion = true;
    if (!UDatosArtxRespons::Abrir(global, o))
        return UDatosEnvioInvResp::TImpresion::Detener;
    // Reads the shared QGeneral dataset that Abrir has just filled, so it must come before
    // anything else reuses it. An empty listing ends here without a PDF.
    if (global.Datos().QGeneral.recordCount() == 0)
        return UDatosEnvioInvResp::TImpresion::SinFilas;
    // The result below is judged by whether the file exists. Without this removal, a PDF left by
    // an earlier round under the same name would pass for a new export.
    QFile::remove(pdf);
    UDatosArtxRespons::Imprimir(global, o, false, [&pdf](const report::PreparedReport& r) {
        report::exportPdf(r, pdf);
        return true;
    });
    return QFileInfo::exists(pdf) ? UDatosEnvioInvResp::TImpresion::Exportado
                                  : UDatosEnvioInvResp::TImpresion::FalloExportacion;
}

} // namespace

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosArtxRespons::kLayout});
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTls);
    benchreportes::Activos(e, kResponsables * 50, {{2024, 3}});
    db::Attachment& b = e.datos.BDActual;
    QStringList entradas;
    {
        db::Transaction tr(b);
        db::Statement tercero(b, QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, EMAIL, EMPLEADO)"
                                                " VALUES (?, ?, ?, ?, ?, 'S')"));
        // The code is padded to four digits, so i = 7 gives R0007. The comparison loop rebuilds
        // code and address from the same patterns, which must stay in step with these.
        for (int i = 0; i < kResponsables; ++i) {
            const QString nit = QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString nombre = QStringLiteral("RESPONSABLE %1").arg(i);
            const QString correo = QStringLiteral("r%1@prueba.example").arg(i);
            tercero.bind(5000 + i, nit, nit, nombre, correo).execute(tr);
            entradas << UDatosEnvioInvResp::Entrada(nit, nombre, correo);
        }
        tr.commit();
    }
    // Spreads the assets evenly over ids 5000 to 5199: asset 1207 leaves remainder 7 and goes to
    // 5007, which is R0007. The 5000 must match the base used when inserting the responsibles.
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 5000 + MOD(MATID, ?)"), {kResponsables});
    TAjustesCorreo ajustes;
    ajustes.Servidor = QStringLiteral("127.0.0.1");
    ajustes.Certificados = ServidorSmtp::archivoCertificado();
    ajustes.Escribir(TAjustesCorreo::Archivo(e.global.Rutas));
    e.global.UsuarioCorreo = QStringLiteral("cuenta");
    e.global.ClaveCorreo = QStringLiteral("clave");
    e.global.CorreoUsuario = QStringLiteral("remitente@prueba.example");
    e.global.GrabaVariable(QStringLiteral("GSERVIDORMAILADMIN"), QStringLiteral("127.0.0.1"));
    // The port is asked of the running listener, so the listener has to be created before this
    // setting is stored.
    e.global.GrabaVariable(QStringLiteral("GPUERTOMAILADMIN"), QString::number(servidor.puerto()));
    UDatosEnvioInvResp::TParametros p;
    const auto imprimir = [&e](const QString& nit, const QString& pdf) { return Imprimir(e.global, nit, pdf); };
    return benchreportes::Rondas(
        e, 2, 1.5,
        [&] {
            // Clears the stamps left by the previous round, so that each round starts from the
            // same data.
            b.execute(QStringLiteral("UPDATE TERCEROS SET FECHAINVRESP = NULL"));
            // Queues the answer to the check list before Enviar asks for it, accepted with all 200
            // entries ticked. It is queued again in every round.
            e.entorno.ui.answerModal(UDatosEnvioInvResp::kListaTerceros,
                                     {true, {{QStringLiteral("marcadas"), entradas}}});
            return UDatosEnvioInvResp::Enviar(e.global, p, imprimir, {});
        },
        [&] {
            // Does the same export and send for each responsible, but without the candidate query,
            // check list, stamps or log.
            return benchsupport::Segundos([&] {
                for (int i = 0; i < kResponsables; ++i) {
                    const QString nit = QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
                    const QString pdf = UDatosEnvioInvResp::Adjunto(e.global, nit);
                    Imprimir(e.global, nit, pdf);
                    QString resultado;
                    e.global.EnviarCorreoAlterno(QString(), QStringLiteral("r%1@prueba.example").arg(i), false, 587,
                                                 resultado, pdf, QStringLiteral("Cuerpo"),
                                                 QStringLiteral("Envio de Reporte de Bienes por Responsable"));
                }
            });
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("envioinvresp", Ejecutar);

} // namespace banco_envioinvresp
