#pragma once
// A held database met on the test's own time: the clock and the pause every
// lock wait reads are the test's (each pause moves `ahora` on, then runs
// `alPausar` when there is one), so a whole wait takes no time, and the
// prompts are a script that notes when each notice went up. Everything is
// put back when it goes. `Guion` is the script (DialogosConHora or a form of
// it that answers its own way). A window's timed waits (a notice that takes
// itself down) still run on Qt's timers: a prueba::ProgramadorInmediato
// beside it brings them due at once.
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "ArchivosAjenos.h"
#include "Dialogos.h"
#include "DialogosConHora.h"
#include "EsperaInicio.h"
#include "clsConexionBD.h"

namespace prueba {

// The prompts `m` as one text, for a failing check's message.
inline QString TextosDe(const QList<DialogosGuion::Mensaje>& m) {
    QStringList t;
    for (const auto& x : m) t << x.titulo + QStringLiteral(": ") + x.texto;
    return t.join(QStringLiteral("\n---\n"));
}

template <class Guion = DialogosConHora>
class TiempoDePrueba {
public:
    TiempoDePrueba() {
        EstablecerDialogos(&guion);
        EsperaInicioPruebas::EstablecerReloj([this] { return ahora; });
        EsperaInicioPruebas::EstablecerPausa([this](int ms) {
            ahora += ms;
            if (alPausar) alPausar();
        });
    }
    ~TiempoDePrueba() {
        EsperaInicioPruebas::EstablecerReloj(nullptr);
        EsperaInicioPruebas::EstablecerPausa(nullptr);
        EstablecerDialogos(nullptr);
    }
    TiempoDePrueba(const TiempoDePrueba&) = delete;
    TiempoDePrueba& operator=(const TiempoDePrueba&) = delete;

    // The prompts of one kind ("MsgBox", "Aviso").
    QList<DialogosGuion::Mensaje> cajas() const { return guion.deTipo(QStringLiteral("MsgBox")); }
    int esperas() const { return int(guion.deTipo(QStringLiteral("Aviso")).size()); }

    qint64 ahora = 0;
    std::function<void()> alPausar;
    Guion guion{ahora};
};

// A scratch file with one table T (ID 1, X 10) and a connection on it whose
// statements wait `esperaS` seconds for a lock, as the configured wait.
class ArchivoConEspera {
public:
    explicit ArchivoConEspera(int esperaS)
        : ruta(QDir(m_carpeta.path()).filePath(QStringLiteral("caja.db"))) {
        EjecutarEnArchivoNuevo(ruta, {"CREATE TABLE T (ID INTEGER PRIMARY KEY, X INTEGER)", "INSERT INTO T VALUES (1, 10)"});
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = ruta;
        cn.CommandTimeout = esperaS;
        abierta = cn.OpenServerADODB(false, 1, {}, false);
    }
    ~ArchivoConEspera() { cn.Cerrar(); }
    ArchivoConEspera(const ArchivoConEspera&) = delete;
    ArchivoConEspera& operator=(const ArchivoConEspera&) = delete;

    // T's X of ID 1; -1 when it cannot be read.
    int valorX() {
        clsRecordset rs;
        return cn.AbrirRecordset(QStringLiteral("SELECT X FROM T WHERE ID = 1"), rs) ? rs.Campo(0).toInt() : -1;
    }

private:
    QTemporaryDir m_carpeta;

public:
    const QString ruta;
    clsConexionBD cn;
    bool abierta = false;
};

}  // namespace prueba
