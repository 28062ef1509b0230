#include "platform/db/ErrorKinds.h"

#include "platform/db/Error.h"

namespace db {
namespace {
// Firebird's own numbers (iberror.h), kept here so callers need no Firebird header.
constexpr long kTableExists = 336068740;      // Table @1 already exists (also a view)
constexpr long kProcedureExists = 336068743;  // Procedure @1 already exists
constexpr long kIndexExists = 336068859;      // Index @1 already exists (also a constraint's index)
constexpr long kExceptionExists = 336068861;  // Exception @1 already exists
constexpr long kSequenceExists = 336068862;   // Sequence @1 already exists
constexpr long kSecondPrimaryKey = 335544548; // Attempt to define a second PRIMARY KEY for the same table
constexpr long kUnknownTable = 335544580;     // Table unknown
} // namespace

bool isAlreadyExists(const Error& error) noexcept {
    for (const long code : {kTableExists, kProcedureExists, kIndexExists, kExceptionExists, kSequenceExists})
        if (error.hasCode(code))
            return true;
    return false;
}

bool isSecondPrimaryKey(const Error& error) noexcept {
    return error.hasCode(kSecondPrimaryKey);
}

bool isUnknownTable(const Error& error) noexcept {
    return error.hasCode(kUnknownTable);
}

} // namespace db
