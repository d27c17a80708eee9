#include "CierreUnif.h"

#include <QEventLoopLocker>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "ModConexionesRemotas.h"
#include "ModInicio.h"
#include "clsFunciones.h"

namespace {
bool igualesSinMayusculas(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool CierreUnif::MainTieneBase() {
    const clsConexionBD& cn = gConexion();
    return !cn.ServidorConexion.isEmpty() && !cn.BaseConexion.isEmpty() && !cn.UsuarioConexion.isEmpty() &&
           !cn.PasswordConexion.isEmpty();
}

CierreUnif::ListaBases CierreUnif::CargarBases(bool TieneBase) {
    if (RutaBases.trimmed().isEmpty()) RutaBases = ArchivoBases();
    ListaBases lista;
    CantidadBases = 0;
    m_entradas.clear();
    // A damaged line is left out by the reader, so it never shifts the
    // entries after it.
    const LecturaBases lectura = LeerBases(RutaBases);
    if (!lectura.existe || !lectura.error.isEmpty()) return lista;
    m_entradas = lectura.entradas;
    AvisarNombresRepetidos(lectura);

    const clsConexionBD& cn = gConexion();
    int candidata = -1;
    for (const EntradaBase& e : lectura.entradas) {
        lista.nombres << e.nombre;
        ++CantidadBases;
        if (TieneBase && igualesSinMayusculas(e.base, cn.BaseConexion) &&
            igualesSinMayusculas(ServidorSinPuerto(e.servidor), cn.ServidorConexion))
            candidata = int(lista.nombres.size()) - 1;
    }
    if (TieneBase && candidata >= 0) lista.abrir = candidata;
    else if (CantidadBases == 1) lista.abrir = 0;
    return lista;
}

void CierreUnif::muestraDetalle(int fila) {
    // By line, not by name: two lines may carry one name, and a look-up by
    // name would always give the first.
    if (fila < 0 || fila >= m_entradas.size()) {
        Nombre.clear();
        Base.clear();
        Login.clear();
        Password.clear();
        Servidor.clear();
        return;
    }
    const EntradaBase& entrada = m_entradas.at(fila);
    Nombre = entrada.nombre;
    Base = entrada.base;
    Login = entrada.login;
    Password = entrada.password;
    Servidor = entrada.servidor;
}

void CierreUnif::Conectar(int fila) {
    muestraDetalle(fila);
    // A password that is not ours (another installation's key, an altered
    // file) deciphers to nothing rather than to garbage.
    EntradaBase entrada;
    entrada.password = Password;
    Password = DescifrarPassword(entrada).value_or(QString());
    BaseRemota = Base;
    if (Nombre.trimmed().isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("Debe seleccinar un Punto de Venta"), vb::vbInformation,
                          QStringLiteral("Atencion"));
        return;
    }
    if (Servidor.trimmed().isEmpty()) return;
    ConexionBaseRemota(Servidor, BaseRemota, Login, Password, QString(), QString(), true);
}

void CierreUnif::Abrir(int fila) {
    Conectar(fila);
    if (!gConexionRemota().EstaConectado()) {
        // An embedded file whose upgrade failed is said as the sign-on says it.
        if (!clsConexionBD::DecirErrorPreparacion(gConexionRemota().UltimoError()))
            Dialogos().MsgBox(QStringLiteral("No se pudo conectar a la base remota"), vb::vbInformation,
                              QStringLiteral("Atencion"));
        return;
    }

    // While this window is hidden the console is the only window: closing it
    // must not end the event loop before its flag has been read.
    QEventLoopLocker sinSalir;
    EstadoEjecucion& estado = Estado();
    estado.IntercambiarConexionPrincipalYRemota();
    clsFunciones::EstablecerMotorFechas(gConexion().Dialecto().motor());
    m_consolaEnCurso = true;
    if (m_vista.ocultar) m_vista.ocultar();

    bool verTodasCajas = true;
    if (m_fabrica) {
        std::unique_ptr<IConsolaCierre> consola = m_fabrica();
        if (consola) {
            consola->MostrarModal();
            verTodasCajas = consola->VerTodasCajas();
            // "Cancelar" at the console's load: the day never started here.
            if (!consola->SeAbrio()) {
                TerminarPrograma(kFinSinIniciar);
                return;
            }
        }
    }
    if (!verTodasCajas) {
        TerminarPrograma();
        return;
    }
    estado.IntercambiarConexionPrincipalYRemota();
    clsFunciones::EstablecerMotorFechas(gConexion().Dialecto().motor());
    m_consolaEnCurso = false;
    if (m_vista.mostrar) m_vista.mostrar();
}
