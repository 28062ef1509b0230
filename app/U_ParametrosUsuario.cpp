/*
 * Loads and saves one user's settings as a set. Leer fills the structure from the session and the
 * stored keys; Grabar checks the folder, protects the mail password, writes the rows in one
 * transaction and then refreshes the session. Because the session is touched last, a refusal or a
 * failed write leaves it with its earlier values.
 */
#include "app/U_ParametrosUsuario.h"

#include "app/U_Correo.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDir>

TParametrosUsuario TParametrosUsuario::Leer(TGlobalC& g) {
    const QString login = g.UsuarioNombre;
    TParametrosUsuario p;
    p.PtoTexto = g.ProgramaTexto;
    p.RutaUsu = g.LeeVariable(QStringLiteral("GRUTAUSU") + login);
    p.Usuario = g.UsuarioCorreo;
    p.Clave = g.ClaveCorreo;
    p.Mail = g.CorreoUsuario;
    p.Cuerpo = g.LeeVariable(QStringLiteral("GCUERPOMAIL") + login);
    p.Servidor = g.LeeVariable(QStringLiteral("GSERVIDORMAIL") + login);
    p.Puerto = g.LeeVariable(QStringLiteral("GPUERTOMAIL") + login);
    g.CorreoCancelado = false;
    p.CorreoSeguro = g.LeeVariable(QStringLiteral("GCORREOSEGURO") + login) == u"S";
    return p;
}

QString TParametrosUsuario::CarpetaConBarra(const QString& carpeta) {
    const QString recortada = carpeta.trimmed();
    // A folder written this machine's way already ends in its own separator.
    if (recortada.endsWith(u'\\') || recortada.endsWith(u'/'))
        return recortada;
    // "C:\Datos" becomes "C:\Datos\"; an empty folder becomes a lone "\".
    return recortada + u'\\';
}

bool TParametrosUsuario::Grabar(TGlobalC& g) {
    // The member itself is changed, so it keeps the added separator even when the folder check
    // below refuses it.
    RutaUsu = CarpetaConBarra(RutaUsu);
    const QString carpeta = g.Rutas.Usuario(RutaUsu);
    if (!QDir(carpeta).exists()) {
        interaction::service().warning(QStringLiteral("Directorio de Archivos de Usuario No Existe!!!"));
        return false;
    }
    const QString login = g.UsuarioNombre;
    const QString clave = Clave.trimmed();
    QString protegida;
    try {
        // Done before the transaction opens, so an abort here has no writes to undo.
        protegida = TClaveCorreo::Proteger(g.Rutas, clave);
    } catch (const data::Abort&) {
        return false; // told why; nothing saved
    }
    db::Transaction t(g.Datos().BDActual);
    const auto grabar = [&](const char* prefijo, const QString& valor) {
        g.GrabaVariable(t, QString::fromLatin1(prefijo) + login, valor);
    };
    grabar("GPTOTEXTO", PtoTexto);
    grabar("GRUTAUSU", RutaUsu);
    grabar("GUSUARIOMAIL", Usuario.trimmed());
    grabar("GPASSWORDMAIL", protegida);
    grabar("GMAIL", Mail.trimmed());
    grabar("GCUERPOMAIL", Cuerpo.trimmed());
    grabar("GSERVIDORMAIL", Servidor.trimmed());
    grabar("GPUERTOMAIL", Puerto.trimmed());
    grabar("GCORREOSEGURO", CorreoSeguro ? QStringLiteral("S") : QStringLiteral("N"));
    t.commit();
    g.ProgramaTexto = PtoTexto;
    // The session gets the path resolved for this machine, while GRUTAUSU keeps the folder as
    // entered.
    g.RutaUsuario = carpeta;
    g.UsuarioCorreo = Usuario.trimmed();
    // The session holds the trimmed plain password, since the protected form goes to the database
    // row.
    g.ClaveCorreo = clave;
    g.CorreoUsuario = Mail.trimmed();
    g.CorreoCancelado = false;
    return true;
}

QString CorreoDeUsuario(const TGlobalC& g, const QString& usuario) {
    return usuario.trimmed() + u'@' + TAjustesCorreo::Leer(g.Rutas).Dominio;
}
