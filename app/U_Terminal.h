#pragma once

#include <QString>

// This computer as the network knows it, for the terminal identity of the session
// (TGlobalC::CalcularTerminal). The only unit of app/ that uses the network module.
namespace UTerminal {

// The host name.
QString NombreEquipo();
// The first IPv4 address of this computer that is not the loopback; "127.0.0.1" when it has none.
QString DireccionLocal();

} // namespace UTerminal
