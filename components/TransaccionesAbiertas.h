#pragma once

// No person inside a transaction. Every prompt (message box, question, input
// or file box, pop-up menu) first undoes every transaction still open on a
// connection of this thread, so no other desk waits on its locks while
// someone reads: its scopes then answer false and refuse further
// statements, and the connection's error list is kept for the message. The
// database error box shown inside a transaction so offers only OK and
// answers leave: there is nothing left to retry or go on with.

// Undoes them; true when there was one.
bool DeshacerTransaccionesAbiertas();
// Whether a connection of this thread holds a transaction now.
bool HayTransaccionAbierta();
