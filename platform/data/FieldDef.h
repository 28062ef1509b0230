#pragma once

#include <QString>

namespace db {
struct Column;
}

namespace data {

class ClientDataSet;

// The column kinds of the company databases.
enum class FieldKind {
    Unknown,   // taken from the column when the dataset opens
    Integer,   // INTEGER (and any other exact integer)
    SmallInt,  // SMALLINT
    Float,     // DOUBLE PRECISION / FLOAT
    Timestamp, // DATE of dialect 1: date and time
    Text,      // VARCHAR(n)
    FixedText, // CHAR(n)
    Blob,      // BLOB: QString for text blobs, QByteArray for binary ones
};

enum class FieldRole {
    Data,       // a column of the statement
    Calculated, // filled by the calc-fields event, never stored
    Lookup,     // a value of another dataset found through this record's key fields
};

// A field as a data module declares it (persistent fields) or as the dataset makes it from a
// column. Display format and edit mask are carried for the views.
struct FieldDef {
    QString name{};
    FieldKind kind = FieldKind::Unknown;
    int size = 0; // characters for text; 0 for the others
    FieldRole role = FieldRole::Data;
    QString displayLabel{};  // the column title; the name when empty
    QString displayFormat{}; // e.g. "###,###,###,##0.00" (see formatNumber)
    QString editMask{};      // e.g. "!99/99/0000;1;_"
    QString editFormat{};    // the number format while the value is being edited; the display one when empty
    bool readOnly = false;
    bool required = false;
    bool visible = true;
    bool binary = false; // a binary blob (pictures); text blobs read as QString
    // Lookup fields: the value of lookupResultField in the row of lookupDataSet whose
    // lookupKeyFields equal this record's keyFields (lists separated by ';').
    QString keyFields{};
    const ClientDataSet* lookupDataSet = nullptr;
    QString lookupKeyFields{};
    QString lookupResultField{};

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    bool isNumeric() const noexcept {
        return kind == FieldKind::Integer || kind == FieldKind::SmallInt || kind == FieldKind::Float;
    }
};

// The field kind of a statement's column.
FieldKind fieldKindOf(const db::Column& column);

} // namespace data
