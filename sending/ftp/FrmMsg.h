#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The FTP client's progress window: its second line takes a server's error
// reply when the client is not in quiet mode. Nothing shows it.
class FrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);
    QLabel* lbllinea1 = nullptr;
    QLabel* lblArchivo = nullptr;
    QProgressBar* pbTotal = nullptr;
};
