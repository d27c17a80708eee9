#pragma once
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// A date range: a list of named periods ("Fecha", "Semana Actual", "Mes
// Actual", "Todo" ...) that fills a from-date and a to-date, and two boxes in
// which the user can type or correct them. The host reads Fh_Desde,
// Fh_Hasta and PeriodoSeleccionado. Dates are "dd/mm/yyyy"; today comes
// from the program's clock.
class FhOcx : public QWidget {
    Q_OBJECT
public:
    explicit FhOcx(QWidget* padre = nullptr);

    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado;

    void setComboText(const QString& Periodo);
    void MostrarFechas();
    // The weekday (Sunday "1" .. Saturday "7") of a date text; empty when it
    // is no date.
    static QString fDiaSem(const QString& fecha);
    static int fUltimoDiaDelMes(int Mes, int Anio);
    // The period logic of the list's text.
    void CmbComboFH_Click();
    void CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH);
    // A Windows colour number (0x00BBGGRR); 0 means the buttons' colour,
    // and the caller's value becomes it.
    void DefineColorFondo(qint32& Color);
    void txtFechas_LostFocus();
    // Enter in a box: checks it and moves on (index 0 from, 1 to).
    void txtFechas_Enter(int indice);

    QComboBox* CmbComboFH = nullptr;
    QList<QLineEdit*> txtFechas;
    QLabel* Label2 = nullptr;
    QWidget* PicFondo = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// The range of a period on a day: false for a name that is no period.
bool FechasDelPeriodo(const QString& periodo, const QDate& hoy, QString& desde, QString& hasta);
