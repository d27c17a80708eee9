#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a mail may carry as its page or an attachment: a file that is there,
// can be read and holds something. An empty file is what a page that could
// not be written leaves (or an attachment made on a full disk): mailed, it
// would go out as an empty attachment and an empty body, logged as sent.
namespace AdjuntosEnteros {

// An attachment as it was read for the check: the mail carries these bytes,
// never the file read again while it goes out (a file emptied, cut or
// replaced meanwhile would leave as it is then, logged as sent).
struct Adjunto {
    QString ruta;
    QByteArray datos;
};
// Reads each attachment whole, once. The first that cannot go is said in
// Spanish with its path (and `leidos` is left empty); empty when all can,
// `leidos` holding them in order.
QString LeerAdjuntos(const QStringList& rutas, QList<Adjunto>* leidos);

// Why the page a mail carries as its body cannot go, said in Spanish with its
// path; empty when it can.
QString MotivoPagina(const QString& ruta);

}  // namespace AdjuntosEnteros
