#pragma once

#include "reports/U_MarcoReporte.h"

#include <functional>

class TGlobalC;

// The mailing of each responsible's inventory as a PDF attachment, with its log, and the list of
// when each responsible was last mailed.
namespace UDatosEnvioInvResp {

inline const QString kLayoutFechas = QStringLiteral("RepAF_ArtxRespFechaEmailInv.fr3");
inline const QString kListaTerceros = QStringLiteral("TImpInvxResponsable");
inline const QString kFiltro = QStringLiteral("TOpcFiltroInvResp");

// What the run reads of the report dialog, as typed.
struct TParametros {
    QString responsableIni{};
    QString responsableFin = QStringLiteral("ZZ");
    QString plantilla{};
    // "Enviar Correo Con Fecha Envío Menor a", day first; no date when blank.
    QString fechaEnvio{};
    bool reenviar = false;
    bool soloEmpleados = false;
};

// The third parties of a pass: active, responsible of a first-book balance row of the working
// period, in the range as typed, by the send-date conditions and the employee box, by NIT.
TSentencia Candidatos(TGlobalC& global, const TParametros& p);
// The mailing-date list: active third parties in the range (employees with the box); with the
// choice 1 the send-date condition of the first pass, the resend box playing no part.
TSentencia ListaFechas(TGlobalC& global, const TParametros& p, int opcion);
// "Estimado " + name, the month of the cut, then the template's content or the user's default body.
QString Cuerpo(TGlobalC& global, const QString& nombre, const QString& plantilla);
// The entry of the check list for a candidate: NIT to 30, name (40 characters, no line breaks) to
// 42, address to 40.
QString Entrada(const QString& nit, const QString& nombre, const QString& email);
// The attachment of a responsible in the work folder; characters a file name cannot hold become "_".
QString Adjunto(TGlobalC& global, const QString& nit);
QString Log(TGlobalC& global);

// How one responsible's listing came out.
enum class TImpresion { SinFilas, Exportado, FalloExportacion, Detener };
using TImprimir = std::function<TImpresion(const QString& nit, const QString& pdf)>;

// The run: the template stored, the log begun, three passes over the ticked entries of the check
// list (shown in the first pass only), each responsible printed through `imprimir`, mailed and
// stamped; `finPasada` after each pass. False when the run stopped early (check list cancelled,
// account window cancelled, listing stopped).
bool Enviar(TGlobalC& global, const TParametros& p, const TImprimir& imprimir, const std::function<void()>& finPasada);

// Fills QGeneral with the mailing-date list and previews it, named "Fecha de Envio Correo de
// Bienes por Responsable " and the file, with the variables `variables`.
bool ImprimirFechas(TGlobalC& global, const TParametros& p, int opcion, const TFabricaVariables& variables,
                    const TDestinoReporte& destino = {});

} // namespace UDatosEnvioInvResp
