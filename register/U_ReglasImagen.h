#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data
namespace interaction {
class View;
}

// What the picture area shows for the record in hand: the bytes of a picture file (stretched to
// the area), or the marker picture of the installation folder that stands for a document (at its own size),
// or nothing.
struct TContenidoImagen {
    enum class Tipo { Ninguno, Imagen, Marcador };
    Tipo tipo = Tipo::Ninguno;
    QByteArray bytes;
    QString marcador;
};

// The record rules of the pictures and documents of an asset, on TDatosAc::TImagen: the six
// dataset events (before edit, before and after post, before and after delete, calculated
// fields) and what the gallery asks of them. Each attached file is a row of IMAGEN and a copy in
// the attachments folder named by its "IM" number and extension. The gallery window is their view:
// a refusal puts the focus on its "DBTitulo" or "DBDescripcion".
class TReglasImagen {
public:
    static inline const QString Documento = QStringLiteral("IM");
    static inline const QString Prefijo = QStringLiteral("00");

    TReglasImagen(TDatosAc& datosAc, TGlobalC& global);
    ~TReglasImagen();
    TReglasImagen(const TReglasImagen&) = delete;
    TReglasImagen& operator=(const TReglasImagen&) = delete;

    void AsignarVista(interaction::View* vista) { m_vista = vista; }
    data::ClientDataSet& DataSet() const noexcept;

    // The files of the asset, listed by their title; a database failure is shown with its text.
    void Abrir(const QVariant& matId);
    const QVariant& MatId() const noexcept { return m_matId; }

    // A new record starts: no file is known for it yet.
    void NuevaImagen();
    // The open dialog; a file of a kind the gallery keeps becomes the record's file under the next
    // "IM" number (a proposal until the save). False, with the earlier choice kept, when the user
    // cancelled or the kind is refused.
    bool ElegirArchivo();
    // The extension of the file known for the record in hand ("" when none).
    const QString& ExtensionConocida() const noexcept { return m_extension; }
    // What to show for the current row, or for the file just chosen; a copy that cannot be read
    // has shown its reason in an error box.
    TContenidoImagen Contenido();

    // The search of the list: the asset's files whose title begins with the text ("%" any run of
    // characters, "*" every file), ordered by title. False, after "Dato no Encontrado!!!", with the
    // previous list and filter back, when none does.
    bool Buscar(const QString& campo, const QString& texto);
    // "<column>=<text>" of the search in force; empty when none.
    const QString& DescripcionFiltro() const noexcept { return m_filtro; }

    // The current row's file saved under a name the user chooses, and opened from the program's
    // temporary folder with the program of its kind.
    void Exportar();
    void AbrirArchivo();

private:
    void AntesDeEditar();
    void AntesDeGrabar();
    void DespuesDeGrabar();
    void AntesDeBorrar();
    void DespuesDeBorrar();
    void Calcular();
    void AlRechazar(data::UpdateError& error);

    void Enfocar(const QString& caja) const;
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja) const;
    void Terminar(const QVariant& imagenId);
    QString Marcador(const QString& archivo) const;

    TDatosAc& m_datosAc;
    TGlobalC& m_global;
    interaction::View* m_vista = nullptr;
    QVariant m_matId;
    QString m_extension; // of the file known for the record in hand
    QString m_numero;    // drawn when a file was chosen for it
    QString m_filtro;
    QString m_tituloAnterior, m_tituloBorrado;
};
