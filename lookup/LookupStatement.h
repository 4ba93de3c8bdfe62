#pragma once

#include <QString>
#include <QStringList>

// What the lookup dialogs share about their statements: the caller's SELECT wrapped so a
// search line and an order line can be put around it, found again by their markers.

// How a lookup dialog shows itself: a plain list, or a list with its search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

namespace lookup {

inline constexpr auto whereMarker = "/* Clausula WHERE */";
inline constexpr auto orderMarker = "/* Clausula ORDER BY */";

// How the typed value and the column are compared: in capitals, in small letters or as
// typed.
enum class CaseMode { Maiusculas, Minusculas, Identico };

// Only the letters a to z change case: the database's UPPER and LOWER are the ones that
// decide about accented letters, so the value keeps them as typed.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// An SQL text literal: in single quotes, each single quote inside doubled.
QString textLiteral(const QString &value);
// A column name in double quotes, each double quote inside doubled.
QString quotedName(const QString &name);

// "SELECT * FROM (", the caller's SELECT, ")", and the two markers.
QStringList wrappedStatement(const QString &select);

// The line a search puts after the WHERE marker: "WHERE ", the column in the case mode's
// expression, a blank and the comparison.
QString whereLine(const QString &fieldName,
                  CaseMode mode,
                  const QString &operador,
                  const QString &valor);

// Replaces whatever lies between the last WHERE marker and the last ORDER BY marker by
// the marker and line.
void setWhereLine(QStringList &sql, const QString &line);
// Replaces the last ORDER BY marker and every line after it by the marker and an
// ascending order on that column.
void setOrderLine(QStringList &sql, const QString &fieldName);

} // namespace lookup

// The comparison that follows the column in a search line. The value is trimmed and
// always goes in as a text literal, so whatever is typed cannot change the statement.
QString Predicado(const QString &operador, const QString &valor);
