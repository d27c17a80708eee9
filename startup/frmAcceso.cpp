/*
 * Builds the sign-on window and keeps it in step with m_logica, which holds the field values and
 * takes the decisions. The usual round is haciaLogica, one call on m_logica, then desdeLogica,
 * with listaDesdeLogica where the list may have changed. Without the first copy the logic would
 * work on old text, and the copy back would overwrite what the user typed. Mostrar loads the
 * window once, fills in the request, runs it modally and answers from m_logica.
 */
#include "frmAcceso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "AjustesInicio.h"
#include "EstiloLiviano.h"
#include "ModFormato.h"

namespace {
// Returned without a parent, like the widgets of nuevaCaja and boton; the layout they are added to
// places them under the window, which then owns them.
QLabel* banda(const QString& texto, const char* nombre, const char* fondo) {
    auto* l = new QLabel(texto);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: white; font-weight: bold; padding: 4px; }")
                         .arg(QLatin1String(fondo)));
    return l;
}

QLineEdit* nuevaCaja(const char* nombre, const QString& tip) {
    auto* t = new QLineEdit;
    t->setObjectName(QString::fromLatin1(nombre));
    t->setToolTip(tip);
    t->setMinimumWidth(260);  // room for the hints
    return t;
}

QPushButton* boton(const QString& texto, const char* nombre, bool negrita) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nombre));
    if (negrita) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // Enter moves between the boxes (after the password it signs on); it
    // never presses a button by itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
}  // namespace

// Only builds and connects the widgets; the registered connections are loaded by Cargar when the
// window is first used.
frmAcceso::frmAcceso(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->addWidget(banda(QStringLiteral("Control de Acceso"), "Label1_2", "black"));

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(12, 4, 12, 4);
    raiz->addLayout(cuerpo, 1);

    // Left: the banner and the sign-on frame.
    auto* izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda, 1);
    auto* label7 = new QLabel(QStringLiteral("VEXA VUR"));
    label7->setObjectName(QStringLiteral("Label7"));
    QFont grande = label7->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 2);
    label7->setFont(grande);
    izquierda->addWidget(label7);

    Label8 = new QLabel;
    Label8->setObjectName(QStringLiteral("Label8"));
    const QString sitio = SitioWebFabricante();
    // Escaped because the address goes into rich text, where "&" or "<" would be read as markup.
    // The "#" is just something to click: the handler below opens its own copy of the address.
    Label8->setText(QStringLiteral("<a href=\"#\" style=\"color: blue;\">%1</a>").arg(sitio.toHtmlEscaped()));
    Label8->setTextFormat(Qt::RichText);
    Label8->setVisible(!sitio.isEmpty());
    connect(Label8, &QLabel::linkActivated, this, [sitio] { AbreArchivoAsociado(sitio, true); });
    izquierda->addWidget(Label8);

    izquierda->addWidget(banda(QStringLiteral("AUTENTICACION"), "Label1_0", "#1F5FA8"));
    auto* formulario = new QFormLayout;
    TxtUserId = nuevaCaja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword = nuevaCaja("TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = nuevaCaja("TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor = nuevaCaja("TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
    for (auto c : {ControlAcceso::Caja::Usuario, ControlAcceso::Caja::Password, ControlAcceso::Caja::Base,
                   ControlAcceso::Caja::Servidor})
        this->caja(c)->setPlaceholderText(ControlAcceso::Marcador(c));
    CboPlataformaDB = new QComboBox;
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    // The position in this list is what m_logica.CboPlataformaDB stores, so the order carries
    // meaning.
    CboPlataformaDB->addItems(ControlAcceso::Plataformas());
    TxtPuerto = nuevaCaja("TxtPuerto", QStringLiteral("Ingrese el Puerto "));
    // Lifts the 260 that nuevaCaja sets, which would otherwise win over the maximum of 70.
    TxtPuerto->setMinimumWidth(0);
    TxtPuerto->setMaximumWidth(70);
    formulario->addRow(QStringLiteral("Usuario"), TxtUserId);
    formulario->addRow(QStringLiteral("Contraseña"), TxtUserPassword);
    formulario->addRow(QStringLiteral("Base de datos"), TxtDbName);
    formulario->addRow(QStringLiteral("Servidor"), TxtServidor);
    auto* plataforma = new QHBoxLayout;
    plataforma->addWidget(CboPlataformaDB, 1);
    plataforma->addWidget(TxtPuerto);
    formulario->addRow(QStringLiteral("Plataforma"), plataforma);
    izquierda->addLayout(formulario);
    izquierda->addStretch(1);

    // Right: the registered connections.
    auto* derecha = new QVBoxLayout;
    cuerpo->addLayout(derecha, 1);
    derecha->addWidget(banda(QStringLiteral("Conexiones registradas"), "Label1_1", "#1F5FA8"));
    lstBases = new QListWidget;
    lstBases->setObjectName(QStringLiteral("lstBases"));
    derecha->addWidget(lstBases, 1);
    auto* acciones = new QHBoxLayout;
    CmdRegistrar = boton(QStringLiteral("Registrar"), "CmdRegistrar", false);
    CmdLineaComando = boton(QStringLiteral("Crear Acceso Directo"), "CmdLineaComando", false);
    acciones->addWidget(CmdRegistrar);
    acciones->addWidget(CmdLineaComando);
    derecha->addLayout(acciones);

    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(12, 0, 12, 0);
    pie->addStretch(1);
    bcAceptar = boton(QStringLiteral("Conectar"), "bcAceptar", true);
    bcCancelar = boton(QStringLiteral("Cancelar"), "bcCancelar", true);
    EstablecerBotonCancelar(bcCancelar);
    pie->addWidget(bcAceptar);
    pie->addWidget(bcCancelar);
    raiz->addLayout(pie);

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::ComandoConectar);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::ComandoCancelar);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::ComandoRegistrar);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::ComandoAccesoDirecto);
    // A click on the row that is already current changes nothing in the selection, so this signal
    // is what lets the user fill the boxes from it again. Moving with the keyboard arrives through
    // currentItemChanged.
    connect(lstBases, &QListWidget::itemClicked, this, &frmAcceso::elegirBase);
    connect(lstBases, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* actual, QListWidgetItem*) { elegirBase(actual); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        elegirBase(item);
        ComandoConectar();
    });
    // textEdited reports only the user's own typing, so the setText calls in desdeLogica do not
    // lead back into cambioTexto. The user box is not connected here; eventFilter handles it when
    // it gets the focus.
    connect(TxtDbName, &QLineEdit::textEdited, this, [this] { cambioTexto(ControlAcceso::Caja::Base); });
    connect(TxtServidor, &QLineEdit::textEdited, this, [this] { cambioTexto(ControlAcceso::Caja::Servidor); });
    connect(TxtUserPassword, &QLineEdit::textEdited, this, [this] { cambioTexto(ControlAcceso::Caja::Password); });
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) t->installEventFilter(this);

    desdeLogica();
}

// The server box is also the result after the switch, so every path returns a box.
QLineEdit* frmAcceso::caja(ControlAcceso::Caja c) const {
    switch (c) {
        case ControlAcceso::Caja::Usuario: return TxtUserId;
        case ControlAcceso::Caja::Password: return TxtUserPassword;
        case ControlAcceso::Caja::Base: return TxtDbName;
        case ControlAcceso::Caja::Servidor: break;
    }
    return TxtServidor;
}

// Copies every box, the platform and the selected row; the row is -1 when nothing is selected.
void frmAcceso::haciaLogica() {
    m_logica.TxtUserId = TxtUserId->text();
    m_logica.TxtUserPassword = TxtUserPassword->text();
    m_logica.TxtDbName = TxtDbName->text();
    m_logica.TxtServidor = TxtServidor->text();
    m_logica.TxtPuerto = TxtPuerto->text();
    m_logica.CboPlataformaDB = CboPlataformaDB->currentIndex();
    m_logica.lstBasesIndice = lstBases->currentRow();
}

void frmAcceso::desdeLogica() {
    auto poner = [](QLineEdit* t, const QString& texto) {
        // setText moves the cursor to the end, so rewriting an equal text would make it jump while
        // the user types in the middle.
        if (t->text() != texto) t->setText(texto);
    };
    poner(TxtUserId, m_logica.TxtUserId);
    poner(TxtUserPassword, m_logica.TxtUserPassword);
    poner(TxtDbName, m_logica.TxtDbName);
    poner(TxtServidor, m_logica.TxtServidor);
    poner(TxtPuerto, m_logica.TxtPuerto);
    CboPlataformaDB->setCurrentIndex(m_logica.CboPlataformaDB);
}

void frmAcceso::listaDesdeLogica() {
    // Clearing and selecting would emit currentItemChanged, and elegirBase would then replace the
    // typed values with those of a connection. The signals stay blocked until the function
    // returns.
    const QSignalBlocker bloqueo(lstBases);
    lstBases->clear();
    lstBases->addItems(m_logica.lstBases);
    lstBases->setCurrentRow(m_logica.lstBasesIndice);
}

// Lets the logic see the edited text and adjust it, then shows the outcome in the boxes.
void frmAcceso::cambioTexto(ControlAcceso::Caja c) {
    haciaLogica();
    m_logica.MensajeInicial(c);
    desdeLogica();
}

void frmAcceso::elegirBase(QListWidgetItem* item) {
    // The current item is null when the list loses its selection.
    if (!item) return;
    haciaLogica();
    // Set after haciaLogica, which has just written the list's current row, so that the row of the
    // item received is the one that counts.
    m_logica.lstBasesIndice = lstBases->row(item);
    m_logica.AsignarDatosBase();
    desdeLogica();
}

void frmAcceso::Cargar() {
    // Mostrar and showEvent both call this; the flag makes the second call do nothing.
    if (m_cargado) return;
    m_cargado = true;
    adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(pantalla->availableGeometry().center());
        move(r.topLeft());
    }
    haciaLogica();
    m_logica.Cargar();
    listaDesdeLogica();
    desdeLogica();
    AplicarEstiloLiviano(this, true, -1);
}

RespuestaAcceso frmAcceso::Mostrar(const PedidoAcceso& pedido) {
    // Must come before the request is copied in. Otherwise showEvent would load during exec, and
    // its haciaLogica and loading would run over the values set here.
    Cargar();
    m_logica.TxtDbName = pedido.base;
    m_logica.TxtServidor = pedido.servidor;
    m_logica.TxtUserId = pedido.usuario;
    m_logica.TxtUserPassword = pedido.password;
    m_logica.CboPlataformaDB = ControlAcceso::PlataformaDe(pedido.servidor, pedido.base);
    for (auto c : {ControlAcceso::Caja::Usuario, ControlAcceso::Caja::Password, ControlAcceso::Caja::Base,
                   ControlAcceso::Caja::Servidor})
        m_logica.MensajeInicial(c);
    // Puts the request into the boxes before the window appears; the first haciaLogica would
    // otherwise replace it with their old content.
    desdeLogica();
    // The window can be shown again, and a "yes" from an earlier round must not survive if it is
    // closed without connecting.
    m_logica.Aceptar = false;
    exec();
    // Filled by position, in the order of the struct's fields. The key notice counts only together
    // with an accepted sign-on.
    return {m_logica.Aceptar,   m_logica.TxtDbName,       m_logica.TxtServidor,
            m_logica.TxtUserId, m_logica.TxtUserPassword, m_logica.Aceptar && m_logica.LlaveAvisada};
}

void frmAcceso::ComandoConectar() {
    haciaLogica();
    const bool aceptado = m_logica.Conectar();
    // Refreshed also after a refusal, so that the window, which then stays open, shows what the
    // logic holds.
    listaDesdeLogica();
    desdeLogica();
    if (!aceptado) return;
    hide();
    // Ends the exec loop in Mostrar, which then builds the answer.
    done(QDialog::Accepted);
}

void frmAcceso::ComandoCancelar() {
    // The boxes are not copied first, so text that has not reached m_logica yet is left out of the
    // answer.
    m_logica.Cancelar();
    hide();
    done(QDialog::Rejected);
}

void frmAcceso::ComandoRegistrar() {
    haciaLogica();
    m_logica.RegistrarConexion();
    listaDesdeLogica();
    desdeLogica();
}

void frmAcceso::ComandoAccesoDirecto() {
    haciaLogica();
    // Nothing is copied back here: the boxes and the list stay as they were.
    m_logica.CrearAccesoDirecto();
}

void frmAcceso::showEvent(QShowEvent* evento) {
    // Covers a window shown without Mostrar, and comes before the base class so that size and
    // position are settled first.
    Cargar();
    QDialog::showEvent(evento);
}

// Sees the events of the four boxes before they do; returning true keeps an event from them.
bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && objeto == TxtUserId) {
        // The event is not swallowed, so the box still takes the focus normally.
        cambioTexto(ControlAcceso::Caja::Usuario);
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QWidget* siguiente = nullptr;
            // Enter after the password signs on, as in any sign-on window.
            if (objeto == TxtUserPassword) {
                ComandoConectar();
                // Swallowed, so that neither the box nor the dialog handles the same key again.
                return true;
            }
            // Enter leads from user to password and from database to server, then to the connect
            // button, which gets the focus but is not pressed.
            if (objeto == TxtUserId) siguiente = TxtUserPassword;
            else if (objeto == TxtDbName) siguiente = TxtServidor;
            else if (objeto == TxtServidor) siguiente = bcAceptar;
            if (siguiente) {
                siguiente->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
