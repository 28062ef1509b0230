#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// The seventeen kinds of movement document (TRANSA.TIPOMOV, also CONSECUTIVO.DOCUMENTO for their
// numbering), their sub-kinds (TRANSA.TIPOSAL) and what each kind says and does differently in
// the record rules its header and line datasets share.

enum class TTipoMov { SA, EN, TR, CR, EX, VD, CG, RE, TC, TB, SN, CS, RB, DE, CE, UB, AV };
inline constexpr std::size_t kNumTiposMov = 17;

// A sub-kind of a document: its TIPOSAL code and the caption its form lists.
struct TSubtipo {
    const char* codigo;
    const char* titulo;
};

// What a kind does differently in the shared record rules.
enum TMarcaTipo : unsigned {
    LlevaTotal = 1u << 0,           // COSTOT is the sum of the lines' COSTOU, kept after every line change
    TotalEnNuevo = 1u << 1,         // a new header starts with COSTOT 0
    BorraEnTransaccion = 1u << 2,   // the header is deleted by its own statements, the counter stepped back
    AvisaRechazo = 1u << 3,         // a refused apply of the header says why first
    RefrescaCabecera = 1u << 4,     // a line deletion refreshes the header (else the lines)
    CabeceraTrasInsertar = 1u << 5, // a stored new header refreshes the header (else the lines)
    LookupTrasEditar = 1u << 6,     // an applied header edit refreshes the form's boxes
    LineaNueva = 1u << 7,           // a new line starts with COSTOU 0
    LineaNuevaNiif = 1u << 8,       // ... and COSTOUNIIF 0
    LineasTrasInsertar = 1u << 9,   // a stored new header sends the focus to the form's lines
};

// The texts of the shared steps. The kinds that word a step their own way say so in TTipoDocumento.
struct TTextosReglas {
    const char* sinNumero;    // the header has no number
    const char* sinFecha;     // the header has no date
    const char* fueraPeriodo; // the date is outside the working period
    const char* sinArticulo;  // the line has no asset code
    const char* noExiste;     // the asset code does not exist
    const char* grupoVedado;  // the asset's group is not permitted to the user
    const char* modificados;  // a refused apply of a line
    const char* borrarLinea;  // the line deletion's question
    const char* lineaBorrada; // its audit text (then the asset code)
};

struct TTipoDocumento {
    TTipoMov tipo;
    const char* codigo;   // TIPOMOV
    const char* titulo;   // the document's name
    const char* cabecera; // header dataset over TRANSA; its data source has "D" for the leading "T"
    const char* lineas;   // line dataset over DETRANSA
    const char* forma;    // the document form whose boxes the rules read
    std::span<const TSubtipo> subtipos;
    // Audit texts, each followed by the document's NUMERO or the line's asset code.
    const char* insertaCabecera;
    const char* insertaLinea;
    const char* editaCabecera;
    const char* editaLinea;
    const char* borraCabecera;
    const char* pregunta; // the header deletion's question
    const char* rechazo;  // the deletion in a transaction refused; empty for the others
    unsigned marcas;
    const TTextosReglas* textos;

    QString Codigo() const { return QString::fromLatin1(codigo); }
    bool tiene(TMarcaTipo marca) const noexcept { return (marcas & marca) != 0; }
};

// Every kind, in the order of TTipoMov.
const std::array<TTipoDocumento, kNumTiposMov>& TiposDocumento();
const TTipoDocumento& TipoDocumento(TTipoMov tipo);
// The kind of a TIPOMOV code (blanks around it ignored); none for an unknown code.
std::optional<TTipoMov> TipoMovDeCodigo(QStringView codigo);
// The caption of a kind's TIPOSAL code, and the code of a caption its form lists; empty when the
// kind has no such sub-kind.
QString TituloSubtipo(TTipoMov tipo, QStringView codigo);
QString CodigoSubtipo(TTipoMov tipo, QStringView titulo);
