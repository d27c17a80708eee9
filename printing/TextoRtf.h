#pragma once
#include <QString>

// True when a stored value is rich text ("{\rtf1..."), as task descriptions
// of work orders may be.
bool EsTextoRtf(const QString& texto);

// The plain text of a rich text, as a report shows it: control words and
// destination groups (font and colour tables, "\*" groups) dropped, \'xx
// escapes decoded as Windows-1252, \uN as its character, \par and \line a
// line break, \tab a tab; a line break written into the text itself is kept
// as one. Braces close groups; an unclosed text is read to its end.
QString TextoPlanoRtf(const QString& rtf);
