#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The clearance of a responsible: the assets still assigned to him from the working period on,
// one row per month row, or the clearance certificate when there is none.
namespace UDatosPazSalvo {

inline const QString kLayoutBienes = QStringLiteral("RepAF_PazSalvoResponsable.fr3");
inline const QString kLayoutCertificado = QStringLiteral("RepAF_CertificadoPazSalvo.fr3");

// The third party of the tax number typed, its refusal shown ("Debe asignar un NIT del
// Responsable" for an empty one, "El NIT del Responsable no existe" for one not found); empty then.
QString Responsable(TGlobalC& global, const QString& nit);

// The balance rows of the first books from the working period on (month "00" left out) whose
// responsible is `terId`, with the asset's CODIGO and DESMAT, MES and ANO.
TSentencia Sentencia(TGlobalC& global, const QString& terId);

bool Abrir(TGlobalC& global, const QString& terId);
// Prints the open rows with the list of assets, or the certificate when there are none, found in
// ESPECIFICOS, then the installation folder ("No se encuentra el archivo " and the file as a
// warning without either), named "Paz y Salvo por Responsable - " and the file; the third party
// is the one of the tax number as typed.
bool Imprimir(TGlobalC& global, const QString& nit, const TDestinoReporte& destino = {});

} // namespace UDatosPazSalvo
