#pragma once
#include <QString>
#include <QTemporaryDir>

// A folder of the send window's own under a temporary folder, for the copies
// of a page it mails: "FrmEnviar_<process id>_XXXXXX". It goes with the
// object; whatever this process still holds goes when the process ends, by
// exit() too (the road TerminarPrograma takes). A crash leaves its folder
// behind, and the process id in its name tells it from a running program's.
class CarpetaEnvio {
public:
    explicit CarpetaEnvio(const QString& base);
    ~CarpetaEnvio();
    CarpetaEnvio(const CarpetaEnvio&) = delete;
    CarpetaEnvio& operator=(const CarpetaEnvio&) = delete;

    // The folder, without a trailing "/"; empty when it could not be made
    // (Error() says why).
    QString Ruta() const;
    QString Error() const;

    // Removes from base the send window's folders whose process has ended.
    // Those of a program still running, and anything else there, stay.
    static void LimpiarRestos(const QString& base);

private:
    QTemporaryDir m_carpeta;
};
