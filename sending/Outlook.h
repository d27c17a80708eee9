#pragma once
#include <QString>

// The Outlook road of the send window: the message goes as an HTML file with
// its styles inline to the companion program dadazi.exe of the data folder,
// started with an argument list (no shell) and judged by its exit code.

// The text in double quotes, each inner double quote doubled (for the
// logged command line).
QString QuoteArg(const QString& texto);

// The whole file as UTF-8 text; empty when it can't be read.
QString ReadUtf8(const QString& ruta);

// The HTML with the first existing style sheet (".css") of the "," or ";"
// list embedded: before "</head>", else as a head before "<body" of an
// "<html" document, else around the whole text.
QString InlineCss(const QString& html, const QString& lista);

// The report's unquoted class attributes ("class=TableRowPar") as inline
// styles, longer class names first; "&nbsp" without its ";" completed
// before a blank, a line break or a tag.
QString ClassToStyle(const QString& html);

// The attachments the companion program gets: the "," or ";" list without
// the page and style sheets already in the body (".htm", ".html", ".css"),
// joined by ";".
QString AdjuntosOutlook(const QString& lista);

namespace Outlook {
// How long the companion program may run, in milliseconds (60 000); tests
// shorten it. 0 or less restores the default.
void EstablecerLimiteEspera(int milisegundos);
int LimiteEspera();
// The companion program: the data folder's "dadazi.exe".
QString RutaPrograma();
}  // namespace Outlook
