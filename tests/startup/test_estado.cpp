/*
 * Checks the process-wide execution state: its defaults after a reset, and the identity of the
 * connections behind the accessors. Both tests call ReiniciarEstado() first because that state
 * outlives a single test.
 */
#include <gtest/gtest.h>

#include "EstadoEjecucion.h"

namespace {

TEST(EstadoEjecucion, StartsEmptyZeroAndFalse) {
    ReiniciarEstado();
    const EstadoEjecucion& e = Estado();
    for (const QString* texto : {&e.gUsuario, &e.gPassword, &e.gIdPuesto, &e.gCaja, &e.gUNegocio,
                                 &e.gParametroAdicional, &e.gCadenaODBC, &e.gTablaConfiguracion, &e.gTituloClientes,
                                 &e.gTituloProveedores, &e.gCantidadDecimales})
        EXPECT_TRUE(texto->isEmpty());
    EXPECT_EQ(e.gTimeOut, 0);
    EXPECT_EQ(e.gFlatToolbars, 0);
    EXPECT_EQ(e.gCFondo, 0);
    EXPECT_EQ(e.gCLetra, 0);
    // The flags are ORed together, so a failure does not tell which one was true.
    EXPECT_FALSE(e.gMostrarStockEnConsultas || e.gExigeClaveConsultaLike || e.gMaderera || e.gUtilizarFechaDia);
}

TEST(EstadoEjecucion, ConnectionsAreCreatedOnFirstUseAndExchanged) {
    ReiniciarEstado();
    clsConexionBD* principal = &gConexion();
    clsConexionBD* remota = &gConexionRemota();
    EXPECT_EQ(principal, &gConexion());
    EXPECT_NE(principal, remota);
    EXPECT_NE(&gConexionEstadisticas(), principal);
    // The addresses saved earlier show that the swap changes which object each accessor returns,
    // not the objects' contents.
    Estado().IntercambiarConexionPrincipalYRemota();
    EXPECT_EQ(&gConexion(), remota);
    EXPECT_EQ(&gConexionRemota(), principal);
    EXPECT_FALSE(gConexion().EstaConectado());
}

}  // namespace
