#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A window's own folder under a temporary folder, for the files it writes
// (a page, its style sheet, the copies it mails): "<prefix>_<process id>_XXXXXX".
// It goes with the object; whatever this process still holds goes at the
// program's end (AlTerminarPrograma: TerminarPrograma, or a return from main). A crash leaves its folder behind, and the process id in its
// name tells it from a running program's: the next start clears it.
class CarpetaProceso {
public:
    CarpetaProceso(const QString& base, const QString& prefijo);
    ~CarpetaProceso();
    CarpetaProceso(const CarpetaProceso&) = delete;
    CarpetaProceso& operator=(const CarpetaProceso&) = delete;

    // The folder, without a trailing "/"; empty when it could not be made
    // (Error() says why).
    QString Ruta() const;
    QString Error() const;

    // Removes from base the folders of these prefixes whose process has
    // ended. Those of a program still running, links, another account's
    // folders and anything else there stay.
    static void LimpiarRestos(const QString& base, const QStringList& prefijos);
    // What a start of the program runs (from a Q_COREAPP_STARTUP_FUNCTION of
    // the library that names the folders): LimpiarRestos on the temporary
    // folder. A command without windows makes none of these folders and
    // leaves them alone.
    static void LimpiarRestosAlIniciar(const QStringList& prefijos);

private:
    QTemporaryDir m_carpeta;
};
