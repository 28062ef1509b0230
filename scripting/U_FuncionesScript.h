#pragma once

#include "platform/script/Value.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace script {
class Unit;
} // namespace script

// The program's library of script functions: the 155 declarations every script object is given,
// all bound to one dispatcher that finds the body by the upper-cased called name and passes the
// arguments by position. The families' bodies are given with DefinirCuerpo; a function without
// one raises a run-time error naming it, except the five declared without a body, which yield an
// empty value.
class TFuncionesScript {
public:
    using Cuerpo = std::function<script::Value(script::Args& args)>;

    TFuncionesScript();

    // The declarations exactly as registered.
    static const QStringList& Declaraciones();

    // The family a function of the library belongs to, by its name: "Generales", "Datos",
    // "dBase", "Impresión" or "Hoja de Cálculo".
    static QString Familia(const QString& nombre);
    // The declared name of a declaration.
    static QString Nombre(const QString& declaracion);

    void DefinirCuerpo(const QString& nombre, Cuerpo cuerpo);
    // Registers every declaration on a script object (or a unit) with this dispatcher.
    void Registrar(script::Unit& unidad) const;
    // The call handler: the called name (any case) and the arguments in declaration order.
    script::Value Ejecutar(const QString& nombre, script::Args& args) const;

private:
    QHash<QString, Cuerpo> m_cuerpos;  // by upper-cased name
    QHash<QString, QString> m_nombres; // upper-cased name -> declared spelling
};
