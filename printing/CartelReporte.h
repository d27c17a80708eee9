#pragma once
#include <QString>

#include "DocumentoReporte.h"
#include "Dll_Display.h"

// The "Procesando Datos" window over a long report being laid out: the
// report's name, the pages laid out so far and "Cancelar". While it is up
// the other windows take no input, so nothing else starts inside the wait.
// Closed when the report's pages are out (the preview closes it once it has
// drawn them) or when it goes out of scope.
class CartelReporte : public ProgresoDocumento {
public:
    explicit CartelReporte(const QString& reporte);
    ~CartelReporte() override;
    CartelReporte(const CartelReporte&) = delete;
    CartelReporte& operator=(const CartelReporte&) = delete;

    // Puts the window up; once up, it stays as it is.
    void Empezar() override;
    bool Paso(int paginas) override;
    // Says what comes after the layout (the pages being drawn) and leaves
    // the window up until Cerrar.
    void Dibujando();
    void Cerrar();

    // The window of the report in course, if one is up.
    static void CerrarActivo();

private:
    QString m_reporte;
    Dll_Display m_cartel;
    bool m_abierto = false;
};
