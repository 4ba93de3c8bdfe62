#pragma once

#include <QStringList>

// A list of texts as one comma-separated line, as list boxes hand their items to the
// forms that remember them: an item holding a blank, a comma or a double quote (or an
// empty one) is enclosed in double quotes, an inner double quote doubled.
QString toCommaText(const QStringList &items);

// The items of such a line. Outside double quotes blanks part items as commas do, so
// "CODIGO desc" unquoted is two items.
QStringList fromCommaText(const QString &text);
