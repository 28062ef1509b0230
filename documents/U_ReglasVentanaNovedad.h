#pragma once

#include "documents/U_Novedades.h"
#include "documents/U_ReglasVentana.h"

#include "app/U_Periodo.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

class TGlobalC;

// The decisions of the novelty window TNovedad, without widgets: its list of every period or of
// the working month, of the user's own prefix when he has one, and its three searches; the guards
// of insert, edit and delete; a new novelty's date and number; the image's name check and the file
// its view opens; posting and reversal; the print's rows. Each refusal shows its message through
// the interaction service and answers false.
class TReglasVentanaNovedad {
public:
    // The search fields in the order of the window's list: "Numero", "Novedad", "Cod. Articulo".
    enum Campo { Numero = 0, Fecha = 1, Articulo = 2 };

    TReglasVentanaNovedad(TGlobalC& global, TNovedades& novedades);
    TReglasVentanaNovedad(const TReglasVentanaNovedad&) = delete;
    TReglasVentanaNovedad& operator=(const TReglasVentanaNovedad&) = delete;

    TNovedades& Novedades() const noexcept { return m_novedades; }
    // The user's fixed prefix (GAF_PREF_ + login name); empty when he has none.
    const QString& Prefijo() const noexcept { return m_prefijo; }
    // The window's creation: the prefix read, the novelties of every period (of that prefix) by
    // number.
    void Abrir();
    // The period clause of the searches: the working month, or none.
    void PonerPeriodo(const std::optional<TPeriodo>& periodo) { m_periodo = periodo; }
    bool PeriodoEnFuerza() const noexcept { return m_periodo.has_value(); }
    TPeriodo PeriodoTrabajo() const;

    // The search of the field: "*" the period clause alone; the number and the date look through
    // every period, the asset code keeps the clause (an unknown code lists the whole clause). A
    // text that is not a date is refused with its error and nothing is searched. False, after
    // "Novedad no Encontrado!!!" and with the previous list and filter back, when a text other than
    // "*" finds nothing.
    bool Buscar(int campo, const QString& texto);
    // The active filter as the title shows it; empty for "*".
    const QString& Filtro() const noexcept { return m_filtro.descripcion; }

    // The guards of the navigator's insert, edit and delete, in the order they are checked.
    bool PermiteInsertar() const;
    bool PermiteEditar() const;
    bool PermiteBorrar() const;
    bool Asentada() const;
    // The current novelty's id; empty without one.
    QString Id() const;

    QDate FechaNueva(const QDate& hoy) const { return FechaEnMesDeTrabajo(m_global, hoy); }
    // The next number of "NV" and the prefix; empty for a blank prefix.
    QString NumeroSiguiente(const QString& prefijo) const;
    std::optional<TArticuloLinea> BuscarArticulo(const QString& texto, bool editando) const {
        return ArticuloDeTexto(m_global, texto, editando);
    }

    // The file chosen for the current novelty's image: refused, after "El Nombre del Archivo
    // Seleccionado ya fue Utilizado en Otra Novedad.", when another novelty holds its name
    // upper-cased; otherwise the bare name it takes.
    std::optional<QString> NombreImagen(const QString& ruta) const;
    // The view of the image named in "Archivo": the file of that name in the images folder, else
    // (while the novelty is changed) the chosen file, opened by its extension; the reason shown
    // when there is none.
    void VerImagen(const QString& nombre, const QString& elegido, bool editando) const;

    // "Asentar (F2)" and "Reversar (F3)": an imported novelty is never reversed; the locked period
    // and the right; then, in one transaction, the stored novelty read again with its row locked,
    // one already in the state asked refused, the posting date stamped or cleared. The audit row is
    // written and the list refreshed only when the change was stored.
    bool Asentar(bool asentar);

    // The print of the current novelty: only a posted one, else "Debe Asentar la Novedad ".
    bool PuedeImprimir() const;
    // "Data1" of the print: the novelty with its third party, reviewer and asset.
    data::ClientDataSet& AbrirImpresion();

private:
    struct TFiltro {
        QString condicion;
        QVariantList valores;
        QString orden = QStringLiteral("NUMERO");
        QString descripcion;
    };
    void Consultar(const TFiltro& filtro);
    // The period clause, with its values appended.
    QString ClausulaPeriodo(QVariantList& valores) const;
    bool Derecho(const char* codigo) const;

    TGlobalC& m_global;
    TNovedades& m_novedades;
    QString m_prefijo;
    std::optional<TPeriodo> m_periodo;
    TFiltro m_filtro;
    data::ClientDataSet m_impresion;
};

// The decisions of the novelty-type catalogue TTipoNovedades: its search by code or name, which
// reopens the types on the rows found and stays in force, with the field chosen, for the whole run;
// and the picker's reopening on one code.
class TReglasTiposNovedad {
public:
    explicit TReglasTiposNovedad(TNovedades& novedades) : m_novedades(novedades) {}

    // Every type by code.
    void Abrir();
    // Only the type of that code; its filter shown as "CODIGO=" and the code.
    void AbrirCodigo(const QString& codigo);
    // "*" every type; otherwise the types whose field ("CODIGO" or "DESCRIPCION") begins with the
    // text, by that field. False, after "Tipo de Novedad no Encontrada!!!" and with the previous
    // rows and filter back, when none does.
    bool Buscar(const QString& campo, const QString& texto);
    // "<field>=<text>"; empty when every type shows.
    const QString& Filtro() const noexcept { return m_filtro; }

private:
    void Consultar(const QString& consulta, const QVariantList& valores);

    TNovedades& m_novedades;
    QString m_filtro;
};
