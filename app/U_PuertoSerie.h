#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

// The serial port of the custom events (the state module's VaCom): opened on a device with the
// script codes of speed, parity and data bits, one stop bit and no flow control.
class TPuertoSerie {
public:
    TPuertoSerie();
    ~TPuertoSerie();
    TPuertoSerie(const TPuertoSerie&) = delete;
    TPuertoSerie& operator=(const TPuertoSerie&) = delete;

    // The device of port n ("COMn").
    static QString Dispositivo(qint64 puerto);
    // Closes what was open, sets the line from the codes and opens the device for reading and
    // writing; false when a code is outside the table or the device cannot be opened.
    bool Abrir(const QString& dispositivo, int velocidad, int paridad, int bitsDatos);
    // Everything waiting in the input buffer.
    QByteArray Leer();
    // True when every byte was written.
    bool Escribir(const QByteArray& bytes);
    // Discards both buffers.
    void Limpiar();
    void Cerrar();
    bool Activo() const;
    // The port object, for its settings.
    const QSerialPort& Puerto() const { return *m_puerto; }

private:
    std::unique_ptr<QSerialPort> m_puerto;
};
