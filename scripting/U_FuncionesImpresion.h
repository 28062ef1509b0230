#pragma once

#include "platform/data/Rows.h"

#include <QString>

class TFuncionesScript;
class TGlobalC;

// The printing functions of the script library: positioned text lines and printer marks written
// into FteRep.txt and handed to the print program, and reports shown or printed through the
// program's print path over work area 5, work area 6 or a dBase query of their own, under the
// dataset name "Data". The dBase query lives here, shared by every script while the host lives.
class TFuncionesImpresion {
public:
    explicit TFuncionesImpresion(TGlobalC& global);
    TFuncionesImpresion(const TFuncionesImpresion&) = delete;
    TFuncionesImpresion& operator=(const TFuncionesImpresion&) = delete;

    // Gives the library the bodies of the Zarn_PR_ family.
    void Definir(TFuncionesScript& funciones);

    // The line a positioned text is written as: row, column and the text in double quotes, the
    // text unchanged.
    static QString LineaTexto(qint64 fila, qint64 columna, const QString& texto);

private:
    void Escribir(const QString& linea);

    TGlobalC& m_global;
    QString m_sentenciaDbf;
    data::Rows m_consultaDbf;
};
