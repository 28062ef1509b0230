#pragma once

#include <QString>

namespace db {

// The Firebird client of the process. The root folder (engine, messages, firebird.conf) must be
// chosen before the first database call; an explicit FIREBIRD variable in the environment wins.
class Client {
public:
    static void setRoot(const QString& folder);
    // The folder "firebird" next to the program when there is one, else the build tree's.
    static void setDefaultRoot();
    static QString root();
};

} // namespace db
