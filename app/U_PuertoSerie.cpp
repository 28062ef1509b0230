/*
 * Drives a serial line through one QSerialPort kept for the object's whole life. Speed, parity and
 * data bits arrive as script codes, which are positions in the tables below, and opening turns
 * them into port settings. Reading, writing and clearing act only on an open port, and both
 * transfers block the caller until they end.
 */
#include "app/U_PuertoSerie.h"

#include "platform/print/Ports.h"

#include <QSerialPort>

#include <iterator>

namespace {

// The script codes of the line, in the order of the port component's settings.
constexpr qint32 kVelocidades[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                   19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr QSerialPort::Parity kParidades[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                              QSerialPort::MarkParity, QSerialPort::SpaceParity};
// Code 0 stands for 4 data bits, which the port layer does not offer.
constexpr int kBits[] = {4, 5, 6, 7, 8};

// The sign is tested before the cast, which would turn a negative code into a huge position.
template <class T, std::size_t N> bool enTabla(const T (&)[N], int codigo) {
    return codigo >= 0 && static_cast<std::size_t>(codigo) < N;
}

} // namespace

TPuertoSerie::TPuertoSerie() : m_puerto(std::make_unique<QSerialPort>()) {}
TPuertoSerie::~TPuertoSerie() = default;

QString TPuertoSerie::Dispositivo(qint64 puerto) {
    return print::portDevice(QStringLiteral("COM%1").arg(puerto));
}

// Closing comes first, so a refused code also leaves the earlier port closed. Codes 6, 0 and 3
// give 9600 baud, no parity and 7 data bits.
bool TPuertoSerie::Abrir(const QString& dispositivo, int velocidad, int paridad, int bitsDatos) {
    Cerrar();
    if (dispositivo.isEmpty() || !enTabla(kVelocidades, velocidad) || !enTabla(kParidades, paridad) ||
        !enTabla(kBits, bitsDatos) || kBits[bitsDatos] < 5)
        return false;
    // Set while closed, the line is applied as the port opens.
    m_puerto->setPortName(dispositivo);
    const bool ajustado = m_puerto->setBaudRate(kVelocidades[velocidad]) && m_puerto->setParity(kParidades[paridad]) &&
                          m_puerto->setDataBits(static_cast<QSerialPort::DataBits>(kBits[bitsDatos])) &&
                          m_puerto->setStopBits(QSerialPort::OneStop) &&
                          m_puerto->setFlowControl(QSerialPort::NoFlowControl);
    return ajustado && m_puerto->open(QIODevice::ReadWrite);
}

QByteArray TPuertoSerie::Leer() {
    if (!m_puerto->isOpen())
        return {};
    // Each wait lasts up to 50 ms, so a reply arriving in pieces is gathered until one wait brings
    // nothing new.
    while (m_puerto->waitForReadyRead(50)) {
    }
    return m_puerto->readAll();
}

bool TPuertoSerie::Escribir(const QByteArray& bytes) {
    if (!m_puerto->isOpen())
        return false;
    if (m_puerto->write(bytes) != bytes.size())
        return false;
    // Writing only queues the bytes. The 2000 ms limit holds for each wait, not for the whole, and
    // false can come after part of the data has left.
    while (m_puerto->bytesToWrite() > 0)
        if (!m_puerto->waitForBytesWritten(2000))
            return false;
    return true;
}

void TPuertoSerie::Limpiar() {
    if (m_puerto->isOpen())
        m_puerto->clear(QSerialPort::AllDirections);
}

void TPuertoSerie::Cerrar() {
    if (m_puerto->isOpen())
        m_puerto->close();
}

bool TPuertoSerie::Activo() const {
    return m_puerto->isOpen();
}
