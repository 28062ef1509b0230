#pragma once

namespace db {

class Error;

// Classes of refusal told apart by the server's error codes, never by its text.

// A definition refused because an object of that name already exists (table or view, index,
// generator, procedure, exception).
bool isAlreadyExists(const Error& error) noexcept;
// A primary key refused because the table has one already.
bool isSecondPrimaryKey(const Error& error) noexcept;
// A statement naming a table or view the database does not have.
bool isUnknownTable(const Error& error) noexcept;

} // namespace db
