#pragma once

#include "platform/interaction/Message.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class TContextoReglas;

namespace data {
class ClientDataSet;
}
namespace interaction {
class View;
}

// What differs between the small catalogues of the connections module: their table, their
// messages, audit rows, rights and the refusals of the database.
struct TConfigCatalogo {
    QString tabla, campoCodigo, campoNombre;
    QString cajaCodigo = QStringLiteral("EdCampo1");
    QString cajaNombre;
    // Save refusals; an empty one means the field is not required.
    QString faltaCodigo, faltaNombre;
    // Audit rows: the text followed by the row's code.
    QString insertado, editado, borrado;
    bool recortarBorrado = false; // the delete's row takes the trimmed code
    QString confirmarBorrado;
    interaction::Button porDefectoBorrado = interaction::Button::No; // the confirmation's preselected answer
    // The system row "00": the information shown when it is deleted (empty: no protected row),
    // and whether editing it is refused as well.
    QString sistema;
    bool sistemaNoEditable = false;
    // The codes of the system's own rows that message protects (trimmed).
    QStringList sistemas{QStringLiteral("00")};
    // Rights of insert, edit and delete; empty: none is checked.
    QString permisoInsertar, permisoEditar, permisoBorrar;
    // The right of opening the list's pop-up menu; empty: none is checked.
    QString permisoMenu;
    // A new row is stored by the generic insert; otherwise (a table keyed by its code) the
    // dataset's own post stores it, and it is audited as an insert once stored.
    bool insertaGenerico = true;
    // An edit the database refuses as it is applied: the "advertencia:" warning with the
    // database's text first, then this text of this kind; whether the rows are read again.
    bool advertenciaBase = false;
    QString edicionRechazada;
    interaction::MessageKind tipoEdicionRechazada = interaction::MessageKind::Warning;
    bool refrescarEdicion = true;
    // A delete the database refuses (the row is still referenced); empty: no message.
    QString borradoRechazado;
    interaction::MessageKind tipoBorradoRechazado = interaction::MessageKind::Information;
    // Values a new row starts with.
    QVariantMap valoresNuevos;
    // The system row and the rights are checked however an insert or an edit starts: also when
    // typing into a bound box of a shown record starts the edit.
    bool comprobarAlEditar = false;
    // The field whose value follows the audit texts; the code field when empty.
    QString campoAuditoria;
    // The list's statement: every column of `tabla` when empty; otherwise a statement on `tabla`
    // under `alias` (with the columns it joins) ending in a condition, to which the list's own
    // conditions are added with "and"; a new row is then stored by the generic insert with that
    // statement, so the list keeps its joined columns.
    QString consulta, alias;
    // The condition the list opens on (columns under `alias`); empty: every row.
    QString condicionInicial;
};

// A catalogue of a table with a code and a name: its columns, the box of its name and the rights of
// insert, edit and delete, whose operation codes share their first two digits ("31": 311, 312,
// 314).
TConfigCatalogo ConfigCodigoNombre(const QString& tabla, const QString& campoCodigo, const QString& campoNombre,
                                   const QString& cajaNombre, const QString& derechos);

// The record rules of a catalogue's shared dataset: the save checks, the insert written by the
// generic insert, the edit and delete applied at once, each audit row written once its change is
// stored, and the checks made before a navigator action (system row, rights). They speak to the
// form through its view: the focus goes to the box a refusal is about.
class TReglasCatalogo {
public:
    enum class Accion { Insertar, Editar, Borrar, Otra };

    TReglasCatalogo(TConfigCatalogo config, data::ClientDataSet& dataset, TContextoReglas& contexto);
    virtual ~TReglasCatalogo() = default;
    TReglasCatalogo(const TReglasCatalogo&) = delete;
    TReglasCatalogo& operator=(const TReglasCatalogo&) = delete;

    const TConfigCatalogo& Config() const noexcept { return m_config; }
    data::ClientDataSet& DataSet() const noexcept { return m_dataset; }
    // The form the dataset is edited through; the rules move its focus.
    void AsignarVista(interaction::View* vista) { m_vista = vista; }

    // Every row, ordered by the code.
    void Abrir();
    // Only the rows whose code is exactly `codigo`.
    void AbrirCodigo(const QString& codigo);
    // Whether the current row is the system's own "00", here or in any dataset by its code field.
    bool EsSistema() const;
    static bool EsSistema(const data::ClientDataSet& dataset, const QString& campoCodigo);
    static bool EsSistema(const data::ClientDataSet& dataset, const QString& campoCodigo, const QStringList& sistemas);
    // Before a navigator action: throws data::Abort after the message when the system row or a
    // missing right stops it.
    void AntesDeAccion(Accion accion) const;
    // The same checks for the current row of any dataset, by a configuration's code field,
    // system-row message and rights.
    static void AntesDeAccion(const TConfigCatalogo& config, Accion accion, const data::ClientDataSet& dataset,
                              const TContextoReglas& contexto);
    // Whether the list's pop-up menu may open; a missing right has shown its refusal.
    bool PuedeAbrirMenu() const;

protected:
    // Checks of a chart-like catalogue after the required fields, and before a delete goes on.
    virtual void ValidarGrabar() {}
    virtual void ValidarBorrar() {}
    virtual void NuevoRegistro();
    // What the audit rows name the current row by: the configuration's audit field (the code
    // field when it names none) unless a catalogue says otherwise.
    virtual QString Referencia() const { return CodigoAuditoria(); }

    QString Codigo() const;
    // The value of the configuration's audit field, the code when it names none.
    QString CodigoAuditoria() const;
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja) const;
    TContextoReglas& Contexto() const noexcept { return m_contexto; }
    // The form, when one is given; its boxes are what checks of unbound boxes read.
    interaction::View* Vista() const noexcept { return m_vista; }

    // A column of the list's statement: under the configuration's alias when it names one.
    QString Columna(const QString& campo) const;

private:
    void Reabrir(const QString& condicion, const QVariantList& valores);
    void AntesDeGrabar();
    void AntesDeBorrar();
    void Enfocar(const QString& caja) const;

    TConfigCatalogo m_config;
    data::ClientDataSet& m_dataset;
    TContextoReglas& m_contexto;
    interaction::View* m_vista = nullptr;
    QString m_codigoBorrado;
    bool m_insertando = false; // the post under way stores a new row
};

// The record rules installed on the shared datasets of a data module, one set per dataset: made
// the first time a window asks for them and kept as long as the module.
class TReglasInstaladas {
public:
    // The rules of the dataset, made by `crear` when it has none yet.
    TReglasCatalogo& De(const data::ClientDataSet& dataset,
                        const std::function<std::unique_ptr<TReglasCatalogo>()>& crear);

private:
    std::vector<std::unique_ptr<TReglasCatalogo>> m_reglas;
};
