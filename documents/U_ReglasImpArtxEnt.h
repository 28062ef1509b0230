#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class TGlobalC;

// An asset the checklist offers: its id, code, description and the value an added line takes.
struct TCandidato {
    int MatId = 0;
    QString Codigo;
    QString Nombre;
    QVariant Costo;
};

// What the caller of the checklist restricts the adding searches to, as a column of the asset's
// balance row of the working period and its value (an id); none by default.
struct TRestriccionBienes {
    // FueraDe: neither in that service (the return's warehouse) nor in the service "00".
    enum class Columna { Ninguna, Servicio, Responsable, FueraDe };
    Columna columna = Columna::Ninguna;
    QVariant valor;
};

// The four search columns of the checklist, in the order of its criterion list.
enum class TCriterioBienes { Codigo, Descripcion, CodServicio, NomResponsable };

// The asset checklist TImpArtxEnt without its widgets: its candidates by mode and criterion and
// the lines its ticked assets add to a document or remove from it. Typed texts and ids are bound
// values. The candidates are limited to the assets of the user's permitted groups and, when they
// stand in a warehouse, of his permitted warehouses, as the line rules would be.
class TImportarBienes {
public:
    explicit TImportarBienes(TGlobalC& global) : m_global(global) {}

    // The caller's fields: "INSERTAR" adds, any other value removes; the document; the kind of
    // candidates when adding ("ES", "RB", "CS" or empty); the restriction of the adding searches;
    // for "ES" the entry whose assets are offered.
    QString Accion;
    QString IdDocumento;
    QString TipoBusqueda;
    TRestriccionBienes Restriccion;
    QString EntradaPrefijo;
    QString EntradaNumero;

    bool Agregando() const { return Accion == u"INSERTAR"; }

    // The candidates of the mode whose criterion column contains the text (upper-cased; "*" or
    // empty matches every value that is not null), in code order.
    std::vector<TCandidato> Buscar(TCriterioBienes criterio, const QString& texto) const;
    // The document's own assets, for the removal's list.
    std::vector<TCandidato> Propios() const;

    // insertarBienes: the lines of the ticked candidates added (never an asset already on the
    // document) or removed, in one transaction, under the progress window "Insertando Bienes".
    // The number of ticked candidates not written, said in a warning when there are any.
    int Insertar(const std::vector<TCandidato>& marcados) const;

    // A list item: the code filled to 30 characters, the first 40 of the description filled to 42;
    // `limpiar` removes carriage returns, line feeds and tabs from the description first.
    static QString Item(const TCandidato& c, bool limpiar);

private:
    std::vector<TCandidato> Leer(const QString& sql, const QVariantList& valores) const;

    TGlobalC& m_global;
};
