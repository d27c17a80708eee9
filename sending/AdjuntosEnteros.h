#pragma once
#include <QString>
#include <QStringList>

// What a mail may carry as its page or an attachment: a file that is there,
// can be read and holds something. An empty file is what a page that could
// not be written leaves (or an attachment made on a full disk): mailed, it
// would go out as an empty attachment and an empty body, logged as sent.
namespace AdjuntosEnteros {

// Why the attachment cannot go, said in Spanish with its path; empty when it
// can.
QString MotivoAdjunto(const QString& ruta);
// The first attachment of the list that cannot go, said; empty when all can.
QString MotivoAdjuntos(const QStringList& rutas);
// The same for the page a mail carries as its body: empty when it can go.
QString MotivoPagina(const QString& ruta);

}  // namespace AdjuntosEnteros
