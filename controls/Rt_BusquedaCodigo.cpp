/*
 * Opens and refreshes the code search box laid over an edit box as the user types in it.
 * ActivaBusquedaCodigo decides from the edit box's Tag and the key whether to search; on opening,
 * it takes place and size from PosicionBusqueda and TamanoBusqueda. Those two are plain arithmetic
 * in twips, so pixels are converted on the way in and back on the way out.
 */
#include "Rt_BusquedaCodigo.h"

#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

#include "BusquedaCodigo.h"
#include "LimiteTecleo.h"
#include "Twips.h"
#include "clsFunciones.h"

namespace {
// Limits both the caller's walk up the parents and the levels PosicionBusqueda reads.
constexpr int kNiveles = 5;
constexpr float kDesplazamiento = 20.0f;  // twips above the box: the search box covers it

bool esFecha(const QString& tag) { return tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0; }

QPoint enTwips(QPoint px) { return QPoint(twips::DesdePixeles(px.x()), twips::DesdePixeles(px.y())); }
}  // namespace

// The action belongs to the edit box, which is also the context of the connection, so both end
// with it. The callback must not be empty: calling an empty std::function throws.
void AgregarBotonCalendario(QLineEdit* caja, std::function<void()> abrir) {
    QAction* a = caja->addAction(caja->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    a->setObjectName(QStringLiteral("Calendario"));
    a->setToolTip(QStringLiteral("Calendario [F5]"));
    QObject::connect(a, &QAction::triggered, caja, [caja, abrir = std::move(abrir)] {
        caja->setFocus();
        abrir();
    });
}

// Digits are 48 to 57 and capital letters 65 to 90; keys such as Tab (9) and Enter (13) answer
// false, so moving between fields opens nothing.
bool EsTeclaDeBusqueda(int k) {
    return k == 116 || k == 32 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 122) || k == 46 ||
           k == 8;
}

// The first two names are compared without surrounding blanks, the others as they stand: "ZONA "
// is excluded, "REC " is not.
bool EsTipoExcluido(const QString& tag) {
    const QString recortado = tag.trimmed();
    for (const char* t : {"TA_CODIGOSPOSTALES", "ZONA"})
        if (recortado.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    for (const char* t : {"V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES",
                          "MAPINFO_LOCALIDADESCP", "AP_COMPROBANTES", "NROPRCOSTO", "REC", "OT_E", "MA_CUENTASSUC"})
        if (tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The containers come innermost first. Mode "0" adds their offsets but takes the last one read off
// again: a box at (10, 300) in containers at (100, 200) and (50, 60) gives 150-50+10 = 110 and
// 260-60+300-20 = 480. Mode "1" uses the box's own position; another mode gives (0, 0).
QPoint PosicionBusqueda(QPoint caja, const QList<QPoint>& contenedores, const QString& modo) {
    float izquierda = 0, arriba = 0;
    if (modo == QLatin1String("0")) {
        const int leidos = int(qMin<qsizetype>(contenedores.size(), kNiveles));
        // A level that can't be read still counts, and ends the walk.
        const int n = leidos < kNiveles ? leidos + 1 : leidos;
        float sumaIzq = 0, sumaArr = 0, ultimaIzq = 0, ultimaArr = 0;
        for (int i = 0; i < leidos; ++i) {
            sumaIzq += float(contenedores[i].x());
            sumaArr += float(contenedores[i].y());
            ultimaIzq = float(contenedores[i].x());
            ultimaArr = float(contenedores[i].y());
        }
        if (n > 1) {
            izquierda = sumaIzq - ultimaIzq + float(caja.x());
            arriba = sumaArr - ultimaArr + float(caja.y()) - kDesplazamiento;
        } else {
            izquierda = float(caja.x());
            arriba = float(caja.y()) - kDesplazamiento;
        }
    } else if (modo == QLatin1String("1")) {
        izquierda = float(caja.x());
        arriba = float(caja.y()) - kDesplazamiento;
    }
    return QPoint(qRound(izquierda), qRound(arriba));
}

// A box wider than 3900 keeps its width, dates included; one of 3000 gives 2295 for a date and
// 3900 otherwise. A height of 300 becomes 3000.
QSize TamanoBusqueda(QSize caja, const QString& tag) {
    const int ancho = caja.width() > 3900 ? caja.width() : esFecha(tag) ? 2295 : 3900;
    return QSize(ancho, caja.height() * 10);
}

void ActivaBusquedaCodigo(BusquedaCodigo* control, QLineEdit* caja, const int& keyCode, const QString& modo) {
    if (!control || !caja) return;
    const QString tagOriginal = caja->property("Tag").toString();
    if (EsTipoExcluido(tagOriginal)) return;
    // The Tag is swapped just for this call and put back on the last line, so a return added in
    // between would leave the box changed.
    if (tagOriginal.compare(QLatin1String("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0)
        caja->setProperty("Tag", QStringLiteral("V_TA_Cpte"));
    const QString tag = caja->property("Tag").toString();

    const bool disparo = esFecha(tag) ? keyCode == 116 || keyCode == 32 : EsTeclaDeBusqueda(keyCode);
    if (disparo && control->BusquedaDisponible(tag)) {
        // A search box already on show is only refreshed with the new text, in the other branch;
        // code 116 sets it up again from the start.
        if (keyCode == 116 || control->isHidden()) {
            QList<QPoint> contenedores;
            for (QWidget* w = caja->parentWidget(); w && contenedores.size() < kNiveles; w = w->parentWidget())
                contenedores << enTwips(w->isWindow() ? w->pos() : w->geometry().topLeft());
            const QPoint lugar = PosicionBusqueda(enTwips(caja->geometry().topLeft()), contenedores, modo);
            // Read before setFocus moves the focus away from the edit box.
            control->setSelStartInicial(caja->cursorPosition());
            control->move(twips::APixeles(lugar.x()), twips::APixeles(lugar.y()));
            const QSize tamano = TamanoBusqueda(QSize(twips::DesdePixeles(caja->width()), twips::DesdePixeles(caja->height())), tag);
            control->resize(twips::APixeles(tamano.width()), control->height());
            control->CodigoAnt = caja->text();
            control->CodigoNoConfirmado = caja->text();
            control->resize(control->width(), twips::APixeles(tamano.height()));
            control->show();
            control->raise();
            control->setFocus();
            control->Buscar = caja->text();
            // Busqueda can end in a choice at once, so the counter is noted before it and compared
            // afterwards; showing the box regardless would reopen it over a finished choice.
            const int elegidosAntes = control->VecesObtenido();
            control->Busqueda();
            if (!esFecha(tag)) PonerTextoEntero(caja, control->CodigoAnt);
            // A choice made during the first search has already closed it.
            if (control->VecesObtenido() == elegidosAntes) control->show();
        } else {
            control->Buscar = caja->text();
            control->Busqueda();
        }
    }
    caja->setProperty("Tag", tagOriginal);
}
