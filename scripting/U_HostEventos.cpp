/*
 * Joins the script function library to the program's state. The constructor binds the bodies for
 * parameters, return value, nested events and table editing, lets the four function families add
 * theirs, and then installs the event runner in TGlobalC. From there an event started by the
 * program reaches m_eventos, whose scripts call back into these bodies, and both sides exchange
 * data through fields of the same TGlobalC. The destructor takes the runner out again.
 */
#include "scripting/U_HostEventos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/script/Script.h"

namespace {

// Reading and writing share this mapping, so a number means the same field in both directions. The
// pointer refers to a field of g and is not owned; numbers outside 1 to 5 give null, which callers
// must check.
QString* Parametro(TGlobalC& g, qint64 n) {
    switch (n) {
    case 1:
        return &g.Parametro1;
    case 2:
        return &g.Parametro2;
    case 3:
        return &g.Parametro3;
    case 4:
        return &g.Parametro4;
    case 5:
        return &g.Parametro5;
    default:
        return nullptr;
    }
}

} // namespace

THostEventos::THostEventos(TGlobalC& global)
    : m_global(global), m_unidadGlobal(std::make_shared<script::Unit>()), m_funcionesDatos(global),
      m_funcionesGenerales(global), m_funcionesExcel(global), m_funcionesImpresion(global), m_editorTabla(global),
      m_eventos(global.Datos().BDActual, m_funciones, &m_dialogos,
                [](const QString& texto) { interaction::service().message(texto); }) {
    // The parameters passed between the program and its events.
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_LeeParam"), [this](script::Args& a) -> script::Value {
        const qint64 n = a[0].toInt();
        // 7 can be read but not written: GrabaParam goes through Parametro alone, which gives null
        // for it. Other unknown numbers, such as 6, read as an empty value.
        if (n == 7)
            return script::Value(m_global.Sucursal);
        const QString* p = Parametro(m_global, n);
        return p ? script::Value(*p) : script::Value();
    });
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_GrabaParam"), [this](script::Args& a) {
        if (QString* p = Parametro(m_global, a[0].toInt()))
            *p = a[1].toString();
        return script::Value();
    });
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_Retorna"), [this](script::Args& a) {
        m_global.Retorno = a[0].toString();
        return script::Value();
    });
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_EjecutarEvento"), [this](script::Args& a) {
        return script::Value(m_global.EjecutarEvento(a[0].toString()));
    });
    // The table editor: the table's or statement's rows, the chosen row's field 1 as the answer.
    const auto lista = [](script::Args& a, std::size_t desde, std::size_t n) {
        QStringList l;
        // lista(a, 2, 3) collects a[2], a[3] and a[4].
        for (std::size_t i = 0; i < n; ++i)
            l << a[desde + i].toString();
        return l;
    };
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_EditarTabla"), [this, lista](script::Args& a) {
        // Nine arguments: two texts, two groups of three at 2 and 5, and a last text at 8.
        // CodigoSeleccionado is read after the call, since that is where the choice is found.
        m_global.EditarTablaScript(a[0].toString(), a[1].toString(), lista(a, 2, 3), lista(a, 5, 3), a[8].toString());
        return script::Value(m_global.CodigoSeleccionado);
    });
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_EditarQTabla"), [this, lista](script::Args& a) {
        m_global.EditarConsultaScript(a[0].toString(), a[1].toString(), lista(a, 2, 3), lista(a, 5, 3),
                                      a[8].toString());
        return script::Value(m_global.CodigoSeleccionado);
    });
    m_funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_EditarQTabla6"), [this, lista](script::Args& a) {
        // The groups of six start at 2 and 8, which moves the last text to 14.
        m_global.EditarConsultaScript6(a[0].toString(), a[1].toString(), lista(a, 2, 6), lista(a, 8, 6),
                                       a[14].toString());
        return script::Value(m_global.CodigoSeleccionado);
    });
    m_eventos.AsignarUnidadGlobal(m_unidadGlobal);
    m_funcionesDatos.Definir(m_funciones);
    m_funcionesGenerales.Definir(m_funciones);
    m_funcionesExcel.Definir(m_funciones);
    m_funcionesImpresion.Definir(m_funciones);
    // Installed last, once the bodies are defined. The lambda keeps this, so the host must stay at
    // one address while it is installed.
    m_global.AsignarEjecutorEventos([this](const QString& nombre) { return m_eventos.EjecutarEvento(nombre); });
}

THostEventos::~THostEventos() {
    // TGlobalC is held by reference and outlives the host, so the runner that points to this
    // object is removed before its members go.
    m_global.AsignarEjecutorEventos({});
}
