#pragma once
#include <QString>

// The open-file dialog, shown through the prompt interface (Dialogos), so
// a test answers it from its script.
class clsDialogoArchivo {
public:
    // Filters in the "Description|*.a;*.b|Description|*.c" form.
    QString FiltroArchivos;
    QString TituloDialogo;
    // Which filter (1 the first) is offered first.
    int IndiceFiltro = 1;
    // True: a chosen path that is not an existing file counts as no choice.
    bool ArchivoDebeExistir = false;

    // Shows the dialog; ArchivoElegido holds the path chosen, empty on cancel.
    void MostrarAbrir();
    QString ArchivoElegido;

    // The filters as the file dialog takes them: "Description (*.a *.b);;...",
    // the chosen one first. Each pattern is also offered in lower and upper
    // case, since file names on this system tell case apart.
    static QString FiltroQt(const QString& filtro, int indice);
};
