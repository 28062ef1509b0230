#pragma once

#include "tests/register/FichaPrueba.h"

// The dialogs' fixture with a row in each code list they use: codes "C1", "M1", "A1", "K1" of the
// weapon lists, "V1", "L1" of the vehicle lists, colour "R1", zone "Z1", city "D1", policy type
// "TP1", the employee "N1", technology brand "MR1", port type "P1", and an equipment type of each
// kind, the type of id 1001 + n of the kind n of the technology sheet's table (0 "CPU" … 15 "Escaner").
class CatalogosFicha : public FichaPrueba {
public:
    void SetUp() override {
        FichaPrueba::SetUp();
        catalogo("CALIBRE", "CALIBRID", 11, "C1");
        catalogo("CALIBRE", "CALIBRID", 12, "C2");
        catalogo("MODELOARM", "MODELOARMID", 21, "M1");
        catalogo("MARCAARM", "MARCAARMID", 31, "A1");
        catalogo("CLASEARM", "CLASEARMID", 41, "K1");
        catalogo("MARCAVEH", "MARCAVEHID", 51, "V1");
        catalogo("CLASEVEH", "CLASEVEHID", 61, "L1");
        catalogo("COLOR", "COLORID", 71, "R1");
        catalogo("ZONAS", "ZONAID", 81, "Z1");
        catalogo("CIUDANE", "CIUDANEID", 91, "D1");
        catalogo("TIPOPOLIZA", "TIPOPOLIZAID", 101, "TP1", "DESCRIPCION");
        catalogo("MARCART", "MARCARTID", 111, "MR1");
        catalogo("TIPOPUERTO", "TIPOPUERTOID", 121, "P1");
        catalogo("TIPOPUERTO", "TIPOPUERTOID", 122, "P2");
        tercero("N1", "E");
        for (int i = 0; i < kTipos.size(); ++i)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO TIPOEQUIPO (TIPOEQUIPOID, CODIGO, DESCRIP, TIPO) VALUES (?, ?, ?, ?)"),
                {QVariant(tipoEquipo(kTipos[i])), QVariant(QStringLiteral("TE%1").arg(i + 1)), QVariant(kTipos[i]),
                 QVariant(kTipos[i])});
    }
    // A third party of the type (its tax number for taxes the same unless given); its id.
    int tercero(const char* nit, const char* tipo, const char* nitTri = nullptr) {
        db::Statement q(m_datos.BDActual, QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) "
                                                         "VALUES (?, ?, ?, ?) RETURNING TERID"));
        q.bind(QString::fromLatin1(nit), QString::fromLatin1(nitTri ? nitTri : nit),
               QStringLiteral("Tercero ") + QString::fromLatin1(nit), QString::fromLatin1(tipo));
        q.execute();
        return q.asInt(0);
    }
    // The equipment type of the kind.
    static int tipoEquipo(const QString& tipo) { return static_cast<int>(kTipos.indexOf(tipo)) + 1001; }

    inline static const QStringList kTipos{
        QStringLiteral("CPU"),
        QStringLiteral("Monitor"),
        QStringLiteral("Switch"),
        QStringLiteral("Servidor"),
        QStringLiteral("Aire Acondicionado"),
        QStringLiteral("Firewall"),
        QStringLiteral("Access Point"),
        QStringLiteral("Televisor"),
        QStringLiteral("Video Beam"),
        QStringLiteral("Equipo de Conferencia"),
        QStringLiteral("Equipo de Video"),
        QStringLiteral("Equipo de Audio"),
        QStringLiteral("Equipo de Comunicación"),
        QStringLiteral("Equipo de Almacenamiento Extrahible"),
        QStringLiteral("Impresora - Fotocopiadora"),
        QStringLiteral("Escaner"),
    };
};
