#pragma once

#include <QString>

namespace tavro::checks {

// Validity of the federal taxpayer numbers by the revenue's two modulo-11 check digits.
//
// Both checks ignore blanks, full stops and hyphens wherever they stand (the CNPJ also
// slashes). A text without any digit 0-9 counts as valid, so an empty edit, or one
// holding only a mask's blanks, passes. Any other character, or another length,
// makes the text invalid. Numbers made of one repeated character (111.111.111-11,
// 00.000.000/0000-00) pass the check-digit rule but are never issued; they are
// typed as placeholders, so both checks refuse them.

// CPF: eleven digits, the last two check digits.
bool isValidCpf(const QString &text);

// CNPJ: fourteen characters. The first twelve are digits or, in the alphanumeric
// numbers issued since July 2026, capital letters A-Z; the last two are digits. Each
// character weighs its ASCII code minus 48, so a classic all-digit CNPJ checks as ever.
bool isValidCnpj(const QString &text);

} // namespace tavro::checks
