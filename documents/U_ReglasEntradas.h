#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class TGlobalC;
struct TDocumento;
struct TComponentesEntrada;

namespace data {
class ClientDataSet;
}

// The record rules of entries (EN): the header's service, receiver, acquisition kind, area and
// attachment, each line's permitted warehouse, principal asset, third parties, destination,
// purchase date, opening values, area and second-books cost, the names shown; and the rules of the
// component rows an entry line is distributed into.
class TReglasEntradas {
public:
    explicit TReglasEntradas(TGlobalC& global);
    TReglasEntradas(const TReglasEntradas&) = delete;
    TReglasEntradas& operator=(const TReglasEntradas&) = delete;

    // Binds the entry's rules; the other kinds are left as they are.
    void Instalar(TDocumento& d) const;
    void InstalarComponentes(TComponentesEntrada& c) const;

    void TEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDEntradasCalcFields(data::ClientDataSet& ds) const;
    void TDeEntradaActCompNewRecord(TComponentesEntrada& c, data::ClientDataSet& ds) const;
    void TDeEntradaActCompBeforePost(TComponentesEntrada& c, data::ClientDataSet& ds) const;
    void TDeEntradaActCompBeforeDelete(TComponentesEntrada& c, data::ClientDataSet& ds) const;

    // The code a component row is saved with (ValidarCodigoActivo): the proposed code when no asset
    // has it; when one has, the question whether the system should suggest one: No refuses (none),
    // Yes gives the code after the greatest asset code that begins with the line asset's code,
    // passing over the codes of assets and of components of pending entries.
    std::optional<QString> ValidarCodigoActivo(const QString& codigoActivo, const QString& propuesto) const;
    // The code that follows (SiguienteCodigo): the trailing digit run plus one, widened on a carry;
    // "001" after a code without digits or with a run too large for an integer.
    static QString SiguienteCodigo(const QString& codigo);
    // Of the entry line: whether its entry is posted, its asset's code and its kind (TIPOBIEN).
    bool LineaAsentada(const QVariant& detransaId) const;
    QString CodigoActivoDeLinea(const QVariant& detransaId) const;
    QString TipoBienDeLinea(const QVariant& detransaId) const;
    // The components of the line IdDetalle whose code begins with the text ("*": all); none found
    // shows "Dato no Encontrado!!!" and puts the previous rows back. False then.
    bool BuscarComponentes(TComponentesEntrada& c, const QString& texto) const;
    // The header's attachment opened by its final extension (spreadsheet, PDF reader, the
    // opener for documents, the image viewer for any other): the name in the shared folder, or
    // while the header is changed the file picked in this edit when that one is not there. "La
    // Entrada No Registra un Archivo" without a name; "El Archivo … No ha Sido Encontrado en la Ruta
    // …" with the folder looked in when no file is found.
    void AbrirArchivo(const QString& nombre, const QString& elegido, bool editando) const;
    // Whether the asset of that code is a principal one (PRINCIPAL "S"); "Bien seleccionado no es
    // principal" when not.
    bool EsPrincipal(const QString& codigo) const;
    // Whether the components of a line of the entry may be opened: not for a posted entry ("Entrada
    // asentada no se puede modificar").
    bool PermiteComponentes(bool asentada) const;

private:
    TGlobalC& m_global;
};
