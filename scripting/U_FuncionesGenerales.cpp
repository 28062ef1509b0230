/*
 * Binds script function names to small bodies that convert the script's arguments, call the state
 * module, TLib or a platform service, and wrap the result as a script value. Definir hands the
 * function table to one local routine per theme; the bodies run later, when a script calls them.
 * They hold the state module by reference, so it has to outlive the table. The last selection, the
 * two text channels and the serial port live in that module, so what one call opens or sets is
 * still there for the next call, even from another script. Procedures return an empty value.
 */
#include "scripting/U_FuncionesGenerales.h"

#include "scripting/U_FuncionesScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"
#include "platform/script/Errors.h"
#include "platform/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

using script::Args;
using script::Value;

namespace {

// Julian day of the scripts' day 0 (30/12/1899).
constexpr qint64 kDiaCero = 2415019;

// Goes through the text of the value, so a date value and a typed date take the same path. Text
// that textToDate refuses stops the event with a message quoting it.
QDate Fecha(const Value& v) {
    const QString texto = v.toString();
    double d = 0;
    if (!script::textToDate(texto, d))
        throw script::RuntimeError(QStringLiteral("'%1' no es una fecha válida").arg(texto));
    // The fraction is the time of day and is dropped by rounding down, which also holds before day
    // 0: -0.25 gives day -1, where a plain cast would give 0. Example: 2.75 becomes 2, then Julian
    // day 2415021, which is 01/01/1900.
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(d)) + kDiaCero);
}

// The inverse of Fecha, with no time part: 01/01/1900 is Julian day 2415021 and comes back as day
// 2.
Value ValorFecha(const QDate& fecha) {
    return Value::date(static_cast<double>(fecha.toJulianDay() - kDiaCero));
}

// A library routine's refusal (a month without days, an amount without words) stops the event.
template <class F> auto Rutina(F&& f) {
    // The result type is that of the callable, so the same wrapper serves dates and texts. Only
    // what runs inside the callable is translated; arguments converted before it raise their own
    // errors unchanged.
    try {
        return f();
    } catch (const std::exception& e) {
        throw script::RuntimeError(QString::fromUtf8(e.what()));
    }
}

} // namespace

namespace {

// The values are read at the moment of the call, not at registration, so a script sees a change of
// user or period made after the table was filled.
void DefinirSesion(TFuncionesScript& f, TGlobalC& g) {
    // The logged user and the working period.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_GUSUARIO"), [&g](Args&) { return Value(g.UsuarioId); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_GPERIODO"), [&g](Args&) { return Value(g.MesTrabajo); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_GANO"), [&g](Args&) { return Value(g.AnoTrabajo); });

    // Settings and numbering.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_LeeVar"), [&g](Args& a) { return Value(g.LeeVariable(a[0].toString())); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_GrabaVar"), [&g](Args& a) {
        g.GrabaVariable(a[0].toString(), a[1].toString());
        return Value();
    });
    // The numbering by a single code is a static routine and needs no captured state, while the
    // one by two codes below works on the state module instance.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Consecutivo"),
                    [](Args& a) { return Value(TGlobalC::SiguienteCodigo(a[0].toString())); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Consec"),
                    [&g](Args& a) { return Value(g.SiguienteConsecutivo(a[0].toString(), a[1].toString())); });
}

void DefinirSeleccion(TFuncionesScript& f, TGlobalC& g) {
    // Pickers and input.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Seleccionar"), [&g](Args& a) {
        // Emptied first, so that a selection in which nothing is chosen yields an empty text and
        // not the code left by the previous picker.
        g.CodigoSeleccionado.clear();
        g.MostrarSeleccion(a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString(), a[4].toString(),
                           a[5].toString(), a[6].toString(), a[7].toString());
        return Value(g.CodigoSeleccionado);
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_QSeleccionar"), [&g](Args& a) {
        g.CodigoSeleccionado.clear();
        data::ClientDataSet& q = g.Datos().QSeleccion;
        // The selection dataset is shared by the whole program, so whatever it held is closed
        // before its statement is replaced and opened.
        q.close();
        q.setCommandText(a[0].toString());
        q.open();
        QStringList campos, titulos;
        // Arguments 2 to 8 are the field names and 9 to 15 their titles, paired by position. A
        // blank field is skipped together with its title, which keeps both lists the same length:
        // with only the first and third fields given, the fields come from arguments 2 and 4 and
        // the titles from 9 and 11.
        for (std::size_t i = 0; i < 7; ++i)
            if (!a[2 + i].toString().trimmed().isEmpty()) {
                campos << a[2 + i].toString().trimmed();
                titulos << a[9 + i].toString();
            }
        // One zero is passed per field kept, so this list matches the other two in length.
        g.MostrarSeleccion7(q, a[1].toString(), campos, titulos, QList<int>(campos.size(), 0));
        return Value(g.CodigoSeleccionado);
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_input"), [](Args& a) {
        // When the service gives no value the script receives an empty text, so it cannot tell
        // that case from an empty entry.
        return Value(
            interaction::service().inputText(QStringLiteral("Entrada de Datos"), a[0].toString()).value_or(QString()));
    });
}

void DefinirFechasYTextos(TFuncionesScript& f, TGlobalC& g) {
    // Dates, numbers and texts, dates read and written dd/mm/yyyy whatever the locale.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Fecha_mda"), [](Args& a) { return Value(TLib::FechaMDA(Fecha(a[0]))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_FechaLetras"),
                    [](Args& a) { return Value(TLib::FechaLetras(Fecha(a[0]))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Fecha_dd"), [](Args& a) { return Value(TLib::Dia(Fecha(a[0]))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Fecha_mm"), [](Args& a) { return Value(TLib::Mes(Fecha(a[0]))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Fecha_aa"), [](Args& a) { return Value(TLib::Ano(Fecha(a[0]))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_MesLetras"),
                    [](Args& a) { return Value(TLib::NombreMes(static_cast<int>(a[0].toInt()))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_FecPridia"), [](Args& a) {
        // The arguments are month, then year. Rutina wraps only the TLib call, so a month it
        // refuses becomes a script error; the valid date is then turned into a day number.
        return ValorFecha(Rutina([&] { return TLib::PrimerDiaMes(int(a[0].toInt()), int(a[1].toInt())); }));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_FecUltdia"), [](Args& a) {
        return ValorFecha(Rutina([&] { return TLib::UltimoDiaMes(int(a[0].toInt()), int(a[1].toInt())); }));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Monto_Esc"), [&g](Args& a) {
        // The amount and the currency are fetched before Rutina, so only a refusal to write the
        // amount in words is translated there. The currency setting is read at each call and a
        // change takes effect at once.
        const double monto = a[0].toReal();
        const QString moneda = g.LeeVariable(QStringLiteral("GMONEDA"));
        return Value(Rutina([&] { return TLib::MontoEscrito(monto, moneda); }));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_FormatoTxt"),
                    [](Args& a) { return Value(TLib::FormatoTxt(a[0].toString(), a[1].toReal())); });
    // The script passes value, then decimals, and TLib takes them the other way round; the
    // decimals travel as text.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Redondea"),
                    [](Args& a) { return Value(TLib::Redondear(a[1].toString(), a[0].toReal())); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ceros_i"),
                    [](Args& a) { return Value(TLib::CerosIzq(a[0].toInt(), static_cast<int>(a[1].toInt()))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Izq"),
                    [](Args& a) { return Value(TLib::Izq(a[0].toString(), static_cast<int>(a[1].toInt()))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Der"),
                    [](Args& a) { return Value(TLib::Der(a[0].toString(), static_cast<int>(a[1].toInt()))); });
    // An empty fill text leaves the text as it is.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Padr"), [](Args& a) {
        // Only the first character of the fill text is used, so "ab" fills with "a". The emptiness
        // test also protects at(0), which needs at least one character.
        const QString relleno = a[1].toString();
        return Value(relleno.isEmpty() ? a[0].toString()
                                       : TLib::PadR(a[0].toString(), relleno.at(0), static_cast<int>(a[2].toInt())));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Padl"), [](Args& a) {
        const QString relleno = a[1].toString();
        return Value(relleno.isEmpty() ? a[0].toString()
                                       : TLib::PadL(a[0].toString(), relleno.at(0), static_cast<int>(a[2].toInt())));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_CampoPlano"),
                    [&g](Args& a) { return Value(g.CampoPlano(a[0].toString(), a[1].toInt(), a[2].toString())); });
    f.DefinirCuerpo(QStringLiteral("Zarn_DE_StringReplace"), [](Args& a) {
        // Replaces every occurrence, respecting case. An empty search text must be caught here,
        // because QString::replace would insert the new text around each character: "ab" with "-"
        // would become "-a-b-".
        const QString viejo = a[1].toString();
        QString texto = a[0].toString();
        return Value(viejo.isEmpty() ? texto : texto.replace(viejo, a[2].toString(), Qt::CaseSensitive));
    });
}

void DefinirArchivos(TFuncionesScript& f, TGlobalC& g) {
    // Folders, copies, waits and programs; every path through the installation's mapping.
    f.DefinirCuerpo(QStringLiteral("Zarn_EXISTEDIRECTORIO"), [&g](Args& a) {
        // An empty mapped path yields false, and so does a path that names a file, since only a
        // folder satisfies isDir.
        const QString ruta = g.Rutas.Ruta(a[0].toString());
        return Value(!ruta.isEmpty() && QFileInfo(ruta).isDir());
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_CREARDIRECTORIO"), [&g](Args& a) {
        const QString ruta = g.Rutas.Ruta(a[0].toString());
        // Only the last level is created: the result is false when the parent folder is missing
        // and also when the folder already exists, so a script that accepts an existing one has to
        // ask Zarn_EXISTEDIRECTORIO first.
        return Value(!ruta.isEmpty() && QDir().mkdir(ruta));
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_CopyFileTo"), [&g](Args& a) {
        const QString origen = g.Rutas.Ruta(a[0].toString());
        const QString destino = g.Rutas.Ruta(a[1].toString());
        // The function is declared Boolean, so a failed copy is an answer to the script and does
        // not stop the event. Errors of other types still go through.
        try {
            files::copyReplacing(origen, destino);
        } catch (const files::Error&) {
            return Value(false);
        }
        return Value(true);
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Sleep"), [](Args& a) {
        // A negative wait counts as zero: -5 becomes 0 before the value is narrowed to int.
        TLib::Esperar(static_cast<int>(std::max<qint64>(0, a[0].toInt())));
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EjecutarExe"), [&g](Args& a) {
        const QString nombre = a[0].toString().trimmed();
        // Only a bare file name is accepted, because it is joined to the installation folder
        // below. "calc.exe" passes; "sub\calc.exe", "C:calc.exe", any name holding ".." and an
        // empty one stop the event.
        if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(u':') ||
            nombre.contains(QLatin1String("..")))
            throw script::RuntimeError(
                QStringLiteral("Solo se pueden ejecutar programas de la carpeta del programa: %1").arg(nombre));
        // The whole text is the program name and the argument list is empty, so options written
        // after the name are not split off.
        interaction::service().startProgram(TRutas::Unir(g.Rutas.Instalacion(), nombre), {});
        return Value();
    });
}

void DefinirCanales(TFuncionesScript& f, TGlobalC& g) {
    // The two text-file channels.
    for (const bool segundo : {false, true}) {
        // Each pass binds one channel and registers the same six names, plain for the first and
        // ending in 2 for the second, as in Zarn_GE_PlanoLeer and Zarn_GE_PlanoLeer2. The bodies
        // capture the channel object inside the state module through this reference, so it stays
        // valid after the loop ends.
        TCanalPlano& canal = segundo ? g.CanalPlano2 : g.CanalPlano1;
        const QString sufijo = segundo ? QStringLiteral("2") : QString();
        // Builds the script error from a channel failure, keeping its message. It holds no state
        // and is copied into each body, because the local one is gone by the time a script calls.
        const auto canalFallo = [](const std::exception& e) {
            return script::RuntimeError(QString::fromUtf8(e.what()));
        };
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoCrear") + sufijo, [&g, &canal, canalFallo](Args& a) {
            // The path mapping sits inside the try too, so a runtime error from it is reported in
            // the same way as one from the channel.
            try {
                canal.Crear(g.Rutas.Ruta(a[0].toString()));
            } catch (const std::runtime_error& e) {
                throw canalFallo(e);
            }
            return Value();
        });
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoAbrir") + sufijo, [&g, &canal, canalFallo](Args& a) {
            try {
                canal.Abrir(g.Rutas.Ruta(a[0].toString()));
            } catch (const std::runtime_error& e) {
                throw canalFallo(e);
            }
            return Value();
        });
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoLeer") + sufijo, [&canal, canalFallo](Args&) {
            try {
                return Value(canal.Leer());
            } catch (const std::runtime_error& e) {
                throw canalFallo(e);
            }
        });
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoEof") + sufijo, [&canal](Args&) { return Value(canal.Eof()); });
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoEscribir") + sufijo, [&canal, canalFallo](Args& a) {
            try {
                canal.Escribir(a[0].toString());
            } catch (const std::runtime_error& e) {
                throw canalFallo(e);
            }
            return Value();
        });
        f.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoCerrar") + sufijo, [&canal](Args&) {
            canal.Cerrar();
            return Value();
        });
    }
}

void DefinirPuerto(TFuncionesScript& f, TGlobalC& g) {
    // The serial port: port n is "COMn".
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_AbrirCom"), [&g](Args& a) {
        // Reads one line setting from its text. Blank or non-numeric text becomes -1, which is
        // passed on to the port as it is: " 9600 " gives 9600 and "N" gives -1.
        const auto codigo = [&a](std::size_t i) {
            bool ok = false;
            const int c = a[i].toString().trimmed().toInt(&ok);
            return ok ? c : -1;
        };
        // The settings go in declared order: speed, parity, data bits. The outcome is returned to
        // the script as a value.
        return Value(g.VaCom.Abrir(TPuertoSerie::Dispositivo(a[0].toInt()), codigo(1), codigo(2), codigo(3)));
    });
    // The port carries bytes and the scripts carry text; reading and writing both convert with
    // Windows-1252, so that an accented letter is one byte in each direction.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_LeerCom"),
                    [&g](Args&) { return Value(text::fromWin1252(g.VaCom.Leer())); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EscribirCom"),
                    [&g](Args& a) { return Value(g.VaCom.Escribir(text::toWin1252(a[0].toString()))); });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_LimpiarCom"), [&g](Args&) {
        g.VaCom.Limpiar();
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_CerrarCom"), [&g](Args&) {
        g.VaCom.Cerrar();
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_ActivoCom"), [&g](Args&) { return Value(g.VaCom.Activo()); });
}

} // namespace

// The names registered by the six routines do not overlap, so their order is free; a repeated name
// would replace the earlier body. The local reference stands for the state module itself, which is
// why bodies that capture it remain valid after this method returns.
void TFuncionesGenerales::Definir(TFuncionesScript& f) {
    TGlobalC& g = m_global;
    DefinirSesion(f, g);
    DefinirSeleccion(f, g);
    DefinirFechasYTextos(f, g);
    DefinirArchivos(f, g);
    DefinirCanales(f, g);
    DefinirPuerto(f, g);
}
